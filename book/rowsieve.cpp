#include "rowsieve.h"

#include "pulisci.h"

namespace {

// What a character becomes in a relaxed text: a to z capital, blanks and
// the signs .,:;!? nothing (0); with line breaks, line feeds, carriage
// returns and end-of-file marks nothing too (as cleaning makes them blanks
// or drops them).
struct Relaxing {
    char to[2][256];
    Relaxing()
    {
        for (int breaks = 0; breaks < 2; ++breaks) {
            for (int c = 0; c < 256; ++c) {
                const char ch = char(c);
                to[breaks][c] = (ch >= 'a' && ch <= 'z') ? char(ch - 'a' + 'A') : ch;
                if (QByteArrayView(" .,:;!?").contains(ch) || (breaks && QByteArrayView("\n\r\x1a").contains(ch)))
                    to[breaks][c] = 0;
            }
        }
    }
};

// Makes out the text relaxed, in place of what it held. A NUL stays a NUL
// (relaxed texts are only compared, never cut at one).
void Relax(QByteArray &out, QByteArrayView text, bool lineBreaks)
{
    static const Relaxing relaxing;
    const char *to = relaxing.to[lineBreaks ? 1 : 0];
    out.resize(text.size());
    char *o = out.data();
    for (char c : text) {
        const char r = to[static_cast<unsigned char>(c)];
        if (r != 0 || c == 0)
            *o++ = r;
    }
    out.truncate(o - out.data());
}

} // namespace

RowSieve::RowSieve(QByteArrayView text, const ShowSettings &show, bool wholeItems) : m_needle(Relaxed(text))
{
    const int mode = wholeItems ? 1 : show.nMostraVoce;
    m_headAndTail = (mode == 2 || mode == 3) && show.nMostraRigheCome == 2;
    m_storedText = show.nMostraVoce != 1;
}

QByteArray RowSieve::Relaxed(QByteArrayView text)
{
    QByteArray out;
    Relax(out, text, false);
    return out;
}

QByteArray RowSieve::RelaxedCleaned(QByteArrayView stored)
{
    QByteArray out;
    RelaxCleaned(out, stored);
    return out;
}

void RowSieve::RelaxCleaned(QByteArray &out, QByteArrayView stored)
{
    // Cleaning decodes entities and the word "Euro" and stops at a NUL;
    // otherwise it changes only blanks and line breaks.
    Relax(out, stored, true);
    if (stored.contains('&') || stored.contains('\0') || out.contains("EURO"))
        Relax(out, PulisciVoce(stored, false), false);
}

bool RowSieve::MayHold(QByteArrayView code, QByteArrayView bracket, QByteArrayView stored, Shows shows,
                       bool laidOut) const
{
    if (!Sifts())
        return true;
    Relax(m_codes, code, false);
    Relax(m_bracket, bracket, false);
    m_codes += m_bracket;
    if (shows == Shows::Cleaned)
        RelaxCleaned(m_shown, stored);
    else if (shows == Shows::AsStored)
        Relax(m_shown, stored, false);
    else
        m_shown.resize(0);
    if (laidOut && m_storedText)
        Relax(m_stored, stored, false);
    else
        m_stored.resize(0);
    return Holds(m_codes, m_shown, m_stored);
}

bool RowSieve::Holds(QByteArrayView codes, QByteArrayView shown, QByteArrayView stored) const
{
    if (FromCodes(m_needle, codes, shown))
        return true;
    if (stored.isEmpty())
        return false;
    // The stored text follows the part shown.
    if (stored.contains(m_needle))
        return true;
    for (qsizetype k = 1; k < m_needle.size(); ++k) {
        const QByteArrayView needle = m_needle;
        if (stored.startsWith(needle.sliced(k)) && FromCodes(needle.first(k), codes, shown))
            return true;
    }
    return false;
}

// The needle in the codes, or from the end of the codes into the text shown.
bool RowSieve::FromCodes(QByteArrayView needle, QByteArrayView codes, QByteArrayView shown) const
{
    if (codes.contains(needle))
        return true;
    for (qsizetype k = 0; k < needle.size(); ++k) {
        if (codes.endsWith(needle.first(k)) && Inside(needle.sliced(k), shown))
            return true;
    }
    return false;
}

// A part of the text shown; with first and last lines shown together, the
// end of one run of it followed by the start of another.
bool RowSieve::Inside(QByteArrayView part, QByteArrayView shown) const
{
    if (shown.contains(part))
        return true;
    if (!m_headAndTail)
        return false;
    qsizetype head = 0, tail = 0;
    while (head < part.size() && shown.contains(part.first(head + 1)))
        ++head;
    while (tail < part.size() && shown.contains(part.last(tail + 1)))
        ++tail;
    return head >= 1 && tail >= 1 && head + tail >= part.size();
}

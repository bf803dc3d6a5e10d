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

RowSieve::RowSieve(QByteArrayView text) : m_needle(Relaxed(text)) {}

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

bool RowSieve::MayHold(QByteArrayView code, QByteArrayView bracket, QByteArrayView stored, Shows shows) const
{
    if (!Sifts())
        return true;
    Relax(m_row, code, false);
    Relax(m_part, bracket, false);
    m_row += m_part;
    if (shows == Shows::Cleaned)
        RelaxCleaned(m_part, stored);
    else if (shows == Shows::AsStored)
        Relax(m_part, stored, false);
    else
        m_part.resize(0);
    m_row += m_part;
    return m_row.contains(m_needle);
}

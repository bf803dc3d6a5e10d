#include "pulisci.h"

#include "clipunit.h"

#include <algorithm>
#include <utility>

namespace {

char lowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

bool isAsciiLetterOrDigit(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// Replaces every occurrence of `find`, in any ASCII letter case, by `repl`,
// from left to right without looking again at what it has put in. With
// wholeWord an occurrence counts only when no ASCII letter or digit stands
// next to it.
QByteArray replaceNoCase(const QByteArray &s, QByteArrayView find, QByteArrayView repl, bool wholeWord = false)
{
    const char first = lowerAscii(find[0]);
    QByteArray r;
    qsizetype copied = 0;
    for (qsizetype i = 0; i + find.size() <= s.size();) {
        const qsizetype end = i + find.size();
        const bool match = lowerAscii(s[i]) == first && SameTextNoCase(s.sliced(i, find.size()), find)
            && (!wholeWord
                || ((i == 0 || !isAsciiLetterOrDigit(s[i - 1]))
                    && (end == s.size() || !isAsciiLetterOrDigit(s[end]))));
        if (!match) {
            ++i;
            continue;
        }
        r += QByteArrayView(s).sliced(copied, i - copied);
        r += repl;
        i = copied = end;
    }
    if (copied == 0)
        return s;
    r += QByteArrayView(s).sliced(copied);
    return r;
}

bool containsNoCase(QByteArrayView s, QByteArrayView find)
{
    const auto same = [](char a, char b) { return lowerAscii(a) == lowerAscii(b); };
    return std::search(s.begin(), s.end(), find.begin(), find.end(), same) != s.end();
}

bool isBlankOrControl(char c)
{
    const auto u = static_cast<unsigned char>(c);
    return u <= 32 || u == 127;
}

} // namespace

QByteArray PulisciVoce(QByteArrayView Text, bool lPunto)
{
    const qsizetype nul = Text.indexOf('\0');
    if (nul >= 0)
        Text = Text.first(nul);
    // A text without an entity or the word Euro is not copied to be
    // decoded: the words below leave out its trailing blanks anyway.
    QByteArray decoded;
    QByteArrayView words = Text;
    if (Text.contains('&') || containsNoCase(Text, "euro")) {
        decoded = UfcTranChr(1, Text);
        words = decoded;
    }

    // The words, one blank between them: line feeds and carriage returns
    // part words, end-of-file marks (character 26) go.
    QByteArray r(words.size() + 1, Qt::Uninitialized);
    char *out = r.data();
    qsizetype n = 0;
    bool blank = false;
    for (char c : words) {
        if (c == 26)
            continue;
        if (c == ' ' || c == '\n' || c == '\r') {
            blank = n > 0;
            continue;
        }
        if (blank)
            out[n++] = ' ';
        blank = false;
        out[n++] = c;
    }
    r.truncate(n);
    if (lPunto && !r.isEmpty() && !QByteArrayView(".:;>)").contains(r.back()))
        r += ';';
    return r;
}

QByteArray UfcTranChr(int nMode, QByteArrayView Text)
{
    // Entity and character, in the order in which they are replaced.
    static const std::pair<QByteArrayView, QByteArrayView> Pairs[] = {
        {"&amp;", "&"}, {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"Euro", "\xE2\x82\xAC"},
    };
    QByteArray r = Trim(Text);
    const bool hasAmpersand = r.contains('&');
    for (const auto &[entity, character] : Pairs) {
        // Most texts hold no entity at all.
        if (nMode == 1 && entity.startsWith('&') && !hasAmpersand)
            continue;
        // The word Euro becomes the sign only where it stands alone.
        const bool word = entity == "Euro";
        r = nMode == 1 ? replaceNoCase(r, entity, character, word) : replaceNoCase(r, character, entity);
    }
    return r;
}

QByteArray CtrlUnitaMisura(QByteArrayView Text)
{
    return Text.toByteArray();
}

QByteArray AddDes(QByteArrayView Segments, QByteArrayView Des)
{
    if (std::all_of(Des.begin(), Des.end(), isBlankOrControl))
        return Segments.toByteArray();
    // Each segment ends with ";" and the next begins after the blank that
    // follows it; text after the last ";" is no segment.
    QByteArray r = Des.toByteArray();
    qsizetype start = 0;
    for (qsizetype i = 0; i < Segments.size(); ++i) {
        if (Segments[i] != ';')
            continue;
        const QByteArrayView segment = i > start ? Segments.sliced(start, i - start) : QByteArrayView();
        start = i + 2;
        if (!segment.isEmpty() && !Des.contains(segment)) {
            r += ' ';
            r += segment;
            r += ';';
        }
    }
    return r;
}

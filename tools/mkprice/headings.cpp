/*
 * Builds one-line item headings from UTF-8 descriptions. OneLine first flattens the text to a
 * single line, then FirstSentence either stops at a sentence end found within the first
 * HeadingLength bytes or cuts at a word and appends an ellipsis. ItemHeading puts a bracketed
 * printed code, shortened the same way, in front. CutUtf8 serves both cuts so that no multibyte
 * character is split.
 */
#include "headings.h"

namespace {

bool IsContinuationByte(char c)
{
    // UTF-8 continuation bytes have the top two bits 10, so masking with 0xC0 tells them apart
    // from lead bytes and ASCII.
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// A sentence ends at ". " when a capital letter follows (ASCII or a
// two-byte Latin-1 capital such as "È").
bool CapitalAt(const QByteArray &text, qsizetype i)
{
    if (i >= text.size())
        return false;
    const auto c = static_cast<unsigned char>(text[i]);
    if (c >= 'A' && c <= 'Z')
        return true;
    if (c == 0xC3 && i + 1 < text.size()) {
        const auto d = static_cast<unsigned char>(text[i + 1]);
        return d >= 0x80 && d <= 0x9E;
    }
    return false;
}

// Newlines, carriage returns and tabs become blanks, and leading blanks and runs of blanks are
// dropped, so "a\n\n b " becomes "a b".
QByteArray OneLine(QByteArrayView text)
{
    QByteArray line;
    line.reserve(text.size());
    for (char c : text) {
        const char b = (c == '\n' || c == '\r' || c == '\t') ? ' ' : c;
        if (b == ' ' && (line.isEmpty() || line.endsWith(' ')))
            continue;
        line += b;
    }
    while (line.endsWith(' '))
        line.chop(1);
    return line;
}

} // namespace

QByteArray CutUtf8(QByteArrayView text, qsizetype bytes)
{
    if (text.size() <= bytes)
        return text.toByteArray();
    qsizetype end = bytes;
    // text[end] is the first byte left out. If it continues a character, that character began
    // earlier, so the cut steps back to its lead byte: "città" cut at 5 bytes ends on 0xA0 and
    // gives "citt".
    while (end > 0 && IsContinuationByte(text[end]))
        --end;
    return text.first(end).toByteArray();
}

QByteArray FirstSentence(QByteArrayView text)
{
    const QByteArray line = OneLine(text);
    // Only full stops inside the first HeadingLength bytes count, and the sentence is returned
    // with its full stop.
    for (qsizetype i = 0; i + 1 < line.size() && i < HeadingLength; ++i) {
        if (line[i] == '.' && line[i + 1] == ' ' && CapitalAt(line, i + 2))
            return line.left(i + 1);
    }
    if (line.size() <= HeadingLength)
        return line;
    QByteArray cut = CutUtf8(line, HeadingLength);
    const qsizetype blank = cut.lastIndexOf(' ');
    // The cut moves back to the last blank only when that blank lies past byte 60. An early blank
    // followed by one long word would otherwise leave a very short heading.
    if (blank > HeadingLength / 2)
        cut.truncate(blank);
    while (cut.endsWith(',') || cut.endsWith(';') || cut.endsWith(' '))
        cut.chop(1);
    return cut + "\xE2\x80\xA6";
}

QByteArray ItemHeading(QByteArrayView printedCode, QByteArrayView description)
{
    const QByteArray sentence = FirstSentence(description);
    if (printedCode.isEmpty())
        return sentence;
    // The code keeps at most 18 bytes and is never cut inside a character.
    return '[' + CutUtf8(printedCode, BracketCodeLength) + "] " + sentence;
}

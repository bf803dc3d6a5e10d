#include "justtext.h"

#include "clipunit.h"
#include "extend.h"

#include <QCache>
#include <QVarLengthArray>
#include <algorithm>
#include <cstring>

namespace {

// The word cache of a measurer starts again when it holds this many words.
constexpr qsizetype MaxMeasuredWords = qsizetype(1) << 17;
// Memoised layouts, in bytes of text held.
constexpr qsizetype MemoBytes = qsizetype(16) * 1024 * 1024;

constexpr QByteArrayView Ellipsis = "... ";
constexpr QByteArrayView UnitEllipsis = "\xE2\x80\xA6"; // …

bool isContinuation(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// End of the character that starts at byte i: its lead byte and up to three
// continuation bytes. Bytes that are not UTF-8 still make progress.
qsizetype charEnd(QByteArrayView s, qsizetype i)
{
    qsizetype e = i + 1;
    while (e < s.size() && e - i < 4 && isContinuation(s[e]))
        ++e;
    return e;
}

// The start of the character that byte n belongs to, stepping back over at
// most three continuation bytes (bytes that are not UTF-8 are cut anywhere).
// It never decreases as n grows.
qsizetype charStart(QByteArrayView s, qsizetype n)
{
    for (int back = 0; back < 3 && n > 0 && n < s.size() && isContinuation(s[n]); ++back)
        --n;
    return n;
}

// No line holds more bytes than this, however narrow its characters: a run
// of characters without width (combining marks, say) would otherwise make
// one line of any length, slow to measure and to draw.
constexpr qsizetype MaxLineBytes = 1024;

// Bytes of the longest start of `word` that ends at a character boundary,
// is at most `room` wide and at most MaxLineBytes long (0 when not even one
// character fits); its width goes to *width. Widths grow with the start
// and nearly add up character by character: the characters' own widths
// added up give a first guess, steps that double from it find a start that
// fits and one that does not, and a binary search between them finds the
// cut. A line's worth of a word costs a few measures, whatever its length.
qsizetype fittingPrefix(QByteArrayView word, int room, const TextMeasurer &canvas, int *width)
{
    if (word.size() > MaxLineBytes)
        word = word.first(charStart(word, MaxLineBytes));
    qsizetype guess = 0;
    for (int sum = 0; guess < word.size();) {
        const qsizetype next = charEnd(word, guess);
        sum += canvas.TextWidth(word.sliced(guess, next - guess));
        if (sum > room)
            break;
        guess = next;
    }

    qsizetype fits = 0;                  // a byte count whose start fits
    qsizetype tooWide = word.size() + 1; // one whose start does not
    int fitsWidth = 0;
    const auto tryStart = [&](qsizetype n) {
        const qsizetype end = charStart(word, n);
        const int w = end == 0 ? 0 : canvas.TextWidth(word.first(end));
        if (w <= room) {
            fits = n;
            fitsWidth = w;
        } else {
            tooWide = n;
        }
        return w <= room;
    };
    if (tryStart(guess)) {
        for (qsizetype step = 1; fits < word.size() && tryStart(std::min(fits + step, word.size())); step *= 2) {
        }
    } else {
        for (qsizetype step = 1; tooWide - step > 0 && !tryStart(tooWide - step); step *= 2) {
        }
    }
    while (tooWide - fits > 1)
        tryStart(fits + (tooWide - fits) / 2);
    *width = fitsWidth;
    return charStart(word, fits);
}

// Words longer than this are measured only as far as they fit a line.
constexpr qsizetype LongWord = 64;

// The end of the piece of a unit that starts at byte i: a piece runs to a
// blank or up to and including a "/".
qsizetype unitPieceEnd(QByteArrayView text, qsizetype i)
{
    while (i < text.size() && text[i] != ' ' && text[i] != '/')
        ++i;
    return i < text.size() && text[i] == '/' ? i + 1 : i;
}

bool endsSentence(char c)
{
    return QByteArrayView(".:;>)!?\n").contains(c);
}

// Widens the gaps of `line` by nSp blanks in passes from the left: each
// pass widens every gap it reaches by one blank, and stops at the length
// the line had when it began (so a pass that widened gaps does not reach
// the line's end). Stretching ends when a pass reaches the line's end, or
// once it has widened the gap before a last word of one character. The
// passes are counted gap by gap, and the line is widened once.
void stretch(QByteArray &line, int nSp)
{
    // The line (trimmed) as words (where each begins, how long it is) and
    // the runs of blanks between them.
    QVarLengthArray<std::pair<qsizetype, qsizetype>, 32> words;
    QVarLengthArray<qsizetype, 32> gaps;
    for (qsizetype i = 0; i < line.size();) {
        qsizetype end = i;
        while (end < line.size() && line[end] != ' ')
            ++end;
        words.append({i, end - i});
        i = end;
        while (end < line.size() && line[end] == ' ')
            ++end;
        if (end > i)
            gaps.append(end - i);
        i = end;
    }
    if (gaps.isEmpty())
        return; // the first pass reaches the end
    const bool shortLast = words.last().second == 1;
    qsizetype length = line.size();
    while (nSp > 0) {
        const qsizetype passLength = length;
        qsizetype at = 0; // where the gap begins, shifted by this pass's blanks
        for (qsizetype g = 0; g < gaps.size() && nSp > 0; ++g) {
            at += words[g].second;
            if (at >= passLength)
                break;
            ++gaps[g];
            ++length;
            --nSp;
            if (shortLast && g == gaps.size() - 1)
                nSp = 0;
            at += gaps[g];
        }
    }
    // The words move to their places from the last on, so that none is
    // overwritten before it has moved.
    line.resize(length);
    char *data = line.data();
    for (qsizetype w = words.size() - 1, to = length; w >= 0; --w) {
        to -= words[w].second;
        std::memmove(data + to, data + words[w].first, size_t(words[w].second));
        if (w > 0) {
            to -= gaps[w - 1];
            std::memset(data + to, ' ', size_t(gaps[w - 1]));
        }
    }
}

struct Layout {
    JustLines lines;
    qsizetype start2 = 0; // index of the first line of the second text, 0 when none
};

// The text still to lay out: the bytes of `buffer` from `pos` on. What
// the layout asks of it again and again (whether only blanks are left,
// where the current word ends) is answered without reading the same bytes
// on every line, so a text of any length is laid out in linear time.
class Remaining {
public:
    explicit Remaining(QByteArrayView buffer) { Reset(buffer); }

    void Reset(QByteArrayView buffer)
    {
        m_buffer = buffer;
        pos = 0;
        m_textEnd = buffer.size();
        while (m_textEnd > 0 && buffer[m_textEnd - 1] == ' ')
            --m_textEnd;
        m_scannedFrom = -1;
    }
    QByteArrayView Buffer() const { return m_buffer; }
    bool Blank() const { return pos >= m_textEnd; }

    // End of the word that starts at `from` (from >= pos): up to and
    // including the first blank, or the end of the buffer. A long word cut
    // over many lines is searched for its blank once.
    qsizetype WordEnd(qsizetype from)
    {
        if (m_scannedFrom < 0 || from < m_scannedFrom || (m_blank >= 0 && m_blank < from)) {
            m_scannedFrom = from;
            m_blank = m_buffer.indexOf(' ', from);
        }
        return m_blank < 0 ? m_buffer.size() : m_blank + 1;
    }

    qsizetype pos = 0;

private:
    QByteArrayView m_buffer;
    qsizetype m_textEnd = 0;     // the buffer's trailing blanks start here
    qsizetype m_scannedFrom = -1; // no blank lies between here and m_blank
    qsizetype m_blank = -1;      // the blank found, -1 when none is left
};

// Every line of text (then of text2), stretched.
Layout layOut(QByteArrayView text, QByteArrayView text2, int nWidth, const TextMeasurer &canvas)
{
    Layout out;
    const int spW = canvas.TextWidth(" ");
    QByteArray cutRest; // the end of a cut word, with the blank put after it
    Remaining rest(text);
    if (rest.Blank()) {
        rest.Reset(text2);
        text2 = {};
    }
    bool text2Left = !Empty(text2);
    int carried = -1; // width of the first word left, when already measured
    while (!rest.Blank()) {
        const QByteArrayView buffer = rest.Buffer();
        const qsizetype start = rest.pos;
        // Whole words while the line is not wider than nWidth.
        qsizetype end = start;
        qsizetype before = start;
        int w = 0;
        int wBefore = 0;
        int wordW = 0;
        bool wordWhole = true; // wordW is the whole word's width
        qsizetype longCut = -1; // for a long word, the start that fits
        int longCutW = 0;
        int words = 0;
        while (w <= nWidth && end < buffer.size()) {
            const qsizetype next = rest.WordEnd(end);
            const QByteArrayView word = buffer.sliced(end, next - end);
            wordWhole = true;
            longCut = -1;
            if (end == start && carried >= 0) {
                wordW = carried;
            } else if (word.size() <= LongWord) {
                wordW = canvas.TextWidth(word);
            } else {
                // A long word: its start that fits; a width past the room
                // stands for the whole word's when that start is not all of it.
                longCut = fittingPrefix(word, nWidth - w, canvas, &longCutW);
                wordWhole = longCut == word.size();
                wordW = wordWhole ? longCutW : nWidth - w + 1;
            }
            before = end;
            wBefore = w;
            end = next;
            w += wordW;
            ++words;
        }
        carried = -1;
        const bool overflow = w > nWidth;
        const QByteArrayView taken = buffer.sliced(start, end - start);

        // When the first word fits and the second does not, the second is
        // cut where the width runs out: its start that fits stays on the
        // line (none may fit, and then the word goes whole to the next). A
        // blank that starts the line is no first word.
        qsizetype secondCut = 0;
        int secondCutW = 0;
        QByteArrayView second;
        if (words == 2 && overflow && buffer[start] != ' ') {
            second = buffer.sliced(before, end - before);
            const QByteArrayView letters = second.endsWith(' ') ? second.chopped(1) : second;
            if (!letters.isEmpty()) {
                secondCutW = longCutW;
                secondCut = longCut >= 0 ? std::min(longCut, letters.size())
                                         : fittingPrefix(letters, nWidth - wBefore, canvas, &secondCutW);
            }
        }

        QByteArray line;
        if (secondCut > 0) {
            line = AllTrim(buffer.sliced(start, before - start + secondCut));
            w = wBefore + secondCutW;
            if (second.endsWith(' ')) {
                // The rest of the word goes on; a word that fits but for its
                // blank stays whole.
                rest.pos = secondCut == second.size() - 1 ? end : before + secondCut;
            } else {
                cutRest = second.sliced(secondCut).toByteArray() + ' ';
                rest.Reset(cutRest);
            }
        } else if (words >= 2) {
            // The line's last word that did not fit goes whole to the next.
            int lineW = w;
            if (overflow) {
                end = before;
                lineW = wBefore;
                if (wordWhole)
                    carried = wordW;
            }
            QByteArrayView kept = buffer.sliced(start, end - start);
            if (kept.endsWith(' ')) {
                kept = kept.first(kept.size() - 1);
                lineW -= spW;
            }
            // A line closed by a sign keeps the overflowing width, which
            // keeps it from being stretched.
            if (kept.isEmpty() || !endsSentence(kept.back()))
                w = lineW;
            line = AllTrim(kept);
            rest.pos = end;
        } else if (!overflow || Empty(taken)) {
            // The last word, which fits; or a lone blank wider than the
            // line, which is dropped.
            line = AllTrim(taken);
            rest.pos = end;
        } else {
            // A word wider than the line: its start that fits stays (at
            // least one character), the rest goes on with a blank after it:
            // the word's own, or one put there when the word ended the text.
            qsizetype cut = longCut;
            if (cut >= 0)
                w = longCutW; // measured against the whole line already
            else
                cut = fittingPrefix(taken, nWidth, canvas, &w);
            if (cut == 0) {
                cut = charEnd(taken, 0);
                w = canvas.TextWidth(taken.first(cut));
            }
            line = taken.first(cut).toByteArray();
            if (taken.endsWith(' ')) {
                rest.pos = start + cut;
            } else {
                cutRest = taken.sliced(cut).toByteArray() + ' ';
                rest.Reset(cutRest);
            }
        }

        if (spW > 0 && !line.isEmpty() && !rest.Blank()) {
            const int nSp = (nWidth - w) / spW;
            if (nSp > 0 && qint64(w) * 5 > qint64(nWidth) * 3)
                stretch(line, nSp);
        }
        if (!line.isEmpty())
            out.lines.append(line);
        if (rest.Blank() && text2Left) {
            rest.Reset(text2);
            text2Left = false;
            out.start2 = out.lines.size();
            carried = -1;
        }
    }
    return out;
}

} // namespace

JustLines KeptLines(const JustLines &lines, qsizetype start2, int mode, int nOffset, const ShowSettings &settings,
                    const std::function<QByteArray(QByteArrayView)> &ellipsis)
{
    const qsizetype count = lines.size();
    if (mode == 2 && start2 != 0) {
        // The item's first two lines, the second cut, then the sub-item.
        JustLines kept{lines[0]};
        if (start2 > 1)
            kept.append(ellipsis(lines[1]));
        kept.append(lines.mid(start2));
        return kept;
    }
    if (mode != 2 && mode != 3)
        return lines;

    const int limit = settings.nMostraRighe - nOffset;
    if (count <= limit)
        return lines;
    JustLines kept;
    if (settings.nMostraRigheCome == 1) {
        if (limit >= 1) {
            kept = lines.first(limit);
            kept.back() = ellipsis(kept.back());
        }
    } else if (settings.nMostraRigheCome == 2) {
        // The first lines, the last of them cut, and the last lines.
        qsizetype head = limit / 2 - nOffset - (settings.nMostraRighe < 4 ? 1 : 0);
        head = qMin(head, count - 1);
        qsizetype headLines = 0;
        if (head >= 0) {
            kept = lines.first(head + 1);
            kept.back() = ellipsis(kept.back());
            headLines = head + 1;
        }
        const qsizetype tail = qBound(qsizetype(0), limit - headLines, count - headLines);
        kept.append(lines.mid(count - tail));
    }
    return kept;
}

namespace {

struct MemoKey {
    QByteArray text;
    QByteArray text2;
    QByteArray font;
    int width = 0;
    int offset = 0;
    bool all = false;
    ShowSettings settings;
    bool operator==(const MemoKey &) const = default;
};

size_t qHash(const MemoKey &k, size_t seed = 0)
{
    return qHashMulti(seed, k.text, k.text2, k.font, k.width, k.offset, k.all, k.settings.nMostraVoce,
                      k.settings.nMostraRighe, k.settings.nMostraRigheCome);
}

QCache<MemoKey, JustLines> &memo()
{
    static QCache<MemoKey, JustLines> cache(MemoBytes);
    return cache;
}

qsizetype memoCost(const MemoKey &key, const JustLines &lines)
{
    qsizetype cost = 2 * (key.text.size() + key.text2.size()) + key.font.size() + 128;
    for (const QByteArray &line : lines)
        cost += line.size() + 32;
    return cost;
}

// Without kerning the width of a text is the sum of the widths of its words.
QFont withoutKerning(QFont font)
{
    font.setKerning(false);
    return font;
}

} // namespace

qsizetype WordEnd(QByteArrayView text, qsizetype from)
{
    const qsizetype blank = text.indexOf(' ', from);
    return blank < 0 ? text.size() : blank + 1;
}

FontMeasurer::FontMeasurer(const QFont &font)
    : m_font(withoutKerning(font))
    , m_key(m_font.toString().toUtf8())
    , m_metrics(m_font)
{
}

int FontMeasurer::TextWidth(QByteArrayView utf8) const
{
    int width = 0;
    for (qsizetype at = 0, end = 0; at < utf8.size(); at = end) {
        end = WordEnd(utf8, at);
        const QByteArrayView word = utf8.sliced(at, end - at);
        const auto it = m_words.constFind(QByteArray::fromRawData(word.data(), word.size()));
        if (it != m_words.cend()) {
            width += *it;
            continue;
        }
        if (m_words.size() >= MaxMeasuredWords)
            m_words.clear();
        const int wordWidth = m_metrics.horizontalAdvance(QString::fromUtf8(word));
        m_words.insert(word.toByteArray(), wordWidth);
        width += wordWidth;
    }
    return width;
}

const FontMeasurer &FontMeasurer::Reduced(int percent) const
{
    if (percent >= 100)
        return *this;
    percent = std::max(percent, 1);
    std::unique_ptr<FontMeasurer> &reduced = m_reduced[percent];
    if (!reduced) {
        QFont font = m_font;
        if (font.pointSizeF() > 0)
            font.setPointSizeF(font.pointSizeF() * percent / 100);
        else
            font.setPixelSize(std::max(1, font.pixelSize() * percent / 100));
        reduced = std::make_unique<FontMeasurer>(font);
    }
    return *reduced;
}

ShowSettings ShowSettings::Current()
{
    return {::nMostraVoce, ::nMostraRighe, ::nMostraRigheCome};
}

JustLines JustText(QByteArrayView Text, QByteArrayView Text2, int nWidth, const TextMeasurer &canvas, int nOffset,
                   bool lAll, const ShowSettings &settings)
{
    nWidth = qMax(nWidth, 10);
    const auto laidOut = [&] {
        const Layout layout = layOut(Text, Text2, nWidth, canvas);
        return KeptLines(layout.lines, layout.start2, lAll ? 1 : settings.nMostraVoce, nOffset, settings,
                         [&](QByteArrayView line) { return AddPuntiniFinali(line, nWidth, canvas); });
    };
    // A text too long to be kept is laid out without a look-up, which
    // would cost a copy and two hashings of it.
    if (2 * (Text.size() + Text2.size()) >= MemoBytes)
        return laidOut();
    // The look-up borrows the texts; only a key that is stored owns them.
    const auto borrowed = [](QByteArrayView v) { return QByteArray::fromRawData(v.data(), v.size()); };
    QCache<MemoKey, JustLines> &cache = memo();
    if (const JustLines *hit =
            cache.object({borrowed(Text), borrowed(Text2), canvas.FontKey(), nWidth, nOffset, lAll, settings}))
        return *hit;
    MemoKey key{Text.toByteArray(), Text2.toByteArray(), canvas.FontKey(), nWidth, nOffset, lAll, settings};
    JustLines lines = laidOut();
    const qsizetype cost = memoCost(key, lines);
    cache.insert(std::move(key), new JustLines(lines), cost);
    return lines;
}

QByteArray AddPuntiniFinali(QByteArrayView s, int nWidth, const TextMeasurer &canvas)
{
    // The longest start of s that leaves room for the ellipsis: whole words
    // while they fit, then the characters of the first word that does not.
    const int room = nWidth - canvas.TextWidth(Ellipsis);
    qsizetype end = 0;
    int w = 0;
    while (end < s.size()) {
        const qsizetype next = WordEnd(s, end);
        const QByteArrayView word = s.sliced(end, next - end);
        const int wordW = canvas.TextWidth(word);
        if (w + wordW > room) {
            int prefixW = 0;
            end += fittingPrefix(word, room - w, canvas, &prefixW);
            break;
        }
        w += wordW;
        end = next;
    }
    QByteArray r = s.first(end).toByteArray();
    r += Ellipsis;
    return r;
}

void ClearJustTextCache()
{
    memo().clear();
}

int FitPercent(QByteArrayView text, int nWidth, const TextMeasurer &canvas)
{
    const int width = canvas.TextWidth(text);
    // A text without width (an empty one) fits any room, a negative one too.
    if (width <= 0 || width <= nWidth)
        return 100;
    const auto fits = [&](int percent) { return canvas.Reduced(percent).TextWidth(text) <= nWidth; };
    // Widths shrink about as the size does: the guess from that is moved
    // up while a larger size still fits, then down until the text fits.
    int percent = int(std::clamp<qint64>(qint64(100) * std::max(nWidth, 0) / width, 1, 99));
    while (percent < 99 && fits(percent + 1))
        ++percent;
    while (percent > 1 && !fits(percent))
        --percent;
    return percent;
}

JustLines BreakLines(QByteArrayView text, int nWidth, int maxLines, const TextMeasurer &canvas)
{
    JustLines lines;
    QByteArray line;
    qsizetype i = 0;
    bool blank = false; // a blank stands before the next piece
    const auto close = [&] {
        lines.append(line);
        line.clear();
        return lines.size() >= maxLines;
    };
    for (;;) {
        while (i < text.size() && text[i] == ' ') {
            blank = true;
            ++i;
        }
        if (i >= text.size())
            break;
        const qsizetype end = unitPieceEnd(text, i);
        const QByteArrayView piece = text.sliced(i, end - i);
        if (!line.isEmpty()) {
            // A long piece never joins a line: it starts one, where only as
            // much of it is measured as fits.
            if (piece.size() <= LongWord) {
                const QByteArray joined = line + (blank ? " " : "") + piece.toByteArray();
                if (canvas.TextWidth(joined) <= nWidth) {
                    line = joined;
                    i = end;
                    blank = false;
                    continue;
                }
            }
            if (close())
                break;
        }
        // The piece starts a line, whole however wide (it is drawn smaller
        // to fit). A piece longer than any unit is cut: its start that fits
        // (one character at least), the rest going on below.
        qsizetype cut = piece.size();
        if (piece.size() > LongWord) {
            int w = 0;
            cut = std::max(fittingPrefix(piece, nWidth, canvas, &w), charEnd(piece, 0));
        }
        line = piece.first(cut).toByteArray();
        i += cut;
        blank = false;
        if (cut < piece.size() && close())
            break;
    }
    if (!line.isEmpty())
        lines.append(line);
    // What the lines could not hold ends the last line in an ellipsis.
    while (i < text.size() && text[i] == ' ')
        ++i;
    if (i < text.size() && !lines.isEmpty()) {
        QByteArray &last = lines.last();
        int w = 0;
        last.truncate(fittingPrefix(last, nWidth - canvas.TextWidth(UnitEllipsis), canvas, &w));
        last.append(UnitEllipsis);
    }
    return lines;
}

int WidestPiece(QByteArrayView text, const TextMeasurer &canvas)
{
    int widest = 0;
    for (qsizetype i = 0; i < text.size();) {
        if (text[i] == ' ') {
            ++i;
            continue;
        }
        const qsizetype end = unitPieceEnd(text, i);
        if (end - i <= LongWord)
            widest = std::max(widest, canvas.TextWidth(text.sliced(i, end - i)));
        i = end;
    }
    return widest;
}

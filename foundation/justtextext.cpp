#include "justtextext.h"

#include "clipunit.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QString>
#include <algorithm>
#include <utility>

namespace {

constexpr QByteArrayView AbstractMark = " [...]";
constexpr QByteArrayView Ellipsis = "... ";

QByteArray joined(QByteArrayView a, QByteArrayView b)
{
    QByteArray r = a.toByteArray();
    r += b;
    return r;
}

// The first character boundary at or after byte n (bytes that are not
// UTF-8 are boundaries of their own but for stray continuation bytes).
qsizetype boundaryFrom(QByteArrayView s, qsizetype n)
{
    while (n < s.size() && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80)
        ++n;
    return n;
}

// The length of the longest start of `text` that ends at a character
// boundary and passes `fits` (0 when no character does), widths being
// taken to grow with the start. Steps that double find a start that fits
// and one that does not, a binary search the cut between them: no start
// much longer than the one found is measured.
template <typename Fits>
qsizetype longestStart(QByteArrayView text, Fits fits)
{
    qsizetype fit = 0;
    qsizetype tooLong = text.size() + 1;
    for (qsizetype step = 16; fit < text.size(); step *= 2) {
        const qsizetype n = boundaryFrom(text, std::min(fit + step, text.size()));
        if (!fits(n)) {
            tooLong = n;
            break;
        }
        fit = n;
    }
    for (;;) {
        const qsizetype n = boundaryFrom(text, fit + (tooLong - fit) / 2);
        if (n <= fit || n >= tooLong)
            return fit;
        if (fits(n))
            fit = n;
        else
            tooLong = n;
    }
}

template <typename Canvas>
qsizetype fittingStart(QByteArrayView text, float room, const Canvas &canvas)
{
    return longestStart(text, [&](qsizetype n) { return canvas.TextWidth(text.first(n)) <= room; });
}

struct Layout {
    JustLines lines;
    qsizetype start2 = 0; // the first line of the second text, 0 when none
};

// Every line of text (then of text2). A line takes whole words while they
// fit; a word wider than the line, or the second word when only the first
// fits, is cut where the width runs out (one character a line at the
// least), its rest going on with the word's own blank after it, or with one
// put there when the word ended the text.
Layout layOutExt(QByteArrayView text, QByteArrayView text2, int nWidth, const ReportCanvas &canvas)
{
    Layout out;
    QByteArray rest = text.toByteArray();
    QByteArray second = text2.toByteArray();
    if (Empty(rest))
        std::swap(rest, second);
    qsizetype pos = 0;
    while (!Empty(QByteArrayView(rest).sliced(pos))) {
        const QByteArrayView left = QByteArrayView(rest).sliced(pos);
        const qsizetype fit = fittingStart(left, float(nWidth), canvas);
        qsizetype end = 0;
        qsizetype before = 0;
        int words = 0;
        bool overflow = false;
        while (end < left.size() && !overflow) {
            before = end;
            end = WordEnd(left, end);
            ++words;
            overflow = end > fit;
        }
        QByteArray line;
        if (overflow && words <= 2) {
            const qsizetype cut = std::max(fit, boundaryFrom(left, 1));
            line = AllTrim(left.first(cut));
            if (left[end - 1] == ' ') {
                // A word that fits but for its blank stays whole.
                pos += cut == end - 1 ? end : cut;
            } else {
                rest = left.sliced(cut).toByteArray() + ' ';
                pos = 0;
            }
        } else {
            if (overflow)
                end = before; // the word that did not fit goes to the next line
            line = AllTrim(left.first(end));
            pos += end;
        }
        if (!line.isEmpty())
            out.lines.append(line);
        if (Empty(QByteArrayView(rest).sliced(pos)) && !Empty(second)) {
            rest = std::exchange(second, QByteArray());
            pos = 0;
            out.start2 = out.lines.size();
        }
    }
    return out;
}

// The abstract of Text on `canvas`, laid out by `layOut`.
template <typename Canvas, typename LayOut>
JustLines abstractOf(QByteArrayView Text, QByteArrayView Text2, int nWidth, const Canvas &canvas, LayOut layOut)
{
    const qsizetype kept = longestStart(Text, [&](qsizetype n) {
        return canvas.TextWidth(joined(Text.first(n), AbstractMark)) <= nWidth;
    });
    if (kept == Text.size())
        return layOut(Text, Text2);
    return layOut(joined(Text.first(kept), AbstractMark), Text2);
}

} // namespace

float ReportCanvas::TextWidth(QByteArrayView utf8) const
{
    return float(QFontMetricsF(m_painter.font(), m_painter.device()).horizontalAdvance(QString::fromUtf8(utf8)));
}

JustLines JustTextExt(QByteArrayView Text, QByteArrayView Text2, int nWidth, const ReportCanvas &canvas, int nOffset,
                      bool lAll, const ShowSettings &settings)
{
    nWidth = std::max(nWidth, 10);
    const Layout layout = layOutExt(Text, Text2, nWidth, canvas);
    return KeptLines(layout.lines, layout.start2, lAll ? 1 : settings.nMostraVoce, nOffset, settings,
                     [&](QByteArrayView line) { return AddPuntiniFinali(line, nWidth, canvas); });
}

QByteArray AddPuntiniFinali(QByteArrayView s, int nWidth, const ReportCanvas &canvas)
{
    return joined(s.first(fittingStart(s, float(nWidth) - canvas.TextWidth(Ellipsis), canvas)), Ellipsis);
}

JustLines UfcSempliceDeduzioneLogica(QByteArrayView Text, QByteArrayView Text2, int nWidth,
                                     const TextMeasurer &canvas, int, const ShowSettings &settings)
{
    return abstractOf(Text, Text2, nWidth, canvas, [&](QByteArrayView text, QByteArrayView text2) {
        return JustText(text, text2, nWidth, canvas, 0, false, settings);
    });
}

JustLines UfcSempliceDeduzioneLogicaExt(QByteArrayView Text, QByteArrayView Text2, int nWidth,
                                        const ReportCanvas &canvas, int, const ShowSettings &settings)
{
    return abstractOf(Text, Text2, nWidth, canvas, [&](QByteArrayView text, QByteArrayView text2) {
        return JustTextExt(text, text2, nWidth, canvas, 0, false, settings);
    });
}

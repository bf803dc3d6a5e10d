#include "booklayout.h"

#include "numbers.h"
#include "pulisci.h"

#include <QCache>
#include <algorithm>

namespace {

// The most lines a unit takes (the last cut short with an ellipsis).
constexpr int MaxUnitLines = 8;

// Cleaned texts kept, in bytes of text held.
constexpr qsizetype RowTextBytes = qsizetype(8) * 1024 * 1024;

// The rows of a chapter come back at every load and zoom: each text is
// cleaned once while it stays here. The keys share their data with the
// book's rows.
QCache<QByteArray, QByteArray> &RowTextMemo()
{
    static QCache<QByteArray, QByteArray> memo(RowTextBytes);
    return memo;
}

// A text this long spans many pages, and each of them is filled and drawn
// from the row's lines: its layout is kept and found again by the row's
// own text, the same bytes in memory, not by comparing or hashing it, which
// would cost each page as much as laying the text out again. A kept copy
// shares the row's bytes and keeps them from being freed or changed.
constexpr qsizetype LongText = 64 * 1024;
constexpr qsizetype KeptLongLayouts = 4;

struct LongLayout {
    QByteArray text;
    int width = 0;
    QByteArray font;
    bool all = false;
    ShowSettings settings;
    JustLines lines;
};

// The long texts laid out last, the latest first.
QList<LongLayout> &LongLayouts()
{
    static QList<LongLayout> kept;
    return kept;
}

} // namespace

int ItemColumnWidth(int col, int W)
{
    static constexpr int percent[] = {0, 0, 12, 64, 6, 10, 8};
    return col >= 2 && col <= 6 ? int(RoundToInt(W * percent[col] / 100.0)) : 0;
}

int ItemTextWidth(int W)
{
    return W * 64 / 100 - 10;
}

int TextRowWidth(int W)
{
    return W - W / 10;
}

int RowTextWidth(const BookRow &row, int W)
{
    return IsTextRow(row) ? TextRowWidth(W) : ItemTextWidth(W);
}

QByteArray RowText(const BookRow &row)
{
    const QByteArray &text = row[BookCell::Voce];
    QCache<QByteArray, QByteArray> &memo = RowTextMemo();
    if (const QByteArray *hit = memo.object(text))
        return *hit;
    const QByteArray cleaned = PulisciVoce(text, false);
    memo.insert(text, new QByteArray(cleaned), text.size() + cleaned.size() + 64);
    return cleaned;
}

void ForgetRowTexts()
{
    RowTextMemo().clear();
    LongLayouts().clear();
}

JustLines RowLines(const BookRow &row, int W, const TextMeasurer &measurer, bool lAll, const ShowSettings &settings)
{
    const QByteArray &text = row[BookCell::Voce];
    const int width = RowTextWidth(row, W);
    if (text.size() < LongText)
        return JustText(RowText(row), {}, width, measurer, 0, lAll, settings);
    QList<LongLayout> &kept = LongLayouts();
    const QByteArray font = measurer.FontKey();
    for (qsizetype i = 0; i < kept.size(); ++i) {
        const LongLayout &k = kept[i];
        if (k.text.constData() == text.constData() && k.text.size() == text.size() && k.width == width &&
            k.font == font && k.all == lAll && k.settings == settings) {
            kept.move(i, 0);
            return kept.first().lines;
        }
    }
    kept.prepend({text, width, font, lAll, settings, JustText(RowText(row), {}, width, measurer, 0, lAll, settings)});
    if (kept.size() > KeptLongLayouts)
        kept.removeLast();
    return kept.first().lines;
}

JustLines UnitLines(const BookRow &row, int W, const TextMeasurer &measurer)
{
    if (IsTextRow(row))
        return {};
    return BreakLines(row[BookCell::Um], ItemColumnWidth(4, W) - 2 * UnitMargin, MaxUnitLines, measurer);
}

int RowLineCount(const JustLines &lines, const JustLines &unit)
{
    return int(std::max<qsizetype>({1, lines.size(), unit.size()}));
}

QByteArray JoinedLines(const JustLines &lines, qsizetype first, qsizetype last)
{
    QByteArray text;
    for (qsizetype l = std::max<qsizetype>(first, 0); l <= last && l < lines.size(); ++l) {
        const QByteArrayView line = lines[l];
        for (qsizetype i = 0; i < line.size();) {
            if (line[i] == ' ') {
                ++i;
                continue;
            }
            qsizetype end = line.indexOf(' ', i);
            if (end < 0)
                end = line.size();
            if (!text.isEmpty())
                text += ' ';
            text += line.sliced(i, end - i);
            i = end;
        }
    }
    return text;
}

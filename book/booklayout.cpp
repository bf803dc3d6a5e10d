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
}

JustLines RowLines(const BookRow &row, int W, const TextMeasurer &measurer, bool lAll, const ShowSettings &settings)
{
    return JustText(RowText(row), {}, RowTextWidth(row, W), measurer, 0, lAll, settings);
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

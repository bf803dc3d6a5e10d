#include "booklayout.h"

#include "pulisci.h"

#include <QHash>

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
    // The rows of a chapter come back at every load and zoom: each text is
    // cleaned once. The keys share their data with the book's rows.
    static QHash<QByteArray, QByteArray> cleaned;
    const QByteArray &text = row[BookCell::Voce];
    auto found = cleaned.constFind(text);
    if (found != cleaned.constEnd())
        return *found;
    if (cleaned.size() > 500000)
        cleaned.clear();
    return *cleaned.insert(text, PulisciVoce(text, false));
}

JustLines RowLines(const BookRow &row, int W, const TextMeasurer &measurer, bool lAll, const ShowSettings &settings)
{
    return JustText(RowText(row), {}, RowTextWidth(row, W), measurer, 0, lAll, settings);
}

int RowLineCount(const JustLines &lines)
{
    return lines.isEmpty() ? 1 : int(lines.size());
}

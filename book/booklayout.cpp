#include "booklayout.h"

#include "clipunit.h"
#include "numbers.h"
#include "pulisci.h"

#include <QCache>
#include <QSet>
#include <algorithm>
#include <functional>
#include <utility>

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

// The long texts cleaned last, the latest first, found again as their
// layouts are.
struct LongCleaned {
    QByteArray text, cleaned;
};

QList<LongCleaned> &LongCleanedTexts()
{
    static QList<LongCleaned> kept;
    return kept;
}

// The widths of the figures (codes, prices or labour shares) of a price
// list. They are digits in a few patterns ("0.000,00", "00,00", "---",
// "A00.00.000.b"): in a font whose digits are all as wide, as the book's
// are, the figures of one pattern are as wide, and each pattern is
// measured once.
class FigureWidths {
public:
    explicit FigureWidths(const TextMeasurer &measurer) : m_measurer(measurer)
    {
        const int zero = measurer.TextWidth(QByteArray(64, '0'));
        for (char d = '1'; d <= '9' && m_sameDigits; ++d)
            m_sameDigits = measurer.TextWidth(QByteArray(64, d)) == zero;
    }

    void Add(const QByteArray &figure)
    {
        Pattern pattern;
        const QByteArray key = Key(figure, pattern);
        if (!m_widths.contains(key))
            m_widths.insert(QByteArray(key.constData(), key.size()), m_measurer.TextWidth(key));
    }

    // The width of a figure added.
    int WidthOf(const QByteArray &figure) const
    {
        Pattern pattern;
        return m_widths.value(Key(figure, pattern));
    }

    int Widest() const
    {
        int widest = 0;
        for (const int width : m_widths)
            widest = std::max(widest, width);
        return widest;
    }

    // The widths of the figures added, each once.
    QList<int> Widths() const { return m_widths.values(); }

private:
    using Pattern = char[32];

    // What a figure is known by: its pattern, its digits as 0, borrowing
    // `pattern`'s bytes; the figure itself in a font whose digits differ,
    // or when it is longer than any pattern.
    QByteArray Key(const QByteArray &figure, Pattern &pattern) const
    {
        if (!m_sameDigits || figure.size() > qsizetype(sizeof(Pattern)))
            return figure;
        for (qsizetype i = 0; i < figure.size(); ++i)
            pattern[i] = figure[i] >= '0' && figure[i] <= '9' ? '0' : figure[i];
        return QByteArray::fromRawData(pattern, figure.size());
    }

    const TextMeasurer &m_measurer;
    bool m_sameDigits = true;
    QHash<QByteArray, int> m_widths;
};

// Hands on the texts of the rows that the code, unit, price and share
// columns show, the outliers aside: take(column, text).
template <typename Take>
void ForEachColumnText(const BookRowList &rows, const ColumnTexts &texts, Take take)
{
    for (const BookRow &row : rows) {
        if (IsSponsor(row) || IsTextRow(row) || IsPageBreak(row))
            continue;
        const QByteArray &um = row[BookCell::Um], &prezzo = row[BookCell::Prezzo], &mo = row[BookCell::Mo];
        const QByteArray &code = ShownCode(row, texts.codificaVoci);
        if (!texts.outliers.codes.contains(code))
            take(2, code);
        if (!um.isEmpty() && !texts.outliers.units.contains(um))
            take(4, um);
        if (!prezzo.isEmpty())
            take(5, prezzo);
        if (!mo.isEmpty() && (!um.isEmpty() || !prezzo.isEmpty()))
            take(6, mo);
    }
}

// The entry of a kept list whose text is the row's own bytes and that
// `fits`, moved to the front of the list; null when there is none.
template <typename Entry, typename Fits>
Entry *FindKept(QList<Entry> &kept, const QByteArray &text, Fits fits)
{
    for (qsizetype i = 0; i < kept.size(); ++i) {
        const Entry &k = kept[i];
        if (k.text.constData() == text.constData() && k.text.size() == text.size() && fits(k)) {
            kept.move(i, 0);
            return &kept.first();
        }
    }
    return nullptr;
}

// Puts an entry at the front of a kept list, which keeps the latest few.
template <typename Entry>
const Entry &Keep(QList<Entry> &kept, Entry entry)
{
    kept.prepend(std::move(entry));
    if (kept.size() > KeptLongLayouts)
        kept.removeLast();
    return kept.first();
}

int WidestUnitPiece(const QSet<QByteArray> &units, const TextMeasurer &measurer)
{
    int widest = 0;
    for (const QByteArray &um : units)
        widest = std::max(widest, WidestPiece(um, measurer));
    return widest;
}

} // namespace

PageColumns ShareColumns(int W)
{
    static constexpr int percent[] = {0, 0, 12, 64, 6, 10, 8};
    PageColumns columns;
    columns.W = W;
    for (int col = 2; col <= 6; ++col)
        columns.width[col] = int(RoundToInt(W * percent[col] / 100.0));
    return columns;
}

const QByteArray &ShownCode(const BookRow &row, int codificaVoci)
{
    if (!Empty(row[BookCell::Sottoart]))
        return row[BookCell::Sottoart];
    if (codificaVoci == 1 && !Empty(row[BookCell::Bracket]))
        return row[BookCell::Bracket];
    return row[BookCell::Articolo];
}

PageColumns FitColumns(int W, const BookRowList &rows, const TextMeasurer &regular, const TextMeasurer &bold,
                       const ColumnTexts &texts)
{
    PageColumns columns = ShareColumns(W);
    QSet<QByteArray> units;
    const TextMeasurer &leastRegular = regular.Reduced(LeastFigurePercent);
    const TextMeasurer &leastBold = bold.Reduced(LeastFigurePercent);
    FigureWidths codes(bold), prices(bold), shares(regular);
    FigureWidths leastCodes(leastBold), leastPrices(leastBold), leastShares(leastRegular);
    ForEachColumnText(rows, texts, [&](int col, const QByteArray &text) {
        switch (col) {
        case 2:
            codes.Add(text);
            leastCodes.Add(text);
            break;
        case 4:
            units.insert(text);
            break;
        case 5:
            prices.Add(text);
            leastPrices.Add(text);
            break;
        case 6:
            shares.Add(text);
            leastShares.Add(text);
            break;
        }
    });
    // What each column holds its texts in at the page's font (full) and at
    // the least size (least); a unit goes on over more lines rather than
    // widen its column for more than its widest piece.
    std::array<int, 7> full{}, least{};
    least[2] = leastCodes.Widest() + 2 * CellMargin;
    full[2] = codes.Widest() + 2 * CellMargin;
    least[4] = WidestUnitPiece(units, leastRegular) + 2 * UnitMargin;
    full[4] = WidestUnitPiece(units, regular) + 2 * UnitMargin;
    least[5] = leastPrices.Widest() + 2 * CellMargin;
    full[5] = prices.Widest() + 2 * CellMargin;
    least[6] = leastShares.Widest() + 2 * CellMargin;
    full[6] = shares.Widest() + 2 * CellMargin;
    std::array<int, 7> width = columns.width;
    for (const int col : {2, 4, 5, 6}) {
        least[col] = std::max(least[col], texts.captions[col]);
        width[col] = std::max({columns.width[col], full[col], least[col]});
    }
    const auto description = [&] {
        int taken = 0;
        for (const int col : {2, 4, 5, 6})
            taken += width[col] - columns.width[col];
        return columns.width[3] - taken;
    };
    const int descriptionLeast = std::max((W + 1) / 2, texts.captions[3]);
    // The price last: it is the figure the reader came for.
    for (const int col : {4, 6, 2, 5}) {
        const int back = std::clamp(descriptionLeast - description(), 0, std::max(0, width[col] - least[col]));
        width[col] -= back;
    }
    columns.readable = description() >= descriptionLeast;
    if (!columns.readable) {
        // A page too narrow for them even so: the description still keeps
        // half of it. The price and the share keep what their figures need
        // at the least size, and the code and the unit share what is left,
        // the one that needs less served first: a code or a unit wider than
        // its column is cut. Where even the figures do not fit, they share
        // the room as they need it and are drawn smaller still.
        int room = columns.width[3] - (W + 1) / 2;
        for (const int col : {2, 4, 5, 6})
            room += columns.width[col];
        room = std::max(0, room);
        const int figures = least[5] + least[6];
        columns.figuresReadable = figures <= room;
        width[5] = figures > room ? room * least[5] / figures : least[5];
        width[6] = figures > room ? room - width[5] : least[6];
        const int rest = std::max(0, room - width[5] - width[6]);
        const auto [first, second] = least[2] <= least[4] ? std::pair{2, 4} : std::pair{4, 2};
        width[first] = std::min(least[first], rest);
        width[second] = std::min(least[second], rest - width[first]);
        for (const int col : {2, 4, 5, 6})
            width[col] = std::max(1, width[col]);
    }
    for (const int col : {2, 4, 5, 6}) {
        columns.taken += width[col] - columns.width[col];
        columns.width[col] = width[col];
    }
    columns.width[3] -= columns.taken;
    return columns;
}

Outliers FindOutliers(int W, const BookRowList &rows, const TextMeasurer &regular, const TextMeasurer &bold,
                      const ColumnTexts &texts)
{
    // What the columns need at LeastFigurePercent of these fonts, as
    // FitColumns measures it.
    const TextMeasurer &leastRegular = regular.Reduced(LeastFigurePercent);
    const TextMeasurer &leastBold = bold.Reduced(LeastFigurePercent);
    FigureWidths codes(leastBold), prices(leastBold), shares(leastRegular);
    QHash<QByteArray, int> units; // by the width of their widest piece
    ForEachColumnText(rows, texts, [&](int col, const QByteArray &text) {
        if (col == 2)
            codes.Add(text);
        else if (col == 4 && !units.contains(text))
            units.insert(text, WidestPiece(text, leastRegular));
        else if (col == 5)
            prices.Add(text);
        else if (col == 6)
            shares.Add(text);
    });
    const auto widestFirst = [](QList<int> widths) {
        std::sort(widths.begin(), widths.end(), std::greater<>());
        widths.erase(std::unique(widths.begin(), widths.end()), widths.end());
        return widths;
    };
    const QList<int> codeWidths = widestFirst(codes.Widths()), unitWidths = widestFirst(units.values());

    // FitColumns finds the columns readable where, each given back down to
    // what it needs, they leave the description its half and its caption.
    const PageColumns shared = ShareColumns(W);
    int room = shared.width[3] - std::max((W + 1) / 2, texts.captions[3]);
    for (const int col : {2, 4, 5, 6})
        room += shared.width[col];
    const int figures = std::max(texts.captions[5], prices.Widest() + 2 * CellMargin) +
                        std::max(texts.captions[6], shares.Widest() + 2 * CellMargin);
    // The widths of codes and units left out, the widest first.
    qsizetype c = 0, u = 0;
    const auto kept = [](const QList<int> &widths, qsizetype out) { return out < widths.size() ? widths[out] : 0; };
    const auto need = [&] {
        return std::max(texts.captions[2], kept(codeWidths, c) + 2 * CellMargin) +
               std::max(texts.captions[4], kept(unitWidths, u) + 2 * UnitMargin) + figures;
    };
    while (need() > room) {
        if (c == codeWidths.size() && u == unitWidths.size())
            return {}; // the figures and the captions alone do not fit
        if (u == unitWidths.size() || (c < codeWidths.size() && codeWidths[c] >= unitWidths[u]))
            ++c;
        else
            ++u;
    }
    Outliers outliers;
    if (c == 0 && u == 0)
        return outliers;
    const int longestCode = c < codeWidths.size() ? codeWidths[c] : -1;
    const int longestUnit = u < unitWidths.size() ? unitWidths[u] : -1;
    ForEachColumnText(rows, texts, [&](int col, const QByteArray &text) {
        if (col == 2 && codes.WidthOf(text) > longestCode)
            outliers.codes.insert(text);
        else if (col == 4 && units.value(text) > longestUnit)
            outliers.units.insert(text);
    });
    return outliers;
}

int ItemTextWidth(const PageColumns &columns)
{
    return columns.W * 64 / 100 - 10 - columns.taken;
}

int TextRowWidth(int W)
{
    return W - W / 10;
}

int RowTextWidth(const BookRow &row, const PageColumns &columns)
{
    return IsTextRow(row) ? TextRowWidth(columns.W) : ItemTextWidth(columns);
}

QByteArray RowText(const BookRow &row)
{
    const QByteArray &text = row[BookCell::Voce];
    if (text.size() >= LongText) {
        QList<LongCleaned> &kept = LongCleanedTexts();
        if (const LongCleaned *found = FindKept(kept, text, [](const LongCleaned &) { return true; }))
            return found->cleaned;
        return Keep(kept, LongCleaned{text, PulisciVoce(text, false)}).cleaned;
    }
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
    LongCleanedTexts().clear();
}

JustLines RowLines(const BookRow &row, const PageColumns &columns, const TextMeasurer &measurer, bool lAll,
                   const ShowSettings &settings)
{
    const QByteArray &text = row[BookCell::Voce];
    const int width = RowTextWidth(row, columns);
    if (text.size() < LongText)
        return JustText(RowText(row), {}, width, measurer, 0, lAll, settings);
    QList<LongLayout> &kept = LongLayouts();
    const QByteArray font = measurer.FontKey();
    const auto fits = [&](const LongLayout &k) {
        return k.width == width && k.font == font && k.all == lAll && k.settings == settings;
    };
    if (const LongLayout *found = FindKept(kept, text, fits))
        return found->lines;
    return Keep(kept, LongLayout{text, width, font, lAll, settings,
                                 JustText(RowText(row), {}, width, measurer, 0, lAll, settings)})
        .lines;
}

JustLines UnitLines(const BookRow &row, const PageColumns &columns, const TextMeasurer &measurer)
{
    if (IsTextRow(row))
        return {};
    return BreakLines(row[BookCell::Um], columns.width[4] - 2 * UnitMargin, MaxUnitLines, measurer);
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

#pragma once

// The one layout of a book row: which text, at which width, in how many
// lines. Pagination, the page fill, the drawing and the item copy all ask
// here, so page breaks fall where drawn lines end.

#include "bookstate.h"
#include "justtext.h"

#include <QSet>
#include <array>

// The room a unit keeps on either side inside its column, and a code, a
// price or a share inside theirs.
inline constexpr int UnitMargin = 2;
inline constexpr int CellMargin = 3;

// The widths a page's rows are laid out at: the page width W (the page
// grid's client width) and the item columns 2 to 6 (code, description,
// unit, price and labour share).
struct PageColumns {
    int W = 0;
    std::array<int, 7> width{}; // by column; 0 and 1 unused
    // The width the code, unit, price and share columns took from the
    // description's share (negative when they gave it room).
    int taken = 0;
    // Every code, unit, price and share is drawn whole at 80% of the page's
    // font size at least, every caption whole, and the description keeps
    // half of the page.
    bool readable = true;
    // The same for the prices and shares alone, beside half of the page.
    bool figuresReadable = true;
    bool operator==(const PageColumns &) const = default;
};

// The columns' shares of the page width.
PageColumns ShareColumns(int W);

// Codes and units that no size of the page's font holds whole beside the
// others (see FindOutliers).
struct Outliers {
    QSet<QByteArray> codes, units;
    bool operator==(const Outliers &) const = default;
};

// What the columns of a page hold, as FitColumns measures it.
struct ColumnTexts {
    // The widths the columns' header captions need (columns 2 to 6).
    std::array<int, 7> captions{};
    int codificaVoci = 0; // which code a row shows (see ShownCode)
    // Left out of the measure: the columns are fitted to the other codes
    // and units, and these are drawn cut.
    Outliers outliers;
};

// The smallest size, in percent of the page's font, at which a code, a
// unit, a price or a share is drawn to fit its column.
inline constexpr int LeastFigurePercent = 80;

// The shares, where a code, unit, price or share column is narrower than
// the widest of its texts in the rows (at the page's fonts: `bold` for codes
// and prices, `regular` for the others) widened to hold it, at the cost of
// the description; a unit wider than its column goes on over more lines
// (see UnitLines) instead. The description keeps half of the page: the
// columns give back what they took, the unit first and the price last,
// down to what holds their texts at LeastFigurePercent of the font. When
// even that leaves the description less than half of the page, or less
// than its caption, the columns are not `readable` at these fonts; the
// description still keeps half of the page, the price and the share what
// holds their texts at LeastFigurePercent, and the code and the unit share
// the rest, the narrower need met first (a code or unit wider than its
// column is drawn cut, see PlanCell).
PageColumns FitColumns(int W, const BookRowList &rows, const TextMeasurer &regular, const TextMeasurer &bold,
                       const ColumnTexts &texts = {});

// The codes and units of the rows too long for a page W wide to hold them
// whole at these fonts (the least size the page takes) beside half of the
// page for the descriptions: the widest, code or unit, left out one width
// at a time until the columns of the others are `readable` there. None
// where the others are anyway, or where the columns are not readable even
// without any code or unit. Fitted without them, the page keeps the size
// and the columns it would have without them, and only they are cut.
Outliers FindOutliers(int W, const BookRowList &rows, const TextMeasurer &regular, const TextMeasurer &bold,
                      const ColumnTexts &texts = {});

// The code a row shows in the code column: the sub-article code, else the
// code in brackets where codificaVoci is 1 and the row has one, else the
// article code.
const QByteArray &ShownCode(const BookRow &row, int codificaVoci);

int ItemTextWidth(const PageColumns &columns); // items, sub-items and index entries
int TextRowWidth(int W);                       // explanatory text rows
int RowTextWidth(const BookRow &row, const PageColumns &columns);

// The text a row shows: its cell 10, cleaned. The cleaned texts are kept,
// up to a bound in bytes.
QByteArray RowText(const BookRow &row);
// Forgets the cleaned texts kept (the price list they came from is closed).
void ForgetRowTexts();

// The justified lines of a row at the width of its kind.
JustLines RowLines(const BookRow &row, const PageColumns &columns, const TextMeasurer &measurer, bool lAll,
                   const ShowSettings &settings = ShowSettings::Current());

// The unit of measure of a row on lines that fit inside the U.M. column
// (less its margins), eight at most; none for explanatory text. The unit's
// last line is the row's last line.
JustLines UnitLines(const BookRow &row, const PageColumns &columns, const TextMeasurer &measurer);

// The lines a row takes on a page, given its text's lines and its unit's:
// as many as the longer of the two, at least one.
int RowLineCount(const JustLines &lines, const JustLines &unit);

// The words of lines first to last (those that exist) as one text, one
// blank between words: the widening blanks of justified lines go. The
// lines are cleaned text already and are not cleaned again.
QByteArray JoinedLines(const JustLines &lines, qsizetype first, qsizetype last);

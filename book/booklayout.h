#pragma once

// The one layout of a book row: which text, at which width, in how many
// lines. Pagination, the page fill, the drawing and the item copy all ask
// here, so page breaks fall where drawn lines end.

#include "bookstate.h"
#include "justtext.h"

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
    // The width the unit, price and share columns took from the description.
    int taken = 0;
    bool operator==(const PageColumns &) const = default;
};

// The columns' shares of the page width.
PageColumns ShareColumns(int W);
// The shares, where a unit, price or share column is narrower than the
// widest of its texts in the rows (at the page's fonts: `bold` for prices,
// `regular` for the others) widened to hold it, at the cost of the
// description, which keeps a fifth of its share at least (below that it
// would hold hardly a word a line). What the columns still lack is drawn
// smaller (see PlanCell). `captions` are the widths the columns' header
// captions need, which the columns take too.
PageColumns FitColumns(int W, const BookRowList &rows, const TextMeasurer &regular, const TextMeasurer &bold,
                       const std::array<int, 7> &captions = {});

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

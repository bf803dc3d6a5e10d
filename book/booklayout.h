#pragma once

// The one layout of a book row: which text, at which width, in how many
// lines. Pagination, the page fill, the drawing and the item copy all ask
// here, so page breaks fall where drawn lines end.

#include "bookstate.h"
#include "justtext.h"

// W is the page width: the page grid's client width.
// The item columns, 2 to 6: code, description, unit, price and labour share.
int ItemColumnWidth(int col, int W);
int ItemTextWidth(int W);   // items, sub-items and index entries
int TextRowWidth(int W);    // explanatory text rows
int RowTextWidth(const BookRow &row, int W);

// The text a row shows: its cell 10, cleaned. The cleaned texts are kept,
// up to a bound in bytes.
QByteArray RowText(const BookRow &row);
// Forgets the cleaned texts kept (the price list they came from is closed).
void ForgetRowTexts();

// The justified lines of a row at the width of its kind.
JustLines RowLines(const BookRow &row, int W, const TextMeasurer &measurer, bool lAll,
                   const ShowSettings &settings = ShowSettings::Current());

// The room a unit keeps on either side inside its column.
inline constexpr int UnitMargin = 2;

// The unit of measure of a row on lines that fit inside the U.M. column
// (less its margins), eight at most, a line wider than that drawn smaller;
// none for explanatory text. The unit's last line is the row's last line.
JustLines UnitLines(const BookRow &row, int W, const TextMeasurer &measurer);

// The lines a row takes on a page, given its text's lines and its unit's:
// as many as the longer of the two, at least one.
int RowLineCount(const JustLines &lines, const JustLines &unit);

// The words of lines first to last (those that exist) as one text, one
// blank between words: the widening blanks of justified lines go. The
// lines are cleaned text already and are not cleaned again.
QByteArray JoinedLines(const JustLines &lines, qsizetype first, qsizetype last);

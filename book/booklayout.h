#pragma once

// The one layout of a book row: which text, at which width, in how many
// lines. Pagination, the page fill, the drawing and the item copy all ask
// here, so page breaks fall where drawn lines end.

#include "bookstate.h"
#include "justtext.h"

// W is the page width: the page grid's client width.
int ItemTextWidth(int W);   // items, sub-items and index entries
int TextRowWidth(int W);    // explanatory text rows
int RowTextWidth(const BookRow &row, int W);

// The text a row shows: its cell 10, cleaned.
QByteArray RowText(const BookRow &row);

// The justified lines of a row at the width of its kind.
JustLines RowLines(const BookRow &row, int W, const TextMeasurer &measurer, bool lAll,
                   const ShowSettings &settings = ShowSettings::Current());

// The lines a row takes on a page: a row with no text still takes one.
int RowLineCount(const JustLines &lines);

#pragma once

// Reads a regional price list exported as CSV (";"-separated, UTF-8) with
// the columns: part letter; code; description; unit; price. What the printed
// list shows stays: every price with its unit (a percentage in "%", whatever
// unit its row names), every text where the list has it.
//  - a code of one component opens a level-1 chapter, of two components a
//    level-2 chapter inside the current level-1 chapter (document order
//    decides membership, not the code's digits);
//  - a code of three components is an item; the rows below it are its
//    sub-items. A priced row takes the texts of the headings over it (rows
//    without unit and price): those whose code it goes on from ("a" over
//    "a.1" and "a1"), or, for a heading with no rows under it, the one
//    before it at its level ("g" over "h" to "m" when "n" is the next). A
//    row with a unit but no price, a heading over no such row, and text
//    without code among the sub-items are text lines (unit "TESTO") where
//    they stand; text between the item and its first row below goes on with
//    its description;
//  - a number right below an item with rows of its own under it (6.01.2.5
//    with 6.01.2.5.1.a) makes the item a title: each such number is an item
//    of its own;
//  - misprinted codes follow the document: a row coded for another item
//    stays with the open item when it follows its siblings in order
//    ("2.01.3.f" between "2.01.4.e" and "2.01.4.g", "13.01.26.a" to "c"
//    right after "13.01.2"), "2.03.a" after the item "2.03.2" is its
//    variant; a row whose item goes on after it opens that item ("2.04.3.c"
//    before "2.04.3.a", its text the item's), and one that fits nowhere
//    opens its item again;
//  - rows without a code are text rows of the chapter when they stand
//    apart (after a blank line, before the next item), or sub-items when
//    they carry a price (an item without a price takes a lone price on the
//    next line);
//  - after a row "Genere-specie" (green areas, trees) the columns are
//    code; species; height; girth; price with root ball; price in pot,
//    until the next level-1 chapter: each species is an item and each size
//    a sub-item, one per price.
// Rows of a level-1 chapter before its first sub-chapter move into a first
// sub-chapter "Premesse", since the book shows such a chapter as an index.

#include "pricelist.h"

#include <QByteArray>

struct CsvImport {
    PriceList list;
    int pricedRows = 0; // priced rows (price cells in the tree table) read
};

// Raises AppError when the text holds no part letter.
CsvImport ImportPriceCsv(const QByteArray &text);

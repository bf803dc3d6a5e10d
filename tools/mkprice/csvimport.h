#pragma once

// Reads a regional price list exported as CSV (";"-separated, UTF-8) with
// the columns: part letter; code; description; unit; price.
//  - a code of one component opens a level-1 chapter, of two components a
//    level-2 chapter inside the current level-1 chapter (document order
//    decides membership, not the code's digits);
//  - a code of three components is an item; every priced row below it
//    becomes one of its sub-items, its text preceded by the texts of the
//    unpriced headers between the item and it;
//  - misprinted codes follow the document: a row coded for another item
//    stays with the open item when it follows its siblings in order
//    ("2.01.3.f" between "2.01.4.e" and "2.01.4.g"), "2.03.a" after the
//    item "2.03.2" is its variant, and a row that fits nowhere opens its
//    item again;
//  - rows without a code are text rows, or sub-items when they carry a
//    price (an item without a price takes a lone price on the next line);
//  - after a row "Genere-specie" (green areas, trees) the columns are
//    code; species; height; girth; price with root ball; price in pot,
//    until the next level-1 chapter: each species is an item and each
//    priced size a sub-item.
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

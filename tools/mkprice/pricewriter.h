#pragma once

// Writes a price list into a new database with the program's tables.
// Current layout: Capitoli of 3 x 999 rows, chapter codes of three digits
// per level. Old layout (the input of the schema migration): Capitoli of
// 3 x 190 rows, chapter codes of one byte per level, the byte's value
// less 64 being the slot ("A" = slot 1, the byte 0xFE slot 190).
// Chapters of one level take slots 1, 2, 3 ... across the whole list, so
// every chapter has a title of its own.

#include "pricelist.h"

class SqliteDb;

enum class ChapterLayout { Current, Old };

struct WriteSummary {
    int chapters = 0;
    int items = 0;
    int subItems = 0;
    int textRows = 0;
    int banners = 0;  // in-line and full-page banners among the items
    int sponsors = 0; // cover and chapter pictures
    int analysisRows = 0;
    int pricedItems = 0; // priced Voci and SottoVoci rows
};

// Creates the tables in the open, empty database and fills them in one
// transaction. Raises AppError when the list has more chapters on a level
// than the layout has slots.
WriteSummary WritePriceList(SqliteDb &db, const PriceList &list, ChapterLayout layout);

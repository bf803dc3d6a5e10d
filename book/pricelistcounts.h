#pragma once

// What an open price list holds, counted as the book sees it.

class PriceListDb;

struct PriceListCounts {
    int chapters = 0;  // chapter codes on every level, groups 1 to 998
    int items = 0;     // Voci rows that are items (no text, banner or picture)
    int subitems = 0;  // SottoVoci rows that are not banners
    int textRows = 0;  // Voci rows of explanatory text
    int banners = 0;   // banner rows of Voci and SottoVoci
    int pictures = 0;  // cover and chapter sponsor pictures
};

PriceListCounts CountPriceList(PriceListDb &db);

#pragma once

// A made-up price list of a given number of items, the same for the same
// seed: chapters on three levels of varied sizes (some level-1 chapters
// without sub-chapters), items with Italian texts of 1 to 30 lines, units,
// prices and labour shares, a quarter of them with sub-items, text rows,
// in-line banners, full-page item sponsors, cover and chapter sponsor
// pictures and a few cost analyses. Needs a QGuiApplication (pictures).

#include "pricelist.h"

#include <cstdint>

// longDescription, when above 0: the middle item's description runs to at
// least that many bytes and ends in the word "lunghissima", which no other
// text of the list holds.
PriceList MakeSyntheticList(int items, uint64_t seed, qsizetype longDescription = 0);

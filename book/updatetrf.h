#pragma once

#include <functional>

class PriceListDb;

// Brings the open price list to the current chapter layout: Capitoli of
// 3 x 999 rows and item chapter codes of three digits per level.
//  - an empty Capitoli is filled with 2,997 rows without titles;
//  - 2,997 rows or more: nothing to do;
//  - an old list (items coded by letters, one byte a level) has both tables
//    rebuilt, the titles of its first 570 rows moved to the same slot of
//    the same level and its letter codes turned into digits;
//  - a short table whose items are already coded by digits keeps its rows
//    where they stand and is filled up to 2,997 rows; the items keep their
//    codes.
// The whole migration is one transaction: on failure nothing has changed.
// Running it again changes nothing. `step` is called between the rows of a
// rebuild; what it raises ends the migration as a failure does.
void UpdateTrf(PriceListDb &db, const std::function<void()> &step = [] {});

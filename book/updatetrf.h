#pragma once

class PriceListDb;

// Brings the open price list to the current chapter layout: Capitoli of
// 3 x 999 rows and item chapter codes of three digits per level.
//  - an empty Capitoli is filled with 2,997 rows without titles;
//  - 2,997 rows or more: nothing to do;
//  - an old list (at most 570 rows, items coded by letters) has both tables
//    rebuilt, its titles moved to the same slot of the same level and its
//    letter codes turned into digits;
//  - any other short table keeps its rows where they stand and is filled up
//    to 2,997 rows; items already coded by digits keep their codes.
// The whole migration is one transaction: on failure nothing has changed.
// Running it again changes nothing.
void UpdateTrf(PriceListDb &db);

#pragma once

// A list whose pictures pack small and decode huge, for the bench:
//  - "immagini-enormi": a synthetic list of 2,000 items whose every picture
//    (40 pages on the cover, the chapters' sponsor pages, the banners and
//    full-page sponsors among the items) is one PNG of one colour that
//    declares 5,000 x 5,000 pixels: some 100 KB packed, 100 MB decoded.

#include <QString>
#include <functional>

class SqliteDb;

// What fills a new, empty database with the list; empty for another kind.
std::function<void(SqliteDb &)> HugePicturesList(const QString &kind);

#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QSize>

// How the book is shown while it is searched: the zoom in percent (0: the
// one the book fits to the frame), the size of a page (invalid: the frame's
// default) and the display mode (how much of an item is shown: 1 all, 2
// head and sub-item, 3 four lines).
struct SearchView {
    int zoom = 0;
    QSize pageSize;
    int mode = 1;
};

// Opens the price list of the work folder in a book frame on screen, shown
// as `view` says, and runs the real search forwards from the book start to
// its end: one "Avanti" after another, each going on from the last hit,
// until one finds nothing. The number of hits, the time of the whole walk,
// and what the search ran with: the zoom in use (percent), the page width,
// the display mode and the widths of the item columns (code, description,
// unit, price and share).
QJsonObject SearchWholeBook(int workSlot, const QByteArray &text, const QByteArray &options, const SearchView &view);

// A text that only the last chapter of the tree holds (the code of its last
// item that no other row holds): the time to open that chapter from the
// tree, and the time of a search from the book start that ends on it, each
// in a book frame of its own with nothing laid out before.
QJsonObject SearchLastChapter(int workSlot);

#pragma once

#include <QByteArray>
#include <QJsonObject>

// Opens the price list of the work folder in a book frame on screen and
// runs the real search forwards from the book start to its end: one
// "Avanti" after another, each going on from the last hit, until one finds
// nothing. The number of hits and the time of the whole walk.
QJsonObject SearchWholeBook(int workSlot, const QByteArray &text, const QByteArray &options);

// A text that only the last chapter of the tree holds (the code of its last
// item that no other row holds): the time to open that chapter from the
// tree, and the time of a search from the book start that ends on it, each
// in a book frame of its own with nothing laid out before.
QJsonObject SearchLastChapter(int workSlot);

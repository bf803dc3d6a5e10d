#pragma once

#include <QByteArray>
#include <QJsonObject>

// Opens the price list of the work folder in a book frame on screen and
// runs the real search forwards from the book start to its end: one
// "Avanti" after another, each going on from the last hit, until one finds
// nothing. The number of hits and the time of the whole walk.
QJsonObject SearchWholeBook(int workSlot, const QByteArray &text, const QByteArray &options);

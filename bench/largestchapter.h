#pragma once

// The largest chapter of the list open in the program's own window (or the
// chapter of the code given), opened from its chapter tree as the reader
// opens it: the time it takes and the peak memory of the process meanwhile.

#include <QByteArray>
#include <QJsonObject>

class TBoock;

QJsonObject OpenLargestChapter(TBoock &book, const QByteArray &code = {});

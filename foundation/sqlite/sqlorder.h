#pragma once

// Sort keys that order rows as SQLite's ORDER BY does under the BINARY
// collation: no value first, then numbers by their value (whole or real
// alike), then texts byte by byte, then BLOBs byte by byte. The keys of a
// row's columns are appended one after the other and compared byte by
// byte, so sorting rows read in table order by them gives the order of an
// ORDER BY on the same columns without SQLite's sorter.

#include <QByteArray>

class SqliteStatement;

// Appends the sort key of a column of the current row. False for a whole
// number too large for a double to hold exactly: such a key would not
// order as SQLite does.
bool AppendOrderKey(QByteArray &key, const SqliteStatement &st, int col);

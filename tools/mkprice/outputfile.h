#pragma once

// The file a price list is written to. The database is built in a temporary
// file next to the target and only then moved into place, so a failure
// leaves no half-written file.
//  - Packed: a zip archive holding the database as its single entry
//    "Tariffa.trf" (deflated): the ".trf" price-list file.
//  - Bare: the database file itself (".eLBZ").
//  - DBase: a zip archive of the old format's dBase tables holding what
//    the database holds, pictures aside.

#include "dbaseexport.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>
#include <vector>

class SqliteDb;

enum class OutputKind { Packed, Bare, DBase };

// Creates the target's folder when needed, runs `fill` on a new empty
// database and puts the result at `target`. In the old format, the fields
// named in `zeroWidth` are written 0 bytes wide. Raises AppError on failure.
void WriteOutputFile(const QString &target, OutputKind kind, const std::function<void(SqliteDb &)> &fill,
                     const QList<QByteArray> &zeroWidth = {});

// A zip archive of the files, deflated, put at `target` as above.
void WriteArchive(const QString &target, std::vector<DbaseFile> files);

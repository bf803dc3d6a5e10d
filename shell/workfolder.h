#pragma once

#include <QString>

// Puts a price-list file into an emptied work folder as "Tariffa.trf": an
// ".eLBZ" file is the database itself; any other is unpacked when it is a
// zip archive holding "Tariffa.trf", and otherwise taken as the database.
// False with a reason when the file cannot be read or the archive is refused.
bool PrepareWorkFolder(const QString &file, const QString &workDir, QString *why = nullptr);

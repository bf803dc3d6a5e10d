#pragma once

// Unpacking of zip archives with the external unzip tool. Archives come from
// outside: before unzip runs, every entry is checked to stay inside the
// destination folder (no absolute path, no "..", no symbolic link, nothing
// that would overwrite the archive itself, no encrypted entry that would
// ask for a password), unzip reads no answers (its
// input is the null device) and is stopped after a time-out; afterwards
// anything in the folder that is a link is removed.

#include <QString>

// True when the file is a zip archive that can be read.
bool IsZipArchive(const QString &path);

// Unpacks the archive into destDir, overwriting files. False with a reason
// when the archive is refused or unzip fails (exit code above 1).
bool UnzipInto(const QString &archive, const QString &destDir, QString *why = nullptr, int timeoutMs = 120000);

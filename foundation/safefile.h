#pragma once

// Files of the program's own (the settings file, the cached pictures, the
// files that data archives install) written whole without ever being left
// half written, and files opened without ever waiting on what stands in
// their place.

#include <QByteArrayView>
#include <QString>

class QFile;

// Opens Path for reading into File only when it is a regular file, told
// from the opened descriptor: the open does not wait, so that a pipe or a
// device in the file's place is never read and never holds the caller up.
// False otherwise, with File left closed; Missing, when given, tells that
// nothing at all is there (a link that leads nowhere included).
bool OpenRegularFile(const QString &Path, QFile &File, bool *Missing = nullptr);

// True when nothing stands at Path, or a regular file: what a lock file may
// be. A lock file read by QLockFile must be one, as a pipe in its place
// would hold the reader up for good.
bool NothingOrRegularFile(const QString &Path);

// Makes Data the whole content of the file at Path. Data goes to a new file
// beside the old one; only when every byte has been written and has
// reached the disk does the new file take the old one's place, with its
// permissions. A Path that is a symbolic link stays one: the file it leads
// to is replaced, in its own folder. False when anything fails (a full
// disk, a folder that cannot be written, something other than a regular
// file at the place): the old file is then as it was and nothing is left
// beside it.
bool SaveWholeFile(const QString &Path, QByteArrayView Data);

// As SaveWholeFile, with the content of the regular file Source; false also
// when Source cannot be opened or read to its end.
bool CopyWholeFile(const QString &Source, const QString &Path);

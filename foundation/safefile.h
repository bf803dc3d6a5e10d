#pragma once

// Files written whole without ever being left half written (the settings
// file, the cached pictures, the files that data archives install, the
// copies an opening makes), and files opened without ever waiting on what
// stands in their place.

#include <QByteArrayView>
#include <QString>

#include <functional>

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

// How a copy ended.
enum class CopyResult {
    Done,
    Unreadable, // Source is no regular file, or cannot be read
    DiskFull,   // no space left for Dest
    WriteFailed,
    Stopped,    // the progress callback asked to stop
};

// Whether a copy waits for its bytes to reach the disk before it takes
// Dest's place: a file the program keeps does, so that a power cut leaves
// the old file or the new one whole; a scratch copy in a work folder, which
// goes with its folder, does not.
enum class CopyKind { Scratch, Kept };

// Copies the regular file Source (told from the file once opened, so that
// a pipe or a device put in its place is never read) into Dest's place. As
// with SaveWholeFile, the copy goes to a new file beside Dest and takes its
// place only once complete, so that a copy that does not end leaves what
// was at Dest as it was and nothing beside it; but what stands at Dest, a
// link included, is replaced, never written through. After each piece,
// progress (when given) hears the bytes copied and the whole size;
// returning false stops the copy.
CopyResult CopyRegularFile(const QString &Source, const QString &Dest,
                           const std::function<bool(qint64 done, qint64 size)> &progress = {},
                           CopyKind kind = CopyKind::Scratch);

// Removes, in Folder and the folders below it (links are not followed),
// the new files that a copy or a save had not yet put in their
// destination's place when the program was killed: they would otherwise
// stay beside it for good. A copy or a save keeps its new file locked
// while it writes it: one in progress in another running copy stays.
void RemoveLeftCopies(const QString &Folder);

// Removes the new files that a save of the file at Path (SaveWholeFile)
// had not yet put in its place when the program was killed, as
// RemoveLeftCopies does: they stand beside the file, or beside the file a
// link at Path leads to.
void RemoveLeftCopiesOf(const QString &Path);

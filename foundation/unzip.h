#pragma once

// Unpacking of zip archives with the external unzip tool. Archives come from
// outside: before unzip runs, every entry is checked to stay inside the
// destination folder (no absolute path, no "..", no symbolic link or other
// special file whatever system made the archive, nothing that would
// overwrite the archive itself, no encrypted entry that would ask for a
// password), and the sizes the archive declares must fit a cap and the free
// space of the disk. unzip reads no answers (its input is the null device),
// cannot write a file past the cap, dies with this program, and is stopped
// when it writes more than the cap or runs past its time. Afterwards a link
// that stands where an entry put something is removed; when unpacking
// failed, whatever the archive's entries made there is removed too. What
// was in the folder before stays, links included.
//
// unzip follows a link to a folder that is already in the destination on an
// entry's path: the destination is a folder of the caller's own that holds
// nothing of others (a work folder emptied for the purpose, a folder just
// made).

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <functional>

// True when the file is a zip archive that can be read.
bool IsZipArchive(const QString &path);

// The most bytes an archive may unpack to, unless the caller says less.
inline constexpr qint64 UnpackCap = qint64(2) << 30;

struct UnzipOptions {
    // The most bytes the archive may unpack to.
    qint64 maxBytes = UnpackCap;
    int timeoutMs = 120000;
    // Called every few milliseconds while unzip runs with the share of the
    // declared bytes written so far (0 to 1); returning false stops unzip.
    std::function<bool(double done)> progress;
};

struct UnzipResult {
    enum class Outcome {
        Done,
        Refused,   // an entry that may not be unpacked
        Damaged,   // the archive cannot be read, or unzip failed (exit code above 1)
        TooBig,    // past the cap
        DiskFull,  // past the free space of the disk
        TimedOut,
        Cancelled, // the progress callback asked to stop
    };
    Outcome outcome = Outcome::Done;
    QString detail; // the entry refused, or how unzip ended
    // Once unpacked: the files that the archive's entries name in the
    // folder, as cleaned paths (a name holding a backslash read both with
    // it and with a slash in its place, as unzip may write either).
    QStringList files;
    bool Ok() const { return outcome == Outcome::Done; }
};

// Unpacks the archive into destDir, overwriting files.
UnzipResult UnzipInto(const QString &archive, const QString &destDir, const UnzipOptions &options = {});

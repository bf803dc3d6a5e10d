#pragma once

// An exclusive lock between copies of the program, held on a file that
// stays where it is: the file is made once and never removed, so that a
// holder never loses its lock to a copy that made the file anew after
// another removed it. The system drops the lock when the holder ends,
// however it ends, so a copy killed while it held it blocks nobody.

#include <QString>
#include <functional>

// Opens the file of a lock to be locked with flock, with flags besides the
// access mode (O_CLOEXEC always). For writing: on a network drive flock
// locks a byte range, which needs the file open for writing. A file that
// may only be read here (made by another user) is opened for reading,
// which is enough on a local disk. -1 when it cannot be opened.
int OpenLockFile(const QString &path, int flags);

class FileLock {
public:
    enum class Outcome {
        Held,
        Busy,   // another holds it, and the wait was given up
        Failed, // the file cannot be made or opened, or is no regular file
    };

    // Names the lock's file; nothing is opened yet.
    explicit FileLock(const QString &path);
    ~FileLock();
    FileLock(const FileLock &) = delete;
    FileLock &operator=(const FileLock &) = delete;

    // Takes the lock. While another holds it, waiting (when given) is asked
    // every few milliseconds whether to go on waiting; without it, or once
    // it says no, the lock is Busy.
    Outcome Lock(const std::function<bool()> &waiting = {});

private:
    QString m_path;
    int m_fd = -1;
};

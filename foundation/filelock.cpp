/*
 * FileLock keeps one descriptor in m_fd: Lock opens the file on its first call, then retries a
 * non-blocking flock, and the destructor's close releases the lock.
 */
#include "filelock.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// How long a waiter sleeps between two tries.
constexpr useconds_t RetryUs = 20000;

} // namespace

int OpenLockFile(const QString &path, int flags)
{
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_RDWR | O_CLOEXEC | flags, 0666);
    // Only a denied write (EACCES, EPERM, EROFS) earns the read-only retry; other errors, such as
    // a link refused by O_NOFOLLOW, return -1.
    if (fd >= 0 || (errno != EACCES && errno != EPERM && errno != EROFS))
        return fd;
    return ::open(name.constData(), O_RDONLY | O_CLOEXEC | flags, 0666);
}

FileLock::FileLock(const QString &path) : m_path(path) {}

FileLock::~FileLock()
{
    if (m_fd >= 0)
        ::close(m_fd); // drops the lock
}

FileLock::Outcome FileLock::Lock(const std::function<bool()> &waiting)
{
    if (m_fd < 0) {
        // Not through a link, and without waiting on a pipe in the file's place.
        m_fd = OpenLockFile(m_path, O_CREAT | O_NOFOLLOW | O_NONBLOCK);
        struct stat status;
        // A pipe or device opened thanks to O_NONBLOCK is closed here, so only a regular file is
        // ever locked.
        if (m_fd >= 0 && (::fstat(m_fd, &status) != 0 || !S_ISREG(status.st_mode))) {
            ::close(m_fd);
            m_fd = -1;
        }
        if (m_fd < 0)
            return Outcome::Failed;
    }
    for (;;) {
        // EINTR retries at once; contention asks waiting, then sleeps 20 ms.
        if (::flock(m_fd, LOCK_EX | LOCK_NB) == 0)
            return Outcome::Held;
        if (errno == EINTR)
            continue;
        if (errno != EWOULDBLOCK)
            return Outcome::Failed;
        if (!waiting || !waiting())
            return Outcome::Busy;
        ::usleep(RetryUs);
    }
}

#include "safefile.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <functional>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The file that a chain of links ends at; Path itself when it is no link.
QString linkEnd(const QString &path)
{
    QString end = path;
    for (int hops = 0; hops < 40 && QFileInfo(end).isSymLink(); ++hops)
        end = QFileInfo(end).symLinkTarget();
    return end;
}

// A new file of its own beside path, for writing; -1 when none can be made.
int createBeside(const QByteArray &path, QByteArray &made)
{
    static constexpr char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        made = path + '.';
        for (int i = 0; i < 6; ++i)
            made += letters[QRandomGenerator::global()->bounded(int(sizeof letters - 1))];
        const int fd = ::open(made.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

bool writeAll(int fd, QByteArrayView data)
{
    const char *p = data.data();
    qsizetype left = data.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, size_t(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        p += n;
        left -= n;
    }
    return true;
}

// The renaming itself reaches the disk with the folder's entries.
void syncFolder(const QByteArray &file)
{
    const qsizetype slash = file.lastIndexOf('/');
    const QByteArray folder = slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : file.left(slash);
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

bool OpenRegularFile(const QString &Path, QFile &File, bool *Missing)
{
    const int fd = ::open(QFile::encodeName(Path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (Missing)
        *Missing = fd < 0 && errno == ENOENT;
    if (fd < 0)
        return false;
    struct stat status;
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)
        || !File.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    return true;
}

bool NothingOrRegularFile(const QString &Path)
{
    QFile file;
    bool missing = false;
    return OpenRegularFile(Path, file, &missing) || missing;
}

namespace {

// Fills a new file beside the one at path through fill and puts it in that
// one's place, as SaveWholeFile tells.
bool replaceWith(const QString &path, const std::function<bool(int fd)> &fill)
{
    const QByteArray target = QFile::encodeName(linkEnd(path));
    struct stat old;
    const bool replacing = ::lstat(target.constData(), &old) == 0;
    if ((replacing && !S_ISREG(old.st_mode)) || (!replacing && errno != ENOENT))
        return false;

    QByteArray temporary;
    const int fd = createBeside(target, temporary);
    if (fd < 0)
        return false;
    // Every write is checked, and so is the data's way to the disk: a full
    // disk may only tell at the flush.
    bool ok = (!replacing || ::fchmod(fd, old.st_mode & 07777) == 0) && fill(fd) && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    ok = ok && ::rename(temporary.constData(), target.constData()) == 0;
    if (!ok) {
        ::unlink(temporary.constData());
        return false;
    }
    syncFolder(target);
    return true;
}

} // namespace

bool SaveWholeFile(const QString &Path, QByteArrayView Data)
{
    return replaceWith(Path, [Data](int fd) { return writeAll(fd, Data); });
}

bool CopyWholeFile(const QString &Source, const QString &Path)
{
    QFile in;
    if (!OpenRegularFile(Source, in))
        return false;
    return replaceWith(Path, [&in](int fd) {
        while (!in.atEnd()) {
            const QByteArray chunk = in.read(1 << 20);
            if (chunk.isEmpty() || !writeAll(fd, chunk))
                return false;
        }
        return in.error() == QFileDevice::NoError;
    });
}

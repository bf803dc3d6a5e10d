#include "safefile.h"

#include "filelock.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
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

// The new file beside one being replaced is named after it, with this mark
// and as many random letters as the mark's end: one that a killed program
// left behind is told by its name.
constexpr char LeftMark[] = ".incompleto-";
constexpr char Letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr int RandomLetters = 6;

bool isLeftCopy(const QString &fileName)
{
    const qsizetype mark = fileName.lastIndexOf(QLatin1String(LeftMark));
    if (mark <= 0 || fileName.size() - mark - qsizetype(sizeof LeftMark - 1) != RandomLetters)
        return false;
    const QStringView random = QStringView(fileName).right(RandomLetters);
    return std::all_of(random.begin(), random.end(),
                       [](QChar c) { return c.unicode() < 128 && QByteArrayView(Letters).contains(char(c.unicode())); });
}

// A new file of its own beside path, for writing; -1 when none can be made.
// It stays locked while it is written: one that no running copy locks was
// left by a copy killed while it wrote it.
int createBeside(const QByteArray &path, QByteArray &made)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        made = path + LeftMark;
        for (int i = 0; i < RandomLetters; ++i)
            made += Letters[QRandomGenerator::global()->bounded(int(sizeof Letters - 1))];
        const int fd = ::open(made.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0)
            ::flock(fd, LOCK_EX | LOCK_NB);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

// Removes the new file at path when it is no running copy's: nobody locks
// it. Anything but a regular file of that name is no copy's, and is not
// opened.
void removeIfLeft(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat opened, entry;
    if (::lstat(name.constData(), &entry) != 0 || !S_ISREG(entry.st_mode)) {
        ::unlink(name.constData());
        return;
    }
    const int fd = OpenLockFile(path, O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0)
        return;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &opened) == 0 && ::lstat(name.constData(), &entry) == 0 &&
        opened.st_dev == entry.st_dev && opened.st_ino == entry.st_ino)
        ::unlink(name.constData());
    ::close(fd);
}

// Why a write failed, from errno.
CopyResult writeFailure()
{
    return errno == ENOSPC || errno == EDQUOT ? CopyResult::DiskFull : CopyResult::WriteFailed;
}

CopyResult writeAll(int fd, QByteArrayView data)
{
    const char *p = data.data();
    qsizetype left = data.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, size_t(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return writeFailure();
        if (n == 0)
            return CopyResult::WriteFailed;
        p += n;
        left -= n;
    }
    return CopyResult::Done;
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

// Fills a new file beside target through fill and puts it in target's
// place (whatever stands there but a folder), with the permissions of the
// regular file it replaces. With durable, the bytes reach the disk first.
// Anything but Done leaves target as it was and nothing beside it.
CopyResult replaceWith(const QByteArray &target, bool durable, const std::function<CopyResult(int fd)> &fill)
{
    struct stat old;
    const bool replacing = ::lstat(target.constData(), &old) == 0 && S_ISREG(old.st_mode);
    QByteArray temporary;
    const int fd = createBeside(target, temporary);
    if (fd < 0)
        return writeFailure();
    CopyResult result = replacing && ::fchmod(fd, old.st_mode & 07777) != 0 ? writeFailure() : fill(fd);
    // Every write is checked, and so is the data's way to the disk: a full
    // disk may only tell at the flush or the close.
    if (result == CopyResult::Done && durable && ::fsync(fd) != 0)
        result = writeFailure();
    if (::close(fd) != 0 && result == CopyResult::Done)
        result = writeFailure();
    if (result == CopyResult::Done && ::rename(temporary.constData(), target.constData()) != 0)
        result = writeFailure();
    if (result != CopyResult::Done) {
        ::unlink(temporary.constData());
        return result;
    }
    if (durable)
        syncFolder(target);
    return CopyResult::Done;
}

} // namespace

bool SaveWholeFile(const QString &Path, QByteArrayView Data)
{
    const QByteArray target = QFile::encodeName(linkEnd(Path));
    struct stat old;
    if (::lstat(target.constData(), &old) == 0 ? !S_ISREG(old.st_mode) : errno != ENOENT)
        return false;
    return replaceWith(target, true, [Data](int fd) { return writeAll(fd, Data); }) == CopyResult::Done;
}

CopyResult CopyRegularFile(const QString &Source, const QString &Dest,
                           const std::function<bool(qint64 done, qint64 size)> &progress, CopyKind kind)
{
    QFile in;
    if (!OpenRegularFile(Source, in))
        return CopyResult::Unreadable;
    const qint64 size = in.size();
    return replaceWith(QFile::encodeName(Dest), kind == CopyKind::Kept, [&](int fd) {
        QByteArray buffer(1 << 20, Qt::Uninitialized);
        for (qint64 done = 0;;) {
            const qint64 got = in.read(buffer.data(), buffer.size());
            if (got < 0)
                return CopyResult::Unreadable;
            if (got == 0)
                return CopyResult::Done;
            if (const CopyResult put = writeAll(fd, QByteArrayView(buffer.constData(), got)); put != CopyResult::Done)
                return put;
            done += got;
            if (progress && !progress(done, size))
                return CopyResult::Stopped;
        }
    });
}

namespace {

// Removes the left copies that it finds; of file only, when it is given.
void removeLeftCopies(QDirIterator &it, const QString &file = {})
{
    const QString start = file.isEmpty() ? QString() : file + QLatin1String(LeftMark);
    QStringList left;
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        const QString name = info.fileName();
        if (!info.isSymLink() && isLeftCopy(name) &&
            (start.isEmpty() || (name.startsWith(start) && name.size() == start.size() + RandomLetters)))
            left.append(info.filePath());
    }
    for (const QString &path : left)
        removeIfLeft(path);
}

} // namespace

void RemoveLeftCopies(const QString &Folder)
{
    QDirIterator it(Folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    removeLeftCopies(it);
}

void RemoveLeftCopiesOf(const QString &Path)
{
    const QFileInfo file(linkEnd(Path));
    QDirIterator it(file.path(), QDir::Files | QDir::Hidden | QDir::System);
    removeLeftCopies(it, file.fileName());
}

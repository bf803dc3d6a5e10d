#include "unzip.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QStorageInfo>
#include <minizip/unzip.h>

#include <algorithm>
#include <csignal>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// The type bits of a Unix mode, which an entry may carry in the high half
// of its external attributes whatever system it says made it (unzip honours
// them for the systems that use them, and for others when they are set).
constexpr unsigned long FileTypeMask = 0170000;
constexpr unsigned long RegularType = 0100000;
constexpr unsigned long FolderType = 0040000;

// How often a running unzip is looked at.
constexpr int PollMs = 20;

// unzip's exit code for a write that failed, "disk full" in its words.
constexpr int DiskFullExit = 50;
// A disk with less than this left after a write failed is full.
constexpr qint64 FullMargin = 1 << 20;

UnzipResult Result(UnzipResult::Outcome outcome, const QString &detail = {})
{
    UnzipResult result;
    result.outcome = outcome;
    result.detail = detail;
    return result;
}

// An entry name is safe when, read as a relative path, it stays below the
// destination and does not name the archive.
bool SafeName(const QString &name, const QString &destDir, const QString &archive)
{
    // Read with a backslash as a separator too, as unzip does for some systems.
    const QString slashed = QString(name).replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (slashed.isEmpty() || slashed.startsWith(QLatin1Char('/')) || slashed.split(QLatin1Char('/')).contains(".."))
        return false;
    const QString own = QDir::cleanPath(QFileInfo(archive).absoluteFilePath());
    return QDir::cleanPath(destDir + QLatin1Char('/') + name) != own &&
           QDir::cleanPath(destDir + QLatin1Char('/') + slashed) != own;
}

// What the archive's directory says: its entries' names and the bytes they
// unpack to.
struct Entries {
    QStringList names;
    quint64 bytes = 0;
};

// Reads the names whole, whatever their length.
UnzipResult ReadEntries(const QString &archive, const QString &destDir, Entries &entries)
{
    unzFile zip = unzOpen64(QFile::encodeName(archive).constData());
    if (!zip)
        return Result(UnzipResult::Outcome::Damaged);
    UnzipResult result;
    int rc = unzGoToFirstFile(zip);
    for (; rc == UNZ_OK && result.Ok(); rc = unzGoToNextFile(zip)) {
        unz_file_info64 info;
        if (unzGetCurrentFileInfo64(zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
            break;
        QByteArray name(qsizetype(info.size_filename), '\0');
        if (unzGetCurrentFileInfo64(zip, &info, name.data(), uLong(name.size()), nullptr, 0, nullptr, 0) != UNZ_OK)
            break;
        const QString entry = QString::fromUtf8(name);
        const unsigned long type = (info.external_fa >> 16) & FileTypeMask;
        const bool special = type != 0 && type != RegularType && type != FolderType;
        // An encrypted entry would make unzip ask for a password.
        const bool encrypted = info.flag & 1;
        if (special || encrypted || name.contains('\0') || !SafeName(entry, destDir, archive))
            result = Result(UnzipResult::Outcome::Refused, entry);
        entries.names.append(entry);
        entries.bytes += info.uncompressed_size;
        if (entries.bytes < info.uncompressed_size)
            entries.bytes = ~quint64(0); // past any cap
    }
    unzClose(zip);
    if (result.Ok() && rc != UNZ_END_OF_LIST_OF_FILE)
        return Result(UnzipResult::Outcome::Damaged);
    return result;
}

// Removes what is a link among the paths that the archive made: nothing it
// leaves may lead outside the folder. Links that were there before are not
// the archive's.
void RemoveLinks(const QStringList &made)
{
    for (const QString &path : made) {
        if (QFileInfo(path).isSymLink())
            QFile::remove(path);
    }
}

// Removes what an unpacking made and is still there: its files, then its
// folders, deepest first, when they are empty.
void RemoveUnpacked(const QStringList &made)
{
    QStringList folders;
    for (const QString &path : made) {
        const QFileInfo info(path);
        if (info.isDir() && !info.isSymLink())
            folders.append(path);
        else if (info.exists() || info.isSymLink())
            QFile::remove(path);
    }
    std::sort(folders.begin(), folders.end(), [](const QString &a, const QString &b) { return a.size() > b.size(); });
    for (const QString &folder : folders)
        QDir().rmdir(folder);
}

// The readings of an entry's name: a backslash separates folders in names
// from some systems only, so both count.
QStringList Readings(const QString &name)
{
    return {name, QString(name).replace(QLatin1Char('\\'), QLatin1Char('/'))};
}

// The paths in the folder that the entries name as files, and the folders
// they name or imply.
struct Output {
    QStringList files;
    QStringList folders;
};

Output OutputOf(const QString &destDir, const QStringList &names)
{
    const QString root = QDir::cleanPath(destDir);
    Output output;
    for (const QString &name : names) {
        for (const QString &relative : Readings(name)) {
            const QString path = QDir::cleanPath(root + QLatin1Char('/') + relative);
            const bool folderEntry = relative.endsWith(QLatin1Char('/'));
            if (!folderEntry)
                output.files.append(path);
            for (QString folder = folderEntry ? path : QFileInfo(path).path(); folder.startsWith(root + QLatin1Char('/'));
                 folder = QFileInfo(folder).path())
                output.folders.append(folder);
        }
    }
    output.files.removeDuplicates();
    output.folders.removeDuplicates();
    return output;
}

// The paths at which nothing stands (not even a link that leads nowhere).
QStringList Absent(const QStringList &paths)
{
    QStringList absent;
    for (const QString &path : paths) {
        const QFileInfo info(path);
        if (!info.exists() && !info.isSymLink())
            absent.append(path);
    }
    return absent;
}

// The bytes a running process has written so far; 0 when it cannot be told.
qint64 WrittenBy(qint64 pid)
{
    QFile io(QStringLiteral("/proc/%1/io").arg(pid));
    if (!io.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : io.readAll().split('\n')) {
        if (line.startsWith("wchar:"))
            return line.mid(6).trimmed().toLongLong();
    }
    return 0;
}

} // namespace

bool IsZipArchive(const QString &path)
{
    unzFile zip = unzOpen64(QFile::encodeName(path).constData());
    if (!zip)
        return false;
    unzClose(zip);
    return true;
}

UnzipResult UnzipInto(const QString &archive, const QString &destDir, const UnzipOptions &options)
{
    Entries entries;
    if (const UnzipResult checked = ReadEntries(archive, destDir, entries); !checked.Ok())
        return checked;
    if (entries.bytes > quint64(options.maxBytes))
        return Result(UnzipResult::Outcome::TooBig);
    const qint64 available = QStorageInfo(destDir).bytesAvailable();
    if (available >= 0 && entries.bytes > quint64(available))
        return Result(UnzipResult::Outcome::DiskFull);

    const Output output = OutputOf(destDir, entries.names);
    // What the archive's entries make: what was there before is not the
    // archive's to take back.
    const QStringList made = Absent(output.files + output.folders);
    QProcess unzip;
    unzip.setStandardInputFile(QProcess::nullDevice());
    unzip.setProcessChannelMode(QProcess::MergedChannels);
    const pid_t parent = ::getpid();
    const rlim_t fileCap = rlim_t(options.maxBytes);
    unzip.setChildProcessModifier([parent, fileCap] {
        // A process group of its own: Ctrl+C in the terminal reaches this
        // program alone, which closes in order, stopping unzip or letting it
        // end, and never finds it killed half way by the signal.
        ::setpgid(0, 0);
        // Killed when this program ends, however it ends.
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != parent)
            ::_exit(127);
        // A file cannot grow past the cap: the write fails instead.
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit cap{fileCap, fileCap};
        ::setrlimit(RLIMIT_FSIZE, &cap);
    });
    unzip.start(QStringLiteral("unzip"),
                {QStringLiteral("-o"), QStringLiteral("-qq"), archive, QStringLiteral("-d"), destDir});
    if (!unzip.waitForStarted())
        return Result(UnzipResult::Outcome::Damaged, QStringLiteral("impossibile avviare unzip"));

    const auto fail = [&](UnzipResult::Outcome outcome, const QString &detail) {
        if (unzip.state() != QProcess::NotRunning) {
            unzip.kill();
            unzip.waitForFinished();
        }
        RemoveUnpacked(made);
        return Result(outcome, detail);
    };
    QElapsedTimer clock;
    clock.start();
    qint64 written = 0;
    while (unzip.state() != QProcess::NotRunning && !unzip.waitForFinished(PollMs)) {
        written = std::max(written, WrittenBy(unzip.processId()));
        if (written > options.maxBytes)
            return fail(UnzipResult::Outcome::TooBig, {});
        if (clock.elapsed() > options.timeoutMs)
            return fail(UnzipResult::Outcome::TimedOut, QStringLiteral("unzip non ha terminato in tempo"));
        const double done = entries.bytes ? std::min(1.0, double(written) / double(entries.bytes)) : 1.0;
        if (options.progress && !options.progress(done))
            return fail(UnzipResult::Outcome::Cancelled, {});
    }
    if (unzip.exitStatus() != QProcess::NormalExit || unzip.exitCode() > 1) {
        // A write that failed: a file stopped at the cap, or a disk that
        // filled up meanwhile (unzip's own words, in English, say "disk
        // full" for both, and are never shown).
        const bool writeFailed = unzip.exitCode() == DiskFullExit ||
                                 QString::fromLocal8Bit(unzip.readAll()).contains(QStringLiteral("disk full"));
        if (written >= options.maxBytes || (writeFailed && QStorageInfo(destDir).bytesAvailable() >= FullMargin))
            return fail(UnzipResult::Outcome::TooBig, {});
        if (writeFailed)
            return fail(UnzipResult::Outcome::DiskFull, {});
        return fail(UnzipResult::Outcome::Damaged,
                    unzip.exitStatus() == QProcess::NormalExit
                        ? QStringLiteral("unzip ha restituito il codice %1").arg(unzip.exitCode())
                        : QStringLiteral("unzip si è interrotto"));
    }
    RemoveLinks(made);
    UnzipResult done;
    done.files = output.files;
    return done;
}

#include "workfolders.h"

#include "apperror.h"
#include "clipunit.h"
#include "files.h"
#include "global.h"
#include "inifile.h"
#include "safefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QLockFile>
#include <QSysInfo>

#include <cerrno>
#include <cstdio>
#include <signal.h>
#include <sys/stat.h>

namespace {

// How long a claim waits for a lock that another copy's probe holds for a
// moment.
constexpr int LockWaitMs = 5000;

// The folder of a kind and number; the number is written unsigned.
QString folderName(const QString &prefix, int32_t number)
{
    return prefix + QString::number(uint32_t(number));
}

QString lockPath(const QString &folder)
{
    return folder + QStringLiteral(".lock");
}

// Where a folder's contents wait while an opening replaces them: no number
// can be read from its name, so no copy claims it.
QString asidePath(const QString &folder)
{
    return folder + QStringLiteral(".prev");
}

QString cannotCreate(const QString &path)
{
    return QStringLiteral("Impossibile creare la directory:\r\n") + path;
}

// The numbers n for which a folder prefix + n, or its lock file, exists
// under base, whatever gaps lie between them.
QList<uint32_t> workNumbers(const QString &base, const QString &prefix)
{
    QList<uint32_t> numbers;
    const QDir::Filters kinds = QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot | QDir::Hidden;
    for (const QFileInfo &entry : QDir(base).entryInfoList(kinds)) {
        QString name = entry.fileName();
        if (entry.isFile() && !name.endsWith(QStringLiteral(".lock")))
            continue;
        if (entry.isFile())
            name.chop(5);
        if (!name.startsWith(prefix) || name.size() == prefix.size() || name[prefix.size()] == QLatin1Char('0'))
            continue;
        bool ok = false;
        const uint32_t n = QStringView(name).sliced(prefix.size()).toUInt(&ok);
        // toUInt takes a sign and blanks: only plain digits name a work folder.
        if (ok && folderName(prefix, int32_t(n)) == name && !numbers.contains(n))
            numbers.append(n);
    }
    return numbers;
}

bool processRunning(qint64 pid)
{
    return pid > 0 && (::kill(pid_t(pid), 0) == 0 || errno == EPERM);
}

// Deletes everything in a folder and, only when that succeeded, the folder
// itself; a link in the folder's place is left alone. True when the folder
// is gone.
bool removeFolder(const QString &folder)
{
    const QFileInfo info(folder);
    if (info.isSymLink())
        return false;
    return !info.exists() || (EmptyFolder(folder) && QDir().rmdir(folder));
}

// True when the lock of a folder is held by a live process (or by one on
// another machine, where it cannot be told). A folder left behind by a copy
// that died (its lock file is there, but no live process holds it) is
// emptied and removed on the way, with its aside folder and its lock, and false
// returned; so is a lock file whose folder is gone. A folder without a lock
// file is not in use and is left alone: it may be a claim in the making.
// Something other than a regular file in the lock's place is no copy's lock
// (and a pipe would hold up whoever read it for good): it goes with its
// folder.
bool heldOrReclaim(const QString &folder)
{
    const QString path = lockPath(folder);
    if (!QFileInfo::exists(path))
        return false;
    if (!NothingOrRegularFile(path)) {
        removeFolder(folder);
        removeFolder(asidePath(folder));
        QFile::remove(path);
        return false;
    }
    QLockFile probe(path);
    probe.setStaleLockTime(0);
    if (probe.tryLock(0)) {
        removeFolder(folder);
        removeFolder(asidePath(folder));
        return false; // the lock goes with the probe
    }
    if (probe.error() != QLockFile::LockFailedError)
        return true; // it cannot be told: count the folder as in use
    qint64 pid = 0;
    QString host, app;
    if (!probe.getLockInfo(&pid, &host, &app))
        return QFileInfo::exists(path);
    if (!host.isEmpty() && host != QSysInfo::machineHostName())
        return true;
    return processRunning(pid);
}

} // namespace

QString WorkKind(int32_t kind)
{
    static const char *const kinds[] = {"CST", "ANL", "TRF", "CMP", "RFT", "CTR", "TRF", "PSC", "PSS", "POS"};
    if (kind < 1 || kind > 10)
        return {};
    return QString::fromLatin1(kinds[kind - 1]);
}

QString WorkBase()
{
    return ScDataPath + QStringLiteral("Temp/");
}

int32_t UfcOpenWorks(const QString &base, const QString &prefix)
{
    int32_t n = 1;
    while (QFileInfo(base + folderName(prefix, n)).isDir())
        ++n;
    return n;
}

WorkFolder::WorkFolder(int32_t number, const QString &path, std::unique_ptr<QLockFile> lock)
    : m_number(number), m_path(path), m_lock(std::move(lock))
{
}

WorkFolder::~WorkFolder() = default;

std::unique_ptr<WorkFolder> WorkFolder::Claim(const QString &base, const QString &prefix)
{
    if (!QDir().mkpath(base))
        throw AppError(cannotCreate(base));
    for (int32_t n = 1; n > 0; ++n) {
        const QString path = base + folderName(prefix, n);
        // The number of a copy that died is free again once its folder is gone.
        if (QFileInfo::exists(path) || QFileInfo::exists(lockPath(path)))
            heldOrReclaim(path);
        // Creating the folder is the claim: it fails for every copy but one.
        if (::mkdir(QFile::encodeName(path).constData(), 0777) != 0) {
            if (errno == EEXIST)
                continue;
            throw AppError(cannotCreate(path));
        }
        // A lock's place that could not be cleared makes the number unusable.
        if (!NothingOrRegularFile(lockPath(path))) {
            QDir().rmdir(path);
            continue;
        }
        auto lock = std::make_unique<QLockFile>(lockPath(path));
        lock->setStaleLockTime(0); // held for the whole run: only a dead holder makes it stale
        if (lock->tryLock(LockWaitMs))
            return std::unique_ptr<WorkFolder>(new WorkFolder(n, path, std::move(lock)));
        if (lock->error() != QLockFile::LockFailedError) {
            QDir().rmdir(path);
            throw AppError(cannotCreate(path));
        }
        // A live copy holds this number while its folder is being made
        // again: the number stays that copy's.
    }
    throw AppError(cannotCreate(base));
}

bool WorkFolder::Remove()
{
    const bool asideGone = removeFolder(asidePath(m_path));
    return removeFolder(m_path) && asideGone;
}

QString WorkFolder::PutAside()
{
    const QByteArray path = QFile::encodeName(m_path);
    const QString aside = asidePath(m_path);
    if (!removeFolder(aside) ||
        (::rename(path.constData(), QFile::encodeName(aside).constData()) != 0 && errno != ENOENT))
        throw AppError(cannotCreate(aside));
    // Another copy may make the folder in the meantime, but the number
    // stays this copy's as long as it holds the lock.
    if (::mkdir(path.constData(), 0777) != 0 && errno != EEXIST)
        throw AppError(cannotCreate(m_path));
    return aside;
}

bool WorkFolder::TakeBack()
{
    const QString aside = asidePath(m_path);
    if (!QFileInfo(aside).isDir())
        return true;
    // A folder put in the place of an empty one replaces it.
    return EmptyFolder(m_path) &&
           ::rename(QFile::encodeName(aside).constData(), QFile::encodeName(m_path).constData()) == 0;
}

void WorkFolder::DropAside()
{
    removeFolder(asidePath(m_path));
}

void ReclaimDeadWorks(const QString &base, const QString &prefix)
{
    for (uint32_t n : workNumbers(base, prefix))
        heldOrReclaim(base + folderName(prefix, int32_t(n)));
}

bool UfcCtrlOpenWorks(const QString &base, int32_t nKind, int32_t nSlot)
{
    const QString own = WorkKind(nKind).isEmpty() ? QString() : folderName(WorkKind(nKind), nSlot);
    QStringList probed;
    for (int32_t kind = 1; kind <= 10; ++kind) {
        const QString prefix = WorkKind(kind);
        if (probed.contains(prefix))
            continue;
        probed.append(prefix);
        for (uint32_t n : workNumbers(base, prefix)) {
            const QString folder = folderName(prefix, int32_t(n));
            if (folder != own && heldOrReclaim(base + folder))
                return false;
        }
    }
    return true;
}

QByteArray RecentKey(int place)
{
    return StrZero(place, 2);
}

int32_t UfcCloseWorks(const QString &fileName, const QString &iniName)
{
    const QString iniPath = ScDataPath + iniName + QStringLiteral(".ini");
    if (Empty(fileName.toUtf8()))
        return 0;
    // The list holds full paths, so that an entry names its file from any
    // working folder and a file opened twice, by any path, is one entry.
    const QByteArray name = QDir::cleanPath(QFileInfo(fileName).absoluteFilePath()).toUtf8();

    // Read and rewritten under the file's lock: a copy closing at the same
    // moment puts its file at the top before or after this one, never in
    // between, and neither entry is lost.
    LockedIniFile ini(iniPath);
    QList<QByteArray> entries;
    for (int place = 1; place <= RecentCount; ++place)
        entries.append(ini.ReadString(RecentSection, RecentKey(place), ""));

    // The name leaves its place; the entries after it move up one place and
    // the last one also stays where it was.
    for (int i = 0; i < RecentCount - 1; ++i)
        if (entries[i] == name)
            for (int k = i; k < RecentCount - 1; ++k)
                entries[k] = entries[k + 1];

    QList<std::pair<QByteArray, QByteArray>> list{{RecentKey(1), name}};
    for (int place = 2; place <= RecentCount; ++place)
        list.append({RecentKey(place), entries[place - 2]});
    ini.WriteStrings(RecentSection, list);
    return 0;
}

QString UfcGetRecentWork(const QString &ext, const QString &current)
{
    const IniFile ini(ScDataPath + NameApp + QStringLiteral(".ini"));
    const QByteArray wanted = Upper('.' + ext.toUtf8());
    const QByteArray skip = current.toUtf8();
    for (int place = 1; place <= RecentCount; ++place) {
        const QByteArray entry = ini.ReadString(RecentSection, RecentKey(place), "");
        const qsizetype dot = entry.lastIndexOf('.');
        if (dot >= 0 && Upper(QByteArrayView(entry).sliced(dot)) == wanted && entry != skip)
            return QString::fromUtf8(entry);
    }
    return {};
}

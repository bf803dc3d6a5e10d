#include "inifile.h"

#include "apperror.h"
#include "clipunit.h"
#include "filelock.h"
#include "numbers.h"
#include "safefile.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QLockFile>
#include <QSysInfo>
#include <QThread>

#include <cerrno>
#include <cstdlib>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArrayView trimBlanks(QByteArrayView s)
{
    while (!s.isEmpty() && s.front() == ' ')
        s = s.sliced(1);
    while (!s.isEmpty() && s.back() == ' ')
        s.chop(1);
    return s;
}

// A value is one line of the file: a line break inside it would start a new
// line, so it is stored as a blank.
QByteArray oneLine(QByteArrayView value)
{
    QByteArray line = value.toByteArray();
    for (char &c : line)
        if (c == '\n' || c == '\r')
            c = ' ';
    return line;
}

// One to maxDigits digits and nothing else.
bool readNumber(QByteArrayView text, int maxDigits, uint16_t &n)
{
    if (text.isEmpty() || text.size() > maxDigits)
        return false;
    n = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
        n = uint16_t(n * 10 + (c - '0'));
    }
    return true;
}

// A copy holds the lock for one read and write of the settings file. A lock
// of another machine, whose process cannot be asked from here, is taken for
// that machine's living copy's only while it is younger than this; an older
// one was left by a copy that died there.
constexpr qint64 ForeignLockLifeMs = 30000;

// How long ago the open file was last written, in milliseconds; below 0
// for a time to come (the clocks of two machines differ), which the callers
// count as far from now as a time gone.
qint64 AgeMs(int fd)
{
    struct stat file;
    struct timespec now;
    if (::fstat(fd, &file) != 0 || ::clock_gettime(CLOCK_REALTIME, &now) != 0)
        return 0;
    return (qint64(now.tv_sec) - file.st_mtim.tv_sec) * 1000 + (now.tv_nsec - file.st_mtim.tv_nsec) / 1000000;
}

// True when the open lock file, whose text is as QLockFile writes it (the
// process number on its first line, the machine's name on its third), may
// be a living copy's: it names a process of this machine that lives, or it
// is another machine's and recent; that machine's process cannot be asked
// from here.
bool NamesALivingProcess(int fd, const QByteArray &text)
{
    const QList<QByteArray> lines = text.split('\n');
    bool number = false;
    const qint64 pid = lines[0].toLongLong(&number);
    if (!number || pid <= 0 || lines.size() < 3)
        return false;
    if (!lines[2].isEmpty() && QString::fromUtf8(lines[2]) != QSysInfo::machineHostName())
        return std::abs(AgeMs(fd)) < ForeignLockLifeMs;
    return ::kill(pid_t(pid), 0) == 0 || errno == EPERM;
}

// The text of the open lock file; a lock file is a few lines long.
QByteArray LockText(int fd)
{
    char text[1024];
    const ssize_t got = ::pread(fd, text, sizeof text, 0);
    return got > 0 ? QByteArray(text, got) : QByteArray();
}

// True when the open lock file may still be a living copy's: it names a
// living process, or it is empty and was made less than a second ago (its
// maker may be about to write its name).
bool MayBeHeld(int fd)
{
    const QByteArray text = LockText(fd);
    if (!text.isEmpty())
        return NamesALivingProcess(fd, text);
    return std::abs(AgeMs(fd)) < 1000;
}

// Removes the lock file at path when no living copy holds it, and tells
// whether it did. A copy holds its lock as a file of its own that names the
// copy, locked by the system while the copy lives: a link in its place, or
// a file that nobody locks and that names no living process (garbage, or
// nothing), is no copy's. A holder that lets its lock go unlocks the file
// and then unlinks it, and the next holder makes a new one at the same
// path: so the file is judged by what is read from it once it is locked
// here, and only while it is still the one at the path. A living copy's
// lock is never removed: its holder alone unlinks it.
bool RemoveDeadLock(const QString &path)
{
    // One remover at a time, as QLockFile itself removes a stale lock.
    QLockFile removing(path + QStringLiteral(".rmlock"));
    if (!removing.tryLock(0))
        return false;
    const QByteArray name = QFile::encodeName(path);
    struct stat entry;
    if (::lstat(name.constData(), &entry) != 0)
        return false;
    if (S_ISLNK(entry.st_mode))
        return ::unlink(name.constData()) == 0;
    if (!S_ISREG(entry.st_mode))
        return false;
    const int fd = OpenLockFile(path, O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0)
        return false;
    // A lock that looks held is left alone before its system lock is tried:
    // that try could fall between its maker's making and locking it.
    struct stat opened;
    const bool dead = !MayBeHeld(fd) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &opened) == 0 &&
                      ::lstat(name.constData(), &entry) == 0 && opened.st_dev == entry.st_dev &&
                      opened.st_ino == entry.st_ino && !MayBeHeld(fd) && ::unlink(name.constData()) == 0;
    ::close(fd);
    return dead;
}

// The largest settings file that is read. The program itself writes a few
// kilobytes: even with every path it keeps (26 recent files, 3 added
// folders, 6 folders of the options) at the longest a path can be, 4 KiB,
// the file stays under 200 KiB. Anything larger is not the program's file,
// and reading it would only cost memory and time at every start.
constexpr qint64 MaxSettingsBytes = 1 << 20;

} // namespace

IniFile::IniFile(const QString &path)
    : m_path(path)
{
    QFile file;
    bool missing = false;
    if (!OpenRegularFile(path, file, &missing)) {
        m_unreadable = !missing;
        return;
    }
    const QByteArray content = file.read(MaxSettingsBytes + 1);
    if (content.size() > MaxSettingsBytes || file.error() != QFileDevice::NoError) {
        m_unreadable = true;
        return;
    }
    Load(content);
}

void IniFile::Load(QByteArray content)
{
    if (content.startsWith("\xEF\xBB\xBF"))
        content.remove(0, 3);
    QList<QByteArray> lines = content.split('\n');
    if (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast();
    for (QByteArray &line : lines) {
        if (line.endsWith('\r'))
            line.chop(1);
        const QByteArrayView trimmed = trimBlanks(line);
        if (trimmed.size() >= 2 && trimmed.front() == '[' && trimmed.back() == ']') {
            m_sections.append({trimmed.sliced(1, trimmed.size() - 2).toByteArray(), {}});
            continue;
        }
        if (m_sections.isEmpty()) {
            m_leading.append(line);
            continue;
        }
        if (trimmed.isEmpty())
            continue; // blank lines inside the file are written anew between sections
        const qsizetype equal = line.indexOf('=');
        const QByteArrayView key = equal < 0 ? QByteArrayView() : trimBlanks(QByteArrayView(line).first(equal));
        const bool comment = trimmed.front() == ';' || trimmed.front() == '#';
        if (comment || key.isEmpty())
            m_sections.back().entries.append({{}, line, true});
        else
            m_sections.back().entries.append({key.toByteArray(), line.mid(equal + 1), false});
    }
}

const IniFile::Entry *IniFile::Find(QByteArrayView section, QByteArrayView key) const
{
    for (const Section &s : m_sections) {
        if (!SameTextNoCase(s.name, section))
            continue;
        for (const Entry &e : s.entries)
            if (!e.kept && SameTextNoCase(e.key, key))
                return &e;
    }
    return nullptr;
}

bool IniFile::ValueExists(QByteArrayView section, QByteArrayView key) const
{
    return Find(section, key) != nullptr;
}

QByteArray IniFile::ReadString(QByteArrayView section, QByteArrayView key, QByteArrayView def) const
{
    const Entry *e = Find(section, key);
    return e ? e->value : def.toByteArray();
}

int32_t IniFile::ReadInteger(QByteArrayView section, QByteArrayView key, int32_t def) const
{
    const Entry *e = Find(section, key);
    int32_t value = def;
    if (e)
        StrToIntStrict(e->value, value);
    return value;
}

bool IniFile::ReadBool(QByteArrayView section, QByteArrayView key, bool def) const
{
    const Entry *e = Find(section, key);
    if (!e || e->value.isEmpty())
        return def;
    return e->value.front() == '1';
}

TDateTime IniFile::ReadDate(QByteArrayView section, QByteArrayView key, TDateTime def) const
{
    const Entry *e = Find(section, key);
    TDateTime date = def;
    if (e)
        TextToDate(e->value, date);
    return date;
}

bool IniFile::TextToDate(QByteArrayView text, TDateTime &date)
{
    const qsizetype first = text.indexOf('/');
    const qsizetype second = first < 0 ? -1 : text.indexOf('/', first + 1);
    if (second < 0)
        return false;
    uint16_t day, month, year;
    if (!readNumber(text.first(first), 2, day)
        || !readNumber(text.sliced(first + 1, second - first - 1), 2, month)
        || text.size() - second - 1 != 4 || !readNumber(text.sliced(second + 1), 4, year))
        return false;
    return TryEncodeDate(year, month, day, date);
}

void LockedIniFile::Set(QByteArrayView section, QByteArrayView key, QByteArrayView value)
{
    const QByteArray line = oneLine(value);
    Section *target = nullptr;
    for (Section &s : m_sections) {
        if (!SameTextNoCase(s.name, section))
            continue;
        for (Entry &e : s.entries) {
            if (!e.kept && SameTextNoCase(e.key, key)) {
                e.value = line;
                return;
            }
        }
        if (!target)
            target = &s;
    }
    if (!target) {
        m_sections.append({section.toByteArray(), {}});
        target = &m_sections.back();
    }
    target->entries.append({key.toByteArray(), line, false});
}

void LockedIniFile::WriteString(QByteArrayView section, QByteArrayView key, QByteArrayView value)
{
    if (section.isEmpty() || key.isEmpty())
        return;
    Set(section, key, value);
    Rewrite();
}

void LockedIniFile::WriteStrings(QByteArrayView section, const QList<std::pair<QByteArray, QByteArray>> &values)
{
    if (section.isEmpty())
        return;
    for (const auto &[key, value] : values) {
        if (!key.isEmpty())
            Set(section, key, value);
    }
    Rewrite();
}

void LockedIniFile::Rewrite() const
{
    // What was read may be older than what the holder is about to write:
    // writing it would drop the holder's change.
    if (HeldByAnother())
        throw AppError(QStringLiteral("Impossibile scrivere il file delle impostazioni: %1\n"
                                      "Un'altra copia del programma lo tiene bloccato da troppo tempo.")
                           .arg(m_path));
    Save();
}

void LockedIniFile::WriteInteger(QByteArrayView section, QByteArrayView key, int32_t value)
{
    WriteString(section, key, QByteArray::number(value));
}

void LockedIniFile::WriteBool(QByteArrayView section, QByteArrayView key, bool value)
{
    WriteString(section, key, value ? "1" : "0");
}

void LockedIniFile::WriteDate(QByteArrayView section, QByteArrayView key, TDateTime value)
{
    WriteString(section, key, DToC(value));
}

void IniFile::Save() const
{
    if (m_unreadable)
        throw AppError(QStringLiteral("Impossibile leggere il file delle impostazioni: ") + m_path);

    QByteArray text;
    for (const QByteArray &line : m_leading)
        text += line + '\n';
    for (qsizetype i = 0; i < m_sections.size(); ++i) {
        if (i > 0)
            text += '\n';
        text += '[' + m_sections[i].name + "]\n";
        for (const Entry &e : m_sections[i].entries) {
            if (!e.kept)
                text += e.key + '=';
            text += e.value + '\n';
        }
    }

    // A reader sees either the old file or the new one, whole; a write
    // that fails leaves the old one.
    if (!SaveWholeFile(m_path, text))
        throw AppError(QStringLiteral("Impossibile scrivere il file delle impostazioni: ") + m_path);
}

IniLock::IniLock(const QString &iniPath, int waitMs)
{
    // Anything but a regular file in the lock's place is not used: the
    // change goes on without the lock.
    const QString path = iniPath + QStringLiteral(".lock");
    if (!NothingOrRegularFile(path))
        return;
    m_lock = std::make_unique<QLockFile>(path);
    // A lock is stale only when the copy it names is gone, never by its age
    // alone: a living copy's lock is never taken from it.
    m_lock->setStaleLockTime(0);
    const QDeadlineTimer deadline(waitMs);
    while (!m_lock->tryLock(0) && m_lock->error() == QLockFile::LockFailedError && !deadline.hasExpired()) {
        if (!RemoveDeadLock(path))
            QThread::msleep(20);
    }
    m_heldByAnother = !m_lock->isLocked() && m_lock->error() == QLockFile::LockFailedError;
}

bool IniLock::Held() const
{
    return m_lock && m_lock->isLocked();
}

IniLock::~IniLock() = default;

void RemoveLeftSettingsCopies(const QString &iniPath)
{
    // What is left can wait for the next start: the start does not wait
    // for a copy that keeps the lock.
    const IniLock lock(iniPath, 200);
    if (lock.Held())
        RemoveLeftCopiesOf(iniPath);
}

LockedIniFile::LockedIniFile(const QString &path)
    : IniLock(path), IniFile(path)
{
}

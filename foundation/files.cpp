#include "files.h"

#include "apperror.h"
#include "clipunit.h"
#include "pricefile.h"
#include "sqlite/dataset.h"
#include "sqlite/sqlitedb.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <charconv>
#include <limits>
#include <string>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString upperName(const QString &name)
{
    return QString::fromUtf8(Upper(name.toUtf8()));
}

QString lowerName(const QString &name)
{
    return QString::fromUtf8(Lower(name.toUtf8()));
}

bool fileExists(const QString &path)
{
    return QFileInfo(path).isFile();
}

} // namespace

QString EntryIgnoringCase(const QString &Folder, const QString &Name, QDir::Filters Filters)
{
    const QByteArray wanted = Upper(Name.toUtf8());
    for (const QString &entry : QDir(Folder).entryList(Filters, QDir::Name)) {
        if (Upper(entry.toUtf8()) == wanted)
            return entry;
    }
    return {};
}

bool EmptyFolder(const QString &Folder)
{
    bool emptied = true;
    for (const QFileInfo &entry :
         QDir(Folder).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)) {
        if (entry.isDir() && !entry.isSymLink())
            emptied = QDir(entry.filePath()).removeRecursively() && emptied;
        else
            emptied = QFile::remove(entry.filePath()) && emptied;
    }
    return emptied;
}

namespace {

// The folder Name in the folder At, opened for reading; never a link.
int openFolderAt(int at, const char *name)
{
    return ::openat(at, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

// The names in an open folder, read before anything in it moves.
std::vector<std::string> namesIn(int folder)
{
    std::vector<std::string> names;
    const int listed = ::dup(folder);
    DIR *dir = listed < 0 ? nullptr : ::fdopendir(listed);
    if (!dir) {
        if (listed >= 0)
            ::close(listed);
        return names;
    }
    while (const dirent *entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..")
            names.push_back(name);
    }
    ::closedir(dir);
    return names;
}

// Every step names its place by the open folder it is in, so that a link
// put in To's place meanwhile is not followed either.
void moveInto(int from, int to)
{
    for (const std::string &name : namesIn(from)) {
        struct stat status;
        if (::fstatat(from, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        if (S_ISREG(status.st_mode)) {
            ::renameat(from, name.c_str(), to, name.c_str());
        } else if (S_ISDIR(status.st_mode)) {
            ::mkdirat(to, name.c_str(), 0777);
            const int subFrom = openFolderAt(from, name.c_str());
            const int subTo = openFolderAt(to, name.c_str());
            if (subFrom >= 0 && subTo >= 0)
                moveInto(subFrom, subTo);
            for (int fd : {subFrom, subTo})
                if (fd >= 0)
                    ::close(fd);
        }
    }
}

} // namespace

void MoveInto(const QString &From, const QString &To)
{
    const int from = ::open(QFile::encodeName(From).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const int to = ::open(QFile::encodeName(To).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (from >= 0 && to >= 0)
        moveInto(from, to);
    for (int fd : {from, to})
        if (fd >= 0)
            ::close(fd);
}

bool ValidTypeImage(QByteArrayView Ext)
{
    static constexpr const char *types[] = {"bmp", "xpm", "ico", "png", "pnm", "pbm", "pgm", "ppm", "jpg", "gif"};
    for (const char *type : types) {
        if (Ext == type)
            return true;
    }
    return false;
}

QString CtrlNameFileDbf(const QString &Folder, const QString &Name)
{
    const QString upper = upperName(Name);
    const QString lower = lowerName(Name);
    QString result = upper + QStringLiteral(".dbf");
    if (fileExists(Folder + result))
        return result;
    bool found = false;
    // The last of these that exists wins.
    for (const QString &probe : {upper + QStringLiteral(".DBF"), lower + QStringLiteral(".dbf"),
                                 lower + QStringLiteral(".DBF")}) {
        if (fileExists(Folder + probe)) {
            result = probe;
            found = true;
        }
    }
    if (!found) {
        // A name in mixed case, such as "F2a000.Dbf", on a file system that
        // tells letter cases apart.
        if (const QString entry = EntryIgnoringCase(Folder, result, QDir::Files | QDir::Hidden | QDir::System); !entry.isEmpty())
            result = entry;
    }
    return result;
}

bool UfcLocate(Sqlite3Dataset &DS, QByteArrayView Fields, const QList<QByteArray> &Values, bool lLocate)
{
    if (!DS.Active())
        return false;
    if (lLocate)
        return DS.Locate(Fields, Values);

    // An empty text after the last ";" names no field.
    QList<QByteArray> names = Fields.toByteArray().split(';');
    if (names.last().isEmpty())
        names.removeLast();

    DS.First();
    if (DS.Eof())
        return false;
    // As the dataset's own Locate, only the names that have a value count.
    QList<int> fields;
    QList<QByteArray> wanted;
    for (qsizetype j = 0; j < names.size() && j < Values.size(); ++j) {
        fields.append(DS.FieldNo(names[j]));
        wanted.append(Trim(Values[j]));
    }
    for (; !DS.Eof(); DS.Next()) {
        bool match = true;
        for (qsizetype j = 0; j < fields.size() && match; ++j)
            match = Trim(DS.View(fields[j])) == wanted[j];
        if (match)
            return true;
    }
    DS.First();
    return false;
}

std::optional<int> IntManuEx(QByteArrayView Text, bool lNext)
{
    // Blanks may lead, as in the usual text-to-integer conversion, and a
    // sign may stand before the digits.
    const QByteArray text = LTrim(Text);
    const char *begin = text.constData();
    const char *end = begin + text.size();
    if (begin != end && *begin == '+' && end - begin > 1 && begin[1] != '-')
        ++begin;
    int value = 0;
    const auto [ptr, ec] = std::from_chars(begin, end, value);
    if (ec != std::errc() || ptr != end)
        return std::nullopt;
    if (lNext) {
        if (value == std::numeric_limits<int>::max())
            return std::nullopt;
        ++value;
    }
    return value;
}

bool MakeDirectory(const QString &Path)
{
    const auto cannotCreate = [&Path] {
        return AppError(QStringLiteral("Impossibile creare la directory:") + QStringLiteral("\r\n") + Path);
    };
    // The folder the path names, written without the "/" and "/." at its
    // end that would make the system follow a link in its last place.
    QString folder = Path;
    while (folder.endsWith(QLatin1Char('/')) || folder.endsWith(QStringLiteral("/.")) || folder == QStringLiteral("."))
        folder.chop(1);
    // A path that names no folder of its own (empty, the current folder, the
    // root, a folder's parent) is never emptied.
    if (folder.isEmpty() || folder == QStringLiteral("..") || folder.endsWith(QStringLiteral("/..")))
        throw cannotCreate();
    // A link is replaced, never followed: what it leads to is not ours.
    const QFileInfo info(folder);
    const bool removed = info.isSymLink() ? QFile::remove(folder) : !info.isDir() || QDir(folder).removeRecursively();
    if (!removed)
        throw AppError(QStringLiteral("Impossibile eliminare la directory:") + QStringLiteral("\r\n") + Path);
    if (!QDir().mkpath(folder))
        throw cannotCreate();
    return QFileInfo(folder).isDir();
}

bool UfcCtrlFile(const QString &FileName, const QString &Caption)
{
    try {
        SqliteDb db;
        db.Open(FileName);
        Sqlite3Dataset ds("Dati", "ID");
        ds.Open(db);
        return true;
    } catch (const AppError &) {
        UfcFileNonValido(Caption, FileName);
        return false;
    }
}

bool AScan(const QList<QByteArray> &List, QByteArrayView Text)
{
    const QByteArray wanted = Trim(Text);
    for (const QByteArray &entry : List) {
        if (Trim(entry) == wanted)
            return true;
    }
    return false;
}

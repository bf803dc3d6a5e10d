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

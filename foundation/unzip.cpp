#include "unzip.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QProcess>
#include <minizip/unzip.h>

namespace {

constexpr unsigned long UnixHost = 3;
constexpr unsigned long FileTypeMask = 0170000;
constexpr unsigned long SymlinkType = 0120000;

bool Refuse(QString *why, const QString &reason)
{
    if (why)
        *why = reason;
    return false;
}

// An entry name is safe when, read as a relative path, it stays below the
// destination and does not name the archive.
bool SafeName(const QString &name, const QString &destDir, const QString &archive)
{
    if (name.isEmpty() || name.startsWith(QLatin1Char('/')) || name.startsWith(QLatin1Char('\\')))
        return false;
    const QStringList parts = QString(name).replace(QLatin1Char('\\'), QLatin1Char('/')).split(QLatin1Char('/'));
    if (parts.contains(QStringLiteral("..")))
        return false;
    const QString target = QDir::cleanPath(destDir + QLatin1Char('/') + name);
    return target != QDir::cleanPath(QFileInfo(archive).absoluteFilePath());
}

bool CheckEntries(const QString &archive, const QString &destDir, QString *why)
{
    unzFile zip = unzOpen64(QFile::encodeName(archive).constData());
    if (!zip)
        return Refuse(why, QStringLiteral("archivio non valido"));
    bool ok = true;
    for (int rc = unzGoToFirstFile(zip); rc == UNZ_OK && ok; rc = unzGoToNextFile(zip)) {
        unz_file_info64 info;
        char name[4096];
        if (unzGetCurrentFileInfo64(zip, &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK) {
            ok = Refuse(why, QStringLiteral("archivio non valido"));
            break;
        }
        const QString entry = QString::fromUtf8(name);
        const bool link = (info.version >> 8) == UnixHost && ((info.external_fa >> 16) & FileTypeMask) == SymlinkType;
        // An encrypted entry would make unzip ask for a password on the terminal.
        const bool encrypted = info.flag & 1;
        if (link || encrypted || !SafeName(entry, destDir, archive))
            ok = Refuse(why, QStringLiteral("voce non ammessa nell'archivio: %1").arg(entry));
    }
    unzClose(zip);
    return ok;
}

// Removes whatever unzip left that is a link, so nothing in the folder
// can lead outside it.
void RemoveLinks(const QString &destDir)
{
    QDirIterator it(destDir, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    QStringList links;
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        if (info.isSymLink())
            links.append(info.filePath());
    }
    for (const QString &link : links)
        QFile::remove(link);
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

bool UnzipInto(const QString &archive, const QString &destDir, QString *why, int timeoutMs)
{
    if (!CheckEntries(archive, destDir, why))
        return false;
    QProcess unzip;
    unzip.setStandardInputFile(QProcess::nullDevice());
    unzip.setProcessChannelMode(QProcess::MergedChannels);
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-o"), QStringLiteral("-qq"), archive,
                                          QStringLiteral("-d"), destDir});
    if (!unzip.waitForStarted())
        return Refuse(why, QStringLiteral("impossibile avviare unzip"));
    if (!unzip.waitForFinished(timeoutMs)) {
        unzip.kill();
        unzip.waitForFinished();
        RemoveLinks(destDir);
        return Refuse(why, QStringLiteral("unzip non ha terminato in tempo"));
    }
    RemoveLinks(destDir);
    if (unzip.exitStatus() != QProcess::NormalExit || unzip.exitCode() > 1)
        return Refuse(why, QStringLiteral("unzip ha restituito il codice %1").arg(unzip.exitCode()));
    return true;
}

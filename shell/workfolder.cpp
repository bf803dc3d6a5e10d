/*
 * Readies a work folder for one price-list file: it creates or empties the folder and copies the
 * file in as Tariffa.zip. It unpacks that copy unless the name ends in elbz or the copy is no zip,
 * then copies the file as Tariffa.trf if no database resulted; the first failure returns false.
 */
#include "workfolder.h"

#include "unzip.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

bool PrepareWorkFolder(const QString &file, const QString &workDir, QString *why)
{
    auto fail = [why](const QString &reason) {
        if (why)
            *why = reason;
        return false;
    };
    // The folder is emptied, not removed: its number stays claimed.
    QDir dir(workDir);
    if (!dir.exists() && !QDir().mkpath(workDir))
        return fail(QStringLiteral("Impossibile creare la directory:\r\n%1").arg(workDir));
    for (const QFileInfo &entry : dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)) {
        // Real subfolders are removed whole; files and symbolic links are only removed, so a
        // linked folder's target is untouched.
        const bool removed = entry.isDir() && !entry.isSymLink() ? QDir(entry.filePath()).removeRecursively()
                                                                   : QFile::remove(entry.filePath());
        if (!removed)
            return fail(QStringLiteral("impossibile svuotare %1").arg(workDir));
    }
    const QString zip = dir.filePath(QStringLiteral("Tariffa.zip"));
    const QString database = dir.filePath(QStringLiteral("Tariffa.trf"));
    if (!QFile::copy(file, zip))
        return fail(QStringLiteral("impossibile leggere %1").arg(file));
    const bool unpack = !file.endsWith(QStringLiteral("elbz"), Qt::CaseInsensitive) && IsZipArchive(zip);
    // why goes straight to UnzipInto, so no reason is set here.
    if (unpack && !UnzipInto(zip, workDir, why))
        return false;
    if (!QFile::exists(database) && !QFile::copy(file, database))
        return fail(QStringLiteral("impossibile copiare %1").arg(file));
    return true;
}

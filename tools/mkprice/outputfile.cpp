/*
 * Writes the tool's output through temporary files kept in the target's folder. WriteOutputFile
 * creates a SQLite database and lets the caller's fill populate it, exporting dBase tables if
 * asked. It then zips the database or the tables, or keeps the bare database, and renames the
 * result onto the target. WriteArchive zips ready-made files the same way. Until MoveOver
 * succeeds, the temporaries are removed when they are destroyed, so an AppError thrown through
 * Fail leaves the target as it was.
 */
#include "outputfile.h"

#include "apperror.h"
#include "dbaseexport.h"
#include "sqlite/sqlitedb.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>
#include <minizip/zip.h>

namespace {

// The name of the database inside a ".trf" archive.
constexpr const char *EntryName = "Tariffa.trf";

[[noreturn]] void Fail(const QString &why)
{
    throw AppError(why);
}

// An empty file with a unique name in `folder`, removed again unless kept.
QString ReserveTemporary(QTemporaryFile &file, const QString &folder, const QString &suffix)
{
    // The temporary file sits in the target's folder so that the final rename stays on one
    // filesystem.
    file.setFileTemplate(folder + QStringLiteral("/.mkprice-XXXXXX") + suffix);
    if (!file.open())
        Fail(QStringLiteral("Impossibile creare un file temporaneo in %1: %2").arg(folder, file.errorString()));
    // The file is closed but keeps its name, so SQLite or minizip can open it by path. It is still
    // removed when the QTemporaryFile is destroyed.
    file.close();
    return file.fileName();
}

// The folder of the target, made when needed.
QString TargetFolder(const QString &target)
{
    const QString folder = QFileInfo(target).absolutePath();
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(folder))
        Fail(QStringLiteral("Impossibile creare la cartella %1").arg(folder));
    return folder;
}

// A zip archive of the entries (name, content), deflated.
void Zip(const std::vector<std::pair<QString, QIODevice *>> &entries, const QString &zipPath)
{
    zipFile zip = zipOpen64(QFile::encodeName(zipPath).constData(), APPEND_STATUS_CREATE);
    if (!zip)
        Fail(QStringLiteral("Impossibile creare l'archivio %1").arg(zipPath));

    const QDateTime now = QDateTime::currentDateTime();
    // Zero-initialised, so no file attributes are set; only the local date and time are filled in,
    // with the month counted from 0.
    zip_fileinfo info{};
    info.tmz_date.tm_sec = uInt(now.time().second());
    info.tmz_date.tm_min = uInt(now.time().minute());
    info.tmz_date.tm_hour = uInt(now.time().hour());
    info.tmz_date.tm_mday = uInt(now.date().day());
    info.tmz_date.tm_mon = uInt(now.date().month() - 1);
    info.tmz_date.tm_year = uInt(now.date().year());
    bool ok = true;
    // One 1 MiB buffer is reused for every entry.
    QByteArray buffer(1 << 20, Qt::Uninitialized);
    for (const auto &[name, source] : entries) {
        // An entry of 0xFFFFFFFF bytes or more needs the zip64 extension, so the flag is passed
        // when opening it.
        const int large = source->size() >= 0xFFFFFFFFLL ? 1 : 0;
        ok = ok && zipOpenNewFileInZip64(zip, name.toUtf8().constData(), &info, nullptr, 0, nullptr, 0, nullptr,
                                         Z_DEFLATED, Z_DEFAULT_COMPRESSION, large) == ZIP_OK;
        // Reads in chunks until read returns 0 at the end or -1 on error; a failed write also
        // stops the loop.
        while (ok) {
            const qint64 n = source->read(buffer.data(), buffer.size());
            if (n < 0)
                ok = false;
            if (n <= 0)
                break;
            ok = zipWriteInFileInZip(zip, buffer.constData(), unsigned(n)) == ZIP_OK;
        }
        // The close call comes before `&& ok` so that it always runs, even after a failed write.
        // Once `ok` is false, later entries are not opened.
        ok = zipCloseFileInZip(zip) == ZIP_OK && ok;
    }
    ok = zipClose(zip, nullptr) == ZIP_OK && ok;
    if (!ok)
        Fail(QStringLiteral("Errore durante la scrittura dell'archivio %1").arg(zipPath));
}

// A zip archive of the files, deflated.
void ZipFiles(std::vector<DbaseFile> &files, const QString &zipPath)
{
    // Each QBuffer reads its file.data in place and is owned by this vector, so the pointers in
    // `entries` stay valid until Zip returns.
    std::vector<std::unique_ptr<QBuffer>> buffers;
    std::vector<std::pair<QString, QIODevice *>> entries;
    for (DbaseFile &file : files) {
        buffers.push_back(std::make_unique<QBuffer>(&file.data));
        buffers.back()->open(QIODevice::ReadOnly);
        entries.emplace_back(file.name, buffers.back().get());
    }
    Zip(entries, zipPath);
}

void MoveOver(QTemporaryFile &from, const QString &to)
{
    std::error_code error;
    // std::filesystem::rename replaces an existing file at the target.
    std::filesystem::rename(QFile::encodeName(from.fileName()).toStdString(), QFile::encodeName(to).toStdString(),
                            error);
    if (error)
        Fail(QStringLiteral("Impossibile scrivere %1: %2").arg(to, QString::fromStdString(error.message())));
    // After the rename the temporary name no longer exists, so auto-removal is turned off and the
    // destructor does not act on it.
    from.setAutoRemove(false);
    // Temporary files are private; the result is an ordinary file.
    QFile::setPermissions(to, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser |
                                  QFileDevice::WriteUser | QFileDevice::ReadGroup | QFileDevice::ReadOther);
}

} // namespace

void WriteOutputFile(const QString &target, OutputKind kind, const std::function<void(SqliteDb &)> &fill,
                     const QList<QByteArray> &zeroWidth)
{
    // The folder is found, and made if needed, first, so that both temporaries can be placed
    // beside the target.
    const QString folder = TargetFolder(target);

    QTemporaryFile database;
    const QString databasePath = ReserveTemporary(database, folder, QStringLiteral(".db"));
    std::vector<DbaseFile> tables;
    {
        SqliteDb db;
        db.Create(databasePath);
        // A scratch file until it is moved into place: no journal on disk.
        db.Exec("PRAGMA journal_mode=MEMORY");
        db.Exec("PRAGMA synchronous=OFF");
        // If the fill throws, the temporary database is removed by its destructor and the target
        // is not touched.
        fill(db);
        if (kind == OutputKind::DBase) {
            int replaced = 0;
            // The tables are read while the database is still open and are then held in memory for
            // zipping.
            tables = ExportDbase(db, replaced, zeroWidth);
            if (replaced > 0)
                std::fprintf(stderr, "mkprice: %d caratteri che la code page 1252 non ha, scritti come \"?\"\n",
                             replaced);
        }
        db.Close();
    }
    // The bare database itself becomes the target, with no archive.
    if (kind == OutputKind::Bare) {
        MoveOver(database, target);
        return;
    }
    QTemporaryFile archive;
    const QString archivePath = ReserveTemporary(archive, folder, QStringLiteral(".zip"));
    if (kind == OutputKind::DBase) {
        // The archive holds only the exported tables; the temporary database is dropped on return.
        ZipFiles(tables, archivePath);
    } else {
        QFile source(databasePath);
        if (!source.open(QIODevice::ReadOnly))
            Fail(QStringLiteral("Impossibile leggere %1: %2").arg(databasePath, source.errorString()));
        // The database is streamed from disk into the archive under EntryName.
        Zip({{QString::fromLatin1(EntryName), &source}}, archivePath);
    }
    MoveOver(archive, target);
}

void WriteArchive(const QString &target, std::vector<DbaseFile> files)
{
    const QString folder = TargetFolder(target);
    QTemporaryFile archive;
    // Ready-made files need no database: they are zipped straight into a temporary archive, which
    // is then moved onto the target.
    ZipFiles(files, ReserveTemporary(archive, folder, QStringLiteral(".zip")));
    MoveOver(archive, target);
}

#pragma once

// Zip archives made in tests, hostile ones included: entries with any name
// (absolute, "..", the archive's own name) and symbolic-link entries.

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <minizip/zip.h>

struct ZipEntry {
    QByteArray name;
    QByteArray data;     // for a link: its target
    bool symlink = false;
};

inline bool WriteZip(const QString &path, const QList<ZipEntry> &entries)
{
    zipFile zip = zipOpen64(QFile::encodeName(path).constData(), APPEND_STATUS_CREATE);
    if (!zip)
        return false;
    bool ok = true;
    for (const ZipEntry &entry : entries) {
        zip_fileinfo info{};
        // Made on Unix (3), the file's type and mode in the high 16 bits.
        info.external_fa = (entry.symlink ? 0120777u : 0100644u) << 16;
        ok = ok && zipOpenNewFileInZip4_64(zip, entry.name.constData(), &info, nullptr, 0, nullptr, 0, nullptr,
                                           Z_DEFLATED, Z_DEFAULT_COMPRESSION, 0, -MAX_WBITS, DEF_MEM_LEVEL,
                                           Z_DEFAULT_STRATEGY, nullptr, 0, 3 << 8 | 20, 0, 0) == ZIP_OK;
        ok = ok && zipWriteInFileInZip(zip, entry.data.constData(), unsigned(entry.data.size())) == ZIP_OK;
        ok = ok && zipCloseFileInZip(zip) == ZIP_OK;
    }
    return zipClose(zip, nullptr) == ZIP_OK && ok;
}

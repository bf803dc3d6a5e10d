#pragma once

// Zip archives made in tests, hostile ones included: entries with any name
// (absolute, "..", the archive's own name), symbolic links and other special
// files said to be made on any system, entries whose data is a long run of
// zeros (small packed, large unpacked), whose declared size lies, whose
// checksum is wrong or that are locked with a password.

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <minizip/zip.h>
#include <zlib.h>

struct ZipEntry {
    QByteArray name;
    QByteArray data;          // for a link: its target
    bool symlink = false;
    uint32_t mode = 0;        // a Unix file type and mode of its own; 0: a plain file (or the link)
    int host = 3;             // the system said to have made it: 0 MS-DOS, 3 Unix, 10 NTFS, 19 OS X
    qint64 zeros = 0;         // the data is that many zero bytes instead
    qint64 declaredSize = -1; // the unpacked size the archive states, when it lies
    bool badCrc = false;      // the checksum stated does not match the data
    const char *password = nullptr; // the data is encrypted with it
};

namespace zipfixture {

// Raw deflate of the entry's data, fed in pieces; its checksum and size.
struct Packed {
    QByteArray bytes;
    uLong crc = crc32(0, nullptr, 0);
    qint64 size = 0;
};

inline Packed Pack(const ZipEntry &entry)
{
    Packed packed;
    z_stream z{};
    // Runs of zeros are packed fast rather than small.
    deflateInit2(&z, entry.zeros ? Z_BEST_SPEED : Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 9, Z_DEFAULT_STRATEGY);
    const QByteArray zeros(entry.zeros ? qsizetype(1) << 20 : 0, '\0');
    char out[1 << 16];
    const auto feed = [&](const QByteArray &piece, int flush) {
        packed.crc = crc32(packed.crc, reinterpret_cast<const Bytef *>(piece.constData()), uInt(piece.size()));
        packed.size += piece.size();
        z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(piece.constData()));
        z.avail_in = uInt(piece.size());
        do {
            z.next_out = reinterpret_cast<Bytef *>(out);
            z.avail_out = sizeof out;
            deflate(&z, flush);
            packed.bytes.append(out, qsizetype(sizeof out - z.avail_out));
        } while (z.avail_out == 0);
    };
    for (qint64 left = entry.zeros; left > 0; left -= zeros.size())
        feed(left >= zeros.size() ? zeros : zeros.left(qsizetype(left)), Z_NO_FLUSH);
    feed(entry.data, Z_FINISH);
    deflateEnd(&z);
    return packed;
}

} // namespace zipfixture

inline bool WriteZip(const QString &path, const QList<ZipEntry> &entries)
{
    zipFile zip = zipOpen64(QFile::encodeName(path).constData(), APPEND_STATUS_CREATE);
    if (!zip)
        return false;
    bool ok = true;
    for (const ZipEntry &entry : entries) {
        zip_fileinfo info{};
        info.tmz_date = {0, 0, 12, 1, 0, 2024}; // noon, 1 January 2024
        // The file's type and mode in the high 16 bits.
        const uint32_t mode = entry.symlink ? 0120777u : entry.mode ? entry.mode : 0100644u;
        info.external_fa = uLong(mode) << 16;
        const zipfixture::Packed packed = zipfixture::Pack(entry);
        ok = ok && zipOpenNewFileInZip4_64(zip, entry.name.constData(), &info, nullptr, 0, nullptr, 0, nullptr,
                                           Z_DEFLATED, Z_BEST_COMPRESSION, 1, -MAX_WBITS, DEF_MEM_LEVEL,
                                           Z_DEFAULT_STRATEGY, entry.password, packed.crc,
                                           uLong(entry.host) << 8 | 20, 0, 1) == ZIP_OK;
        ok = ok && zipWriteInFileInZip(zip, packed.bytes.constData(), unsigned(packed.bytes.size())) == ZIP_OK;
        ok = ok && zipCloseFileInZipRaw64(zip, ZPOS64_T(entry.declaredSize >= 0 ? entry.declaredSize : packed.size),
                                          packed.crc ^ (entry.badCrc ? 1u : 0u)) == ZIP_OK;
    }
    return zipClose(zip, nullptr) == ZIP_OK && ok;
}

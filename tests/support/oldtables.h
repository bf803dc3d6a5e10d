#pragma once

// Old-format item tables that a small archive packs and that convert into
// far more than they hold, or take long to read: items that all point to
// one big memo, for their description or their price, and countless blank
// records of a few bytes, or of one byte whose fields hold no byte at all.

#include "dbfwriter.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QtEndian>
#include <vector>

namespace oldtables {

// The fields that an items table must have.
inline const std::vector<DbfColumn> ItemColumns = {
    {"CATEGORIA", 'C'}, {"ARTICOLO", 'C'}, {"RIGA_EDIT", 'C'}, {"DESCRIZIO", 'M'},
    {"TIPO_ART1", 'L'}, {"U_M", 'C'},      {"PREZZO", 'N'},
};

// `records` items whose descriptions all point to the first memo block,
// which holds a text of `memoBytes` bytes.
inline DbfWriter SharedMemoItems(int records, qsizetype memoBytes)
{
    QByteArray text;
    while (text.size() < memoBytes)
        text += "Scavo di sbancamento in terreno di qualsiasi natura. ";
    text.truncate(memoBytes);
    DbfWriter writer(ItemColumns);
    for (int r = 0; r < records; ++r) {
        const DbfValue description = r == 0 ? DbfValue(text) : DbfValue(1.0); // block 1
        writer.AddRecord({QByteArray("A"), QByteArray::number(r), QByteArray(), description, false,
                          QByteArray("m"), 1.0});
    }
    return writer;
}

// `records` items whose descriptions all point to the first memo block,
// which holds `bytes` bytes of `fill`, saved in folder as F2A000. A memo of
// NULs is left a hole in its file: it takes no room on the disk.
inline bool LongMemoItems(const QString &folder, int records, qint64 bytes, char fill)
{
    DbfWriter writer(ItemColumns);
    for (int r = 0; r < records; ++r)
        writer.AddRecord({QByteArray("A"), QByteArray::number(r), QByteArray(), 1.0, false, QByteArray("m"), 1.0});
    writer.Save(folder, "F2A000");
    constexpr int BlockSize = 512;
    QByteArray head(BlockSize, '\0');
    qToLittleEndian<quint32>(quint32((BlockSize + 8 + bytes) / BlockSize + 2), head.data()); // the next free block
    qToLittleEndian<quint16>(BlockSize, head.data() + 20);
    QByteArray block("\xFF\xFF\x08\x00", 4);
    block += QByteArray(4, '\0');
    qToLittleEndian<quint32>(quint32(bytes + 8), block.data() + 4);
    QFile memo(folder + "/F2A000.DBT");
    if (!memo.open(QIODevice::WriteOnly | QIODevice::Truncate) || memo.write(head + block) != BlockSize + 8)
        return false;
    if (fill == '\0')
        return memo.resize(BlockSize + 8 + bytes);
    const QByteArray chunk(1 << 20, fill);
    for (qint64 left = bytes; left > 0; left -= chunk.size()) {
        if (memo.write(chunk.constData(), std::min<qint64>(left, chunk.size())) < 0)
            return false;
    }
    return true;
}

// `records` items whose prices are kept in a memo field, all pointing to
// the first memo block, which holds `price` followed by `blanks` blanks.
inline DbfWriter MemoPriceItems(int records, const QByteArray &price, qsizetype blanks, DbfMemoStyle style)
{
    std::vector<DbfColumn> columns = ItemColumns;
    columns.back().type = 'M'; // PREZZO
    DbfWriter writer(columns, DbfWindows1252, style);
    for (int r = 0; r < records; ++r) {
        const DbfValue prezzo = r == 0 ? DbfValue(price + QByteArray(blanks, ' ')) : DbfValue(1.0); // block 1
        writer.AddRecord({QByteArray("A"), QByteArray::number(r), QByteArray(), QByteArray(), false,
                          QByteArray("m"), prezzo});
    }
    return writer;
}

// An items table of `records` blank records whose fields are each `width`
// bytes wide: with a width of 0, records of one byte, the deletion mark.
inline QByteArray BlankRecords(quint32 records, quint8 width)
{
    const qsizetype header = 32 + 32 * qsizetype(ItemColumns.size()) + 1;
    const qsizetype recordLength = 1 + qsizetype(ItemColumns.size()) * width;
    QByteArray table(header, '\0');
    table[0] = 0x03;
    qToLittleEndian<quint32>(records, table.data() + 4);
    qToLittleEndian<quint16>(quint16(header), table.data() + 8);
    qToLittleEndian<quint16>(quint16(recordLength), table.data() + 10);
    table[29] = char(DbfWindows1252);
    for (size_t f = 0; f < ItemColumns.size(); ++f) {
        char *descriptor = table.data() + 32 + 32 * f;
        std::copy(ItemColumns[f].name.begin(), ItemColumns[f].name.end(), descriptor);
        descriptor[11] = ItemColumns[f].type == 'M' ? 'C' : ItemColumns[f].type; // no memo file to point into
        descriptor[16] = char(width);
    }
    table[header - 1] = 0x0D;
    table += QByteArray(records * recordLength, ' ');
    table += '\x1A';
    return table;
}

} // namespace oldtables

#pragma once

// Old-format item tables that a small archive packs and that convert into
// far more than they hold, or take long to read: items that all point to
// one big memo, for their description or their price, and countless blank
// records of a few bytes, or of one byte whose fields hold no byte at all.

#include "dbfwriter.h"

#include <QByteArray>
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

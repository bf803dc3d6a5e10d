/*
 * Builds the old-format archives that read slowly and chooses the fill for hostile databases.
 * HostileArchive turns a kind into in-memory dBase files made by DbfWriter. HostileList tries the
 * rowid list here first, then HugePicturesList, then OverfullList, and returns the first non-empty
 * function. Both return an empty result for a kind they do not know, which is how the caller tells
 * the two families apart.
 */
#include "hostile.h"

#include "dbfwriter.h"
#include "hostilelists.h"
#include "hugepictures.h"
#include "pricelistschema.h"
#include "sqlite/sqlitedb.h"

#include <QRandomGenerator>

namespace {

// The fields an items table must have, PREZZO kept as `priceType`.
std::vector<DbfColumn> ItemColumns(char priceType, int width)
{
    // Five character fields of `width` bytes, then a logical flag. PREZZO is 10 bytes wide as a
    // memo; otherwise it takes `width`.
    std::vector<DbfColumn> columns;
    for (const char *name : {"CATEGORIA", "ARTICOLO", "RIGA_EDIT", "DESCRIZIO", "U_M"})
        columns.push_back({name, 'C', width});
    columns.push_back({"TIPO_ART1", 'L', 1});
    columns.push_back({"PREZZO", priceType, priceType == 'M' ? 10 : width});
    return columns;
}

std::vector<DbaseFile> MemoPrices()
{
    DbfWriter writer(ItemColumns('M', 8));
    // The price text is "12.50" followed by 40 << 20 = 41,943,040 blanks. Only record 0 carries
    // it, and the other 7,999 store 1.0, the same block, so the blanks are stored once but reached
    // 8,000 times.
    const QByteArray price = QByteArray("12.50") + QByteArray(40 << 20, ' ');
    for (int r = 0; r < 8000; ++r) {
        const DbfValue prezzo = r == 0 ? DbfValue(price) : DbfValue(1.0); // block 1
        writer.AddRecord({QByteArray("A"), QByteArray::number(r), QByteArray(), QByteArray(), QByteArray("m"),
                          false, prezzo});
    }
    return {{QStringLiteral("F2A000.DBF"), writer.Table()}, {QStringLiteral("F2A000.DBT"), writer.Memo()}};
}

std::vector<DbaseFile> BlankItems()
{
    // No record is added; the count goes straight to Table. 13,000,000 records of 32 bytes make
    // 416,000,000 bytes of table.
    constexpr quint32 Records = 13'000'000;
    // Six fields of 5 bytes and the flag: records of 32 bytes.
    const QByteArray table = DbfWriter(ItemColumns('N', 5)).Table(Records);
    // Random bytes barely deflate, so this padding keeps its 4.2 MB in the archive. The fixed seed
    // 7 makes the file the same on every run, and 4,200,000 / 4 = 1,050,000 words fill it exactly.
    QByteArray padding(4'200'000, Qt::Uninitialized);
    QRandomGenerator(7).fillRange(reinterpret_cast<quint32 *>(padding.data()), padding.size() / 4);
    return {{QStringLiteral("F2A000.DBF"), table}, {QStringLiteral("riempimento.bin"), padding}};
}

std::vector<DbaseFile> HugeMemo()
{
    std::vector<DbfColumn> columns = ItemColumns('N', 8);
    // Index 3 is DESCRIZIO, turned into a 10-byte memo field. MANUFATTO, 9 bytes wide, then places
    // every item in chapter "001".
    columns[3] = {"DESCRIZIO", 'M', 10};
    columns.push_back({"MANUFATTO", 'C', 9});
    DbfWriter writer(columns);
    for (int r = 0; r < 3; ++r) {
        // 500,000,000 bytes of text from seed 1, reached through block 1 by all three records.
        const DbfValue description = r == 0 ? DbfValue(HostileText(500'000'000, 1)) : DbfValue(1.0); // block 1
        writer.AddRecord({QByteArray("A"), QByteArray::number(r), QByteArray(), description, QByteArray("m"), false,
                          12.5, QByteArray("001")});
    }
    return {{QStringLiteral("F2A000.DBF"), writer.Table()}, {QStringLiteral("F2A000.DBT"), writer.Memo()}};
}

void RowidColumn(SqliteDb &db)
{
    PriceListSchema::CreateTables(db);
    // Creates 2,997 chapter rows keyed 1 to 2997, each with a four-digit N_ORDINE and empty codes
    // and titles.
    db.Exec("WITH RECURSIVE n(i) AS (VALUES (1) UNION ALL SELECT i + 1 FROM n WHERE i < 2997) "
            "INSERT INTO Capitoli (CHIAVE, N_ORDINE, COD_MANU, DES_MANU, CORPO) "
            "SELECT i, printf('%04d', i), '', '', 0 FROM n");
    // A user column named rowid hides SQLite's built-in rowid alias in queries, and every row
    // below sets it to 1.
    db.Exec("ALTER TABLE Voci ADD COLUMN rowid INTEGER");
    // 100,000 items whose MANUFATTO is empty, so none of them belongs to a chapter.
    db.Exec("WITH RECURSIVE n(i) AS (VALUES (1) UNION ALL SELECT i + 1 FROM n WHERE i < 100000) "
            "INSERT INTO Voci (ID, SELEZIONE, CATEGORIA, ARTICOLO, MANUFATTO, RIGA_EDIT, DESCRIZIONE, TIPO_ART, "
            "U_M, PREZZO, MANODOPERA, rowid) "
            "SELECT i, 0, 'A', printf('%06d', i), '', '', 'Scavo di sbancamento', "
            "0, 'm3', 12.5, 0, 1 FROM n");
}

} // namespace

std::function<void(SqliteDb &)> HostileList(const QString &kind)
{
    if (kind == QStringLiteral("colonna-rowid"))
        return RowidColumn;
    if (auto fill = HugePicturesList(kind))
        return fill;
    return OverfullList(kind);
}

std::vector<DbaseFile> HostileArchive(const QString &kind)
{
    // A kind that matches none of these gives an empty vector, which the caller treats as an
    // unknown kind.
    if (kind == QStringLiteral("prezzo-memo"))
        return MemoPrices();
    if (kind == QStringLiteral("righe-vuote"))
        return BlankItems();
    if (kind == QStringLiteral("memo-enorme"))
        return HugeMemo();
    return {};
}

/*
 * Checks how PriceListDb opens and closes the price-list file of a numbered work folder. It covers
 * where the file lies, that every table opens sorted, and that a missing, damaged, oversized or
 * ill-shaped file is refused with an AppError. After a refusal every table is left inactive and
 * the file's bytes unchanged. Each test builds its file through PriceListFixture in a scope that
 * ends before PriceListDb opens it, so the fixture is gone by then. SetUp points GlobalStartup at
 * a temporary folder and creates Temp/TRF3 there, so TariffaPath(3) names a file inside that
 * folder.
 */
#include "apperror.h"
#include "global.h"
#include "pricelistcounts.h"
#include "pricelistdb.h"
#include "pricelistfixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class PriceListDbTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A temporary folder that could not be made would send every later path to a wrong place,
        // so the test stops here.
        ASSERT_TRUE(data.isValid());
        GlobalStartup(data.filePath("librenza"));
        // The work folder of list 3 must exist before any fixture writes Tariffa.trf into it.
        ASSERT_TRUE(QDir().mkpath(ScDataPath + "Temp/TRF3"));
        // Every test below builds and opens list 3 at this path.
        path = PriceListDb::TariffaPath(3);
    }

    QTemporaryDir data;
    QString path;
};

TEST_F(PriceListDbTest, DatabaseLiesInTheNumberedWorkFolder)
{
    // The number goes into the folder name as it is, with no padding: 12 gives TRF12 and 1 gives
    // TRF1.
    EXPECT_EQ(PriceListDb::TariffaPath(12), ScDataPath + "Temp/TRF12/Tariffa.trf");
    EXPECT_EQ(PriceListDb::TariffaPath(1), ScDataPath + "Temp/TRF1/Tariffa.trf");
}

TEST_F(PriceListDbTest, OpensEveryTableSortedFromTheFirstOpening)
{
    {
        PriceListFixture fixture(path);
        fixture.AddNumberedCapitoli(PriceListSchema::CapitoliRows);
        // Rows are added out of order, with one code twice; they get IDs in insertion order: 1 for
        // 002/10, 2 for 001/20, and 3 and 4 for the two 001/10 rows.
        fixture.AddVoci({{"002", "B", "10"}, {"001", "A", "20"}, {"001", "A", "10"}, {"001", "A", "10"}});
        // Sub-items are also inserted out of order, so the sorted walk below must reorder them to
        // 09z, 10a, 10b.
        fixture.db.Exec("INSERT INTO SottoVoci (CATEGORIA, ARTICOLO, SOTTOART) VALUES "
                        "('A','10','b'),('A','10','a'),('A','09','z')");
    }
    PriceListDb db;
    db.TbOpenTariffa(3);
    ASSERT_TRUE(db.IsOpen());
    for (Sqlite3Dataset *table : db.Tables)
        EXPECT_TRUE(table->Active()) << table->TableName().constData();
    // The chapter table holds the CapitoliRows rows the fixture added, which is 2997.
    EXPECT_EQ(db.TbF2M.RecordCount(), 2997);

    QByteArray order;
    for (db.TbF2A.First(); !db.TbF2A.Eof(); db.TbF2A.Next())
        order += db.TbF2A.AsString(db.TbF2A.FieldNo("MANUFATTO")) + db.TbF2A.AsString(db.TbF2A.FieldNo("ARTICOLO")) +
                 "#" + db.TbF2A.AsString(db.TbF2A.FieldNo("ID")) + " ";
    // Rows sort by MANUFATTO, then ARTICOLO, and rows with equal codes keep their ID order, so the
    // two 00110 rows come as 3 then 4.
    EXPECT_EQ(order, "00110#3 00110#4 00120#2 00210#1 ");

    QByteArray subOrder;
    for (db.TbF2S.First(); !db.TbF2S.Eof(); db.TbF2S.Next())
        subOrder += db.TbF2S.AsString(db.TbF2S.FieldNo("ARTICOLO")) + db.TbF2S.AsString(db.TbF2S.FieldNo("SOTTOART")) + " ";
    EXPECT_EQ(subOrder, "09z 10a 10b ");

    db.TbCloseTariffa();
    EXPECT_FALSE(db.IsOpen());
    db.TbCloseTariffa(); // closing twice is harmless
    // Opening again after closing reads the file anew, and all four items are there.
    db.TbOpenTariffa(3);
    EXPECT_EQ(db.TbF2A.RecordCount(), 4);
}

TEST_F(PriceListDbTest, MissingFileIsAnErrorAndIsNotCreated)
{
    PriceListDb db;
    // Opening never creates the file: a missing path is an error and leaves the folder as it was.
    EXPECT_THROW(db.TbOpenTariffa(3), AppError);
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_FALSE(db.IsOpen());
}

TEST_F(PriceListDbTest, DamagedFilesGiveAClearErrorAndStayUnchanged)
{
    QByteArray good;
    {
        PriceListFixture fixture(path);
        fixture.AddNumberedCapitoli(100);
        QList<FixtureItem> items;
        // Two thousand items give the file many pages, so its first half is a real start of a
        // database cut short rather than a few stray bytes.
        for (int i = 0; i < 2000; ++i)
            items.append({"001", "A", QByteArray::number(i)});
        fixture.AddVoci(items);
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    good = file.readAll();
    file.close();

    const QList<QByteArray> damaged = {
        "questo non è un database",
        good.left(good.size() / 2),  // truncated
        QByteArray(),                // empty file: no tables
    };
    // Each damaged content overwrites the good file in turn, and a new PriceListDb tries it.
    for (const QByteArray &bytes : damaged) {
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(bytes);
        out.close();
        // The hash is taken after writing and before opening, so a refused opening must leave
        // exactly these bytes, with nothing rewritten or truncated.
        const QByteArray before = FileHash(path);
        PriceListDb db;
        try {
            db.TbOpenTariffa(3);
            ADD_FAILURE() << "opened a damaged file of " << bytes.size() << " bytes";
        } catch (const AppError &e) {
            // Only the prefix is fixed; the rest of the message depends on how the file is
            // damaged.
            EXPECT_TRUE(e.message().startsWith("Errore del database Tariffa.trf: ")) << qPrintable(e.message());
        }
        EXPECT_FALSE(db.IsOpen());
        // A failed opening leaves no table active, not even one that opened before the failure.
        for (Sqlite3Dataset *table : db.Tables)
            EXPECT_FALSE(table->Active());
        EXPECT_EQ(FileHash(path), before);
    }
}

// A list saved in write-ahead-log mode keeps its newest pages in the log
// beside it, so the file alone is shorter than its page count says.
TEST_F(PriceListDbTest, ListWithItsNewestPagesInTheLogOpens)
{
    const QString source = data.filePath("source.trf");
    PriceListFixture fixture(source);
    // In write-ahead-log mode, with automatic checkpoints turned off, every page written stays in
    // the -wal file and never reaches the main file.
    fixture.db.Exec("PRAGMA journal_mode=WAL");
    fixture.db.Exec("PRAGMA wal_autocheckpoint=0");
    QList<FixtureItem> items;
    for (int i = 0; i < 2000; ++i)
        items.append({"001", "A", QByteArray::number(1000 + i)});
    fixture.AddVoci(items);
    // Copied while the writer still holds the log, as a backup tool would.
    ASSERT_TRUE(QFile::copy(source, path));
    ASSERT_TRUE(QFile::copy(source + "-wal", path + "-wal"));
    // The copied main file is smaller than its log, so the rows can only be read through the log.
    ASSERT_LT(QFileInfo(path).size(), QFileInfo(path + "-wal").size());

    PriceListDb db;
    db.TbOpenTariffa(3);
    // All 2000 items are seen, so the opening read the copied log beside the file.
    EXPECT_EQ(db.TbF2A.RecordCount(), 2000);
}

TEST_F(PriceListDbTest, MissingTableClosesWhatWasOpened)
{
    {
        PriceListFixture fixture(path);
        // Dropping Analisi makes the opening fail after other tables may already be open.
        fixture.db.Exec("DROP TABLE Analisi");
    }
    PriceListDb db;
    EXPECT_THROW(db.TbOpenTariffa(3), AppError);
    EXPECT_FALSE(db.IsOpen());
    for (Sqlite3Dataset *table : db.Tables)
        EXPECT_FALSE(table->Active()) << table->TableName().constData();
}

// A list of more items and sub-items than the book can hold is refused at
// its opening, before a row is read, whatever their rowids: two million
// and one sub-items, or as many items with any rowids. A list whose
// rowids lie far apart holds few rows and opens.
TEST_F(PriceListDbTest, AListOfMoreRowsThanTheBookHoldsIsRefused)
{
    // The recursive query yields i from 1 to 2,000,001, one row more than the 2,000,000 limit the
    // message names.
    const QByteArray rows = "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000001) ";
    struct Case {
        const char *name;
        QByteArray sql;
        bool opens;
    };
    // The three refused cases each add 2,000,001 rows. In the third, the first rowid is the
    // smallest 64-bit value and the rest run down from just under the largest, so their span
    // overflows. The limit therefore counts rows, not rowid span. The last case, two rows ten
    // million apart, shows this from the other side.
    const Case cases[] = {
        {"sub-items", rows + "INSERT INTO SottoVoci (ID) SELECT i FROM n", false},
        {"items of negative rowids", rows + "INSERT INTO Voci (ID, ARTICOLO) SELECT -i, '' FROM n", false},
        {"items whose rowids run from end to end",
         rows + "INSERT INTO Voci (ID, ARTICOLO) SELECT CASE i WHEN 1 THEN -9223372036854775807 - 1 "
                "ELSE 9223372036854775807 - i END, '' FROM n",
         false},
        {"rowids far apart", "INSERT INTO Voci (ID, ARTICOLO) VALUES (-5000000, 'a'), (5000000, 'b')", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The file is removed so the fixture builds a new list rather than adding to the last
        // case's rows.
        QFile::remove(path);
        {
            PriceListFixture fixture(path);
            fixture.db.Exec(c.sql);
        }
        PriceListDb db;
        if (c.opens) {
            EXPECT_NO_THROW(db.TbOpenTariffa(3));
            EXPECT_TRUE(db.IsOpen());
            continue;
        }
        try {
            db.TbOpenTariffa(3);
            ADD_FAILURE() << "opened";
        } catch (const AppError &e) {
            // The count uses dot thousands separators, and it is the same message whichever of
            // items or sub-items holds the rows.
            EXPECT_EQ(e.message(), "Il prezzario ha 2.000.001 righe di voci e sottovoci, più di quante il programma "
                                   "possa leggerne (al massimo 2.000.000).");
        }
        EXPECT_FALSE(db.IsOpen());
    }
}

// The opening looks at the tables before reading a row: every column the
// book reads is there and reads as it should, each table is a table, and
// the items and sub-items, which the book reads by their row numbers,
// have them, hidden by no column of that name (in any case, generated
// ones too).
TEST_F(PriceListDbTest, RefusesTablesThatLackWhatTheBookReads)
{
    // Rebuilds a table as WITHOUT ROWID from its schema text and copies its rows across.
    // AUTOINCREMENT is removed because SQLite rejects it on such tables.
    const auto withoutRowNumbers = [](const char *table, const char *ddl) {
        const QByteArray name(table);
        return "ALTER TABLE " + name + " RENAME TO T2; " + QByteArray(ddl).replace(" AUTOINCREMENT", "") +
               " WITHOUT ROWID; INSERT INTO " + name + " SELECT * FROM T2; DROP TABLE T2";
    };
    // A case with a null detail must open: an INTEGER flag, another type on an Analisi column, and
    // a rowid-named column or WITHOUT ROWID on a table not read by row number. Names whose case
    // differs from the schema's also open.
    const struct {
        const char *what;
        QByteArray sql;
        const char *detail; // nullptr: the list opens
    } cases[] = {
        {"no price", "ALTER TABLE Voci DROP COLUMN PREZZO", "manca la colonna Voci.PREZZO"},
        {"no description", "ALTER TABLE Voci DROP COLUMN DESCRIZIONE", "manca la colonna Voci.DESCRIZIONE"},
        {"no labour share", "ALTER TABLE Voci DROP COLUMN MANODOPERA", "manca la colonna Voci.MANODOPERA"},
        {"no heading", "ALTER TABLE Voci DROP COLUMN RIGA_EDIT", "manca la colonna Voci.RIGA_EDIT"},
        {"no sub-item flag", "ALTER TABLE Voci DROP COLUMN TIPO_ART", "manca la colonna Voci.TIPO_ART"},
        {"no sub-item price", "ALTER TABLE SottoVoci DROP COLUMN PREZZO", "manca la colonna SottoVoci.PREZZO"},
        {"no analysis amount", "ALTER TABLE Analisi DROP COLUMN IMPORTO", "manca la colonna Analisi.IMPORTO"},
        {"no table", "DROP TABLE Categorie", "manca la tabella Categorie"},
        {"chapters as a view",
         "ALTER TABLE Capitoli RENAME TO C2; CREATE VIEW Capitoli AS SELECT * FROM C2",
         "Capitoli non è una tabella"},
        {"chapters as an endless view",
         "DROP TABLE Capitoli; CREATE VIEW Capitoli AS WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL "
         "SELECT x + 1 FROM n) SELECT x AS CHIAVE, '' AS N_ORDINE, '' AS COD_MANU, 'T' AS DES_MANU, "
         "0 AS CORPO FROM n",
         "Capitoli non è una tabella"},
        {"categories as a virtual table",
         "DROP TABLE Categorie; CREATE VIRTUAL TABLE Categorie USING fts5(CATEGORIA, DESCRIZIONE)",
         "Categorie non è una tabella"},
        {"description as a picture",
         "ALTER TABLE Voci DROP COLUMN DESCRIZIONE; ALTER TABLE Voci ADD COLUMN DESCRIZIONE BLOB",
         "la colonna Voci.DESCRIZIONE è dichiarata BLOB"},
        {"chapter codes as numbers",
         "ALTER TABLE Voci DROP COLUMN MANUFATTO; ALTER TABLE Voci ADD COLUMN MANUFATTO INTEGER",
         "la colonna Voci.MANUFATTO è dichiarata INTEGER"},
        {"price as text", "ALTER TABLE Voci DROP COLUMN PREZZO; ALTER TABLE Voci ADD COLUMN PREZZO TEXT",
         "la colonna Voci.PREZZO è dichiarata TEXT"},
        {"a flag as an integer", "ALTER TABLE Capitoli DROP COLUMN CORPO; ALTER TABLE Capitoli ADD COLUMN CORPO INTEGER",
         nullptr},
        {"analysis of other types", "ALTER TABLE Analisi DROP COLUMN UNITA; ALTER TABLE Analisi ADD COLUMN UNITA TEXT",
         nullptr},
        {"a column of items named rowid", "ALTER TABLE Voci ADD COLUMN rowid INTEGER",
         "la colonna Voci.rowid nasconde i numeri di riga"},
        {"a column of sub-items named OID", "ALTER TABLE SottoVoci ADD COLUMN OID INTEGER",
         "la colonna SottoVoci.OID nasconde i numeri di riga"},
        {"a generated column named _RowId_", "ALTER TABLE Voci ADD COLUMN _RowId_ GENERATED ALWAYS AS (1) VIRTUAL",
         "la colonna Voci._RowId_ nasconde i numeri di riga"},
        {"items without row numbers", withoutRowNumbers("Voci", PriceListSchema::Voci),
         "la tabella Voci non ha i numeri di riga"},
        {"sub-items without row numbers", withoutRowNumbers("SottoVoci", PriceListSchema::SottoVoci),
         "la tabella SottoVoci non ha i numeri di riga"},
        {"categories without row numbers, an analysis column named oid",
         withoutRowNumbers("Categorie", PriceListSchema::Categorie) + "; ALTER TABLE Analisi ADD COLUMN oid INTEGER",
         nullptr},
        {"names in other cases", "ALTER TABLE Voci RENAME TO V2; ALTER TABLE V2 RENAME TO voci; ALTER TABLE voci RENAME COLUMN PREZZO TO prezzo",
         nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        {
            PriceListFixture fixture(path);
            // Every case starts from the same full chapter table and one item, so only its own
            // statements make the difference.
            fixture.AddNumberedCapitoli(PriceListSchema::CapitoliRows);
            fixture.AddVoci({{"001", "A", "1"}});
            // Each case's statements are joined with semicolons and run one at a time.
            for (const QByteArray &statement : c.sql.split(';'))
                fixture.db.Exec(statement);
        }
        PriceListDb db;
        if (!c.detail) {
            EXPECT_NO_THROW(db.TbOpenTariffa(3));
            continue;
        }
        try {
            db.TbOpenTariffa(3);
            ADD_FAILURE() << "opened";
        } catch (const AppError &e) {
            // The message is exactly the fixed prefix followed by the case's detail.
            EXPECT_EQ(e.message(), QString("Errore del database Tariffa.trf: ") + c.detail);
        }
        EXPECT_FALSE(db.IsOpen());
    }
}

// Codes count as chapters only on the three levels, whatever their length.
TEST_F(PriceListDbTest, CountsChaptersOfTheThreeLevels)
{
    {
        PriceListFixture fixture(path);
        fixture.AddNumberedCapitoli(PriceListSchema::CapitoliRows);
        // One code reaches five levels, one stops at two, one is over thirty thousand characters
        // long, one starts with letters, and one has a single level.
        fixture.AddVoci({{"001002003004005", "A", "1"},
                         {"001002", "A", "2"},
                         {"001" + QByteArray(30000, '7'), "A", "3"},
                         {"abc001", "A", "4"},
                         {"999", "A", "5"}});
    }
    PriceListDb db;
    db.TbOpenTariffa(3);
    const PriceListCounts counts = CountPriceList(db);
    // Items count every row, whatever their codes share.
    EXPECT_EQ(counts.items, 5);
    // 001, 001002, 001002003, 001777, 001777777, abc001
    EXPECT_EQ(counts.chapters, 6);
}

} // namespace

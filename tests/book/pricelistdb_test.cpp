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
        ASSERT_TRUE(data.isValid());
        GlobalStartup(data.filePath("librenza"));
        ASSERT_TRUE(QDir().mkpath(ScDataPath + "Temp/TRF3"));
        path = PriceListDb::TariffaPath(3);
    }

    QTemporaryDir data;
    QString path;
};

TEST_F(PriceListDbTest, DatabaseLiesInTheNumberedWorkFolder)
{
    EXPECT_EQ(PriceListDb::TariffaPath(12), ScDataPath + "Temp/TRF12/Tariffa.trf");
    EXPECT_EQ(PriceListDb::TariffaPath(1), ScDataPath + "Temp/TRF1/Tariffa.trf");
}

TEST_F(PriceListDbTest, OpensEveryTableSortedFromTheFirstOpening)
{
    {
        PriceListFixture fixture(path);
        fixture.AddNumberedCapitoli(PriceListSchema::CapitoliRows);
        fixture.AddVoci({{"002", "B", "10"}, {"001", "A", "20"}, {"001", "A", "10"}, {"001", "A", "10"}});
        fixture.db.Exec("INSERT INTO SottoVoci (CATEGORIA, ARTICOLO, SOTTOART) VALUES "
                        "('A','10','b'),('A','10','a'),('A','09','z')");
    }
    PriceListDb db;
    db.TbOpenTariffa(3);
    ASSERT_TRUE(db.IsOpen());
    for (Sqlite3Dataset *table : db.Tables)
        EXPECT_TRUE(table->Active()) << table->TableName().constData();
    EXPECT_EQ(db.TbF2M.RecordCount(), 2997);

    QByteArray order;
    for (db.TbF2A.First(); !db.TbF2A.Eof(); db.TbF2A.Next())
        order += db.TbF2A.AsString(db.TbF2A.FieldNo("MANUFATTO")) + db.TbF2A.AsString(db.TbF2A.FieldNo("ARTICOLO")) +
                 "#" + db.TbF2A.AsString(db.TbF2A.FieldNo("ID")) + " ";
    EXPECT_EQ(order, "00110#3 00110#4 00120#2 00210#1 ");

    QByteArray subOrder;
    for (db.TbF2S.First(); !db.TbF2S.Eof(); db.TbF2S.Next())
        subOrder += db.TbF2S.AsString(db.TbF2S.FieldNo("ARTICOLO")) + db.TbF2S.AsString(db.TbF2S.FieldNo("SOTTOART")) + " ";
    EXPECT_EQ(subOrder, "09z 10a 10b ");

    db.TbCloseTariffa();
    EXPECT_FALSE(db.IsOpen());
    db.TbCloseTariffa(); // closing twice is harmless
    db.TbOpenTariffa(3);
    EXPECT_EQ(db.TbF2A.RecordCount(), 4);
}

TEST_F(PriceListDbTest, MissingFileIsAnErrorAndIsNotCreated)
{
    PriceListDb db;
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
    for (const QByteArray &bytes : damaged) {
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(bytes);
        out.close();
        const QByteArray before = FileHash(path);
        PriceListDb db;
        try {
            db.TbOpenTariffa(3);
            ADD_FAILURE() << "opened a damaged file of " << bytes.size() << " bytes";
        } catch (const AppError &e) {
            EXPECT_TRUE(e.message().startsWith("Errore del database Tariffa.trf: ")) << qPrintable(e.message());
        }
        EXPECT_FALSE(db.IsOpen());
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
    fixture.db.Exec("PRAGMA journal_mode=WAL");
    fixture.db.Exec("PRAGMA wal_autocheckpoint=0");
    QList<FixtureItem> items;
    for (int i = 0; i < 2000; ++i)
        items.append({"001", "A", QByteArray::number(1000 + i)});
    fixture.AddVoci(items);
    // Copied while the writer still holds the log, as a backup tool would.
    ASSERT_TRUE(QFile::copy(source, path));
    ASSERT_TRUE(QFile::copy(source + "-wal", path + "-wal"));
    ASSERT_LT(QFileInfo(path).size(), QFileInfo(path + "-wal").size());

    PriceListDb db;
    db.TbOpenTariffa(3);
    EXPECT_EQ(db.TbF2A.RecordCount(), 2000);
}

TEST_F(PriceListDbTest, MissingTableClosesWhatWasOpened)
{
    {
        PriceListFixture fixture(path);
        fixture.db.Exec("DROP TABLE Analisi");
    }
    PriceListDb db;
    EXPECT_THROW(db.TbOpenTariffa(3), AppError);
    EXPECT_FALSE(db.IsOpen());
    for (Sqlite3Dataset *table : db.Tables)
        EXPECT_FALSE(table->Active()) << table->TableName().constData();
}

// Codes count as chapters only on the three levels, whatever their length.
TEST_F(PriceListDbTest, CountsChaptersOfTheThreeLevels)
{
    {
        PriceListFixture fixture(path);
        fixture.AddNumberedCapitoli(PriceListSchema::CapitoliRows);
        fixture.AddVoci({{"001002003004005", "A", "1"},
                         {"001002", "A", "2"},
                         {"001" + QByteArray(30000, '7'), "A", "3"},
                         {"abc001", "A", "4"},
                         {"999", "A", "5"}});
    }
    PriceListDb db;
    db.TbOpenTariffa(3);
    const PriceListCounts counts = CountPriceList(db);
    EXPECT_EQ(counts.items, 5);
    // 001, 001002, 001002003, 001777, 001777777, abc001
    EXPECT_EQ(counts.chapters, 6);
}

} // namespace

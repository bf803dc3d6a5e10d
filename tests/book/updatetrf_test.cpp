#include "apperror.h"
#include "global.h"
#include "pricelistdb.h"
#include "pricelistfixture.h"
#include "updatetrf.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class UpdateTrfTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(data.isValid());
        GlobalStartup(data.filePath("librenza"));
        ASSERT_TRUE(QDir().mkpath(ScDataPath + "Temp/TRF1"));
        fixture = std::make_unique<PriceListFixture>(PriceListDb::TariffaPath(1));
    }

    // Opens the fixture as the shell does, migrates, and opens it again.
    void Migrate()
    {
        fixture.reset();
        db.TbOpenTariffa(1);
        UpdateTrf(db);
        db.TbCloseTariffa();
        db.TbOpenTariffa(1);
    }

    QByteArray Title(int row)
    {
        db.TbF2M.SetRecNo(row);
        return db.TbF2M.AsString(db.TbF2M.FieldNo("DES_MANU"));
    }

    QByteArray Codes()
    {
        QByteArray codes;
        Sqlite3Dataset &voci = db.TbF2A;
        for (voci.First(); !voci.Eof(); voci.Next())
            codes += voci.AsString(voci.FieldNo("ARTICOLO")) + "=" + voci.AsString(voci.FieldNo("MANUFATTO")) + " ";
        return codes;
    }

    QTemporaryDir data;
    std::unique_ptr<PriceListFixture> fixture;
    PriceListDb db;
};

TEST_F(UpdateTrfTest, FillsAnEmptyCapitoliWithoutTouchingVoci)
{
    fixture->AddVoci({{"A", "A", "1"}});
    Migrate();
    Sqlite3Dataset &cap = db.TbF2M;
    ASSERT_EQ(cap.RecordCount(), 2997);
    const int nOrdine = cap.FieldNo("N_ORDINE"), codManu = cap.FieldNo("COD_MANU");
    struct Row {
        int row;
        const char *nOrdine;
        const char *codManu;
    };
    for (const Row &r : {Row{1, "0001", "001"}, Row{999, "0999", "999"}, Row{1000, "1000", "   001"},
                         Row{2997, "2997", "      999"}}) {
        cap.SetRecNo(r.row);
        EXPECT_EQ(cap.AsString(nOrdine), r.nOrdine);
        EXPECT_EQ(cap.AsString(codManu), r.codManu);
        EXPECT_EQ(cap.AsInteger(cap.FieldNo("CHIAVE")), r.row);
        EXPECT_TRUE(cap.AsString(cap.FieldNo("DES_MANU")).isEmpty());
    }
    EXPECT_EQ(Codes(), "1=A "); // items keep their codes
}

TEST_F(UpdateTrfTest, CurrentLayoutIsLeftAlone)
{
    fixture->AddNumberedCapitoli(2997);
    fixture->AddVoci({{"AB", "A", "1"}});
    const QByteArray before = DumpDatabase(fixture->db);
    Migrate();
    EXPECT_EQ(DumpDatabase(db.SQL3CTariffa), before);
}

TEST_F(UpdateTrfTest, OldLayoutMovesTitlesAndRecodesItems)
{
    QList<QByteArray> titles;
    for (int i = 1; i <= 570; ++i)
        titles.append((i == 200 ? "*" : "") + ("Old" + QByteArray::number(i)));
    fixture->AddCapitoli(titles);
    fixture->AddVoci({
        {"", "A", "01"},       // before any coded item: stays empty
        {"A", "A", "02"},      // level 1 slot 1
        {"AB", "A", "03"},     // two levels
        {"ABC", "A", "04"},    // three levels
        {"ABCD", "A", "05"},   // too long: the code of the row before
        {"B", "A", "06"},
        {"~", "A", "07"},      // slot 62
    });
    fixture->db.Exec("INSERT INTO Voci (ARTICOLO, MANUFATTO, CATEGORIA, BANNER, PREZZO) "
                     "VALUES ('08', 'C', '---', x'cafe', 1826.3400000000001)");
    Migrate();
    ASSERT_EQ(db.TbF2M.RecordCount(), 2997);
    EXPECT_EQ(Title(190), "Old190");     // level 1, slot 190
    EXPECT_EQ(Title(191), "");           // slots past 190 are empty
    EXPECT_EQ(Title(1009), "*Old200");   // old row 200: level 2, slot 10
    db.TbF2M.SetRecNo(1009);
    EXPECT_TRUE(db.TbF2M.AsBoolean(db.TbF2M.FieldNo("CORPO")));
    EXPECT_EQ(Title(1999), "Old381");    // old row 381: level 3, slot 1
    EXPECT_EQ(Title(2188), "Old570");
    EXPECT_EQ(Title(2997), "");

    EXPECT_EQ(Codes(), "01= 02=001 03=001002 04=001002003 05=001002003 06=002 08=003 07=062 ");
    const int selezione = db.TbF2A.FieldNo("SELEZIONE");
    for (db.TbF2A.First(); !db.TbF2A.Eof(); db.TbF2A.Next())
        EXPECT_FALSE(db.TbF2A.AsBoolean(selezione));

    // Every other value of an item survives the rebuild, pictures included.
    SqliteStatement st(db.SQL3CTariffa, "SELECT ID, hex(BANNER), PREZZO FROM Voci WHERE ARTICOLO='08'");
    ASSERT_TRUE(st.Step());
    EXPECT_EQ(st.ColumnInt(0), 8);
    EXPECT_EQ(st.ColumnText(1), "CAFE");
    EXPECT_EQ(st.ColumnDouble(2), 1826.3400000000001);
}

TEST_F(UpdateTrfTest, ShortOldTableGivesEmptyTitlesBeyondItsEnd)
{
    fixture->AddNumberedCapitoli(100);
    fixture->AddVoci({{"A", "A", "1"}});
    Migrate();
    EXPECT_EQ(Title(100), "T100");
    EXPECT_EQ(Title(101), "");
    EXPECT_EQ(Title(190), "");
    EXPECT_EQ(Title(1000), "");
    EXPECT_EQ(Title(1999), "");
}

TEST_F(UpdateTrfTest, TablesOfTheCurrentCodesKeepTheirRowsInPlace)
{
    // Tables short of 2,997 rows whose items are already coded by digits
    // are filled up, not rebuilt from 570 rows.
    for (int rows : {300, 1200}) {
        SCOPED_TRACE(rows);
        fixture = std::make_unique<PriceListFixture>(PriceListDb::TariffaPath(1));
        fixture->AddNumberedCapitoli(rows);
        fixture->AddVoci({{"001002", "A", "1"}, {"001", "A", "2"}});
        Migrate();
        ASSERT_EQ(db.TbF2M.RecordCount(), 2997);
        EXPECT_EQ(Title(1), "T1");
        EXPECT_EQ(Title(rows), "T" + QByteArray::number(rows));
        EXPECT_EQ(Title(rows + 1), "");
        db.TbF2M.SetRecNo(rows);
        EXPECT_EQ(db.TbF2M.AsString(db.TbF2M.FieldNo("N_ORDINE")), QByteArray::number(rows).rightJustified(4, '0'));
        EXPECT_EQ(Codes(), "2=001 1=001002 ");
        db.TbCloseTariffa();
    }
}

TEST_F(UpdateTrfTest, ALongTableOfLetterCodedItemsIsRebuiltFromItsFirst570Rows)
{
    // 600 and 2,996 rows: the titles of the old layout's slots are those of
    // the first 570 rows; the rows past them are overwritten.
    for (int rows : {600, 2996}) {
        SCOPED_TRACE(rows);
        fixture = std::make_unique<PriceListFixture>(PriceListDb::TariffaPath(1));
        fixture->AddNumberedCapitoli(rows);
        fixture->AddVoci({{"AB", "A", "1"}, {"B", "A", "2"}, {"C\xBE\x80", "A", "3"}});
        fixture->db.Exec("UPDATE Voci SET MANUFATTO = CAST(x'43BE80' AS TEXT) WHERE ARTICOLO = '3'");
        Migrate();
        ASSERT_EQ(db.TbF2M.RecordCount(), 2997);
        EXPECT_EQ(Codes(), "1=001002 2=002 3=003126064 ");
        EXPECT_EQ(Title(1), "T1");                 // level 1, slot 1
        EXPECT_EQ(Title(2), "T2");
        EXPECT_EQ(Title(3), "T3");
        EXPECT_EQ(Title(1000 + 1), "T192");        // level 2, slot 2: old row 192
        EXPECT_EQ(Title(1998 + 126), "T506");      // level 3, slot 126: old row 506
        EXPECT_EQ(Title(1998 + 64), "T444");       // level 3, slot 64
        EXPECT_EQ(Title(191), "");                 // past the old slots
        EXPECT_EQ(Title(1998 + 191), "");
        db.TbCloseTariffa();
    }
}

TEST_F(UpdateTrfTest, RunningTwiceChangesNothing)
{
    fixture->AddNumberedCapitoli(570);
    fixture->AddVoci({{"AB", "A", "1"}, {"C", "B", "2"}});
    Migrate();
    const QByteArray once = DumpDatabase(db.SQL3CTariffa);
    UpdateTrf(db);
    db.TbCloseTariffa();
    db.TbOpenTariffa(1);
    EXPECT_EQ(DumpDatabase(db.SQL3CTariffa), once);
}

TEST_F(UpdateTrfTest, FailedRebuildLeavesTheDatabaseAsItWas)
{
    fixture->AddNumberedCapitoli(570);
    fixture->AddVoci({{"AB", "A", "1"}});
    // Voci cannot be renamed: the Capitoli rebuild before it must be undone.
    fixture->db.Exec("CREATE TABLE Voci_old (X INTEGER)");
    const QByteArray before = DumpDatabase(fixture->db);
    fixture.reset();
    db.TbOpenTariffa(1);
    EXPECT_THROW(UpdateTrf(db), AppError);
    EXPECT_TRUE(db.TbF2M.Active());
    EXPECT_TRUE(db.TbF2A.Active());
    EXPECT_EQ(db.TbF2M.RecordCount(), 570);
    EXPECT_EQ(DumpDatabase(db.SQL3CTariffa), before);
    EXPECT_EQ(db.SQL3CTariffa.ScalarInt("SELECT count(*) FROM sqlite_master WHERE name='Capitoli_old'"), 0);
}

// A stop raised by the step between rows, while the items are looked at,
// recoded or written back, leaves the database as it was.
TEST_F(UpdateTrfTest, AStopDuringTheRebuildLeavesTheDatabaseAsItWas)
{
    fixture->AddNumberedCapitoli(570);
    QList<FixtureItem> items;
    for (int i = 1; i <= 3000; ++i)
        items.append({"AB", "A", QByteArray::number(i)});
    fixture->AddVoci(items);
    const QByteArray before = DumpDatabase(fixture->db);
    fixture.reset();
    db.TbOpenTariffa(1);
    for (int stopAt : {1, 2000, 5000}) { // looking at the codes, recoding, writing back
        SCOPED_TRACE(stopAt);
        int steps = 0;
        EXPECT_THROW(UpdateTrf(db,
                               [&] {
                                   if (++steps == stopAt)
                                       throw Stopped();
                               }),
                     Stopped);
        EXPECT_EQ(steps, stopAt);
        EXPECT_TRUE(db.TbF2A.Active());
        EXPECT_EQ(DumpDatabase(db.SQL3CTariffa), before);
    }
}

} // namespace

/*
 * Exercises Sqlite3Dataset, which caches the rows of one SQLite table from a SqliteDb, against a
 * fresh temporary database for each test. SetUp creates the table Voci. Its declared types FLAG
 * BOOL_INT, PRICE FLOAT and QTY WORD map to the dataset's field kinds, and it also has a defaulted
 * NOTE and a BLOB column. Each test inserts rows, opens a dataset, and checks ordering, typed
 * reads, navigation and Locate. It also checks the edit cycle: Edit or Append, then the Set calls,
 * Post, and finally ApplyUpdates, which writes the posted changes. SqlQuery and SqliteStatement
 * read the table directly to confirm what reached the file.
 */
#include "apperror.h"
#include "sqlite/dataset.h"
#include "sqlite/sqlitedb.h"
#include "sqlite/sqlquery.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Each test gets its own directory and database file, so rows never carry over between tests. dir
// is declared before db, so db is destroyed first and closes its file before the directory goes.
class DatasetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        db.Create(dir.filePath("t.db"));
        // NOTE's default 'nota' is checked after an Append that leaves NOTE out. BANNER is the
        // column the dataset must keep out of its cache.
        db.Exec("CREATE TABLE Voci (ID INTEGER PRIMARY KEY, CODE VARCHAR(9), NAME TEXT, FLAG BOOL_INT, "
                "PRICE FLOAT, QTY WORD, NOTE VARCHAR(20) DEFAULT 'nota', BANNER BLOB)");
    }

    // values must give seven values per row, in the order ID, CODE, NAME, FLAG, PRICE, QTY,
    // BANNER. NOTE is never named, so it always takes its default.
    void Insert(const QByteArray &values)
    {
        db.Exec("INSERT INTO Voci (ID, CODE, NAME, FLAG, PRICE, QTY, BANNER) VALUES " + values);
    }

    // Walks the dataset from First to Eof and joins CODE of each row with a trailing comma. A NULL
    // code reads as empty text, so it shows as a lone comma. The walk leaves the dataset at Eof.
    QByteArray Codes(Sqlite3Dataset &ds)
    {
        QByteArray codes;
        const int code = ds.FieldNo("CODE");
        for (ds.First(); !ds.Eof(); ds.Next())
            codes += ds.AsString(code) + ",";
        return codes;
    }

    QTemporaryDir dir;
    SqliteDb db;
};

TEST_F(DatasetTest, HoldsRowsInOrderWithTiesByKey)
{
    Insert("(5,'002','e',0,1,1,x'00'),(2,'001','b',0,1,1,NULL),(9,'001','c',0,1,1,NULL),"
           "(1,'003','a',0,1,1,NULL),(3,NULL,'n',0,1,1,NULL)");
    // With CODE as the third argument, rows come ordered by CODE, and ties fall back to the key
    // ID.
    Sqlite3Dataset ds("Voci", "ID", "CODE", "CODE");
    ds.Open(db);
    EXPECT_EQ(ds.RecordCount(), 5);
    // NULL sorts first; the two "001" rows keep the order of their keys.
    EXPECT_EQ(Codes(ds), ",001,001,002,003,");
    // The second row is ID 2, the first of the two "001" rows, because 2 comes before 9.
    ds.First();
    ds.Next();
    EXPECT_EQ(ds.AsInteger(ds.FieldNo("ID")), 2);

    // Without an index the order is by ID: 1 '003', 2 '001', 3 NULL, 5 '002', 9 '001'.
    Sqlite3Dataset byKey("Voci", "ID");
    byKey.Open(db);
    EXPECT_EQ(Codes(byKey), "003,001,,002,001,");
}

TEST_F(DatasetTest, LeavesBlobColumnsOutOfTheCache)
{
    Insert("(1,'001','a',0,1,1,randomblob(100000))");
    Sqlite3Dataset ds("Voci", "ID");
    ds.Open(db);
    // FieldIndex returns -1 for a column left out of the cache, rather than a position.
    EXPECT_EQ(ds.FieldIndex("BANNER"), -1);
    EXPECT_EQ(ds.FieldIndex("name"), ds.FieldNo("NAME")); // names match without regard to case

    // The blob is read through a query with the named parameter :ID, bound by ParamInt. All 100000
    // bytes must come back.
    SqlQuery picture("SELECT ID, BANNER FROM Voci WHERE ID=:ID");
    picture.ParamInt("ID", 1);
    picture.Open(db);
    ASSERT_EQ(picture.RecordCount(), 1);
    EXPECT_EQ(picture.Value(picture.FieldNo("BANNER")).size(), 100000);
}

TEST_F(DatasetTest, ReadsValuesByDeclaredType)
{
    struct Case {
        const char *flag;
        bool asFlag;
        const char *price;
        double asPrice;
        const char *qty;
        int asQty;
    };
    // Worked readings: FLAG '1' and 2 read true, while 'T', '1.5' and NULL read false. PRICE '1,5'
    // reads 0 because a comma is no decimal point. QTY '7.9' truncates to 7, "' 4'" gives 4, and
    // 'x' gives 0.
    const Case cases[] = {
        {"'1'", true, "12.5", 12.5, "3", 3},
        {"'T'", false, "'abc'", 0, "'x'", 0},
        {"'F'", false, "0.1+0.2", 0.1 + 0.2, "7.9", 7},
        {"2", true, "NULL", 0, "NULL", 0},
        {"'0'", false, "-1e300", -1e300, "65535", 65535},
        {"NULL", false, "'1,5'", 0, "' 4'", 4},
        {"'1.5'", false, "1826.34", 1826.34, "-2", -2},
    };
    int id = 0;
    for (const Case &c : cases) {
        ++id;
        // The rows get IDs 1 to 7 in the order of cases, so walking by ID meets them in the same
        // order as the loop below.
        Insert("(" + QByteArray::number(id) + ",'c','n'," + c.flag + "," + c.price + "," + c.qty + ",NULL)");
    }
    Sqlite3Dataset ds("Voci", "ID");
    ds.Open(db);
    const int flag = ds.FieldNo("FLAG"), price = ds.FieldNo("PRICE"), qty = ds.FieldNo("QTY");
    EXPECT_EQ(ds.FieldKind(flag), Sqlite3Dataset::Kind::Flag);
    EXPECT_EQ(ds.FieldKind(price), Sqlite3Dataset::Kind::Float);
    EXPECT_EQ(ds.FieldKind(qty), Sqlite3Dataset::Kind::Word);
    ds.First();
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.flag << " " << c.price << " " << c.qty);
        EXPECT_EQ(ds.AsBoolean(flag), c.asFlag);
        EXPECT_EQ(ds.AsFloat(price), c.asPrice); // exact: no 15-digit rounding on the way
        EXPECT_EQ(ds.AsInteger(qty), c.asQty);
        ds.Next();
    }
}

// For a missing table, an index naming the absent column ARTICOLO, or an absent key column CHIAVE,
// Open throws AppError and leaves the dataset inactive.
TEST_F(DatasetTest, RefusesMissingTableOrIndexField)
{
    Sqlite3Dataset missing("Nessuna", "ID");
    EXPECT_THROW(missing.Open(db), AppError);
    EXPECT_FALSE(missing.Active());

    Sqlite3Dataset badIndex("Voci", "ID", "CODE;ARTICOLO");
    EXPECT_THROW(badIndex.Open(db), AppError);
    EXPECT_FALSE(badIndex.Active());

    Sqlite3Dataset badKey("Voci", "CHIAVE");
    EXPECT_THROW(badKey.Open(db), AppError);
}

// RecNo counts from 1. Moving past either end sets Bof or Eof but keeps the cursor on the last or
// first row, and Last itself already reports Eof.
TEST_F(DatasetTest, NavigatesLikeADataset)
{
    Insert("(1,'a','',0,0,0,NULL),(2,'b','',0,0,0,NULL)");
    Sqlite3Dataset ds("Voci", "ID");
    ds.Open(db);
    EXPECT_TRUE(ds.Bof());
    EXPECT_FALSE(ds.Eof());
    ds.Next();
    EXPECT_EQ(ds.RecNo(), 2);
    ds.Next(); // past the last row: Eof, still on the last row
    EXPECT_TRUE(ds.Eof());
    EXPECT_EQ(ds.RecNo(), 2);
    ds.First();
    ds.Prior();
    EXPECT_TRUE(ds.Bof());
    EXPECT_EQ(ds.RecNo(), 1);
    ds.Last();
    EXPECT_TRUE(ds.Eof());
    EXPECT_EQ(ds.AsString(ds.FieldNo("CODE")), "b");

    Sqlite3Dataset empty("Voci", "ID");
    // The rows are deleted before the second dataset opens, so it opens on zero rows. RecNo is
    // then 0 and a field reads as empty text.
    db.Exec("DELETE FROM Voci");
    empty.Open(db);
    EXPECT_TRUE(empty.Eof());
    EXPECT_EQ(empty.RecNo(), 0);
    EXPECT_TRUE(empty.AsString(0).isEmpty());
}

// Locate is exact unless its third argument is true, and several fields are separated by ";".
// "001002" first meets row 2, while the prefix "0010" matches only with the third argument. A
// failed search leaves the cursor where it was, and an unknown field throws.
TEST_F(DatasetTest, LocatesExactOrByPrefix)
{
    Insert("(1,'001','a',0,0,0,NULL),(2,'001002','b',0,0,0,NULL),(3,'001002','c',0,0,0,NULL)");
    Sqlite3Dataset ds("Voci", "ID", {}, "CODE");
    ds.Open(db);
    EXPECT_TRUE(ds.Locate("CODE;NAME", {"001002", "c"}));
    EXPECT_EQ(ds.RecNo(), 3);
    EXPECT_TRUE(ds.Locate("CODE", {"001002"}));
    EXPECT_EQ(ds.RecNo(), 2);
    EXPECT_FALSE(ds.Locate("CODE", {"0010"}));
    EXPECT_EQ(ds.RecNo(), 2); // stays put
    EXPECT_TRUE(ds.Locate("CODE", {"0010"}, true));
    EXPECT_EQ(ds.RecNo(), 2);
    EXPECT_THROW(ds.Locate("MISSING", {"x"}), AppError);
}

// The appended row takes ID 8, one past the highest key 7, and ID can be read back only after
// ApplyUpdates. An empty PRICE is stored as NULL.
TEST_F(DatasetTest, AppendsOnlyGivenFieldsAndTakesTheAssignedKey)
{
    Insert("(7,'a','',0,0,0,NULL)");
    Sqlite3Dataset ds("Voci", "ID");
    ds.Open(db);
    ds.Append();
    ds.SetString(ds.FieldNo("CODE"), "nuovo");
    ds.SetString(ds.FieldNo("PRICE"), ""); // an empty number has no value
    ds.Post();
    EXPECT_TRUE(ds.HasUpdates());
    ds.ApplyUpdates();
    EXPECT_FALSE(ds.HasUpdates());
    EXPECT_EQ(ds.AsInteger(ds.FieldNo("ID")), 8);

    SqliteStatement st(db, "SELECT NOTE, PRICE IS NULL FROM Voci WHERE ID=8");
    ASSERT_TRUE(st.Step());
    EXPECT_EQ(st.ColumnText(0), "nota"); // the column's default: not named in the insert
    EXPECT_EQ(st.ColumnInt(1), 1);
}

// The row holds a non-numeric QTY, a PRICE that needs all 17 digits, and a blob. Only FLAG is
// edited, so every other column must come back byte for byte. Setting a field after Post throws
// because the dataset is no longer in edit mode.
TEST_F(DatasetTest, WritesBackOnlyEditedFields)
{
    Insert("(1,'a','x',0,0.30000000000000004,0,x'0102')");
    db.Exec("UPDATE Voci SET QTY='not a number' WHERE ID=1");
    Sqlite3Dataset ds("Voci", "ID");
    ds.Open(db);
    ds.Edit();
    ds.SetBoolean(ds.FieldNo("FLAG"), true);
    ds.Post();
    EXPECT_THROW(ds.SetString(ds.FieldNo("NAME"), "y"), AppError); // not in edit mode
    ds.ApplyUpdates();

    SqliteStatement st(db, "SELECT FLAG, PRICE, QTY, hex(BANNER) FROM Voci WHERE ID=1");
    ASSERT_TRUE(st.Step());
    EXPECT_EQ(st.ColumnInt(0), 1);
    EXPECT_EQ(st.ColumnDouble(1), 0.30000000000000004);
    EXPECT_EQ(st.ColumnText(2), "not a number");
    EXPECT_EQ(st.ColumnText(3), "0102");
}

// The posted edit and the failing insert, which violates NOT NULL on CODE, are written together.
// When ApplyUpdates throws, neither survives: CODE is still 'a' and there is still one row. Field
// 1 is CODE, the table's second column.
TEST_F(DatasetTest, WriteBackIsAllOrNothing)
{
    db.Exec("CREATE TABLE Stretta (ID INTEGER PRIMARY KEY, CODE TEXT NOT NULL)");
    db.Exec("INSERT INTO Stretta VALUES (1,'a')");
    Sqlite3Dataset ds("Stretta", "ID");
    ds.Open(db);
    ds.Edit();
    ds.SetString(1, "changed");
    ds.Post();
    ds.Append(); // no CODE: the insert fails
    ds.Post();
    EXPECT_THROW(ds.ApplyUpdates(), AppError);
    EXPECT_EQ(db.ScalarInt("SELECT count(*) FROM Stretta WHERE CODE='a'"), 1);
    EXPECT_EQ(db.ScalarInt("SELECT count(*) FROM Stretta"), 1);
}

// ApplyUpdates inside an open SqliteTransaction becomes part of it, so the change is visible
// inside and gone once tx is destroyed without a commit.
TEST_F(DatasetTest, WriteBackInsideATransactionRollsBackWithIt)
{
    Insert("(1,'a','',0,0,0,NULL)");
    Sqlite3Dataset ds("Voci", "ID");
    ds.Open(db);
    {
        SqliteTransaction tx(db);
        ds.Edit();
        ds.SetString(ds.FieldNo("CODE"), "b");
        ds.Post();
        ds.ApplyUpdates();
        EXPECT_EQ(db.ScalarInt("SELECT count(*) FROM Voci WHERE CODE='b'"), 1);
    } // not committed
    EXPECT_EQ(db.ScalarInt("SELECT count(*) FROM Voci WHERE CODE='a'"), 1);
}

} // namespace

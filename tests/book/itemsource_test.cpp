#include "itemsource.h"
#include "sqlite/dataset.h"
#include "sqlite/sqlitedb.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Voci and SottoVoci with the columns the reader and the datasets read,
// declared as the test asks: the program's own types, columns without a
// type (which keep numbers, texts and BLOBs side by side), or codes that
// collate without regard to case.
struct Schema {
    const char *name;
    const char *codeType;
};

void PrintTo(const Schema &schema, std::ostream *os)
{
    *os << schema.name;
}

class ItemSourceTest : public ::testing::TestWithParam<Schema> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        db.Create(dir.filePath("Tariffa.trf"));
        const QByteArray code = GetParam().codeType;
        db.Exec("CREATE TABLE Voci (ID INTEGER PRIMARY KEY, CATEGORIA " + code + ", ARTICOLO " + code +
                ", MANUFATTO " + code + ", RIGA_EDIT TEXT, DESCRIZIONE TEXT, TIPO_ART BOOL_INT, U_M VARCHAR(7), "
                "PREZZO FLOAT, MANODOPERA FLOAT, CAPITOLI VARCHAR(8), BANNER BLOB)");
        db.Exec("CREATE TABLE SottoVoci (ID INTEGER PRIMARY KEY, CATEGORIA " + code + ", ARTICOLO " + code +
                ", SOTTOART " + code + ", DESCRIZIONE TEXT, U_M VARCHAR(7), PREZZO FLOAT, MANODOPERA FLOAT)");
        // Rows in no order, with every kind of value a code can hold, ties
        // broken by ID, and IDs that are not in the order of the rows.
        db.Exec("INSERT INTO Voci (ID, CATEGORIA, ARTICOLO, MANUFATTO, DESCRIZIONE, PREZZO) VALUES "
                "(40, 'A', '10', '002', 'd40', 1.5), (7, 'A', '10', '001', 'd7', 2), (12, 'a', '10', '001', 'd12', 0),"
                "(3, 'B', '01', '001', 'd3', 0.1), (90, 'A', '09', '001002', 'd90', 3), (5, 'A', '10', '001', 'd5', 4),"
                "(60, NULL, '1', '001', 'd60', 5), (61, 'A', 2, '001', 'd61', 6), (62, 'A', 1.5, '001', 'd62', 7),"
                "(63, 'A', X'31', '001', 'd63', 8), (64, 'A', 'z', NULL, 'd64', 9), (65, 'A', '', '', 'd65', 10),"
                "(66, 'A', CAST(X'610062' AS TEXT), '003', 'd66', 11), (67, 'A', 'à', '003', 'd67', 12),"
                "(68, 'A', 'b', '003', 'd68', 13), (69, 'A', 'B', '003', 'd69', 14)");
        db.Exec("INSERT INTO Voci (ID, CATEGORIA, ARTICOLO, MANUFATTO, CAPITOLI, BANNER) VALUES "
                "(30, '---', '002', '', 'png', X'00'), (20, '---', '<TITOLO>', '', 'png', X'01'),"
                "(25, '--', 'X', '', 'png', X'02'), (26, X'2D2D2D', 'Y', '', 'png', X'03')");
        db.Exec("INSERT INTO SottoVoci (ID, CATEGORIA, ARTICOLO, SOTTOART, DESCRIZIONE) VALUES "
                "(1, 'A', '10', 'b', 's1'), (2, 'A', '10', 'a', 's2'), (3, 'A', '09', 'z', 's3'),"
                "(4, 'A ', '10', 'c', 's4'), (5, 'A', '10', 'a', 's5'), (6, 'B', '10', NULL, 's6')");
    }

    // The IDs of a dataset's rows in its order.
    static QList<QByteArray> DatasetIds(Sqlite3Dataset &dataset)
    {
        QList<QByteArray> ids;
        for (int r = 0; r < dataset.RecordCount(); ++r)
            ids.append(dataset.ViewAt(r, dataset.FieldNo("ID")).toByteArray());
        return ids;
    }

    QTemporaryDir dir;
    SqliteDb db;
};

TEST_P(ItemSourceTest, ReadsTheItemsInTheOrderOfTheDataset)
{
    Sqlite3Dataset voci{"Voci", "ID", "MANUFATTO;CATEGORIA;ARTICOLO", "MANUFATTO,CATEGORIA,ARTICOLO"};
    voci.Open(db);
    ItemSource source(db);
    ASSERT_EQ(source.Count(), voci.RecordCount());
    QList<QByteArray> ids;
    const QList<ItemSource::Item> items = source.ReadItems(0, source.Count());
    ASSERT_EQ(items.size(), source.Count());
    for (int i = 0; i < source.Count(); ++i) {
        const ItemSource::Record &item = items[i].record;
        ids.append(item[ItemSource::IId]);
        EXPECT_EQ(source.Manufatto(i), voci.ViewAt(i, voci.FieldNo("MANUFATTO"))) << i;
        // The values read as the dataset reads them.
        voci.SetRecNo(i + 1);
        EXPECT_EQ(item[ItemSource::IPrezzo], voci.AsString(voci.FieldNo("PREZZO"))) << i;
        EXPECT_EQ(item[ItemSource::IArticolo], voci.AsString(voci.FieldNo("ARTICOLO"))) << i;
    }
    EXPECT_EQ(ids, DatasetIds(voci));
    // A part read on its own reads the same.
    EXPECT_EQ(source.ReadItems(3, 6)[1].record, items[4].record);

    // A chapter's items follow its first one; a code that no item has, none.
    const int first = source.FirstItem("001");
    ASSERT_GE(first, 0);
    EXPECT_TRUE(source.Manufatto(first).startsWith("001"));
    EXPECT_TRUE(first == 0 || !source.Manufatto(first - 1).startsWith("001"));
    EXPECT_EQ(source.FirstItem("004"), -1);
}

TEST_P(ItemSourceTest, ReadsTheSubItemsOfAnItemInTheOrderOfTheDataset)
{
    db.Exec("UPDATE Voci SET TIPO_ART = 1 WHERE ID IN (7, 5, 90, 3, 61)");
    Sqlite3Dataset sotto{"SottoVoci", "ID", "CATEGORIA;ARTICOLO;SOTTOART", "CATEGORIA,ARTICOLO,SOTTOART"};
    sotto.Open(db);
    ItemSource source(db);
    int withSubItems = 0;
    for (const ItemSource::Item &item : source.ReadItems(0, source.Count())) {
        QList<QByteArray> expected;
        if (StoredFlag(item.record[ItemSource::ITipoArt])) {
            ++withSubItems;
            // What the book did with the whole table: from the first sub-item
            // with the category and the article, on while the padded key holds.
            const QByteArray categoria = item.record[ItemSource::ICategoria];
            const QByteArray articolo = item.record[ItemSource::IArticolo];
            const QByteArray key = ItemSource::ItemKey(categoria, articolo);
            bool started = false;
            for (int r = 0; r < sotto.RecordCount(); ++r) {
                const QByteArrayView c = sotto.ViewAt(r, sotto.FieldNo("CATEGORIA"));
                const QByteArrayView a = sotto.ViewAt(r, sotto.FieldNo("ARTICOLO"));
                if (!started && c.trimmed() == categoria.trimmed() && a.trimmed() == articolo.trimmed())
                    started = true;
                if (started && ItemSource::ItemKey(c, a) != key)
                    break;
                if (started)
                    expected.append(sotto.ViewAt(r, sotto.FieldNo("ID")).toByteArray());
            }
        }
        QList<QByteArray> read;
        for (const ItemSource::Record &sub : item.subItems)
            read.append(sub[ItemSource::SId]);
        EXPECT_EQ(read, expected) << item.record[ItemSource::IId].constData();
    }
    EXPECT_EQ(withSubItems, 5);
}

// Category codes of accented letters take two bytes a letter: two that
// differ only in their last letter, their eighth, are two categories, and
// an item gets only its own sub-items, also where the other's follow them.
TEST_P(ItemSourceTest, AccentedCategoriesDifferingInTheirLastLetterKeepTheirOwnSubItems)
{
    db.Exec("INSERT INTO Voci (ID, CATEGORIA, ARTICOLO, MANUFATTO, TIPO_ART) VALUES "
            "(100, 'ÀÈÌÒÙÀÈA', '7', '009', 1), (101, 'ÀÈÌÒÙÀÈB', '7', '009', 1)");
    db.Exec("INSERT INTO SottoVoci (ID, CATEGORIA, ARTICOLO, SOTTOART, DESCRIZIONE) VALUES "
            "(100, 'ÀÈÌÒÙÀÈA', '7', 'a', 'sA1'), (101, 'ÀÈÌÒÙÀÈA', '7', 'b', 'sA2'),"
            "(102, 'ÀÈÌÒÙÀÈB', '7', 'a', 'sB1')");
    ItemSource source(db);
    const int first = source.FirstItem("009");
    ASSERT_GE(first, 0);
    QList<QByteArray> read;
    for (const ItemSource::Item &item : source.ReadItems(first, first + 2)) {
        QByteArray subItems = item.record[ItemSource::ICategoria] + ":";
        for (const ItemSource::Record &sub : item.subItems)
            subItems += " " + sub[ItemSource::SDescrizione];
        read.append(subItems);
    }
    EXPECT_EQ(read, (QList<QByteArray>{"ÀÈÌÒÙÀÈA: sA1 sA2", "ÀÈÌÒÙÀÈB: sB1"}));
    // The key holds the whole code, padded by characters.
    EXPECT_EQ(ItemSource::ItemKey("ÀÈÌÒÙÀÈA", "7"), "ÀÈÌÒÙÀÈA7" + QByteArray(19, ' '));
    EXPECT_EQ(ItemSource::ItemKey("ÀÈ", "7"), "ÀÈ      7" + QByteArray(19, ' '));
    EXPECT_EQ(ItemSource::ItemKey("ÀÈÌÒÙÀÈAB", "7"), ItemSource::ItemKey("ÀÈÌÒÙÀÈA", "7"));
}

TEST_P(ItemSourceTest, TheCoverAndChapterPicturesGoByID)
{
    QList<QByteArray> expected;
    SqliteStatement st(db, "SELECT ARTICOLO FROM Voci WHERE CATEGORIA = '---' ORDER BY ID");
    while (st.Step())
        expected.append(st.ColumnText(0));
    ItemSource source(db);
    QList<QByteArray> codes;
    for (const ItemSource::Picture &picture : source.Pictures()) {
        codes.append(picture.code);
        EXPECT_EQ(picture.type, "png");
    }
    EXPECT_EQ(codes, expected);
    ASSERT_EQ(expected.size(), 2);
}

// Rowids at both ends of their range beside the rowids 2 to 999, all in
// one chapter, and sub-items at the ends too: every item is read once with
// its own fields and its own sub-items, whatever part of the items is read.
TEST(ItemSourceRowids, RowidsAtTheEndsOfTheirRangeAreReadAsAnyOther)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    SqliteDb db;
    db.Create(dir.filePath("Tariffa.trf"));
    db.Exec("CREATE TABLE Voci (ID INTEGER PRIMARY KEY, CATEGORIA TEXT, ARTICOLO TEXT, MANUFATTO TEXT, "
            "RIGA_EDIT TEXT, DESCRIZIONE TEXT, TIPO_ART BOOL_INT, U_M TEXT, PREZZO FLOAT, MANODOPERA FLOAT)");
    db.Exec("CREATE TABLE SottoVoci (ID INTEGER PRIMARY KEY, CATEGORIA TEXT, ARTICOLO TEXT, SOTTOART TEXT, "
            "DESCRIZIONE TEXT, U_M TEXT, PREZZO FLOAT, MANODOPERA FLOAT)");
    const QByteArray min = "(-9223372036854775807 - 1)", max = "9223372036854775807";
    db.Exec("WITH RECURSIVE n(i) AS (VALUES (2) UNION ALL SELECT i + 1 FROM n WHERE i < 999), "
            "ids(i) AS (SELECT i FROM n UNION ALL VALUES (" + min + "), (" + max + ")) "
            "INSERT INTO Voci (ID, CATEGORIA, ARTICOLO, MANUFATTO, DESCRIZIONE, TIPO_ART) "
            "SELECT i, 'A', printf('%020d', i), '001001001', 'd' || i, i IN (" + min + ", " + max + ", 500) "
            "FROM ids");
    // Item (by ID), sub-item ID, sub-item code.
    db.Exec("WITH s(item, ID, SOTTOART) AS (VALUES "
            "(" + min + ", " + max + ", 'a'), (" + min + ", " + min + ", 'b'), (" + min + ", 1, 'c'), "
            "(" + max + ", " + min + " + 1, 'a'), (" + max + ", " + max + " - 1, 'b'), (500, 2, 'a')) "
            "INSERT INTO SottoVoci (ID, CATEGORIA, ARTICOLO, SOTTOART, DESCRIZIONE) "
            "SELECT s.ID, 'A', v.ARTICOLO, s.SOTTOART, 's' || s.ID FROM s JOIN Voci v ON v.ID = s.item");

    ItemSource source(db);
    ASSERT_EQ(source.Count(), 1000);
    const int first = source.FirstItem("001001001");
    ASSERT_EQ(first, 0);
    const auto read = [&](int from, int end) {
        QList<QByteArray> items;
        for (const ItemSource::Item &item : source.ReadItems(from, end)) {
            QByteArray text = item.record[ItemSource::IId] + ":" + item.record[ItemSource::IDescrizione];
            for (const ItemSource::Record &sub : item.subItems)
                text += " " + sub[ItemSource::SDescrizione];
            items.append(text);
        }
        return items;
    };
    const QList<QByteArray> all = read(first, source.Count());
    ASSERT_EQ(all.size(), 1000);
    EXPECT_EQ(all.first(), "-9223372036854775808:d-9223372036854775808 s9223372036854775807 "
                           "s-9223372036854775808 s1");
    EXPECT_EQ(all[1], "2:d2");
    EXPECT_EQ(all[499], "500:d500 s2");
    EXPECT_EQ(all.last(), "9223372036854775807:d9223372036854775807 s-9223372036854775807 "
                          "s9223372036854775806");
    for (int i = 1; i < 999; ++i)
        EXPECT_TRUE(all[i].startsWith(QByteArray::number(i + 1) + ":d" + QByteArray::number(i + 1))) << i;
    // Parts that hold one end, both, or none read the same.
    for (const auto &[from, end] : {std::pair{0, 1}, {0, 2}, {998, 1000}, {999, 1000}, {1, 999}})
        EXPECT_EQ(read(from, end), all.mid(from, end - from)) << from << " " << end;
}

INSTANTIATE_TEST_SUITE_P(Schemas, ItemSourceTest,
                         ::testing::Values(Schema{"Declared", "VARCHAR(20)"}, Schema{"Untyped", ""},
                                           Schema{"CaseBlind", "VARCHAR(20) COLLATE NOCASE"}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace

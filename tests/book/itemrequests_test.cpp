// The read and recode requests through the book's command codes, on a
// small price list.

#include "apperror.h"
#include "bookfixture.h"

namespace {

class ItemRequestsTest : public BookFixture {
protected:
    void SetUp() override
    {
        BookFixture::SetUp();
        list->AddVoci({
            {"001", "A", "01.A01", "m", 10, "Voce uno"},
            {"001", "A", "01.A02", "m", 10, "Voce due"},
            {"002", "B", "02.B01", "m", 0, "Voce con sottovoci", true},
            {"002", "D", "03", "m", 55, "Voce con sottovoci a 55", true},
            {"003", "A", "DUP.1", "m", 111, "Doppia di A"},
            {"003", "B", "DUP.1", "m2", 222, "Doppia di B"},
        });
        list->AddSottoVoci({{"B", "02.B01", "a", "Sotto a", "kg", 7.5}, {"B", "02.B01", "b", "Sotto b", "kg", 8}});
        list->db.Exec("UPDATE Voci SET CAPITOLI='R01', SICUREZZA=3, INCIDENZA=1.5, IMATERIALI=2, INOLI=3, "
                      "ITRASPORTI=4, MANODOPERA=25.5 WHERE ARTICOLO='01.A01'");
        list->db.Exec("UPDATE SottoVoci SET CAPITOLI='S01', SICUREZZA=9, INCIDENZA=0.5, MANODOPERA=30 "
                      "WHERE SOTTOART='a'");
        OpenBook();
    }

    // aTmpVoce holding a key and "x" everywhere else.
    static void Key(const QByteArray &categoria, const QByteArray &articolo, const QByteArray &sottoArt,
                    const QByteArray &prezzo = "x")
    {
        aTmpVoce.fill("x");
        aTmpVoce[0] = categoria;
        aTmpVoce[12] = articolo;
        aTmpVoce[13] = sottoArt;
        aTmpVoce[3] = prezzo;
    }

    static QByteArray KeyText() { return aTmpVoce[0] + "/" + aTmpVoce[12] + "/" + aTmpVoce[13]; }
};

TEST_F(ItemRequestsTest, ReadingAnItemOrASubItem)
{
    // The row as the request writes it: "0" and empty texts where it has
    // nothing to say.
    auto expected = [](std::initializer_list<std::pair<int, QByteArray>> values, const QByteArray &key) {
        std::array<QByteArray, 33> row;
        for (int i : {1, 4, 10, 11, 19, 24, 25, 26, 28, 29, 30, 31, 32})
            row[i] = "0";
        const QList<QByteArray> parts = key.split('/');
        row[0] = parts[0];
        row[12] = parts[1];
        row[13] = parts[2];
        for (const auto &[i, v] : values)
            row[i] = v;
        return row;
    };

    Key("A", "01.A01", "");
    book->Send(BookCmdReadItem);
    EXPECT_EQ(aTmpVoce, expected({{3, "10"}, {5, "1,5"}, {6, "2"}, {7, "3"}, {8, "4"}, {9, "25,5"}, {18, "3"},
                                  {21, "Voce uno"}, {27, "R01"}},
                                 "A/01.A01/"));

    // A sub-item: its own price, shares and text, its item's description.
    Key("B", "02.B01", "a");
    book->Send(BookCmdReadItem);
    EXPECT_EQ(aTmpVoce, expected({{3, "7,5"}, {5, "0,5"}, {6, "0"}, {7, "0"}, {8, "0"}, {9, "30"}, {18, "9"},
                                  {21, "Voce con sottovoci"}, {23, "Sotto a"}, {27, "S01"}},
                                 "B/02.B01/a"));

    // A sub-item code of blanks reads the item alone; trailing blanks of
    // the key do not count.
    Key("A  ", "01.A01", "   ");
    book->Send(BookCmdReadItem);
    EXPECT_EQ(aTmpVoce[3], "10");
    EXPECT_EQ(aTmpVoce[23], "");
    EXPECT_EQ(KeyText(), "A  /01.A01/   ");
}

TEST_F(ItemRequestsTest, AKeyNotFoundIsEmptiedAndTheRestStays)
{
    struct Case {
        const char *name;
        QByteArray categoria, articolo, sottoArt;
    };
    const Case cases[] = {
        {"no such item", "A", "99.Z99", ""},
        {"a leading blank", " A", "01.A01", ""},
        {"no such sub-item", "B", "02.B01", "z"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Key(c.categoria, c.articolo, c.sottoArt);
        book->Send(BookCmdReadItem);
        EXPECT_EQ(KeyText(), "//");
        for (int i : {1, 2, 3, 21, 23, 27, 32})
            EXPECT_EQ(aTmpVoce[i], "x") << i;
    }
}

TEST_F(ItemRequestsTest, RecodingFindsTheItemByItsPrice)
{
    struct Case {
        const char *name;
        QByteArray articolo, prezzo, key;
    };
    const Case cases[] = {
        {"an item whose article begins the key's", "01.A01.001", "10", "A/01.A01/"},
        {"an item of that price with another article is passed over", "01.A02.005", "10", "A/01.A02/"},
        {"the very article", "01.A02", "10,0", "A/01.A02/"},
        {"a sub-item of that price", "02.B01.777", "7,5", "B/02.B01/a"},
        {"a price no row has", "01.A01", "123", "Q/01.A01/k"},
        {"an item with sub-items is no answer", "03", "55", "Q/03/k"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Key("Q", c.articolo, "k", c.prezzo);
        book->Send(BookCmdRecodeItem);
        EXPECT_EQ(KeyText(), c.key);
    }
    // The item block holds the item found.
    Key("Q", "02.B01", "", "8");
    book->Send(BookCmdRecodeItem);
    ASSERT_EQ(aBlocco.size(), 1);
    EXPECT_EQ(aBlocco[0][1], "02.B01");
    EXPECT_EQ(aBlocco[0][2], "b");
    EXPECT_EQ(aBlocco[0][26], "Sotto b");
    // The item of that price, not the first item of its article.
    Key("Q", "DUP.1", "", "222");
    book->Send(BookCmdRecodeItem);
    EXPECT_EQ(KeyText(), "B/DUP.1/");
    ASSERT_EQ(aBlocco.size(), 1);
    EXPECT_EQ(aBlocco[0][0] + " " + aBlocco[0][18] + " " + aBlocco[0][25], "B 222 Doppia di B");

    // A price that is no number raises the conversion error.
    Key("A", "01.A01", "", "dieci");
    EXPECT_THROW(book->Send(BookCmdRecodeItem), AppError);
    EXPECT_EQ(KeyText(), "A/01.A01/");
}

} // namespace

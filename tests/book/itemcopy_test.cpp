/*
 * Tests copying an item or sub-item from the book to the clipboard with MnuCopiaVoceClick.
 * ItemCopyTest fills a price list, opens the book and sets column 3 of the left page just wide
 * enough for "Scavo di sbancamento ", and of the right page twice that. Point puts a single item
 * row on a page, makes it current and makes that page active; Copy then runs the copy and reads
 * back the clipboard. SettingsGuard puts the global display settings back after each test.
 * ItemCopyErrorTest closes the price list's database once the book is open, so the copy fails.
 */
#include "bookfixture.h"
#include "fakenotifier.h"

#include <QClipboard>
#include <QGuiApplication>

namespace {

// At the left page's width this wraps into two lines, "Scavo  di sbancamento" and "eseguito a
// mano".
const QByteArray Scavo = "Scavo di sbancamento eseguito a mano";

// The display settings that the tests change, put back afterwards.
class SettingsGuard {
public:
    // Writes back the values the members captured when the guard was built; in a fixture, that is
    // before SetUp changes them.
    ~SettingsGuard()
    {
        nCodificaVoci = m_codifica;
        nMostraVoce = m_show.nMostraVoce;
        nMostraRighe = m_show.nMostraRighe;
        nMostraRigheCome = m_show.nMostraRigheCome;
    }

private:
    int32_t m_codifica = nCodificaVoci;
    ShowSettings m_show = ShowSettings::Current();
};

// As UTF-8 bytes, so expectations can hold the euro sign as bytes.
QByteArray Clipboard()
{
    return QGuiApplication::clipboard()->text().toUtf8();
}

class ItemCopyTest : public BookFixture {
protected:
    void SetUp() override
    {
        BookFixture::SetUp();
        nCodificaVoci = 0;
        nMostraRighe = 6;
        nMostraRigheCome = 1;
        list->AddNumberedCapitoli(3);
        QByteArray longText;
        for (int i = 0; i < 60; ++i)
            longText += "parola" + QByteArray::number(i) + " ";
        // A A1 and B A1 share an article in two categories, and only B's has sub-items. T1 has the
        // unit TESTO and L1 a 60-word text.
        list->AddVoci({
            {"001", "A", "A1", "m2", 12.5, Scavo, false, 30},
            {"001", "B", "A1", "m3", 0, Scavo, true, 0},
            {"001", "A", "01", "m", 1, "Uno", false, 0, "[A 1.01.1] Scavo"},
            {"001", "A", "02", "m", 1, "Due", false, 0, "Scavo [B]"},
            {"001", "A", "TOS5", "m", 1, "Tre", false, 0, "[TOS 5] Scavo"},
            {"001", "A", "T1", "TESTO", 0, "Avvertenze generali", false, 0},
            {"001", "A", "L1", "m", 1, longText, false, 0},
        });
        list->AddSottoVoci({
            {"B", "A1", "01", "fino a 1 m", "m3", 8, 0},
            {"B", "A1", "02", "fino a 2 m", "m3", 1234.5, 0},
        });
        OpenBook();
        // Wide enough for "Scavo di sbancamento" and the blank after it:
        // the first line gets one blank more in its first gap.
        width = book->PageMeasurer().TextWidth("Scavo di sbancamento ");
        // Without this the second line could wrap again, and the expected copies would have more
        // than two description lines.
        ASSERT_LT(book->PageMeasurer().TextWidth("eseguito a mano"), width);
        book->StringGridLibroLeft->SetColWidth(3, width);
        // Twice the width, so a copy laid out at the right page's width would fit the description
        // on one line.
        book->StringGridLibroRight->SetColWidth(3, 2 * width);
        QGuiApplication::clipboard()->setText("prima");
    }

    // The active page's current row shows the item (or sub-item).
    void Point(const QByteArray &categoria, const QByteArray &articolo, const QByteArray &sottoart = {},
               int side = 1)
    {
        PageGrid *grid = side == 1 ? book->StringGridLibroLeft : book->StringGridLibroRight;
        BookRow row;
        row[BookCell::Categoria] = categoria;
        row[BookCell::Articolo] = articolo;
        row[BookCell::Sottoart] = sottoart;
        // "0" marks an item row; a row of type "1" is an index entry and selects no item.
        row[BookCell::Tipo] = "0";
        grid->SetRowCount(2);
        grid->SetCells(1, row);
        grid->SetRow(1);
        // Set last; the copy reads the current row of the active side's grid.
        book->ActiveSide = side;
    }

    QByteArray Copy(const QByteArray &categoria, const QByteArray &articolo, const QByteArray &sottoart = {},
                    int side = 1)
    {
        Point(categoria, articolo, sottoart, side);
        book->MnuCopiaVoceClick();
        return Clipboard();
    }

    SettingsGuard settings;
    int width = 0;
};

TEST_F(ItemCopyTest, AnItem)
{
    EXPECT_EQ(Copy("A", "A1"), "[A1]\n"
                               "Scavo  di sbancamento\n"
                               "eseguito a mano\n"
                               "[UM: m2] [PREZZO: \xE2\x82\xAC. 12,50] [MO: 30,00%]");
}

// "1.234,50" shows the thousands dot and the decimal comma.
TEST_F(ItemCopyTest, ASubItemAtTheLeftPagesWidth)
{
    // The right page is active; the layout still takes the left page's width.
    EXPECT_EQ(Copy("B", "A1", "02", 2), "[A1 02]\n"
                                        "Scavo  di sbancamento\n"
                                        "eseguito a mano\n"
                                        "[02] fino a 2 m\n"
                                        "[UM: m3] [PREZZO: \xE2\x82\xAC. 1.234,50] [MO: 0,00%]");
}

TEST_F(ItemCopyTest, CodeLine)
{
    struct Case {
        int codifica;
        const char *articolo;
        const char *line;
    };
    const Case cases[] = {
        {1, "01", "[A 1.01.1]"}, // the heading's bracketed code
        {0, "01", "[01]"},
        {1, "02", "[02]"},       // a heading that does not begin with one
        {1, "TOS5", "[TOS5]"},   // articles beginning "TOS" keep their code
        {1, "A1", "[A1]"},       // no heading at all
    };
    for (const Case &c : cases) {
        // Only the first line is compared: the code line that nCodificaVoci picks.
        nCodificaVoci = c.codifica;
        EXPECT_EQ(Copy("A", c.articolo).split('\n').first(), c.line) << c.articolo << " " << c.codifica;
    }
}

TEST_F(ItemCopyTest, ACutDescriptionKeepsItsFirstAndLastLines)
{
    nMostraVoce = 3;
    nMostraRighe = 4;
    nMostraRigheCome = 1;
    // The copy is laid out as JustText with {3, 4, 2}, and nMostraRigheCome is still 1 afterwards.
    const QByteArrayList copied = Copy("A", "L1").split('\n');
    EXPECT_EQ(nMostraRigheCome, 1);

    QByteArray longText;
    for (int i = 0; i < 60; ++i)
        longText += (i ? " " : "") + ("parola" + QByteArray::number(i));
    const JustLines whole = JustText(longText, {}, width, book->PageMeasurer(), 0, true);
    const JustLines firstAndLast = JustText(longText, {}, width, book->PageMeasurer(), 0, false, {3, 4, 2});
    ASSERT_GT(whole.size(), 6);
    // This makes sure the third value changes the layout, so the comparison below tells a layout
    // made with 2 from one made with 1.
    ASSERT_NE(firstAndLast, JustText(longText, {}, width, book->PageMeasurer(), 0, false, {3, 4, 1}));
    // Three head lines, the third cut, and the last line.
    ASSERT_EQ(firstAndLast.size(), 4);
    EXPECT_TRUE(firstAndLast[2].endsWith("... "));
    EXPECT_EQ(firstAndLast[3], whole.last());
    // Drops the code line and the closing unit and price line.
    EXPECT_EQ(copied.mid(1, copied.size() - 2), firstAndLast);

    // The whole-item flag copies every line.
    book->FullItemFlag = true;
    const QByteArrayList full = Copy("A", "L1").split('\n');
    EXPECT_EQ(full.mid(1, full.size() - 2), whole);
    EXPECT_EQ(nMostraRigheCome, 1);
}

TEST_F(ItemCopyTest, ATextRowWithoutPrice)
{
    EXPECT_EQ(Copy("A", "T1"), "[T1]\nAvvertenze generali\n[UM: TESTO] [PREZZO: \xE2\x82\xAC. 0,00] [MO: 0,00%]");
}

TEST_F(ItemCopyTest, NothingFoundCopiesNothing)
{
    // "prima" is the clipboard text set in SetUp; a key that finds nothing leaves it there.
    EXPECT_EQ(Copy("A", "ZZ"), "prima");
    EXPECT_EQ(Copy("B", "A1", "09"), "prima");
    EXPECT_TRUE(aBlocco.isEmpty());
}

// A price list whose Analisi table lacks a column that the block reads.
class ItemCopyErrorTest : public BookFixture {
protected:
    SettingsGuard settings;

    void SetUp() override
    {
        BookFixture::SetUp();
        list->AddNumberedCapitoli(3);
        list->AddVoci({{"001", "A", "A1", "m2", 12.5, Scavo, false, 30}});
        list->db.Exec("INSERT INTO Analisi (CATEGORIA, ARTICOLO, SOTTOART) VALUES ('A', 'A1', '')");
        OpenBook();
        // The file cannot be read any more once the items are in memory:
        // reading the analysis fails.
        book->Db.SQL3CTariffa.Close();
    }
};

TEST_F(ItemCopyErrorTest, AnErrorLeavesClipboardAndSettingsAsTheyWere)
{
    // Records each notification shown; the failure must give exactly one warning.
    FakeNotifier notifier;
    nMostraVoce = 3;
    nMostraRighe = 4;
    // Set before the copy, so a failed copy can be seen to leave nMostraRigheCome as it was.
    nMostraRigheCome = 1;
    QGuiApplication::clipboard()->setText("prima");
    BookRow row;
    row[BookCell::Categoria] = "A";
    row[BookCell::Articolo] = "A1";
    row[BookCell::Tipo] = "0";
    book->StringGridLibroLeft->SetRowCount(2);
    book->StringGridLibroLeft->SetCells(1, row);
    book->StringGridLibroLeft->SetRow(1);
    book->ActiveSide = 1;

    book->MnuCopiaVoceClick();
    EXPECT_EQ(Clipboard(), "prima");
    EXPECT_EQ(nMostraRigheCome, 1);
    ASSERT_EQ(notifier.shown.size(), 1);
    EXPECT_EQ(notifier.shown[0].kind, FakeNotifier::Kind::Warning);
    EXPECT_TRUE(aBlocco.isEmpty());
}

} // namespace

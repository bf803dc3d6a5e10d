#include "bookfixture.h"
#include "dates.h"

#include <QClipboard>
#include <QDateTime>
#include <QGuiApplication>
#include <QMouseEvent>

namespace {

// The block as "index=text" for the indexes that hold something other than
// "0", in order.
QStringList Filled(const TextRow &block)
{
    QStringList filled;
    for (int i = 0; i < block.size(); ++i) {
        if (!block[i].isEmpty() && block[i] != "0" && i != 4)
            filled.append(QStringLiteral("%1=%2").arg(i).arg(QString::fromUtf8(block[i])));
    }
    return filled;
}

class ItemBlockTest : public BookFixture {
protected:
    void SetUp() override
    {
        BookFixture::SetUp();
        host.title = QStringLiteral("Librenza - PUGLIA 2023.trf");
        list->AddNumberedCapitoli(3);
        list->AddVoci({
            {"001", "A", "01", "m", 12.5, "Scavo a sezione aperta", false, 30, "[A 1.01.1] Scavo"},
            {"001", "A", "02", "m3", 0, "Scavo con sottovoci", true, 0, "Scavo"},
            {"001", "A", "03", "kg", 12, "Ferro", false, 0},
            {"001", "A", "04", "kg", 1, "Rete", false, 0},
        });
        list->AddSottoVoci({
            {"A", "02", "01", "fino a 1 m", "m3", 8, 0},
            {"A", "02", "02", "fino a 2 m", "m3", 9.5, 12.25},
        });
        list->db.Exec("UPDATE Voci SET SICUREZZA=3, INCIDENZA=12.5, IMATERIALI=40, INOLI=0, ITRASPORTI=1.25 "
                      "WHERE ARTICOLO='01'");
        list->db.Exec("UPDATE SottoVoci SET CAPITOLI='TOS23_', INCIDENZA=2 WHERE SOTTOART='02'");
        // Lines of A 01 stored with a sub-item code of three blanks, of the
        // sub-items of A 02, and of another item in between.
        list->db.Exec("INSERT INTO Analisi (CATEGORIA, ARTICOLO, SOTTOART, TIPO_COSTI, COSTO, RIGA_EDIT, "
                      "DESCRIZIONE, U_M, UNITA, TEMPI, QUANTITA, PREZZO, SCONTO, APP_SCONTO, IMPORTO, TIPO, UGOMME) "
                      "VALUES ('A', '01', '   ', 'MO', 'OP1', 'r1', 'Operaio', 'h', 2, 1.5, 0.25, 30.1, 0, 1, 7.525, 3, 4),"
                      "('A', '01', '   ', 'MA', 'M1', '', 'Sabbia', 'm3', 1, 0, 2, 10, 5, 0, 20, 0, NULL),"
                      "('A', '03', '', 'MA', 'M2', '', 'Tondino', 'kg', 1, 0, 1, 1, 0, 0, 1, 0, 0),"
                      "('A', '02', '01', 'MA', 'M3', '', 'Scavo 1', 'm3', 1, 0, 1, 8, 0, 0, 8, 0, 0),"
                      "('A', '02', '02', 'MA', 'M4', '', 'Scavo 2', 'm3', 1, 0, 1, 9.5, 0, 0, 9.5, 0, 0),"
                      "('A', '01', '', 'MA', 'M5', '', 'Staccata', 'm3', 1, 0, 1, 1, 0, 0, 1, 0, 0)");
        OpenBook();
        aTaglia = {TextRow(33)};
    }

    // Analisi lines as "key code description".
    static QStringList Analisi()
    {
        QStringList lines;
        for (const TextRow &row : aBloccoAnalisi)
            lines.append(QString::fromUtf8(row[0] + " " + row[2] + " " + row[4]));
        return lines;
    }
};

TEST_F(ItemBlockTest, ItemWithoutSubItems)
{
    const QDateTime before = QDateTime::currentDateTime();
    ASSERT_TRUE(book->UfcSearchVoce("A", "01", ""));
    const QDateTime after = QDateTime::currentDateTime();

    ASSERT_EQ(aBlocco.size(), 1);
    EXPECT_TRUE(aTaglia.isEmpty());
    const TextRow &block = aBlocco[0];
    ASSERT_EQ(block.size(), 33);
    EXPECT_EQ(Filled(block), (QStringList{
        "0=A", "1=01", "18=12,5", "24=[A 1.01.1] Scavo", "25=Scavo a sezione aperta", "27=m", "28=12,5", "29=30",
        "32=<CAPITOLI>PUG23_</CAPITOLI><SICUREZZA>3</SICUREZZA><INCIDENZA>12,5</INCIDENZA><IMATERIALI>40</IMATERIALI>"
        "<INOLI>0</INOLI><ITRASPORTI>1,25</ITRASPORTI><MO>30</MO>",
    }));
    for (int i : {5, 16, 19, 20, 22, 23, 30})
        EXPECT_EQ(block[i], "0") << i;
    for (int i : {2, 3, 6, 15, 17, 21, 26, 31})
        EXPECT_EQ(block[i], "") << i;
    // Today's date, and the moment of the fill.
    const QByteArray today = before.date().toString("dd/MM/yyyy").toUtf8();
    EXPECT_TRUE(block[4] == today || block[4] == after.date().toString("dd/MM/yyyy").toUtf8()) << block[4].constData();
    EXPECT_EQ(DToC(nLastCopy), block[4]);

    // The lines stored with three blanks as their sub-item code, in the
    // table's order, up to the first line of another item.
    EXPECT_EQ(Analisi(), (QStringList{"A01 OP1 Operaio", "A01 M1 Sabbia"}));
    const TextRow &line = aBloccoAnalisi[0];
    ASSERT_EQ(line.size(), 25);
    EXPECT_EQ(line, (TextRow{"A01", "MO", "OP1", "r1", "Operaio", "h", "2", "1,5", "0,25", "30,1", "0", "1", "7,525",
                             "3", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "4"}));
}

TEST_F(ItemBlockTest, SubItems)
{
    // A sub-item row: code, texts, unit, price and shares of the sub-item,
    // heading and description of its item.
    ASSERT_TRUE(book->UfcSearchVoce("A", "02", "02"));
    ASSERT_EQ(aBlocco.size(), 1);
    EXPECT_EQ(Filled(aBlocco[0]), (QStringList{
        "0=A", "1=02", "2=02", "18=9,5", "24=Scavo", "25=Scavo con sottovoci", "26=fino a 2 m", "27=m3", "28=2",
        "29=12,25",
        "32=<CAPITOLI>TOS23_</CAPITOLI><SICUREZZA>0</SICUREZZA><INCIDENZA>2</INCIDENZA><IMATERIALI>0</IMATERIALI>"
        "<INOLI>0</INOLI><ITRASPORTI>0</ITRASPORTI><MO>12,25</MO>",
    }));
    EXPECT_EQ(Analisi(), (QStringList{"A0202 M4 Scavo 2"}));

    // The item's own row (no sub-item code, blank or empty): its first
    // sub-item, with that sub-item's analysis.
    for (const QByteArray sub : {"", "   "}) {
        aTaglia = {TextRow(33)};
        ASSERT_TRUE(book->UfcSearchVoce("A", "02", sub));
        ASSERT_EQ(aBlocco.size(), 1);
        EXPECT_TRUE(aTaglia.isEmpty());
        const TextRow &block = aBlocco[0];
        EXPECT_EQ(block[2], "01");
        EXPECT_EQ(block[26], "fino a 1 m");
        EXPECT_EQ(block[27], "m3");
        EXPECT_EQ(block[18], "8");
        EXPECT_EQ(Analisi(), (QStringList{"A0201 M3 Scavo 1"}));
    }
}

TEST_F(ItemBlockTest, WithoutAnalysisLines)
{
    ASSERT_TRUE(book->UfcSearchVoce("A", "01", ""));
    ASSERT_TRUE(book->UfcSearchVoce("A", "04", ""));
    ASSERT_EQ(aBlocco.size(), 1);
    EXPECT_EQ(aBlocco[0][1], "04");
    EXPECT_TRUE(aBloccoAnalisi.isEmpty());
    // A whole price has no decimals.
    ASSERT_TRUE(book->UfcSearchVoce("A", "03", ""));
    EXPECT_EQ(aBlocco[0][18], "12");
}

TEST_F(ItemBlockTest, WhatIsNotFoundLeavesTheBlockEmpty)
{
    struct Case {
        const char *categoria, *articolo, *sottoart;
    };
    const Case cases[] = {
        {"A", "99", ""},   // no such item
        {"B", "01", ""},   // the article in another category
        {"A", "02", "09"}, // no such sub-item
        {"", "", ""},
        {"SPONSOR", "S1", ""},
    };
    for (const Case &c : cases) {
        ASSERT_TRUE(book->UfcSearchVoce("A", "01", ""));
        aTaglia = {TextRow(33)};
        EXPECT_FALSE(book->UfcSearchVoce(c.categoria, c.articolo, c.sottoart)) << c.articolo;
        EXPECT_TRUE(aBlocco.isEmpty()) << c.articolo;
        EXPECT_TRUE(aBloccoAnalisi.isEmpty()) << c.articolo;
        EXPECT_TRUE(aTaglia.isEmpty()) << c.articolo;
    }
}

TEST_F(ItemBlockTest, ActiveGridsCurrentRow)
{
    // The left page shows A 01, the right page the second sub-item of A 02.
    auto show = [](PageGrid *grid, const BookRow &row) {
        grid->SetRowCount(3);
        grid->SetCells(2, row);
        grid->SetRow(2);
    };
    BookRow item, sub, index;
    item[BookCell::Categoria] = sub[BookCell::Categoria] = "A";
    item[BookCell::Articolo] = "01";
    sub[BookCell::Articolo] = "02";
    sub[BookCell::Sottoart] = "02";
    item[BookCell::Tipo] = sub[BookCell::Tipo] = "0";
    show(book->StringGridLibroLeft, item);
    show(book->StringGridLibroRight, sub);

    book->ActiveSide = 1;
    EXPECT_TRUE(book->SelectVoce());
    ASSERT_EQ(aBlocco.size(), 1);
    EXPECT_EQ(aBlocco[0][1] + aBlocco[0][2], "01");
    book->ActiveSide = 2;
    EXPECT_TRUE(book->SelectVoce());
    ASSERT_EQ(aBlocco.size(), 1);
    EXPECT_EQ(aBlocco[0][1] + aBlocco[0][2], "0202");

    // An index entry, even one whose code is an article: no item.
    index[BookCell::Articolo] = "01";
    index[BookCell::Tipo] = "1";
    show(book->StringGridLibroRight, index);
    EXPECT_FALSE(book->SelectVoce());
    EXPECT_TRUE(aBlocco.isEmpty());
}

// Two items of the same article in two categories, the second so long that
// it is split between pages and goes on over the last page of its chapter,
// and a chapter after it.
class SplitItemTest : public BookFixture {
protected:
    void SetUp() override
    {
        BookFixture::SetUp();
        list->AddNumberedCapitoli(3);
        QByteArray longText;
        for (int i = 0; i < 80; ++i)
            longText += "parola" + QByteArray::number(i) + " ";
        list->AddVoci({
            {"001", "A", "DUP.1", "m", 111, "Corta", false, 0},
            {"001", "B", "DUP.1", "m2", 222, longText, false, 0},
            {"002", "C", "X1", "kg", 3, "Altra", false, 0},
        });
        list->db.Exec("INSERT INTO Analisi (CATEGORIA, ARTICOLO, SOTTOART, COSTO, DESCRIZIONE) VALUES "
                      "('A', 'DUP.1', '', 'CA', 'di A'), ('B', 'DUP.1', '', 'CB', 'di B')");
        OpenBook();
        for (PageGrid *grid : {book->StringGridLibroLeft, book->StringGridLibroRight})
            grid->resize(400, 35 + 10 * book->LineHeight); // ten lines a page
    }

    // The block's category, article, price and analysis line.
    static QByteArray Block()
    {
        if (aBlocco.size() != 1 || aBloccoAnalisi.size() != 1)
            return "no block";
        return aBlocco[0][0] + " " + aBlocco[0][1] + " " + aBlocco[0][18] + " " + aBloccoAnalisi[0][2];
    }
};

TEST_F(SplitItemTest, FoundByItsCategory)
{
    book->LoadeBook("001", "R", 0);
    PageGrid *grid = book->StringGridLibroRight;
    book->ActiveSide = 2;
    QByteArrayList parts;
    for (int page = 0; page < book->BookPages.size(); ++page) {
        book->CurPage = page;
        book->UfcLoadPagina(grid);
        for (int row = 1; row < grid->RowCount(); ++row) {
            const QByteArray part = grid->Cell(BookCell::Categoria, row);
            if (!part.startsWith("VOCEPART"))
                continue;
            parts.append(part);
            grid->SetRow(row);
            EXPECT_TRUE(book->SelectVoce()) << part.constData();
            EXPECT_EQ(Block(), "B DUP.1 222 CB") << part.constData();
        }
    }
    EXPECT_TRUE(parts.contains("VOCEPART1"));
    EXPECT_TRUE(parts.contains("VOCEPART2"));
}

// Chapter 002 opened, the last page of 001 is kept on its left, beginning
// with the rest of B's item.
TEST_F(SplitItemTest, TheRestOfAnItemOnAKeptPageIsThatItem)
{
    OpenChapter("002");
    // The kept page made active, its first row current.
    book->sbtnIndietroClick(true);
    QGuiApplication::clipboard()->setText("prima");
    PageGrid *left = book->StringGridLibroLeft;
    ASSERT_EQ(book->ActiveSide, 1);
    ASSERT_GT(left->RowCount(), 1);
    left->SetRow(1);
    ASSERT_EQ(left->Cell(BookCell::Articolo, 1), "DUP.1");
    // Drawn as the rest of a row, without its code; the book row keeps
    // its category.
    EXPECT_EQ(left->Cell(BookCell::Categoria, 1), "VOCEPART2");
    EXPECT_TRUE(book->GridCellPlan(*left, 2, 1, left->CellRect(2, 1), Qt::white).isEmpty());
    const int bookRow = left->RowLines(1).bookRow;
    ASSERT_GE(bookRow, 0);
    EXPECT_EQ(book->BookRows[bookRow][BookCell::Categoria], "B");

    // The block, the copy and a drag all take B's item.
    EXPECT_TRUE(book->SelectVoce());
    EXPECT_EQ(Block(), "B DUP.1 222 CB");

    aBlocco.clear();
    book->MnuCopiaVoceClick();
    const QByteArray copied = QGuiApplication::clipboard()->text().toUtf8();
    EXPECT_TRUE(copied.startsWith("[DUP.1]\nparola0 ")) << copied.constData();
    EXPECT_TRUE(copied.endsWith("[UM: m2] [PREZZO: \xE2\x82\xAC. 222,00] [MO: 0,00%]")) << copied.constData();

    aBlocco.clear();
    const QPointF at = left->CellRect(3, 1).center();
    QMouseEvent move(QEvent::MouseMove, at, left->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    book->StringGridMouseMove(left, &move);
    EXPECT_EQ(Block(), "B DUP.1 222 CB");
}

} // namespace

#include "apperror.h"
#include "bookfixture.h"
#include "bracketcode.h"

namespace {

// A row as its kind and the cells that tell it: "break 14=001", "sponsor 12=0",
// "index 8=002 10=T2", "item 8=1 11=m 12=1,00 13=---", "sub 9=a 12=0,00".
QString Describe(const BookRow &row)
{
    QString kind = IsPageBreak(row) ? "break" : IsFullPageSponsor(row) ? "sponsor" : IsSponsor(row) ? "banner"
                   : row[BookCell::Tipo] == "0" ? (row[BookCell::Sottoart].isEmpty() ? "item" : "sub")
                                                : "index";
    for (int cell : {2, 8, 9, 11, 12, 13, 14}) {
        if (!row[cell].isEmpty() && !(cell == 8 && kind == "sponsor"))
            kind += QStringLiteral(" %1=%2").arg(cell).arg(QString::fromUtf8(row[cell]));
    }
    return kind;
}

QStringList Rows(const TBoock &book)
{
    QStringList rows;
    for (const BookRow &row : book.BookRows)
        rows.append(Describe(row));
    return rows;
}

QString Pages(const TBoock &book)
{
    QStringList pages;
    for (const BookPage &p : book.BookPages)
        pages.append(QStringLiteral("%1:%2.%3-%4.%5").arg(p.number).arg(p.firstRow).arg(p.firstLine).arg(p.lastRow).arg(p.lastLine));
    return pages.join(' ');
}

class LoadeBookTest : public BookFixture {
protected:
    void SetUp() override
    {
        BookFixture::SetUp();
        list->AddNumberedCapitoli(2997);
    }

    void OpenLarge()
    {
        OpenBook();
        for (PageGrid *grid : {book->StringGridLibroLeft, book->StringGridLibroRight})
            grid->resize(400, 35 + 10 * book->LineHeight); // ten lines a page
    }
};

TEST_F(LoadeBookTest, BookStartWithCoverSponsors)
{
    list->AddPicture("<TITOLO>", "png", PictureBytes("PNG"));
    list->AddPicture("001", "jpg", PictureBytes("JPG"));
    list->AddPicture("<TITOLO>", "png", "not a picture"); // passed over, code and all
    list->AddPicture("<TITOLO>", "gif2", PictureBytes("PNG")); // type not accepted
    list->AddPicture("<TITOLO>", "jpg", PictureBytes("JPG"));
    list->AddVoci({{"001", "A", "1"}, {"002", "A", "2"}, {"003", "A", "3"}, {"004", "A", "4"}, {"005", "A", "5"}});
    OpenLarge();
    EXPECT_EQ(book->SponsorCodes, (QList<QByteArray>{"<TITOLO>", "001", "<TITOLO>"}));
    EXPECT_EQ(book->iCapitoli.Count(), 3);

    Command(BookCmdActivate);
    EXPECT_TRUE(lActivateCerca);
    EXPECT_EQ(Rows(*book), (QStringList{"sponsor 12=0", "sponsor 12=2", "index 8=001", "index 8=002", "index 8=003",
                                        "index 8=004", "index 8=005", "break"}));
    EXPECT_EQ(Pages(*book), "1:0.0-0.0 2:1.0-1.0 3:2.0-6.0");
    EXPECT_EQ(book->CurPage, 1);
    EXPECT_EQ(book->ActiveSide, 2);
    EXPECT_EQ(book->TrackBarPagine.Max(), 2);

    // A second activation for the same opening does nothing.
    book->BookRows.clear();
    Command(BookCmdActivate);
    EXPECT_TRUE(book->BookRows.isEmpty());
}

TEST_F(LoadeBookTest, BookStartWithoutSponsorsShowsTheIndexOnTheLeft)
{
    list->AddVoci({{"001", "A", "1"}, {"002", "A", "2"}});
    OpenLarge();
    Command(BookCmdActivate);
    EXPECT_EQ(Pages(*book), "1:0.0-1.0");
    EXPECT_EQ(book->CurPage, 0);
    EXPECT_EQ(book->ActiveSide, 1);
}

TEST_F(LoadeBookTest, LongIndexGoesOnToTheNextPage)
{
    QList<FixtureItem> items;
    for (int i = 1; i <= 25; ++i)
        items.append({QByteArray::number(i).rightJustified(3, '0'), "A", QByteArray::number(i)});
    list->AddVoci(items);
    OpenLarge();
    Command(BookCmdActivate);
    EXPECT_EQ(Pages(*book), "1:0.0-9.0 2:10.0-19.0 3:20.0-24.0");
    // The index's next page shows on the right, so turning on reaches it.
    EXPECT_EQ(book->ActiveSide, 1);
    EXPECT_EQ(book->StringGridLibroRight->RowCount(), 11);
    book->sbtnAvantiClick(false);
    EXPECT_EQ(book->ActiveSide, 2);
    EXPECT_EQ(book->StringGridLibroRight->Cell(BookCell::Articolo, 1), "011");
}

TEST_F(LoadeBookTest, TheKeptPageStaysOnePage)
{
    // Chapter 001 ends with an item longer than a page; the next chapter
    // keeps only the lines of it that its last page showed.
    QByteArray words;
    for (int i = 0; i < 400; ++i)
        words += "parola" + QByteArray::number(i) + " ";
    FixtureItem item{"001", "A", "1"};
    item.descrizione = words;
    list->AddVoci({item, {"002", "A", "2"}});
    OpenLarge();
    book->LoadeBook("001", "R", 0);
    const BookPage last = book->BookPages.last();
    ASSERT_GT(last.firstLine, 0) << "the item goes over several pages";
    book->LoadeBook("002", "R", 0);
    ASSERT_EQ(book->BookPages.size(), 2);
    EXPECT_EQ(book->BookPages[0].lastLine, last.lastLine - last.firstLine);
    EXPECT_EQ(book->BookRows[book->BookPages[1].firstRow][BookCell::Articolo], "2");
}

TEST_F(LoadeBookTest, ChaptersWithAndWithoutSubChapters)
{
    list->AddPicture("001", "png", PictureBytes("PNG"));
    list->AddPicture("009", "png", PictureBytes("PNG"));
    list->AddVoci({{"001001", "A", "1"}, {"001002", "A", "2"}, {"002", "A", "3"}, {"003001002", "A", "4"}});
    OpenLarge();
    Command(BookCmdActivate); // the book start: the index of level 1 on the left

    // A level-1 chapter with sub-chapters: its sponsor page and the index of
    // its sub-chapters, after the page kept from the book start.
    book->LoadeBook("001", "R", 99);
    EXPECT_EQ(Rows(*book), (QStringList{"index 8=001", "index 8=002", "index 8=003", "break 14=001", "sponsor 12=0 14=001",
                                        "index 8=001001 14=001", "index 8=001002 14=001", "break 14=001"}));
    EXPECT_EQ(Pages(*book), "1:0.0-2.0 2:4.0-4.0 3:5.0-6.0");
    EXPECT_EQ(book->CurPage, 1);
    EXPECT_EQ(book->ActiveSide, 2);

    // A level-1 chapter without sub-chapters, sponsors only for others: its
    // items after a page break, no index entry.
    book->LoadeBook("002", "R", 0);
    EXPECT_EQ(Rows(*book).mid(2), (QStringList{"break 14=002", "break 14=002", "item 8=3 11=m 12=1,00 13=--- 14=002"}));

    // A level-3 chapter loads its items directly.
    book->LoadeBook("003001002", "R", 99);
    EXPECT_EQ(Rows(*book).last(), "item 8=4 11=m 12=1,00 13=--- 14=003001002");
}

TEST_F(LoadeBookTest, FirstChapterLoadLeavesTheLeftPageBlank)
{
    list->AddVoci({{"001", "A", "1"}});
    OpenLarge();
    book->LoadeBook("001", "R", 0);
    EXPECT_EQ(Rows(*book), (QStringList{"break 14=001", "item 8=1 11=m 12=1,00 13=--- 14=001"}));
    EXPECT_EQ(Pages(*book), "1:0.0-0.0 2:1.0-1.0");
    EXPECT_EQ(book->CurPage, 1);
    EXPECT_EQ(book->ActiveSide, 2);
}

TEST_F(LoadeBookTest, ItemAndSubItemCells)
{
    list->AddVoci({
        {"001", "A", "01", "m", 12.5, {}, false, 0, "[A 1.01.1] Scavo"},
        {"001", "A", "02", "m", 0, {}, false, 0},
        {"001", "A", "03", "TESTO", 0, {}, true, 0},
        {"001", "A", "04", "mq", 9, {}, true, 0},
        {"001", "A", "TOS5", "m", 2, {}, false, 31.5, "[NONE]"},
        {"001", "B", "06", "BANNER", 0},
        {"001", "B", "07", "BANNER2", 0},
        {"001", "C", "08", "cad", 0, {}, true, 0, "[C 1.08] Pozzo"},
    });
    list->AddSottoVoci({
        {"A", "04", "b", "seconda", "mq", 1234.5, 25},
        {"A", "04", "a", "prima", "mq", 0, 0},
        {"A", "03", "x", "sotto testo", "m", 3},
        {"A", "040", "z", "altra voce", "m", 3},
        {"A", "04", "c", "banner", "BANNER1"},
        {"C", "08", "   ", "Pozzo", "cad", 1277.52}, // the item's own price
        {"C", "08", "a", "al metro", "m", 52.06},
    });
    OpenLarge();
    book->LoadeBook("001", "R", 0);
    EXPECT_EQ(Rows(*book).mid(1), (QStringList{
        "item 2=A 1.01.1 8=01 11=m 12=12,50 13=--- 14=001",
        "item 8=02 11=m 14=001",
        "item 8=03 11=TESTO 14=001",
        "sub 8=03 9=x 11=m 12=3,00 13=--- 14=001",
        "item 8=04 14=001",
        "sub 8=04 9=a 11=mq 12=0,00 13=--- 14=001",
        "sub 8=04 9=b 11=mq 12=1.234,50 13=25,00 14=001",
        "banner 8=S1 9=c 13=5 14=001",
        "item 8=TOS5 11=m 12=2,00 13=31,50 14=001",
        "banner 8=S 13=6 14=001",
        "banner 8=S2 13=7 14=001",
        "item 2=C 1.08 8=08 14=001",
        "sub 2=C 1.08 8=08 9=    11=cad 12=1.277,52 13=--- 14=001", // by its item's printed code
        "sub 8=08 9=a 11=m 12=52,06 13=--- 14=001",
    }));
}

// A chapter is read a run of items at a time, and one larger than the
// cache is read again each time: every item comes once, in order, with its
// sub-items, across the runs.
TEST_F(LoadeBookTest, AChapterOfManyItemsLoadsWholeAcrossRunsAndAgain)
{
    QList<FixtureItem> items;
    for (int n = 1; n <= 9000; ++n)
        items.append({"001", "A", QByteArray::number(n).rightJustified(5, '0'), "m", 1, {}, n == 4096 || n == 4097, 0});
    list->AddVoci(items);
    list->AddSottoVoci({{"A", "04097", "a", "dopo", "m", 2}, {"A", "04096", "a", "prima", "m", 3}});
    OpenLarge();
    for (int load = 1; load <= 2; ++load) {
        SCOPED_TRACE(load);
        book->LoadeBook("001", "R", 0);
        const QStringList rows = Rows(*book);
        ASSERT_GE(rows.size(), 9002);
        const QStringList tail = rows.mid(rows.size() - 9002); // the items and their two sub-items
        EXPECT_EQ(tail[0], "item 8=00001 11=m 12=1,00 13=--- 14=001");
        EXPECT_EQ(tail.mid(4094, 5), (QStringList{"item 8=04095 11=m 12=1,00 13=--- 14=001", "item 8=04096 14=001",
                                                  "sub 8=04096 9=a 11=m 12=3,00 13=--- 14=001", "item 8=04097 14=001",
                                                  "sub 8=04097 9=a 11=m 12=2,00 13=--- 14=001"}));
        EXPECT_EQ(tail.last(), "item 8=09000 11=m 12=1,00 13=--- 14=001");
    }
}

TEST_F(LoadeBookTest, PageCellsHoldTheTextCleanedOnce)
{
    // Entities are decoded once: "&amp;amp;" in the database is "&amp;" on
    // the page. A text longer than a page keeps its words whole across the
    // pages, one blank between them, whatever the justified lines widened;
    // beside them each page keeps the whole cleaned text, which the search
    // reads.
    QByteArray words, shown;
    for (int i = 0; i < 150; ++i) {
        words += "tubo&amp;amp;" + QByteArray::number(i) + "   ";
        shown += (i > 0 ? " " : "") + QByteArray("tubo&amp;") + QByteArray::number(i);
    }
    FixtureItem split{"001", "A", "2"};
    split.descrizione = words;
    FixtureItem entities{"001", "A", "1"};
    entities.descrizione = "Raccordo &amp;amp; tubo &amp;lt;DN 50&amp;gt;";
    list->AddVoci({entities, split});
    OpenLarge();
    // Lines of several words: none of them is cut at a line's end.
    for (PageGrid *grid : {book->StringGridLibroLeft, book->StringGridLibroRight})
        grid->resize(600, grid->height());
    book->LoadeBook("001", "R", 0);

    PageGrid *grid = book->StringGridLibroRight;
    QByteArray first;
    QByteArrayList parts, wholes;
    for (int page = 0; page < book->BookPages.size(); ++page) {
        book->CurPage = page;
        book->UfcLoadPagina(grid);
        for (int row = 1; row < grid->RowCount(); ++row) {
            if (grid->Cell(BookCell::Articolo, row) == "1")
                first = grid->Cell(BookCell::Voce, row);
            else if (grid->Cell(BookCell::Articolo, row) == "2") {
                parts.append(grid->Cell(BookCell::Voce, row));
                wholes.append(grid->Cell(BookCell::WholeText, row));
            }
        }
    }
    EXPECT_EQ(first, "Raccordo &amp; tubo <DN 50>");
    ASSERT_GT(parts.size(), 1) << "the long item goes over several pages";
    EXPECT_EQ(parts.join(' '), shown);
    for (const QByteArray &whole : std::as_const(wholes))
        EXPECT_EQ(whole, shown);
}

TEST_F(LoadeBookTest, ItemSponsorPageReadsItsPictureOnceByItsRecordID)
{
    list->AddVoci({{"001", "A", "1"}, {"001", "A", "B1", "BANNER4"}, {"001", "A", "2"}});
    SqliteStatement picture(list->db, "UPDATE Voci SET CAPITOLI='png', BANNER=? WHERE ARTICOLO='B1'");
    picture.BindBlob(1, PictureBytes("PNG"));
    picture.Step();
    OpenLarge();
    book->LoadeBook("001", "R", 0);
    int page = 0;
    while (page < book->BookPages.size() && !IsFullPageSponsor(book->BookRows[book->BookPages[page].firstRow]))
        ++page;
    ASSERT_LT(page, book->BookPages.size());
    BookRow &sponsor = book->BookRows[book->BookPages[page].firstRow];

    // Shown twice, it is read once: its index in the picture list is kept.
    PageGrid *grid = book->StringGridLibroRight;
    for (int shown = 0; shown < 2; ++shown) {
        book->CurPage = page;
        book->UfcLoadPagina(grid);
        EXPECT_EQ(grid->Cell(BookCell::Prezzo, 1), "0");
        EXPECT_EQ(sponsor[BookCell::Prezzo], "0");
        EXPECT_EQ(book->iSponsorA4.Count(), 1);
    }
    // A record ID that is no number is refused, not read as record 0.
    sponsor[BookCell::Prezzo].clear();
    sponsor[BookCell::Mo] = "12x";
    book->CurPage = page;
    EXPECT_THROW(book->UfcLoadPagina(grid), AppError);
    EXPECT_EQ(book->iSponsorA4.Count(), 1);
}

TEST(UfcCodiceDei, BracketCodes)
{
    struct Case {
        const char *heading;
        const char *code;
    };
    const Case cases[] = {
        {"[A 1.01.3] Scavo", "A 1.01.3"},
        {"[ABC", "ABC"},
        {"[]", ""},
        {"Scavo [1]", ""},
        {"[12345678]xyz", "12345678"},
        {"[123456789012345678] x", "123456789012345678"},
        {"[1234567890123456789012345", "1234567890123456789"},
        {"", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(UfcCodiceDei(c.heading), QByteArray(c.code)) << c.heading;
}

} // namespace

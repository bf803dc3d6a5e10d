#include "bookfixture.h"
#include "booklayout.h"
#include "cellplan.h"

#include <QIcon>
#include <QLayout>
#include <QLabel>
#include <QToolButton>
#include <QTreeWidget>

namespace {

constexpr QRgb Yellow = 0xffff00;
constexpr QRgb White = 0xffffff;
constexpr QRgb Placeholder = 0xebebeb;

// The left page of a book opened on a small price list, filled by hand:
// 432 pixels wide (the item columns 64, 200, 64, 64 and 40), 600 high.
class DrawingTest : public BookFixture {
protected:
    void SetUp() override
    {
        BookFixture::SetUp();
        list->AddNumberedCapitoli(3);
    }

    // A record's banner picture, stored as the price list stores it.
    void SetBanner(const char *table, const QByteArray &articolo, const QByteArray &type, const QByteArray &data)
    {
        SqliteStatement st(list->db, "UPDATE " + QByteArray(table) + " SET CAPITOLI=?, BANNER=? WHERE ARTICOLO=?");
        st.BindText(1, type);
        st.BindBlob(2, data);
        st.BindText(3, articolo);
        st.Step();
    }

    QByteArray IdOf(const char *table, const QByteArray &articolo)
    {
        return QByteArray::number(
            list->db.ScalarInt("SELECT ID FROM " + QByteArray(table) + " WHERE ARTICOLO='" + articolo + "'"));
    }

    PageGrid &Page(int rows, bool itemHeader)
    {
        PageGrid &grid = *book->StringGridLibroLeft;
        // Out of the frame's layout, so that painting keeps the page's size.
        book->pnlLibroLeft->layout()->removeWidget(&grid);
        grid.resize(432, 600);
        // The rows are laid out at the shares of the page's width, as a
        // pagination without prices wider than their column gives.
        book->Columns = ShareColumns(432);
        grid.SetRowCount(rows + 1);
        grid.SetRowHeight(0, itemHeader ? 30 : 0);
        grid.SetColVisible(1, !itemHeader);
        for (int col = 2; col <= 6; ++col)
            grid.SetColVisible(col, itemHeader);
        return grid;
    }

    QImage Grab() { return book->StringGridLibroLeft->grab().toImage(); }

    static int Count(const QImage &image, const QRect &area, const std::function<bool(QRgb)> &test)
    {
        int n = 0;
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x)
                n += test(image.pixel(x, y) & 0xffffff) ? 1 : 0;
        }
        return n;
    }
    static int CountOf(const QImage &image, const QRect &area, QRgb colour)
    {
        return Count(image, area, [colour](QRgb p) { return p == colour; });
    }
    // Pixels that are neither white nor the selected row's light blue.
    static int Ink(const QImage &image, const QRect &area)
    {
        return Count(image, area, [](QRgb p) { return p != White && p != 0xd9e7f2; });
    }

    static BookRow Item(const QByteArray &code, const QByteArray &text)
    {
        BookRow row;
        row[BookCell::Categoria] = "A";
        row[BookCell::Articolo] = code;
        row[BookCell::Voce] = text;
        row[BookCell::Um] = "m3";
        row[BookCell::Prezzo] = "12,00";
        row[BookCell::Mo] = "---";
        row[BookCell::Tipo] = "0";
        return row;
    }

    static BookRow TextRow(const QByteArray &text)
    {
        BookRow row = Item("T.01", text);
        row[BookCell::Um] = "TESTO";
        row[BookCell::Prezzo].clear();
        row[BookCell::Mo].clear();
        return row;
    }

    static BookRow Sponsor(const QByteArray &kind, const QByteArray &index, const QByteArray &id)
    {
        BookRow row;
        row[BookCell::Categoria] = "SPONSOR";
        row[BookCell::Articolo] = kind;
        row[BookCell::Voce] = index.isEmpty() ? "URL=www.example.com" : "CAPITOLO";
        row[BookCell::Prezzo] = index;
        row[BookCell::Mo] = id;
        row[BookCell::Tipo] = "4";
        return row;
    }
};

TEST_F(DrawingTest, HitRowIsYellowInItsCodeCellAndItsMatch)
{
    OpenBook();
    PageGrid &grid = Page(2, true);
    const int LH = book->LineHeight;
    BookRow hit = Item("A.01", "Sabbia di fiume lavata");
    hit[3] = "FIUME";
    grid.SetCells(1, hit);
    grid.SetRowHeight(1, 2 * LH);
    grid.SetCells(2, Item("A.02", "Ghiaia di fiume"));
    grid.SetRowHeight(2, 2 * LH);

    const QImage image = Grab();
    const QRect code1(0, 30, 64, 2 * LH), text1(64, 30, 200, 2 * LH);
    EXPECT_GT(CountOf(image, code1, Yellow), code1.width() * code1.height() / 2);
    EXPECT_GT(CountOf(image, text1, Yellow), 0);
    EXPECT_GT(Ink(image, text1), 0);
    // The row without hit has no yellow anywhere.
    EXPECT_EQ(CountOf(image, QRect(0, 30 + 2 * LH, 432, 2 * LH), Yellow), 0);
}

TEST_F(DrawingTest, FullPageSponsorFillsThePage)
{
    OpenBook();
    QImage red(70, 99, QImage::Format_RGB32);
    red.fill(Qt::red);
    book->iCapitoli.Add(red);
    PageGrid &grid = Page(1, false);
    grid.SetCells(1, Sponsor("S4", "0", {}));
    grid.SetRowHeight(1, grid.ClientHeight());

    QImage image = Grab();
    EXPECT_EQ(CountOf(image, QRect(0, 0, 432, 600), 0xff0000), 432 * 600);

    // An index outside the list draws the placeholder.
    grid.SetCell(BookCell::Prezzo, 1, "1");
    image = Grab();
    EXPECT_GT(CountOf(image, QRect(0, 0, 432, 600), Placeholder), 400 * 550);
}

TEST_F(DrawingTest, SponsorAndBannerPicturesComeFromTheirRecords)
{
    list->AddVoci({{"001", "A", "B1", "BANNER4"}, {"001", "A", "I1", "m", 1, {}, true}});
    list->AddSottoVoci({{"A", "I1", "b", "Banner", "BANNER1"}});
    SetBanner("Voci", "B1", "png", PictureBytes("PNG", Qt::blue));
    SetBanner("SottoVoci", "I1", "png", PictureBytes("PNG", Qt::green));
    const QByteArray itemId = IdOf("Voci", "B1"), subId = IdOf("SottoVoci", "I1");
    OpenBook();
    const int LH = book->LineHeight;

    PageGrid &grid = Page(1, false);
    grid.SetCells(1, Sponsor("S4", {}, itemId));
    grid.SetRowHeight(1, grid.ClientHeight());
    EXPECT_EQ(CountOf(Grab(), QRect(0, 0, 432, 600), 0x0000ff), 432 * 600);

    // A sub-item's banner comes from SottoVoci, with the same ID.
    Page(1, true);
    BookRow banner = Sponsor("S1", {}, subId);
    banner[BookCell::Sottoart] = "b";
    grid.SetCells(1, banner);
    grid.SetRowHeight(1, 2 * LH);
    // (the column separator passes over its left edge)
    EXPECT_EQ(CountOf(Grab(), QRect(65, 30, 199, 2 * LH), 0x00ff00), 199 * 2 * LH);
}

TEST_F(DrawingTest, BannerThatCannotBeReadDrawsThePlaceholder)
{
    // The fixture stores bytes that are no picture, of no accepted type.
    list->AddVoci({{"001", "A", "B2", "BANNER2"}});
    const QByteArray id = IdOf("Voci", "B2");
    OpenBook();
    const int LH = book->LineHeight;
    PageGrid &grid = Page(2, true);
    grid.SetCells(1, Sponsor("S2", {}, id));
    grid.SetRowHeight(1, 4 * LH);
    grid.SetCells(2, Sponsor("S1", {}, "999")); // no such record
    grid.SetRowHeight(2, 2 * LH);

    for (int round = 0; round < 2; ++round) { // the second paint uses the kept result
        const QImage image = Grab();
        const QRect picture1(65, 31, 198, 4 * LH - 2), picture2(65, 31 + 4 * LH, 198, 2 * LH - 2);
        EXPECT_EQ(CountOf(image, picture1, Placeholder), picture1.width() * picture1.height());
        EXPECT_EQ(CountOf(image, picture2, Placeholder), picture2.width() * picture2.height());
        // The buttons sit in the last 30 pixels of Prezzo and % MO.
        const int bottom = 30 + 4 * LH;
        EXPECT_GT(Ink(image, QRect(329, bottom - 30, 61, 30)), 61 * 30 / 2);
        EXPECT_GT(Ink(image, QRect(393, bottom - 30, 36, 30)), 36 * 30 / 2);
        EXPECT_EQ(Ink(image, QRect(329, 31, 61, bottom - 31 - 30)), 0);
    }

    // With the database closed the pictures not kept are placeholders too.
    grid.SetCell(BookCell::Mo, 1, "998");
    Command(BookCmdCloseDatabase);
    EXPECT_EQ(CountOf(Grab(), QRect(65, 31, 198, 4 * LH - 2), Placeholder), 198 * (4 * LH - 2));
}

TEST_F(DrawingTest, TextRowOnAnItemPageIsDrawnAcrossThePage)
{
    OpenBook();
    const int LH = book->LineHeight;
    PageGrid &grid = Page(2, true);
    grid.SetCells(1, Item("A.01", "Sabbia"));
    grid.SetRowHeight(1, LH);
    grid.SetCells(2, TextRow("Le voci comprendono ogni onere"));
    grid.SetRowHeight(2, 2 * LH);

    const QImage image = Grab();
    // The text starts at half the margin (21), well left of the description.
    EXPECT_GT(Ink(image, QRect(21, 30 + LH, 40, LH)), 0);
    // Painting changes neither the line height nor the rows.
    EXPECT_EQ(book->LineHeight, LH);
    EXPECT_EQ(grid.RowHeight(2), 2 * LH);
}

TEST_F(DrawingTest, ItemRowOnATextPageShowsItsColumns)
{
    OpenBook();
    const int LH = book->LineHeight;
    PageGrid &grid = Page(2, false);
    grid.SetCells(1, TextRow("Le voci comprendono ogni onere"));
    grid.SetRowHeight(1, 2 * LH);
    grid.SetCells(2, Item("A.01", "Sabbia di fiume"));
    grid.SetRowHeight(2, 2 * LH);

    const QImage image = Grab();
    EXPECT_GT(Ink(image, QRect(0, 0, 432, 2 * LH)), 0);
    const int top = 2 * LH;
    EXPECT_GT(Ink(image, QRect(30, top, 33, LH)), 0);        // the code, right-aligned in Voce
    EXPECT_GT(Ink(image, QRect(67, top, 190, LH)), 0);       // the description
    EXPECT_GT(Ink(image, QRect(330, top + LH, 61, LH)), 0);  // the price on the last line
    EXPECT_EQ(grid.RowHeight(1), 2 * LH);
}

TEST_F(DrawingTest, RowLinesAreTheLinesTheBookPaginated)
{
    OpenBook();
    PageGrid &grid = Page(1, true);
    BookRow row = Item("A.01", QByteArray("Fornitura e posa in opera di tubazioni ").repeated(12));
    book->BookRows = {row};
    const JustLines all = RowLines(row, book->Columns, book->PageMeasurer(), book->FullItemFlag);
    ASSERT_GT(all.size(), 3);
    grid.SetCells(1, row);
    grid.SetRowLines(1, {0, 1, 2});
    EXPECT_EQ(book->GridRowLines(grid, 1), all.mid(1, 2));

    // A row that shows no laid-out text of the book lays its own cell out.
    grid.SetRowLines(1, {});
    EXPECT_EQ(book->GridRowLines(grid, 1), all);
}

TEST_F(DrawingTest, FramePicturesAreCompiledIn)
{
    list->AddVoci({{"001", "A", "1"}});
    OpenBook();
    EXPECT_EQ(book->BtnWeb->pixmap().size(), QSize(87, 30));
    EXPECT_EQ(book->BtnInfo->pixmap().size(), QSize(68, 30));
    for (QToolButton *button : {book->sbtnBegin, book->sbtnPrior, book->sbtnIndietro, book->sbtnAvanti, book->sbtnNext,
                                book->sbtnEnd, book->sbtnCerca, book->sBtnMinus, book->sBtnPlus, book->sBtnIndice}) {
        EXPECT_FALSE(button->icon().isNull()) << button->toolTip().toStdString();
        EXPECT_FALSE(button->toolTip().isEmpty());
    }
    // Every chapter node: a closed book, open while selected.
    QTreeWidgetItem *root = book->TreeViewCapitoli->topLevelItem(0);
    ASSERT_NE(root, nullptr);
    ASSERT_GT(root->childCount(), 0);
    for (QTreeWidgetItem *node : {root, root->child(0)}) {
        const QIcon icon = node->icon(0);
        const QImage closed = icon.pixmap(16, QIcon::Normal).toImage();
        const QImage open = icon.pixmap(16, QIcon::Selected).toImage();
        EXPECT_FALSE(closed.isNull());
        EXPECT_NE(closed, open);
    }
}

} // namespace

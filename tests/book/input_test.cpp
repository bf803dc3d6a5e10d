/*
 * Sends keys, wheel notches, clicks and pointer moves to a shown book's two page grids and checks
 * which page turns, which side becomes active, which row is current, and what is beeped or
 * launched. SetUp builds long chapters, puts an in-line banner first in chapter 002 with a URL and
 * a Mailto tag in its description, then opens and shows the book at its start. Spread returns the
 * book to one fixed spread before each case, so the table in TheTwoPagesActAsTwins can compare
 * CurPage before and after. The notifier and launcher objects count beeps and record opened URLs
 * so that tests can check them without side effects.
 */
#include "bookfixture.h"
#include "fakelauncher.h"
#include "fakenotifier.h"
#include "pagegrid.h"

#include <QApplication>
#include <QTest>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QWheelEvent>

namespace {

// Chapters 001 (with 001001 and 001002), 002 and 003, each long enough for
// several pages; 002 holds an in-line banner.
class InputTest : public BookFixture {
protected:
    void SetUp() override
    {
        BookFixture::SetUp();
        list->AddNumberedCapitoli(2997);
        QList<FixtureItem> items = LongChapters({"001001", "001002", "002", "003"});
        // Prepended, so the banner is the first item of 002 and lies on the page that opens with
        // the chapter, where BannerButtons looks for it.
        FixtureItem banner{"002", "A", "002.000", "BANNER3"};
        banner.descrizione = "<URL>www.esempio.it/prezzi</URL><Mailto>uffici@esempio.it</Mailto>";
        items.prepend(banner);
        list->AddVoci(items);
        OpenBook();
        ShowBook();
    }

    void Open(const QByteArray &code) { OpenChapter(code); }

    // Inside chapter 002: pages 1 and 2 on screen, the left one active ("L")
    // or the right one ("R").
    void Spread(char active)
    {
        Open("002");
        book->sbtnAvantiClick(false);
        book->sbtnAvantiClick(false);
        // The asserts pin the start of every case: after two forward steps the right page is
        // active. One step back then activates the left page.
        ASSERT_EQ(book->CurPage, 3);
        ASSERT_EQ(book->ActiveSide, 2);
        if (active == 'L')
            book->sbtnIndietroClick(false);
    }

public:
    PageGrid *Left() { return book->StringGridLibroLeft; }
    PageGrid *Right() { return book->StringGridLibroRight; }

protected:

    static void Wheel(PageGrid *grid, int delta)
    {
        const QPoint pos(grid->width() / 2, grid->height() / 2);
        // Only an angle delta is given: 120 is one notch up and -120 one notch down.
        QWheelEvent event(pos, grid->mapToGlobal(pos), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(grid, &event);
    }

    static void Move(PageGrid *grid, QPoint pos)
    {
        // A move with no button held, as hovering gives; the grid sets its cursor shape from it.
        QMouseEvent event(QEvent::MouseMove, pos, grid->mapToGlobal(pos), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(grid, &event);
    }

    // The middle of a data row of a grid.
    static QPoint RowPoint(PageGrid *grid, int row) { return grid->CellRect(3, row).center(); }
};

TEST_F(InputTest, TheTwoPagesActAsTwins)
{
    using Act = std::function<void(InputTest &)>;
    // One row of the table: the starting side, the action, and the side, page change, HitCount and
    // rows expected after it.
    struct Case {
        const char *name;
        char active;  // the page active before
        Act act;
        int activeAfter;
        int pageDelta;  // CurPage after, less CurPage before
        bool hitsKept;
        // For leftRow, -1 skips the check, 0 stands for the left grid's last row, and any other
        // value is the exact row expected; rightRow is -1 or exact.
        int leftRow;    // -1: any; 0: the left grid's last row
        int rightRow;
    };
    const auto key = [](bool left, int k, int row) -> Act {
        return [=](InputTest &t) {
            PageGrid *grid = left ? t.Left() : t.Right();
            // The row is set first because Up, Down, Page Up, Page Down and the wheel turn the
            // page only from row 1 or from the last row; a negative row means the last one.
            grid->SetRow(row < 0 ? grid->RowCount() - 1 : row);
            QTest::keyClick(grid, Qt::Key(k));
        };
    };
    const auto wheel = [](bool left, int delta, int row) -> Act {
        return [=](InputTest &t) {
            PageGrid *grid = left ? t.Left() : t.Right();
            grid->SetRow(row < 0 ? grid->RowCount() - 1 : row);
            Wheel(grid, delta);
        };
    };
    const auto click = [](bool left) -> Act {
        return [=](InputTest &t) {
            PageGrid *grid = left ? t.Left() : t.Right();
            QTest::mouseClick(grid, Qt::LeftButton, {}, RowPoint(grid, 2));
        };
    };
    // Only the two arrow keys on the left page clear HitCount; every other action keeps the 4 set
    // before it.
    const Case cases[] = {
        {"Left arrow, left page: the button (hits reset)", 'L', key(true, Qt::Key_Left, 1), 1, -1, false, -1, -1},
        {"Right arrow, left page: the button", 'L', key(true, Qt::Key_Right, 1), 2, +1, false, -1, -1},
        {"Left arrow, right page: no sender", 'R', key(false, Qt::Key_Left, 1), 1, -1, true, -1, -1},
        {"Right arrow, right page: no sender", 'R', key(false, Qt::Key_Right, 1), 2, +1, true, -1, -1},
        {"Up on row 1, left page: back, last row", 'L', key(true, Qt::Key_Up, 1), 1, -1, true, 0, -1},
        {"Page Up on row 1, right page: the left page", 'R', key(false, Qt::Key_PageUp, 1), 1, -1, true, -1, -1},
        {"Down on the last row, left page: the right page", 'L', key(true, Qt::Key_Down, -1), 2, +1, true, -1, -1},
        {"Page Down on the last row, right page: on, row 1", 'R', key(false, Qt::Key_PageDown, -1), 2, +1, true, -1, 1},
        {"click on the inactive left page", 'R', click(true), 1, -1, true, 2, -1},
        {"click on the inactive right page", 'L', click(false), 2, +1, true, -1, 2},
        {"wheel up on row 1, left page", 'L', wheel(true, 120, 1), 1, -1, true, -1, -1},
        {"wheel down on the last row, left page: the right page, row 1", 'L', wheel(true, -120, -1), 2, +1, true, -1, 1},
        {"wheel up on row 1, right page: the left page, last row", 'R', wheel(false, 120, 1), 1, -1, true, 0, -1},
        {"wheel down on the last row, right page", 'R', wheel(false, -120, -1), 2, +1, true, -1, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Called again for each case, so each starts from the same spread whatever the previous
        // case left.
        Spread(c.active);
        const int before = book->CurPage;
        // A marker value: reading it back after the action shows whether the action cleared the
        // hits.
        book->HitCount = 4;
        c.act(*this);
        EXPECT_EQ(book->ActiveSide, c.activeAfter);
        EXPECT_EQ(book->CurPage - before, c.pageDelta);
        EXPECT_EQ(book->HitCount, c.hitsKept ? 4 : 0);
        if (c.leftRow >= 0) {
            EXPECT_EQ(Left()->Row(), c.leftRow == 0 ? Left()->RowCount() - 1 : c.leftRow);
        }
        if (c.rightRow >= 0) {
            EXPECT_EQ(Right()->Row(), c.rightRow);
        }
        // Neither guard may stay set after any action, or it could block the next input.
        EXPECT_FALSE(book->KeyGuard);
        EXPECT_FALSE(book->TurnGuard);
    }
}

TEST_F(InputTest, TheBooksEdges)
{
    FakeNotifier notifier;
    book->MnuEndClick();
    ASSERT_EQ(book->CurPage, book->BookPages.size() - 1);
    ASSERT_EQ(book->ActiveSide, 2);
    // Down on the last row of the last page: only the grid's own movement.
    const int page = book->CurPage;
    // Down from the last row of the last page neither turns the page nor beeps.
    Right()->SetRow(Right()->RowCount() - 1);
    QTest::keyClick(Right(), Qt::Key_Down);
    EXPECT_EQ(book->CurPage, page);
    EXPECT_EQ(notifier.beeps, 0);
    // Right arrow there: the beep.
    QTest::keyClick(Right(), Qt::Key_Right);
    EXPECT_EQ(notifier.beeps, 1);
    EXPECT_EQ(book->CurPage, page);
}

TEST_F(InputTest, AClickOnTheEmptyRightPageOfTheBookStartOpensTheFirstChapter)
{
    ASSERT_EQ(book->ActiveSide, 1);
    // At the book start the right grid has one row only; a click on it opens the first chapter.
    ASSERT_EQ(Right()->RowCount(), 1);
    QTest::mouseClick(Right(), Qt::LeftButton, {}, QPoint(50, 50));
    EXPECT_EQ(book->LastCode, "001");
}

TEST_F(InputTest, DoubleClickAndEnter)
{
    FakeNotifier notifier;
    // On an index entry of the book start: its chapter opens.
    Left()->SetRow(3); // 003
    QTest::mouseDClick(Left(), Qt::LeftButton, {}, RowPoint(Left(), 3));
    EXPECT_EQ(book->LastCode, "003");
    EXPECT_EQ(notifier.beeps, 0);

    // On an item: the beep, nothing else.
    PageGrid *grid = book->ActiveGrid();
    // The active grid now shows chapter 003's items; Return on an item row only beeps.
    grid->SetRow(2);
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_EQ(notifier.beeps, 1);
    EXPECT_EQ(book->LastCode, "003");

    // A page break or a full-page sponsor names no chapter: nothing opens.
    BookRow sponsor;
    sponsor[BookCell::Categoria] = "SPONSOR";
    sponsor[BookCell::Articolo] = "S4";
    sponsor[BookCell::Tipo] = "4";
    // Overwrites row 2 with the sponsor's cells, so Return finds a row that names no chapter.
    grid->SetCells(2, sponsor);
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_EQ(book->LastCode, "003");
    EXPECT_FALSE(book->TurnGuard);
}

TEST_F(InputTest, BannerButtons)
{
    FakeLauncher launcher;
    Open("002");
    PageGrid *grid = book->ActiveGrid();
    int row = -1;
    // Keeps the last in-line banner row found in the grid.
    for (int r = 1; r < grid->RowCount(); ++r) {
        if (IsInlineBanner(grid->Cells(r)))
            row = r;
    }
    ASSERT_GT(row, 0) << "the banner opens the chapter";
    const QRect web = grid->CellRect(5, row), info = grid->CellRect(6, row);
    // The web and info buttons take the bottom 30 pixels of columns 5 and 6, so the cell must be
    // at least that tall.
    ASSERT_GE(web.height(), 30);

    // The pointer shows the hand over the buttons' 30 pixels, not above them.
    Move(grid, web.center() + QPoint(0, web.height() / 2 - 5));
    EXPECT_EQ(grid->cursor().shape(), Qt::PointingHandCursor);
    Move(grid, QPoint(web.center().x(), web.top() + 2));
    EXPECT_EQ(grid->cursor().shape(), Qt::ArrowCursor);

    QTest::mouseClick(grid, Qt::LeftButton, {}, QPoint(web.center().x(), web.bottom() - 5));
    QTest::mouseClick(grid, Qt::LeftButton, {}, QPoint(info.center().x(), info.bottom() - 5));
    ASSERT_EQ(launcher.opened.size(), 2);
    EXPECT_EQ(launcher.opened[0].toString(), "http://www.esempio.it/prezzi");
    EXPECT_EQ(launcher.opened[1].scheme(), "mailto");
    EXPECT_EQ(launcher.opened[1].path(), "uffici@esempio.it");
    EXPECT_TRUE(launcher.opened[1].toString(QUrl::FullyEncoded).contains("Richiesta%20informazioni%20da%20Librenza"));
    // After both clicks LinkKind is back at 0.
    EXPECT_EQ(book->LinkKind, 0);
}

} // namespace

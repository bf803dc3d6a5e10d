// The window system resizes and maximises the main window without the
// window's own handles (a tiling window manager, a double click on its
// title bar): the book lays its pages out again once the size settles.

#include "global.h"
#include "pagegrid.h"
#include "panel.h"
#include "qtprint.h"
#include "synthetic.h"
#include "tboock.h"
#include "umain.h"
#include "windowfixture.h"

#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QTreeWidgetItem>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <functional>

namespace {

class WindowResizeTest : public MainWindowFixture {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(MainWindowFixture::SetUp());
        const QString list = data.filePath("list.elbz");
        ASSERT_EQ(MakeSyntheticList(list, 60, 3, true), "");

        ASSERT_NO_FATAL_FAILURE(ShowWindow({0, 0, 1600, 1000}, Declined));
        window->OpenChosenFile(list);
        book = window->BookFrame;
        ASSERT_TRUE(window->pnlBoock->isVisible());
        // A chapter of text on both pages.
        QTreeWidgetItem *chapter = book->TreeViewCapitoli->topLevelItem(0)->child(0);
        ASSERT_NE(chapter, nullptr);
        book->TreeViewCapitoli->setCurrentItem(chapter);
        book->TreeViewCapitoliDblClick();
    }

    // The page width that the book area's width gives.
    int ExpectedPageWidth() const { return (book->PnlResize->width() - book->pnlLibroCenter->width()) / 2 - 26; }

    // The height of the rows a page grid shows.
    static int RowsHeight(const PageGrid &grid)
    {
        int height = 0;
        for (int row = 0; row < grid.RowCount(); ++row)
            height += grid.RowHeight(row);
        return height;
    }

    TBoock *book = nullptr;
};

TEST_F(WindowResizeTest, PagesAreLaidOutAgainOnceTheSizeSettles)
{
    struct Case {
        const char *what;
        std::function<void(QWidget &)> resize;
    };
    const Case cases[] = {
        {"narrower", [](QWidget &w) { w.resize(1000, w.height()); }},
        {"lower", [](QWidget &w) { w.resize(w.width(), 520); }},
        {"maximised", [](QWidget &w) { w.showMaximized(); }},
        {"in steps, as a drag does",
         [](QWidget &w) {
             w.showNormal();
             for (int width = 1500; width >= 1100; width -= 100) {
                 w.resize(width, 800);
                 QTest::qWait(10);
             }
         }},
        // The book hidden under another page is laid out when it shows again.
        {"narrower while another page is shown",
         [this](QWidget &w) {
             window->pnlbtnFILEClick();
             w.resize(1300, 800);
             QTest::qWait(TBoock::SettleMs * 2);
             window->pnlBtnViewClick();
         }},
    };
    for (const Case &c : cases) {
        const QSize before = book->PnlResize->size();
        c.resize(*window);
        EXPECT_TRUE(QTest::qWaitFor([&] { return book->PnlResize->size() != before; }, 2000)) << c.what;
        // Once the size has settled, both pages take their half of the new
        // book area, and a page holds no more rows than its grid shows.
        const auto laidOut = [&] {
            for (PageGrid *grid : {book->StringGridLibroLeft, book->StringGridLibroRight})
                if (grid->ColWidth(1) != ExpectedPageWidth() || RowsHeight(*grid) > grid->ClientHeight() ||
                    grid->RowCount() < 2)
                    return false;
            return true;
        };
        EXPECT_TRUE(QTest::qWaitFor(laidOut, 3000))
            << c.what << ": page width " << book->StringGridLibroLeft->ColWidth(1) << " for "
            << ExpectedPageWidth() << ", rows " << RowsHeight(*book->StringGridLibroRight) << " high for "
            << book->StringGridLibroRight->ClientHeight();
        EXPECT_LE(std::abs(book->pnlLibroLeft->width() - book->pnlLibroRight->width()), 1) << c.what;
    }
}

} // namespace

// The window's maximised state, its saved bounds and the picture of the
// maximise button follow whatever maximised, restored or resized the window.
TEST_F(WindowResizeTest, MaximisedFollowsTheWindowSystem)
{
    const auto shows = [&](bool maximised) {
        return window->Maximised == maximised && ShowsMaximizePicture(maximised);
    };
    const QRect normal(100, 50, 1000, 700);
    window->setGeometry(normal);
    ASSERT_TRUE(QTest::qWaitFor([&] { return shows(false); }, 2000));
    const struct {
        const char *what;
        std::function<void(QWidget &)> act;
        bool maximised;
    } steps[] = {
        {"maximised by the window system", [](QWidget &w) { w.showMaximized(); }, true},
        {"restored by the window system", [](QWidget &w) { w.showNormal(); }, false},
        {"sized to the work area", [](QWidget &w) { w.setGeometry(0, 0, 1600, 1000); }, true},
        {"sized smaller", [&](QWidget &w) { w.setGeometry(normal); }, false},
        {"maximised again", [](QWidget &w) { w.showMaximized(); }, true},
    };
    for (const auto &step : steps) {
        step.act(*window);
        EXPECT_TRUE(QTest::qWaitFor([&] { return shows(step.maximised); }, 2000)) << step.what;
    }
    // The restore button, after a maximising from outside: back to the
    // bounds the window had before.
    window->SetWindowArea();
    EXPECT_TRUE(QTest::qWaitFor([&] { return shows(false) && window->geometry() == normal; }, 2000))
        << window->geometry().x() << "," << window->geometry().y() << " " << window->width() << "x"
        << window->height();
    window->SetWindowArea();
    EXPECT_TRUE(shows(true));
    EXPECT_EQ(window->geometry(), QRect(0, 0, 1600, 1000));
}

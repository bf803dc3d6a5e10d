// A change of how items are shown, made in the options dialog over the
// book, lays the pages out again: every row is as tall as the lines it
// draws, and every page but the chapter's last is filled.

#include "pagegrid.h"
#include "tboock.h"
#include "umain.h"
#include "uoptions.h"
#include "windowfixture.h"

#include <QImage>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <functional>

namespace {

bool Inked(QRgb pixel)
{
    return qGray(pixel) < 128;
}

class ItemDisplayTest : public MainWindowFixture {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(MainWindowFixture::SetUp());
        ASSERT_NO_FATAL_FAILURE(ShowWindow({0, 0, 1600, 1000}, Declined));
        window->OpenChosenFile(QStringLiteral(LIBRENZA_BIN_DIR "/Tariffe/LAZIO_2023_PARTE_A.trf"));
        book = window->BookFrame;
        ASSERT_TRUE(book->isVisible());
        // Non-destructive tests of structures: long descriptions, several
        // items a page.
        for (QTreeWidgetItemIterator it(book->TreeViewCapitoli); *it; ++it) {
            const int index = TBoock::NodeIndex(*it);
            if (index >= 0 && book->ChapterList[index].Code() == "001006")
                book->TreeViewCapitoli->setCurrentItem(*it);
        }
        book->TreeViewCapitoliDblClick();
        ASSERT_EQ(book->LastCode, "001006");
    }

    void TearDown() override
    {
        TFrmAvvio::ShowOptions = nullptr;
        MainWindowFixture::TearDown();
    }

    // The scanlines of a page grid's rows that hold no ink: the longest
    // run of them between two inked ones, and the run from the last ink
    // down to the grid's bottom.
    struct Blank {
        int between = 0;
        int below = 0;
    };
    static Blank Blanks(PageGrid &grid)
    {
        QImage image(grid.size(), QImage::Format_RGB32);
        grid.render(&image);
        const int top = grid.CellRect(0, 1).top();
        Blank blank;
        int run = 0;
        bool inked = false;
        for (int y = std::max(top, 0); y < image.height(); ++y) {
            bool line = false;
            for (int x = 0; x < image.width() && !line; ++x)
                line = Inked(image.pixel(x, y));
            if (!line) {
                ++run;
                continue;
            }
            if (inked)
                blank.between = std::max(blank.between, run);
            inked = true;
            run = 0;
        }
        blank.below = run;
        return blank;
    }

    TBoock *book = nullptr;
};

TEST_F(ItemDisplayTest, RowsTakeTheHeightTheyAreDrawnWithAfterTheDisplayModeChanges)
{
    const struct {
        const char *what;
        std::function<void(TdlgOptions &)> choose;
    } modes[] = {
        {"two lines and the whole sub-item", [](TdlgOptions &d) { d.RBtnVoce2->click(); }},
        {"two lines",
         [](TdlgOptions &d) {
             d.RBtnVoce3->click();
             d.SEditRighe->setValue(2);
         }},
        {"whole items", [](TdlgOptions &d) { d.RBtnVoce1->click(); }},
    };
    for (const auto &mode : modes) {
        TFrmAvvio::ShowOptions = [&](TdlgOptions &dialog) {
            mode.choose(dialog);
            dialog.btnOk->click();
        };
        window->pnlBtnOpzioniClick();
        // The spread shown, then the pages that turning on brings.
        for (int turn = 0; turn < 6; ++turn) {
            for (PageGrid *grid : {book->StringGridLibroLeft, book->StringGridLibroRight}) {
                SCOPED_TRACE(testing::Message() << mode.what << ", turn " << turn << ", "
                                                << (grid == book->StringGridLibroLeft ? "left" : "right"));
                if (grid->RowCount() < 2 || grid->Cell(BookCell::Manufatto, 1) != "001006")
                    continue;
                const Blank blank = Blanks(*grid);
                EXPECT_LE(blank.between, book->LineHeight) << "a band of hidden lines";
                // The chapter's last page: a page break or nothing follows it.
                const int next = grid->RowLines(grid->RowCount() - 1).bookRow + 1;
                const bool lastPage = next >= book->BookRows.size() || IsPageBreak(book->BookRows[next]);
                if (!lastPage) {
                    EXPECT_LE(blank.below, 35 + 2 * book->LineHeight) << "a page that ends early";
                }
            }
            book->sbtnAvantiClick(true);
        }
    }
}

} // namespace

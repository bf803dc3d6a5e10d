#include "bookfixture.h"
#include "fakenotifier.h"
#include "pagegrid.h"

#include <QLabel>
#include <QProgressBar>
#include <QSlider>
#include <QSplitter>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <cmath>
#include <functional>

namespace {

// Chapters: 001 with sub-chapters 001001 and 001002, then 002 and 003.
// Every chapter holds enough items for several pages.
class NavigationTest : public BookFixture {
protected:
    void SetUp() override
    {
        BookFixture::SetUp();
        list->AddNumberedCapitoli(2997);
        list->AddVoci(LongChapters({"001001", "001002", "002", "003"}));
        OpenBook();
        ShowBook();
    }

    void Open(const QByteArray &code) { OpenChapter(code); }

    QByteArray Chapter(PageGrid *grid) { return grid->RowCount() > 1 ? grid->Cell(BookCell::Manufatto, 1) : "-"; }
    QByteArray Selected() { return Code(book->TreeViewCapitoli->currentItem()); }
    QByteArray Code(QTreeWidgetItem *node)
    {
        const int idx = TBoock::NodeIndex(node);
        return idx >= 0 ? book->ChapterList[idx].Code() : "root";
    }
};

// A chapter code leads to its ChapterList index and that to its tree node;
// the root stands for -1, and the empty code names no chapter.
TEST_F(NavigationTest, ChaptersByCodeAndByNode)
{
    const int idx = book->ChapterIndex("001002");
    ASSERT_GE(idx, 0);
    EXPECT_EQ(book->ChapterList[idx].Code(), "001002");
    QTreeWidgetItem *node = book->NodeOf(idx);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(TBoock::NodeIndex(node), idx);
    EXPECT_EQ(node->parent(), Node("001"));
    for (const char *code : {"", "009", "00100", "001002001"})
        EXPECT_EQ(book->ChapterIndex(code), -1) << code;
    EXPECT_EQ(book->NodeOf(-1), book->TreeViewCapitoli->topLevelItem(0));
    EXPECT_EQ(book->NodeOf(int(book->ChapterList.size())), nullptr);
    EXPECT_EQ(TBoock::NodeIndex(nullptr), -1);
}

TEST_F(NavigationTest, TurnsPagesAcrossAChapterBoundary)
{
    Open("001001");
    EXPECT_EQ(book->ActiveSide, 2);
    EXPECT_EQ(Chapter(book->StringGridLibroRight), "001001");
    ASSERT_GT(book->TrackBarPagine.Max(), 3) << "the chapter needs several pages";

    // Forward to the chapter's end, then into the next chapter.
    int turns = 0;
    while (book->LastCode == "001001" && turns++ < 100)
        book->sbtnAvantiClick(true);
    EXPECT_EQ(book->LastCode, "001002");
    EXPECT_EQ(Chapter(book->StringGridLibroLeft), "001001");  // the finished chapter's last page
    EXPECT_EQ(Chapter(book->StringGridLibroRight), "001002"); // the new chapter's first page
    EXPECT_EQ(book->ActiveSide, 2);
    EXPECT_EQ(Selected(), "001002");

    // Back: the activity moves to the left page and the tree to the chapter
    // before; a second step opens that chapter at its end.
    book->sbtnIndietroClick(true);
    EXPECT_EQ(book->ActiveSide, 1);
    EXPECT_EQ(Selected(), "001001");
    EXPECT_EQ(book->TrackBarPagine.Tag, 1);
    book->sbtnIndietroClick(true);
    EXPECT_EQ(book->LastCode, "001001");
    EXPECT_EQ(Selected(), "001001");
    EXPECT_EQ(book->ActiveSide, 2);
    EXPECT_EQ(book->CurPage, book->BookPages.size() - 1);
    EXPECT_EQ(Chapter(book->StringGridLibroRight), "001001");
}

TEST_F(NavigationTest, TheBooksEndsBeep)
{
    FakeNotifier notifier;
    // The book start's first page: nothing before it.
    book->sbtnIndietroClick(true);
    EXPECT_EQ(notifier.beeps, 1);

    // The last page of the last chapter: nothing after it.
    book->MnuEndClick();
    EXPECT_EQ(book->LastCode, "003");
    EXPECT_EQ(book->ActiveSide, 2);
    EXPECT_EQ(book->CurPage, book->BookPages.size() - 1) << book->BookPages.size();
    const int page = book->CurPage;
    book->sbtnAvantiClick(true);
    EXPECT_EQ(notifier.beeps, 2);
    EXPECT_EQ(book->CurPage, page);
    EXPECT_EQ(Selected(), "003");
}

TEST_F(NavigationTest, OpeningAChapterShowsThePageBeforeIt)
{
    // The first sub-chapter of a level-1 chapter: its index on the left.
    Open("001001");
    EXPECT_EQ(book->StringGridLibroLeft->Cell(BookCell::Tipo, 1), "2");
    EXPECT_EQ(book->StringGridLibroLeft->Cell(BookCell::Articolo, 1), "001001");

    // "Next chapter" from the root: the book start's index on the left.
    book->MnuBeginClick();
    EXPECT_EQ(Selected(), "root");
    book->MnuNextClick();
    EXPECT_EQ(book->LastCode, "001");
    EXPECT_EQ(book->StringGridLibroLeft->Cell(BookCell::Tipo, 1), "1");

    // A level-1 chapter: the chapter before it shown at its end.
    Open("003");
    EXPECT_EQ(Chapter(book->StringGridLibroLeft), "002");
    EXPECT_EQ(Chapter(book->StringGridLibroRight), "003");
}

// The chapter before the one shown opens with its last page on the left,
// active, and the page shown before (the first page of the chapter left)
// on the right. Before a level-1 chapter stands the root, and at the root
// nothing: both give the book start anew, without a page kept.
TEST_F(NavigationTest, PriorChapterOpensBeforeThePageShown)
{
    struct Case {
        const char *opened; // "" the book start
        const char *selected;
        const char *code;
        int mode;
        const char *side;
    };
    for (const Case &c : {Case{"002", "001002", "001002", 0, "L"}, // a chapter without sub-chapters
                          Case{"001001", "001", "001", 99, "L"},    // the parent, as its index
                          Case{"001", "root", "", 99, "R"},          // the root
                          Case{"", "root", "", 99, "R"}}) {          // no node before
        SCOPED_TRACE(c.opened);
        if (*c.opened)
            Open(c.opened);
        else
            book->MnuBeginClick();
        const QByteArray firstShown = book->StringGridLibroRight->Cell(BookCell::Articolo, 1);
        book->LoadPriorCapitolo();
        EXPECT_EQ(Selected(), c.selected);
        EXPECT_EQ(book->LastCode, c.code);
        EXPECT_EQ(book->LastMode, c.mode);
        EXPECT_EQ(book->LastSide, c.side);
        EXPECT_EQ(book->ActiveSide, 1);
        EXPECT_EQ(book->TrackBarPagine.Position(), book->CurPage);
        if (QByteArray(c.code).isEmpty()) {
            // The index of the level-1 chapters alone, nothing kept.
            EXPECT_EQ(book->StringGridLibroLeft->Cell(BookCell::Tipo, 1), "1");
            EXPECT_EQ(book->StringGridLibroRight->RowCount(), 1);
            for (const BookRow &row : std::as_const(book->BookRows))
                EXPECT_EQ(row[BookCell::Manufatto], "");
            continue;
        }
        EXPECT_EQ(book->CurPage, book->BookPages.size() - 2);
        EXPECT_EQ(Chapter(book->StringGridLibroLeft), c.code);
        EXPECT_EQ(Chapter(book->StringGridLibroRight), c.opened);
        EXPECT_EQ(book->StringGridLibroRight->Cell(BookCell::Articolo, 1), firstShown);
        // Turning on goes back to the chapter left, on its first page.
        book->sbtnAvantiClick(true);
        EXPECT_EQ(book->ActiveSide, 2);
        EXPECT_EQ(Selected(), c.opened);
    }
}

// A page turn back into the chapter before has moved the tree already: the
// chapter before is the one selected, not the node before it.
TEST_F(NavigationTest, PriorChapterAfterAStepBack)
{
    Open("002");
    const QByteArray firstShown = book->StringGridLibroRight->Cell(BookCell::Articolo, 1);
    book->sbtnIndietroClick(true);
    ASSERT_EQ(book->TrackBarPagine.Tag, 1);
    ASSERT_EQ(Selected(), "001002");
    book->LoadPriorCapitolo();
    EXPECT_EQ(Selected(), "001002");
    EXPECT_EQ(book->LastCode, "001002");
    EXPECT_EQ(Chapter(book->StringGridLibroLeft), "001002");
    EXPECT_EQ(Chapter(book->StringGridLibroRight), "002");
    EXPECT_EQ(book->StringGridLibroRight->Cell(BookCell::Articolo, 1), firstShown);

    // Twice over: the chapter before that one, ahead of the first page of
    // the one just opened.
    book->LoadPriorCapitolo();
    EXPECT_EQ(Selected(), "001001");
    EXPECT_EQ(Chapter(book->StringGridLibroLeft), "001001");
    EXPECT_EQ(Chapter(book->StringGridLibroRight), "001002");
}

// An empty page goes after the pages there are, the rows before it kept: a
// blank row of explanatory text that fills its page and shows nothing.
TEST_F(NavigationTest, EmptyPageAppended)
{
    for (const char *chapter : {"", "002"}) {
        SCOPED_TRACE(chapter);
        if (*chapter) {
            Open(chapter);
        } else {
            book->BookPages.clear();
            book->BookRows.clear();
            book->RowCounter = 0;
        }
        const BookRowList before = book->BookRows;
        const int rows = int(before.size()), pages = int(book->BookPages.size());
        book->PageEmpty(chapter);

        ASSERT_EQ(book->BookPages.size(), pages + 1);
        EXPECT_EQ(book->BookPages.last(), (BookPage{std::max(1, pages), rows, 0, rows, 0}));
        ASSERT_EQ(book->BookRows.size(), rows + 1);
        EXPECT_EQ(book->BookRows.first(rows), before);
        BookRow blank;
        blank[BookCell::Voce] = "PAGINA VUOTA";
        blank[BookCell::Um] = "TESTO";
        blank[BookCell::Manufatto] = chapter;
        blank[BookCell::Tipo] = "4";
        EXPECT_EQ(book->BookRows.last(), blank);
        EXPECT_EQ(book->RowCounter, rows + 1);
        EXPECT_EQ(book->TrackBarPagine.Max(), pages);

        // Turned to, it shows on a page of its own, the chapter unchanged.
        PageGrid *grid = book->StringGridLibroLeft;
        if (*chapter) {
            for (int turns = 0; book->CurPage < pages && turns < 100; ++turns)
                book->sbtnAvantiClick(true);
            ASSERT_EQ(book->CurPage, pages);
            EXPECT_EQ(Selected(), chapter);
            grid = book->ActiveGrid();
        } else {
            book->CurPage = 0;
            book->UfcLoadPagina(grid);
        }
        EXPECT_EQ(grid->RowHeight(0), 0);
        ASSERT_EQ(grid->RowCount(), 2);
        EXPECT_EQ(grid->Cell(BookCell::Voce, 1), "PAGINA VUOTA");
        EXPECT_EQ(grid->RowHeight(1), grid->ClientHeight() - 2);
        const QImage shown = grid->grab().toImage();
        int dark = 0;
        for (int y = 0; y < shown.height(); ++y) {
            for (int x = 0; x < shown.width(); ++x)
                dark += qGray(shown.pixel(x, y)) < 128 ? 1 : 0;
        }
        EXPECT_EQ(dark, 0) << "nothing is written on the empty page";
    }
}

// The close button takes the chapter panel away, its strip too, open or
// closed, and the pages are laid out again across the room it leaves.
TEST_F(NavigationTest, CloseButtonTakesThePanelAway)
{
    for (bool fromStrip : {false, true}) {
        SCOPED_TRACE(fromStrip);
        book->SplitterCerca->setSizes({268, book->width() - 268});
        if (fromStrip)
            book->sBtnIndiceClick();
        Command(BookCmdRelayout);
        const int bookWidth = book->PnlResize->width(), pageWidth = book->Columns.W;
        book->SBtnChiudiClick();
        EXPECT_EQ(book->pnlIndice->width(), 0);
        EXPECT_EQ(book->SplitterCerca->sizes().value(0), 0);
        EXPECT_GT(book->PnlResize->width(), bookWidth);
        EXPECT_TRUE(QTest::qWaitFor([&] { return book->Columns.W > pageWidth; }, 5000));
        EXPECT_EQ(book->Columns.W, book->PageWidth());
    }
}

TEST_F(NavigationTest, ChapterProgressCaption)
{
    // Chapters 001, 001001, 001002, 002, 003: the last index is 4.
    Open("001002");
    EXPECT_EQ(book->ProgressBarTrova->value(), 2);
    EXPECT_EQ(book->sTextTrova->text(), "50%");
    EXPECT_EQ(book->lblCapitolo->text(), QString("T1001")); // level 2, slot 2
    book->TreeViewCapitoli->setCurrentItem(Node("001001"));
    EXPECT_EQ(book->sTextTrova->text(), "25%");
    book->TreeViewCapitoli->setCurrentItem(book->TreeViewCapitoli->topLevelItem(0));
    EXPECT_EQ(book->sTextTrova->text(), "0%");
}

TEST_F(NavigationTest, ZoomKeepsTheItemUnderTheCursor)
{
    Open("002");
    for (int i = 0; i < 3; ++i)
        book->sbtnAvantiClick(true);
    PageGrid *grid = book->ActiveGrid();
    ASSERT_GT(grid->RowCount(), 2);
    grid->SetRow(2);
    const QByteArray article = grid->Cell(BookCell::Articolo, 2);
    book->HitCount = 3;

    for (int step = 0; step < 2; ++step)
        book->sBtnPlusClick();
    EXPECT_EQ(book->BaseFontSize, book->TrackBarFont->value() + 4);
    PageGrid *active = book->ActiveGrid();
    EXPECT_EQ(active->Cell(BookCell::Articolo, active->Row()), article);
    EXPECT_EQ(book->LastCode, "002");
    EXPECT_EQ(book->HitCount, 3);
    EXPECT_EQ(book->Tag, BookCmdActivate);
}

// A zoom step, a resize and "Mostra voce completa" lay out again the
// chapter selected in the tree: after a step back onto the page before a
// chapter, that is the chapter of that page, which stays on screen with
// the tree and the caption on it.
TEST_F(NavigationTest, RelayoutAfterASteppingBackLoadsTheChapterSelected)
{
    struct Case {
        const char *opened, *stepBackTo;
    };
    const std::pair<const char *, std::function<void()>> actions[] = {
        {"zoom", [this] { book->sBtnPlusClick(); }},
        {"resize",
         [this] {
             book->resize(book->width() + 40, book->height());
             Command(BookCmdRelayout);
         }},
        {"whole items",
         [this] {
             book->MnuMostraVoce->setChecked(!book->MnuMostraVoce->isChecked());
             book->MnuMostraVoceClick();
         }},
    };
    for (const Case &c : {Case{"002", "001002"}, Case{"001001", "001"}}) {
        for (const auto &[what, action] : actions) {
            SCOPED_TRACE(testing::Message() << c.opened << ", " << what);
            Open(c.opened);
            book->sbtnIndietroClick(true);
            ASSERT_EQ(book->ActiveSide, 1);
            ASSERT_EQ(Selected(), c.stepBackTo);
            const QByteArray shown = Chapter(book->StringGridLibroLeft);
            action();
            EXPECT_EQ(Selected(), c.stepBackTo);
            EXPECT_EQ(book->LastCode, c.stepBackTo);
            EXPECT_EQ(book->lblCapitolo->text(), Node(c.stepBackTo)->text(0));
            EXPECT_EQ(Chapter(book->ActiveGrid()), shown);
            // Paging on from there reaches the chapter opened once, after
            // the page before it.
            int turns = 0;
            while (book->LastCode != c.opened && turns++ < 100)
                book->sbtnAvantiClick(true);
            EXPECT_EQ(Chapter(book->StringGridLibroLeft), shown);
            EXPECT_EQ(Chapter(book->StringGridLibroRight), c.opened);
            EXPECT_EQ(Selected(), c.opened);
        }
    }
}

// The caption names the chapter shown: a list closed takes its caption
// with it, and the next one shows its book start under the root's name.
TEST_F(NavigationTest, CaptionAfterClosingAndOpeningAList)
{
    Open("002");
    ASSERT_EQ(book->lblCapitolo->text(), Node("002")->text(0));
    Command(BookCmdCloseDatabase);
    EXPECT_EQ(book->lblCapitolo->text(), "Capitoli");
    EXPECT_EQ(book->sTextTrova->text(), "");

    // The shell's opening of a list, then the book page shown.
    lActivateCerca = false;
    for (int code : {BookCmdClear, BookCmdOpenDatabase, BookCmdMigrateSchema, BookCmdCloseDatabase,
                     BookCmdOpenDatabase, BookCmdBuildChapters, BookCmdActivate})
        Command(code);
    EXPECT_EQ(book->lblCapitolo->text(), "CAPITOLI");
    EXPECT_EQ(book->sTextTrova->text(), "0%");
    EXPECT_EQ(book->StringGridLibroLeft->Cell(BookCell::Tipo, 1), "1"); // the book start's index
}

// The chapter panel's button closes the panel to its strip and opens it
// again, press after press.
TEST_F(NavigationTest, ChapterPanelButtonClosesAndOpensThePanel)
{
    const int strip = book->sBtnIndice->sizeHint().width();
    const int open = int(std::lround(book->width() * 33.0 / 190));
    for (int press = 1; press <= 3; ++press) {
        SCOPED_TRACE(press);
        const int bookWidth = book->PnlResize->width();
        QTest::mouseClick(book->sBtnIndice, Qt::LeftButton);
        const bool closed = press % 2 == 1;
        EXPECT_EQ(book->TreeViewCapitoli->isVisible(), !closed);
        EXPECT_EQ(book->pnlIndice->width(), closed ? strip : open);
        EXPECT_EQ(book->sBtnIndice->y(), 0) << "the button stays at the top";
        if (closed)
            EXPECT_GT(book->PnlResize->width(), bookWidth);
        else
            EXPECT_LT(book->PnlResize->width(), bookWidth);
    }
    // Closed, the panel dragged wider shows its tree again.
    book->SplitterCerca->setSizes({200, book->SplitterCerca->sizes().value(1) - 200});
    emit book->SplitterCerca->splitterMoved(200, 1);
    EXPECT_TRUE(book->TreeViewCapitoli->isVisible());
}

// Pages of full-page sponsors all carry the key "S4": a zoom or a resize
// finds the one that was current by its place, not the first of them.
TEST_F(BookFixture, ZoomAndResizeKeepTheSponsorPageThatWasCurrent)
{
    list->AddNumberedCapitoli(2997);
    for (const char *code : {"<TITOLO>", "<TITOLO>", "001", "001"})
        list->AddPicture(code, "png", PictureBytes("PNG"));
    list->AddVoci(LongChapters({"001001", "002"}, 5));
    OpenBook();
    ShowBook();
    // The sponsor on the right page of a spread of two: the book start's
    // second cover sponsor (pictures 0 and 1), or chapter 001's second
    // (pictures 2 and 3), one page turn after the chapter opened.
    for (const char *chapter : {"", "001"}) {
        SCOPED_TRACE(chapter);
        if (*chapter) {
            OpenChapter(chapter);
            book->sbtnAvantiClick(true);
        }
        const QByteArray left = *chapter ? "2" : "0", right = *chapter ? "3" : "1";
        auto spreadShown = [&] {
            PageGrid *l = book->StringGridLibroLeft, *r = book->StringGridLibroRight;
            return book->ActiveSide == 2 && r->Row() == 1 && l->RowCount() == 2 && r->RowCount() == 2 &&
                   l->Cell(BookCell::Prezzo, 1) == left && r->Cell(BookCell::Prezzo, 1) == right;
        };
        ASSERT_TRUE(spreadShown());
        book->sBtnPlusClick();
        EXPECT_TRUE(spreadShown()) << "after a zoom";
        book->resize(book->width() + 40, book->height());
        Command(BookCmdRelayout);
        EXPECT_TRUE(spreadShown()) << "after a resize";
    }
}

// A page kept from one chapter beside another is laid out at the columns of
// the rows loaded with it: where a wider price there leaves the descriptions
// less room, the kept page may take two pages.
class KeptPageTest : public BookFixture {
protected:
    static QByteArray Chapter(const PageGrid *grid)
    {
        return grid->RowCount() > 1 ? grid->Cell(BookCell::Manufatto, 1) : "-";
    }

    // At window heights where the kept page fills more or less of its page,
    // load() runs, then check() is given the number of pages that begin with
    // a row of chapter kept; at one height at least they are two.
    void OverHeights(const QByteArray &kept, const std::function<void()> &load, const std::function<void(int)> &check)
    {
        int spills = 0;
        for (int height = 500; height <= 800; height += 10) {
            SCOPED_TRACE(height);
            book->resize(book->width(), height);
            Command(BookCmdRelayout);
            load();
            int keptPages = 0;
            for (const BookPage &page : std::as_const(book->BookPages))
                keptPages += book->BookRows[page.firstRow][BookCell::Manufatto] == kept ? 1 : 0;
            spills += keptPages > 1 ? 1 : 0;
            check(keptPages);
        }
        EXPECT_GT(spills, 0) << "no height made the kept page take two pages";
    }

    // Items of a chapter whose descriptions are many short words, which
    // take more lines at any narrower width.
    static QList<FixtureItem> ManyWords(const QByteArray &code, int count)
    {
        QList<FixtureItem> items = LongChapters({code}, count);
        for (FixtureItem &item : items)
            item.descrizione = QByteArray("posa di ").repeated(40);
        return items;
    }

    static FixtureItem WidePrice(const QByteArray &code, const QByteArray &articolo)
    {
        FixtureItem wide{code, "A", articolo};
        wide.prezzo = 98765432.1;
        return wide;
    }
};

// A chapter still opens on the right with the end of what came before on
// the left.
TEST_F(KeptPageTest, AChapterOfWiderPricesOpensOnTheRightOfThePageBeforeIt)
{
    list->AddNumberedCapitoli(2997);
    list->AddVoci(ManyWords("001", 30) << WidePrice("002", "002.001"));
    OpenBook();
    ShowBook();
    OverHeights("001", [this] { OpenChapter("002"); },
                [this](int keptPages) {
                    EXPECT_EQ(book->ActiveSide, 2);
                    EXPECT_EQ(Chapter(book->StringGridLibroRight), "002");
                    EXPECT_EQ(Chapter(book->StringGridLibroLeft), "001");
                    EXPECT_EQ(book->CurPage, keptPages);
                });
}

// The chapter before still ends on the left, active, with the first page of
// the one left on the right.
TEST_F(KeptPageTest, APriorChapterOfWiderPricesEndsOnTheLeftOfThePageShown)
{
    list->AddNumberedCapitoli(2997);
    // Chapter 001 begins with the wide price, far from its last page.
    list->AddVoci(QList<FixtureItem>{WidePrice("001", "001.000")} + LongChapters({"001"}, 20) + ManyWords("002", 30));
    OpenBook();
    ShowBook();
    QByteArray firstShown;
    OverHeights("002",
                [&] {
                    OpenChapter("002");
                    firstShown = book->StringGridLibroRight->Cell(BookCell::Articolo, 1);
                    book->LoadPriorCapitolo();
                },
                [&](int keptPages) {
                    EXPECT_EQ(book->ActiveSide, 1);
                    EXPECT_EQ(Chapter(book->StringGridLibroLeft), "001");
                    EXPECT_EQ(Chapter(book->StringGridLibroRight), "002");
                    EXPECT_EQ(book->StringGridLibroRight->Cell(BookCell::Articolo, 1), firstShown);
                    EXPECT_EQ(book->CurPage, book->BookPages.size() - 1 - keptPages);
                });
}

// Paged back onto the page kept from the chapter before, the chapter tree
// stands at that chapter also when the page takes two: the page before
// opens that chapter at its end, not the chapter before it.
TEST_F(KeptPageTest, PagingBackThroughAKeptPageOfTwoOpensTheChapterItCameFrom)
{
    list->AddNumberedCapitoli(2997);
    list->AddVoci(LongChapters({"001"}, 5) + ManyWords("002", 30) << WidePrice("003", "003.001"));
    OpenBook();
    ShowBook();
    OverHeights("002", [this] { OpenChapter("003"); },
                [this](int) {
                    for (int turns = 0; turns < 5 && book->LastCode == "003"; ++turns) {
                        book->sbtnIndietroClick(true);
                        EXPECT_EQ(book->TreeViewCapitoli->currentItem(),
                                  Node(Chapter(book->ActiveGrid()) == "003" ? "003" : "002"));
                    }
                    EXPECT_EQ(book->LastCode, "002");
                    EXPECT_EQ(Chapter(book->StringGridLibroRight), "002");
                    EXPECT_EQ(book->TreeViewCapitoli->currentItem(), Node("002"));
                });
}

class ZoomTest : public BookFixture {
protected:
    void SetUp() override
    {
        BookFixture::SetUp();
        list->AddNumberedCapitoli(2997);
        list->AddVoci({{"001", "A", "1"}});
        OpenBook();
    }
};

TEST_F(ZoomTest, StepsAndCaptions)
{
    const char *captions[] = {" 50%", " 60%", " 70%", " 80%", " 90%", "100%", "120%", "140%", "160%", "180%", "200%"};
    book->TrackBarFont->setValue(0);
    for (int position = 0; position <= 10; ++position) {
        EXPECT_EQ(book->sTextTrack->text(), captions[position]);
        EXPECT_EQ(book->BaseFontSize, position + 4);
        EXPECT_EQ(book->StringGridLibroLeft->font().pointSize(), position + 4);
        book->sBtnPlusClick();
    }
    // At the top the slider stays: size 14, "200%".
    EXPECT_EQ(book->BaseFontSize, 14);
    EXPECT_EQ(book->sTextTrack->text(), "200%");
    // Without a list shown nothing is loaded.
    EXPECT_TRUE(book->BookRows.isEmpty());
}

TEST_F(ZoomTest, WidthBands)
{
    struct Case {
        int width;
        int size;
    };
    book->BaseFontSize = 7;
    for (const Case &c : {Case{599, 4}, {601, 5}, {1600, 5}, {1700, 10}, {1900, 11}, {2000, 10}, {2100, 12}, {2600, 14}}) {
        book->PnlResize->resize(c.width, 600);
        book->SetZoomFontEP(true);
        EXPECT_EQ(book->BaseFontSize, c.size) << c.width;
        EXPECT_EQ(book->TrackBarFont->value(), c.size - 4);
    }
}

TEST_F(ZoomTest, PagesShareTheBookArea)
{
    book->PnlResize->resize(899, 600);
    book->RidimensionaLibro();
    EXPECT_EQ(book->pnlLibroLeft->maximumWidth(), 417);
    const int expected[] = {391, 47, 250, 23, 39, 31};
    for (int col = 1; col <= 6; ++col)
        EXPECT_EQ(book->StringGridLibroLeft->ColWidth(col), expected[col - 1]) << col;
    EXPECT_EQ(book->BaseFontSize, 6);
    EXPECT_EQ(book->sTextTrack->text(), " 70%");
}

} // namespace

// Articles of accented letters take more bytes than characters: the item
// under the cursor is found again by its whole article after a zoom, not
// by its first 20 bytes, which two such articles may share.
TEST_F(BookFixture, ZoomKeepsAnItemOfAnAccentedArticle)
{
    list->AddNumberedCapitoli(1);
    QList<FixtureItem> items = LongChapters({"001"}, 40);
    const QByteArray shared = QByteArray("È").repeated(19);
    items.insert(20, FixtureItem{"001", "A", shared + "A"});
    items.insert(21, FixtureItem{"001", "A", shared + "B"});
    list->AddVoci(items);
    OpenBook();
    ShowBook();
    OpenChapter("001");

    PageGrid *grid = nullptr;
    int row = -1;
    for (int turns = 0; row < 0 && turns < 20; ++turns) {
        for (PageGrid *side : {book->StringGridLibroLeft, book->StringGridLibroRight}) {
            for (int r = 1; r < side->RowCount() && row < 0; ++r) {
                if (side->Cell(BookCell::Articolo, r) == shared + "B") {
                    grid = side;
                    row = r;
                }
            }
        }
        if (row < 0)
            book->sbtnAvantiClick(true);
    }
    ASSERT_GE(row, 0);
    book->ActiveSide = grid == book->StringGridLibroLeft ? 1 : 2;
    grid->SetRow(row);
    book->HitCount = 3;

    book->sBtnPlusClick();
    PageGrid *active = book->ActiveGrid();
    EXPECT_EQ(active->Cell(BookCell::Articolo, active->Row()), shared + "B");
}

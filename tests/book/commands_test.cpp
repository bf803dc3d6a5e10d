/*
 * Drives the book window through its numbered commands and menu handlers, over a fixture price
 * list that SetUp fills with 2997 numbered chapters. The first tests check three things: codes
 * with no action leave the rows, the pages and the open list as they were; clearing empties both
 * page grids and closing shuts the database; and focus lands on the page the book calls active.
 * NoListTest reuses the same fixture to run each command, menu click, key, mouse click and repaint
 * after the list was closed or refused. It expects no exception and no message from the notifier.
 */
#include "apperror.h"
#include "bookfixture.h"
#include "fakenotifier.h"
#include "pagegrid.h"

#include <QTest>
#include <functional>

namespace {

class CommandsTest : public BookFixture {
protected:
    void SetUp() override
    {
        BookFixture::SetUp();
        // Each test below adds items whose codes point into these chapters.
        list->AddNumberedCapitoli(2997);
    }
};

TEST_F(CommandsTest, CodesWithoutActionChangeNothing)
{
    list->AddVoci({{"001", "A", "1"}});
    OpenBook();
    Command(BookCmdActivate);
    // The snapshots are taken after activation, so each code is compared against a shown book
    // rather than an empty one.
    const BookRowList rows = book->BookRows;
    const BookPageList pages = book->BookPages;
    // -1 sits among the unused positive codes. Each of them must leave its value in Tag and change
    // nothing else.
    for (int code : {2, 3, 5, 11, 12, 13, 24, 30, -1}) {
        Command(code);
        EXPECT_EQ(book->Tag, code); // the code stays in Tag
        EXPECT_EQ(book->BookRows, rows);
        EXPECT_EQ(book->BookPages, pages);
        EXPECT_TRUE(book->Db.IsOpen());
    }
}

TEST_F(CommandsTest, ClearEmptiesBothPagesAndCloseClosesTheList)
{
    list->AddVoci({{"001", "A", "1"}});
    OpenBook();
    // The row counts are set by hand so that the clear can be seen: after it, each grid keeps a
    // single row.
    book->StringGridLibroLeft->SetRowCount(5);
    book->StringGridLibroRight->SetRowCount(3);
    Command(BookCmdClear);
    EXPECT_EQ(book->StringGridLibroLeft->RowCount(), 1);
    EXPECT_EQ(book->StringGridLibroRight->RowCount(), 1);
    Command(BookCmdCloseDatabase);
    EXPECT_FALSE(book->Db.IsOpen());
}

TEST_F(CommandsTest, FocusGoesToTheActivePage)
{
    list->AddPicture("<TITOLO>", "png", PictureBytes("PNG"));
    list->AddVoci({{"001", "A", "1"}});
    OpenBook();
    // The window must be shown and active before focus can move. qWaitForWindowActive stops the
    // test instead of checking hasFocus on a window that never got focus.
    book->resize(900, 600);
    book->show();
    book->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(book.get()));
    Command(BookCmdActivate);
    Command(BookCmdFocusPage);
    EXPECT_EQ(book->ActiveSide, 2); // a cover sponsor: the right page
    EXPECT_TRUE(book->StringGridLibroRight->hasFocus());
}

} // namespace

// With no list open (closed after being shown, or never opened because it
// was refused) every command and every click does nothing: no error, no
// message, the process goes on.
class NoListTest : public CommandsTest {
protected:
    void RunEveryCommand()
    {
        // It is created before any action runs, so it collects every message the actions show. The
        // check after the loop prints the first one on failure.
        FakeNotifier notifier;
        book->resize(1200, 700);
        book->show();
        PageGrid *grid = book->StringGridLibroLeft;
        // Each pair is a trace label and an action. The find action first fills the search globals
        // so that the command has a search to run.
        const QList<std::pair<const char *, std::function<void()>>> actions = {
            {"activate", [&] { lActivateCerca = false; Command(BookCmdActivate); }},
            {"chapters", [&] { Command(BookCmdBuildChapters); }},
            {"migrate", [&] { Command(BookCmdMigrateSchema); }},
            {"relayout", [&] { Command(BookCmdRelayout); }},
            {"focus", [&] { Command(BookCmdFocusPage); }},
            {"find", [&] { cOpeSearch = "Cerca"; cTxtSearch = "posa"; cPrmSearch = "0000"; Command(BookCmdFind); }},
            {"end find", [&] { Command(BookCmdEndFind); }},
            {"read item", [&] { Command(BookCmdReadItem); }},
            {"recode item", [&] { Command(BookCmdRecodeItem); }},
            {"begin", [&] { book->MnuBeginClick(); }},
            {"prior chapter", [&] { book->MnuPriorClick(); }},
            {"next chapter", [&] { book->MnuNextClick(); }},
            {"last chapter", [&] { book->MnuEndClick(); }},
            {"next page", [&] { book->sbtnAvantiClick(true); }},
            {"prior page", [&] { book->sbtnIndietroClick(true); }},
            {"tree", [&] { book->TreeViewCapitoliDblClick(); }},
            {"index", [&] { book->sBtnIndiceClick(); }},
            {"zoom", [&] { book->sBtnPlusClick(); book->sBtnMinusClick(); }},
            {"whole items", [&] { book->MnuMostraVoceClick(); }},
            {"copy", [&] { book->MnuCopiaVoceClick(); }},
            {"keys", [&] { for (int key : {Qt::Key_Down, Qt::Key_PageDown, Qt::Key_End, Qt::Key_Home, Qt::Key_Right})
                               QTest::keyClick(grid, Qt::Key(key)); }},
            {"clicks", [&] { QTest::mouseClick(grid, Qt::LeftButton, {}, QPoint(50, 40));
                             QTest::mouseDClick(grid, Qt::LeftButton, {}, QPoint(50, 40)); }},
            {"paint", [&] { grid->repaint(); book->StringGridLibroRight->repaint(); }},
        };
        // Each action runs under its own label, so a throw names the command or click that caused
        // it, and one failure does not stop the others.
        for (const auto &[what, action] : actions) {
            SCOPED_TRACE(what);
            EXPECT_NO_THROW(action());
        }
        EXPECT_TRUE(notifier.shown.isEmpty()) << notifier.shown.value(0).text.toStdString();
    }
};

TEST_F(NoListTest, AListClosedAfterItWasShown)
{
    // The list is shown and a sub-chapter opened before the close, so the commands meet the state
    // left by a real reading.
    list->AddVoci(LongChapters({"001", "001001", "002"}, 40));
    OpenBook();
    ShowBook();
    OpenChapter("001001");
    Command(BookCmdCloseDatabase);
    RunEveryCommand();
}

TEST_F(NoListTest, AListThatWasRefused)
{
    list->AddVoci({{"001", "A", "1"}});
    // Dropping PREZZO makes the book's open fail. The fixture's connection is released before the
    // book is built over the same file.
    list->db.Exec("ALTER TABLE Voci DROP COLUMN PREZZO");
    list.reset();
    book = std::make_unique<TBoock>(host);
    Command(BookCmdInit);
    // The refused open leaves the book with no list, which is the state RunEveryCommand then
    // exercises.
    EXPECT_THROW(Command(BookCmdOpenDatabase), AppError);
    RunEveryCommand();
}

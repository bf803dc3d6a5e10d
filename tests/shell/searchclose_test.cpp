// A search walking through a list: the window closed meanwhile closes once
// the walk has stopped, with the list still open under it; the rest of the
// user's input waits, but for Esc, which stops the walk.

#include "clickpanel.h"
#include "fakenotifier.h"
#include "synthetic.h"
#include "tboock.h"
#include "utrova.h"
#include "windowfixture.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace {

class SearchCloseTest : public MainWindowFixture {
protected:
    // A description of 10 MB, its last word found nowhere else: a walk
    // through its pages lasts long enough for the user to act meanwhile.
    void OpenALongList()
    {
        const QString file = data.filePath("lunga.trf");
        ASSERT_EQ(Mkprice({"--synthetic", "300", "--seed", "3", "--long-description", "10485760", "--out", file}), "");
        ASSERT_NO_FATAL_FAILURE(ShowWindow({0, 0, 1600, 1000}, Declined));
        window->OpenChosenFile(file);
        book = window->BookFrame;
        ASSERT_TRUE(book->Db.IsOpen());
    }

    FakeNotifier notifier;
    TBoock *book = nullptr;
};

TEST_F(SearchCloseTest, ACloseAskedForDuringAWalkClosesTheWindowWhenItStops)
{
    ASSERT_NO_FATAL_FAILURE(OpenALongList());
    ASSERT_TRUE(notifier.shown.isEmpty());

    bool openWhenAsked = false;
    QTimer::singleShot(0, window.get(), [&] {
        openWhenAsked = book->Db.IsOpen() && book->Searching;
        window->close();
    });
    EXPECT_FALSE(book->UfcTrovaVoci("Avanti", "lunghissima", "0000"));
    EXPECT_TRUE(openWhenAsked);
    EXPECT_TRUE(notifier.shown.isEmpty());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window->isVisible(); }));
    EXPECT_FALSE(book->Db.IsOpen());
}

TEST_F(SearchCloseTest, DuringAWalkOnlyEscTakesTheKeyboardAndThePointer)
{
    ASSERT_NO_FATAL_FAILURE(OpenALongList());
    TdlgTrova findDialog(*book, window.get());
    dlgTrova = &findDialog;
    findDialog.CBoxTrova->setText("lunghissima");
    findDialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&findDialog));

    // Clicks and keys as the window system gives them, through the windows:
    // the side menu (from which another list could be opened under the
    // walk) and the dialog's own buttons wait; Esc stops the walk.
    const auto click = [](QWidget *widget) {
        QTest::mouseClick(widget->window()->windowHandle(), Qt::LeftButton, {},
                          widget->mapTo(widget->window(), widget->rect().center()));
    };
    const auto sideMenuOpen = [this] { return window->pnlAvvio->maximumWidth() > 1; };
    bool menuOpened = true;
    QTimer::singleShot(0, window.get(), [&] {
        click(window->pnlbtnFILE);
        click(findDialog.BitBtnAvanti);
        menuOpened = sideMenuOpen();
        QTest::keyClick(window->windowHandle(), Qt::Key_Escape);
    });
    // Stopped: no hit, and no message that there was none.
    EXPECT_FALSE(book->UfcTrovaVoci("Avanti", "lunghissima", "0000"));
    EXPECT_TRUE(notifier.shown.isEmpty());
    EXPECT_FALSE(menuOpened);
    EXPECT_FALSE(sideMenuOpen());
    EXPECT_FALSE(book->Searching);
    EXPECT_TRUE(book->Db.IsOpen());
    dlgTrova = nullptr;
}

} // namespace

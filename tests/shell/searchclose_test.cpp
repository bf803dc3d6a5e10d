// The window closed while a search walks through a list: the walk stops
// first, with the list still open under it, and then the window closes.

#include "fakenotifier.h"
#include "synthetic.h"
#include "tboock.h"
#include "windowfixture.h"

#include <QTimer>

namespace {

class SearchCloseTest : public MainWindowFixture {};

TEST_F(SearchCloseTest, ACloseAskedForDuringAWalkClosesTheWindowWhenItStops)
{
    // A description of 10 MB, its last word found nowhere else: the walk
    // through its pages lasts long enough to be asked to close.
    const QString file = data.filePath("lunga.trf");
    ASSERT_EQ(Mkprice({"--synthetic", "300", "--seed", "3", "--long-description", "10485760", "--out", file}), "");
    FakeNotifier notifier;
    ASSERT_NO_FATAL_FAILURE(ShowWindow({0, 0, 1600, 1000}, Declined));
    window->OpenChosenFile(file);
    TBoock *book = window->BookFrame;
    ASSERT_TRUE(book->Db.IsOpen());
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

} // namespace

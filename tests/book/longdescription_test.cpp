// A search through an item whose description is 10 MB long, thousands of
// pages: the walk costs time in proportion to the text, and lets Esc in.

#include "bookfixture.h"
#include "clipunit.h"
#include "fakenotifier.h"

#include <QElapsedTimer>
#include <QTimer>
#include <functional>

namespace {

// Chapter 001 holds the long item between two short ones; the word
// "lunghissima" ends its description and stands nowhere else.
class LongDescriptionTest : public BookFixture {
protected:
    void SetUp() override
    {
        BookFixture::SetUp();
        list->AddNumberedCapitoli(2997);
        QList<FixtureItem> items = LongChapters({"001", "002"}, 3);
        QByteArray text;
        text.reserve(10 * 1024 * 1024 + 100);
        while (text.size() < 10 * 1024 * 1024)
            text += "Fornitura e posa in opera di materiale vario, compreso ogni onere e magistero. ";
        items[1].descrizione = text + "Fine della descrizione lunghissima.";
        list->AddVoci(items);
        OpenBook();
        ShowBook();
    }

    QByteArray Current()
    {
        const PageGrid *grid = book->ActiveGrid();
        return Trim(grid->Cell(BookCell::Articolo, grid->Row()));
    }

    FakeNotifier notifier;
};

// The item holds the word: it is found where it begins, whatever page the
// word is on; round the book, the walk comes back to it and has nothing
// further. A text that the chapter's sieve admits but no row holds makes the
// walk turn every page of the item. A hang guard: turning a page once laid
// the whole text out again, and tested it again, minutes for this item.
TEST_F(LongDescriptionTest, TheItemIsFoundWhereItBeginsAndItsPagesTurnWithoutDelay)
{
    QElapsedTimer timer;
    timer.start();
    ASSERT_TRUE(book->UfcTrovaVoci("Avanti", "lunghissima", "0000"));
    EXPECT_EQ(Current(), "001.002");
    EXPECT_GT(book->TrackBarPagine.Max(), 1000);
    EXPECT_EQ(book->ActiveGrid()->Cell(BookCell::Categoria, book->ActiveGrid()->Row()), "VOCEPART1");
    EXPECT_FALSE(book->UfcTrovaVoci("Avanti", "lunghissima", "0000"));
    ASSERT_EQ(notifier.shown.size(), 1);

    book->Send(BookCmdEndFind);
    book->MnuBeginClick();
    EXPECT_FALSE(book->UfcTrovaVoci("Avanti", "lunghis sima", "0000"));
    EXPECT_EQ(notifier.shown.size(), 2);
    EXPECT_LT(timer.elapsed(), 30000);
}

// Esc (the main window's command turns "searching" into "cancelled") comes
// in while the walk goes through the item's pages: it stops there, silently.
TEST_F(LongDescriptionTest, EscStopsTheWalkInsideTheItem)
{
    const PageGrid *right = book->StringGridLibroRight;
    const auto insideTheItem = [&] {
        const int last = right->RowCount() - 1;
        return Trim(right->Cell(BookCell::Articolo, last)) == "001.002" &&
               right->Cell(BookCell::Categoria, last).startsWith("VOCEPART");
    };
    // Pressed once the walk shows the item's pages (the loads of chapters
    // let events in before they show theirs).
    bool walking = true;
    int tagSeen = -1;
    std::function<void()> esc = [&] {
        if (!walking)
            return;
        if (!insideTheItem()) {
            QTimer::singleShot(0, book.get(), esc);
            return;
        }
        tagSeen = book->Tag;
        book->Tag = BookStateSearchCancelled;
    };
    QTimer::singleShot(0, book.get(), esc);
    // The chapter may hold it (blanks aside), no row does: every page is
    // turned.
    EXPECT_FALSE(book->UfcTrovaVoci("Avanti", "lunghis sima", "0000"));
    walking = false;
    EXPECT_EQ(tagSeen, BookStateSearching);
    EXPECT_TRUE(notifier.shown.isEmpty());
    // The pages stay where it stopped: a part of the item, far from its end.
    EXPECT_EQ(book->LastCode, "001");
    EXPECT_TRUE(insideTheItem());
    EXPECT_LT(book->CurPage, book->TrackBarPagine.Max() - 100);
    EXPECT_EQ(book->Tag, BookCmdActivate);
}

// A word that follows one run of millions of characters without a blank is
// found, in the item that holds it and nowhere else.
TEST_F(BookFixture, AWordAfterAVeryLongWordIsFound)
{
    list->AddNumberedCapitoli(2);
    QList<FixtureItem> items = LongChapters({"001", "002"}, 2);
    items[1].descrizione = QByteArray(5 * 1024 * 1024, 'x') + " parolafinale";
    list->AddVoci(items);
    OpenBook();
    ShowBook();
    FakeNotifier notifier;
    ASSERT_TRUE(book->UfcTrovaVoci("Avanti", "parolafinale", "0000"));
    const PageGrid *grid = book->ActiveGrid();
    EXPECT_EQ(Trim(grid->Cell(BookCell::Articolo, grid->Row())), "001.002");
    EXPECT_FALSE(book->UfcTrovaVoci("Avanti", "parolafinale", "0000"));
    EXPECT_EQ(notifier.shown.size(), 1);
}

} // namespace

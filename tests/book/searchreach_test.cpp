// What a search reaches: the whole text of a row that a page shows with
// limited lines, and the same rows whatever chapter the search starts from.

#include "bookfixture.h"
#include "clipunit.h"
#include "fakenotifier.h"
#include "showsettings.h"

namespace {

QByteArray CurrentCodes(TBoock &book)
{
    const PageGrid *grid = book.ActiveGrid();
    return Trim(grid->Cell(BookCell::Articolo, grid->Row())) + "/" + Trim(grid->Cell(BookCell::Sottoart, grid->Row()));
}

// Items shown with two lines at most: a word on a hidden line of a row is
// found wherever the row stands on its page.
class HiddenLinesTest : public BookFixture {
protected:
    void SetUp() override
    {
        BookFixture::SetUp();
        list->AddNumberedCapitoli(2997);
        QList<FixtureItem> items = LongChapters({"001"}, 12);
        const QByteArray longText = "Fornitura e posa in opera di materiale vario, compreso ogni onere e magistero "
                                    "per dare il lavoro finito a regola d'arte, con trasporto e scarico in cantiere "
                                    "e ogni altro onere; infine una parola nascosta: ippopotamo.";
        // One at the page's top, one in its middle, one at its end.
        for (int i : {0, 5, 11})
            items[i].descrizione = longText;
        list->AddVoci(items);
        OpenBook();
        ShowBook();
    }
    FakeNotifier notifier;
};

TEST_F(HiddenLinesTest, AWordOnAHiddenLineIsFound)
{
    const auto restore = ShowSettingsRestored();
    nMostraVoce = 3;
    nMostraRighe = 2;
    nMostraRigheCome = 1;
    Command(BookCmdRelayout);
    OpenChapter("001");
    // The chapter fits its page: the long items are shown cut, all three
    // on the right page.
    ASSERT_EQ(book->TrackBarPagine.Max(), 1);
    PageGrid *page = book->StringGridLibroRight;
    ASSERT_EQ(page->RowCount(), 13);
    for (int row : {1, 6, 12})
        ASSERT_EQ(page->RowHeight(row), 2 * book->LineHeight) << row;
    book->MnuBeginClick();

    QList<QByteArray> hits;
    while (book->UfcTrovaVoci("Avanti", "ippopotamo", "0000") && hits.size() < 5)
        hits.append(CurrentCodes(*book));
    EXPECT_EQ(hits, (QList<QByteArray>{"001.001/", "001.006/", "001.012/"}));
    EXPECT_EQ(notifier.shown.size(), 1);
}

// An item with its own price among its sub-items: the sub-item without a
// letter shows the item's code in brackets, so a text that runs from that
// code into the sub-item's text is found there, from whatever chapter the
// search starts.
class EveryStartTest : public BookFixture {
protected:
    void SetUp() override
    {
        BookFixture::SetUp();
        list->AddNumberedCapitoli(2997);
        QList<FixtureItem> items = LongChapters({"001", "002", "003", "004", "005"}, 40);
        FixtureItem &withOwnPrice = items[2 * 40 + 20];
        withOwnPrice.tipoArt = true;
        withOwnPrice.rigaEdit = "[QX7] Voce con prezzo proprio";
        list->AddVoci(items);
        list->AddSottoVoci({{"A", withOwnPrice.articolo, "", "Prezzo proprio della voce"},
                            {"A", withOwnPrice.articolo, "a", "Variante della voce"}});
        OpenBook();
        ShowBook();
    }
    FakeNotifier notifier;
};

TEST_F(EveryStartTest, TheSameHitFromEveryStartChapter)
{
    QList<QTreeWidgetItem *> starts;
    for (QTreeWidgetItemIterator it(book->TreeViewCapitoli); *it; ++it)
        starts.append(*it);
    ASSERT_EQ(starts.size(), 6);
    for (const QByteArray operation : {"Avanti", "Precedente"}) {
        for (QTreeWidgetItem *start : starts) {
            const int index = TBoock::NodeIndex(start);
            const QByteArray name = operation + " from " + (index < 0 ? "the book start" : book->ChapterList[index].Code());
            Command(BookCmdEndFind);
            notifier.shown.clear();
            book->TreeViewCapitoli->setCurrentItem(start);
            book->TreeViewCapitoliDblClick();
            ASSERT_TRUE(book->UfcTrovaVoci(operation, "qx7 prezzo proprio", "0000")) << name.constData();
            EXPECT_EQ(CurrentCodes(*book), "003.021/") << name.constData();
            EXPECT_TRUE(notifier.shown.isEmpty()) << name.constData();
        }
    }
}

} // namespace

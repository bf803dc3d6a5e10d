#include "apperror.h"
#include "bookfixture.h"
#include "bracketcode.h"
#include "clipunit.h"
#include "fakenotifier.h"
#include "pagegrid.h"
#include "showsettings.h"
#include "pulisci.h"
#include "samplelist.h"
#include "utrova.h"
#include "sqlite/sqlitedb.h"

#include <QAction>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QSlider>
#include <QSplitter>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QWindow>
#include <functional>
#include "pricelistfixture.h"

namespace {

const QString NoMatch = QString::fromUtf8("Calvenara Librenza ha completato la ricerca all'intero documento. "
                                          "Non è stata trovata alcuna corrispondenza.\n\r\n\r");
const QString NoFurtherMatch = QString::fromUtf8("Calvenara Librenza ha completato la ricerca all'intero documento. "
                                                 "Non è stata trovata alcuna ulteriore corrispondenza.\n\r\n\r");

// ---- the text test of one row ----

struct OptionCase {
    const char *text;
    const char *options;
    const char *articolo; // cell 8
    const char *bracket;  // cell 2
    const char *voce;     // cell 10, as the page shows it
    bool match;
};

class SearchVoceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        book = std::make_unique<TBoock>(host);
        book->ActiveSide = 2; // a hit on the right page moves no page
        book->StringGridLibroRight->SetRowCount(2);
    }

    bool Matches(const QByteArray &text, const QByteArray &options, const BookRow &cells)
    {
        book->LastSearchText = text;
        book->LastSearchOptions = options;
        book->StringGridLibroRight->SetCells(1, cells);
        return book->SearchVoce(book->StringGridLibroRight, 1);
    }

    static BookRow Row(const char *articolo, const char *bracket, const char *voce)
    {
        BookRow row;
        row[BookCell::Articolo] = articolo;
        row[BookCell::Bracket] = bracket;
        row[BookCell::Voce] = voce;
        return row;
    }

    FakeBookHost host;
    std::unique_ptr<TBoock> book;
};

TEST_F(SearchVoceTest, OptionsAgainstTexts)
{
    const OptionCase cases[] = {
        // Case ignored: any mix of case, inside a longer word, in any of the three cells.
        {"calce", "0000", "A.1", "", "Getto di CALCESTRUZZO armato", true},
        {"Calce", "0000", "A.1", "", "getto di calcestruzzo", true},
        {"a.01", "0000", "01.A.01.002", "", "Scavo", true},
        {"1.01.3", "0000", "A.1", "1.01.3", "Perforazione", true},
        // Accented letters keep their case: È is not è.
        {"è compreso", "0000", "A.1", "", "È compreso il trasporto", false},
        {"È compreso", "0000", "A.1", "", "È compreso il trasporto", true},
        {"perchè", "0000", "A.1", "", "PERCHÈ", false},
        // Case matters with option 1.
        {"Calcestruzzo", "1000", "A.1", "", "CALCESTRUZZO armato", false},
        {"Calcestruzzo", "1000", "A.1", "", "Calcestruzzo armato", true},
        // Whole words: at the start and at the end of the text, between
        // blanks, not inside a word, not before a punctuation mark unless
        // punctuation is ignored too.
        {"getto", "0100", "A.1", "", "Getto di calcestruzzo armato", true},
        {"armato", "0100", "A.1", "", "Getto di calcestruzzo armato", true},
        {"calce", "0100", "A.1", "", "Getto di calcestruzzo armato", false},
        {"armato", "0100", "A.1", "", "Calcestruzzo armato, in opera", false},
        {"armato", "0110", "A.1", "", "Calcestruzzo armato, in opera", true},
        // Punctuation ignored on both sides: a code typed with its points.
        {"01.A01", "0010", "01A01.002", "", "Scavo", true},
        {"01.A01", "0010", "01.A01.002", "", "Scavo", true},
        {"armato;", "0010", "A.1", "", "Calcestruzzo armato, in opera", true},
        // Blanks ignored on both sides.
        {"muro di", "0001", "A.1", "", "Demolizione di muro  di mattoni", true},
        {"murodi", "0001", "A.1", "", "Demolizione di muro di mattoni", true},
        {"1 a 20", "0001", "A.1", "", "Classe 1A20", true},
        {"muro di", "0000", "A.1", "", "Demolizione di muro  di mattoni", false},
        // Whole words and blanks ignored together: the bare text.
        {"muro di", "0101", "A.1", "", "Demolizione di murodi mattoni", true},
    };
    for (const OptionCase &c : cases) {
        EXPECT_EQ(Matches(c.text, c.options, Row(c.articolo, c.bracket, c.voce)), c.match)
            << c.text << " / " << c.options << " in: " << c.articolo << " | " << c.bracket << " | " << c.voce;
    }
}

TEST_F(SearchVoceTest, AHitIsMarkedWithTheTextAsCompared)
{
    book->HitCount = 2;
    ASSERT_TRUE(Matches("armato", "0100", Row("A.1", "", "Calcestruzzo armato")));
    EXPECT_EQ(book->StringGridLibroRight->Cell(3, 1), " ARMATO ");
    EXPECT_EQ(book->HitCount, 3);
    EXPECT_EQ(book->HitRow, 1);
    EXPECT_EQ(book->HitSide, 2);

    book->StringGridLibroRight->SetCell(3, 1, {});
    EXPECT_FALSE(Matches("legno", "0000", Row("A.1", "", "Calcestruzzo armato")));
    EXPECT_EQ(book->StringGridLibroRight->Cell(3, 1), "");
    EXPECT_EQ(book->HitCount, 3);
}

// A row is searched in its whole cleaned text, whatever part of it the page
// shows and in every display mode: a word cut at a line's end, a word on a
// line that the settings hide, a word on the part of a split row that is on
// the next page.
TEST_F(SearchVoceTest, ARowIsSearchedInItsWholeCleanedTextWhateverThePageShows)
{
    const auto restore = ShowSettingsRestored();
    nMostraRighe = 1;
    nMostraRigheCome = 1;
    book->UseColumns(ShareColumns(120)); // a narrow page: the row takes many lines
    book->BookRows = {Row("A.1", "", "Getto di calcestruzzo &amp; malta,\nfornito in Euro")};
    PageGrid *grid = book->StringGridLibroRight;
    const auto searched = [&](const QByteArray &text, const QByteArray &options) {
        book->LastSearchText = text;
        book->LastSearchOptions = options;
        return book->SearchVoce(grid, 1);
    };
    for (const int mode : {1, 2, 3}) {
        nMostraVoce = mode;
        const int lines = int(RowLines(book->BookRows[0], book->Columns, book->PageMeasurer(), false).size());
        ASSERT_GT(lines, mode == 1 ? 4 : 0);
        // The page shows the row's first line, its last, or all of it.
        for (const auto &[first, last] : {std::pair{0, 0}, std::pair{lines - 1, lines - 1}, std::pair{0, lines - 1}}) {
            book->BookPages = {{1, 0, first, 0, last}};
            book->CurPage = 0;
            book->UfcLoadPagina(grid);
            ASSERT_EQ(grid->RowCount(), 2);
            const QByteArray context = QByteArray::number(mode) + " lines " + QByteArray::number(first) + "-" +
                                       QByteArray::number(last);
            EXPECT_TRUE(searched("calcestruzzo", "0100")) << context.constData();
            EXPECT_TRUE(searched("in €", "0000")) << context.constData();
            EXPECT_FALSE(searched("&amp;", "0000")) << context.constData(); // as stored, not as cleaned
            EXPECT_FALSE(searched("in euro", "0000")) << context.constData();
        }
    }
}

// The find dialog goes over the middle of the pages, under the top of the
// active window.
TEST_F(SearchVoceTest, TheFindDialogIsPlacedOverThePages)
{
    book->move(100, 50);
    book->show();
    book->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(book.get()));
    TdlgTrova dialog(*book);
    dialog.resize(300, 76);
    dlgTrova = &dialog;
    const auto forget = qScopeGuard([] { dlgTrova = nullptr; });
    book->PnlResize->resize(900, 400);
    book->Send(BookCmdPlaceFindDialog);
    EXPECT_EQ(dialog.pos(), QPoint(book->x() + 308, book->y() + 32));
    EXPECT_EQ(book->pos(), QPoint(100, 50));
}

// ---- walks through a book ----

// Chapters 001, 002 (with 002001 and 002002) and 003, each of several
// pages. "zebra" stands in the first item of the first chapter, in a long
// item 10 of 002001 (at both ends of a text longer than a page), in its
// item 20 and in the last item of the last chapter.
class SearchWalkTest : public BookFixture {
protected:
    void SetUp() override
    {
        BookFixture::SetUp();
        list->AddNumberedCapitoli(2997);
        QList<FixtureItem> items;
        for (const QByteArray code : {"001", "002001", "002002", "003"}) {
            for (int i = 1; i <= 40; ++i) {
                FixtureItem item{code, "A", code + "." + QByteArray::number(i).rightJustified(2, '0')};
                item.descrizione = "Fornitura e posa in opera di materiale per il capitolo " + code +
                                   ", compreso ogni onere e magistero per dare il lavoro finito a regola d'arte.";
                if ((code == "001" && i == 1) || (code == "002001" && i == 20) || (code == "003" && i == 40))
                    item.descrizione = "Posa di una zebra: " + item.descrizione;
                if (code == "002001" && i == 10) {
                    QByteArray longText = "Zebra in testa.";
                    for (int k = 0; k < 120; ++k)
                        longText += " Testo lungo di una voce che non sta in una pagina.";
                    item.descrizione = longText + " Zebra in coda.";
                }
                items.append(item);
            }
        }
        list->AddVoci(items);
        OpenBook();
        book->resize(1200, 700);
        book->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(book.get()));
        Command(BookCmdRelayout);
        Command(BookCmdActivate);
    }

    // The code of the active page's current row after a search.
    QByteArray Current()
    {
        PageGrid *grid = book->ActiveGrid();
        return grid->Cell(BookCell::Articolo, grid->Row());
    }

    // Searches until nothing more is found: the codes of the hits.
    QList<QByteArray> Walk(const QByteArray &operation, const QByteArray &text)
    {
        QList<QByteArray> hits;
        while (book->UfcTrovaVoci(operation, text, "0000") && hits.size() < 20) {
            hits.append(Current());
            EXPECT_EQ(book->Tag, BookCmdActivate);
            EXPECT_EQ(book->ActiveGrid()->Cell(3, book->ActiveGrid()->Row()), "ZEBRA");
        }
        EXPECT_EQ(book->Tag, BookCmdActivate); // the next Esc acts again
        EXPECT_FALSE(book->Searching);
        return hits;
    }

    FakeNotifier notifier;
};

TEST_F(SearchWalkTest, ForwardsFromTheBookStartAcrossChapters)
{
    ASSERT_EQ(book->ActiveSide, 1); // the book start's index, alone on the left
    const QList<QByteArray> hits = Walk("Avanti", "zebra");
    // The long item counts once, although both of its ends show the word.
    EXPECT_EQ(hits, (QList<QByteArray>{"001.01", "002001.10", "002001.20", "003.40"}));
    EXPECT_EQ(book->HitCount, 4);
    ASSERT_EQ(notifier.shown.size(), 1);
    EXPECT_EQ(notifier.shown[0].text, NoFurtherMatch);
    // The walk that went round the book and back to the first hit leaves
    // the reader on the last hit, marked.
    EXPECT_EQ(book->LastCode, "003");
    EXPECT_EQ(Current(), "003.40");
    EXPECT_EQ(book->ActiveGrid()->Cell(3, book->ActiveGrid()->Row()), "ZEBRA");
    EXPECT_EQ(notifier.beeps, 0);
}

TEST_F(SearchWalkTest, BackwardsFromTheBookEndAcrossChapters)
{
    book->MnuEndClick();
    ASSERT_EQ(book->ActiveSide, 2);
    PageGrid *last = book->StringGridLibroRight;
    last->SetRow(last->RowCount() - 1);
    const QList<QByteArray> hits = Walk("Precedente", "zebra");
    EXPECT_EQ(hits, (QList<QByteArray>{"003.40", "002001.20", "002001.10", "001.01"}));
    ASSERT_EQ(notifier.shown.size(), 1);
    EXPECT_EQ(notifier.shown[0].text, NoFurtherMatch);
    EXPECT_EQ(notifier.beeps, 0);
}

TEST_F(SearchWalkTest, NothingFoundAnywhere)
{
    EXPECT_FALSE(book->UfcTrovaVoci("Avanti", "giraffa", "0000"));
    ASSERT_EQ(notifier.shown.size(), 1);
    EXPECT_EQ(notifier.shown[0].text, NoMatch);
    EXPECT_EQ(notifier.shown[0].kind, FakeNotifier::Kind::Message);
    EXPECT_EQ(book->LastCode, ""); // still the book start
    EXPECT_EQ(book->Tag, BookCmdActivate);
}

TEST_F(SearchWalkTest, TheNextSearchTakesTheOldMarkOff)
{
    ASSERT_TRUE(book->UfcTrovaVoci("Avanti", "zebra", "0000"));
    PageGrid *grid = book->ActiveGrid();
    const int first = grid->Row();
    ASSERT_EQ(grid->Cell(3, first), "ZEBRA");
    // The next item, on the same page, by its code.
    ASSERT_TRUE(book->UfcTrovaVoci("Avanti", "001.02", "0000"));
    ASSERT_EQ(book->ActiveGrid(), grid);
    EXPECT_EQ(grid->Row(), first + 1);
    EXPECT_EQ(grid->Cell(3, first), "");
    EXPECT_EQ(grid->Cell(3, first + 1), "001.02");

    // Ending the search clears every mark and the count.
    Command(BookCmdEndFind);
    EXPECT_EQ(book->HitCount, 0);
    for (PageGrid *page : {book->StringGridLibroLeft, book->StringGridLibroRight}) {
        for (int row = 1; row < page->RowCount(); ++row)
            EXPECT_EQ(page->Cell(3, row), "") << row;
    }
}

// A text that leaves nothing to compare is searched for and found nowhere,
// with the message, the reader left where it was; with whole words an empty
// text is two blanks, which a row with no code in brackets holds.
TEST_F(SearchWalkTest, AnEmptyTextIsSearchedFor)
{
    const int page = book->CurPage;
    for (const auto &[text, options] :
         {std::pair<QByteArray, QByteArray>{"", "0000"}, {"...", "0010"}, {"   ", "0001"}, {" ", "0101"}}) {
        Command(BookCmdEndFind);
        notifier.shown.clear();
        EXPECT_FALSE(book->UfcTrovaVoci("Avanti", text, options)) << text.constData();
        ASSERT_EQ(notifier.shown.size(), 1) << text.constData();
        EXPECT_EQ(notifier.shown[0].text, NoMatch);
        EXPECT_EQ(book->Tag, BookCmdActivate);
        EXPECT_EQ(book->CurPage, page);
        EXPECT_EQ(book->LastCode, "");
    }
    Command(BookCmdEndFind);
    notifier.shown.clear();
    ASSERT_TRUE(book->UfcTrovaVoci("Avanti", "", "0100"));
    EXPECT_EQ(Current(), "001");
    EXPECT_EQ(book->ActiveGrid()->Cell(3, book->ActiveGrid()->Row()), "  ");
    EXPECT_TRUE(notifier.shown.isEmpty());
}

// Esc reaches the main window while the walk lets the event loop run: it
// turns "searching" into "cancelled", and the walk stops after the round
// under way, silently, where it is.
TEST_F(SearchWalkTest, EscStopsTheWalkWithoutAMessage)
{
    int tagSeen = -1;
    QTimer::singleShot(0, book.get(), [&] {
        tagSeen = book->Tag;
        if (book->Tag == BookStateSearching)
            book->Tag = BookStateSearchCancelled;
    });
    EXPECT_FALSE(book->UfcTrovaVoci("Avanti", "giraffa", "0000"));
    EXPECT_EQ(tagSeen, BookStateSearching);
    EXPECT_TRUE(notifier.shown.isEmpty());
    EXPECT_EQ(book->LastCode, "001"); // the chapter the walk was in
    EXPECT_EQ(book->Tag, BookCmdActivate);
    EXPECT_FALSE(book->Searching);
}

// A search asked for while a walk lets the event loop run is not started
// inside it; the walk goes on undisturbed.
TEST_F(SearchWalkTest, NoSearchInsideAWalk)
{
    int nested = -1;
    QTimer::singleShot(0, book.get(), [&] {
        nested = book->UfcTrovaVoci("Precedente", "zebra", "0000") ? 1 : 0;
    });
    ASSERT_TRUE(book->UfcTrovaVoci("Avanti", "zebra", "0000"));
    EXPECT_EQ(nested, 0);
    EXPECT_EQ(Current(), "001.01");
    EXPECT_EQ(book->HitCount, 1);
}

// The reader's page turns, chapter commands and zoom steps that come in
// while a walk lets the event loop run are ignored: the walk goes on where
// it was, Esc can still stop it, and the zoom and the way items are shown
// stay as they were.
TEST_F(SearchWalkTest, PageAndZoomCommandsInsideAWalkAreIgnored)
{
    const std::pair<const char *, std::function<void()>> commands[] = {
        {"zoom in", [&] { book->sBtnPlusClick(); }},
        {"zoom out", [&] { book->sBtnMinusClick(); }},
        {"zoom slider", [&] { book->TrackBarFont->setValue(book->TrackBarFont->value() + 3); }},
        {"next page", [&] { book->sbtnAvantiClick(true); }},
        {"previous page", [&] { book->sbtnIndietroClick(true); }},
        {"right arrow, left page", [&] { QTest::keyClick(book->StringGridLibroLeft, Qt::Key_Right); }},
        {"right arrow, right page", [&] { QTest::keyClick(book->StringGridLibroRight, Qt::Key_Right); }},
        {"book start", [&] { book->MnuBeginClick(); }},
        {"next chapter", [&] { book->MnuNextClick(); }},
        {"book end", [&] { book->MnuEndClick(); }},
        {"chapter from the tree", [&] { book->TreeViewCapitoliDblClick(); }},
        {"whole item", [&] { book->MnuMostraVoce->trigger(); }},
        {"chapter panel", [&] { book->sBtnIndiceClick(); }},
        {"click on another chapter in the tree",
         [&] {
             QTreeWidget *tree = book->TreeViewCapitoli;
             QTreeWidgetItem *root = tree->topLevelItem(0);
             const QRect last = tree->visualItemRect(root->child(root->childCount() - 1));
             ASSERT_FALSE(last.isEmpty());
             // Through the window, as the window system delivers a click.
             const QPoint at = tree->viewport()->mapTo(book->window(), last.center());
             QTest::mouseClick(book->window()->windowHandle(), Qt::LeftButton, {}, at);
         }},
    };
    const int fontSize = book->BaseFontSize;
    const QList<int> panels = book->SplitterCerca->sizes();
    for (const auto &[name, command] : commands) {
        book->MnuBeginClick();
        Command(BookCmdEndFind);
        ASSERT_TRUE(book->UfcTrovaVoci("Avanti", "zebra", "0000")) << name;
        ASSERT_EQ(Current(), "001.01") << name;
        // The command comes at the walk's first chapter change.
        int tagAfter = -1;
        QTimer::singleShot(0, book.get(), [&] {
            command();
            tagAfter = book->Tag;
        });
        ASSERT_TRUE(book->UfcTrovaVoci("Avanti", "zebra", "0000")) << name;
        EXPECT_EQ(tagAfter, BookStateSearching) << name;
        EXPECT_EQ(Current(), "002001.10") << name;
        EXPECT_EQ(book->HitCount, 2) << name;
        EXPECT_EQ(book->BaseFontSize, fontSize) << name;
        EXPECT_EQ(book->TrackBarFont->value(), fontSize - 4) << name;
        EXPECT_FALSE(book->MnuMostraVoce->isChecked()) << name;
        EXPECT_FALSE(book->FullItemFlag) << name;
        EXPECT_EQ(book->SplitterCerca->sizes(), panels) << name;
    }
}

// The window resized while a walk runs: the walk goes on over the pages as
// they were laid out, and the pages are laid out for the new size when it
// stops.
TEST_F(SearchWalkTest, AResizeInsideAWalkWaitsForItsEnd)
{
    ASSERT_TRUE(book->UfcTrovaVoci("Avanti", "zebra", "0000"));
    ASSERT_EQ(Current(), "001.01");
    const int pageWidth = book->PageWidth();
    QTimer::singleShot(0, book.get(), [&] {
        book->resize(book->width() - 400, book->height());
        Command(BookCmdRelayout);
        EXPECT_EQ(book->PageWidth(), pageWidth);
    });
    ASSERT_TRUE(book->UfcTrovaVoci("Avanti", "zebra", "0000"));
    EXPECT_EQ(Current(), "002001.10");
    EXPECT_EQ(book->HitCount, 2);
    EXPECT_LT(book->PageWidth(), pageWidth);
    EXPECT_FALSE(book->Searching);
}

class ThrowingNotifier : public FakeNotifier {
public:
    void Message(const QString &, const QString &) override { throw AppError(QStringLiteral("guasto")); }
};

TEST_F(SearchWalkTest, AFailureLeavesNoSearchRunning)
{
    ThrowingNotifier failing;
    EXPECT_THROW(book->UfcTrovaVoci("Avanti", "giraffa", "0000"), AppError);
    EXPECT_FALSE(book->Searching);
    EXPECT_EQ(book->Tag, BookCmdActivate);
    book->MnuBeginClick();
    SetNotifier(&notifier);
    EXPECT_TRUE(book->UfcTrovaVoci("Avanti", "zebra", "0000"));
}

// The find dialog on the book: Enter searches, a click goes on, closing
// clears the marks; closed during a walk, it stops the walk first.
TEST_F(SearchWalkTest, TheFindDialogDrivesTheSearch)
{
    TdlgTrova dialog(*book);
    dlgTrova = &dialog;
    dialog.show();
    QTest::keyClicks(dialog.CBoxTrova, "zebra");
    QTest::keyClick(dialog.CBoxTrova, Qt::Key_Return);
    EXPECT_EQ(Current(), "001.01");
    QTest::mouseClick(dialog.BitBtnAvanti, Qt::LeftButton);
    EXPECT_EQ(Current(), "002001.10");
    EXPECT_EQ(book->HitCount, 2);
    QTest::mouseClick(dialog.BitBtnPrecedente, Qt::LeftButton);
    EXPECT_EQ(Current(), "001.01");
    EXPECT_EQ(book->HitCount, 3);
    dialog.close();
    EXPECT_EQ(book->HitCount, 0);
    EXPECT_EQ(book->ActiveGrid()->Cell(3, book->ActiveGrid()->Row()), "");

    // Closed while a walk runs: the walk stops, then the search ends.
    dialog.show();
    dialog.CBoxTrova->setText("giraffa");
    QTimer::singleShot(0, &dialog, [&] { dialog.close(); });
    QTest::mouseClick(dialog.BitBtnAvanti, Qt::LeftButton);
    EXPECT_TRUE(notifier.shown.isEmpty());
    EXPECT_NE(book->LastCode, "003"); // stopped before the book's end
    EXPECT_TRUE(QTest::qWaitFor([&] { return book->Tag == BookCmdEndFind; }));
    dlgTrova = nullptr;
}

// Enter on an empty text: the message box says nothing was found; once it
// is closed the text box has the keyboard again, so typing and Enter
// search on.
TEST_F(SearchWalkTest, AfterTheMessageTheFindDialogHasTheKeyboard)
{
    SetNotifier(nullptr); // real message boxes
    const auto fake = qScopeGuard([&] { SetNotifier(&notifier); });
    TdlgTrova dialog(*book, book.get());
    dlgTrova = &dialog;
    const auto forget = qScopeGuard([] { dlgTrova = nullptr; });
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &dialog; }));

    QString shown;
    QTimer::singleShot(0, [&] {
        ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activeModalWidget() != nullptr; }));
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        shown = box->text();
        QTest::keyClick(box, Qt::Key_Return);
    });
    QTest::keyClick(dialog.CBoxTrova, Qt::Key_Return);
    EXPECT_EQ(shown, NoMatch);
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == dialog.CBoxTrova; }))
        << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "none");
    QTest::keyClicks(QApplication::focusWidget(), "zebra");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(Current(), "001.01");
}

// ---- walks that pass over chapters ----

// A book whose chapters hold "zebra" in many places and ways: in an item,
// a sub-item, a chapter's title (so in its parent's index), a text row, a
// banner, a code in brackets, the first and last item of chapters, both
// ends of an item longer than a page, and two rows with the same code; and
// chapters without it between them.
class SkippingWalkTest : public BookFixture {
protected:
    void SetUp() override
    {
        BookFixture::SetUp();
        QList<QByteArray> titles;
        for (int i = 1; i <= 2997; ++i)
            titles.append(i == 1002 ? "Zebre e zebra" : "T" + QByteArray::number(i));
        list->AddCapitoli(titles);
        list->AddPicture("003", "png", PictureBytes("PNG"));
        list->AddPicture("<TITOLO>", "png", PictureBytes("PNG"));
        QList<FixtureItem> items;
        using Edit = std::function<void(int, FixtureItem &)>;
        auto chapter = [&](const QByteArray &code, int count, const Edit &edit = {}) {
            for (int i = 1; i <= count; ++i) {
                FixtureItem item{code, "A", code + "." + QByteArray::number(i).rightJustified(2, '0')};
                item.descrizione = "Fornitura e posa in opera di materiale per il capitolo " + code +
                                   ", compreso ogni onere e magistero per dare il lavoro finito a regola d'arte.";
                if (edit)
                    edit(i, item);
                items.append(item);
            }
        };
        auto zebraAt = [](int at) {
            return [at](int i, FixtureItem &item) {
                if (i == at)
                    item.descrizione = "Posa di una zebra: " + item.descrizione;
            };
        };
        chapter("001", 14, zebraAt(5));
        chapter("002001", 10, [](int i, FixtureItem &item) { item.tipoArt = i == 4; });
        chapter("002002", 12);
        chapter("002003", 6);
        chapter("003", 14);
        chapter("004001", 12);
        chapter("004002", 8, [](int i, FixtureItem &item) {
            if (i == 3) {
                item.um = "TESTO";
                item.descrizione = "Nota: le zebre e la zebra non sono comprese.";
            }
        });
        chapter("005", 14, zebraAt(14));
        chapter("006", 14);
        chapter("007", 6, [](int i, FixtureItem &item) {
            if (i == 2) {
                QByteArray longText = "Zebra in testa.";
                for (int k = 0; k < 90; ++k)
                    longText += " Testo lungo di una voce che non sta in una pagina.";
                item.descrizione = longText + " Zebra in coda.";
            }
        });
        chapter("008", 14, zebraAt(1));
        chapter("009", 8, [](int i, FixtureItem &item) {
            if (i == 2)
                item.um = "BANNER1";
            if (i == 2 || i == 5 || i == 6)
                item.descrizione = "Collegamento alla zebra";
            if (i == 6)
                item.articolo = "009.05"; // the code of item 5, in another category
            if (i == 6)
                item.categoria = "B";
        });
        chapter("010", 10, [](int i, FixtureItem &item) {
            if (i == 7)
                item.rigaEdit = "[ZEBRA7] Voce";
        });
        chapter("011", 14);
        list->AddVoci(items);
        list->AddSottoVoci(
            {{"A", "002001.04", "a", "Prima sottovoce"}, {"A", "002001.04", "b", "Sottovoce della zebra"}});
        OpenBook();
        ShowBook();
    }

    // What the reader sees and the book holds after a search.
    QByteArray State(bool found)
    {
        QByteArray state = QByteArray(found ? "hit " : "none ") + QByteArray::number(book->HitCount) + " " +
                           book->LastCode + " page " + QByteArray::number(book->CurPage) + "/" +
                           QByteArray::number(book->TrackBarPagine.Max()) + " side " +
                           QByteArray::number(book->ActiveSide) + " node " +
                           QByteArray::number(book->NodeIndex(book->TreeViewCapitoli->currentItem())) + "\n";
        for (const BookPage &page : std::as_const(book->BookPages))
            state += QByteArray::number(page.firstRow) + "." + QByteArray::number(page.firstLine) + "-" +
                     QByteArray::number(page.lastRow) + "." + QByteArray::number(page.lastLine) + " ";
        for (const BookRow &row : std::as_const(book->BookRows))
            state += "\n" + QList<QByteArray>(row.begin(), row.end()).join('|');
        for (PageGrid *grid : {book->StringGridLibroLeft, book->StringGridLibroRight}) {
            state += "\ngrid row " + QByteArray::number(grid->Row());
            for (int r = 1; r < grid->RowCount(); ++r)
                state += "\n" + QList<QByteArray>(grid->Cells(r).begin(), grid->Cells(r).end()).join('|') + " h" +
                         QByteArray::number(grid->RowHeight(r));
        }
        return state;
    }

    // The states after each search of a sequence, and the messages shown.
    QList<QByteArray> Searches(bool skipping, const QByteArray &operation, const QByteArray &text,
                               const QByteArray &options)
    {
        if (operation == "Avanti") {
            book->MnuBeginClick();
        } else {
            book->MnuEndClick();
            book->StringGridLibroRight->SetRow(book->StringGridLibroRight->RowCount() - 1);
        }
        Command(BookCmdEndFind);
        notifier.shown.clear();
        book->SearchSkipsChapters = skipping;
        QList<QByteArray> states;
        for (bool found = true; found && states.size() < 20;) {
            found = book->UfcTrovaVoci(operation, text, options);
            states.append(State(found));
        }
        for (const FakeNotifier::Shown &shown : std::as_const(notifier.shown))
            states.append(shown.text.toUtf8());
        return states;
    }

    FakeNotifier notifier;
};

TEST_F(SkippingWalkTest, PassingOverChaptersChangesNoHitAndNoPage)
{
    struct Show {
        int voce, righe, come;
        bool whole;
    };
    const auto restore = ShowSettingsRestored();
    for (const Show show : {Show{1, 0, 1, false}, Show{3, 2, 1, false}, Show{3, 3, 2, false}, Show{3, 2, 1, true}}) {
        nMostraVoce = show.voce;
        nMostraRighe = show.righe;
        nMostraRigheCome = show.come;
        book->FullItemFlag = show.whole;
        for (const auto &[text, options] : {std::pair<QByteArray, QByteArray>{"zebra", "0000"}, {"ze bra", "0101"},
                                            {"05.14 posa", "0011"}, {"giraffa", "0000"}}) {
            for (const QByteArray operation : {"Avanti", "Precedente"}) {
                const QList<QByteArray> full = Searches(false, operation, text, options);
                const QList<QByteArray> skipping = Searches(true, operation, text, options);
                ASSERT_EQ(skipping.size(), full.size()) << operation.constData() << " " << text.constData();
                for (qsizetype i = 0; i < full.size(); ++i)
                    ASSERT_EQ(skipping[i], full[i]) << operation.constData() << " " << text.constData() << " search "
                                                    << i << " show " << show.voce << show.righe << show.come;
                if (text == "zebra" && show.voce == 1 && !show.whole) {
                    EXPECT_EQ(full.size(), 13) << operation.constData(); // 12 hits in 10 chapters, one none
                }
            }
        }
    }
}

// Two rows with the same code are two hits; a row split over two pages is one.
TEST_F(SkippingWalkTest, RowsAreToldApartByTheirPlaceNotTheirCode)
{
    book->MnuBeginClick();
    QList<QByteArray> hits;
    while (book->UfcTrovaVoci("Avanti", "collegamento alla zebra", "0000") && hits.size() < 10) {
        PageGrid *grid = book->ActiveGrid();
        hits.append(grid->Cell(BookCell::Categoria, grid->Row()) + " " + grid->Cell(BookCell::Articolo, grid->Row()));
    }
    EXPECT_EQ(hits, (QList<QByteArray>{"SPONSOR S1", "A 009.05", "B 009.05"}));

    Command(BookCmdEndFind);
    book->MnuBeginClick();
    int hitsInTheLongItem = 0;
    while (book->UfcTrovaVoci("Avanti", "zebra in", "0000") && hitsInTheLongItem < 10)
        ++hitsInTheLongItem;
    EXPECT_EQ(hitsInTheLongItem, 1);
}

// ---- the sample price list ----

class SampleListSearchTest : public SampleListTest {
protected:
    int Walk(const QByteArray &operation, const QByteArray &text, const QByteArray &options = "0000")
    {
        int hits = 0;
        while (book->UfcTrovaVoci(operation, text, options))
            ++hits;
        return hits;
    }

    // The rows of the book that hold the word as the search compares it:
    // code, code in brackets and cleaned text of every item and sub-item,
    // and code and title of every chapter (each is an entry of one index).
    int RowsHolding(const QByteArray &word)
    {
        const QByteArray needle = Upper(word);
        auto holds = [&](const QByteArray &articolo, const QByteArray &bracket, const QByteArray &text) {
            return At(needle, Upper(Trim(articolo) + ' ' + bracket + ' ' + PulisciVoce(text, false))) > 0;
        };
        int rows = 0;
        SqliteDb db;
        db.Open(PriceListDb::TariffaPath(1));
        SqliteStatement voci(db, "SELECT ARTICOLO, RIGA_EDIT, DESCRIZIONE FROM Voci "
                                 "WHERE MANUFATTO <> '' AND U_M NOT LIKE 'BANNER%'");
        while (voci.Step()) {
            const QByteArray articolo = voci.ColumnText(0);
            const QByteArray bracket = articolo.startsWith("TOS") ? QByteArray() : UfcCodiceDei(voci.ColumnText(1));
            rows += holds(articolo, bracket, voci.ColumnText(2)) ? 1 : 0;
        }
        SqliteStatement sotto(db, "SELECT ARTICOLO, DESCRIZIONE FROM SottoVoci WHERE U_M NOT LIKE 'BANNER%'");
        while (sotto.Step())
            rows += holds(sotto.ColumnText(0), {}, sotto.ColumnText(1)) ? 1 : 0;
        for (const ChapterRow &chapter : std::as_const(book->ChapterList))
            rows += holds(chapter.Code(), {}, chapter.title) ? 1 : 0;
        return rows;
    }

    // Where a walk over the whole book begins, the last search ended: the
    // book start forwards, the book's last row backwards.
    void FromTheBooksEdge(const QByteArray &operation)
    {
        book->Send(BookCmdEndFind);
        if (operation == "Avanti") {
            book->MnuBeginClick();
        } else {
            book->MnuEndClick();
            book->StringGridLibroRight->SetRow(book->StringGridLibroRight->RowCount() - 1);
        }
    }

    // The code of an item of a chapter that no other row of the book holds.
    QByteArray UniqueCodeIn(const QByteArray &chapter)
    {
        SqliteDb db;
        db.Open(PriceListDb::TariffaPath(1));
        SqliteStatement st(db, "SELECT ARTICOLO FROM Voci WHERE MANUFATTO LIKE ?1 || '%' AND U_M NOT LIKE 'BANNER%' "
                               "ORDER BY MANUFATTO, CATEGORIA, ARTICOLO");
        st.BindText(1, chapter);
        while (st.Step()) {
            if (RowsHolding(st.ColumnText(0)) == 1)
                return st.ColumnText(0);
        }
        return {};
    }

    FakeNotifier notifier;
};

TEST_F(SampleListSearchTest, AWalkFindsEveryRowThatHoldsTheWordOnce)
{
    const int expected = RowsHolding("calcestruzzo");
    ASSERT_GT(expected, 100);
    EXPECT_EQ(Walk("Avanti", "calcestruzzo"), expected);
    ASSERT_EQ(notifier.shown.size(), 1);
    EXPECT_EQ(notifier.shown[0].text, NoFurtherMatch);

    // Back from the last row of the book to its start: the same rows.
    FromTheBooksEdge("Precedente");
    EXPECT_EQ(Walk("Precedente", "calcestruzzo"), expected);
}

// Another text, or the same text with other options, sought with the
// buttons after some hits starts afresh: every row that holds it is found,
// the rows given for the last text too.
TEST_F(SampleListSearchTest, ANewTextOrNewOptionsStartAfresh)
{
    struct Case {
        const char *before, *beforeOptions, *text, *operation;
    };
    const Case cases[] = {
        {"calcestruzzo", "0000", "CALCESTRUZZO", "Avanti"},
        {"calcestruzzo", "0000", "CALCESTRUZZO", "Precedente"},
        {"del muro", "0001", "del muro", "Avanti"},
        {"del muro", "0001", "del muro", "Precedente"},
    };
    for (const Case &c : cases) {
        const QString what = QStringLiteral("%1 %2 then %3, %4").arg(c.before, c.beforeOptions, c.text, c.operation);
        const int expected = RowsHolding(c.text);
        ASSERT_GT(expected, 3) << what.toStdString();
        book->Send(BookCmdEndFind);
        book->MnuBeginClick();
        for (int i = 0; i < 3; ++i)
            ASSERT_TRUE(book->UfcTrovaVoci(c.operation, c.before, c.beforeOptions)) << what.toStdString();
        notifier.shown.clear();
        EXPECT_EQ(Walk(c.operation, c.text), expected) << what.toStdString();
        ASSERT_EQ(notifier.shown.size(), 1) << what.toStdString();
        EXPECT_EQ(notifier.shown[0].text, NoFurtherMatch);
    }
}

// The hits given belong to the list they were given in: the list opened
// after it is searched afresh, however the hit count stands.
TEST_F(SampleListSearchTest, AListOpenedAgainIsSearchedAfresh)
{
    const int expected = RowsHolding("calcestruzzo");
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(book->UfcTrovaVoci("Avanti", "calcestruzzo", "0000"));
    for (const int code : {BookCmdCloseDatabase, BookCmdOpenDatabase, BookCmdBuildChapters})
        book->Send(code);
    book->LoadeBook({}, "R", 99);
    ASSERT_EQ(book->HitCount, 3);
    EXPECT_EQ(Walk("Avanti", "calcestruzzo"), expected);
}

// Where a sign the search drops leaves two blanks in a row's text, the text
// sought with the two blanks is found and highlighted: the sample list's
// "programmabili , guadagno", in a row that the smallest size shows whole.
TEST_F(SampleListSearchTest, AHitFoundWithoutItsSignIsHighlighted)
{
    book->TrackBarFont->setValue(0);
    book->TrackBarFontClick();
    const int words = book->PageMeasurer().TextWidth("programmabili") + book->PageMeasurer().TextWidth("guadagno");
    for (const QByteArray options : {"0010", "1010", "0110", "1110"}) {
        book->Send(BookCmdEndFind);
        book->MnuBeginClick();
        ASSERT_TRUE(book->UfcTrovaVoci("Avanti", "programmabili  guadagno", options)) << options.constData();
        const PageGrid *grid = book->ActiveGrid();
        ASSERT_EQ(grid->RowLines(grid->Row()).first, 0);
        ASSERT_NE(grid->Cell(BookCell::Categoria, grid->Row()), "VOCEPART1");
        const CellPlan plan = book->GridCellPlan(*grid, 3, grid->Row(), QRect(0, 0, 1000, 1000), Qt::white);
        int yellow = 0;
        for (const PaintStep &step : plan)
            yellow += step.kind == PaintStep::Fill && step.colour == HighlightColour ? step.rect.width() : 0;
        EXPECT_GE(yellow, words) << options.constData();
    }
}

// The code of the row where the hit is drawn stands on the page, and so
// does the start of the row's text: a row split over two pages is marked on
// the page where it begins, whichever way the walk goes.
QString HitNotWhereTheRowBegins(TBoock &book)
{
    const PageGrid *grid = book.ActiveGrid();
    const int row = grid->Row();
    const auto compact = [](QByteArray text) {
        text.removeIf([](char c) { return c == ' '; });
        return text;
    };
    const QByteArray shown = compact(grid->Cell(BookCell::Voce, row));
    if (IsContinuation(grid->Cells(row)) ||
        !compact(grid->Cell(BookCell::WholeText, row)).startsWith(shown))
        return QString::fromUtf8(grid->Cell(BookCell::Articolo, row) + ' ' + grid->Cell(BookCell::Sottoart, row));
    return {};
}

// The marks on the spread: "side:row" of every row marked.
QStringList Marks(TBoock &book)
{
    QStringList marks;
    for (const PageGrid *grid : {book.StringGridLibroLeft, book.StringGridLibroRight}) {
        for (int row = 1; row < grid->RowCount(); ++row) {
            if (!grid->Cell(3, row).isEmpty())
                marks.append(QStringLiteral("%1:%2").arg(grid == book.StringGridLibroLeft ? "L" : "R").arg(row));
        }
    }
    return marks;
}

// Only the hit is marked on the spread, and the rest of its row where the
// right page goes on with it: the text found may be there.
TEST_F(SampleListSearchTest, AHitIsMarkedWhereItsRowBeginsInBothDirections)
{
    const int expected = RowsHolding("calcestruzzo");
    int restsMarked = 0;
    for (const QByteArray operation : {"Avanti", "Precedente"}) {
        FromTheBooksEdge(operation);
        QSet<QByteArray> rows;
        QStringList misplaced;
        while (book->UfcTrovaVoci(operation, "calcestruzzo", "0000") && rows.size() <= expected) {
            const PageGrid *grid = book->ActiveGrid();
            rows.insert(grid->Cell(BookCell::Manufatto, grid->Row()) + ' ' + grid->Cell(BookCell::Place, grid->Row()));
            const QString where = HitNotWhereTheRowBegins(*book);
            if (!where.isEmpty())
                misplaced.append(where);
            EXPECT_EQ(grid->Cell(3, grid->Row()), "CALCESTRUZZO");
            const bool left = grid == book->StringGridLibroLeft;
            QStringList marks{QStringLiteral("%1:%2").arg(left ? "L" : "R").arg(grid->Row())};
            const PageGrid *right = book->StringGridLibroRight;
            if (left && grid->Row() == grid->RowCount() - 1 && right->RowCount() > 1 &&
                IsContinuation(right->Cells(1))) {
                marks.append("R:1");
                ++restsMarked;
            }
            EXPECT_EQ(Marks(*book), marks) << operation.constData();
        }
        EXPECT_EQ(rows.size(), expected) << operation.constData();
        EXPECT_EQ(misplaced, QStringList()) << operation.constData();
    }
    EXPECT_GT(restsMarked, 0);
}

// The rows a whole-book walk finds do not depend on how the pages are laid
// out: the same rows in the same order at every zoom, on narrow and wide
// pages, in every display mode.
TEST_F(SampleListSearchTest, AWalkFindsTheSameRowsWhateverTheLayout)
{
    const int expected = RowsHolding("calcestruzzo");
    const auto restore = ShowSettingsRestored();
    nMostraRighe = 4;
    nMostraRigheCome = 1;
    QList<QByteArray> first;
    for (const int W : {323, 421, 600}) {
        for (int round = 0; round < 3 && book->PageWidth() != W; ++round) {
            book->resize(book->width() - 2 * (book->PageWidth() - W), book->height());
            book->Send(BookCmdRelayout);
        }
        ASSERT_EQ(book->PageWidth(), W);
        for (const int position : {0, 5, 7, 10}) { // 50%, 100%, 140%, 200%
            for (const int mode : {1, 2, 3}) {
                nMostraVoce = mode;
                book->Send(BookCmdEndFind);
                book->MnuBeginClick();
                book->TrackBarFont->setValue(position);
                book->TrackBarFontClick();
                QList<QByteArray> hits;
                while (book->UfcTrovaVoci("Avanti", "calcestruzzo", "0000") && hits.size() <= expected) {
                    const PageGrid *grid = book->ActiveGrid();
                    hits.append(grid->Cell(BookCell::Articolo, grid->Row()) + ' ' +
                                grid->Cell(BookCell::Sottoart, grid->Row()));
                }
                const QString where = QStringLiteral("page %1, zoom step %2, mode %3").arg(W).arg(position).arg(mode);
                EXPECT_EQ(hits.size(), expected) << where.toStdString();
                if (first.isEmpty())
                    first = hits;
                EXPECT_EQ(hits, first) << where.toStdString();
            }
        }
    }
}

QByteArray CurrentCode(TBoock &book)
{
    return Trim(book.ActiveGrid()->Cell(BookCell::Articolo, book.ActiveGrid()->Row()));
}

// A chapter in the middle of the list opened from the tree.
void OpenMiddleChapter(TBoock &book)
{
    book.TreeViewCapitoli->setCurrentItem(book.NodeOf(book.NodeData[book.NodeData.size() / 2]));
    book.TreeViewCapitoliDblClick();
}

// Past the book's end the walk goes on from its start: a text that only a
// row before the start holds is found; the next search comes back to it
// and says there is nothing further, leaving the reader on it.
TEST_F(SampleListSearchTest, AWalkGoesRoundTheBookToFindWhatLiesBeforeItsStart)
{
    const qsizetype last = book->ChapterList.size() - 1;
    for (const auto &[operation, chapter] : {std::pair<QByteArray, qsizetype>{"Avanti", 1}, {"Precedente", last}}) {
        const QByteArray code = UniqueCodeIn(book->ChapterList[chapter].Code());
        ASSERT_FALSE(code.isEmpty()) << operation.constData();
        book->Send(BookCmdEndFind);
        notifier.shown.clear();
        OpenMiddleChapter(*book);
        ASSERT_GT(book->ChapterIndex(book->LastCode), 1);
        ASSERT_LT(book->ChapterIndex(book->LastCode), last);

        ASSERT_TRUE(book->UfcTrovaVoci(operation, code, "0000")) << operation.constData();
        EXPECT_EQ(CurrentCode(*book), Trim(code));
        EXPECT_TRUE(book->LastCode.startsWith(book->ChapterList[chapter].Code()));
        EXPECT_TRUE(notifier.shown.isEmpty());

        // Round again, back to the hit: nothing further, and the reader
        // stays on it.
        const int page = book->CurPage;
        EXPECT_FALSE(book->UfcTrovaVoci(operation, code, "0000"));
        ASSERT_EQ(notifier.shown.size(), 1);
        EXPECT_EQ(notifier.shown[0].text, NoFurtherMatch);
        EXPECT_EQ(CurrentCode(*book), Trim(code));
        EXPECT_EQ(book->CurPage, page);
    }
}

// Clicks the row that shows an item's code where it begins, on the spread
// shown: a click on the facing page turns to it first.
bool StandOn(TBoock &book, const QByteArray &code)
{
    for (PageGrid *grid : {book.StringGridLibroLeft, book.StringGridLibroRight}) {
        for (int row = 1; row < grid->RowCount(); ++row) {
            if (Trim(grid->Cell(BookCell::Articolo, row)) != code || IsContinuation(grid->Cells(row)))
                continue;
            const QPoint at = grid->CellRect(3, row).topLeft() + QPoint(5, 2);
            QTest::mouseClick(grid, Qt::LeftButton, {}, at);
            if (book.ActiveGrid() != grid)
                QTest::mouseClick(grid, Qt::LeftButton, {}, at);
            return book.ActiveGrid() == grid && grid->Row() == row;
        }
    }
    return false;
}

// A new text, or the same text with other options, is tested on the row
// under the cursor too: the walk that has gone round the book comes back
// to it before it says that the whole document holds nothing. The same
// text sought again steps past the hit it stands on. Four hits of
// "calcestruzzo" from the book start stand on item 01.06.006, which only
// that row holds; whatever the reader does there, "01.06.006" is found.
TEST_F(SampleListSearchTest, TheRowUnderTheCursorIsTestedForANewText)
{
    const auto turnThereAndBack = [&] {
        if (book->ActiveSide == 1) {
            book->sbtnAvantiClick(true);
            book->sbtnIndietroClick(true);
        } else {
            book->sbtnIndietroClick(true);
            book->sbtnAvantiClick(true);
        }
    };
    // Out of the chapter and back to its first page; on to the item's page
    // and onto the item.
    const auto chapterThereAndBack = [&] {
        book->MnuNextClick();
        book->MnuPriorClick();
        for (int turns = 0; turns < 50 && !StandOn(*book, "01.06.006"); ++turns)
            book->sbtnAvantiClick(true);
    };
    struct Case {
        const char *name;
        std::function<void()> between;
        const char *operation;
        const char *options;
    };
    const Case cases[] = {
        {"Avanti", [] {}, "Avanti", "0000"},
        {"Precedente", [] {}, "Precedente", "0000"},
        {"another option", [] {}, "Avanti", "0001"},
        {"another option, back", [] {}, "Precedente", "1001"},
        // Enter in the find dialog ends the search before it seeks.
        {"Enter", [&] { book->Send(BookCmdEndFind); }, "Avanti", "0000"},
        {"after a page button", turnThereAndBack, "Avanti", "0000"},
        {"after a page button, back", turnThereAndBack, "Precedente", "0000"},
        {"after a chapter command", chapterThereAndBack, "Avanti", "0000"},
        {"after a chapter command, back", chapterThereAndBack, "Precedente", "0000"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        book->Send(BookCmdEndFind);
        book->MnuBeginClick();
        for (int i = 0; i < 4; ++i)
            ASSERT_TRUE(book->UfcTrovaVoci("Avanti", "calcestruzzo", "0000"));
        ASSERT_EQ(CurrentCode(*book), "01.06.006");
        c.between();
        ASSERT_EQ(CurrentCode(*book), "01.06.006");
        notifier.shown.clear();

        EXPECT_TRUE(book->UfcTrovaVoci(c.operation, "01.06.006", c.options));
        EXPECT_TRUE(notifier.shown.isEmpty());
        EXPECT_EQ(CurrentCode(*book), "01.06.006");
        // Sought again: nothing further, the reader left on it.
        EXPECT_FALSE(book->UfcTrovaVoci(c.operation, "01.06.006", c.options));
        ASSERT_EQ(notifier.shown.size(), 1);
        EXPECT_EQ(notifier.shown[0].text, NoFurtherMatch);
        EXPECT_EQ(CurrentCode(*book), "01.06.006");
    }
}

// A backward walk finds the rows that a forward walk finds, in the reverse
// order, at every size of the pages: reached backwards, the chapter before
// is laid out anew, and its last page may begin elsewhere than the page
// kept from it on the left of the chapter after, which may show only the
// rest of a row.
TEST_F(SampleListSearchTest, ABackwardWalkFindsWhatAForwardWalkFinds)
{
    const auto walk = [&](const QByteArray &operation, const QByteArray &word) {
        FromTheBooksEdge(operation);
        QStringList hits;
        while (book->UfcTrovaVoci(operation, word, "0000") && hits.size() < 1000) {
            const PageGrid *grid = book->ActiveGrid();
            hits.append(QString::fromUtf8(Trim(grid->Cell(BookCell::Articolo, grid->Row())) + ' ' +
                                          Trim(grid->Cell(BookCell::Sottoart, grid->Row()))));
        }
        return hits;
    };
    struct Case {
        QSize size;
        int zoom; // the zoom slider's position; -1 as the size sets it
    };
    const Case cases[] = {
        {{1000, 700}, -1}, {{1000, 800}, -1}, {{800, 600}, -1}, {{1400, 900}, -1}, {{1000, 700}, 7},
    };
    for (const Case &c : cases) {
        book->resize(c.size);
        book->Send(BookCmdRelayout);
        if (c.zoom >= 0) {
            book->TrackBarFont->setValue(c.zoom);
            book->TrackBarFontClick();
        }
        for (const QByteArray word : {"calcestruzzo", "muratura"}) {
            const QString where =
                QStringLiteral("%1x%2 zoom %3, %4").arg(c.size.width()).arg(c.size.height()).arg(c.zoom).arg(word);
            const QStringList forwards = walk("Avanti", word);
            EXPECT_EQ(forwards.size(), RowsHolding(word)) << where.toStdString();
            QStringList backwards = walk("Precedente", word);
            std::reverse(backwards.begin(), backwards.end());
            EXPECT_EQ(backwards, forwards) << where.toStdString();
        }
    }
}

// A walk that finds nothing leaves the reader where it began: the chapter,
// the spread, the current row and the chapter tree as they were.
TEST_F(SampleListSearchTest, AWalkThatFindsNothingLeavesTheReaderWhereItWas)
{
    OpenMiddleChapter(*book);
    book->sbtnAvantiClick(true);
    book->sbtnAvantiClick(true);
    PageGrid *active = book->ActiveGrid();
    active->SetRow(std::min(3, active->RowCount() - 1));
    QTreeWidget *tree = book->TreeViewCapitoli;
    tree->topLevelItem(0)->child(0)->setExpanded(true);
    auto reader = [&] {
        QByteArray state = book->LastCode + " " + QByteArray::number(book->CurPage) + " " +
                           QByteArray::number(book->ActiveSide) + " " + QByteArray::number(book->ActiveGrid()->Row()) +
                           " " + QByteArray::number(book->TrackBarPagine.Max()) + " " +
                           tree->currentItem()->text(0).toUtf8() + "\n";
        for (QTreeWidgetItemIterator it(tree); *it; ++it)
            state += (*it)->isExpanded() ? '+' : '-';
        for (PageGrid *grid : {book->StringGridLibroLeft, book->StringGridLibroRight}) {
            for (int r = 1; r < grid->RowCount(); ++r)
                state += "\n" + grid->Cell(BookCell::Articolo, r) + " " + grid->Cell(BookCell::Voce, r);
        }
        return state;
    };
    const QByteArray before = reader();
    // Also walking every page, which moves through the tree.
    for (bool skipping : {true, false}) {
        book->SearchSkipsChapters = skipping;
        for (const QByteArray operation : {"Avanti", "Precedente"}) {
            notifier.shown.clear();
            EXPECT_FALSE(book->UfcTrovaVoci(operation, "giraffa", "0000"));
            ASSERT_EQ(notifier.shown.size(), 1);
            EXPECT_EQ(notifier.shown[0].text, NoMatch);
            EXPECT_EQ(reader(), before) << operation.constData() << skipping;
        }
    }
    // The book goes on as before: a zoom step keeps the current item.
    const QByteArray current = CurrentCode(*book);
    book->sBtnPlusClick();
    EXPECT_EQ(CurrentCode(*book), current);
}

} // namespace

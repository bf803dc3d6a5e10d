// A file that fails to open, chosen with "Sfoglia" over a list being read,
// gives the reader back the very spread and row he left: the list before is
// read again and shown where he was, whatever made the opening fail.

#include "clickpanel.h"
#include "fakechooser.h"
#include "fakenotifier.h"
#include "pagegrid.h"
#include "panel.h"
#include "tboock.h"
#include "uapri.h"
#include "umain.h"
#include "windowfixture.h"
#include "zipfixture.h"

#include <QFile>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <gtest/gtest.h>

namespace {

const QString Sample = QStringLiteral(LIBRENZA_BIN_DIR "/Tariffe/LAZIO_2023_PARTE_A.trf");

QByteArray ReadAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool Write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

class FailedOpeningTest : public MainWindowFixture {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(MainWindowFixture::SetUp());
        ASSERT_NO_FATAL_FAILURE(ShowWindow({0, 0, 1600, 1000}, Declined));
        window->OpenChosenFile(Sample);
        book = window->BookFrame;
        ASSERT_TRUE(book->isVisible());
        Settle();
        notifier.shown.clear();
    }

    // Opens the chapter of the tree whose title is given, as a double click does.
    void OpenChapter(const QString &title)
    {
        QTreeWidgetItem *node = nullptr;
        for (QTreeWidgetItemIterator it(book->TreeViewCapitoli); *it && !node; ++it) {
            if ((*it)->text(0) == title)
                node = *it;
        }
        ASSERT_NE(node, nullptr) << title.toStdString();
        book->TreeViewCapitoli->setCurrentItem(node);
        book->TreeViewCapitoliDblClick();
    }

    // A click in the middle of the description of a row of a page.
    static void ClickRow(PageGrid *grid, int row)
    {
        QTest::mouseClick(grid, Qt::LeftButton, {}, grid->CellRect(3, row).center());
    }

    // "Sfoglia" on the open page, the file dialog answering `file`.
    void Browse(const QString &file)
    {
        window->pnlbtnFILEClick(); // the side menu opens over the book
        window->pnlBtnApriClick();
        Settle();
        FakeChooser chooser;
        chooser.answers = {file};
        QTest::mouseClick(window->ApriFrame->pnlBtnApriSfoglia, Qt::LeftButton);
        Settle();
        // A file refused before anything is opened leaves the open page up:
        // the reader goes back to the book.
        if (!book->isVisible()) {
            window->pnlBtnViewClick();
            Settle();
        }
    }

    // The book laid out at the size it takes once the side menu has moved.
    static void Settle() { QTest::qWait(TBoock::SettleMs * 2); }

    // What the reader sees: the chapter of the tree, both pages whole, the
    // page active and its current row.
    struct Place {
        QString node;
        QByteArray pages;
        int activeSide = 0;
        int row = 0;
        QByteArray rowText;
    };
    Place Seen() const
    {
        Place place;
        if (const QTreeWidgetItem *node = book->TreeViewCapitoli->currentItem())
            place.node = node->text(0);
        for (const PageGrid *grid : {book->StringGridLibroLeft, book->StringGridLibroRight}) {
            for (int row = 1; row < grid->RowCount(); ++row) {
                for (const QByteArray &cell : grid->Cells(row))
                    place.pages += cell + '|';
                place.pages += '\n';
            }
            place.pages += "----\n";
        }
        place.activeSide = book->ActiveSide;
        const PageGrid *active = book->ActiveGrid();
        place.row = active->Row();
        if (place.row >= 1 && place.row < active->RowCount())
            place.rowText = active->Cell(BookCell::Articolo, place.row) + ' ' + active->Cell(BookCell::Voce, place.row);
        return place;
    }
    static void ExpectSame(const Place &now, const Place &before)
    {
        EXPECT_EQ(now.node, before.node);
        EXPECT_EQ(now.pages, before.pages);
        EXPECT_EQ(now.activeSide, before.activeSide);
        EXPECT_EQ(now.row, before.row);
        EXPECT_EQ(now.rowText, before.rowText);
    }

    TBoock *book = nullptr;
    FakeNotifier notifier;
};

// Every way an opening fails, with the reader on either page: the book
// comes back at the spread and row he left, and reads on from there.
TEST_F(FailedOpeningTest, TheSameSpreadAndRowComeBack)
{
    const QByteArray sample = ReadAll(Sample);
    struct Failure {
        const char *name;
        const char *file;
        QByteArray bytes; // none: the file is made apart, or there is none
        const char *message;
    };
    const Failure failures[] = {
        {"a text file renamed", "testo.trf", "Questo è un testo, non un prezzario.\n", "non è un prezzario valido"},
        {"an archive cut short", "tronco.trf", sample.left(sample.size() / 2), "archivio danneggiato"},
        {"an old-format archive without its items", "vecchio.trf", {}, "tabella delle voci (F2A000)"},
        {"a file that is gone", "sparito.trf", {}, "non è in grado di aprire"},
    };
    ASSERT_TRUE(WriteZip(data.filePath("vecchio.trf"), {{"F2E000.DBF", QByteArray(600, ' ')}}));

    // The rows clicked: the rest of an item begun on the page before, and a
    // row of the left page, where the click moves the activity.
    const struct {
        const char *name;
        bool leftPage;
        int row;
    } rows[] = {{"the rest of an item on the right page", false, 1}, {"a row of the left page", true, 3}};
    for (const auto &clicked : rows) {
        const bool leftPage = clicked.leftPage;
        for (const Failure &failure : failures) {
            SCOPED_TRACE(testing::Message() << clicked.name << ", " << failure.name);
            OpenChapter(QStringLiteral("SCAVI PER OPERE"));
            const QByteArray chapter = book->LastCode;
            book->sbtnAvanti->click();
            ClickRow(leftPage ? book->StringGridLibroLeft : book->StringGridLibroRight, clicked.row);
            const Place before = Seen();
            ASSERT_EQ(before.activeSide, leftPage ? 1 : 2);
            ASSERT_EQ(before.row, clicked.row);
            ASSERT_EQ(book->ActiveGrid()->RowLines(clicked.row).first > 0, !leftPage);
            const int page = book->CurPage;

            const QString file = data.filePath(failure.file);
            if (!failure.bytes.isEmpty()) {
                ASSERT_TRUE(Write(file, failure.bytes));
            }
            notifier.shown.clear();
            Browse(file);
            ASSERT_EQ(notifier.shown.size(), 1);
            EXPECT_TRUE(notifier.shown[0].text.contains(QString::fromUtf8(failure.message)))
                << notifier.shown[0].text.toStdString();
            EXPECT_EQ(book->LastCode, chapter);
            ExpectSame(Seen(), before);
            // The book knows the page it shows: the next page follows it.
            EXPECT_EQ(book->CurPage, page);
            EXPECT_EQ(book->TrackBarPagine.Position(), page);
            EXPECT_EQ(book->ActiveGrid()->RowLines(1).bookRow, book->BookPages.value(page).firstRow);
            const QByteArray right = book->StringGridLibroRight->Cells(1)[BookCell::Voce];
            book->sbtnAvanti->click();
            EXPECT_EQ(book->CurPage, page + 1);
            if (leftPage) {
                EXPECT_EQ(book->ActiveGrid()->Cells(1)[BookCell::Voce], right);
            }
        }
    }
}

// A list opened in full starts at the book's beginning, nothing of the list
// before kept; a failure after it gives back the place in that list.
TEST_F(FailedOpeningTest, AListOpenedInFullStartsAtItsBeginning)
{
    window->OpenChosenFile(Sample);
    const Place start = Seen();
    OpenChapter(QStringLiteral("SCAVI PER OPERE"));
    book->sbtnAvanti->click();
    ClickRow(book->StringGridLibroRight, 4);
    const Place reading = Seen();

    Browse(Sample);
    EXPECT_TRUE(notifier.shown.isEmpty());
    ExpectSame(Seen(), start);

    const QString text = data.filePath("testo.trf");
    ASSERT_TRUE(Write(text, "testo\n"));
    Browse(text);
    EXPECT_EQ(notifier.shown.size(), 1);
    ExpectSame(Seen(), start);
    EXPECT_NE(Seen().pages, reading.pages);
}

// The window made smaller while the open page is up: the list read again
// after a failed opening is laid out at the book's new size, its page on
// screen holding the row the reader had.
TEST_F(FailedOpeningTest, AWindowResizedMeanwhileHasTheListLaidOutAgain)
{
    OpenChapter(QStringLiteral("SCAVI PER OPERE"));
    book->sbtnAvanti->click();
    ClickRow(book->StringGridLibroRight, 3);
    const QByteArray item = Seen().rowText;
    const int pageWidth = book->StringGridLibroLeft->ColWidth(1);

    window->pnlbtnFILEClick();
    window->pnlBtnApriClick();
    window->resize(1200, 800);
    const QString text = data.filePath("testo.trf");
    ASSERT_TRUE(Write(text, "testo\n"));
    Browse(text);
    ASSERT_EQ(notifier.shown.size(), 1);
    const int expected = (book->PnlResize->width() - book->pnlLibroCenter->width()) / 2 - 26;
    ASSERT_NE(expected, pageWidth);
    EXPECT_TRUE(QTest::qWaitFor([&] { return book->StringGridLibroLeft->ColWidth(1) == expected; }, 3000));
    EXPECT_EQ(book->StringGridLibroRight->ColWidth(1), expected);
    EXPECT_EQ(book->Columns.W, expected);
    EXPECT_EQ(Seen().rowText, item);
}

} // namespace

// The book page without a price list, as the window shows it at start and
// after a list that was refused: its pages are laid out like those of an
// open list, and its chapter bar is a plain one.

#include "booklayout.h"
#include "bookfonts.h"
#include "fakenotifier.h"
#include "extend.h"
#include "global.h"
#include "pagegrid.h"
#include "panel.h"
#include "qtprint.h"
#include "sqlite/sqlitedb.h"
#include "synthetic.h"
#include "tboock.h"
#include "umain.h"
#include "windowfixture.h"

#include <QFontMetrics>
#include <QLabel>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <functional>

namespace {

class EmptyBookTest : public MainWindowFixture {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(MainWindowFixture::SetUp());
        lActivateCerca = false;
    }

    void Start(QRect workArea) { ShowWindow(workArea, Declined); }

    // A list made by the generator, changed by SQL statements.
    QString List(const char *name, const QList<QByteArray> &statements = {})
    {
        const QString path = data.filePath(QString::fromLatin1(name));
        EXPECT_EQ(MakeSyntheticList(path, 30, 5, true), "");
        SqliteDb db;
        db.Open(path);
        for (const QByteArray &sql : statements)
            db.Exec(sql);
        return path;
    }

    // What a user sees wrong with the pages of the book shown: columns not
    // sharing the page's width, headers not at the page's font or cut.
    QStringList PageFaults()
    {
        TBoock *book = window->BookFrame;
        QStringList faults;
        if (!window->pnlBoock->isVisible())
            return {"the book page is not shown"};
        for (PageGrid *grid : {book->StringGridLibroLeft, book->StringGridLibroRight}) {
            const int W = book->PageWidth();
            for (int col = 2; col <= 6; ++col) {
                if (grid->ColWidth(col) != ShareColumns(W).width[col])
                    faults << QStringLiteral("column %1 is %2 wide on a page %3 wide")
                                  .arg(col)
                                  .arg(grid->ColWidth(col))
                                  .arg(W);
            }
            if (grid->font() != BookFonts::Page(book->BaseFontSize))
                faults << QStringLiteral("the page's font is %1").arg(grid->font().toString());
            if (grid->TitleFont().pointSize() != book->BaseFontSize)
                faults << QStringLiteral("the headers' font is %1").arg(grid->TitleFont().toString());
            const QFontMetrics title(grid->TitleFont());
            if (title.horizontalAdvance(QStringLiteral("% MO")) > grid->ColWidth(6))
                faults << QStringLiteral("\"% MO\" is cut in a column %1 wide").arg(grid->ColWidth(6));
        }
        return faults;
    }

};

// The chapter bar at the foot of the page: a busy bar (an empty range) is
// never shown; its caption and its filling agree.
void ExpectPlainBar(const QProgressBar &bar, int value, int maximum)
{
    EXPECT_EQ(bar.minimum(), 0);
    EXPECT_EQ(bar.maximum(), maximum);
    EXPECT_EQ(bar.value(), value);
}

TEST_F(EmptyBookTest, PagesAreLaidOutWithoutAList)
{
    // Work areas whose book area fits the book's starting size and others.
    const QRect areas[] = {{0, 0, 1600, 1000}, {0, 0, 1700, 1000}, {0, 0, 2100, 1000}};
    const struct {
        const char *what;
        std::function<void()> act;
    } cases[] = {
        {"the book page shown at start", [this] { window->pnlBtnViewClick(); }},
        {"a list refused",
         [this] {
             const QString list = List("senza-prezzi.elbz", {"ALTER TABLE Voci DROP COLUMN PREZZO"});
             FakeNotifier notifier;
             window->OpenChosenFile(list);
             EXPECT_EQ(notifier.shown.size(), 1);
         }},
    };
    for (const QRect &area : areas) {
        for (const auto &c : cases) {
            SCOPED_TRACE(testing::Message() << c.what << " in a work area " << area.width() << " wide");
            Start(area);
            c.act();
            EXPECT_TRUE(QTest::qWaitFor([&] { return PageFaults().isEmpty(); }, 2000))
                << PageFaults().join("; ").toStdString();
            ExpectPlainBar(*window->BookFrame->ProgressBarTrova, 0, 1);
            TearDown();
        }
    }
}

TEST_F(EmptyBookTest, ChapterBarOfAListOfOneChapter)
{
    Start({0, 0, 1600, 1000});
    // Items without a chapter code: one chapter, "VOCI DI TARIFFA".
    window->OpenChosenFile(List("un-capitolo.elbz", {"UPDATE Voci SET MANUFATTO = ''"}));
    TBoock *book = window->BookFrame;
    ASSERT_EQ(book->ChapterList.size(), 1);
    ExpectPlainBar(*book->ProgressBarTrova, 1, 1);
    book->TreeViewCapitoli->setCurrentItem(nullptr);
    book->TreeViewCapitoli->setCurrentItem(book->TreeViewCapitoli->topLevelItem(0));
    ExpectPlainBar(*book->ProgressBarTrova, 1, 1);
    EXPECT_EQ(book->sTextTrova->text(), "100%");
}

} // namespace

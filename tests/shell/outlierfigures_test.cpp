// One code or one unit far longer than the others does not take a
// chapter's figures with it: in the window as it first opens, at the zoom
// it starts with, every price and labour share of the chapter is painted
// whole and legible, the zoom stays, and the long code or unit is what is
// cut short.

#include "booklayout.h"
#include "cellplan.h"
#include "ink.h"
#include "pagegrid.h"
#include "pagetexts.h"
#include "sqlite/sqlitedb.h"
#include "synthetic.h"
#include "tboock.h"
#include "umain.h"
#include "windowfixture.h"

#include <QLabel>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

namespace {

const QByteArray LongCode = "01.01.01.03-" + QByteArray(138, '7');   // 150 characters
const QByteArray LongUnit = "METROQUADRATO" + QByteArray(51, 'W'); // 64, without a blank

class OutlierFiguresTest : public MainWindowFixture {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(MainWindowFixture::SetUp());
        list = data.filePath("fuori-misura.elbz");
        ASSERT_EQ(MakeSyntheticList(list, 60, 5, true), "");
        SqliteDb db;
        db.Open(list);
        // Without a code in brackets, the item shows its article code.
        db.Exec("UPDATE Voci SET RIGA_EDIT = ltrim(substr(RIGA_EDIT, instr(RIGA_EDIT, ']') + 1)) "
                "WHERE ARTICOLO = '01.01.01.03'");
        for (const char *table : {"Voci", "SottoVoci"})
            db.Exec(QByteArray("UPDATE ") + table + " SET ARTICOLO = '" + LongCode +
                    "' WHERE ARTICOLO = '01.01.01.03'");
        db.Exec("UPDATE Voci SET U_M = '" + LongUnit + "' WHERE ARTICOLO = '01.02.01.02'");
    }

    void Open(const QByteArray &chapter)
    {
        for (QTreeWidgetItemIterator it(book->TreeViewCapitoli); *it; ++it) {
            const int index = TBoock::NodeIndex(*it);
            if (index >= 0 && book->ChapterList[index].Code() == chapter)
                book->TreeViewCapitoli->setCurrentItem(*it);
        }
        book->TreeViewCapitoliDblClick();
        ASSERT_EQ(book->LastCode, chapter);
    }

    // Paints each page of the chapter loaded on the left page and checks
    // what its item columns show: every price and share whole, at 80% of
    // the page's font at least; every code and unit line inside its cell
    // at that size too, cut short where it is too long for it. The texts
    // drawn cut go to `cut`.
    void CheckPages(const QString &where, QStringList &faults, QList<QByteArray> &cut)
    {
        PageGrid &grid = *book->StringGridLibroLeft;
        if (book->Columns.width[3] < (book->Columns.W + 1) / 2)
            faults << where + QStringLiteral(": the description less than half of the page");
        PaintEveryPage(*book, [&](int page, const QImage &image) {
            ForEachItemText(*book, grid, {2, 4, 5, 6}, [&](int row, int col, const QRect &cell, const PaintStep &step) {
                const QRect band(cell.left(), step.at.y(), cell.width(), book->LineHeight);
                if (!image.rect().contains(band))
                    return; // below the page's edge
                const QRect ink = InkBox(image, band);
                const FontMeasurer &font = step.bold ? book->BoldMeasurer() : book->PageMeasurer();
                const int whole = InkSize(QString::fromUtf8(step.text), font.Reduced(step.percent).Font()).width();
                const bool figure = col == 5 || col == 6;
                const bool inside =
                    ink.isEmpty() ? whole == 0 : ink.left() > cell.left() && ink.right() < cell.right();
                if (!inside || step.percent < LeastFigurePercent || ink.width() < whole ||
                    (figure && step.text != grid.Cell(col == 5 ? BookCell::Prezzo : BookCell::Mo, row)))
                    faults << QStringLiteral("%1, page %2, column %3 \"%4\": %5 pixels of ink of %6 at %7%")
                                  .arg(where)
                                  .arg(page)
                                  .arg(col)
                                  .arg(QString::fromUtf8(step.text))
                                  .arg(ink.width())
                                  .arg(whole)
                                  .arg(step.percent);
                if (step.text.endsWith("..."))
                    cut << step.text;
            });
        });
    }

    QString list;
    TBoock *book = nullptr;
};

TEST_F(OutlierFiguresTest, EveryPriceIsWholeBesideALongCodeOrUnitAtTheZoomChosen)
{
    ASSERT_NO_FATAL_FAILURE(ShowWindow({0, 0, 1600, 1000}, Declined));
    window->OpenChosenFile(list);
    book = window->BookFrame;
    ASSERT_TRUE(book->isVisible());
    const int size = book->BaseFontSize;
    const QString caption = book->sTextTrack->text();
    QStringList faults;
    QList<QByteArray> cut;
    for (const QByteArray chapter : {"001001001", "001002003"}) {
        ASSERT_NO_FATAL_FAILURE(Open(chapter));
        EXPECT_EQ(book->BaseFontSize, size) << chapter.constData();
        EXPECT_EQ(book->sTextTrack->text(), caption) << chapter.constData();
        CheckPages(QString::fromUtf8(chapter), faults, cut);
    }
    EXPECT_TRUE(faults.isEmpty()) << faults.size() << " faults, the first: " << faults.value(0).toStdString();
    // Only the long code and the long unit are cut, each to its start.
    ASSERT_EQ(cut.size(), 2) << QString::fromUtf8(cut.join(" | ")).toStdString();
    EXPECT_TRUE(LongCode.startsWith(cut[0].chopped(3))) << cut[0].constData();
    EXPECT_TRUE(LongUnit.startsWith(cut[1].chopped(3))) << cut[1].constData();
}

} // namespace

// Pages of any width from 120 pixels, however long a code or a unit: the
// chapters are laid out and every page painted, each price drawn whole,
// and at 80% of the page's font at least wherever the page holds the
// figures beside half of it for the descriptions.

#include "bookfixture.h"
#include "booklayout.h"
#include "cellplan.h"
#include "pagetexts.h"

namespace {

class NarrowPageTest : public BookFixture {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(BookFixture::SetUp());
        list->AddNumberedCapitoli(2997);
        // Items with a price and a share, and items with neither (a unit
        // beside an empty share), in two chapters: one with a code of 300
        // characters, the other with a unit of 64 without a blank.
        QList<FixtureItem> items;
        for (const QByteArray chapter : {"001", "002"}) {
            for (int i = 1; i <= 6; ++i) {
                FixtureItem item{chapter, "A", chapter + "." + QByteArray::number(i)};
                item.prezzo = i % 2 ? 1234.56 * i : 0;
                item.manodopera = i % 3 ? 0 : 12.5;
                items.append(item);
            }
        }
        items[1].articolo = "001." + QByteArray(296, '7');
        items[7].um = "metroquadrato" + QByteArray(51, 'q');
        list->AddVoci(items);
        OpenBook();
        ShowBook();
    }

    // Paints every page of the chapter loaded; what its price cells plan
    // that is not the whole price, or smaller than legible where the page
    // holds the figures, goes to `faults`.
    void PaintPages(const QString &where, QStringList &faults)
    {
        const PageGrid &grid = *book->StringGridLibroLeft;
        PaintEveryPage(*book, [&](int page, const QImage &) {
            ForEachItemText(*book, grid, {5}, [&](int row, int, const QRect &, const PaintStep &step) {
                const bool legible = step.percent >= LeastFigurePercent || !book->Columns.figuresReadable;
                if (step.text != grid.Cell(BookCell::Prezzo, row) || !legible)
                    faults << QStringLiteral("%1, page %2: '%3' at %4%")
                                  .arg(where)
                                  .arg(page)
                                  .arg(QString::fromUtf8(step.text))
                                  .arg(step.percent);
            });
        });
    }
};

TEST_F(NarrowPageTest, EveryWidthFrom120PixelsIsLaidOutAndPainted)
{
    QStringList faults;
    int figuresHeld = 0;
    for (int W = 120; W <= 480; ++W) {
        ASSERT_NO_FATAL_FAILURE(PagesOf(W));
        for (const QByteArray chapter : {"001", "002"}) {
            OpenChapter(chapter);
            ASSERT_FALSE(book->BookPages.isEmpty());
            PaintPages(QStringLiteral("%1 pixels, chapter %2").arg(W).arg(QString::fromUtf8(chapter)), faults);
            figuresHeld += book->Columns.figuresReadable ? 1 : 0;
        }
    }
    EXPECT_TRUE(faults.isEmpty()) << faults.size() << " faults, the first: " << faults.value(0).toStdString();
    EXPECT_GT(figuresHeld, 0);
}

} // namespace

// Justified lines, units, codes, prices and labour shares as they are
// painted: every line of every page of a real price list, at every zoom
// step, stays whole inside its cell.

#include "booklayout.h"
#include "bookstate.h"
#include "cellplan.h"
#include "clipunit.h"
#include "pagegrid.h"
#include "samplelist.h"
#include "synthetic.h"

#include <QImage>
#include <QPainter>
#include <QSlider>
#include <QTreeWidget>

namespace {

// Text is black; backgrounds and separators are light.
bool Inked(QRgb pixel)
{
    return qGray(pixel) < 128;
}

// The rightmost column of `area` that holds ink, or area.left() - 1.
int RightmostInk(const QImage &image, const QRect &area)
{
    for (int x = area.right(); x >= area.left(); --x) {
        for (int y = area.top(); y <= area.bottom(); ++y) {
            if (Inked(image.pixel(x, y)))
                return x;
        }
    }
    return area.left() - 1;
}

bool HasInk(const QImage &image, const QRect &area)
{
    return RightmostInk(image, area) >= area.left();
}

class LineFitTest : public SampleListTest {
protected:
    // The book start, then every chapter as the tree opens it (as an index
    // when it has sub-chapters, else with its items), at every zoom step;
    // every page of each is checked. Gives the number of pages checked.
    int CheckEveryZoomStep(QStringList &faults)
    {
        int pages = 0;
        for (int step = book->TrackBarFont->minimum(); step <= book->TrackBarFont->maximum(); ++step) {
            book->TrackBarFont->setValue(step);
            book->TrackBarFontClick();
            EXPECT_EQ(book->BaseFontSize, step + 4);
            book->LoadeBook({}, "R", 99);
            CheckLoadedPages(faults);
            pages += int(book->BookPages.size());
            for (int idx = 0; idx < book->ChapterList.size(); ++idx) {
                const QTreeWidgetItem *node = book->NodeOf(idx);
                if (!node) {
                    ADD_FAILURE() << "no node for chapter " << idx;
                    continue;
                }
                book->LoadeBook(book->ChapterList[idx].Code(), "R", node->childCount() > 0 ? 99 : 0);
                CheckLoadedPages(faults);
                pages += int(book->BookPages.size());
            }
        }
        return pages;
    }

    // Paints every page of what is loaded on the left page grid and checks
    // each line of text drawn in it; the text of an offending line goes to
    // `faults`.
    void CheckLoadedPages(QStringList &faults)
    {
        PageGrid &grid = *book->StringGridLibroLeft;
        PaintEveryPage([&](int, const QImage &image) {
            for (int row = 1; row < grid.RowCount(); ++row) {
                CheckRow(grid, image, row, faults);
                CheckUnit(grid, image, row, faults);
                for (const int col : {2, 4, 5, 6})
                    CheckFigures(grid, col, row, faults);
            }
        });
    }

    QString Where(int row) const
    {
        return QStringLiteral("%1pt page %2 row %3").arg(book->BaseFontSize).arg(book->CurPage).arg(row);
    }

    // The cell a row's text is drawn in, less the margin the text keeps from
    // its left edge: description or explanatory text across the page.
    void CheckRow(const PageGrid &grid, const QImage &image, int row, QStringList &faults)
    {
        const BookRow &cells = grid.Cells(row);
        if (IsSponsor(cells) || IsPageBreak(cells) || grid.RowHeight(row) <= 0)
            return;
        const QRect rowRect(0, grid.CellRect(0, row).top(), grid.width(), grid.RowHeight(row));
        const QRect cell = IsTextRow(cells) ? rowRect : grid.ColumnRect(3, rowRect);
        const int LH = book->LineHeight;
        const JustLines lines = book->GridRowLines(grid, row);
        for (int i = 0; i < lines.size(); ++i) {
            const QRect band = QRect(cell.left(), cell.top() + i * LH, cell.width(), LH).intersected(image.rect());
            if (band.isEmpty())
                break; // below the page's edge
            // The last three pixels are the cell's inner margin: a line
            // painted wider than its cell is cut there.
            const int ink = RightmostInk(image, band);
            if (ink > cell.right() - 3)
                faults << QStringLiteral("%1 line \"%2\": ink at %3, cell %4..%5")
                              .arg(Where(row), QString::fromUtf8(lines[i]))
                              .arg(ink)
                              .arg(cell.left())
                              .arg(cell.right());
        }
    }

    // The unit stands whole inside its column: its lines fit in the row's
    // height, and no ink reaches the column's edges, where a unit wider than
    // the column would be cut.
    void CheckUnit(const PageGrid &grid, const QImage &image, int row, QStringList &faults)
    {
        const BookRow &cells = grid.Cells(row);
        if (IsSponsor(cells) || IsTextRow(cells) || cells[BookCell::Categoria] == "VOCEPART1" ||
            Empty(cells[BookCell::Um]) || grid.RowHeight(row) <= 0)
            return;
        const JustLines unit = UnitLines(cells, book->Columns, book->PageMeasurer());
        if (unit.size() > 1)
            ++unitsOnSeveralLines;
        const QRect rowRect(0, grid.CellRect(0, row).top(), grid.width(), grid.RowHeight(row));
        const QRect cell = grid.ColumnRect(4, rowRect).intersected(image.rect());
        const QString unitText = QString::fromUtf8(cells[BookCell::Um]);
        if (unit.size() * book->LineHeight > grid.RowHeight(row))
            faults << QStringLiteral("%1 unit \"%2\": %3 lines in a row %4 high")
                          .arg(Where(row), unitText)
                          .arg(unit.size())
                          .arg(grid.RowHeight(row));
        if (cell.isEmpty())
            return;
        for (const int x : {cell.left(), cell.right()}) {
            if (HasInk(image, QRect(x, cell.top(), 1, cell.height())))
                faults << QStringLiteral("%1 unit \"%2\": cut at x %3").arg(Where(row), unitText).arg(x);
        }
    }

    // Each text of a code, unit, price or share cell is laid out whole
    // inside the cell (smaller when it would not fit), and painted so: the
    // cell's texts painted clipped to the cell look as they do unclipped.
    void CheckFigures(const PageGrid &grid, int col, int row, QStringList &faults)
    {
        const BookRow &cells = grid.Cells(row);
        if (IsSponsor(cells) || IsPageBreak(cells) || grid.RowHeight(row) <= 0)
            return;
        const QRect rowRect(0, grid.CellRect(0, row).top(), grid.width(), grid.RowHeight(row));
        const QRect cell = grid.ColumnRect(col, rowRect);
        CellPlan texts;
        for (const PaintStep &step : book->GridCellPlan(grid, col, row, cell, Qt::white)) {
            if (step.kind != PaintStep::Text)
                continue;
            texts.append(step);
            const FontMeasurer &full = step.bold ? book->BoldMeasurer() : book->PageMeasurer();
            const int width = full.Reduced(step.percent).TextWidth(step.text);
            if (step.percent < 100)
                ++textsDrawnSmaller;
            if (step.at.x() < cell.left() || step.at.x() + width > cell.right() + 1)
                faults << QStringLiteral("%1 column %2 \"%3\": %4..%5 outside cell %6..%7")
                              .arg(Where(row))
                              .arg(col)
                              .arg(QString::fromUtf8(step.text))
                              .arg(step.at.x())
                              .arg(step.at.x() + width)
                              .arg(cell.left())
                              .arg(cell.right());
        }
        if (texts.isEmpty())
            return;
        const QRect around = cell.adjusted(-cell.width(), 0, cell.width(), 0);
        const auto painted = [&](const QRect &clip) {
            QImage image(around.size(), QImage::Format_RGB32);
            image.fill(Qt::white);
            QPainter painter(&image);
            painter.translate(-around.topLeft());
            PaintCellPlan(painter, clip, texts, book->PageMeasurer(), book->BoldMeasurer(),
                          [](const PictureRef &) { return QImage(); });
            return image;
        };
        if (painted(cell) != painted(around))
            faults << QStringLiteral("%1 column %2 \"%3\": cut by its cell")
                          .arg(Where(row))
                          .arg(col)
                          .arg(QString::fromUtf8(texts.first().text));
    }

    int unitsOnSeveralLines = 0;
    int textsDrawnSmaller = 0;
};

TEST_F(LineFitTest, EveryLineOfTheSampleListIsPaintedInsideItsCellAtEveryZoomStep)
{
    QStringList faults;
    EXPECT_GT(CheckEveryZoomStep(faults), 2000);
    EXPECT_GT(textsDrawnSmaller, 0); // the longest codes at the largest sizes
    EXPECT_TRUE(faults.isEmpty()) << faults.size() << " lines cut, the first: " << faults.value(0).toStdString();
}

// The safety costs' list has the longest units: "lavoratore/ anno",
// "al m² di invaso", "cad/giorno", "pro capite": they break into lines in
// a column as wide as their widest piece, never cut.
class SafetyListFitTest : public LineFitTest {
protected:
    void SetUp() override
    {
        const QString list = data.filePath("parte-s.trf");
        const QString failure = Mkprice({"--csv", LIBRENZA_SOURCE_DIR "/tools/prezzario-2023/parte-s-sicurezza.csv",
                                         "--out", list});
        ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();
        OpenList(list);
    }
};

TEST_F(SafetyListFitTest, EveryUnitIsPaintedWholeInsideItsColumnAtEveryZoomStep)
{
    QStringList faults;
    EXPECT_GT(CheckEveryZoomStep(faults), 500);
    EXPECT_GT(unitsOnSeveralLines, 0);
    EXPECT_TRUE(faults.isEmpty()) << faults.size() << " lines cut, the first: " << faults.value(0).toStdString();
}

} // namespace

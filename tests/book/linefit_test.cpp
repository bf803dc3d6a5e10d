// Justified lines as they are painted: every line of every page of the
// sample list, at every zoom step, stays inside its cell.

#include "bookstate.h"
#include "pagegrid.h"
#include "samplelist.h"

#include <QImage>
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

class LineFitTest : public SampleListTest {
protected:
    // Paints every page of what is loaded on the left page grid and checks
    // each line of text drawn in it; the text of an offending line goes to
    // `faults`.
    void CheckLoadedPages(QStringList &faults)
    {
        PageGrid &grid = *book->StringGridLibroLeft;
        for (int page = 0; page < book->BookPages.size(); ++page) {
            book->CurPage = page;
            book->UfcLoadPagina(&grid);
            QImage image(grid.size(), QImage::Format_RGB32);
            grid.render(&image);
            for (int row = 1; row < grid.RowCount(); ++row)
                CheckRow(grid, image, row, faults);
        }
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
                faults << QStringLiteral("%1pt page %2 line \"%3\": ink at %4, cell %5..%6")
                              .arg(book->BaseFontSize)
                              .arg(book->CurPage)
                              .arg(QString::fromUtf8(lines[i]))
                              .arg(ink)
                              .arg(cell.left())
                              .arg(cell.right());
        }
    }
};

TEST_F(LineFitTest, EveryLineOfTheSampleListIsPaintedInsideItsCellAtEveryZoomStep)
{
    int pages = 0;
    QStringList faults;
    for (int step = book->TrackBarFont->minimum(); step <= book->TrackBarFont->maximum(); ++step) {
        book->TrackBarFont->setValue(step);
        book->TrackBarFontClick();
        ASSERT_EQ(book->BaseFontSize, step + 4);
        // The book start, then every chapter as the tree opens it: as an
        // index when it has sub-chapters, else with its items.
        book->LoadeBook({}, "R", 99);
        CheckLoadedPages(faults);
        pages += int(book->BookPages.size());
        for (int idx = 0; idx < book->ChapterList.size(); ++idx) {
            const QTreeWidgetItem *node = book->NodeOf(idx);
            ASSERT_NE(node, nullptr);
            book->LoadeBook(book->ChapterList[idx].Code(), "R", node->childCount() > 0 ? 99 : 0);
            CheckLoadedPages(faults);
            pages += int(book->BookPages.size());
        }
    }
    EXPECT_GT(pages, 2000);
    EXPECT_TRUE(faults.isEmpty()) << faults.size() << " lines cut, the first: " << faults.value(0).toStdString();
}

} // namespace

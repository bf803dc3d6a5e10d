// Codes, units, prices and labour shares are painted whole and at 80% of the
// page's font size at least, under whole captions, beside a description
// that keeps half of the page, at every zoom step from 60% to 200%, in
// windows from 960 to 1600 pixels wide and on pages from 300 to 1000 pixels:
// where a column's share of the page is too narrow for them, the column
// takes the room from the description, and where the description has no
// more to give, the book takes the largest font that holds them.

#include "booklayout.h"
#include "cellplan.h"
#include "fakenotifier.h"
#include "ink.h"
#include "pagegrid.h"
#include "samplelist.h"

#include <QHash>
#include <QLabel>
#include <QSlider>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

namespace {

class FigureSizeTest : public SampleListTest {
protected:
    // The box of the ink of a text painted alone, in a font of the page at
    // its full size.
    QSize FullSize(const QByteArray &text, const QFont &font)
    {
        const QString key = font.toString() + QLatin1Char('\n') + QString::fromUtf8(text);
        const auto known = m_full.constFind(key);
        if (known != m_full.constEnd())
            return *known;
        return m_full[key] = InkSize(QString::fromUtf8(text), font);
    }

    // The leaf chapters whose rows hold the widest code, unit, price and
    // share at the page's fonts.
    QList<QTreeWidgetItem *> WidestFigureChapters()
    {
        QTreeWidgetItem *widest[4] = {};
        int widestWidth[4] = {};
        for (QTreeWidgetItemIterator it(book->TreeViewCapitoli); *it; ++it) {
            const int index = TBoock::NodeIndex(*it);
            if (index < 0 || (*it)->childCount() > 0)
                continue;
            book->LoadeBook(book->ChapterList[index].Code(), "R", 0);
            for (const BookRow &row : std::as_const(book->BookRows)) {
                if (IsSponsor(row) || IsTextRow(row))
                    continue;
                const int widths[4] = {book->BoldMeasurer().TextWidth(ShownCode(row, 0)),
                                       book->PageMeasurer().TextWidth(row[BookCell::Um]),
                                       book->BoldMeasurer().TextWidth(row[BookCell::Prezzo]),
                                       book->PageMeasurer().TextWidth(row[BookCell::Mo])};
                for (int k = 0; k < 4; ++k) {
                    if (widths[k] > widestWidth[k]) {
                        widestWidth[k] = widths[k];
                        widest[k] = *it;
                    }
                }
            }
        }
        QList<QTreeWidgetItem *> chapters;
        for (QTreeWidgetItem *chapter : widest) {
            if (chapter && !chapters.contains(chapter))
                chapters.append(chapter);
        }
        return chapters;
    }

    // The book frame sized so that its pages are W pixels wide.
    void PagesOfWidth(int W)
    {
        for (int round = 0; round < 3 && book->PageWidth() != W; ++round) {
            book->resize(book->width() - 2 * (book->PageWidth() - W), book->height());
            book->Send(BookCmdRelayout);
        }
        ASSERT_EQ(book->PageWidth(), W);
    }

    // Every code, unit line, price and share that the pages of what is
    // loaded show, painted on the left page and measured there: whole
    // inside its cell, and at 80% of the page's font size at least; the
    // captions whole; the description half of the page at least.
    void CheckLoadedPages(const QString &where, QStringList &faults)
    {
        PageGrid &grid = *book->StringGridLibroLeft;
        if (book->Columns.width[3] < (book->Columns.W + 1) / 2)
            faults << QStringLiteral("%1, description %2 of %3 pixels")
                          .arg(where)
                          .arg(book->Columns.width[3])
                          .arg(book->Columns.W);
        const QFontMetrics header(grid.TitleFont());
        for (const int col : {2, 3, 4, 5, 6}) {
            if (header.horizontalAdvance(grid.ColTitle(col)) >= grid.ColWidth(col))
                faults << QStringLiteral("%1, caption \"%2\" in %3 pixels")
                              .arg(where, grid.ColTitle(col))
                              .arg(grid.ColWidth(col));
        }
        PaintEveryPage([&](int page, const QImage &image) {
            ForEachItemText(*book, grid, {2, 4, 5, 6}, [&](int, int col, const QRect &cell, const PaintStep &step) {
                ++figures;
                const QRect band(cell.left(), step.at.y(), cell.width(), book->LineHeight);
                if (!image.rect().contains(band))
                    return; // below the page's edge
                const QRect box = InkBox(image, band);
                const QSize painted = box.size();
                const QSize full =
                    FullSize(step.text, (step.bold ? book->BoldMeasurer() : book->PageMeasurer()).Font());
                const bool inside = box.left() > cell.left() && box.right() < cell.right();
                const bool legible = step.percent >= LeastFigurePercent;
                if (!inside || !legible)
                    faults << QStringLiteral("%1, page %2, column %3 \"%4\": %5x%6 painted at %9%, %7x%8 in full")
                                  .arg(where)
                                  .arg(page)
                                  .arg(col)
                                  .arg(QString::fromUtf8(step.text))
                                  .arg(painted.width())
                                  .arg(painted.height())
                                  .arg(full.width())
                                  .arg(full.height())
                                  .arg(step.percent);
            });
        });
    }

    // Each chapter opened from the tree, with the page before it.
    void CheckChapters(const QList<QTreeWidgetItem *> &chapters, const QString &where, QStringList &faults)
    {
        for (QTreeWidgetItem *chapter : chapters) {
            book->TreeViewCapitoli->setCurrentItem(chapter);
            book->TreeViewCapitoliDblClick();
            CheckLoadedPages(where + QStringLiteral(" at %1pt, %2").arg(book->BaseFontSize).arg(chapter->text(0)),
                             faults);
        }
    }

    // Opens a chapter from the tree, as a double click does.
    void Open(QTreeWidgetItem *chapter)
    {
        book->TreeViewCapitoli->setCurrentItem(chapter);
        book->TreeViewCapitoliDblClick();
    }

    // Zooms to a step of the slider, as a click on it does.
    void Zoom(int step)
    {
        book->TrackBarFont->setValue(step);
        book->TrackBarFontClick();
    }

    int figures = 0;

private:
    QHash<QString, QSize> m_full;
};

TEST_F(FigureSizeTest, FiguresArePaintedWholeAndLegibleBesideHalfAPageOfDescription)
{
    const QList<QTreeWidgetItem *> chapters = WidestFigureChapters();
    ASSERT_FALSE(chapters.isEmpty());
    QStringList faults;
    for (const QSize window : {QSize(960, 674), QSize(1043, 674), QSize(1280, 800), QSize(1600, 1000)}) {
        book->resize(window);
        book->Send(BookCmdRelayout);
        for (int step = 1; step <= 10; ++step) { // 60% to 200%
            book->TrackBarFont->setValue(step);
            book->TrackBarFontClick();
            CheckChapters(chapters, QStringLiteral("%1x%2").arg(window.width()).arg(window.height()), faults);
        }
    }
    // The narrowest page at the largest zoom, the widest at a small one.
    for (const auto &[W, step] : {std::pair{300, 10}, std::pair{1000, 1}}) {
        PagesOfWidth(W);
        book->TrackBarFont->setValue(step);
        book->TrackBarFontClick();
        CheckChapters(chapters, QStringLiteral("page %1").arg(W), faults);
    }
    EXPECT_GT(figures, 1000);
    EXPECT_TRUE(faults.isEmpty()) << faults.size() << " faults, the first: " << faults.value(0).toStdString();
}

// Where the page cannot hold the columns at the zoom chosen, the book takes
// the largest size that can, and the zoom shows it: a step further in does
// nothing until the page is wider.
TEST_F(FigureSizeTest, APageTooNarrowForTheZoomTakesTheLargestSizeThatFits)
{
    PagesOfWidth(300);
    book->TreeViewCapitoli->setCurrentItem(WidestFigureChapters().value(0));
    book->TreeViewCapitoliDblClick();
    book->TrackBarFont->setValue(10);
    book->TrackBarFontClick();
    const int used = book->BaseFontSize;
    EXPECT_LT(used, 14);
    EXPECT_EQ(book->TrackBarFont->value(), used - 4);
    EXPECT_TRUE(book->Columns.readable);
    book->sBtnPlusClick();
    EXPECT_EQ(book->BaseFontSize, used);
    EXPECT_EQ(book->TrackBarFont->value(), used - 4);
    // Wider pages hold it.
    PagesOfWidth(1000);
    book->TrackBarFont->setValue(10);
    book->TrackBarFontClick();
    EXPECT_EQ(book->BaseFontSize, 14);
    EXPECT_EQ(book->sTextTrack->text(), QStringLiteral("200%"));
}

// The zoom chosen stays the aim of every chapter laid out: one whose
// figures need a smaller size takes it, and the next that holds the size
// chosen goes back to it. A search that walks the book and finds nothing
// gives the page back as it was and leaves the aim; a new zoom is the new
// aim.
TEST_F(FigureSizeTest, TheZoomChosenComesBackAfterAChapterThatNeedsLess)
{
    FakeNotifier notifier;
    QTreeWidgetItem *wide = WidestFigureChapters().value(0);
    ASSERT_TRUE(wide);
    // Pages on which most chapters hold 200%, and the widest figures 120%.
    PagesOfWidth(600);
    // A chapter that holds 200% on these pages.
    QTreeWidgetItem *narrow = nullptr;
    for (QTreeWidgetItemIterator it(book->TreeViewCapitoli); *it && !narrow; ++it) {
        if (TBoock::NodeIndex(*it) < 0 || (*it)->childCount() > 0)
            continue;
        Zoom(10);
        Open(*it);
        if (book->BaseFontSize == 14)
            narrow = *it;
    }
    ASSERT_TRUE(narrow);

    Zoom(10);
    Open(wide);
    const int capped = book->BaseFontSize;
    ASSERT_LT(capped, 14);
    EXPECT_EQ(book->TrackBarFont->value(), capped - 4);
    Open(narrow);
    EXPECT_EQ(book->BaseFontSize, 14);
    EXPECT_EQ(book->TrackBarFont->value(), 10);
    EXPECT_EQ(book->sTextTrack->text(), QStringLiteral("200%"));

    Open(wide);
    EXPECT_FALSE(book->UfcTrovaVoci("Avanti", "zzqqxx", "0000"));
    EXPECT_EQ(book->BaseFontSize, capped);
    EXPECT_EQ(book->TrackBarFont->value(), capped - 4);
    Open(narrow);
    EXPECT_EQ(book->BaseFontSize, 14);

    Open(wide);
    book->sBtnMinusClick();
    EXPECT_EQ(book->BaseFontSize, capped - 1);
    Open(narrow);
    EXPECT_EQ(book->BaseFontSize, capped - 1);
    EXPECT_EQ(book->TrackBarFont->value(), capped - 5);
}

} // namespace

/*
 * Times navigation on a book frame of its own shown on screen. It opens the leaf chapter with the
 * most Voci rows from the tree, turns up to 60 pages, zooms one step in and out, and then opens
 * the last chapter of the longest level-1 run. OpenFromTree selects the node before it starts the
 * timer, so only the double click and the events it queues are measured.
 */
#include "navigatebench.h"

#include "benchhost.h"
#include "extend.h"
#include "pagegrid.h"
#include "tboock.h"
#include "sqlite/sqlitedb.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTreeWidget>
#include <algorithm>

namespace {

double OpenFromTree(TBoock &book, int index)
{
    book.TreeViewCapitoli->setCurrentItem(book.NodeOf(index));
    QElapsedTimer timer;
    timer.start();
    book.TreeViewCapitoliDblClick();
    QApplication::processEvents();
    return Elapsed(timer);
}

// The leaf chapter with the most item rows.
int LargestChapter(TBoock &book)
{
    QList<QByteArray> codes;
    SqliteStatement voci(book.Db.SQL3CTariffa, "SELECT MANUFATTO FROM Voci");
    while (voci.Step())
        codes.append(voci.ColumnText(0));
    int best = 0, bestRows = -1;
    for (int i = 0; i < book.ChapterList.size(); ++i) {
        // A chapter counts as a leaf when the next entry's key is not longer than its own, since a
        // longer key that follows is taken as a child. The last entry is always a leaf.
        const bool leaf = i + 1 >= book.ChapterList.size() ||
                          book.ChapterList[i + 1].key.size() <= book.ChapterList[i].key.size();
        if (!leaf)
            continue;
        const QByteArray code = book.ChapterList[i].Code();
        int rows = 0;
        // Rows are counted by prefix: with code AB and MANUFATTO values AB1, AB2 and AC1, the
        // count is 2. Because the test is strict, a tie keeps the earlier chapter.
        for (const QByteArray &manufatto : std::as_const(codes))
            rows += manufatto.startsWith(code) ? 1 : 0;
        if (rows > bestRows) {
            bestRows = rows;
            best = i;
        }
    }
    return best;
}

// The last chapter under the level-1 chapter with the most chapters under it.
int EndOfLongestChain(TBoock &book)
{
    int best = 0, bestLength = -1;
    for (int i = 0; i < book.ChapterList.size(); ++i) {
        // Keys of size 4 mark level-1 chapters, and a run lasts while the keys stay longer than 4.
        // With a level-1 chapter at index 3 and the next one at 8, j - i is 5 and best is 7.
        if (book.ChapterList[i].key.size() != 4)
            continue;
        int j = i + 1;
        while (j < book.ChapterList.size() && book.ChapterList[j].key.size() > 4)
            ++j;
        if (j - i > bestLength) {
            bestLength = j - i;
            best = j - 1;
        }
    }
    return best;
}

} // namespace

QJsonObject NavigateFigures(int workSlot, QSize pageSize)
{
    nMostraVoce = 1;
    BenchHost host(workSlot);
    TBoock book(host);
    OpenUpToChapters(book);
    ShowOnScreen(book, pageSize);

    QJsonObject out;
    const int largest = LargestChapter(book);
    out.insert(QStringLiteral("largest_chapter"), QString::fromUtf8(book.ChapterList[largest].Code()));
    out.insert(QStringLiteral("open_largest_ms"), OpenFromTree(book, largest));

    // Page turns: the next page filled and both pages painted.
    QList<double> turns;
    QElapsedTimer timer;
    // At most 60 turns, and fewer when the track bar reaches its last page first. Each sample
    // includes painting both grids.
    for (int i = 0; i < 60 && book.TrackBarPagine.Position() < book.TrackBarPagine.Max(); ++i) {
        timer.start();
        book.sbtnAvantiClick(false);
        book.StringGridLibroLeft->repaint();
        book.StringGridLibroRight->repaint();
        turns.append(Elapsed(timer));
    }
    // After sorting, the middle element is the median (the upper of the two for an even count) and
    // the last element is the slowest turn.
    std::sort(turns.begin(), turns.end());
    if (!turns.isEmpty()) {
        out.insert(QStringLiteral("page_turn_median_ms"), turns[turns.size() / 2]);
        out.insert(QStringLiteral("page_turn_max_ms"), turns.last());
    }

    // Zoom steps on the largest chapter: up one step and back.
    timer.start();
    // The timer is not started again here: Elapsed restarts it, so zoom_out_ms begins where
    // zoom_in_ms ended.
    book.sBtnPlusClick();
    QApplication::processEvents();
    out.insert(QStringLiteral("zoom_in_ms"), Elapsed(timer));
    book.sBtnMinusClick();
    QApplication::processEvents();
    out.insert(QStringLiteral("zoom_out_ms"), Elapsed(timer));

    const int chain = EndOfLongestChain(book);
    out.insert(QStringLiteral("chain_end_chapter"), QString::fromUtf8(book.ChapterList[chain].Code()));
    out.insert(QStringLiteral("open_chain_end_ms"), OpenFromTree(book, chain));

    book.Send(BookCmdCloseDatabase);
    return out;
}

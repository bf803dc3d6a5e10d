/*
 * Opens one chapter of a book frame already on screen from its chapter tree and measures that
 * opening. The chapter is the one named by the code given, or else the one reached from the
 * MANUFATTO value that most Voci rows share. The peak memory is reset just before the double
 * click, so the peak reported covers only this opening, and the repaint of both grids falls inside
 * the timed span.
 */
#include "largestchapter.h"

#include "benchhost.h"
#include "pagegrid.h"
#include "peakmemory.h"
#include "sqlite/sqlitedb.h"

#include <QTreeWidget>

namespace {

// The chapter of the chapter code that most items carry: the deepest
// chapter of the tree that the code names.
int LargestChapter(TBoock &book)
{
    SqliteStatement most(book.Db.SQL3CTariffa,
                         "SELECT MANUFATTO FROM Voci GROUP BY MANUFATTO ORDER BY count(*) DESC LIMIT 1");
    const QByteArray code = most.Step() ? most.ColumnText(0).trimmed() : QByteArray();
    // Longest prefix first: a 10-character code tries its first 9, then 6, then 3 characters, and
    // the first prefix that ChapterIndex finds wins. A code shorter than 3 characters, or one with
    // no match, gives -1.
    for (qsizetype length : {9, 6, 3}) {
        if (code.size() >= length) {
            if (const int index = book.ChapterIndex(code.left(length)); index >= 0)
                return index;
        }
    }
    return -1;
}

} // namespace

QJsonObject OpenLargestChapter(TBoock &book, const QByteArray &code)
{
    QJsonObject out;
    const int largest = code.isEmpty() ? LargestChapter(book) : book.ChapterIndex(code);
    if (largest < 0)
        return out;
    out.insert(QStringLiteral("largest_chapter"), QString::fromUtf8(book.ChapterList[largest].Code()));
    book.TreeViewCapitoli->setCurrentItem(book.NodeOf(largest));
    ResetPeakRss();
    QElapsedTimer timer;
    timer.start();
    book.TreeViewCapitoliDblClick();
    book.StringGridLibroLeft->repaint();
    book.StringGridLibroRight->repaint();
    out.insert(QStringLiteral("open_largest_chapter_ms"), Elapsed(timer));
    out.insert(QStringLiteral("largest_chapter_rss_mb"), PeakRssMb());
    out.insert(QStringLiteral("largest_chapter_pages"), book.TrackBarPagine.Max() + 1);
    return out;
}

/*
 * Measures loading and paginating every chapter in a book frame that is never shown. The page
 * grids get the font and size that the zoom maps to, then each chapter is loaded twice and its
 * rows and pages are added up. Beside this, a floor is timed by measuring each word of the
 * chapter's own rows with a separate QFontMetrics, which shows how the layout compares with bare
 * text measuring.
 */
#include "paginatebench.h"

#include "bookfonts.h"
#include "benchhost.h"
#include "booklayout.h"
#include "extend.h"
#include "pagegrid.h"
#include "tboock.h"

#include <QElapsedTimer>
#include <QFontMetrics>

int ZoomPosition(int percent)
{
    // The nearest step wins, and a tie goes to the lower one: 110 gives 5 (100) and 130 gives 6
    // (120). Values beyond either end clamp to 0 or 10.
    static const int steps[] = {50, 60, 70, 80, 90, 100, 120, 140, 160, 180, 200};
    int best = 0;
    for (int i = 0; i < 11; ++i) {
        if (std::abs(steps[i] - percent) < std::abs(steps[best] - percent))
            best = i;
    }
    return best;
}

namespace {

void SetPages(TBoock &book, int fontSize, QSize size)
{
    for (PageGrid *grid : {book.StringGridLibroLeft, book.StringGridLibroRight}) {
        grid->setFont(BookFonts::Page(fontSize));
        grid->resize(size);
    }
    // The line height is the font height plus a fifth in integer division: a height of 17 gives 17
    // + 3 = 20.
    const int h = QFontMetrics(book.StringGridLibroLeft->font()).height();
    book.LineHeight = h + h / 5;
}

// Rows that no page shows, full-page sponsors and page breaks aside.
int UnplacedRows(const TBoock &book)
{
    QList<bool> placed(book.BookRows.size(), false);
    for (const BookPage &page : book.BookPages) {
        // The r < placed.size() bound keeps a lastRow past the end of BookRows from indexing
        // outside the list. Rows inside no page range stay unplaced.
        for (int r = page.firstRow; r <= page.lastRow && r < placed.size(); ++r)
            placed[r] = true;
    }
    int unplaced = 0;
    for (int r = 0; r < placed.size(); ++r) {
        const BookRow &row = book.BookRows[r];
        if (!placed[r] && !IsPageBreak(row) && !IsFullPageSponsor(row))
            ++unplaced;
    }
    return unplaced;
}

} // namespace

QJsonObject PaginateEveryChapter(int workSlot, int zoomPercent, QSize pageSize)
{
    nMostraVoce = 1;
    nMostraRighe = 3;
    nMostraRigheCome = 1;
    BenchHost host(workSlot);
    TBoock book(host);
    OpenUpToChapters(book);
    // The font size is the slider position plus 4: 100% is position 5, which gives size 9.
    const int fontSize = ZoomPosition(zoomPercent) + 4;
    SetPages(book, fontSize, pageSize);

    QJsonObject out;
    int rowsLoaded = 0, rowsPlaced = 0, pages = 0, unplaced = 0;
    // The floor: every word of the laid-out texts measured once, chapter
    // by chapter (the texts are not kept).
    QFont font = BookFonts::Page(fontSize);
    font.setFamily(font.family()); // a font object of its own: no shared cache
    const QFontMetrics metrics(font);
    double floorMs = 0;
    qint64 floorWidth = 0;
    // Each chapter is loaded twice in a row: cold, then warm (as a zoom or
    // a return to it loads it again).
    double total[2] = {0, 0}, slowest[2] = {0, 0};
    QByteArray slowestCode[2];
    for (int i = 0; i < book.ChapterList.size(); ++i) {
        const ChapterRow &chapter = book.ChapterList[i];
        const QByteArray code = chapter.Code();
        // A chapter has children when the next entry has a longer key. Such chapters are loaded
        // with 99 and leaves with 0.
        const bool hasChildren =
            i + 1 < book.ChapterList.size() && book.ChapterList[i + 1].key.size() > chapter.key.size();
        for (int pass = 0; pass < 2; ++pass) {
            QElapsedTimer timer;
            timer.start();
            book.LoadeBook(code, "R", hasChildren ? 99 : 0);
            const double ms = Elapsed(timer);
            total[pass] += ms;
            if (ms > slowest[pass]) {
                slowest[pass] = ms;
                slowestCode[pass] = code;
            }
        }
        // These counts come from the second load, whose rows and pages are the ones the book still
        // holds.
        rowsLoaded += int(book.BookRows.size());
        rowsPlaced += book.RowCounter;
        pages += int(book.BookPages.size());
        unplaced += UnplacedRows(book);
        QElapsedTimer timer;
        for (const BookRow &row : std::as_const(book.BookRows)) {
            // Only the chapter's own item rows are measured. Rows of another MANUFATTO value,
            // sponsors and page breaks are skipped.
            if (row[BookCell::Manufatto] != code || IsSponsor(row) || IsPageBreak(row))
                continue;
            const QByteArray text = RowText(row);
            timer.start();
            // Words are split on single spaces, so a run of spaces produces empty words, and these
            // are still measured.
            for (const QByteArray &word : text.split(' '))
                floorWidth += metrics.horizontalAdvance(QString::fromUtf8(word));
            floorMs += Elapsed(timer);
        }
    }
    for (int pass = 0; pass < 2; ++pass) {
        // Cold figures keep the plain names and warm ones get _warm, as in paginate_ms and
        // paginate_ms_warm.
        const QString suffix = pass == 0 ? QString() : QStringLiteral("_warm");
        out.insert(QStringLiteral("paginate_ms") + suffix, total[pass]);
        out.insert(QStringLiteral("slowest_chapter_ms") + suffix, slowest[pass]);
        out.insert(QStringLiteral("slowest_chapter") + suffix, QString::fromUtf8(slowestCode[pass]));
    }
    out.insert(QStringLiteral("rows_loaded"), rowsLoaded);
    out.insert(QStringLiteral("rows_placed"), rowsPlaced);
    out.insert(QStringLiteral("rows_unplaced"), unplaced);
    out.insert(QStringLiteral("pages"), pages);
    out.insert(QStringLiteral("font_size"), fontSize);
    out.insert(QStringLiteral("line_height"), book.LineHeight);

    out.insert(QStringLiteral("layout_floor_ms"), floorMs);
    out.insert(QStringLiteral("layout_floor_words_width"), double(floorWidth));

    book.Send(BookCmdCloseDatabase);
    return out;
}

/*
 * Saves one spread of a fresh book frame as a PNG. The frame is opened up to its chapters and
 * shown, and the zoom slider is set. Then an optional chapter is opened from the tree and pages
 * are turned forward before the whole frame is grabbed. Only the chapter opening is timed.
 */
#include "renderbench.h"

#include "apperror.h"
#include "benchhost.h"
#include "extend.h"
#include "pagegrid.h"
#include "paginatebench.h"
#include "tboock.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSlider>
#include <QTreeWidget>

QJsonObject RenderSpread(int workSlot, const RenderRequest &request)
{
    nMostraVoce = 1;
    nMostraRighe = 3;
    nMostraRigheCome = 1;
    nCodificaVoci = 1;
    BenchHost host(workSlot);
    TBoock book(host);
    OpenUpToChapters(book);
    ShowOnScreen(book, request.pageSize);
    book.TrackBarFont->setValue(ZoomPosition(request.zoom)); // a zoom step, as the slider does

    QJsonObject out;
    QElapsedTimer timer;
    timer.start();
    if (!request.chapter.isEmpty()) {
        const int index = book.ChapterIndex(request.chapter);
        QTreeWidgetItem *node = index >= 0 ? book.NodeOf(index) : nullptr;
        // A code missing from ChapterList, or one with no tree node, ends the run with an
        // AppError, and main reports its message as the error.
        if (!node)
            throw AppError(QStringLiteral("capitolo %1 non trovato").arg(QString::fromUtf8(request.chapter)));
        book.TreeViewCapitoli->setCurrentItem(node);
        book.TreeViewCapitoliDblClick();
        out.insert(QStringLiteral("open_chapter_ms"), Elapsed(timer));
    }
    if (request.page >= 0) {
        // Turns go forward only and stop at the last page: asking for 40 with Max at 24 stops at
        // 24, and a page at or before the current one turns nothing.
        while (book.TrackBarPagine.Position() < std::min(request.page, book.TrackBarPagine.Max()))
            book.sbtnAvantiClick(false);
    }
    // Pending events are processed so that the grab shows the frame after its last turn.
    QApplication::processEvents();
    const QImage picture = book.grab().toImage();
    if (!picture.save(request.out, "PNG"))
        throw AppError(QStringLiteral("impossibile scrivere %1").arg(request.out));
    out.insert(QStringLiteral("render"), request.out);
    out.insert(QStringLiteral("page"), book.CurPage);
    out.insert(QStringLiteral("pages"), int(book.BookPages.size()));
    out.insert(QStringLiteral("font_size"), book.BaseFontSize);
    book.Send(BookCmdCloseDatabase);
    return out;
}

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
#include <QTreeWidgetItemIterator>

namespace {

double Elapsed(QElapsedTimer &timer)
{
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    timer.restart();
    return ms;
}

} // namespace

QJsonObject RenderSpread(int workSlot, const RenderRequest &request)
{
    nMostraVoce = 1;
    nMostraRighe = 3;
    nMostraRigheCome = 1;
    nCodificaVoci = 1;
    BenchHost host(workSlot);
    TBoock book(host);
    OpenUpToChapters(book);

    // The frame's size: the page size asked for, with the chapter panel, the
    // spine and the bars around the two pages.
    QSize frame(1400, 900);
    if (request.pageSize.isValid())
        frame = QSize(268 + 2 * (request.pageSize.width() + 26) + 64 + 12, request.pageSize.height() + 64);
    book.resize(frame);
    book.show();
    QApplication::processEvents();
    book.Send(BookCmdRelayout);
    book.Send(BookCmdActivate);
    book.TrackBarFont->setValue(ZoomPosition(request.zoom)); // a zoom step, as the slider does

    QJsonObject out;
    QElapsedTimer timer;
    timer.start();
    if (!request.chapter.isEmpty()) {
        QTreeWidgetItem *node = nullptr;
        for (QTreeWidgetItemIterator it(book.TreeViewCapitoli); *it && !node; ++it) {
            const int idx = (*it)->data(0, Qt::UserRole).toInt();
            if (idx >= 0 && book.ChapterList[idx].Code() == request.chapter)
                node = *it;
        }
        if (!node)
            throw AppError(QStringLiteral("capitolo %1 non trovato").arg(QString::fromUtf8(request.chapter)));
        book.TreeViewCapitoli->setCurrentItem(node);
        book.TreeViewCapitoliDblClick();
        out.insert(QStringLiteral("open_chapter_ms"), Elapsed(timer));
    }
    if (request.page >= 0) {
        while (book.TrackBarPagine.Position() < std::min(request.page, book.TrackBarPagine.Max()))
            book.sbtnAvantiClick(false);
    }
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

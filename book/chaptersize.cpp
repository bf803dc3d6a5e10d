#include "chaptersize.h"

#include "apperror.h"

#include <QLocale>

namespace {

QString Number(int64_t value)
{
    return QLocale(QLocale::Italian, QLocale::Italy).toString(qlonglong(value));
}

// Bytes in MB, rounded up: a text over the bound never reads as the bound.
QString Megabytes(int64_t bytes)
{
    return Number((bytes + (int64_t(1) << 20) - 1) >> 20) + QStringLiteral(" MB");
}

// Who holds the rows, and how the program shows them: a chapter, or a list
// without chapters whose items are shown all together.
QString Holder(const QByteArray &code)
{
    return code.isEmpty() ? QStringLiteral("Il prezzario, che non ha capitoli,")
                          : QStringLiteral("Il capitolo %1").arg(QString::fromUtf8(code));
}

QString Shown(const QByteArray &code)
{
    return code.isEmpty() ? QStringLiteral("in una volta") : QStringLiteral("in un capitolo");
}

} // namespace

void CheckChapterCount(int64_t chapters)
{
    if (chapters <= MaxChapters)
        return;
    throw AppError(QStringLiteral("Il prezzario ha %1 capitoli, più di quanti il programma possa mostrarne "
                                  "(al massimo %2).")
                       .arg(Number(chapters), Number(MaxChapters)));
}

void CheckChapterLoad(const QByteArray &code, const LoadSize &load)
{
    if (load.rows > MaxChapterRows)
        throw AppError(QStringLiteral("%1 ha %2 righe di voci e sottovoci, più di quante il programma possa "
                                      "mostrarne %3 (al massimo %4).")
                           .arg(Holder(code), Number(load.rows), Shown(code), Number(MaxChapterRows)));
    if (load.textBytes > MaxChapterTextBytes)
        throw AppError(QStringLiteral("%1 ha %2 di descrizioni, più di quanti il programma possa mostrarne %3 "
                                      "(al massimo %4).")
                           .arg(Holder(code), Megabytes(load.textBytes), Shown(code), Megabytes(MaxChapterTextBytes)));
}

void CheckDescription(int64_t bytes)
{
    if (bytes <= MaxChapterTextBytes)
        return;
    throw AppError(QStringLiteral("Una descrizione del prezzario è di %1, più di quanto il programma possa mostrare "
                                  "in un capitolo (al massimo %2).")
                       .arg(Megabytes(bytes), Megabytes(MaxChapterTextBytes)));
}

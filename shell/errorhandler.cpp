/*
 * Turns any std::exception escaping an event or the start-up run into a notifier warning: an
 * AppError's own message, an out-of-memory text, or what() for others.
 */
#include "errorhandler.h"

#include "apperror.h"
#include "global.h"
#include "notifier.h"

#include <QScopedValueRollback>
#include <new>

namespace {

bool showing = false;

QString FailureText(const std::exception &failure)
{
    if (const auto *own = dynamic_cast<const AppError *>(&failure))
        return own->message();
    if (dynamic_cast<const std::bad_alloc *>(&failure))
        return QStringLiteral("Memoria insufficiente per completare l'operazione.");
    return QStringLiteral("Errore imprevisto: %1").arg(QString::fromLocal8Bit(failure.what()));
}

} // namespace

void ShowFailure(const std::exception &failure)
{
    // A failure raised while a warning is being shown goes only to the log; the rollback clears
    // the flag even if Warning throws.
    if (showing) {
        qWarning().noquote() << FailureText(failure);
        return;
    }
    const QScopedValueRollback<bool> guard(showing, true);
    notifier().Warning(NameApp, FailureText(failure));
}

bool TApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &failure) {
        ShowFailure(failure);
    }
    // After a failure the event counts as not handled.
    return false;
}

int GuardedRun(const std::function<int()> &run)
{
    try {
        return run();
    } catch (const std::exception &failure) {
        ShowFailure(failure);
    }
    return 1;
}

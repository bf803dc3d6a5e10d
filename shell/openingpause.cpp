// The pauses of an opening: between the book's long steps the window
// repaints and hears only what can stop the opening.

#include "umain.h"

#include "httpget.h"

#include <QCoreApplication>
#include <QKeySequence>
#include <QShortcutEvent>
#include <QWidget>
#include <QWindow>

namespace {

// Holds the user's input back from the window while it lives, except Esc,
// the controls marked LiveDuringWaits (the close button) and the book's own
// windows (the progress window and its "Annulla").
class OpeningInputHold : public QObject {
public:
    explicit OpeningInputHold(const QWidget &window) : m_window(window)
    {
        QCoreApplication::instance()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *receiver, QEvent *event) override
    {
        if (event->type() == QEvent::Shortcut)
            return static_cast<QShortcutEvent *>(event)->key() != QKeySequence(Qt::Key_Escape);
        // A window hands its input on to its widgets, where it is judged.
        if (!event->isInputEvent() || qobject_cast<QWindow *>(receiver))
            return false;
        const auto *widget = qobject_cast<QWidget *>(receiver);
        return !(widget && (widget->window() != &m_window || widget->property(LiveDuringWaits).toBool()));
    }

private:
    const QWidget &m_window;
};

} // namespace

bool TFrmAvvio::PauseInOpening()
{
    if (!Opening)
        return false;
    const OpeningInputHold hold(*this);
    QCoreApplication::processEvents();
    const bool stop = StopWanted || (CloseWanted && OpeningClock.elapsed() >= CloseStopsBookAfterMs);
    BookStopped = BookStopped || stop;
    return stop;
}

/*
 * Holds back user input while waiting: an application-wide event filter swallows input and
 * shortcut events aimed at the windows that were up when the hold was made, letting through
 * controls marked LiveDuringWaits and, with EscHeard, the Esc shortcut.
 */
#include "inputhold.h"

#include <QApplication>
#include <QKeySequence>
#include <QShortcutEvent>
#include <QWindow>

InputHold::InputHold(Esc esc) : m_esc(esc)
{
    // Only windows open now are recorded, so a window opened later is never matched and keeps its
    // input.
    for (QWidget *window : QApplication::topLevelWidgets())
        m_held.append(window);
    QCoreApplication::instance()->installEventFilter(this);
}

bool InputHold::eventFilter(QObject *receiver, QEvent *event)
{
    if (event->type() == QEvent::Shortcut) {
        if (m_esc == EscHeard && static_cast<QShortcutEvent *>(event)->key() == QKeySequence(Qt::Key_Escape))
            return false;
    } else if (!event->isInputEvent()) {
        return false;
    }
    // A window hands its input on to its widgets, where it is judged.
    if (qobject_cast<QWindow *>(receiver))
        return false;
    const auto *widget = qobject_cast<QWidget *>(receiver);
    if (!widget)
        return true; // an action's shortcut
    return m_held.contains(widget->window()) && !widget->property(LiveDuringWaits).toBool();
}

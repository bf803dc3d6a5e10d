#pragma once

// Holding the user's input back while the program waits with its event
// loop turning (for the update service's reply, for a list to open, for a
// search walking through the pages): the windows keep repainting and no
// command can start meanwhile.

#include <QObject>
#include <QPointer>
#include <QWidget>

// The controls that still take the pointer while input is held (the
// window's close button), marked with this property set to true.
inline constexpr char LiveDuringWaits[] = "liveDuringWaits";

// Holds back, while it lives, the input of the windows that are up when it
// is made, but for the controls marked LiveDuringWaits. A window opened
// meanwhile (a message box, a progress window) takes its input as ever.
// With EscHeard, the Esc shortcut is still heard.
class InputHold : public QObject {
public:
    enum Esc { EscHeld, EscHeard };
    explicit InputHold(Esc esc = EscHeld);

protected:
    bool eventFilter(QObject *receiver, QEvent *event) override;

private:
    QList<QPointer<QWidget>> m_held;
    Esc m_esc;
};

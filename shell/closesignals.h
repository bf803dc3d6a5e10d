#pragma once

// Ending on a signal: a SIGTERM, SIGHUP or SIGINT (a logout, a shutdown, a
// kill, Ctrl+C in the terminal that started the program) closes whatever dialog is up as its cancel would, and every dialog shown
// after it, and then the program as its close button closes it. The signal
// handler only writes to a pipe: the rest runs on the event loop, also the
// one of a dialog or of the splash screen.

#include <QObject>
#include <functional>
#include <memory>

class QSocketNotifier;

class CloseSignals : public QObject {
public:
    // Installs the handler; made before the splash screen, so that a signal
    // is heard from the start. One object at a time.
    CloseSignals();
    // The program ends: the signals are ignored from here on, so that one
    // more does not end it before its end.
    ~CloseSignals() override;

    // What closes the program, run on the event loop for every signal
    // received from here on; nothing until it is set.
    void SetClose(std::function<void()> close);

    // A signal has come while the object lives: whatever runs long (the
    // splash screen) ends at its next step, and the program closes.
    static bool Asked();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Received();

    std::function<void()> m_close;
    std::unique_ptr<QSocketNotifier> m_notifier;
};

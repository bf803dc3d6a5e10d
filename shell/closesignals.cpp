#include "closesignals.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

const int Signals[] = {SIGTERM, SIGHUP, SIGINT};
int pipeEnds[2] = {-1, -1}; // read, write
bool asked = false;

// Nothing but a write to the pipe: the rest runs on the event loop.
void OnSignal(int)
{
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = write(pipeEnds[1], &byte, 1);
    errno = saved;
}

// A dialog closed as its cancel button, Esc or its close box would close it;
// a menu that is open, as a click elsewhere would.
void Dismiss()
{
    for (int open = 0; open < 16 && QApplication::activePopupWidget(); ++open)
        QApplication::activePopupWidget()->close();
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (auto *dialog = qobject_cast<QDialog *>(window); dialog && dialog->isVisible())
            dialog->reject();
    }
}

} // namespace

CloseSignals::CloseSignals()
{
    if (pipe2(pipeEnds, O_CLOEXEC | O_NONBLOCK) != 0)
        return; // the program still ends on these signals, as it did
    m_notifier = std::make_unique<QSocketNotifier>(pipeEnds[0], QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &CloseSignals::Received);
    struct sigaction action = {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int number : Signals)
        sigaction(number, &action, nullptr);
}

CloseSignals::~CloseSignals()
{
    asked = false;
    if (!m_notifier)
        return;
    // The program is closing: a further signal (Ctrl+C pressed again) must
    // not cut its ending short.
    for (int number : Signals)
        signal(number, SIG_IGN);
    m_notifier.reset();
    ::close(pipeEnds[0]);
    ::close(pipeEnds[1]);
    pipeEnds[0] = pipeEnds[1] = -1;
}

void CloseSignals::SetClose(std::function<void()> close)
{
    m_close = std::move(close);
}

bool CloseSignals::Asked()
{
    return asked;
}

void CloseSignals::Received()
{
    char bytes[64];
    while (read(pipeEnds[0], bytes, sizeof bytes) > 0) {
    }
    if (!asked) {
        asked = true;
        qApp->installEventFilter(this); // the dialogs the closing itself shows
    }
    Dismiss();
    if (m_close)
        m_close();
}

// A dialog shown once the program is closing (a message of the closing,
// say) is closed as soon as its own event loop turns.
bool CloseSignals::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Show) {
        if (auto *dialog = qobject_cast<QDialog *>(watched); dialog && dialog->isWindow())
            QMetaObject::invokeMethod(dialog, &QDialog::reject, Qt::QueuedConnection);
    }
    return false;
}

#pragma once

// Ending on a signal: a SIGTERM or SIGHUP (a logout, a shutdown, a kill)
// becomes a call on the event loop, where the program closes as its close
// button closes it. The signal handler only writes to a pipe.

#include <QObject>
#include <functional>
#include <memory>

class QSocketNotifier;

class CloseSignals : public QObject {
public:
    // close runs on the event loop for every SIGTERM or SIGHUP received
    // while this object lives. One object at a time.
    explicit CloseSignals(std::function<void()> close);
    ~CloseSignals() override;

private:
    void Received();

    std::function<void()> m_close;
    std::unique_ptr<QSocketNotifier> m_notifier;
};

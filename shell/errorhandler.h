#pragma once

// The program's one default handler for the failures that no routine
// catches: they are shown in a message box and the program goes on. Only a
// failure while the program starts, which leaves no window to go on with,
// ends it.

#include <QApplication>
#include <exception>
#include <functional>

// Shows a failure through the notifier. A failure that comes while one is
// on the screen (a box that keeps failing to paint, say) is not shown again.
void ShowFailure(const std::exception &failure);

// The application object: every event it delivers runs inside the handler,
// so no exception crosses the event loop.
class TApplication : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject *receiver, QEvent *event) override;
};

// Runs the start-up steps and the event loop and gives the program's exit
// status. A failure that escapes them is shown and gives the status 1; what
// the steps made (the main window, its work folder) is gone by then.
int GuardedRun(const std::function<int()> &run);

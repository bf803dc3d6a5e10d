// The pauses of an opening: between the book's long steps the window
// repaints; the opening holds back all input but what can stop it.

#include "umain.h"

#include <QCoreApplication>

bool TFrmAvvio::PauseInOpening()
{
    if (!Opening)
        return false;
    QCoreApplication::processEvents();
    const bool stop = StopWanted || (CloseWanted && OpeningClock.elapsed() >= CloseStopsBookAfterMs);
    BookStopped = BookStopped || stop;
    return stop;
}

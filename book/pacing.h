#pragma once

// The pace of the book's long work (an opening's steps, an old list's
// conversion, a search walk): between its steps it lets the window's events
// in a few dozen times a second, often enough that the window repaints and
// Esc is heard, seldom enough not to slow the work down.

#include <QElapsedTimer>

class Pacing {
public:
    Pacing() { m_sincePause.start(); }

    // A moment has passed since the last pause, or PauseNow was called.
    bool Due() const { return !m_sincePause.isValid() || m_sincePause.elapsed() >= EveryMs; }
    // Called once the events are in: the next pause is a moment away.
    void Paused() { m_sincePause.start(); }
    // The next step pauses, whenever the last pause was.
    void PauseNow() { m_sincePause.invalidate(); }

private:
    static constexpr qint64 EveryMs = 30;
    QElapsedTimer m_sincePause;
};

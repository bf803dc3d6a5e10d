/*
 * Window arithmetic with no widgets involved: each function takes sizes, times or dates and
 * returns a value for the caller to apply.
 */
#include "windowgeometry.h"

#include "numbers.h"

#include <cmath>

Placement InitialPlacement(QSize screen)
{
    if (screen.width() <= 1280 || screen.height() <= 1024)
        return {true, {}};
    // A 1920x1080 screen gives 1440x918 at (240, 81).
    const int w = int(RoundToInt(screen.width() * 0.75));
    const int h = int(RoundToInt(screen.height() * 0.85));
    return {false, QRect((screen.width() - w) / 2, (screen.height() - h) / 2, w, h)};
}

QRect ResizeStep(QRect bounds, QPoint pointer, QPoint grab, const QList<Edge> &edges)
{
    int l = bounds.left(), t = bounds.top(), w = bounds.width(), h = bounds.height();
    const int x = pointer.x(), y = pointer.y();
    for (Edge edge : edges) {
        switch (edge) {
        case Edge::Right:
            // A step that would leave 400 or less is dropped, not clamped.
            if (x - l > 400)
                w = x - l;
            break;
        case Edge::Bottom:
            if (y - t > 400)
                h = y - t;
            break;
        case Edge::Left: {
            // The right edge stays fixed: left 100, width 800, pointer 150 and grab 10 give left
            // 140, width 760.
            const int newLeft = x - grab.x();
            if (w - (newLeft - l) > 400) {
                w += l - newLeft;
                l = newLeft;
            }
            break;
        }
        case Edge::Top: {
            const int newTop = y - grab.y();
            if (h - (newTop - t) > 400) {
                h += t - newTop;
                t = newTop;
            }
            break;
        }
        }
    }
    return QRect(l, t, w, h);
}

QRect ClampToArea(QRect bounds, QRect area)
{
    // Shrinking first keeps each clamp's upper bound at or above its lower one.
    bounds.setWidth(std::min(bounds.width(), area.width()));
    bounds.setHeight(std::min(bounds.height(), area.height()));
    bounds.moveLeft(std::clamp(bounds.left(), area.left(), area.right() + 1 - bounds.width()));
    bounds.moveTop(std::clamp(bounds.top(), area.top(), area.bottom() + 1 - bounds.height()));
    return bounds;
}

bool UpdateDue(TDateTime last, int frequency, TDateTime today)
{
    if (frequency == 0)
        return false;
    // floor drops the time of day: a weekly check last run on day D is due from D+7, a monthly one
    // from D+30, a daily one from D+1.
    const double due = std::floor(last) + (frequency == 2 ? 6 : frequency == 3 ? 29 : 0);
    return std::floor(today) > due;
}

QString Greeting(QTime time, const QString &current)
{
    const QTime six(6, 0), noon(12, 0), evening(18, 0), last(23, 59, 59);
    // Strict bounds leave exactly 6:00, 12:00, 18:00, midnight and 23:59:59 with the current
    // greeting.
    if (QTime(0, 0) < time && time < six)
        return QStringLiteral("Buonanotte");
    if (six < time && time < noon)
        return QStringLiteral("Buongiorno");
    if (noon < time && time < evening)
        return QStringLiteral("Buon pomeriggio");
    if (evening < time && time < last)
        return QStringLiteral("Buonasera");
    return current;
}

#pragma once

// The arithmetic of the main window: where it first goes, how a resize
// handle moves its edges, when the update check is due, the greeting.

#include "dates.h"

#include <QList>
#include <QRect>
#include <QString>
#include <QTime>

// The first placement: maximised to the work area on a screen at most 1280
// wide or 1024 high, otherwise 75% x 85% of the screen, centred.
struct Placement {
    bool maximised = false;
    QRect bounds;
};
Placement InitialPlacement(QSize screen);

// The edges a resize handle moves, in the order it moves them.
enum class Edge { Left, Top, Right, Bottom };
// One step of a resize: the window's bounds after the pointer moved to
// `pointer`, `grab` being the pointer's offset from the window's left and
// top when the drag began. No edge moves the window to 400 pixels or less.
QRect ResizeStep(QRect bounds, QPoint pointer, QPoint grab, const QList<Edge> &edges);

// Restored bounds kept within the screen's work area.
QRect ClampToArea(QRect bounds, QRect area);

// The scheduled update check: frequency 0 never, 1 daily, 2 weekly,
// 3 monthly, any other as daily; due when today is after the due date.
bool UpdateDue(TDateTime last, int frequency, TDateTime today);

// The greeting for a time of day; `current` when the time falls on a bound.
QString Greeting(QTime time, const QString &current);

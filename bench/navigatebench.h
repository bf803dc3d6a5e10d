#pragma once

#include <QJsonObject>
#include <QSize>

// On a book frame on screen: the time of a page turn (both grids filled
// and painted), of a zoom step on the largest chapter, and of opening from
// the tree the last chapter of the longest level-1 chain.
QJsonObject NavigateFigures(int workSlot, QSize pageSize);

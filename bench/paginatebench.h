#pragma once

#include <QJsonObject>
#include <QSize>

// Opens the price list of the work folder in a book frame and loads and
// paginates every chapter, as a reader opening each from the tree would:
// counts, total and slowest times (cold, then warm), and the floor of
// measuring every word of the laid-out texts once.
QJsonObject PaginateEveryChapter(int workSlot, int zoomPercent, QSize pageSize);

// The zoom slider's position nearest to a percentage (50% is 0, 100% is 5,
// 200% is 10).
int ZoomPosition(int percent);

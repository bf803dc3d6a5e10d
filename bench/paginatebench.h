#pragma once

#include <QJsonObject>
#include <QSize>

// Opens the price list of the work folder in a book frame and loads and
// paginates every chapter, as a reader opening each from the tree would:
// counts, total and slowest times (cold, then warm), and the floor of
// measuring every word of the laid-out texts once.
QJsonObject PaginateEveryChapter(int workSlot, int zoomPercent, QSize pageSize);

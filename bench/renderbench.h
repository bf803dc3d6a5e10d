#pragma once

#include <QJsonObject>
#include <QSize>
#include <QString>

struct RenderRequest {
    QString out;        // the PNG to write
    QByteArray chapter; // a chapter code; empty: the book start
    int page = -1;      // a page index to turn to; -1: as opened
    int zoom = 100;
    QSize pageSize;     // the page grids' size; empty: a 1400 x 900 frame
};

// Opens the price list of the work folder in a book frame on screen (the
// offscreen platform), shows the requested spread and saves a picture of
// the whole frame; returns what it showed and how long the steps took.
QJsonObject RenderSpread(int workSlot, const RenderRequest &request);

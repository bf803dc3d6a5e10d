#pragma once

// Small sponsor and banner pictures: a coloured gradient with a short text,
// encoded as PNG or JPEG. Drawing text needs a QGuiApplication.

#include <QByteArray>
#include <QColor>
#include <QSize>

inline constexpr QSize FullPageSize{350, 495};
inline constexpr QSize BannerSize{700, 80};

struct Picture {
    QByteArray type; // "png" or "jpg", as stored in CAPITOLI
    QByteArray data;
};

// `jpeg` chooses the format; the two colours run from top left to bottom
// right.
Picture MakePicture(QSize size, QColor from, QColor to, const QString &text, bool jpeg);

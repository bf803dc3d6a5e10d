#pragma once

// Where the ink of painted text lies: text is black, backgrounds and
// separators are light.

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <QString>

inline bool Inked(QRgb pixel)
{
    return qGray(pixel) < 128;
}

// The box of the ink in an area of an image; empty without ink.
inline QRect InkBox(const QImage &image, const QRect &area)
{
    QRect box;
    const QRect inside = area.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            if (Inked(image.pixel(x, y)))
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

// The size of the ink of a text painted alone in a font.
inline QSize InkSize(const QString &text, const QFont &font)
{
    const QFontMetrics metrics(font);
    QImage image(metrics.horizontalAdvance(text) + 20, metrics.height() + 20, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(QPoint(10, 10 + metrics.ascent()), text);
    }
    return InkBox(image, image.rect()).size();
}

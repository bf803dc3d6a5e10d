/*
 * Paints a vertical gradient from `from` at the top to `to` at the bottom, a white frame 6 pixels
 * in and the text centred in bold. It then encodes the image as PNG, or as JPEG at quality 80.
 */
#include "pictures.h"

#include "apperror.h"

#include <QBuffer>
#include <QFont>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <algorithm>

Picture MakePicture(QSize size, QColor from, QColor to, const QString &text, bool jpeg)
{
    QImage image(size, QImage::Format_RGB32);
    {
        QPainter painter(&image);
        QLinearGradient gradient(0, 0, 0, size.height());
        gradient.setColorAt(0, from);
        gradient.setColorAt(1, to);
        painter.fillRect(image.rect(), gradient);
        painter.setPen(QPen(Qt::white, 3));
        painter.drawRect(image.rect().adjusted(6, 6, -7, -7));
        QFont font(QStringLiteral("DejaVu Sans"));
        // For a 700x80 banner and a 10-character text, fit = 700 / 8 = 87, min(40, 87) = 40
        // pixels, and the result is kept within 12 to 60.
        const int fit = int(size.width() / (0.7 * text.size() + 1));
        font.setPixelSize(std::clamp(std::min(size.height() / 2, fit), 12, 60));
        font.setBold(true);
        painter.setFont(font);
        painter.drawText(image.rect(), Qt::AlignCenter, text);
    }
    Picture picture{jpeg ? "jpg" : "png", {}};
    QBuffer buffer(&picture.data);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, jpeg ? "JPG" : "PNG", jpeg ? 80 : -1))
        throw AppError(QStringLiteral("Impossibile codificare un'immagine %1").arg(QString::fromLatin1(picture.type)));
    return picture;
}

/*
 * Decodes pictures stored as blobs within a memory bound, and opens a record's picture query.
 * Decoding checks the size the header declares before reading, asks the reader to scale while it
 * reads, and scales afterwards when the reader did not.
 */
#include "recordpictures.h"

#include "files.h"

#include <QBuffer>
#include <QImageReader>

namespace {

QSize Fitted(QSize size)
{
    // A picture within 700 x 990 keeps its size. A 1400 x 990 one becomes 700 x 495.
    if (size.width() <= PictureSize.width() && size.height() <= PictureSize.height())
        return size;
    // expandedTo keeps a very thin picture at least one pixel each way; for example, 7000 x 1
    // gives 700 x 1, not 700 x 0.
    return size.scaled(PictureSize, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
}

} // namespace

QImage DecodePicture(const QByteArray &type, const QByteArray &data, qint64 *work)
{
    if (work)
        *work = 0;
    if (!ValidTypeImage(type))
        return {};
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QSize declared = reader.size();
    if (declared.isValid()) {
        // Four bytes a pixel, at least, while it is read whole.
        const qint64 bytes = qint64(declared.width()) * declared.height() * 4;
        if (work)
            *work = bytes;
        if (bytes > MaxDecodedBytes)
            return {};
        if (const QSize fitted = Fitted(declared); fitted != declared)
            reader.setScaledSize(fitted);
    }
    QImage image = reader.read();
    // A reader that cannot scale while it reads gives the picture whole.
    if (const QSize fitted = Fitted(image.size()); fitted != image.size())
        image = image.scaled(fitted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return image;
}

qint64 PictureCost(const QImage &image)
{
    return image.sizeInBytes() + 1024;
}

void OpenPictureQuery(PriceListDb &db, SqlQuery &query, int id)
{
    query.Close();
    query.ParamInt("ID", id);
    query.Open(db.SQL3CTariffa);
}

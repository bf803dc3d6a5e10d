/*
 * Makes the synthetic list of 2,000 items with seed 7 and puts one solid-colour 5,000 × 5,000 PNG
 * in place of every picture it has. It then adds 40 cover pages with the same picture, assigns
 * sort keys and writes the list in the current layout. The PNG is encoded once and shared by every
 * entry.
 */
#include "hugepictures.h"

#include "pricewriter.h"
#include "sortkeys.h"
#include "synthetic.h"

#include <QBuffer>
#include <QImage>

namespace {

constexpr int Side = 5000;
constexpr int CoverPages = 40;

QByteArray HugePicture()
{
    QImage image(Side, Side, QImage::Format_RGB32);
    image.fill(QColor(40, 110, 160));
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    // For PNG, quality 0 means the strongest compression, which makes the single-colour image pack
    // small.
    image.save(&buffer, "PNG", 0);
    return data;
}

void WriteHugePictures(SqliteDb &db)
{
    PriceList list = MakeSyntheticList(2000, 7);
    const QByteArray picture = HugePicture();
    for (Sponsor &sponsor : list.sponsors) {
        sponsor.pictureType = "png";
        sponsor.picture = picture;
    }
    for (int k = 0; k < CoverPages; ++k)
        list.sponsors.push_back({-1, "png", picture});
    for (Chapter &chapter : list.chapters) {
        for (Row &row : chapter.rows) {
            // Only rows that already have a picture get the large one.
            if (!row.picture.isEmpty()) {
                row.pictureType = "png";
                row.picture = picture;
            }
        }
    }
    AssignSortKeys(list);
    WritePriceList(db, list, ChapterLayout::Current);
}

} // namespace

std::function<void(SqliteDb &)> HugePicturesList(const QString &kind)
{
    if (kind == QStringLiteral("immagini-enormi"))
        return WriteHugePictures;
    return {};
}

#pragma once

// Pictures kept in the price list's database: the cover and chapter
// sponsors, and the banners of item and sub-item records.

#include "pricelistdb.h"

#include <QImage>

// Every picture is drawn stretched to its place on a page, and no place is
// larger than a page of 700 x 990: a picture larger than that is decoded
// straight to the largest size of its proportions that fits.
inline constexpr QSize PictureSize{700, 990};
// The most a picture may take while it is decoded, as the image reader
// allows by default: a picture whose header declares more is one that
// cannot be decoded.
inline constexpr qint64 MaxDecodedBytes = qint64(256) << 20;
// What the cover and chapter sponsor pictures may take, read packed from
// the database and kept decoded: those beyond are passed over as pictures
// that cannot be decoded. A hundred full pages.
inline constexpr qint64 MaxSponsorBytes = qint64(280) << 20;
// And what decoding them may take, in bytes decoded (some half a minute):
// pictures that decode large and keep small count by the work they cost.
inline constexpr qint64 MaxSponsorWork = qint64(8) << 30;
// What the banners drawn last may take, kept for the next paint (in KB).
inline constexpr int MaxBannerKB = 64 << 10;

// A picture stored in the database, decoded; a null image when its type is
// not one of the accepted ones or it cannot be decoded. `work`, if given,
// is set to the bytes of the picture decoded whole, as its header declares
// them: what it costs to decode.
QImage DecodePicture(const QByteArray &type, const QByteArray &data, qint64 *work = nullptr);

// What a decoded picture costs to keep: its pixels and what goes with
// them, so that many small pictures count as well as a few large ones.
qint64 PictureCost(const QImage &image);

// Opens the picture query of a record table (db.SQLQF2A for Voci,
// db.SQLQF2S for SottoVoci) on the record with this ID.
void OpenPictureQuery(PriceListDb &db, SqlQuery &query, int id);

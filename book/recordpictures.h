#pragma once

// Pictures kept in the price list's database: the cover and chapter
// sponsors, and the banners of item and sub-item records.

#include "pricelistdb.h"

#include <QImage>

// A picture stored in the database, decoded; a null image when its type is
// not one of the accepted ones or it cannot be decoded.
QImage DecodePicture(const QByteArray &type, const QByteArray &data);

// Opens the picture query of a record table (db.SQLQF2A for Voci,
// db.SQLQF2S for SottoVoci) on the record with this ID.
void OpenPictureQuery(PriceListDb &db, SqlQuery &query, int id);

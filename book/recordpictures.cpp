#include "recordpictures.h"

#include "files.h"

QImage DecodePicture(const QByteArray &type, const QByteArray &data)
{
    QImage image;
    if (ValidTypeImage(type))
        image.loadFromData(data);
    return image;
}

void OpenPictureQuery(PriceListDb &db, SqlQuery &query, int id)
{
    query.Close();
    query.ParamInt("ID", id);
    query.Open(db.SQL3CTariffa);
}

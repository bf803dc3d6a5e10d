#pragma once

#include <QByteArray>
#include <QByteArrayView>

// The printed code in square brackets at the start of an item's heading
// (at most 18 characters); empty when the heading does not begin with "[".
QByteArray UfcCodiceDei(QByteArrayView heading);

// The code in brackets that an item's rows show: none for an article whose
// code begins with "TOS".
inline QByteArray ItemBracket(QByteArrayView articolo, QByteArrayView heading)
{
    return articolo.startsWith("TOS") ? QByteArray() : UfcCodiceDei(heading);
}

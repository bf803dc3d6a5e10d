#pragma once

// Several values kept in one text, each between "<Name>" and "</Name>".
// Names are compared case-sensitively and only the first opening and the
// first closing tag of a name count; values are not escaped.

#include <QByteArray>
#include <QByteArrayView>

// The value of Name in Text, or Default when there is none or it is empty.
QByteArray GetParametri(QByteArrayView Text, QByteArrayView Name, QByteArrayView Default);

// Text with the value of Name set to Value; a name not yet present is
// appended at the end. The text after the value loses its trailing blanks.
QByteArray PutParametri(QByteArrayView Text, QByteArrayView Name, QByteArrayView Value);

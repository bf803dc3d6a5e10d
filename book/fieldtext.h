#pragma once

// A dataset field as the item block and the item requests hold it: its
// text, a number text (up to 15 significant digits, "," decimal) or a
// decimal integer.

#include "floattext.h"
#include "sqlite/dataset.h"

inline QByteArray FieldText(const Sqlite3Dataset &ds, const char *name)
{
    return ds.AsString(ds.FieldNo(name));
}

inline QByteArray FieldNumber(const Sqlite3Dataset &ds, const char *name)
{
    return PutFloat(ds.AsFloat(ds.FieldNo(name)));
}

inline QByteArray FieldInteger(const Sqlite3Dataset &ds, const char *name)
{
    return QByteArray::number(ds.AsInteger(ds.FieldNo(name)));
}

#include "sqlorder.h"

#include "sqlitedb.h"

#include <cstdint>
#include <cstring>

namespace {

enum Class : char { Null = 1, Number, Text, Blob };

// Bytes end with 0 0; a 0 of their own becomes 0 1, so that a key that
// ends sorts before one that goes on.
void AppendBytes(QByteArray &key, QByteArrayView bytes)
{
    for (qsizetype zero = bytes.indexOf('\0'); zero >= 0; zero = bytes.indexOf('\0')) {
        key += bytes.first(zero + 1);
        key += char(1);
        bytes = bytes.sliced(zero + 1);
    }
    key += bytes;
    key += QByteArrayView("\0\0", 2);
}

// A double as eight bytes whose order is the numbers' order.
void AppendNumber(QByteArray &key, double value)
{
    if (value == 0)
        value = 0; // -0 sorts with 0
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    bits = (bits & (uint64_t(1) << 63)) ? ~bits : bits | (uint64_t(1) << 63);
    for (int shift = 56; shift >= 0; shift -= 8)
        key += char(bits >> shift);
}

} // namespace

bool AppendOrderKey(QByteArray &key, const SqliteStatement &st, int col)
{
    switch (st.ColumnType(col)) {
    case SqliteStatement::Type::Null:
        key += char(Null);
        return true;
    case SqliteStatement::Type::Integer: {
        const int64_t whole = st.ColumnInt(col);
        key += char(Number);
        AppendNumber(key, double(whole));
        return whole >= -(int64_t(1) << 53) && whole <= (int64_t(1) << 53);
    }
    case SqliteStatement::Type::Float:
        key += char(Number);
        AppendNumber(key, st.ColumnDouble(col));
        return true;
    case SqliteStatement::Type::Text:
        key += char(Text);
        AppendBytes(key, st.ColumnView(col));
        return true;
    case SqliteStatement::Type::Blob:
        key += char(Blob);
        AppendBytes(key, st.ColumnBlob(col));
        return true;
    }
    return false;
}

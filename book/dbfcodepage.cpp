#include "dbfcodepage.h"

#include <QString>
#include <QSysInfo>
#include <algorithm>
#include <iconv.h>

namespace {

// The character of one byte of the code page, as the C library's iconv
// knows it; bytes the code page leaves undefined keep their own value, as
// Windows reads them.
char32_t DecodeByte(iconv_t cd, uint8_t byte)
{
    char in = char(byte);
    char32_t out = byte;
    char *inPtr = &in;
    char *outPtr = reinterpret_cast<char *>(&out);
    size_t inLeft = 1, outLeft = sizeof out;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == size_t(-1) || outLeft != 0)
        return byte;
    return out;
}

} // namespace

DbfCodePage::DbfCodePage(const char *iconvName)
{
    // UTF-32 in the machine's byte order, without a byte-order mark.
    const char *wide = QSysInfo::ByteOrder == QSysInfo::LittleEndian ? "UTF-32LE" : "UTF-32BE";
    iconv_t cd = iconv_open(wide, iconvName);
    for (int b = 0; b < 256; ++b)
        m_chars[b] = (b < 0x80 || cd == iconv_t(-1)) ? char32_t(b) : DecodeByte(cd, uint8_t(b));
    if (cd != iconv_t(-1))
        iconv_close(cd);
    for (int b = 0; b < 256; ++b) {
        // Every character of these code pages lies in the first 64K: at most
        // three bytes of UTF-8.
        const QByteArray utf8 = QString::fromUcs4(&m_chars[b], 1).toUtf8();
        m_utf8[b][0] = char(utf8.size());
        std::copy(utf8.begin(), utf8.end(), m_utf8[b].begin() + 1);
    }
}

const DbfCodePage &DbfCodePage::ForDriver(uint8_t languageDriver)
{
    static const DbfCodePage windows1252("CP1252");
    static const DbfCodePage dos850("IBM850");
    static const DbfCodePage dos437("IBM437");
    switch (languageDriver) {
    // US, Dutch, Finnish, French, German, Italian, Swedish, Spanish and
    // English DOS drivers of code page 437.
    case 0x01: case 0x09: case 0x0B: case 0x0D: case 0x0F: case 0x11: case 0x15: case 0x18: case 0x19: case 0x1B:
        return dos437;
    // International, Dutch, French, German, Italian, Spanish, Swedish,
    // English, Portuguese and US DOS drivers of code page 850.
    case 0x02: case 0x0A: case 0x0E: case 0x10: case 0x12: case 0x14: case 0x16: case 0x1A: case 0x1D: case 0x25:
    case 0x37:
        return dos850;
    default:
        return windows1252;
    }
}

QByteArray DbfCodePage::ToUtf8(QByteArrayView bytes) const
{
    qsizetype size = bytes.size();
    for (char c : bytes) {
        if (uint8_t(c) >= 0x80)
            size += m_utf8[uint8_t(c)][0] - 1;
    }
    if (size == bytes.size())
        return bytes.toByteArray(); // plain ASCII
    QByteArray out(size, Qt::Uninitialized);
    char *o = out.data();
    for (char c : bytes) {
        const std::array<char, 4> &u = m_utf8[uint8_t(c)];
        for (int i = 1; i <= u[0]; ++i)
            *o++ = u[i];
    }
    return out;
}

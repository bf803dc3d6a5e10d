#pragma once

// The code page of a dBase table's texts, chosen by the language-driver
// byte of its header. A driver names a code page (0x64 and 0x1F both name
// DOS 852, 0x03 and 0x57 Windows 1252 ...); one that names none, or whose
// code page the system's converters do not have, gives no code page: such
// a table is refused, never read in another code page. A table without a
// driver (0) reads as Windows 1252, the code page of the systems the old
// lists were written on.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <array>
#include <cstdint>

class DbfCodePage {
public:
    // Null when the driver is unknown or its code page cannot be decoded.
    static const DbfCodePage *ForDriver(uint8_t languageDriver);
    // The driver and the code page it names, for a message:
    // "driver di lingua 0x68, tabella codici 895".
    static QString Describe(uint8_t languageDriver);

    // The character a byte stands for (code pages of one byte a character).
    char32_t Char(uint8_t byte) const { return m_chars[byte]; }
    // Bytes of the code page as UTF-8.
    QByteArray ToUtf8(QByteArrayView bytes) const;

private:
    DbfCodePage() = default;
    static DbfCodePage *Make(int codePage);
    // The code page as Qt's converters name it.
    QByteArray m_name;
    // Code pages of two bytes a character are decoded text by text.
    bool m_multiByte = false;
    std::array<char32_t, 256> m_chars{};
    // Each byte's UTF-8 form: its length, then up to three bytes.
    std::array<std::array<char, 4>, 256> m_utf8{};
};

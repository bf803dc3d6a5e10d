#pragma once

// The code page of a dBase table's texts, chosen by the language-driver
// byte of its header: Windows 1252, DOS 850 or DOS 437; any other byte
// reads as Windows 1252.

#include <QByteArray>
#include <QByteArrayView>
#include <array>
#include <cstdint>

class DbfCodePage {
public:
    static const DbfCodePage &ForDriver(uint8_t languageDriver);

    // The character a byte stands for.
    char32_t Char(uint8_t byte) const { return m_chars[byte]; }
    // Bytes of the code page as UTF-8.
    QByteArray ToUtf8(QByteArrayView bytes) const;

private:
    explicit DbfCodePage(const char *iconvName);
    std::array<char32_t, 256> m_chars{};
    // Each byte's UTF-8 form: its length, then up to three bytes.
    std::array<std::array<char, 4>, 256> m_utf8{};
};

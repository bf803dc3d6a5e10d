/*
 * Maps a dBase language-driver byte to a code page and converts text in that code page to UTF-8.
 * ForDriver looks the driver up in a fixed table, then, under a mutex, fetches or makes the code
 * page and keeps it for the rest of the run. For one-byte code pages Make works out each byte's
 * character and UTF-8 form ahead of time, so ToUtf8 needs only table lookups. Multi-byte code
 * pages are handed whole to Qt's decoder.
 */
#include "dbfcodepage.h"

#include <QList>
#include <QStringDecoder>
#include <algorithm>
#include <map>
#include <memory>
#include <mutex>

namespace {

// One row of the driver table: a header byte and the Windows-style code-page number it selects.
struct Driver {
    uint8_t id;
    int codePage;
};

// The language drivers of dBase and its kin, with the code page each names.
constexpr Driver Drivers[] = {
    {0x00, 1252},  {0x01, 437},   {0x02, 850},   {0x03, 1252},  {0x04, 10000}, {0x08, 865},  {0x09, 437},
    {0x0A, 850},   {0x0B, 437},   {0x0D, 437},   {0x0E, 850},   {0x0F, 437},   {0x10, 850},  {0x11, 437},
    {0x12, 850},   {0x13, 932},   {0x14, 850},   {0x15, 437},   {0x16, 850},   {0x17, 865},  {0x18, 437},
    {0x19, 437},   {0x1A, 850},   {0x1B, 437},   {0x1C, 863},   {0x1D, 850},   {0x1F, 852},  {0x22, 852},
    {0x23, 852},   {0x24, 860},   {0x25, 850},   {0x26, 866},   {0x37, 850},   {0x40, 852},  {0x4D, 936},
    {0x4E, 949},   {0x4F, 950},   {0x50, 874},   {0x57, 1252},  {0x58, 1252},  {0x59, 1252}, {0x64, 852},
    {0x65, 866},   {0x66, 865},   {0x67, 861},   {0x68, 895},   {0x69, 620},   {0x6A, 737},  {0x6B, 857},
    {0x6C, 863},   {0x78, 950},   {0x79, 949},   {0x7A, 936},   {0x7B, 932},   {0x7C, 874},  {0x7D, 1255},
    {0x7E, 1256},  {0x86, 737},   {0x87, 852},   {0x88, 857},   {0x96, 10007}, {0x97, 10029}, {0x98, 10006},
    {0xC8, 1250},  {0xC9, 1251},  {0xCA, 1254},  {0xCB, 1253},  {0xCC, 1257},
};

// Linear search through the table: the first entry with that id gives the code page, and an id
// that is absent gives 0. Callers treat 0 as "no code page".
int CodePageOf(uint8_t languageDriver)
{
    const auto it = std::find_if(std::begin(Drivers), std::end(Drivers),
                                 [languageDriver](const Driver &d) { return d.id == languageDriver; });
    return it == std::end(Drivers) ? 0 : it->codePage;
}

// Mac code pages have their own converter names. Every other number becomes "CP" plus the number,
// for example 850 gives "CP850".
QByteArray ConverterName(int codePage)
{
    switch (codePage) {
    case 10000: return "macintosh";
    case 10006: return "x-mac-greek";
    case 10007: return "x-mac-cyrillic";
    case 10029: return "x-mac-ce";
    default: return "CP" + QByteArray::number(codePage);
    }
}

// Only these code pages use more than one byte per character. They cannot be converted byte by
// byte and go through ToUtf8's decoder path.
bool MultiByte(int codePage)
{
    return codePage == 932 || codePage == 936 || codePage == 949 || codePage == 950;
}

} // namespace

DbfCodePage *DbfCodePage::Make(int codePage)
{
    const QByteArray name = ConverterName(codePage);
    // A code page with no system converter gives null.
    if (!QStringDecoder(name.constData()).isValid())
        return nullptr;
    auto *page = new DbfCodePage;
    page->m_name = name;
    page->m_multiByte = MultiByte(codePage);
    for (int b = 0; b < 256; ++b) {
        // Bytes the code page leaves undefined keep their own value, as
        // Windows reads them.
        page->m_chars[b] = char32_t(b);
        // Bytes below 0x80 keep their own value. A fresh decoder is used for each byte so that no
        // state carries over from the last one. A byte is accepted only when it decodes cleanly to
        // exactly one character that is not U+FFFD.
        if (b >= 0x80 && !page->m_multiByte) {
            QStringDecoder decoder(name.constData());
            const char byte = char(b);
            const QList<uint> chars = QString(decoder.decode(QByteArrayView(&byte, 1))).toUcs4();
            if (!decoder.hasError() && chars.size() == 1 && chars[0] != 0xFFFD)
                page->m_chars[b] = char32_t(chars[0]);
        }
        // Every character of these code pages lies in the first 64K: at
        // most three bytes of UTF-8.
        const QByteArray utf8 = QString::fromUcs4(&page->m_chars[b], 1).toUtf8();
        // Slot 0 holds the length (1 to 3) and the bytes follow it. ToUtf8 relies on this layout.
        page->m_utf8[b][0] = char(utf8.size());
        std::copy(utf8.begin(), utf8.end(), page->m_utf8[b].begin() + 1);
    }
    return page;
}

const DbfCodePage *DbfCodePage::ForDriver(uint8_t languageDriver)
{
    const int codePage = CodePageOf(languageDriver);
    if (codePage == 0)
        return nullptr;
    // Each code page is made once, when a table first asks for it.
    static std::mutex mutex;
    // A failed Make is stored too, as a null pointer. Each later request for that code page then
    // returns null without trying the converter again.
    static std::map<int, std::unique_ptr<DbfCodePage>> pages;
    const std::lock_guard lock(mutex);
    auto it = pages.find(codePage);
    if (it == pages.end())
        it = pages.emplace(codePage, Make(codePage)).first;
    return it->second.get();
}

QString DbfCodePage::Describe(uint8_t languageDriver)
{
    // The driver is written as two upper-case hex digits. For example, 10 gives "driver di lingua
    // 0x0A, tabella codici 850", and a driver missing from the table (such as 0x05) gives only the
    // first part.
    const QString driver =
        QStringLiteral("driver di lingua 0x%1").arg(QString::number(languageDriver, 16).toUpper().rightJustified(2, u'0'));
    const int codePage = CodePageOf(languageDriver);
    return codePage ? driver + QStringLiteral(", tabella codici %1").arg(codePage) : driver;
}

QByteArray DbfCodePage::ToUtf8(QByteArrayView bytes) const
{
    // Multi-byte text is decoded in one call, so characters that span two bytes stay together.
    if (m_multiByte) {
        QStringDecoder decoder(m_name.constData());
        return QString(decoder.decode(bytes)).toUtf8();
    }
    // The first pass works out the output size: every byte at or above 0x80 adds its UTF-8 length
    // minus one. For example, 10 bytes with two such bytes of two-byte form give 12 bytes.
    qsizetype size = bytes.size();
    for (char c : bytes) {
        if (uint8_t(c) >= 0x80)
            size += m_utf8[uint8_t(c)][0] - 1;
    }
    // Nothing grew, so the text is plain ASCII and is returned as it is.
    if (size == bytes.size())
        return bytes.toByteArray(); // plain ASCII
    QByteArray out(size, Qt::Uninitialized);
    char *o = out.data();
    // The second pass copies each byte's stored UTF-8 form into the buffer, which was sized
    // exactly by the first pass.
    for (char c : bytes) {
        const std::array<char, 4> &u = m_utf8[uint8_t(c)];
        for (int i = 1; i <= u[0]; ++i)
            *o++ = u[i];
    }
    return out;
}

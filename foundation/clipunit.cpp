#include "clipunit.h"

#include <QFile>
#include <QStorageInfo>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <string_view>

namespace {

std::string_view sv(QByteArrayView s)
{
    return {s.data(), size_t(s.size())};
}

QByteArray bytes(std::string_view s)
{
    return QByteArray(s.data(), qsizetype(s.size()));
}

bool isContinuation(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// A cut at byte index `pos` (0-based, between pos-1 and pos) that falls
// inside a UTF-8 character moves back to the start of that character, so
// pieces cut at the same position always join back into the whole text.
// Bytes that are not UTF-8 are cut where asked.
qsizetype cutPoint(std::string_view s, qsizetype pos)
{
    if (pos <= 0 || pos >= qsizetype(s.size()) || !isContinuation(s[pos]))
        return pos;
    qsizetype p = pos;
    while (p > 0 && pos - p < 3 && isContinuation(s[p]))
        --p;
    return static_cast<unsigned char>(s[p]) >= 0xC0 ? p : pos;
}

// Bytes [begin, end) of s, both ends moved to character boundaries.
QByteArray cut(std::string_view s, qsizetype begin, qsizetype end)
{
    begin = cutPoint(s, begin);
    end = cutPoint(s, end);
    return end > begin ? bytes(s.substr(size_t(begin), size_t(end - begin))) : QByteArray();
}

bool isAsciiDigit(char c) { return c >= '0' && c <= '9'; }
bool isAsciiLower(char c) { return c >= 'a' && c <= 'z'; }
bool isAsciiUpper(char c) { return c >= 'A' && c <= 'Z'; }

// True when the text up to its last non-blank byte is not empty and every
// byte of it passes the test.
template <typename Test>
bool allUpToTrailingBlanks(QByteArrayView s, Test test)
{
    const std::string_view t = sv(s);
    const size_t last = t.find_last_not_of(' ');
    if (last == std::string_view::npos)
        return false;
    for (size_t i = 0; i <= last; ++i)
        if (!test(t[i]))
            return false;
    return true;
}

// Byte-wise comparison, a text that starts another being the smaller.
int compareBytes(QByteArrayView a, QByteArrayView b)
{
    return sv(a).compare(sv(b));
}

} // namespace

// Texts

int Len(QByteArrayView s)
{
    return int(s.size());
}

QByteArray Substr(QByteArrayView s, int start, int count)
{
    const qsizetype len = s.size();
    const qsizetype begin = start < 1 ? 0 : qsizetype(start) - 1;
    if (count <= 0 || begin >= len)
        return {};
    const qsizetype end = qMin(len, begin + qsizetype(count));
    return cut(sv(s), begin, end);
}

QByteArray LeftEx(QByteArrayView s, int n)
{
    return Substr(s, 1, n);
}

QByteArray LeftStr(QByteArrayView s, int n)
{
    if (n >= s.size())
        return s.toByteArray();
    return LeftEx(s, n);
}

// Where the first n characters of s end, counted as UTF-8 (a byte that is
// not UTF-8 counts as one), and how many characters that is.
qsizetype charsEnd(QByteArrayView s, int n, int *chars = nullptr)
{
    qsizetype end = 0;
    int i = 0;
    for (; i < n && end < s.size(); ++i) {
        const qsizetype start = end++;
        while (end < s.size() && end - start < 4 && isContinuation(s[end]))
            ++end;
    }
    if (chars)
        *chars = i;
    return end;
}

QByteArray LeftChars(QByteArrayView s, int n)
{
    return LeftCharsView(s, n).toByteArray();
}

QByteArrayView LeftCharsView(QByteArrayView s, int n)
{
    return s.first(charsEnd(s, n));
}

QByteArray Right(QByteArrayView s, int n)
{
    const qsizetype len = s.size();
    if (n >= len)
        return s.toByteArray();
    if (n <= 0)
        return {};
    return cut(sv(s), len - n, len);
}

int At(QByteArrayView sub, QByteArrayView s)
{
    if (sub.isEmpty())
        return 0;
    const size_t pos = sv(s).find(sv(sub));
    return pos == std::string_view::npos ? 0 : int(pos) + 1;
}

QByteArray Trim(QByteArrayView s)
{
    std::string_view t = sv(s);
    while (!t.empty() && t.back() == ' ')
        t.remove_suffix(1);
    return bytes(t);
}

QByteArray RTrim(QByteArrayView s)
{
    return Trim(s);
}

QByteArray LTrim(QByteArrayView s)
{
    std::string_view t = sv(s);
    while (!t.empty() && t.front() == ' ')
        t.remove_prefix(1);
    return bytes(t);
}

QByteArray AllTrim(QByteArrayView s)
{
    return LTrim(RTrim(s));
}

QByteArray Upper(QByteArrayView s)
{
    QByteArray r = s.toByteArray();
    for (char &c : r)
        if (isAsciiLower(c))
            c = char(c - 'a' + 'A');
    return r;
}

QByteArray Lower(QByteArrayView s)
{
    QByteArray r = s.toByteArray();
    for (char &c : r)
        if (isAsciiUpper(c))
            c = char(c - 'A' + 'a');
    return r;
}

bool SameTextNoCase(QByteArrayView a, QByteArrayView b)
{
    const auto lower = [](char c) { return isAsciiUpper(c) ? char(c - 'A' + 'a') : c; };
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}

QByteArray Space(int n)
{
    return Replicate(" ", n);
}

QByteArray Replicate(QByteArrayView s, int n)
{
    // An empty text can never reach the length: it stays empty.
    if (n <= 0 || s.isEmpty())
        return {};
    QByteArray r;
    r.reserve(n + s.size());
    while (r.size() < n)
        r.append(s);
    return r;
}

QByteArray PadR(QByteArrayView s, int n)
{
    QByteArray r = LeftEx(s, n);
    return r + Space(n - int(r.size()));
}

QByteArray PadChars(QByteArrayView s, int n)
{
    int chars = 0;
    const qsizetype end = charsEnd(s, n, &chars);
    return s.first(end).toByteArray() + Space(n - chars);
}

QByteArray PadL(QByteArrayView s, int n)
{
    QByteArray r = LeftEx(s, n);
    return Space(n - int(r.size())) + r;
}

QByteArray PadC(QByteArrayView s, int n)
{
    QByteArray r = LeftEx(s, n);
    const int missing = n - int(r.size());
    if (missing <= 0)
        return r;
    // Blanks go alternately at the end and at the start, the end first.
    const int atStart = missing / 2;
    return Space(atStart) + r + Space(missing - atStart);
}

QByteArray StrTran(QByteArrayView s, QByteArrayView find, QByteArrayView repl)
{
    // A match is sought at every position, also inside the bytes that the
    // previous match covered: those bytes are dropped, not copied.
    const std::string_view text = sv(s);
    const std::string_view f = sv(find);
    QByteArray r;
    size_t skip = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text.substr(i, f.size()) == f) {
            r.append(repl);
            skip = f.size();
            continue;
        }
        if (skip > 0)
            --skip;
        if (skip == 0)
            r.append(text[i]);
    }
    return r;
}

int Asc(QByteArrayView s)
{
    return s.size() == 1 ? static_cast<unsigned char>(s.at(0)) : 0;
}

QByteArray MaxStr(QByteArrayView a, QByteArrayView b)
{
    return (compareBytes(a, b) > 0 ? a : b).toByteArray();
}

QByteArray MinStr(QByteArrayView a, QByteArrayView b)
{
    return (compareBytes(a, b) < 0 ? a : b).toByteArray();
}

QByteArray IifStr(bool flag, QByteArrayView a, QByteArrayView b)
{
    return (flag ? a : b).toByteArray();
}

// Tests

bool Empty(QByteArrayView s)
{
    return sv(s).find_first_not_of(' ') == std::string_view::npos;
}

bool EmptyStrg(QByteArrayView s)
{
    return Empty(s);
}

bool IsDigit(QByteArrayView s)
{
    return allUpToTrailingBlanks(s, isAsciiDigit);
}

bool IsAlpha(QByteArrayView s)
{
    return allUpToTrailingBlanks(s, [](char c) {
        return isAsciiDigit(c) || isAsciiLower(c) || isAsciiUpper(c);
    });
}

bool IsLower(QByteArrayView s)
{
    return !Empty(s) && isAsciiLower(s.at(0));
}

bool IsUpper(QByteArrayView s)
{
    return !Empty(s) && isAsciiUpper(s.at(0));
}

// Numbers as text

QByteArray Strg(double value, quint16 len, quint16 dec)
{
    // Fixed notation with our own digits: the exact decimal value of the
    // double rounded to `dec` places, never the process locale.
    std::string digits(size_t(330) + dec, '\0');
    const auto res = std::to_chars(digits.data(), digits.data() + digits.size(),
                                   std::fabs(value), std::chars_format::fixed, int(dec));
    digits.resize(size_t(res.ptr - digits.data()));
    QByteArray r;
    if (value < 0)
        r.append('-');
    r.append(digits.data(), qsizetype(digits.size()));
    if (r.size() < len)
        r.prepend(Space(len - int(r.size())));
    return r;
}

QByteArray StrZero(double value, quint16 len, quint16 dec)
{
    QByteArray r = Strg(std::fabs(value), len, dec);
    if (value < 0) {
        // The sign takes the first blank; when the digits fill the whole
        // width the text grows by one rather than lose the sign.
        if (r.startsWith(' '))
            r[0] = '-';
        else
            r.prepend('-');
    }
    return r.replace(' ', '0');
}

// Other values, files and disks

int IifInt(bool flag, int a, int b)
{
    return flag ? a : b;
}

long double IifReal(bool flag, long double a, long double b)
{
    return flag ? a : b;
}

int MaxInt(int a, int b)
{
    return a > b ? a : b;
}

int MinInt(int a, int b)
{
    return a < b ? a : b;
}

long double MaxReal(long double a, long double b)
{
    return a > b ? a : b;
}

long double MinReal(long double a, long double b)
{
    return a < b ? a : b;
}

bool FErase(const QString &fileName)
{
    return QFile::remove(fileName);
}

qint64 DiskSpace(quint8 drive)
{
    QString path;
    switch (drive) {
    case 0:
    case 1:
        path = QStringLiteral(".");
        break;
    case 3:
        path = QStringLiteral("/");
        break;
    default:
        return -1;
    }
    const QStorageInfo info(path);
    return info.isValid() ? info.bytesAvailable() : -1;
}

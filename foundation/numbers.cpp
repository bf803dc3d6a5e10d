#include "numbers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

std::string_view sv(QByteArrayView s)
{
    return {s.data(), size_t(s.size())};
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Follows the quotes of a picture: true when c opens or closes a quoted
// text or stands inside one, that is when it is no picture sign.
bool quoteStep(char c, char &quote)
{
    if (quote) {
        if (c == quote)
            quote = 0;
        return true;
    }
    if (c == '\'' || c == '"') {
        quote = c;
        return true;
    }
    return false;
}

// The sections of a picture, split at the ";" outside quotes.
std::vector<std::string_view> splitSections(std::string_view mask)
{
    std::vector<std::string_view> sections;
    size_t start = 0;
    char quote = 0;
    for (size_t i = 0; i < mask.size(); ++i) {
        const char c = mask[i];
        if (quoteStep(c, quote))
            continue;
        if (c == ';') {
            sections.push_back(mask.substr(start, i - start));
            start = i + 1;
        }
    }
    sections.push_back(mask.substr(start));
    return sections;
}

// The length of the exponent mark at `i` ("E+", "e-", ... and the "0"s
// after it, the least number of exponent digits); 0 when there is none.
size_t exponentMarkAt(std::string_view section, size_t i)
{
    if (i + 1 >= section.size() || (section[i] != 'E' && section[i] != 'e')
        || (section[i + 1] != '+' && section[i + 1] != '-'))
        return 0;
    size_t end = i + 2;
    while (end < section.size() && section[end] == '0')
        ++end;
    return end - i;
}

// What a picture section asks of the digits.
struct Picture {
    int intPlaces = 0;   // "0" and "#" before the point
    int minInt = 0;      // integer digits always shown: from the first "0" on
    int decPlaces = 0;   // "0" and "#" after the point
    int minDec = 0;      // decimals always shown: up to the last "0"
    bool grouping = false;
    bool scientific = false; // an exponent mark: no grouping then
};

Picture readPicture(std::string_view section)
{
    Picture p;
    bool afterPoint = false;
    int firstZero = -1;
    char quote = 0;
    for (size_t i = 0; i < section.size(); ++i) {
        const char c = section[i];
        if (quoteStep(c, quote))
            continue;
        if (const size_t mark = exponentMarkAt(section, i)) {
            p.scientific = true;
            i += mark - 1;
        } else if (c == '0' || c == '#') {
            if (afterPoint) {
                ++p.decPlaces;
                if (c == '0')
                    p.minDec = p.decPlaces;
            } else {
                if (c == '0' && firstZero < 0)
                    firstZero = p.intPlaces;
                ++p.intPlaces;
            }
        } else if (c == '.') {
            afterPoint = true;
        } else if (c == ',') {
            p.grouping = true;
        }
    }
    if (firstZero >= 0)
        p.minInt = p.intPlaces - firstZero;
    if (p.scientific)
        p.grouping = false;
    return p;
}

// The magnitude of a value rounded to `decimals` places: the correctly
// rounded decimal expansion of the double (ties to even).
struct Digits {
    std::string integer;   // no leading zeros
    std::string fraction;  // exactly `decimals` digits
    int exponent = 0;      // the power of ten that follows, with an exponent mark
    bool isZero() const
    {
        return integer.empty() && fraction.find_first_not_of('0') == std::string::npos;
    }
};

Digits roundedDigits(double magnitude, int decimals)
{
    std::string text(size_t(330) + size_t(decimals), '\0');
    const auto res = std::to_chars(text.data(), text.data() + text.size(), magnitude,
                                   std::chars_format::fixed, decimals);
    text.resize(res.ec == std::errc() ? size_t(res.ptr - text.data()) : 0);
    const size_t point = text.find('.');
    Digits d;
    d.integer = text.substr(0, point);
    if (point != std::string::npos)
        d.fraction = text.substr(point + 1);
    d.integer.erase(0, d.integer.find_first_not_of('0'));  // all of "0"
    return d;
}

// The magnitude as integer and fraction digits times a power of ten, with
// as many integer digits as the picture has places before the point and
// all its places filled with significant digits (ties to even).
Digits scientificDigits(double magnitude, const Picture &p)
{
    Digits d;
    if (magnitude == 0) {
        d.fraction.assign(size_t(p.decPlaces), '0');
        return d;
    }
    const int significant = std::max(1, p.intPlaces + p.decPlaces);
    // Room for every digit asked, the point and the longest exponent.
    std::string buf(size_t(significant) + 8, '\0');
    const auto res = std::to_chars(buf.data(), buf.data() + buf.size(), magnitude,
                                   std::chars_format::scientific, significant - 1);
    if (res.ec != std::errc())
        return scientificDigits(0, p);
    const std::string_view text(buf.data(), size_t(res.ptr - buf.data()));  // "d.ddde+XX"
    const size_t e = text.find('e');
    std::string digits;
    for (const char c : text.substr(0, e))
        if (isDigit(c))
            digits += c;
    int exponent = 0;
    const std::string_view power = text.substr(e + 1);
    std::from_chars(power.data() + (power.front() == '+'), power.data() + power.size(), exponent);

    const size_t intDigits = size_t(p.intPlaces);
    d.integer = digits.substr(0, std::min(intDigits, digits.size()));
    d.fraction = digits.size() > intDigits ? digits.substr(intDigits) : std::string();
    d.fraction.resize(size_t(p.decPlaces), '0');
    d.exponent = exponent + 1 - p.intPlaces;
    return d;
}

QByteArray applySection(std::string_view section, const Picture &p, Digits d)
{
    std::string &integer = d.integer;
    if (int(integer.size()) < p.minInt)
        integer.insert(0, size_t(p.minInt) - integer.size(), '0');
    std::string &fraction = d.fraction;
    while (int(fraction.size()) > p.minDec && fraction.back() == '0')
        fraction.pop_back();

    QByteArray out;
    const int intLen = int(integer.size());
    // Digit at `pos` places left of the point, with its thousands point.
    auto emitDigit = [&](int pos) {
        if (pos >= intLen)
            return;
        out.append(integer[size_t(intLen - 1 - pos)]);
        if (p.grouping && pos > 0 && pos % 3 == 0)
            out.append('.');
    };

    bool afterPoint = false;
    int intSeen = 0;
    int decSeen = 0;
    char quote = 0;
    for (size_t i = 0; i < section.size(); ++i) {
        const char c = section[i];
        const bool quoted = quote != 0;
        if (quoteStep(c, quote)) {
            if (quoted && quote)
                out.append(c); // quoted text is written as it stands
            continue;
        }
        if (const size_t mark = exponentMarkAt(section, i)) {
            // "E+" writes the sign always, "E-" only for a negative power.
            out.append(c);
            if (d.exponent < 0)
                out.append('-');
            else if (section[i + 1] == '+')
                out.append('+');
            const QByteArray power = QByteArray::number(std::abs(d.exponent));
            out.append(QByteArray(std::max<qsizetype>(0, qsizetype(mark - 2) - power.size()), '0'));
            out.append(power);
            i += mark - 1;
        } else if (c == '0' || c == '#') {
            if (afterPoint) {
                if (decSeen < int(fraction.size()))
                    out.append(fraction[size_t(decSeen)]);
                ++decSeen;
            } else {
                const int pos = p.intPlaces - 1 - intSeen;
                // The first placeholder also takes the digits that have
                // no placeholder of their own.
                for (int extra = intSeen == 0 ? intLen - 1 : pos; extra > pos; --extra)
                    emitDigit(extra);
                emitDigit(pos);
                ++intSeen;
            }
        } else if (c == '.') {
            if (afterPoint)
                continue;
            afterPoint = true;
            if (p.intPlaces == 0)
                for (int pos = intLen - 1; pos >= 0; --pos)
                    emitDigit(pos);
            if (!fraction.empty())
                out.append(',');
        } else if (c != ',') {
            out.append(c);
        }
    }
    return out;
}

// A value written when the picture has nothing to say: up to 15
// significant digits, "," as the decimal separator.
QByteArray generalText(double value)
{
    if (value == 0)
        return "0";
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 15);
    QByteArray out(buf, res.ptr - buf);
    return out.replace('.', ',');
}

} // namespace

double RoundHalfEven(double value)
{
    return std::nearbyint(value);
}

int64_t RoundToInt(double value)
{
    return std::llrint(value);
}

QByteArray FormatFloat(QByteArrayView mask, double value)
{
    if (std::isnan(value))
        return "NAN";
    if (std::isinf(value))
        return value < 0 ? "-INF" : "INF";

    const std::vector<std::string_view> sections = splitSections(sv(mask));
    const double magnitude = std::fabs(value);

    auto digitsFor = [magnitude](const Picture &picture) {
        return picture.scientific ? scientificDigits(magnitude, picture)
                                  : roundedDigits(magnitude, picture.decPlaces);
    };
    std::string_view section = sections[0];
    Picture picture = readPicture(section);
    Digits digits = digitsFor(picture);
    const bool zero = section.empty() ? value == 0 : digits.isZero();
    bool minus = value < 0 && !zero;

    // The zero and negative sections, where given and not empty, take the
    // place of the first one; they carry their own sign.
    const size_t wanted = zero ? 2 : value < 0 ? 1 : 0;
    if (wanted > 0 && wanted < sections.size() && !sections[wanted].empty()) {
        section = sections[wanted];
        picture = readPicture(section);
        digits = digitsFor(picture);
        minus = false;
    }

    if (section.empty())
        return generalText(value);
    QByteArray out = applySection(section, picture, std::move(digits));
    if (minus)
        out.prepend('-');
    return out;
}

QByteArray FormatPrice(double value)
{
    return FormatFloat(PricePicture, value);
}

namespace {

template <typename Int>
bool readInteger(QByteArrayView text, Int &result)
{
    std::string_view t = sv(text);
    const size_t first = t.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return false;
    t.remove_prefix(first);
    // from_chars takes a "-" but not a "+"; the sign needs a digit after it.
    const bool plus = t.front() == '+';
    if (plus)
        t.remove_prefix(1);
    const size_t digitsFrom = !plus && !t.empty() && t.front() == '-' ? 1 : 0;
    if (t.size() <= digitsFrom || !isDigit(t[digitsFrom]))
        return false;
    Int value;
    const auto [ptr, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
    if (ec != std::errc() || ptr != t.data() + t.size())
        return false;
    result = value;
    return true;
}

} // namespace

bool StrToIntStrict(QByteArrayView text, int32_t &result)
{
    return readInteger(text, result);
}

bool StrToInt64Strict(QByteArrayView text, int64_t &result)
{
    return readInteger(text, result);
}

bool StrToFloatStrict(QByteArrayView text, double &result, char decimalSep)
{
    const std::string_view t = sv(text);
    size_t i = t.find_first_not_of(' ');
    if (i == std::string_view::npos)
        return false;
    auto digitsAt = [&](std::string &to) {
        const size_t from = i;
        while (i < t.size() && isDigit(t[i]))
            to += t[i++];
        return i - from;
    };

    // Rewritten as "-123.45e-6" for from_chars.
    std::string number;
    if (t[i] == '+' || t[i] == '-') {
        if (t[i] == '-')
            number += '-';
        ++i;
    }
    std::string integer, fraction;
    size_t count = digitsAt(integer);
    if (i < t.size() && t[i] == decimalSep) {
        ++i;
        count += digitsAt(fraction);
    }
    if (count == 0)
        return false;
    number += integer.empty() ? "0" : integer;
    if (!fraction.empty())
        number += '.' + fraction;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        number += 'e';
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-'))
            number += t[i++];
        if (digitsAt(number) == 0)
            return false;
    }
    if (i != t.size())
        return false;

    double value;
    const auto [ptr, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (ec != std::errc() || ptr != number.data() + number.size())
        return false;
    result = value;
    return true;
}

QByteArray FloatToStored(double value)
{
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, value);
    return QByteArray(buf, res.ptr - buf);
}

// 15 significant digits in fixed notation, "," as the decimal separator.
QByteArray FloatToFixed(double value)
{
    if (value == 0)
        return "0";
    char buf[32];
    const auto written = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific, 14);
    const std::string_view sci(buf, size_t(written.ptr - buf)); // "d.dddddddddddddde±x"
    const size_t e = sci.find('e');
    std::string digits = sci[0] + std::string(sci.substr(2, e - 2));
    digits.erase(digits.find_last_not_of('0') + 1);
    int exponent = 0;
    std::from_chars(sci.data() + e + 2, sci.data() + sci.size(), exponent);
    const int integerDigits = sci[e + 1] == '-' ? 1 - exponent : exponent + 1;

    std::string text = value < 0 ? "-" : "";
    if (integerDigits <= 0)
        text += "0," + std::string(size_t(-integerDigits), '0') + digits;
    else if (size_t(integerDigits) >= digits.size())
        text += digits + std::string(size_t(integerDigits) - digits.size(), '0');
    else
        text += digits.substr(0, size_t(integerDigits)) + ',' + digits.substr(size_t(integerDigits));
    return QByteArray(text.data(), qsizetype(text.size()));
}

/*
 * Rounds numbers to a count of decimals in three ways: on the written digits of a comma-separated
 * text (ArrotondaComeManu, which RoundThem applies to a double by writing it out and reading it
 * back), half away from zero on a scaled long double, and half to even on the decimal digits with
 * a tolerance. The other routines work on characters: the code of a byte, accented vowels
 * rewritten with an apostrophe, and a table of code-page characters as UTF-8 texts.
 */
#include "rounding.h"

#include "clipunit.h"
#include "floattext.h"
#include "numbers.h"

#include <cmath>

namespace {

constexpr char Separator = ',';

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Adds one unit in the last place of a number text, the carry running
// through the digits and over the separator; an integer part with no digit
// left becomes "1".
QByteArray addOneUnit(QByteArray digits, QByteArrayView whole)
{
    for (qsizetype i = digits.size() - 1; i >= 0; --i) {
        char &c = digits[i];
        if (c == Separator)
            continue;
        // Only digits and the separator may stand in the kept text; anything else goes to
        // NotANumber with the whole original text.
        if (!isDigit(c))
            NotANumber(whole);
        // A digit below 9 takes the unit and ends the carry; a 9 becomes 0 and passes it on, so
        // "1,99" gives "2,00" and "99" ends as "100".
        if (c != '9') {
            ++c;
            return digits;
        }
        c = '0';
    }
    return digits.prepend('1');
}

double fraction(double x)
{
    return x - std::trunc(x);
}

} // namespace

QByteArray ArrotondaComeManu(QByteArrayView text, int16_t nDec)
{
    QByteArray work = text.toByteArray();
    QByteArray sign;
    if (work.startsWith('-')) {
        sign = "-";
        work.replace("-", "");
    }
    const qsizetype p = work.indexOf(Separator);
    // The digit after the kept ones decides, so at least nDec + 1 decimals are needed: "1,2" to
    // one decimal has no such digit and comes back unchanged.
    if (nDec < 0 || p < 0 || work.size() - p - 1 < nDec + 1)
        return text.toByteArray();

    // With no decimals kept the separator goes too, and an integer part
    // without digits counts as 0.
    QByteArray kept = work.left(nDec > 0 ? p + 1 + nDec : p);
    if (kept.isEmpty())
        kept = "0";
    // Only the first dropped digit counts: "2,349" to one decimal gives "2,3", while "2,35" gives
    // "2,4".
    const char next = work[p + 1 + nDec];
    if (!isDigit(next))
        NotANumber(text);
    if (next >= '5')
        kept = addOneUnit(kept, text);
    // The magnitude was rounded and the sign goes back in front, so "-2,35" gives "-2,4": halves
    // go away from zero.
    return sign + kept;
}

double RoundThem(double value, int16_t nDec)
{
    if (!std::isfinite(value))
        return value;
    return UfcFloat(ArrotondaComeManu(FloatToFixed(value), nDec));
}

long double RoundThemOld(long double value, int32_t nDec)
{
    const long double p = std::pow(10.0L, (long double)nDec);
    if (value >= 0)
        return std::trunc(value * p + 0.5L) / p;
    return std::trunc(value * p - 0.5L) / p;
}

double RoundAbnt(double value, int16_t nDec, double delta)
{
    const bool negative = value < 0;
    const double magnitude = std::fabs(value);
    const double p = std::pow(10.0, std::abs(int(nDec)));

    // Only the magnitude modulo 10 is scaled: q keeps the whole tens, fraction(a) * 10 the units
    // and decimals, so the product stays below 10 * p.
    const double a = magnitude / 10;
    const double q = std::trunc(a);
    // t is that part times p, kept to nine decimal places: 2.345 to two decimals gives a = 0.2345,
    // q = 0 and t = 234.5.
    const double t = std::nearbyint(fraction(a) * 10 * p * 1e9) / 1e9;
    // Beyond the range of a double there are no digits left to round.
    if (!std::isfinite(t))
        return value;
    double n = std::trunc(t);
    // The discarded digits, to the nine places t was rounded to.
    int64_t discarded = int64_t(std::nearbyint(fraction(t) * 1e9));
    // Rounding the fraction to nine places can reach a whole unit, as 0.9999999996 does; that unit
    // moves into n.
    if (discarded >= 1'000'000'000) {
        n += 1;
        discarded -= 1'000'000'000;
    }
    // For t = 234.5 the discarded digits are 500000000 and firstTwo is 50; above 50 the value
    // rounds up.
    const int64_t firstTwo = discarded / 10'000'000;
    if (firstTwo > 50)
        n += 1;
    else if (firstTwo == 50) {
        // The digits after the 5, as a fraction: 503000000 gives 0.03, which rounds up when delta
        // is below it; otherwise an odd n rounds up to even and an even n stays, so 234 stays and
        // 2.345 gives 2.34.
        const double afterTheFive = double(discarded % 100'000'000) / 1e8;
        if (std::fmod(n, 2) != 0 || afterTheFive > delta)
            n += 1;
    }
    const double result = n / p + q * 10;
    return negative ? -result : result;
}

int Ascii(QByteArrayView text)
{
    return Asc(text);
}

QByteArray TruncCharSpeciali(QByteArrayView text)
{
    QByteArray out;
    out.reserve(text.size() + text.size() / 4);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // Only the lead bytes 0xC2 and 0xC3 of two-byte UTF-8 characters are looked at; any other
        // byte, or such a lead byte at the very end, is copied as it is.
        if ((lead != 0xC2 && lead != 0xC3) || i + 1 == text.size()) {
            out.append(text[i]);
            continue;
        }
        // The second byte is consumed with the lead even when no vowel matches; both then go out
        // unchanged.
        const auto second = static_cast<unsigned char>(text[++i]);
        const char *vowel = nullptr;
        if (lead == 0xC3) {
            switch (second) {
            case 0xA0: vowel = "a'"; break;             // à
            case 0xA8: case 0xA9: vowel = "e'"; break;  // è é
            case 0xAC: vowel = "i'"; break;             // ì
            case 0xB2: vowel = "o'"; break;             // ò
            case 0xB9: vowel = "u'"; break;             // ù
            }
        }
        if (vowel)
            out.append(vowel);
        else
            out.append(char(lead)).append(char(second));
    }
    return out;
}

const std::array<const char *, 190> ChrManu = {
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", // 65
    "K", "L", "M", "N", "O", "P", "Q", "R", "S", "T", // 75
    "U", "V", "W", "X", "Y", "Z", "[", "\\", "]", "^", // 85
    "_", "`", "a", "b", "c", "d", "e", "f", "g", "h", // 95
    "i", "j", "k", "l", "m", "n", "o", "p", "q", "r", // 105
    "s", "t", "u", "v", "w", "x", "y", "z", "{", "|", // 115
    "}", "~", "\x7f", "Ç", "ü", "é", "â", "ä", "à", "å", // 125
    "ç", "ê", "ë", "è", "ï", "î", "ì", "Ä", "Å", "É", // 135
    "æ", "Æ", "ô", "ö", "ò", "û", "ù", "ÿ", "Ö", "Ü", // 145
    "ø", "£", "Ø", "×", "ƒ", "á", "í", "ó", "ú", "ñ", // 155
    "Ñ", "ª", "º", "¿", "®", "¬", "½", "¼", "¡", "«", // 165
    "»", "░", "▒", "▓", "│", "┤", "Á", "Â", "À", "©", // 175
    "╣", "║", "╗", "╝", "¢", "¥", "┐", "└", "┴", "┬", // 185
    "├", "─", "┼", "ã", "Ã", "╚", "╔", "╩", "╦", "╠", // 195
    "═", "╬", "¤", "ð", "Ð", "Ê", "Ë", "È", "€", "Í", // 205
    "Î", "Ï", "┘", "┌", "█", "▄", "¦", "Ì", "▀", "Ó", // 215
    "ß", "Ô", "Ò", "õ", "Õ", "µ", "þ", "Þ", "Ú", "Û", // 225
    "Ù", "ý", "Ý", "¯", "´", "\xc2\xad", "±", "‗", "¾", "¶", // 235
    "§", "÷", "¸", "°", "¨", "·", "¹", "³", "²", "■", // 245
};

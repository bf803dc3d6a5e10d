/*
 * Tests for the rounding helpers and three byte helpers. ArrotondaComeManu rounds comma-separated
 * decimal text digit by digit; it is checked against fixed rows, against inputs it must refuse
 * with AppError, and against 20000 random inputs compared with an integer reference. RoundThem and
 * RoundThemOld round halves away from zero, RoundAbnt rounds them to even, and Ascii,
 * TruncCharSpeciali and the ChrManu table cover single bytes and accented letters.
 */
#include "rounding.h"

#include "apperror.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>

namespace {

TEST(Rounding, ByHandOnTheWrittenDigits)
{
    struct Case {
        const char *text;
        int16_t decimals;
        const char *rounded;
    };
    // Only the first dropped digit decides, and it acts on the magnitude, so negatives round away
    // from zero and keep their sign, even as "-0,00". The carry moves left through the digits:
    // "99,995" at 2 decimals adds one to 99,99 and gives "100,00".
    const Case cases[] = {
        {"1,295", 2, "1,30"},
        {"0,995", 2, "1,00"},
        {"0,9949", 2, "0,99"},
        {"-2,675", 2, "-2,68"},
        {"12", 2, "12"},
        {"3,5", 0, "4"},
        {"3,4", 0, "3"},
        {"-3,5", 0, "-4"},
        {"1,23", 2, "1,23"},
        {"1,2349", 2, "1,23"},   // only the next digit counts
        {"1,2350", 2, "1,24"},
        {"-0,004", 2, "-0,00"},
        // The carry runs through every 9, into a new integer digit.
        {"0,95", 1, "1,0"},
        {"9,95", 1, "10,0"},
        {"-9,95", 1, "-10,0"},
        {"99,995", 2, "100,00"},
        {"9,5", 0, "10"},
        {"999,99999", 4, "1000,0000"},
        {"1999999,9999995", 6, "2000000,000000"},
        // Digits beyond what a double holds are rounded all the same.
        {"123456789012345678,995", 2, "123456789012345679,00"},
        // Too few decimals, no separator, or decimals below 0: unchanged.
        {"1,2", 2, "1,2"},
        {"-1,2", 2, "-1,2"},
        {"3,", 0, "3,"},
        {"1,2,3", 3, "1,2,3"},
        {"1,25", -1, "1,25"},
        {"", 2, ""},
        // An integer part without digits counts as 0.
        {",4", 0, "0"},
        {",5", 0, "1"},
        {",95", 1, "1,0"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        SCOPED_TRACE(c.decimals);
        EXPECT_EQ(ArrotondaComeManu(c.text, c.decimals), QByteArray(c.rounded));
    }
}

TEST(Rounding, ByHandRefusesWhatIsNotANumber)
{
    struct Case {
        const char *text;
        int16_t decimals;
    };
    // Each row puts a non-digit where the rounding must read it, so AppError is expected instead
    // of a wrong result.
    const Case cases[] = {
        {"1,23a", 2},  // the digit after the kept ones
        {"1,2,3", 1},  // a second separator read as that digit
        {"1x,95", 1},  // the carry meets a letter
        {"1,2E-5", 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_THROW(ArrotondaComeManu(c.text, c.decimals), AppError);
    }
    // What is not read is not looked at.
    EXPECT_EQ(ArrotondaComeManu("1x,23", 1), QByteArray("1x,2"));
}

// Half up on the digit after the kept ones, in integer arithmetic.
std::string roundedByIntegers(const std::string &integer, const std::string &fraction, int decimals)
{
    // Joining the integer digits with decimals+1 fraction digits scales the value: "12" and "345"
    // at 2 decimals give 12345, and (12345+5)/10 = 1235 stands for 12,35. At most 7+6 digits, so
    // int64 never overflows.
    const int64_t scaled = std::stoll(integer + fraction.substr(0, size_t(decimals) + 1));
    const int64_t kept = (scaled + 5) / 10;
    std::string digits = std::to_string(kept);
    if (decimals == 0)
        return digits;
    // Pads with zeros so that an integer digit remains: 7 kept at 2 decimals becomes "007", then
    // "0,07".
    if (digits.size() <= size_t(decimals))
        digits.insert(0, size_t(decimals) + 1 - digits.size(), '0');
    return digits.insert(digits.size() - size_t(decimals), ",");
}

TEST(Rounding, ByHandAgreesWithIntegerArithmetic)
{
    std::mt19937 random(20240501);
    auto digitsOf = [&](int count) {
        // Nines are frequent so that carries are frequent.
        std::uniform_int_distribution<int> digit(0, 14);
        std::string s;
        for (int i = 0; i < count; ++i)
            s += char('0' + std::min(digit(random), 9));
        return s;
    };
    std::uniform_int_distribution<int> length(1, 7), decimals(0, 5);
    for (int n = 0; n < 20000; ++n) {
        std::string integer = digitsOf(length(random));
        // Strips leading zeros but keeps the last digit, so the text has the same integer digits
        // std::to_string writes in the reference.
        integer.erase(0, std::min(integer.find_first_not_of('0'), integer.size() - 1));
        const int dec = decimals(random);
        // The fraction always has at least one digit beyond the kept decimals, so no row falls
        // into the unchanged case.
        const std::string fraction = digitsOf(dec + length(random));
        const std::string text = integer + "," + fraction;
        SCOPED_TRACE(text);
        SCOPED_TRACE(dec);
        EXPECT_EQ(ArrotondaComeManu(QByteArray::fromStdString(text), int16_t(dec)).toStdString(),
                  roundedByIntegers(integer, fraction, dec));
    }
}

TEST(Rounding, RoundThemRoundsTheWrittenValue)
{
    struct Case {
        double value;
        int16_t decimals;
        double rounded;
    };
    // EXPECT_EQ compares exactly, so each result must be the very double of its literal. For
    // example, 0.1 + 0.2 is 0.30000000000000004, which is written as "0,3" and must come back as
    // exactly 0.3.
    const Case cases[] = {
        // Written with 15 significant digits, 1.005 is "1,005" even though
        // the double lies just below it.
        {1.005, 2, 1.01},
        {2.675, 2, 2.68},
        {-2.675, 2, -2.68},
        {0.1 + 0.2, 2, 0.3},
        {0.95, 1, 1.0},
        {9.95, 1, 10.0},
        {2.5, 0, 3},
        {-2.5, 0, -3},
        {1234567.891, 2, 1234567.89},
        {123456789.125, 2, 123456789.13},
        // Small and large values are written out in full, never with an
        // exponent.
        {1.23456e-5, 6, 0.000012},
        {5e-7, 6, 0.000001},
        {1e-300, 2, 0},
        {1e20, 2, 1e20},
        {0, 2, 0},
        {12, 0, 12},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.value);
        SCOPED_TRACE(c.decimals);
        EXPECT_EQ(RoundThem(c.value, c.decimals), c.rounded);
    }
    // NaN needs isnan because it never compares equal; infinities come back unchanged.
    EXPECT_TRUE(std::isnan(RoundThem(std::numeric_limits<double>::quiet_NaN(), 2)));
    EXPECT_EQ(RoundThem(-std::numeric_limits<double>::infinity(), 2),
              -std::numeric_limits<double>::infinity());
}

TEST(Rounding, RoundThemOldIsHalfAwayFromZero)
{
    struct Case {
        long double value;
        int32_t decimals;
        long double rounded;
    };
    // Negative decimals round to tens, hundreds and so on: 1250 at -2 is 12.5 hundreds, which goes
    // away from zero to 13, giving 1300.
    const Case cases[] = {
        {2.5L, 0, 3},       {-2.5L, 0, -3},    {2.4L, 0, 2},     {-2.4L, 0, -2},
        {0.125L, 2, 0.13L}, {-0.125L, 2, -0.13L}, {1250, -2, 1300}, {1249, -2, 1200},
        {0, 3, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(double(c.value));
        // EXPECT_DOUBLE_EQ allows a few ulps, since a long double result turned into a double need
        // not match the literal bit for bit.
        EXPECT_DOUBLE_EQ(double(RoundThemOld(c.value, c.decimals)), double(c.rounded));
    }
}

TEST(Rounding, RoundAbntIsHalfToEvenOnDecimalDigits)
{
    struct Case {
        double value;
        int16_t decimals;
        double delta;
        double rounded;
    };
    // A dropped part of exactly 5 goes to the even kept digit: 2.345 gives 2.34 and 2.355 gives
    // 2.36. Any later nonzero digit ends the tie, so 2.3451 gives 2.35. With delta 0, 2.34501
    // rounds up, but with 0.5 it does not.
    const Case cases[] = {
        {2.345, 2, 0, 2.34},
        {2.355, 2, 0, 2.36},
        {2.3451, 2, 0, 2.35},
        {-2.345, 2, 0, -2.34},
        {0.125, 2, 0, 0.12},
        {0.135, 2, 0, 0.14},
        {12.5, 0, 0, 12},
        {13.5, 0, 0, 14},
        {12.51, 0, 0, 13},
        {12345.675, 2, 0, 12345.68},
        {2.344, 2, 0, 2.34},
        {2.346, 2, 0, 2.35},
        // Digits after "50" round up only beyond the threshold.
        {2.34501, 2, 0.5, 2.34},
        {2.34501, 2, 0, 2.35},
        {2.34507, 2, 0.05, 2.35},
        {2.34503, 2, 0.05, 2.34},
        // Decimals below 0 count as their size.
        {2.345, -2, 0, 2.34},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.value);
        SCOPED_TRACE(c.delta);
        EXPECT_DOUBLE_EQ(RoundAbnt(c.value, c.decimals, c.delta), c.rounded);
    }
    // Nothing to round: the value comes back.
    EXPECT_EQ(RoundAbnt(1.5, 400, 0), 1.5);
    EXPECT_TRUE(std::isnan(RoundAbnt(std::numeric_limits<double>::quiet_NaN(), 2, 0)));
    EXPECT_EQ(RoundAbnt(std::numeric_limits<double>::infinity(), 2, 0),
              std::numeric_limits<double>::infinity());
}

TEST(Rounding, AsciiOfOneByte)
{
    // Only a text of exactly one byte gives its code; any other length gives 0. "è" is two UTF-8
    // bytes, and a lone NUL gives 0 as its own code.
    EXPECT_EQ(Ascii("A"), 65);
    EXPECT_EQ(Ascii("\xff"), 255);
    EXPECT_EQ(Ascii(""), 0);
    EXPECT_EQ(Ascii("AB"), 0);
    EXPECT_EQ(Ascii(QByteArrayView("\0", 1)), 0);
    EXPECT_EQ(Ascii("è"), 0);
}

TEST(Rounding, AccentedVowelsWithApostrophe)
{
    struct Case {
        const char *text, *plain;
    };
    // Only lower-case accented vowels become the plain vowel with an apostrophe. Capitals and
    // other non-ASCII letters are copied as they stand.
    const Case cases[] = {
        {"perché è così", "perche' e' cosi'"},
        {"àèéìòù", "a'e'e'i'o'u'"},
        {"È À É Ò", "È À É Ò"},
        {"çñ°€", "çñ°€"},
        {"più\xc3", "piu'\xc3"},  // a cut character is copied
        {"", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(TruncCharSpeciali(c.text), QByteArray(c.plain));
    }
}

TEST(Rounding, CodePageTable)
{
    // Entry 0 stands for code 65, and from 65 to 126 each entry is the one-character text of its
    // own code.
    for (int code = 65; code < 127; ++code)
        EXPECT_EQ(QByteArray(ChrManu[size_t(code - 65)]), QByteArray(1, char(code)));
    EXPECT_STREQ(ChrManu[128 - 65], "Ç");
    EXPECT_STREQ(ChrManu[133 - 65], "à");
    EXPECT_STREQ(ChrManu[213 - 65], "€");
    EXPECT_STREQ(ChrManu[225 - 65], "ß");
    EXPECT_STREQ(ChrManu[248 - 65], "°");
    EXPECT_STREQ(ChrManu[254 - 65], "■");
    // Every entry must decode from UTF-8 to exactly one character.
    for (const char *c : ChrManu)
        EXPECT_EQ(QString::fromUtf8(c).size(), 1) << c;
}

} // namespace

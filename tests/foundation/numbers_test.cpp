/*
 * Tests rounding of ties to even and formatting by picture, where the pictures write a decimal
 * comma and group digits with dots. Also covers strict readers for integers and floats, shortest
 * round-trip text for stored values, and independence from the C numeric locale. Each table runs
 * under SCOPED_TRACE, so a failure names its input.
 */
#include "numbers.h"

#include "clipunit.h"

#include <QScopeGuard>
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <string>

namespace {

TEST(Numbers, RoundHalfToEven)
{
    struct Case {
        double value, rounded;
    };
    const Case cases[] = {
        {0.5, 0},   {1.5, 2},   {2.5, 2},  {3.5, 4},   {-0.5, -0},
        {-1.5, -2}, {-2.5, -2}, {2.4, 2},  {2.6, 3},   {-2.6, -3},
        {4503599627370495.5, 4503599627370496},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(RoundHalfEven(c.value), c.rounded);
        EXPECT_EQ(RoundToInt(c.value), int64_t(c.rounded));
    }
    // 3e12 does not fit in 32 bits, so the check needs RoundToInt's 64-bit result. The tie
    // 3e12+0.5 rounds to the even value 3e12.
    EXPECT_EQ(RoundToInt(3e12 + 0.5), 3'000'000'000'000);
}

TEST(Numbers, PricePicture)
{
    struct Case {
        double value;
        QByteArray text;
    };
    const Case cases[] = {
        {0, "0,00"},
        {-0.0, "0,00"},
        {12, "12,00"},
        {0.1, "0,10"},
        {-0.5, "-0,50"},
        {1234.5, "1.234,50"},
        {123456, "123.456,00"},
        {-1234567.891, "-1.234.567,89"},
        {1e12, "1.000.000.000.000,00"},
        // The exact value of the double decides the rounding: 0.005 lies
        // just above, 0.015 just below the half; exact ties go to even.
        {0.005, "0,01"},
        {0.015, "0,01"},
        {0.125, "0,12"},
        {0.375, "0,38"},
        {999.995, "1.000,00"},
        {999999999.995, "1.000.000.000,00"},
        // A negative value that rounds to zero shows no sign.
        {-0.001, "0,00"},
        {-0.004999, "0,00"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(FormatPrice(c.value), c.text);
        // FormatPrice must give the same text as FormatFloat with PricePicture.
        EXPECT_EQ(FormatFloat(PricePicture, c.value), c.text);
    }
}

TEST(Numbers, OtherPictures)
{
    struct Case {
        QByteArray mask;
        double value;
        QByteArray text;
    };
    // In these pictures, '0' forces a digit, '#' shows a digit only when needed, ',' turns on
    // grouping, and quoted text is copied as it is. Sections separated by ';' apply to positive,
    // negative and zero values. The negative section supplies its own sign, and "%" does not scale
    // the value.
    const Case cases[] = {
        {"0", 2.5, "2"},
        {"0", 3.5, "4"},
        {"0", -7, "-7"},
        {"#", 0, ""},
        {"#.##", 1.5, "1,5"},
        {"#.##", 1, "1"},
        {"0.0#", 1, "1,0"},
        {"0.0#", 1.256, "1,26"},
        {"000", 7, "007"},
        {"000", 12345, "12345"},
        {"#,##0", 1234567, "1.234.567"},
        {"#,##0", 999, "999"},
        {".00", 0.5, ",50"},
        {"0.00 %", 12.5, "12,50 %"},
        {"0' kg'", 12, "12 kg"},
        {"'\xE2\x82\xAC '0.00", 3, "\xE2\x82\xAC 3,00"},
        {"\"a;b\"0", 5, "a;b5"},
        {"0.00;(0.00)", -1.5, "(1,50)"},
        {"0.00;(0.00)", 1.5, "1,50"},
        {"0.00;(0.00)", -0.001, "0,00"},
        {"0.00;(0.00);'zero'", 0, "zero"},
        // Three sections as in "mask;-mask; ": zero shows as one blank.
        {"0.00;-0.00; ", 0, " "},
        {"0.00;-0.00; ", 0.001, " "},
        {"0.00;-0.00; ", -2, "-2,00"},
        {"0.00;-0.00; ", 2, "2,00"},
        // An empty section falls back to the first, minus sign included.
        {"0.00;;'z'", -1, "-1,00"},
        {"0.00;;", 0, "0,00"},
        // With no picture at all the number is written plainly.
        {"", 1234.5, "1234,5"},
        {"", -0.25, "-0,25"},
        {"", 0, "0"},
        {"0.00", NAN, "NAN"},
        {"0.00", -INFINITY, "-INF"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.mask.toStdString() + " " + std::to_string(c.value));
        EXPECT_EQ(FormatFloat(c.mask, c.value), c.text);
    }
}

TEST(Numbers, StrictIntegerReaders)
{
    struct Case {
        QByteArray text;
        bool ok;
        int64_t value;
    };
    // One leading sign and leading spaces are accepted. Trailing characters, tabs, hex, decimal
    // points and values outside int32 are refused.
    const Case int32Cases[] = {
        {"42", true, 42},
        {"  -7", true, -7},
        {"+5", true, 5},
        {"007", true, 7},
        {"2147483647", true, 2147483647},
        {"-2147483648", true, -2147483648LL},
        {"2147483648", false, 0},
        {"-2147483649", false, 0},
        {"", false, 0},
        {"  ", false, 0},
        {"-", false, 0},
        {"+", false, 0},
        {"+-5", false, 0},
        {"-+5", false, 0},
        {"12abc", false, 0},
        {"12 ", false, 0},
        {"1.0", false, 0},
        {"0x10", false, 0},
        {" - 5", false, 0},
        {"\t5", false, 0},
    };
    for (const Case &c : int32Cases) {
        SCOPED_TRACE("\"" + c.text.toStdString() + "\"");
        // The 99 sentinel shows that a failed read leaves the output unchanged.
        int32_t value = 99;
        EXPECT_EQ(StrToIntStrict(c.text, value), c.ok);
        EXPECT_EQ(value, c.ok ? c.value : 99);
    }
    const Case int64Cases[] = {
        {"9223372036854775807", true, std::numeric_limits<int64_t>::max()},
        {"-9223372036854775808", true, std::numeric_limits<int64_t>::min()},
        {" 2147483648", true, 2147483648LL},
        {"9223372036854775808", false, 0},
        {"1e3", false, 0},
        {"", false, 0},
    };
    for (const Case &c : int64Cases) {
        SCOPED_TRACE("\"" + c.text.toStdString() + "\"");
        int64_t value = 99;
        EXPECT_EQ(StrToInt64Strict(c.text, value), c.ok);
        EXPECT_EQ(value, c.ok ? c.value : 99);
    }
}

TEST(Numbers, StrictFloatReader)
{
    struct Case {
        QByteArray text;
        char sep;
        bool ok;
        double value;
    };
    // sep chooses the decimal separator. Exponents are accepted, while inf, nan, hex floats and
    // overflow are refused.
    const Case cases[] = {
        {"1.5", '.', true, 1.5},
        {"  -2.25", '.', true, -2.25},
        {"+3", '.', true, 3},
        {"1e3", '.', true, 1000},
        {"1.5E-2", '.', true, 0.015},
        {"2e+2", '.', true, 200},
        {"5.", '.', true, 5},
        {".5", '.', true, 0.5},
        {"007", '.', true, 7},
        {"0.1", '.', true, 0.1},
        {"1,5", ',', true, 1.5},
        {"-0,25", ',', true, -0.25},
        {"1.5", ',', false, 0},
        {"1,5", '.', false, 0},
        {"", '.', false, 0},
        {"   ", '.', false, 0},
        {"-", '.', false, 0},
        {".", '.', false, 0},
        {"-.", '.', false, 0},
        {"1.2.3", '.', false, 0},
        {"12abc", '.', false, 0},
        {"1e", '.', false, 0},
        {"1e+", '.', false, 0},
        {"e5", '.', false, 0},
        {"1 ", '.', false, 0},
        {"--1", '.', false, 0},
        {"inf", '.', false, 0},
        {"nan", '.', false, 0},
        {"0x1p3", '.', false, 0},
        {"1e400", '.', false, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE("\"" + c.text.toStdString() + "\" " + c.sep);
        double value = 99;
        EXPECT_EQ(StrToFloatStrict(c.text, value, c.sep), c.ok);
        EXPECT_EQ(value, c.ok ? c.value : 99);
    }
}

TEST(Numbers, StoredTextIsShortestAndReadsBack)
{
    struct Case {
        double value;
        QByteArray text;
    };
    // The stored text is the shortest that reads back exactly. 0.1 + 0.2 needs 17 significant
    // digits for that.
    const Case cases[] = {
        {12.5, "12.5"},   {3, "3"},     {-0.5, "-0.5"},  {0.1, "0.1"},
        {1e20, "1e+20"},  {0, "0"},     {0.1 + 0.2, "0.30000000000000004"},
        {1234567.891, "1234567.891"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(FloatToStored(c.value), c.text);
        double back = 0;
        // The two-argument call reads a decimal point.
        ASSERT_TRUE(StrToFloatStrict(FloatToStored(c.value), back));
        EXPECT_EQ(back, c.value);
    }
}

// Qt sets the process locale from the environment at start; the locale of
// the program's users, with its decimal comma, must change none of our
// texts. The set-up script generates it.
TEST(Numbers, TextsIgnoreTheProcessLocale)
{
    // setlocale's returned pointer may be overwritten by the next call, so its name is copied. The
    // guard restores it even when an ASSERT returns early.
    const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
    const auto restore = qScopeGuard([&previous] { std::setlocale(LC_NUMERIC, previous.c_str()); });
    ASSERT_NE(std::setlocale(LC_NUMERIC, "it_IT.UTF-8"), nullptr) << "no it_IT.UTF-8 locale: run tools/setup.sh";
    // This confirms the locale in force really writes a decimal comma before the texts are made.
    ASSERT_EQ(*std::localeconv()->decimal_point, ',');

    const QByteArray price = FormatPrice(1234.5);
    const QByteArray strg = Strg(3.5, 6, 2);
    const QByteArray strZero = StrZero(-5, 4);
    const QByteArray stored = FloatToStored(12.5);
    double value = 0;
    const bool read = StrToFloatStrict("12.5", value);

    EXPECT_EQ(price, "1.234,50");
    // Strg pads to width 6 with 2 decimals and a point. StrZero zero-fills to width 4, counting
    // the minus sign.
    EXPECT_EQ(strg, "  3.50");
    EXPECT_EQ(strZero, "-005");
    EXPECT_EQ(stored, "12.5");
    EXPECT_TRUE(read);
    EXPECT_EQ(value, 12.5);
}

} // namespace

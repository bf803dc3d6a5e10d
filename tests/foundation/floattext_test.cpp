/*
 * Tests the conversions between doubles and text that uses a comma as the decimal separator:
 * strict and lenient reading, general-format writing and its round trip, the cleaning of typed
 * input, and mask-based display. On bad text GetFloat yields 0 while UfcFloat throws AppError;
 * ValDouble gives 0 for foreign bytes and throws for malformed numbers. FormatFloatDigit depends
 * on the global aMaskDefault, so its fixture sets a known mask and restores the whole array after
 * each test.
 */
#include "floattext.h"

#include "apperror.h"
#include "extend.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

std::string show(const QByteArray &text)
{
    // Quotes make blanks and empty text visible in the failure trace.
    return "\"" + text.toStdString() + "\"";
}

TEST(FloatText, GetFloatAndUfcFloat)
{
    struct Case {
        QByteArray text;
        bool number;
        double value;
    };
    const Case cases[] = {
        {"12,5", true, 12.5},
        {" -0,25 ", true, -0.25},
        {"+3", true, 3},
        {",5", true, 0.5},
        {"7,", true, 7},
        {"1,5E-2", true, 0.015},
        {"1e+15", true, 1e15},
        {"abc", false, 0},
        {"12.5", false, 0},      // a point is a thousands point, not allowed
        {"1.234,5", false, 0},
        {"1,2,3", false, 0},
        {"   ", false, 0},
        {"-", false, 0},
        {"1e400", false, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(show(c.text));
        // GetFloat gives 0 for every case that is not a number, including text with a point and
        // 1e400, which overflows a double.
        EXPECT_EQ(GetFloat(c.text), c.value);
        if (c.number)
            EXPECT_EQ(UfcFloat(c.text), c.value);
        else
            EXPECT_THROW(UfcFloat(c.text), AppError);
    }
    // Empty text reads as 0 for both readers, not as an error.
    EXPECT_EQ(GetFloat(""), 0);
    EXPECT_EQ(UfcFloat(""), 0);
}

// The cases fit 15 significant digits, for example 1/3 and 2/3. The plain form is used from 0,0001
// up to 15 integer digits and the exponent form outside that range. Trailing zeros are dropped, -0
// writes "0", and NaN and infinities write an empty string.
TEST(FloatText, PutFloatGeneralFormat)
{
    struct Case {
        double value;
        QByteArray text;
    };
    const Case cases[] = {
        {0, "0"},
        {-0.0, "0"},
        {12.5, "12,5"},
        {-1234567.891, "-1234567,891"},
        {1e12, "1000000000000"},
        {123456789012345, "123456789012345"},  // 15 digits: still plain
        {1e15, "1e+15"},
        {-2.5e20, "-2,5e+20"},
        {0.0001, "0,0001"},
        {0.00001, "1e-05"},
        {-0.004, "-0,004"},
        {1.0 / 3, "0,333333333333333"},
        {2.0 / 3, "0,666666666666667"},
        {0.1 + 0.2, "0,3"},
        {std::numeric_limits<double>::quiet_NaN(), ""},
        {INFINITY, ""},
        {-INFINITY, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(PutFloat(c.value), c.text);
    }
}

// What PutFloat writes GetFloat reads back: exactly for values with up to
// 15 significant digits, and to the same text for any value.
TEST(FloatText, PutFloatReadsBack)
{
    // Each value has at most 15 significant digits, so writing it loses nothing and reading it
    // back must be exact.
    const double exact[] = {0.1, -123.456, 1e-7, 1.5e20, 9.87654321012345e-3,
                            999999999999999, -0.004, 1234567.891};
    for (const double value : exact) {
        SCOPED_TRACE(value);
        EXPECT_EQ(GetFloat(PutFloat(value)), value);
    }
    double value = 0.7071067811865476;
    // Each step multiplies by -7.3, so signs alternate and the magnitude nears 1e172 by step 200,
    // still inside double range. Rounding to 15 digits keeps the relative error below the 1e-14
    // tolerance.
    for (int i = 0; i < 200; ++i, value *= -7.3) {
        SCOPED_TRACE(value);
        const QByteArray text = PutFloat(value);
        // After one write the text is a fixed point: reading and writing it again changes nothing.
        EXPECT_EQ(PutFloat(GetFloat(text)), text);
        EXPECT_NEAR(GetFloat(text), value, std::fabs(value) * 1e-14);
    }
}

TEST(FloatText, ValDoubleTakesDigitsMinusAndCommaOnly)
{
    struct Case {
        QByteArray text;
        double value;
    };
    // Any byte outside digits, minus and comma (a plus, blank, point or exponent) yields 0 instead
    // of an exception.
    const Case cases[] = {
        {"12,5", 12.5},   {"-3", -3},     {"007", 7},   {"", 0},
        {"   ", 0},       {"12a", 0},     {"+3", 0},    {"12,5 ", 0},
        {"1.250,50", 0},  {"1e3", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(show(c.text));
        EXPECT_EQ(ValDouble(c.text), c.value);
    }
    // Made of the right characters and still not a number.
    for (const QByteArray text : {"1,2,3", "1-2", "-", ",", "--5"}) {
        SCOPED_TRACE(show(text));
        EXPECT_THROW(ValDouble(text), AppError);
    }
    // CtrlValue accepts a signed comma decimal and refuses a blank between digits.
    EXPECT_TRUE(CtrlValue("-12,5"));
    EXPECT_FALSE(CtrlValue("12 5"));
}

TEST(FloatText, FloatValueCleansATypedNumber)
{
    struct Case {
        QByteArray text;
        QByteArray clean;
    };
    // The cases expect "X", the second argument, when the text cannot become a single number.
    // Blanks are dropped, a point becomes a comma, a run of commas or a comma and point collapse
    // to one comma, a leading comma gains a 0, and operators and parentheses pass through.
    const Case cases[] = {
        {"1.234,5", "X"},      // the point becomes a second comma
        {"1 5", "15"},
        {",5", "0,5"},
        {". 5", "0,5"},
        {"1,5+2,5", "1,5+2,5"},
        {"(1,5)*(2,5)", "(1,5)*(2,5)"},
        {"1,,,,5", "1,5"},
        {"1,.5", "1,5"},
        {"1,5,5", "X"},
        {"1,5-2,5,5", "X"},
        {"", "X"},
        {"   ", "X"},
        {"-7", "-7"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(show(c.text));
        EXPECT_EQ(FloatValue(c.text, "X"), c.clean);
    }
}

TEST(FloatText, FormattaFloatWithMasks)
{
    struct Case {
        QByteArray mask, text;
        QByteArray mode2, mode1;
    };
    // Mode 2 groups thousands with a point and mode 1 with a blank. A zero, also one that reaches
    // zero only after rounding to the mask's decimals, gives a single blank; -0,004 survives only
    // under a three-decimal mask.
    const Case cases[] = {
        {"###,###,##0.00", "0", " ", " "},
        {"###,###,##0.00", "", " ", " "},
        {"###,###,##0.00", "1234,5", "1.234,50", "1 234,50"},
        {"###,###,##0.00", "1.234,5", "1.234,50", "1 234,50"},  // typed thousands points
        {"###,###,##0.00", "1000000000000", "1.000.000.000.000,00", "1 000 000 000 000,00"},
        {"###,###,##0.00", "-1234567,891", "-1.234.567,89", "-1 234 567,89"},
        {"###,###,##0.00", "0,004", " ", " "},       // zero once rounded
        {"###,###,##0.00", "-0,004", " ", " "},
        {"#,##0.000", "-0,004", "-0,004", "-0,004"},
        {"#,##0", "-1234567,891", "-1.234.568", "-1 234 568"},
        {"0", "2,5", "2", "2"},                        // ties to even
        {"0.00' m\xC2\xB2'", "-2,5", "-2,50 m\xC2\xB2", "-2,50 m\xC2\xB2"},
        {"0.00E+00", "1000000000000", "1,00E+12", "1,00E+12"},
        {"0.00E+00", "-0,004", "-4,00E-03", "-4,00E-03"},
        {"0.00E+00", "-1234567,891", "-1,23E+06", "-1,23E+06"},
        {"0.###E-0", "1234567,891", "1,235E6", "1,235E6"},
        {"00.0E+0", "0,000123", "12,3E-5", "12,3E-5"},
        {"0.00E+00", "0", " ", " "},
        // With no mask the number is written in the general format.
        {"", "1234,5", "1234,5", "1234,5"},
        {"", "-1234567,891", "-1234567,891", "-1234567,891"},
        {"", "1000000000000000", "1e+15", "1e+15"},
        {"", "0", " ", " "},
        // Signs alone and the evaluator's error answer.
        {"0.00", "-", "", ""},
        {"0.00", "+", "", ""},
        {"0.00", "ERRORE! Parentesi non bilanciate.", "ERRORE!", "ERRORE!"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(show(c.mask) + " " + show(c.text));
        // The same mask and text must differ between modes only in the thousands separator.
        EXPECT_EQ(FormattaFloat(c.mask, c.text, 2), c.mode2);
        EXPECT_EQ(FormattaFloat(c.mask, c.text, 1), c.mode1);
    }
    // Text that is neither a number nor the evaluator's error answer throws instead of formatting.
    EXPECT_THROW(FormattaFloat("0.00", "abc", 2), AppError);
    EXPECT_THROW(FormattaFloat("0.00", "1,2,3", 2), AppError);
}

// aMaskDefault is global and shared across tests. SetUp copies all 11 masks before changing index
// 2, and TearDown writes the copy back so later tests see the masks unchanged.
class FormatFloatDigitTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved = aMaskDefault;
        aMaskDefault[2] = "#,##0.00";
    }
    void TearDown() override { aMaskDefault = saved; }
    std::array<QByteArray, 11> saved;
};

TEST_F(FormatFloatDigitTest, CleansThenFormats)
{
    struct Case {
        QByteArray text;
        int index;
        QByteArray formatted;
    };
    // The cases expect empty text for indices 0, 11 and -1, and for input the cleaning turns into
    // something other than a plain number, such as "abc" or "1+2".
    const Case cases[] = {
        {"1234,5", 2, "1.234,50"},
        {"1234567", 2, "1.234.567,00"},   // thousands points stay
        {"-1234,5", 2, "-1.234,50"},
        {"+12", 2, "12,00"},
        {",5", 2, "0,50"},
        {"1 000", 2, "1.000,00"},
        {"1.234,5", 2, " "},              // refused by the cleaning: "0"
        {"0", 2, " "},
        {"abc", 2, ""},
        {"1+2", 2, ""},
        {"-", 2, ""},
        {"", 2, ""},
        {"  ", 2, ""},
        // A mask that was never set writes the general format.
        {"1234,5", 3, "1234,5"},
        {"-0,5", 3, "-0,5"},
        {"0", 3, " "},
        {"5", 0, ""},
        {"5", 11, ""},
        {"5", -1, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(show(c.text) + " " + std::to_string(c.index));
        EXPECT_EQ(FormatFloatDigit(c.text, c.index), c.formatted);
    }
}

} // namespace

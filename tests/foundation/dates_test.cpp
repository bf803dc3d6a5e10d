/*
 * Tests the date helpers over TDateTime, a double that counts days with 30 December 1899 as 0 and
 * the time of day as its fraction. Encoding and decoding must agree over the years 1 to 9999.
 * Values outside that range decode to 0/0/0 and count as the empty date. The tests also cover
 * checked and unchecked encoding, weekday and month names, the two fixed text forms, the
 * position-based parser CToD, and the helpers that choose between two dates.
 */
#include "dates.h"

#include "apperror.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct Ymd {
    uint16_t year, month, day;
};

// Ymd starts zeroed, so an expected 0/0/0 holds whether DecodeDate writes zeros or leaves the
// fields alone on a bad value.
Ymd decode(TDateTime date)
{
    Ymd d{};
    DecodeDate(date, d.year, d.month, d.day);
    return d;
}

TEST(Dates, EncodeAndDecodeAgree)
{
    struct Case {
        Ymd date;
        TDateTime value;
    };
    // Worked values: 1900-01-01 is 2, because 30 December 1899 is 0 and 31 December is 1. 2000 is
    // a leap century. -693593, 1 January of the year 1, is the lowest valid value, and 2958465 is
    // the highest.
    const Case cases[] = {
        {{1899, 12, 30}, 0},
        {{1900, 1, 1}, 2},
        {{2024, 1, 1}, 45292},
        {{2000, 2, 29}, 36585},
        {{1600, 3, 1}, -109511},
        {{1, 1, 1}, -693593},
        {{9999, 12, 31}, 2958465},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(EncodeDate(c.date.year, c.date.month, c.date.day), c.value);
        const Ymd d = decode(c.value);
        EXPECT_EQ(d.year, c.date.year);
        EXPECT_EQ(d.month, c.date.month);
        EXPECT_EQ(d.day, c.date.day);
    }
}

TEST(Dates, DecodeTakesTheDayOfTheValue)
{
    struct Case {
        TDateTime value;
        Ymd date;
    };
    // The integer part alone names the day. -1.25 is a time on 29 December 1899, not a day
    // earlier. -693594, 2958466 and NaN fall outside the valid range and decode to zeros.
    const Case cases[] = {
        {45292.75, {2024, 1, 1}},
        // The fraction of a negative value is a time of the same day.
        {-1.25, {1899, 12, 29}},
        {-0.5, {1899, 12, 30}},
        // A time a hair before midnight is the next day at the millisecond.
        {45292.999999999, {2024, 1, 2}},
        {-693593.5, {1, 1, 1}},
        {-693594, {0, 0, 0}},
        {-1e6, {0, 0, 0}},
        {2958466, {0, 0, 0}},
        {NAN, {0, 0, 0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.value);
        const Ymd d = decode(c.value);
        EXPECT_EQ(d.year, c.date.year);
        EXPECT_EQ(d.month, c.date.month);
        EXPECT_EQ(d.day, c.date.day);
        // YearNo, MonthNo and DayNo must agree with DecodeDate, including the zeros for an invalid
        // value.
        EXPECT_EQ(YearNo(c.value), c.date.year);
        EXPECT_EQ(MonthNo(c.value), c.date.month);
        EXPECT_EQ(DayNo(c.value), c.date.day);
    }
}

TEST(Dates, ImpossibleDatesAreRefused)
{
    // 1900 and 2100 are not leap years, being centuries not divisible by 400, while 2400 is. Years
    // 0 and 10000 lie outside 1 to 9999.
    const Ymd cases[] = {
        {2023, 2, 29}, {2024, 2, 30}, {2100, 2, 29}, {1900, 2, 29}, {2024, 4, 31},
        {2024, 13, 1}, {2024, 0, 1},  {2024, 1, 0},  {0, 1, 1},     {10000, 1, 1},
    };
    for (const Ymd &c : cases) {
        SCOPED_TRACE(std::to_string(c.year) + "-" + std::to_string(c.month) + "-"
                     + std::to_string(c.day));
        EXPECT_THROW(EncodeDate(c.year, c.month, c.day), AppError);
        // On failure TryEncodeDate leaves its output untouched, so the 7 placed there beforehand
        // survives.
        TDateTime untouched = 7;
        EXPECT_FALSE(TryEncodeDate(c.year, c.month, c.day, untouched));
        EXPECT_EQ(untouched, 7);
    }
    EXPECT_NO_THROW(EncodeDate(2400, 2, 29));
    EXPECT_NO_THROW(EncodeDate(2024, 2, 29));
}

TEST(Dates, WeekdayAndMonthNames)
{
    struct Case {
        TDateTime value;
        int dow;
        QByteArray dayName, monthName;
    };
    // Dow counts 1 for Sunday through 7 for Saturday, and the fraction is ignored, so 45296.9 is
    // still Friday. The names are in Italian.
    const Case cases[] = {
        {45292, 2, "Luned\xC3\xAC", "Gennaio"},      // 1 January 2024
        {45291, 1, "Domenica", "Dicembre"},           // 31 December 2023
        {45297, 7, "Sabato", "Gennaio"},              // 6 January 2024
        {45296.9, 6, "Venerd\xC3\xAC", "Gennaio"},
        {0, 7, "Sabato", "Dicembre"},                 // 30 December 1899
        {-693593, 2, "Luned\xC3\xAC", "Gennaio"},     // 1 January of the year 1
        {EncodeDate(2024, 7, 3), 4, "Mercoled\xC3\xAC", "Luglio"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(Dow(c.value), c.dow);
        EXPECT_EQ(CDow(c.value), c.dayName);
        EXPECT_EQ(CMonth(c.value), c.monthName);
    }
    // A value before the year 1 has no month name.
    EXPECT_EQ(CMonth(-693594), "");
}

TEST(Dates, DateTexts)
{
    struct Case {
        TDateTime value;
        QByteArray dtoc, dtos;
    };
    // DToC gives dd/mm/yyyy and DToS gives yyyymmdd, both with the year padded to four digits. An
    // invalid value gives zeros in the same shape.
    const Case cases[] = {
        {45292, "01/01/2024", "20240101"},
        {36585.5, "29/02/2000", "20000229"},
        {EncodeDate(23, 2, 1), "01/02/0023", "00230201"},
        {-693593, "01/01/0001", "00010101"},
        {-693594, "00/00/0000", "00000000"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(DToC(c.value), c.dtoc);
        EXPECT_EQ(DToS(c.value), c.dtos);
    }
}

TEST(Dates, CToDReadsFixedPositions)
{
    struct Case {
        QByteArray text;
        Ymd date;
    };
    const Case cases[] = {
        {"01/02/23", {23, 2, 1}},       // the year as it stands, not 2023
        {"31-12-99", {99, 12, 31}},     // separators are not looked at
        {" 1/ 2/ 3", {3, 2, 1}},        // leading blanks of a part
        {"01/02/2023", {20, 2, 1}},     // only positions 7 and 8
        {"29/02/24", {24, 2, 29}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(CToD(c.text), EncodeDate(c.date.year, c.date.month, c.date.day));
    }
}

TEST(Dates, CToDOfAnImpossibleDateThrows)
{
    // Parts that are not numbers, empty text, and dates that do not exist all throw AppError.
    const QByteArray cases[] = {
        "5/03/23",   // the day's part "5/" is no number
        "",
        "32/01/23",
        "29/02/23",
        "ab/cd/ef",
        "01/02/2 ",
        "00/00/00",
    };
    for (const QByteArray &text : cases) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_THROW(CToD(text), AppError);
    }
}

TEST(Dates, EmptyDateOnlyBeforeTheYearOne)
{
    struct Case {
        TDateTime value;
        bool empty;
    };
    // Only values below -693593 are empty. Day 0 and a time on the first valid day are not.
    const Case cases[] = {
        {0, false}, {-693593, false}, {-693593.5, false}, {45292, false},
        {-693594, true}, {-1e6, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(EmptyDate(c.value), c.empty);
    }
}

// 0.0 and -0.0 compare equal, so the sign bit shows that both MaxDate and MinDate return their
// second argument on a tie.
TEST(Dates, ChoicesGiveTheSecondOnATie)
{
    EXPECT_EQ(IifDate(true, 1, 2), 1);
    EXPECT_EQ(IifDate(false, 1, 2), 2);
    EXPECT_EQ(MaxDate(45292, 45291), 45292);
    EXPECT_EQ(MinDate(45292, 45291), 45291);
    EXPECT_TRUE(std::signbit(MaxDate(0.0, -0.0)));
    EXPECT_TRUE(std::signbit(MinDate(0.0, -0.0)));
}

} // namespace

/*
 * Checks the date helpers of holidays.h: the text forms UfcDataYYMMDD gives a date, IsFestivo on
 * ten fixed holidays, 4 October from 2026 and Easter Monday, Pasquetta's day-then-month key, and
 * IsDayWeek's weekday numbering. Easter Monday is tested on chosen years, then against a separate
 * Easter computation for every year from 1583 to 9999.
 */
#include "holidays.h"

#include <gtest/gtest.h>

namespace {

// Takes the date parts as uint16_t so the tables below can pass them straight to EncodeDate.
TDateTime day(uint16_t year, uint16_t month, uint16_t d)
{
    return EncodeDate(year, month, d);
}

TEST(Holidays, DateForQueries)
{
    // (10 × 60 + 30) / 1440 = 630 / 1440 = 0.4375 of a day, so the time is 10:30. This shows that
    // modes 0 and 1 replace it while mode 2 keeps it.
    const TDateTime morning = day(2024, 3, 5) + (10 * 60 + 30) / 1440.0;
    EXPECT_EQ(UfcDataYYMMDD(morning, 0), QByteArray("2024-03-05 00:00:00"));
    EXPECT_EQ(UfcDataYYMMDD(morning, 1), QByteArray("2024-03-05 23:59:59"));
    EXPECT_EQ(UfcDataYYMMDD(morning, 2), QByteArray("2024-03-05 10:30:00"));
    EXPECT_EQ(UfcDataYYMMDD(morning, 3), QByteArray("2024-03-05"));
    // A mode outside 0 to 2 gives the date alone, as mode 3 does.
    EXPECT_EQ(UfcDataYYMMDD(morning, -1), QByteArray("2024-03-05"));

    struct Case {
        TDateTime date;
        const char *text;
    };
    const Case cases[] = {
        {day(2024, 12, 31) + 86399 / 86400.0, "2024-12-31 23:59:59"},
        {day(2024, 12, 31) + 86399.6 / 86400.0, "2024-12-31 23:59:59"},  // seconds are cut
        {day(2024, 12, 31) + 0.9999999999, "2025-01-01 00:00:00"},       // rounds to the next day
        {day(987, 6, 7), "987-06-07 00:00:00"},                          // no leading zeros
        {-1.25, "1899-12-29 06:00:00"},  // the fraction of a date before 1900 is its time
    };
    for (const Case &c : cases)
        EXPECT_EQ(UfcDataYYMMDD(c.date, 2), QByteArray(c.text));
}

TEST(Holidays, FixedHolidays)
{
    struct Case {
        uint16_t month, day;
    };
    const Case holidays[] = {{1, 1}, {1, 6}, {4, 25}, {5, 1}, {6, 2},
                             {8, 15}, {11, 1}, {12, 8}, {12, 25}, {12, 26}};
    // Each date is taken at midday (+0.5), so a time within the day must not change the answer.
    for (const uint16_t year : {1950, 2024, 2025, 2026, 2100})
        for (const Case &c : holidays) {
            SCOPED_TRACE(year);
            SCOPED_TRACE(c.day);
            EXPECT_TRUE(IsFestivo(day(year, c.month, c.day) + 0.5));
        }

    // Checked in 2024 only. Each is a day next to a holiday or another plain working day.
    const Case workdays[] = {{12, 24}, {3, 25}, {1, 2}, {12, 27}, {8, 14}, {11, 2}, {6, 1}};
    for (const Case &c : workdays) {
        SCOPED_TRACE(c.day);
        EXPECT_FALSE(IsFestivo(day(2024, c.month, c.day)));
    }
}

TEST(Holidays, SaintFrancisFrom2026)
{
    EXPECT_FALSE(IsFestivo(day(2024, 10, 4)));
    EXPECT_FALSE(IsFestivo(day(2025, 10, 4)));
    EXPECT_TRUE(IsFestivo(day(2026, 10, 4)));
    EXPECT_TRUE(IsFestivo(day(2031, 10, 4)));
    EXPECT_FALSE(IsFestivo(day(2026, 10, 3)));
    EXPECT_FALSE(IsFestivo(day(2026, 10, 5)));
}

TEST(Holidays, EasterMonday)
{
    struct Case {
        uint16_t year, month, day;
    };
    const Case mondays[] = {
        {2024, 4, 1},   // Easter on 31 March: the Monday is in April
        {2013, 4, 1},  {2002, 4, 1},  {2016, 3, 28}, {2008, 3, 24}, {2011, 4, 25},
        {2025, 4, 21}, {2026, 4, 6},  {1818, 3, 23}, {2285, 3, 23}, {1943, 4, 26},
        {2038, 4, 26}, {1900, 4, 16}, {2000, 4, 24},
    };
    for (const Case &c : mondays) {
        SCOPED_TRACE(c.year);
        const TDateTime monday = day(c.year, c.month, c.day);
        EXPECT_TRUE(IsFestivo(monday));
        EXPECT_TRUE(IsDayWeek(monday, 2));
        // Easter Sunday is no holiday of its own (unless on 25 April).
        if (c.month == 3 || c.day < 24) {
            EXPECT_FALSE(IsFestivo(monday + 1));
            EXPECT_FALSE(IsFestivo(monday - 1));
        }
    }
    EXPECT_EQ(Pasquetta(2024), QByteArray("|0104|"));
    EXPECT_EQ(Pasquetta(2016), QByteArray("|2803|"));
}

// Easter Sunday by the anonymous Gregorian algorithm (Meeus, Jones,
// Butcher), written apart from the computus under test.
void easterSunday(int year, uint16_t &month, uint16_t &d)
{
    const int a = year % 19, b = year / 100, c = year % 100;
    const int e = b % 4, f = (b + 8) / 25, g = (b - f + 1) / 3;
    const int h = (19 * a + b - b / 4 - g + 15) % 30;
    const int i = c / 4, k = c % 4;
    const int l = (32 + 2 * e + 2 * i - h - k) % 7;
    const int m = (a + 11 * h + 22 * l) / 451;
    month = uint16_t((h + l - 7 * m + 114) / 31);
    d = uint16_t((h + l - 7 * m + 114) % 31 + 1);
}

TEST(Holidays, EasterMondayAgreesWithTheComputus)
{
    // 1583 is the first full year of the Gregorian calendar, which easterSunday assumes.
    for (int year = 1583; year <= 9999; ++year) {
        uint16_t month, d;
        easterSunday(year, month, d);
        const TDateTime monday = day(uint16_t(year), month, d) + 1;
        // Builds Pasquetta's key from DToC's day/month text. For 1 April 2024, "01/04" becomes
        // "0104", then "|0104|".
        const QByteArray key = '|' + DToC(monday).left(5).replace("/", "") + '|';
        if (Pasquetta(year) != key)
            ADD_FAILURE() << year << " " << Pasquetta(year).constData() << " " << key.constData();
    }
}

TEST(Holidays, DayOfTheWeek)
{
    // 1 January 2024 is a Monday (2), 7 January a Sunday (1) and 6 January a Saturday (7), so the
    // days run from Sunday as 1. Number 0 matches no day.
    EXPECT_TRUE(IsDayWeek(day(2024, 1, 1), 2));
    EXPECT_FALSE(IsDayWeek(day(2024, 1, 1), 1));
    EXPECT_TRUE(IsDayWeek(day(2024, 1, 7) + 0.9, 1));
    EXPECT_TRUE(IsDayWeek(day(2024, 1, 6), 7));
    EXPECT_FALSE(IsDayWeek(day(2024, 1, 6), 0));
}

} // namespace

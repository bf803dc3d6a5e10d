#include "holidays.h"

#include "clipunit.h"

#include <cmath>

namespace {

constexpr const char *FixedHolidays = "|0101|0601|2504|0105|0206|1508|0111|0812|2512|2612|";
// St Francis of Assisi, a national holiday again from 2026.
constexpr const char *SaintFrancis = "|0410|";
constexpr int SaintFrancisFrom = 2026;

// "|ddmm|"
QByteArray dayMonthKey(int day, int month)
{
    return '|' + StrZero(day, 2) + StrZero(month, 2) + '|';
}

// The time of day of a date in milliseconds; the fraction of a negative
// date is a time of that same day.
int64_t timeOfDay(TDateTime date)
{
    if (EmptyDate(date))
        return 0;
    return std::llround(std::fabs(date) * double(MSecsPerDay)) % MSecsPerDay;
}

} // namespace

QByteArray UfcDataYYMMDD(TDateTime date, int32_t mode)
{
    uint16_t year, month, day;
    DecodeDate(date, year, month, day);
    QByteArray text = QByteArray::number(year) + '-' + StrZero(month, 2) + '-' + StrZero(day, 2);
    switch (mode) {
    case 0:
        return text + " 00:00:00";
    case 1:
        return text + " 23:59:59";
    case 2: {
        const int64_t seconds = timeOfDay(date) / 1000;
        return text + ' ' + StrZero(seconds / 3600, 2) + ':' + StrZero(seconds / 60 % 60, 2) + ':'
            + StrZero(seconds % 60, 2);
    }
    default:
        return text;
    }
}

bool IsFestivo(TDateTime date)
{
    uint16_t year, month, day;
    DecodeDate(date, year, month, day);
    if (year == 0)
        return false;
    const QByteArray key = dayMonthKey(day, month);
    if (QByteArrayView(FixedHolidays).contains(key))
        return true;
    if (year >= SaintFrancisFrom && key == SaintFrancis)
        return true;
    return key == Pasquetta(year);
}

QByteArray Pasquetta(int32_t year)
{
    // Easter Sunday by the Gregorian computus in Oudin's form.
    const int32_t g = year % 19;
    const int32_t c = year / 100;
    const int32_t h = (c - c / 4 - (8 * c + 13) / 25 + 19 * g + 15) % 30;
    const int32_t i = h - (h / 28) * (1 - (29 / (h + 1)) * ((21 - g) / 11));
    const int32_t j = (year + year / 4 + i + 2 - c + c / 4) % 7;
    const int32_t l = i - j;
    int32_t month = 3 + (l + 40) / 44;
    int32_t day = l + 28 - 31 * (month / 4);

    // Easter Monday; Easter falls between 22 March and 25 April, so only
    // the end of March is crossed.
    ++day;
    if (month == 3 && day > 31) {
        month = 4;
        day = 1;
    }
    return dayMonthKey(day, month);
}

bool IsDayWeek(TDateTime date, uint16_t weekday)
{
    return Dow(date) == weekday;
}

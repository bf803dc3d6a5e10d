#pragma once

// Dates written for database queries, Italian public holidays and weekday
// tests.

#include "dates.h"

#include <QByteArray>
#include <cstdint>

// "yyyy-mm-dd" (the year without leading zeros) followed, by mode, by a
// blank and 0 "00:00:00", 1 "23:59:59", 2 the date's own time "hh:nn:ss";
// any other mode adds nothing.
QByteArray UfcDataYYMMDD(TDateTime date, int32_t mode);

// True for the national holidays on fixed dates (4 October from 2026 on)
// and for Easter Monday.
bool IsFestivo(TDateTime date);

// The key "|ddmm|" of the Easter Monday of a year (1 to 9999) of the
// Gregorian calendar.
QByteArray Pasquetta(int32_t year);

// True when the date falls on the weekday, 1 Sunday to 7 Saturday.
bool IsDayWeek(TDateTime date, uint16_t weekday);

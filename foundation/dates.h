#pragma once

// Dates as the program keeps them: a double counting days from
// 30 December 1899, the fraction being the time of day.

#include <QByteArray>
#include <QByteArrayView>
#include <cstdint>

using TDateTime = double;

inline constexpr int64_t MSecsPerDay = 86'400'000;

// Year, month and day of a date; all 0 for a value not greater than
// -693594 (before 1 January of the year 1), after 31 December 9999 or not
// a number. The time of day is rounded to the millisecond first.
void DecodeDate(TDateTime date, uint16_t &year, uint16_t &month, uint16_t &day);
// Throws AppError for an impossible date.
TDateTime EncodeDate(uint16_t year, uint16_t month, uint16_t day);
bool TryEncodeDate(uint16_t year, uint16_t month, uint16_t day, TDateTime &result);

QByteArray CDow(TDateTime date);
QByteArray CMonth(TDateTime date);
int Dow(TDateTime date);
uint8_t DayNo(TDateTime date);
uint16_t MonthNo(TDateTime date);
uint16_t YearNo(TDateTime date);
QByteArray DToC(TDateTime date);   // "dd/mm/yyyy"
QByteArray DToS(TDateTime date);   // "yyyymmdd"
TDateTime CToD(QByteArrayView text);
bool EmptyDate(TDateTime date);
TDateTime IifDate(bool flag, TDateTime a, TDateTime b);
TDateTime MaxDate(TDateTime a, TDateTime b);
TDateTime MinDate(TDateTime a, TDateTime b);

#include "dates.h"

#include "apperror.h"

#include <QString>

#include <cmath>
#include <cstdint>

namespace {

// Day numbers (days from 30 December 1899) of 1 January of the year 1 and
// of 31 December 9999.
constexpr int64_t FirstDay = -693'593;
constexpr int64_t LastDay = 2'958'465;
// Days from 1 January 1970 to 30 December 1899.
constexpr int64_t EpochOffset = -25'569;

// The day of a date value, the time of day rounded to the millisecond
// first (so 0.9999999999 is the next day). The fraction of a negative
// value is a time of that same day, not a step back.
int64_t dayNumber(TDateTime date)
{
    if (!std::isfinite(date) || std::fabs(date) > double(LastDay + 1))
        return FirstDay - 1;
    const double ms = date * double(MSecsPerDay);
    return int64_t(ms < 0 ? ms - 0.5 : ms + 0.5) / MSecsPerDay;
}

bool isLeap(int64_t y)
{
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int daysInMonth(int64_t y, int m)
{
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && isLeap(y) ? 29 : days[m - 1];
}

// Days from 1 January 1970 in the proleptic Gregorian calendar, and back.
int64_t daysFromCivil(int64_t y, int m, int d)
{
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void civilFromDays(int64_t z, int64_t &y, int &m, int &d)
{
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    d = int(doy - (153 * mp + 2) / 5 + 1);
    m = int(mp < 10 ? mp + 3 : mp - 9);
    y = yoe + era * 400 + (m <= 2);
}

QByteArray twoDigits(unsigned n)
{
    return QByteArray::number(n).rightJustified(2, '0');
}

// One part of a CToD text: leading blanks, then only digits; 0 otherwise.
uint16_t datePart(QByteArrayView text, qsizetype pos)
{
    QByteArrayView part = text.sliced(qMin(pos, text.size()));
    part = part.first(qMin<qsizetype>(2, part.size()));
    while (!part.isEmpty() && part.front() == ' ')
        part = part.sliced(1);
    if (part.isEmpty())
        return 0;
    uint16_t n = 0;
    for (char c : part) {
        if (c < '0' || c > '9')
            return 0;
        n = uint16_t(n * 10 + (c - '0'));
    }
    return n;
}

} // namespace

void DecodeDate(TDateTime date, uint16_t &year, uint16_t &month, uint16_t &day)
{
    const int64_t n = dayNumber(date);
    if (n < FirstDay || n > LastDay) {
        year = month = day = 0;
        return;
    }
    int64_t y;
    int m, d;
    civilFromDays(n + EpochOffset, y, m, d);
    year = uint16_t(y);
    month = uint16_t(m);
    day = uint16_t(d);
}

bool TryEncodeDate(uint16_t year, uint16_t month, uint16_t day, TDateTime &result)
{
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1
        || day > daysInMonth(year, month))
        return false;
    result = double(daysFromCivil(year, month, day) - EpochOffset);
    return true;
}

TDateTime EncodeDate(uint16_t year, uint16_t month, uint16_t day)
{
    TDateTime result;
    if (!TryEncodeDate(year, month, day, result))
        throw AppError(QStringLiteral("Data non valida: %1/%2/%3")
                           .arg(day, 2, 10, QLatin1Char('0'))
                           .arg(month, 2, 10, QLatin1Char('0'))
                           .arg(year, 4, 10, QLatin1Char('0')));
    return result;
}

QByteArray CDow(TDateTime date)
{
    static const char *const names[] = {"Domenica", "Lunedì", "Martedì", "Mercoledì",
                                        "Giovedì", "Venerdì", "Sabato"};
    return names[Dow(date) - 1];
}

QByteArray CMonth(TDateTime date)
{
    static const char *const names[] = {"Gennaio", "Febbraio", "Marzo", "Aprile",
                                        "Maggio", "Giugno", "Luglio", "Agosto",
                                        "Settembre", "Ottobre", "Novembre", "Dicembre"};
    const uint16_t month = MonthNo(date);
    return month == 0 ? QByteArray() : QByteArray(names[month - 1]);
}

int Dow(TDateTime date)
{
    // 1 January of the year 1 (day FirstDay) was a Monday.
    const int64_t offset = (dayNumber(date) - FirstDay + 1) % 7;
    return int(offset < 0 ? offset + 7 : offset) + 1;
}

uint8_t DayNo(TDateTime date)
{
    uint16_t y, m, d;
    DecodeDate(date, y, m, d);
    return uint8_t(d);
}

uint16_t MonthNo(TDateTime date)
{
    uint16_t y, m, d;
    DecodeDate(date, y, m, d);
    return m;
}

uint16_t YearNo(TDateTime date)
{
    uint16_t y, m, d;
    DecodeDate(date, y, m, d);
    return y;
}

QByteArray DToC(TDateTime date)
{
    uint16_t y, m, d;
    DecodeDate(date, y, m, d);
    return twoDigits(d) + '/' + twoDigits(m) + '/' + QByteArray::number(y).rightJustified(4, '0');
}

QByteArray DToS(TDateTime date)
{
    uint16_t y, m, d;
    DecodeDate(date, y, m, d);
    return QByteArray::number(y).rightJustified(4, '0') + twoDigits(m) + twoDigits(d);
}

TDateTime CToD(QByteArrayView text)
{
    // Day at positions 1-2, month at 4-5, year at 7-8; the separators
    // between them are not looked at. The year is taken as it stands.
    return EncodeDate(datePart(text, 6), datePart(text, 3), datePart(text, 0));
}

bool EmptyDate(TDateTime date)
{
    uint16_t y, m, d;
    DecodeDate(date, y, m, d);
    return y == 0 && m == 0 && d == 0;
}

TDateTime IifDate(bool flag, TDateTime a, TDateTime b)
{
    return flag ? a : b;
}

TDateTime MaxDate(TDateTime a, TDateTime b)
{
    return a > b ? a : b;
}

TDateTime MinDate(TDateTime a, TDateTime b)
{
    return a < b ? a : b;
}

#pragma once

// Amounts written in Italian words, as on a cheque or in a contract, and the
// four-digit year of a date.

#include "dates.h"

#include <QByteArray>
#include <array>
#include <cstdint>

// The words for the numbers 1 to 99: ANL[n - 1].
extern const std::array<const char *, 99> ANL;

// The integer part of `value` in words with its first letter upper-cased
// ("Milleduecentotrentaquattro"), followed, when `decimals` is not 0, by
// "/" and the hundredths of the value zero-filled to `decimals` digits
// ("/50"). The hundredths are rounded and not carried into the integer
// part: 5,999 gives "Cinque/100". Integer parts up to 999 999 999 999 in
// size are written; a larger one, not-a-number and infinities throw
// AppError.
QByteArray CifraLettere(double value, int32_t decimals);

// The year of a date as decimal text, from the last two digits of the year
// in the date's text and the century of the date's value divided by 365.
// Throws AppError for a value that is not a date from year 1 to 9999.
QByteArray CalcolaYear(TDateTime date);

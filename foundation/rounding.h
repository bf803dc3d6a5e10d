#pragma once

// Rounding to a count of decimals in three manners, and a few character
// routines kept for the maker's other programs.

#include <QByteArray>
#include <QByteArrayView>
#include <array>
#include <cstdint>

// Rounds a number text with "," as decimal separator half up on its written
// digits, as done by hand: the text is cut after `nDec` decimals and, when
// the next digit is 5 or more, one unit is added to the last kept digit,
// carrying as far as needed ("9,95" to one decimal gives "10,0"). With
// `nDec` 0 the result has no separator. A text without separator, with too
// few decimals or with `nDec` below 0 is returned as it stands. Throws
// AppError when a character read as a digit is not one.
QByteArray ArrotondaComeManu(QByteArrayView text, int16_t nDec);

// ArrotondaComeManu on the value written with 15 significant digits in
// fixed notation, read back as a number. Not-a-number and infinities are
// returned as they are.
double RoundThem(double value, int16_t nDec);

// Half away from zero: trunc(value * 10^nDec ± 0.5) / 10^nDec.
long double RoundThemOld(long double value, int32_t nDec);

// Half to even on the decimal digits, where a 5 followed by more digits
// rounds up only when what follows it (as a fraction of a tenth of the
// unit) exceeds `delta`; with `delta` 0 this is plain half to even
// (2.345 to two decimals gives 2.34, 2.3451 gives 2.35).
double RoundAbnt(double value, int16_t nDec, double delta);

// The code of a one-byte text; 0 for any other text and for the byte 0.
int Ascii(QByteArrayView text);

// Accented lower-case vowels written as vowel and apostrophe ("è" becomes
// "e'"); every other character, accented capitals included, is copied.
QByteArray TruncCharSpeciali(QByteArrayView text);

// The characters of the DOS code page 858 from the code 65 to the code 254
// as UTF-8 texts: ChrManu[code - 65].
extern const std::array<const char *, 190> ChrManu;

#pragma once

// Numbers shown and read with fixed separators, never the process locale:
// "," decimal and "." thousands for what the user sees, "." for what is
// stored. Round is half to even.

#include <QByteArray>
#include <QByteArrayView>
#include <cstdint>

// Round half to even, as the program's Round does everywhere.
double RoundHalfEven(double value);
int64_t RoundToInt(double value);

// Picture formatting of a number: "0" a digit always shown, "#" a digit
// shown when significant, "." the decimal position, "," thousands grouping
// in the integer part; up to three sections "positive;negative;zero"; text
// in quotes is copied as it stands. Output separators are "," decimal and
// "." thousands. FormatFloat("###,###,##0.00", 1234.5) gives "1.234,50".
// "E+" or "E-" (or "e+", "e-") followed by "0"s writes the number with an
// exponent: as many integer digits as the places before the point, the
// exponent with at least as many digits as those "0"s, its sign always
// with "E+" and only when negative with "E-": "0.00E+00" makes 12345 into
// "1,23E+04". An empty picture writes the number plainly, with up to 15
// significant digits and an exponent below 1e-4 and from 1e15 on.
QByteArray FormatFloat(QByteArrayView mask, double value);

// The picture of prices and percentages in the book.
inline constexpr const char *PricePicture = "###,###,##0.00";
QByteArray FormatPrice(double value);

// Strict readers: the whole text must be the number (leading blanks
// allowed, nothing after it). They return false and leave the result
// untouched otherwise.
bool StrToIntStrict(QByteArrayView text, int32_t &result);
bool StrToInt64Strict(QByteArrayView text, int64_t &result);
// decimalSep is "." for stored values and "," for what a user typed.
bool StrToFloatStrict(QByteArrayView text, double &result, char decimalSep = '.');

// Shortest text that reads back as the same double, with "." as decimal
// point ("12.5", "3", "1e+20"): how numbers are stored as text.
QByteArray FloatToStored(double value);

// The value with 15 significant digits, always in fixed notation and with
// "," as the decimal separator (-0,000123; 1230000000000000000): for the
// routines whose arithmetic works on the digits of a number's text.
QByteArray FloatToFixed(double value);

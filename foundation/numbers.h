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

#pragma once

// Numbers typed and read by the user in the Italian manner: "," decimal,
// "." thousands. Readers with and without tolerance, the cleaning of a
// typed number, and mask formatting that shows zero as a blank. Numbers
// are written with our own formatter (numbers.h), never the locale's.

#include <QByteArray>
#include <QByteArrayView>

// The text as a number; 0 for the empty text and for a text that is not a
// number.
double GetFloat(QByteArrayView text);
// The number in the general format: up to 15 significant digits, ","
// decimal, an exponent below 1e-4 and from 1e15 on ("1e+15"); the empty
// text for a value that is not finite.
QByteArray PutFloat(double value);
// Raises the AppError of a text that should have been a number.
[[noreturn]] void NotANumber(QByteArrayView text);
// 0 for the empty text, otherwise the text as a number; throws AppError
// for a text that is not a number, blanks only included.
double UfcFloat(QByteArrayView text);
// 0 for an empty or blank text and for a text with any character other
// than digits, "-" and ","; otherwise the text as a number, and AppError
// when it is still not one ("1,2,3", "1-2").
double ValDouble(QByteArrayView text);
// True when every character is a digit, "-" or ",".
bool CtrlValue(QByteArrayView text);
// A typed number or expression cleaned: blanks out, "." read as ",",
// repeated commas made one, "0" before a leading comma. The default for
// an empty or blank text and for two decimal commas in one number.
QByteArray FloatValue(QByteArrayView text, QByteArrayView defaultText);
// The number text (thousands points allowed) formatted with the mask for
// positive values, "-" and the mask for negative ones and one blank for
// zero; an empty mask writes the general format instead. Mode 1 turns the
// thousands points into blanks. "-" or "+" alone gives the empty text, an
// evaluator's "ERRORE!..." gives "ERRORE!"; a text that is not a number
// throws AppError.
QByteArray FormattaFloat(QByteArrayView mask, QByteArrayView text, int mode);
// The text cleaned with FloatValue and formatted with aMaskDefault[index];
// the empty text for a blank or non-numeric text and for an index outside
// 1 to 10.
QByteArray FormatFloatDigit(QByteArrayView text, int index);

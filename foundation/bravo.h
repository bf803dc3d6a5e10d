#pragma once

// An arithmetic expression typed the way a quantity is written in a
// measurement field: decimal comma, + - * / and ^, parentheses with
// implicit multiplication, and "@ERONE(a,b,c)m", the area of the triangle
// with sides a, b and c (Heron's formula) times the optional factor m.
//
// Within a group powers come first, then products and quotients, then sums
// and differences, each from left to right: 2^3^2 is 64, 8/2*2 is 8. A
// group's value is an operand even when negative (2*(-3), 3-(-2)); a sign
// at the start of a group, or between an operator and a group, applies to
// the power that follows, so (-2^2) is -4 like -2^2. Two operators in a
// row before a number are refused (2*-3). "()" counts as 1, ",5" as 0,5,
// and 2(3) or (2)(3) multiply.

#include <QByteArray>
#include <QByteArrayView>
#include <cstdint>

class QLineEdit;

// Longer texts are refused rather than worked.
inline constexpr int BravoMaxLength = 1000;

struct BravoResult {
    bool ok;         // false: text is the error message
    QByteArray text; // the value, or "ERRORE! ..."
};

// The value written with "," and rounded half up on its digits to
// `decimals` places (ArrotondaComeManu); "0" for an empty or blank text.
// The triangle form without a factor gives the area unrounded.
BravoResult Bravo(QByteArrayView text, int32_t decimals);

// The same answer as a text (value or message). When the answer is an
// error and showError is set, the edit box (when given) shows the text as
// passed followed by the message in brackets.
QByteArray Bravo(QByteArrayView text, int32_t decimals, bool showError, QLineEdit *editBox);

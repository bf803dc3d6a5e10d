#pragma once

// Italian fiscal code (codice fiscale) and VAT number (partita IVA): the
// parts of a fiscal code built from a person's data, its check letter, and
// the checks of a complete code or number. Texts are UTF-8 byte strings;
// upper-casing changes a to z only.

#include "dates.h"

#include <QByteArray>
#include <QByteArrayView>
#include <array>
#include <cstdint>

// Values of the letters A to Z in the odd positions (1, 3, ..., 15) of the
// published check-letter rule; a digit counts as the letter of the same
// rank (0 as A, 9 as J).
inline constexpr std::array<uint8_t, 26> SetDisp = {
    1, 0, 5, 7, 9, 13, 15, 17, 19, 21, 2, 4, 18, 20, 11, 3, 6, 8, 12, 14, 16, 10, 22, 25, 24, 23,
};

// Three letters of the surname: its consonants, then its vowels, then "X".
QByteArray ElaboraCognome(QByteArrayView surname);
// Three letters of the first name: with four or more consonants the first,
// third and fourth, otherwise as the surname.
QByteArray ElaboraNome(QByteArrayView name);

struct DataParts {
    QByteArray day;   // two digits; 40 added for sex "F"
    uint8_t month;    // 1 to 12: the caller turns it into the month letter
    QByteArray year;  // the last two digits of a four-digit year
};
// Any sex other than "F" (upper case) counts as male.
DataParts ElaboraData(char sex, TDateTime birth);

// The code with the check letter of its first 15 characters appended (a
// code already 16 long keeps its own 16th). A code whose first 15
// characters are not all letters and digits is returned unchanged.
QByteArray Completa(QByteArrayView code);

// Empty when the text is empty or valid; otherwise the message, which is
// also shown to the user.
QByteArray ControllaCF(QByteArrayView code);
QByteArray ControllaPIVA(QByteArrayView number);

/*
 * Builds the parts of an Italian fiscal code from a person's data and checks whole fiscal codes
 * and VAT numbers. Names are upper-cased, their consonants taken, and completePart pads the part
 * with vowels and then "X". checkLetter computes the check letter that both Completa and
 * ControllaCF use. The two checks return an empty text when the input is valid; otherwise report
 * shows the message and returns it.
 */
#include "fiscalcode.h"

#include "clipunit.h"
#include "global.h"
#include "notifier.h"

namespace {

// Only upper-case vowels count, so callers upper-case the text first.
bool isVowel(char c)
{
    return c == 'A' || c == 'E' || c == 'I' || c == 'O' || c == 'U';
}

// Every character but the blank and the vowels counts as a consonant: an
// apostrophe, a digit or a byte of an accented letter included.
bool isConsonant(char c)
{
    return c != ' ' && !isVowel(c);
}

bool isDigitChar(char c)
{
    return c >= '0' && c <= '9';
}

bool isLetterOrDigit(char c)
{
    return isDigitChar(c) || (c >= 'A' && c <= 'Z');
}

// Completes a part with the vowels of the (upper-cased) text and then "X".
QByteArray completePart(QByteArray part, const QByteArray &text)
{
    for (char c : text) {
        if (part.size() >= 3)
            break;
        if (isVowel(c))
            part.append(c);
    }
    while (part.size() < 3)
        part.append('X');
    return part;
}

// The check letter of the first 15 characters of an upper-cased code, or 0
// when they are not 15 letters and digits.
char checkLetter(const QByteArray &code)
{
    if (code.size() < 15)
        return 0;
    int sum = 0;
    for (int i = 0; i < 15; ++i) {
        const char c = code[i];
        if (!isLetterOrDigit(c))
            return 0;
        // Positions count from 1: index 0 is the odd position 1.
        const int rank = isDigitChar(c) ? c - '0' : c - 'A';
        // Odd positions weigh through SetDisp and even ones by rank: a "9" at index 0 adds
        // SetDisp[9] = 21, while at index 1 it adds 9.
        sum += i % 2 == 0 ? SetDisp[rank] : rank;
    }
    // The remainder picks the letter: a sum of 27 gives 'B'.
    return char('A' + sum % 26);
}

QByteArray report(const QByteArray &message)
{
    // Returning the message lets each check show it and hand it back in one step.
    notifier().Message(NameApp, QString::fromUtf8(message));
    return message;
}

} // namespace

QByteArray ElaboraCognome(QByteArrayView surname)
{
    const QByteArray text = Upper(surname);
    QByteArray part;
    for (char c : text) {
        if (part.size() >= 3)
            break;
        if (isConsonant(c))
            part.append(c);
    }
    // "ROSSI" gives "RSS"; "RE" has one consonant, then its vowel, then "X", giving "REX".
    return completePart(part, text);
}

QByteArray ElaboraNome(QByteArrayView name)
{
    const QByteArray text = Upper(name);
    QByteArray consonants;
    for (char c : text)
        if (isConsonant(c))
            consonants.append(c);
    QByteArray part = consonants;
    // "GIANFRANCO" has the consonants "GNFRNC", so it keeps the first, third and fourth: "GFR".
    if (consonants.size() >= 4)
        part = consonants.left(1) + consonants.mid(2, 2);
    return completePart(part, text);
}

DataParts ElaboraData(char sex, TDateTime birth)
{
    uint16_t year, month, day;
    DecodeDate(birth, year, month, day);
    // For sex "F", 40 is added to the day: a 15th becomes "55".
    return {StrZero(sex == 'F' ? day + 40 : day, 2), uint8_t(month), Substr(QByteArray::number(year), 3, 2)};
}

QByteArray Completa(QByteArrayView code)
{
    const char letter = checkLetter(Upper(code));
    if (letter == 0)
        return code.toByteArray();
    // A code that is already 16 long becomes 17 with the letter, and the cut drops that letter
    // again.
    return LeftStr(code.toByteArray() + letter, 16);
}

QByteArray ControllaCF(QByteArrayView code)
{
    const QByteArray cr2 = "\r\r";
    if (code.isEmpty())
        return {};
    if (code.size() != 16)
        return report("La lunghezza del codice fiscale non è corretta: " + code.toByteArray() + cr2
                      + "Il codice fiscale dovrebbe essere lungo esattamente 16 caratteri.");
    const QByteArray upper = Upper(code);
    for (char c : upper)
        if (!isLetterOrDigit(c))
            return report("Il codice fiscale contiene dei caratteri non validi: " + code.toByteArray() + cr2
                          + "I soli caratteri validi sono le lettere e le cifre.");
    // Every character was checked above, so checkLetter cannot return 0 here.
    if (checkLetter(upper) != upper[15])
        return report("Il codice fiscale non è corretto: " + code.toByteArray() + cr2
                      + "Il codice di controllo non corrisponde.");
    return {};
}

QByteArray ControllaPIVA(QByteArrayView number)
{
    if (number.isEmpty())
        return {};
    if (number.size() != 11)
        return report("La lunghezza della partita IVA non è corretta: "
                      "la partita IVA dovrebbe essere lunga esattamente 11 caratteri.");
    for (char c : number)
        if (!isDigitChar(c))
            return report("La partita IVA contiene dei caratteri non ammessi: "
                          "la partita IVA dovrebbe contenere solo cifre.");
    int sum = 0;
    for (int i = 0; i < 10; ++i) {
        const int digit = number[i] - '0';
        // Index 1, 3, ... holds the even positions 2, 4, ...
        const int doubled = 2 * digit;
        // At even positions a doubled digit above 9 loses 9: a 7 counts as 14 - 9 = 5.
        sum += i % 2 == 0 ? digit : doubled > 9 ? doubled - 9 : doubled;
    }
    // A sum of 23 expects the check digit 7, and a sum of 30 expects 0.
    if ((10 - sum % 10) % 10 != number[10] - '0')
        return report("La partita IVA non è valida: il codice di controllo non corrisponde.");
    return {};
}

/*
 * Tests the fiscal code and VAT number routines against reference checks written out separately in
 * this file: a table-driven check letter over the first 15 characters and a Luhn sum over eleven
 * digits. The surname, name and date helpers are tested one at a time. Their outputs are then
 * chained into 15-character codes, which Completa must finish with the reference letter and
 * ControllaCF must accept. Each test holds a FakeNotifier and expects valid input to leave its
 * shown list empty, while each refused input adds exactly one message.
 */
#include "fiscalcode.h"

#include "dates.h"
#include "global.h"

#include "../fakenotifier.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// The check letter worked out from the published tables, written out on
// their own: the odd positions (1, 3, ..., 15) and the even ones (2, ...,
// 14), each listing the digits and the letters separately.
char referenceCheckLetter(const QByteArray &code15)
{
    // Both maps hold only digits and upper-case A to Z, so any other byte makes at() throw
    // std::out_of_range; callers must pass upper-case codes.
    static const std::map<char, int> odd = {
        {'0', 1},  {'1', 0},  {'2', 5},  {'3', 7},  {'4', 9},  {'5', 13}, {'6', 15}, {'7', 17}, {'8', 19},
        {'9', 21}, {'A', 1},  {'B', 0},  {'C', 5},  {'D', 7},  {'E', 9},  {'F', 13}, {'G', 15}, {'H', 17},
        {'I', 19}, {'J', 21}, {'K', 2},  {'L', 4},  {'M', 18}, {'N', 20}, {'O', 11}, {'P', 3},  {'Q', 6},
        {'R', 8},  {'S', 12}, {'T', 14}, {'U', 16}, {'V', 10}, {'W', 22}, {'X', 25}, {'Y', 24}, {'Z', 23},
    };
    static const std::map<char, int> even = {
        {'0', 0},  {'1', 1},  {'2', 2},  {'3', 3},  {'4', 4},  {'5', 5},  {'6', 6},  {'7', 7},  {'8', 8},
        {'9', 9},  {'A', 0},  {'B', 1},  {'C', 2},  {'D', 3},  {'E', 4},  {'F', 5},  {'G', 6},  {'H', 7},
        {'I', 8},  {'J', 9},  {'K', 10}, {'L', 11}, {'M', 12}, {'N', 13}, {'O', 14}, {'P', 15}, {'Q', 16},
        {'R', 17}, {'S', 18}, {'T', 19}, {'U', 20}, {'V', 21}, {'W', 22}, {'X', 23}, {'Y', 24}, {'Z', 25},
    };
    int sum = 0;
    // Positions count from 1, so index 0 is odd. Only the first 15 bytes are read, which lets a
    // full 16-character code be passed. For RSSMRA85T10A562 the odd positions sum to 80 and the
    // even ones to 42; 122 % 26 = 18 gives S, the letter of the published Rossi code.
    for (int position = 1; position <= 15; ++position) {
        const char c = code15[position - 1];
        sum += position % 2 == 1 ? odd.at(c) : even.at(c);
    }
    return "ABCDEFGHIJKLMNOPQRSTUVWXYZ"[sum % 26];
}

// The Luhn check over all eleven digits, counted from the right.
bool referenceVatValid(const QByteArray &number)
{
    int sum = 0;
    // For 12345678903 the doubled digits 0, 8, 6, 4, 2 become 0, 7, 3, 8, 4 and the total is 50,
    // so it passes; ending in 1 instead gives 48 and fails, as the Messages test expects.
    for (int fromRight = 0; fromRight < number.size(); ++fromRight) {
        int digit = number[number.size() - 1 - fromRight] - '0';
        if (fromRight % 2 == 1) {
            digit *= 2;
            // A doubled digit is at most 18, so adding its two digits (16 gives 7) equals
            // subtracting 9.
            if (digit > 9)
                digit = digit / 10 + digit % 10;
        }
        sum += digit;
    }
    return sum % 10 == 0;
}

QByteArray monthLetter(int month)
{
    // Month must lie in 1 to 12; month 12 picks T, the letter seen in the Rossi code.
    return QByteArray(1, "ABCDEHLMPRST"[month - 1]);
}

// The cases expect three upper-case bytes: consonants first, then vowels, then X padding, so Fo
// gives F, O, X.
TEST(FiscalCode, SurnamePart)
{
    struct Case {
        const char *surname, *part;
    };
    const Case cases[] = {
        {"Rossi", "RSS"},
        {"Bianchi", "BNC"},
        {"Fo", "FOX"},
        {"De Luca", "DLC"},    // the blank is skipped
        {"rea", "REA"},        // lower-case vowels count as well as consonants
        {"Oi", "OIX"},
        {"D'Angelo", "D'N"},   // an apostrophe counts as a consonant
        {"Li", "LIX"},
        {"", "XXX"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ElaboraCognome(c.surname), QByteArray(c.part)) << c.surname;
}

// With four or more consonants the cases expect the first, third and fourth; with fewer,
// consonants then vowels then X, so Ugo gives G, U, O.
TEST(FiscalCode, NamePart)
{
    struct Case {
        const char *name, *part;
    };
    const Case cases[] = {
        {"Gianfranco", "GFR"}, // six consonants: the first, third and fourth
        {"Anna Maria", "NMR"}, // four consonants
        {"Marco", "MRC"},      // three consonants: all of them
        {"Matteo", "MTT"},
        {"Mario", "MRA"},
        {"luca", "LCU"},
        {"Ugo", "GUO"},
        {"Ia", "IAX"},
        {"", "XXX"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ElaboraNome(c.name), QByteArray(c.part)) << c.name;
}

TEST(FiscalCode, DateParts)
{
    struct Case {
        char sex;
        uint16_t year, month, day;
        const char *dayPart;
        const char *yearPart;
    };
    const Case cases[] = {
        {'M', 1985, 12, 10, "10", "85"},
        {'F', 1990, 3, 5, "45", "90"},
        {'f', 1990, 3, 5, "05", "90"}, // only an upper-case F counts as female
        {'F', 1975, 7, 31, "71", "75"},
        {'M', 2001, 1, 5, "05", "01"},
        {'X', 1900, 2, 28, "28", "00"},
    };
    for (const Case &c : cases) {
        // The cases expect a female day raised by 40 (5 March gives 45), every day written with
        // two digits, the year cut to its last two digits and the month kept as a number.
        const DataParts parts = ElaboraData(c.sex, EncodeDate(c.year, c.month, c.day));
        EXPECT_EQ(parts.day, QByteArray(c.dayPart)) << c.sex << c.year;
        EXPECT_EQ(parts.month, c.month);
        EXPECT_EQ(parts.year, QByteArray(c.yearPart));
    }
}

TEST(FiscalCode, CodesBuiltFromPersonsGetTheReferenceCheckLetter)
{
    struct Person {
        const char *surname, *name;
        char sex;
        uint16_t year, month, day;
        const char *place;
        const char *code; // the full code, where published
    };
    const Person persons[] = {
        {"Rossi", "Mario", 'M', 1985, 12, 10, "A562", "RSSMRA85T10A562S"},
        {"Moretti", "Matteo", 'M', 1925, 4, 9, "F205", "MRTMTT25D09F205Z"},
        {"Bianchi", "Giovanna", 'F', 1980, 1, 1, "H501", nullptr},
        {"Fo", "Ugo", 'M', 1999, 8, 31, "L219", nullptr},
        {"De Luca", "Anna Maria", 'F', 2004, 2, 29, "G273", nullptr},
        {"Verdi", "Giuseppe", 'M', 1913, 10, 10, "B293", nullptr},
        {"Esposito", "Gianfranco", 'M', 1961, 6, 15, "F839", nullptr},
        {"rea", "ia", 'F', 2010, 11, 3, "Z404", nullptr},
    };
    // Created before the loop, so every code built below must pass ControllaCF without a single
    // message.
    FakeNotifier fake;
    for (const Person &p : persons) {
        SCOPED_TRACE(p.surname);
        const DataParts date = ElaboraData(p.sex, EncodeDate(p.year, p.month, p.day));
        // Three surname, three name, two year, one month, two day and four place bytes make 15.
        const QByteArray code15 = ElaboraCognome(p.surname) + ElaboraNome(p.name) + date.year
                                  + monthLetter(date.month) + date.day + p.place;
        // Stops the row early, because Completa returns a code of any other length unchanged
        // instead of adding a letter.
        ASSERT_EQ(code15.size(), 15);
        const QByteArray code = Completa(code15);
        EXPECT_EQ(code, code15 + referenceCheckLetter(code15));
        if (p.code) {
            EXPECT_EQ(code, QByteArray(p.code));
        }
        EXPECT_EQ(ControllaCF(code), QByteArray());
    }
    EXPECT_TRUE(fake.shown.isEmpty());
}

// 15 positions times 36 symbols give 540 variants. An even index i is an odd position, so every
// table entry is reached through both maps; ASSERT ends at the first mismatch instead of flooding
// the output.
TEST(FiscalCode, CheckLetterAgreesWithTheReferenceOnEveryCharacter)
{
    // Each letter and digit in each of the 15 positions, over a valid base.
    const QByteArray base = "RSSMRA85T10A562";
    const QByteArray symbols = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    FakeNotifier fake;
    for (int i = 0; i < 15; ++i)
        for (char s : symbols) {
            QByteArray code15 = base;
            code15[i] = s;
            const char expected = referenceCheckLetter(code15);
            ASSERT_EQ(Completa(code15), code15 + expected) << code15.constData();
            ASSERT_EQ(ControllaCF(code15 + expected), QByteArray()) << code15.constData();
        }
    EXPECT_TRUE(fake.shown.isEmpty());
}

TEST(FiscalCode, OmocodeCodesAreChecked)
{
    // Homonymous codes replace digits, from the right, with L M N P Q R S T U V.
    const QByteArray omocodes[] = {"RSSMRA85T10A56NS", "RSSMRA85T10A5SNS", "RSSMRAURTMLARSNS"};
    FakeNotifier fake;
    for (const QByteArray &o : omocodes) {
        // Each o is 16 long, but the reference reads only its first 15, so the expected letter is
        // computed afresh instead of taken from o.
        const QByteArray code = o.left(15) + referenceCheckLetter(o);
        EXPECT_EQ(Completa(o.left(15)), code);
        EXPECT_EQ(ControllaCF(code), QByteArray()) << code.constData();
    }
    EXPECT_TRUE(fake.shown.isEmpty());
}

TEST(FiscalCode, CompletaKeepsTheCodeAsPassed)
{
    // Lower-case input is accepted and kept as passed, and the appended check letter is upper
    // case.
    EXPECT_EQ(Completa("rssmra85t10a562"), QByteArray("rssmra85t10a562S"));
    EXPECT_EQ(Completa("RSSMRA85T10A562X"), QByteArray("RSSMRA85T10A562X")); // 16 already
    EXPECT_EQ(Completa("RSSMRA85T10A56"), QByteArray("RSSMRA85T10A56"));     // too short
    EXPECT_EQ(Completa("RSSMRA85T10-562"), QByteArray("RSSMRA85T10-562"));   // not a letter or digit
}

TEST(FiscalCode, ControllaCFMessages)
{
    // Two carriage returns separate the headline, which quotes the code, from the explanation.
    const QByteArray cr2 = "\r\r";
    struct Case {
        QByteArray code, message;
    };
    const Case cases[] = {
        {"", ""},
        {"RSSMRA85T10A562S", ""},
        {"rssmra85t10a562s", ""}, // lower case is valid
        {"RSSMRA85T10A562",
         "La lunghezza del codice fiscale non è corretta: RSSMRA85T10A562" + cr2
             + "Il codice fiscale dovrebbe essere lungo esattamente 16 caratteri."},
        {"rssmra85t10a562sx",
         "La lunghezza del codice fiscale non è corretta: rssmra85t10a562sx" + cr2
             + "Il codice fiscale dovrebbe essere lungo esattamente 16 caratteri."},
        {"rssmra85t10a562 ",
         "Il codice fiscale contiene dei caratteri non validi: rssmra85t10a562 " + cr2
             + "I soli caratteri validi sono le lettere e le cifre."},
        {"RSSMRà5T10A562S", // 16 bytes, one letter outside A to Z
         "Il codice fiscale contiene dei caratteri non validi: RSSMRà5T10A562S" + cr2
             + "I soli caratteri validi sono le lettere e le cifre."},
        {"rssmra85t10a562t",
         "Il codice fiscale non è corretto: rssmra85t10a562t" + cr2 + "Il codice di controllo non corrisponde."},
        {"RSSMRA85T10A562Z",
         "Il codice fiscale non è corretto: RSSMRA85T10A562Z" + cr2 + "Il codice di controllo non corrisponde."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code.constData());
        FakeNotifier fake;
        EXPECT_EQ(ControllaCF(c.code), c.message);
        // A returned message must equal the single notice shown, titled with NameApp; an empty
        // code, like a valid one, shows nothing.
        if (c.message.isEmpty()) {
            EXPECT_TRUE(fake.shown.isEmpty());
        } else {
            ASSERT_EQ(fake.shown.size(), 1);
            EXPECT_EQ(fake.shown[0].kind, FakeNotifier::Kind::Message);
            EXPECT_EQ(fake.shown[0].title, NameApp);
            EXPECT_EQ(fake.shown[0].text, QString::fromUtf8(c.message));
        }
    }
}

TEST(FiscalCode, EveryWrongCheckLetterIsRefused)
{
    const QByteArray code15 = "MRTMTT25D09F205";
    FakeNotifier fake;
    // Of the 26 letters exactly one matches the reference, so 25 are refused, each adding one
    // notice to fake.
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        const bool right = letter == referenceCheckLetter(code15);
        EXPECT_EQ(ControllaCF(code15 + letter).isEmpty(), right) << letter;
    }
    EXPECT_EQ(fake.shown.size(), 25);
}

// Eight prefixes times ten last digits make 80 numbers. Luhn accepts exactly one last digit per
// prefix, so 8 pass and 8 * 9 = 72 notices are shown.
TEST(VatNumber, CheckDigitAgreesWithLuhn)
{
    // For each prefix every last digit is tried: exactly the Luhn one passes.
    const QByteArray prefixes[] = {"0000000000", "1234567890", "0114460100", "9999999999",
                                   "0080587015", "1000000000", "0246813579", "5555555555"};
    FakeNotifier fake;
    int valid = 0;
    for (const QByteArray &prefix : prefixes)
        for (char last = '0'; last <= '9'; ++last) {
            const QByteArray number = prefix + last;
            const bool expected = referenceVatValid(number);
            valid += expected;
            EXPECT_EQ(ControllaPIVA(number).isEmpty(), expected) << number.constData();
        }
    EXPECT_EQ(valid, 8);
    EXPECT_EQ(fake.shown.size(), 8 * 9);
}

TEST(VatNumber, Messages)
{
    // VAT messages fit on one line, joined by a colon instead of carriage returns, and the notice
    // title is not checked.
    const QByteArray length = "La lunghezza della partita IVA non è corretta: "
                              "la partita IVA dovrebbe essere lunga esattamente 11 caratteri.";
    const QByteArray chars = "La partita IVA contiene dei caratteri non ammessi: "
                             "la partita IVA dovrebbe contenere solo cifre.";
    const QByteArray check = "La partita IVA non è valida: il codice di controllo non corrisponde.";
    struct Case {
        QByteArray number, message;
    };
    const Case cases[] = {
        {"", ""},
        {"00000000000", ""},
        {"12345678903", ""},
        {"0000000000", length},
        {"000000000000", length},
        {"1234567890A", chars},
        {"12345 78903", chars},
        {"12345678901", check},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.number.constData());
        FakeNotifier fake;
        EXPECT_EQ(ControllaPIVA(c.number), c.message);
        if (c.message.isEmpty()) {
            EXPECT_TRUE(fake.shown.isEmpty());
        } else {
            ASSERT_EQ(fake.shown.size(), 1);
            EXPECT_EQ(fake.shown[0].kind, FakeNotifier::Kind::Message);
            EXPECT_EQ(fake.shown[0].text, QString::fromUtf8(c.message));
        }
    }
}

} // namespace

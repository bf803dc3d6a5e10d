/*
 * Tests CifraLettere, which writes an amount in words with its decimal part after a slash, and
 * CalcolaYear, which gives the year of a date as text. The table pins the elision of vowels and
 * the special forms of one. The loops check how groups join for every n from 2 to 999, and that no
 * tens word keeps its vowel up to 99,999. Amounts needing a fifth group, NaN, infinities and
 * values beyond the calendar throw AppError.
 */
#include "numberwords.h"

#include "apperror.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

TEST(NumberWords, AmountsInWords)
{
    struct Case {
        double value;
        int32_t decimals;
        const char *words;
    };
    // decimals sets the digits after the slash, and 0 shows none. Both 1 and -1 still give two
    // digits, as 12.3 gives "/30".
    const Case cases[] = {
        {0, 0, "Zero"},
        {7, 0, "Sette"},
        {7, 3, "Sette/000"},
        {1234.5, 2, "Milleduecentotrentaquattro/50"},
        {1001, 0, "Milleuno"},
        {21000, 0, "Ventunomila"},
        {2'000'000, 0, "Duemilioni"},
        {1'000'000, 0, "Unmilione"},
        {100, 0, "Cento"},
        {17, 0, "Diciasette"},
        {1, 0, "Uno"},
        {11, 0, "Undici"},
        {19, 0, "Diciannove"},
        // The tens lose their vowel before "uno" and "otto" only.
        {21, 0, "Ventuno"},
        {23, 0, "Ventitre"},
        {28, 0, "Ventotto"},
        {38, 0, "Trentotto"},
        {41, 0, "Quarantuno"},
        {99, 0, "Novantanove"},
        // The hundred loses its "o" before an 8 after 2 to 9 hundreds only.
        {108, 0, "Centootto"},
        {180, 0, "Centoottanta"},
        {208, 0, "Duecentotto"},
        {280, 0, "Duecentottanta"},
        {888, 0, "Ottocentottantotto"},
        {800, 0, "Ottocento"},
        {101, 0, "Centouno"},
        {110, 0, "Centodieci"},
        {305, 0, "Trecentocinque"},
        {1000, 0, "Mille"},
        {1100, 0, "Millecento"},
        {2000, 0, "Duemila"},
        {11000, 0, "Undicimila"},
        {100'000, 0, "Centomila"},
        {118'000, 0, "Centodiciottomila"},
        {1'001'000, 0, "Unmilioneunomila"},
        {1'000'001, 0, "Unmilioneuno"},
        {1'000'000'000, 0, "Unmiliardo"},
        {1'000'000'001, 0, "Unmiliardouno"},
        {2'147'483'647, 0,
         "Duemiliardicentoquarantasettemilioniquattrocentottantatremilaseicentoquarantasette"},
        // Beyond 32 bits, up to the four groups.
        {3'000'000'000, 0, "Tremiliardi"},
        {999'999'999'999, 0,
         "Novecentonovantanovemiliardinovecentonovantanovemilioni"
         "novecentonovantanovemilanovecentonovantanove"},
        {-1'000'000, 0, "Menounmilione"},
        // Hundredths: rounded, zero-filled, never carried.
        {-5.05, 2, "Menocinque/05"},
        {-5.25, 2, "Menocinque/25"},
        {-0.5, 2, "Zero/50"},
        {5.999, 2, "Cinque/100"},
        {12.3, 1, "Dodici/30"},
        {12.3, -1, "Dodici/30"},
        {999'999'999'999.99, 2,
         "Novecentonovantanovemiliardinovecentonovantanovemilioni"
         "novecentonovantanovemilanovecentonovantanove/99"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(CifraLettere(c.value, c.decimals), QByteArray(c.words));
    }
}

QByteArray lowered(QByteArray words)
{
    // This lowers the first letter, assumed to be an ASCII capital, so the words can follow
    // another word.
    words[0] = char(words[0] - 'A' + 'a');
    return words;
}

TEST(NumberWords, GroupsJoinTheirWords)
{
    // n starts at 2 because one takes its own forms, such as "Mille", "Unmilione" and
    // "Unmiliardo".
    for (int n = 2; n <= 999; ++n) {
        SCOPED_TRACE(n);
        const QByteArray words = CifraLettere(n, 0);
        EXPECT_EQ(CifraLettere(n * 1000.0, 0), words + "mila");
        EXPECT_EQ(CifraLettere(n * 1e6, 0), words + "milioni");
        EXPECT_EQ(CifraLettere(n * 1e9, 0), words + "miliardi");
        // 7000 + n checks that the lower group is appended after the thousands.
        EXPECT_EQ(CifraLettere(7000.0 + n, 0), "Settemila" + lowered(words));
        EXPECT_EQ(CifraLettere(-n, 0), "Meno" + lowered(words));
    }
}

TEST(NumberWords, NoTensWordKeepsItsVowelBeforeUnoOrOtto)
{
    for (int n = 1; n <= 99'999; ++n) {
        const QByteArray words = CifraLettere(n, 0);
        for (const char *wrong : {"ntiuno", "ntauno", "ntiotto", "ntaotto"})
            if (words.contains(wrong))
                ADD_FAILURE() << n << " " << words.constData();
    }
}

TEST(NumberWords, RefusesWhatTheGroupsCannotHold)
{
    // 1e12 is the first value that would need a fifth group of three digits.
    const double refused[] = {
        1e12, -1e12, 1e300,
        std::numeric_limits<double>::quiet_NaN(),
        std::numeric_limits<double>::infinity(),
        -std::numeric_limits<double>::infinity(),
    };
    for (const double value : refused) {
        SCOPED_TRACE(value);
        EXPECT_THROW(CifraLettere(value, 2), AppError);
    }
}

TEST(NumberWords, YearOfADate)
{
    struct Case {
        uint16_t year, month, day;
    };
    const Case cases[] = {
        {2024, 3, 15}, {2000, 1, 1},  {1999, 12, 31}, {2000, 12, 31}, {2001, 1, 1},
        {1900, 1, 1},  {1899, 12, 30}, {2099, 12, 31}, {2100, 1, 1},  {2100, 7, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.year);
        // The 0.75 adds a fractional part, which must not change the year.
        EXPECT_EQ(CalcolaYear(EncodeDate(c.year, c.month, c.day) + 0.75),
                  QByteArray::number(c.year));
    }
    // Every day of the calendar gives its own year, also far from today,
    // where an estimate of 365-day years would miss the century.
    const TDateTime last = EncodeDate(9999, 12, 31);
    // Stepping by 7 days still reaches every year from 1 to 9999 while keeping the loop short.
    // YearNo gives the expected year.
    for (TDateTime date = EncodeDate(1, 1, 1); date <= last; date += 7) {
        const QByteArray year = QByteArray::number(YearNo(date));
        if (CalcolaYear(date) != year)
            ADD_FAILURE() << DToC(date).constData() << " " << CalcolaYear(date).constData();
    }
}

TEST(NumberWords, YearOfNoDateIsRefused)
{
    EXPECT_THROW(CalcolaYear(std::numeric_limits<double>::quiet_NaN()), AppError);
    // 1e9 lies beyond the last date the calendar loop reaches.
    EXPECT_THROW(CalcolaYear(1e9), AppError);
}

} // namespace

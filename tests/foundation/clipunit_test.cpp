/*
 * Tests the text, number and file helpers of clipunit, which treat a QByteArray as raw bytes.
 * Positions and lengths count bytes from 1, only ASCII blanks and letters get special treatment,
 * and cuts that would split a UTF-8 character move back to that character's start. Most tests run
 * a table of cases under SCOPED_TRACE, which names the input, so a failure shows the row that
 * broke. The last tests cover the Iif, Max and Min variants, deleting a file, and free space by
 * drive number.
 */
#include "clipunit.h"

#include <QDir>
#include <QFile>
#include <QStorageInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace {

// "caffè": the last character takes bytes 5 and 6.
const QByteArray Caffe = "caff\xC3\xA8";
const QByteArray EGrave = "\xC3\xA8";

// Trim and RTrim drop only trailing ASCII blanks, LTrim only leading ones, and AllTrim both. Tabs,
// newlines and multibyte characters stay, so a text framed by them comes back unchanged.
TEST(ClipText, TrimsOnlyBlanksAtTheirEnd)
{
    struct Case {
        QByteArray text, trimmed, leftTrimmed, allTrimmed;
    };
    const Case cases[] = {
        {"  a  ", "  a", "a  ", "a"},
        {" a b ", " a b", "a b ", "a b"},
        {"", "", "", ""},
        {"   ", "", "", ""},
        {"a\t", "a\t", "a\t", "a\t"},
        {"a\n ", "a\n", "a\n ", "a\n"},
        {"\xC2\xA0" "a\xC2\xA0", "\xC2\xA0" "a\xC2\xA0", "\xC2\xA0" "a\xC2\xA0", "\xC2\xA0" "a\xC2\xA0"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(Trim(c.text), c.trimmed);
        EXPECT_EQ(RTrim(c.text), c.trimmed);
        EXPECT_EQ(LTrim(c.text), c.leftTrimmed);
        EXPECT_EQ(AllTrim(c.text), c.allTrimmed);
    }
}

TEST(ClipText, SubstrCountsBytesFromOne)
{
    struct Case {
        QByteArray text;
        int start, count;
        QByteArray expected;
    };
    // A start below 1 is taken as 1. A start past the end, or a count of zero or less, gives an
    // empty text, and a count past the end stops at the end. In Caffe, one byte from byte 5 would
    // split the last character and gives nothing, while byte 6 moves back to 5 and gives the whole
    // character.
    const Case cases[] = {
        {"abc", 1, 2, "ab"},
        {"abc", 0, 2, "ab"},
        {"abc", -5, 2, "ab"},
        {"abc", 2, 10, "bc"},
        {"abc", 3, 1, "c"},
        {"abc", 4, 1, ""},
        {"abc", 2, 0, ""},
        {"abc", 2, -1, ""},
        {"", 1, 1, ""},
        // A cut inside a character moves back to its start.
        {Caffe, 1, 5, "caff"},
        {Caffe, 5, 1, ""},
        {Caffe, 5, 2, EGrave},
        {Caffe, 6, 1, EGrave},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString() + " " + std::to_string(c.start) + " "
                     + std::to_string(c.count));
        EXPECT_EQ(Substr(c.text, c.start, c.count), c.expected);
    }
}

TEST(ClipText, LeftAndRight)
{
    struct Case {
        QByteArray text;
        int n;
        QByteArray left, right;
    };
    // LeftEx and LeftStr must agree. A count beyond the length gives the whole text, and zero or a
    // negative count gives an empty one. Right takes the last n bytes but widens to take in a
    // character it would cut, so the last byte of Caffe comes back as both of its bytes.
    const Case cases[] = {
        {"abc", 2, "ab", "bc"},
        {"abc", 3, "abc", "abc"},
        {"abc", 5, "abc", "abc"},
        {"abc", 0, "", ""},
        {"abc", -1, "", ""},
        {"", 2, "", ""},
        {QByteArray(299, 'x') + 'y', 1, "x", "y"},
        {Caffe, 5, "caff", "aff" + EGrave},
        {Caffe, 1, "c", EGrave},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString() + " " + std::to_string(c.n));
        EXPECT_EQ(LeftEx(c.text, c.n), c.left);
        EXPECT_EQ(LeftStr(c.text, c.n), c.left);
        EXPECT_EQ(Right(c.text, c.n), c.right);
    }
}

TEST(ClipText, CutsOfUtf8TextJoinBackIntoTheWholeText)
{
    // Mixes multibyte characters of different lengths with ASCII, so that every cut position
    // inside a character gets tried.
    const QByteArray text = "perch\xC3\xA9 \xE2\x82\xAC 5 \xF0\x9F\x98\x80!";
    QByteArray byBytes;
    // Joining the one-byte Substr cuts must rebuild the text, so each multibyte character has to
    // come out exactly once across its byte positions.
    for (int i = 1; i <= Len(text); ++i)
        byBytes += Substr(text, i, 1);
    EXPECT_EQ(byBytes, text);
    // At every split point k, the left part and the rest must join back into the whole text. The
    // QString round trip would change any partial character, so it shows that LeftEx never leaves
    // one.
    for (int k = 0; k <= Len(text); ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(LeftEx(text, k) + Substr(text, k + 1, Len(text)), text);
        EXPECT_EQ(LeftEx(text, Len(text) - k) + Right(text, k), text);
        EXPECT_TRUE(QString::fromUtf8(LeftEx(text, k)).toUtf8() == LeftEx(text, k));
    }
}

TEST(ClipText, AtFindsTheFirstExactOccurrence)
{
    struct Case {
        QByteArray sub, text;
        int expected;
    };
    // At returns the 1-based byte position of the first case-sensitive match. It returns 0 when
    // there is no match, when the pattern is empty, or when the pattern is longer than the text.
    const Case cases[] = {
        {"", "abc", 0}, {"b", "abc", 2},  {"B", "abc", 0},   {"abc", "ab", 0},
        {"c", "abcabc", 3}, {"bc", "abcbc", 2}, {"x", "", 0}, {EGrave, Caffe, 5},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.sub.toStdString() + " in " + c.text.toStdString());
        EXPECT_EQ(At(c.sub, c.text), c.expected);
    }
}

TEST(ClipText, UpperAndLowerChangeOnlyAsciiLetters)
{
    struct Case {
        QByteArray text, upper, lower;
    };
    // Multibyte letters keep their bytes in both directions, whatever their case.
    const Case cases[] = {
        {"abc", "ABC", "abc"},
        {"aZ9-_ ", "AZ9-_ ", "az9-_ "},
        {EGrave, EGrave, EGrave},
        {"perch\xC3\xA9 \xC3\x88", "PERCH\xC3\xA9 \xC3\x88", "perch\xC3\xA9 \xC3\x88"},
        {"", "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(Upper(c.text), c.upper);
        EXPECT_EQ(Lower(c.text), c.lower);
    }
}

TEST(ClipText, ReplicateFillsUpToALength)
{
    struct Case {
        QByteArray text;
        int n;
        QByteArray expected;
    };
    // Replicate repeats the whole text until at least n bytes are reached, so "ab" with 5 gives
    // three copies, six bytes, rather than being cut.
    const Case cases[] = {
        {"ab", 5, "ababab"}, {"ab", 4, "abab"}, {"x", 3, "xxx"},
        {"ab", 0, ""},       {"ab", -1, ""},
        {"", 5, ""},  // an empty text cannot grow: no endless loop
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString() + " " + std::to_string(c.n));
        EXPECT_EQ(Replicate(c.text, c.n), c.expected);
    }
    EXPECT_EQ(Space(3), "   ");
    EXPECT_EQ(Space(0), "");
    EXPECT_EQ(Space(-2), "");
}

TEST(ClipText, PadKeepsTheFirstBytesAndFillsWithBlanks)
{
    struct Case {
        QByteArray text;
        int n;
        QByteArray right, left, centre;
    };
    // A longer text is cut to n bytes. PadC puts the odd blank on the right, so "ab" in 3 is "ab "
    // and in 5 is " ab  ". Caffe in 5 loses its whole last character and gets a blank in place of
    // half of it.
    const Case cases[] = {
        {"ab", 5, "ab   ", "   ab", " ab  "},
        {"ab", 4, "ab  ", "  ab", " ab "},
        {"ab", 3, "ab ", " ab", "ab "},
        {"abcdef", 3, "abc", "abc", "abc"},
        {"", 3, "   ", "   ", "   "},
        {"ab", 0, "", "", ""},
        {Caffe, 5, "caff ", " caff", "caff "},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString() + " " + std::to_string(c.n));
        EXPECT_EQ(PadR(c.text, c.n), c.right);
        EXPECT_EQ(PadL(c.text, c.n), c.left);
        EXPECT_EQ(PadC(c.text, c.n), c.centre);
    }
}

// Codes of accented letters are padded and cut by characters.
TEST(ClipText, PadCharsCountsCharactersNotBytes)
{
    // PadChars counts characters, so two two-byte letters fill a width of 2 with four bytes.
    EXPECT_EQ(PadChars("ab", 4), "ab  ");
    EXPECT_EQ(PadChars("abcdef", 3), "abc");
    EXPECT_EQ(PadChars("", 2), "  ");
    EXPECT_EQ(PadChars("ÈÀx", 2), "ÈÀ");
    EXPECT_EQ(PadChars("ÈÀ", 3), "ÈÀ ");
    EXPECT_EQ(PadChars("ÈÀ", 0), "");
}

TEST(ClipText, StrTranMatchesAlsoInsideTheLastMatch)
{
    struct Case {
        QByteArray text, find, repl, expected;
    };
    // Every byte where find starts is replaced by repl, even inside the previous match, and the
    // other bytes of a match are dropped. "aaaa" holds "aa" at bytes 1, 2 and 3, which gives
    // "bbb". An empty find matches at each byte, so "abc" becomes three copies of repl.
    const Case cases[] = {
        {"''''", "''", "'", "'''"},
        {"    ", "  ", " ", "   "},
        {"aaaa", "aa", "b", "bbb"},
        {"abc", "", "x", "xxx"},
        {"abc", "", "", ""},
        {"", "a", "b", ""},
        {"a.b.c", ".", ",", "a,b,c"},
        {"aaa", "a", "bb", "bbbbbb"},
        {"abcabc", "bc", "X", "aXaX"},
        {"abc", "abcd", "x", "abc"},
        {"x" + EGrave + "x", EGrave, "e'", "xe'x"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString() + " / " + c.find.toStdString() + " / "
                     + c.repl.toStdString());
        EXPECT_EQ(StrTran(c.text, c.find, c.repl), c.expected);
    }
}

TEST(ClipText, AscOfOneByteOnly)
{
    // Asc gives a byte value only for a text of exactly one non-zero byte, and reads it unsigned,
    // as 232 rather than a negative number. Any other text gives 0.
    EXPECT_EQ(Asc("A"), 65);
    EXPECT_EQ(Asc("\xE8"), 232);
    EXPECT_EQ(Asc(""), 0);
    EXPECT_EQ(Asc("AB"), 0);
    EXPECT_EQ(Asc(EGrave), 0);
    EXPECT_EQ(Asc(QByteArray(1, '\0')), 0);
}

TEST(ClipText, MaxAndMinCompareBytes)
{
    struct Case {
        QByteArray a, b, max, min;
    };
    // Bytes are compared unsigned, and a prefix is smaller than the longer text. Both MaxStr and
    // MinStr are checked in both argument orders.
    const Case cases[] = {
        {"abc", "abd", "abd", "abc"},
        {"ab", "abc", "abc", "ab"},
        {"B", "a", "a", "B"},
        {EGrave, "z", EGrave, "z"},  // bytes above 127 are the larger
        {"", "a", "a", ""},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(MaxStr(c.a, c.b), c.max);
        EXPECT_EQ(MaxStr(c.b, c.a), c.max);
        EXPECT_EQ(MinStr(c.a, c.b), c.min);
        EXPECT_EQ(MinStr(c.b, c.a), c.min);
    }
    EXPECT_EQ(IifStr(true, "a", "b"), "a");
    EXPECT_EQ(IifStr(false, "a", "b"), "b");
}

TEST(ClipTests, CharacterClassTests)
{
    struct Case {
        QByteArray text;
        bool empty, digit, alpha, lower, upper;
    };
    // Empty holds for an empty or all-blank text, but not for a tab. IsDigit needs every byte
    // before the trailing blanks to be a digit, and IsAlpha every such byte to be a letter or a
    // digit, so "12" passes both and "1 2" neither. IsLower and IsUpper look only at the first
    // byte, so "A1b" is upper and "a-b" is lower.
    const Case cases[] = {
        {"", true, false, false, false, false},
        {"   ", true, false, false, false, false},
        {"\t", false, false, false, false, false},
        {"12", false, true, true, false, false},
        {"12 ", false, true, true, false, false},
        {" 12", false, false, false, false, false},
        {"1 2", false, false, false, false, false},
        {"-12", false, false, false, false, false},
        {"1,5", false, false, false, false, false},
        {"A1b", false, false, true, false, true},
        {"a-b", false, false, false, true, false},
        {"abc  ", false, false, true, true, false},
        {" a", false, false, false, false, false},
        {EGrave, false, false, false, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE("\"" + c.text.toStdString() + "\"");
        EXPECT_EQ(Empty(c.text), c.empty);
        EXPECT_EQ(EmptyStrg(c.text), c.empty);
        EXPECT_EQ(IsDigit(c.text), c.digit);
        EXPECT_EQ(IsAlpha(c.text), c.alpha);
        EXPECT_EQ(IsLower(c.text), c.lower);
        EXPECT_EQ(IsUpper(c.text), c.upper);
    }
}

TEST(ClipNumbers, StrgAndStrZero)
{
    struct Case {
        double value;
        quint16 len, dec;
        QByteArray strg, strZero;
    };
    // Strg right-aligns the number in len bytes with blanks, and StrZero fills with zeros after
    // the sign. A point is the separator, a len of 0 means no padding, and a value wider than len
    // is never cut.
    const Case cases[] = {
        {7, 3, 0, "  7", "007"},
        {-5, 4, 0, "  -5", "-005"},
        {0, 2, 0, " 0", "00"},
        {3.5, 6, 2, "  3.50", "003.50"},
        {12345, 3, 0, "12345", "12345"},
        {-12, 3, 0, "-12", "-12"},
        // The sign is kept when the digits fill the width.
        {-123, 3, 0, "-123", "-123"},
        {-1.5, 4, 1, "-1.5", "-1.5"},
        {-0.0, 3, 1, "0.0", "0.0"},
        {1234567.891, 0, 2, "1234567.89", "1234567.89"},
        // The exact value of the double decides; exact ties go to even.
        {1.005, 0, 2, "1.00", "1.00"},
        {0.125, 0, 2, "0.12", "0.12"},
        {0.375, 0, 2, "0.38", "0.38"},
        {2.5, 1, 0, "2", "2"},
        {1e20, 0, 0, "100000000000000000000", "100000000000000000000"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.value) + " " + std::to_string(c.len) + " "
                     + std::to_string(c.dec));
        EXPECT_EQ(Strg(c.value, c.len, c.dec), c.strg);
        EXPECT_EQ(StrZero(c.value, c.len, c.dec), c.strZero);
    }
}

TEST(ClipOther, TiesGiveTheSecondArgument)
{
    EXPECT_EQ(IifInt(true, 1, 2), 1);
    EXPECT_EQ(IifInt(false, 1, 2), 2);
    EXPECT_EQ(IifReal(false, 1.5L, 2.5L), 2.5L);
    EXPECT_EQ(MaxInt(3, -4), 3);
    EXPECT_EQ(MinInt(3, -4), -4);
    EXPECT_EQ(MaxReal(1.5L, 2.5L), 2.5L);
    EXPECT_EQ(MinReal(1.5L, 2.5L), 1.5L);
    // 0 and -0 are equal: the sign shows which one came back.
    EXPECT_TRUE(std::signbit(MaxReal(0.0L, -0.0L)));
    EXPECT_FALSE(std::signbit(MaxReal(-0.0L, 0.0L)));
    EXPECT_TRUE(std::signbit(MinReal(0.0L, -0.0L)));
    EXPECT_FALSE(std::signbit(MinReal(-0.0L, 0.0L)));
}

TEST(ClipOther, FEraseDeletesAFile)
{
    // FErase gives true only when it removed a file, so a second call on the same name gives
    // false.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString name = dir.filePath(QStringLiteral("a.txt"));
    QFile file(name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    EXPECT_TRUE(FErase(name));
    EXPECT_FALSE(QFile::exists(name));
    EXPECT_FALSE(FErase(name));
    EXPECT_FALSE(FErase(dir.path()));  // a folder is not a file
}

TEST(ClipOther, DiskSpaceGivesTheFull64BitCount)
{
    // Free space moves while other programs write: compare loosely, yet
    // closely enough that a count cut to 32 bits would show.
    const qint64 root = QStorageInfo(QStringLiteral("/")).bytesAvailable();
    // Drive numbers 0 and 1 report the volume of the current folder, and 3 the root's. The numbers
    // 2, 4 and 255 give -1.
    EXPECT_GE(DiskSpace(3), 0);
    EXPECT_LT(std::llabs(DiskSpace(3) - root), qint64(1) << 30);
    const qint64 here = QStorageInfo(QDir::currentPath()).bytesAvailable();
    EXPECT_LT(std::llabs(DiskSpace(0) - here), qint64(1) << 30);
    EXPECT_LT(std::llabs(DiskSpace(1) - here), qint64(1) << 30);
    EXPECT_EQ(DiskSpace(2), -1);
    EXPECT_EQ(DiskSpace(4), -1);
    EXPECT_EQ(DiskSpace(255), -1);
}

} // namespace

/*
 * Tests the layout of UTF-8 texts into lines of a given pixel width: words are gathered, cut when
 * wider than the room left, and stretched with blanks; then the show settings pick which lines to
 * keep, and a cut list ends in a line with "... ". BreakLines, FitPercent, AddPuntiniFinali, the
 * layout memo and the font measurer are tested too. Most cases measure with OnePixel, so a text's
 * width is its count of characters and expected lines can be worked out by counting. Results are
 * compared as one string built by Show. A seeded random test checks, on several measurers, that no
 * character is lost and that lines break only where the next word did not fit.
 */
#include "justtext.h"

#include "extend.h"
#include "fixedmeasurer.h"

#include <QFontMetrics>
#include <QSet>
#include <QString>

#include <gtest/gtest.h>

#include <random>

namespace {

// Mode 1 keeps every line whatever the limit and way, as the "mode 1" case below shows; the fields
// are the mode, the line limit and the way the kept lines are chosen.
const ShowSettings ShowAll{1, 0, 1};
const FixedMeasurer OnePixel; // every character, the blank too, 1 pixel

// Puts the width second and defaults the rest (no second text, OnePixel, no offset, lAll off), so
// most cases need only a text and a width.
JustLines Lay(QByteArrayView text, int width, const ShowSettings &settings = ShowAll, QByteArrayView text2 = {},
              const TextMeasurer &canvas = OnePixel, int nOffset = 0, bool lAll = false)
{
    // JustText takes the second text before the width and the settings last.
    return JustText(text, text2, width, canvas, nOffset, lAll, settings);
}

// Brackets each line, so blanks at a line's ends and empty lines show in a failure, and a whole
// layout compares as one string; an empty list gives "".
std::string Show(const JustLines &lines)
{
    std::string s;
    for (const QByteArray &line : lines)
        s += "[" + line.toStdString() + "]";
    return s;
}

// "riga00001" to "riga000NN": at width 10 each word fills a line with its
// blank, so not one character of the next word fits after it.
QByteArray Righe(int count, const char *stem = "riga")
{
    QByteArray text;
    for (int i = 1; i <= count; ++i)
        text += (i > 1 ? " " : "") + QByteArray(stem) + QByteArray::number(i).rightJustified(9 - qstrlen(stem), '0');
    return text;
}

const QByteArray E = "\xC3\xA8";       // è
const QByteArray Euro = "\xE2\x82\xAC"; // €

// Clears the layout memo before each test, so a result kept by an earlier test cannot answer a
// call here.
class JustTextTest : public ::testing::Test {
protected:
    void SetUp() override { ClearJustTextCache(); }
};

TEST_F(JustTextTest, BreaksWordsAndCutsWordsWiderThanTheLine)
{
    const FixedMeasurer wide(12);         // every character wider than 10 pixels
    const FixedMeasurer wideBlank(5, 20); // a blank wider than the line
    const FixedMeasurer noBlank(1, 0);    // a blank of no width
    // One layout case: the texts, the width, the measurer and the lines expected, named by what
    // for failure messages.
    struct Case {
        const char *what;
        QByteArray text, text2;
        int width;
        const TextMeasurer *canvas;
        JustLines expected;
    };
    // Worked cases on OnePixel: in "ab " + ten è, "ab " takes 3 pixels, so 7 two-byte è fill the
    // line and 3 go on. In "abc defgh ij", "abc defgh" is 9 of 10 pixels, so its one gap gets the
    // spare blank: "abc  defgh".
    const Case cases[] = {
        {"both blank", "", "", 10, &OnePixel, {}},
        {"both blank with blanks", "   ", "  ", 10, &OnePixel, {}},
        {"blank text: the second text once", "   ", "aa bb", 10, &OnePixel, {"aa bb"}},
        {"second text on a new line", "aa bb", "cc", 10, &OnePixel, {"aa bb", "cc"}},
        {"a word wider than the line in pieces", "abcdefghijklmnopqrstuvwxy", "", 10, &OnePixel,
         {"abcdefghij", "klmnopqrst", "uvwxy"}},
        // The first word fits and the second does not: the second is cut
        // where the width runs out.
        {"the second word cut where the width runs out", "abc defghijklmnop", "", 10, &OnePixel,
         {"abc defghi", "jklmnop"}},
        {"the second word cut between UTF-8 characters", "ab " + E.repeated(10), "", 10, &OnePixel,
         {"ab" + QByteArray(" ") + E.repeated(7), E.repeated(3)}},
        {"a second word that fits but for its blank stays whole", "abcd efghi jk", "", 10, &OnePixel,
         {"abcd efghi", "jk"}},
        {"a blank that starts a line is no first word", "abcdefgh  ijklmnop", "", 10, &OnePixel,
         {"abcdefgh", "ijklmnop"}},
        {"not one character of the second word fits: it goes whole", "abcdefghi jk", "", 10, &OnePixel,
         {"abcdefghi", "jk"}},
        {"a third word that does not fit goes whole", "ab cd efghijklmno", "", 10, &OnePixel,
         {"ab cd", "efghijklmn", "o"}},
        {"a fitting second word stays", "abc defgh ij", "", 10, &OnePixel, {"abc  defgh", "ij"}},
        // The rest of a cut word goes on with one blank after it.
        {"cut word in the middle", "ab abcdefghijklmno cd", "", 10, &OnePixel,
         {"ab abcdefg", "hijklmno c", "d"}},
        {"a character wider than the line stays alone", "ab", "", 10, &wide, {"a", "b"}},
        {"wide UTF-8 characters alone", E + Euro + " " + E, "", 10, &wide, {E, Euro, E}},
        {"a blank wider than the line", "ab cd", "", 10, &wideBlank, {"ab", "cd"}},
        {"a blank wider than the line between letters", "a b  c", "", 10, &wideBlank, {"a", "b", "c"}},
        {"a blank of no width: nothing stretched", "aaaa bbbb cccc", "", 10, &noBlank, {"aaaa bbbb", "cccc"}},
        {"UTF-8 word cut by characters", E.repeated(12), "", 10, &OnePixel, {E.repeated(10), E.repeated(2)}},
        {"UTF-8 word cut by characters, mixed", (Euro + "uro").repeated(3) + " " + E, "", 10, &OnePixel,
         {(Euro + "uro").repeated(2) + Euro + "u", "ro " + E}},
    };
    // SCOPED_TRACE names the failing case, as the loop checks all of them in one test.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Show(Lay(c.text, c.width, ShowAll, c.text2, *c.canvas)), Show(c.expected));
    }
}

// No fixture: BreakLines is not memoized here, so there is no cache to clear.
TEST(BreakLinesTest, BreaksAtBlanksAndAfterSlashesAndKeepsPiecesWiderThanTheLineWhole)
{
    const FixedMeasurer wide(12); // every character wider than 10 pixels
    // The character that ends the last line kept when the text needs more lines than allowed; on
    // OnePixel it takes one pixel, so "e" plus it fills a 2-pixel line.
    const QByteArray dots = "\xE2\x80\xA6";
    struct Case {
        const char *what;
        QByteArray text;
        int width;
        int maxLines;
        const TextMeasurer *canvas;
        JustLines expected;
    };
    const Case cases[] = {
        {"nothing", "", 10, 8, &OnePixel, {}},
        {"blanks only", "   ", 10, 8, &OnePixel, {}},
        {"a unit that fits, its end blanks gone", " kg  ", 10, 8, &OnePixel, {"kg"}},
        {"a blank fits", "a corpo", 10, 8, &OnePixel, {"a corpo"}},
        {"at the blank", "a corpo", 5, 8, &OnePixel, {"a", "corpo"}},
        {"the slash ends its line", "cad/giorno", 6, 8, &OnePixel, {"cad/", "giorno"}},
        {"slash then blank", "lavoratore/ anno", 11, 8, &OnePixel, {"lavoratore/", "anno"}},
        {"words gather while they fit", "al m" + E + " di invaso", 8, 8, &OnePixel, {"al m" + E + " di", "invaso"}},
        {"a piece wider than the line stands whole on its own line", "lavoratore/ anno", 6, 8, &OnePixel,
         {"lavoratore/", "anno"}},
        {"the pieces after a wide one start a new line", "giorno/ora", 5, 8, &OnePixel, {"giorno/", "ora"}},
        {"characters wider than the line stay together", "m" + E, 10, 8, &wide, {"m" + E}},
        {"several blanks are one", "ogni   150", 4, 8, &OnePixel, {"ogni", "150"}},
        {"the lines it may take, exactly", "ab cd ef", 2, 3, &OnePixel, {"ab", "cd", "ef"}},
        {"more than that: the last line ends in an ellipsis", "ab cd ef gh", 2, 3, &OnePixel, {"ab", "cd", "e" + dots}},
        {"a long piece is cut as far as the lines go", QByteArray(100000, 'm'), 4, 2, &OnePixel,
         {"mmmm", "mmm" + dots}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The third argument caps the number of lines; "ab cd ef gh" at width 2 needs four, so the
        // third becomes "e" plus the dots and "gh" is dropped.
        EXPECT_EQ(Show(BreakLines(c.text, c.width, c.maxLines, *c.canvas)), Show(c.expected));
    }
}

// The text "3.850,20" has 8 characters; at width 60, 79 percent gives each 10 * 79 / 100 = 7
// pixels (56 in all) while 80 gives 8 (64), so 79 is expected; at width 79, 100 gives 80 pixels
// and 99 gives 72.
TEST(FitPercentTest, GivesTheLargestSizeAtWhichTheTextFits)
{
    const FixedMeasurer ten(10); // reduced, every character 10 * percent / 100 pixels, rounded down
    struct Case {
        const char *what;
        QByteArray text;
        int width;
        int expected;
    } cases[] = {
        {"fits as it is", "3.850,20", 80, 100},
        {"wider: 7-pixel characters, the largest size giving them", "3.850,20", 60, 79},
        {"one pixel short: the first size below", "3.850,20", 79, 99},
        {"no size fits: the smallest", "3.850,20", 7, 1},
        {"no room at all", "3.850,20", 0, 1},
        {"less than none (a cell narrower than its margins)", "3.850,20", -4, 1},
        // An empty share in such a cell: nothing to shrink, nothing to
        // divide by.
        {"an empty text with no room", "", 0, 100},
        {"an empty text with less than none", "", -4, 100},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Negative widths behave as no room; an empty text keeps 100, as there is nothing to
        // measure.
        const int percent = FitPercent(c.text, c.width, ten);
        EXPECT_EQ(percent, c.expected);
        // A result of 1 is what the cases where no size fits give, so the width check is made only
        // for larger results.
        if (percent > 1) {
            // The width is clamped at zero so a negative room is compared as no room.
            EXPECT_LE(ten.Reduced(percent).TextWidth(c.text), std::max(c.width, 0));
        }
    }
}

// Widths of 4 and -3 must give exactly the four lines of width 10.
TEST_F(JustTextTest, WidthBelowTenCountsAsTen)
{
    const QByteArray text = "aaa bbb ccc ddd eeeeeeeeeeeeeee";
    const JustLines ten = Lay(text, 10);
    EXPECT_EQ(ten.size(), 4);
    EXPECT_EQ(Show(Lay(text, 4)), Show(ten));
    EXPECT_EQ(Show(Lay(text, -3)), Show(ten));
}

// The cases show the rules: a line is stretched only when wider than three fifths of the width (12
// of 20 is not), and not when it ends with : . ; > ) ! or ?, while a comma or a letter allows it.
TEST_F(JustTextTest, StretchesFullLinesFromTheLeft)
{
    struct Case {
        const char *what;
        QByteArray text;
        int width;
        QByteArray firstLine;
    };
    // In "one gap takes every blank", "aaaaa bbbbbbb" is 13 of 20 pixels, so its only gap gets its
    // own blank plus 7: 8 blanks.
    const Case cases[] = {
        // Six blanks to add: the first pass reaches three gaps, the second
        // the same three again; the last gap is never reached.
        {"passes from the left", "aa bb cc dd ee ffffffff", 20, "aa   bb   cc   dd ee"},
        {"one gap takes every blank", "aaaaa bbbbbbb ccccccccccccc", 20, "aaaaa" + QByteArray(8, ' ') + "bbbbbbb"},
        {"stops before a one-character last word", "aaaaaaa b cccccccc", 12, "aaaaaaa  b"},
        {"ending with a letter", "aaaaaa bbbbbb cccca dddddddddd", 20, "aaaaaa  bbbbbb cccca"},
        {"ending with :", "aaaaaa bbbbbb cccc: dddddddddd", 20, "aaaaaa bbbbbb cccc:"},
        {"ending with .", "aaaaaa bbbbbb cccc. dddddddddd", 20, "aaaaaa bbbbbb cccc."},
        {"ending with ;", "aaaaaa bbbbbb cccc; dddddddddd", 20, "aaaaaa bbbbbb cccc;"},
        {"ending with >", "aaaaaa bbbbbb cccc> dddddddddd", 20, "aaaaaa bbbbbb cccc>"},
        {"ending with )", "aaaaaa bbbbbb cccc) dddddddddd", 20, "aaaaaa bbbbbb cccc)"},
        {"ending with !", "aaaaaa bbbbbb cccc! dddddddddd", 20, "aaaaaa bbbbbb cccc!"},
        {"ending with ?", "aaaaaa bbbbbb cccc? dddddddddd", 20, "aaaaaa bbbbbb cccc?"},
        {"ending with ,", "aaaaaa bbbbbb cccc, dddddddddd", 20, "aaaaaa  bbbbbb cccc,"},
        {"exactly three fifths: not stretched", "aaaaa bbbbbb ccccccccccccc", 20, "aaaaa bbbbbb"},
        {"narrower: not stretched", "aaaa bbb ccccccccccccccccc", 20, "aaaa bbb"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const JustLines lines = Lay(c.text, c.width);
        // ASSERT stops the case before first() is called on an empty list.
        ASSERT_FALSE(lines.isEmpty());
        EXPECT_EQ(lines.first(), c.firstLine);
    }
}

TEST_F(JustTextTest, LastLineOfEachTextIsNeverStretched)
{
    // "cccc dddd" is 9 of 10 pixels, wide enough to stretch, yet stays as it is because it ends
    // the text.
    EXPECT_EQ(Show(Lay("aaaa bbbb cccc dddd", 10)), Show({"aaaa  bbbb", "cccc dddd"}));
    // The second text starts a new line, and the first text's last line is still not stretched.
    EXPECT_EQ(Show(Lay("aaaa bbbb cccc dddd", 10, ShowAll, "eeee ffff gggg hhhh")),
              Show({"aaaa  bbbb", "cccc dddd", "eeee  ffff", "gggg hhhh"}));
}

TEST_F(JustTextTest, KeepsTheLinesTheSettingsAllow)
{
    // Each word of Righe fills a 10-pixel line with its blank, so each text line is exactly one
    // word and the kept lines can be named.
    const QByteArray ten = Righe(10);
    const QByteArray three = Righe(3);
    const QByteArray two = Righe(2, "sub");
    struct Case {
        const char *what;
        QByteArray text, text2;
        ShowSettings settings;
        int nOffset;
        bool lAll;
        JustLines expected;
    };
    const JustLines all{"riga00001", "riga00002", "riga00003", "riga00004", "riga00005",
                        "riga00006", "riga00007", "riga00008", "riga00009", "riga00010"};
    // Settings are {mode, limit, way}: mode 3 keeps at most the limit; way 1 keeps the first
    // lines, way 2 first and last, with "... " on the last head line; limit 0 or way 3 keep
    // nothing. An offset of 1 lowers the limit by one; lAll and modes other than 2 and 3 keep
    // every line. In mode 2 the sub-item stays whole.
    const Case cases[] = {
        {"mode 3, first lines", ten, "", {3, 6, 1}, 0, false,
         {"riga00001", "riga00002", "riga00003", "riga00004", "riga00005", "riga00... "}},
        {"mode 3, first and last lines", ten, "", {3, 6, 2}, 0, false,
         {"riga00001", "riga00002", "riga00003", "riga00... ", "riga00009", "riga00010"}},
        {"mode 3, exactly the limit", Righe(6), "", {3, 6, 1}, 0, false,
         {"riga00001", "riga00002", "riga00003", "riga00004", "riga00005", "riga00006"}},
        {"mode 3, limit 0, first lines", ten, "", {3, 0, 1}, 0, false, {}},
        {"mode 3, limit 0, first and last", ten, "", {3, 0, 2}, 0, false, {}},
        {"mode 3, another way", ten, "", {3, 2, 3}, 0, false, {}},
        {"mode 3, offset, first lines", ten, "", {3, 6, 1}, 1, false,
         {"riga00001", "riga00002", "riga00003", "riga00004", "riga00... "}},
        {"mode 3, offset, first and last", ten, "", {3, 6, 2}, 1, false,
         {"riga00001", "riga00... ", "riga00008", "riga00009", "riga00010"}},
        {"mode 2, item head and sub-item", three, two, {2, 1, 1}, 0, false,
         {"riga00001", "riga00... ", "sub000001", "sub000002"}},
        {"mode 2, one-line item", Righe(1), two, {2, 1, 1}, 0, false, {"riga00001", "sub000001", "sub000002"}},
        {"mode 2 without a sub-item acts as 3", ten, "", {2, 2, 1}, 0, false, {"riga00001", "riga00... "}},
        {"mode 2 with a blank item acts as 3", "", ten, {2, 2, 1}, 0, false, {"riga00001", "riga00... "}},
        {"lAll with mode 3", ten, "", {3, 2, 1}, 0, true, all},
        {"lAll with mode 2", three, two, {2, 1, 1}, 0, true,
         {"riga00001", "riga00002", "riga00003", "sub000001", "sub000002"}},
        {"mode 1", ten, "", {1, 2, 1}, 0, false, all},
        {"mode 0 shows all", ten, "", {0, 2, 1}, 0, false, all},
        {"mode 4 shows all", ten, "", {4, 2, 2}, 0, false, all},
        {"mode -1 shows all", ten, "", {-1, 2, 1}, 0, false, all},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Every case uses width 10, so each word of Righe is one line.
        EXPECT_EQ(Show(Lay(c.text, 10, c.settings, c.text2, OnePixel, c.nOffset, c.lAll)), Show(c.expected));
    }
}

TEST_F(JustTextTest, FirstAndLastLinesForEachLimit)
{
    const QByteArray ten = Righe(10);
    const JustLines lines = Lay(ten, 10);
    ASSERT_EQ(lines.size(), 10);
    struct Case {
        int limit, head, tail;
    };
    // With limit 1 the head is empty, so only the last line is kept and no line is cut.
    const Case cases[] = {{1, 0, 1}, {2, 1, 1}, {3, 1, 2}, {4, 3, 1}, {5, 3, 2}, {6, 4, 2}, {7, 4, 3}, {8, 5, 3}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.limit);
        JustLines expected = lines.first(c.head);
        // The head's last line is cut by the same AddPuntiniFinali the layout uses, so the test
        // depends on it only through its own test below.
        if (c.head > 0)
            expected.back() = AddPuntiniFinali(expected.back(), 10, OnePixel);
        // mid(10 - tail) takes the last tail lines of the ten.
        expected += lines.mid(10 - c.tail);
        EXPECT_EQ(Show(Lay(ten, 10, {3, c.limit, 2})), Show(expected));
    }
}

// AddPuntiniFinali drops whole characters from the end until the rest plus "... " (4 pixels) fits:
// "riga00006" at 10 keeps 6 characters; "ab" + è + € at 7 drops the whole €. When nothing fits, as
// "abc" at 3, "... " stands alone though wider.
TEST_F(JustTextTest, EllipsisFitsTheWidth)
{
    struct Case {
        QByteArray line;
        int width;
        QByteArray expected;
    };
    const Case cases[] = {
        {"riga00006", 10, "riga00... "},
        {"riga06", 10, "riga06... "},
        {"abc" + E, 7, "abc... "},
        {"ab" + E + Euro, 7, "ab" + E + "... "},
        {"aa   bbb", 10, "aa   b... "},
        {"aa bb", 8, "aa b... "},
        {"aa bb", 7, "aa ... "},
        {"abc", 3, "... "},
        {"", 10, "... "},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        EXPECT_EQ(AddPuntiniFinali(c.line, c.width, OnePixel), c.expected);
    }
}

// The overload without settings reads the shared globals through ShowSettings::Current() and must
// not change them.
TEST_F(JustTextTest, DefaultSettingsAreTheSharedOnesAndStayUnchanged)
{
    // The globals are saved and restored; EXPECT, unlike ASSERT, does not return on failure, so
    // the restore always runs.
    const int voce = nMostraVoce, righe = nMostraRighe, come = nMostraRigheCome;
    nMostraVoce = 3;
    nMostraRighe = 2;
    nMostraRigheCome = 1;
    EXPECT_EQ(ShowSettings::Current(), (ShowSettings{3, 2, 1}));
    const QByteArray ten = Righe(10);
    // With mode 3, limit 2 and way 1, ten lines become two; lAll keeps all ten.
    EXPECT_EQ(JustText(ten, "", 10, OnePixel, 0, false).size(), 2);
    EXPECT_EQ(JustText(ten, "", 10, OnePixel, 0, true).size(), 10);
    EXPECT_EQ(nMostraVoce, 3);
    EXPECT_EQ(nMostraRighe, 2);
    EXPECT_EQ(nMostraRigheCome, 1);
    nMostraVoce = voce;
    nMostraRighe = righe;
    nMostraRigheCome = come;
}

// Each call differs from one already memoized in just one argument, so a key that left any
// argument out would return an earlier layout.
TEST_F(JustTextTest, MemoKeepsCallsWithDifferentArgumentsApart)
{
    const QByteArray ten = Righe(10);
    const FixedMeasurer twoPixels(2);
    // The same call twice, then every argument changed in turn.
    EXPECT_EQ(Lay(ten, 10, {3, 2, 1}).size(), 2);
    EXPECT_EQ(Lay(ten, 10, {3, 2, 1}).size(), 2);
    EXPECT_EQ(Lay(ten, 10, {3, 3, 1}).size(), 3);
    EXPECT_EQ(Lay(ten, 10, {3, 2, 1}, {}, OnePixel, 1).size(), 1);
    EXPECT_EQ(Lay(ten, 10, {3, 2, 1}, {}, OnePixel, 0, true).size(), 10);
    // At width 20 on OnePixel two words and their blank fit a line: ten words give 5 lines.
    EXPECT_EQ(Lay(ten, 20, {1, 0, 1}).size(), 5);
    // With 2 pixels a character a word and its blank take 20, so each word is alone: 10 lines.
    EXPECT_EQ(Lay(ten, 20, {1, 0, 1}, {}, twoPixels).size(), 10);
    // "aab" + "b" and "aa" + "bb" join to the same bytes, so a key built by joining the texts
    // without a boundary would mix these two layouts.
    EXPECT_EQ(Show(Lay("aab", 10, ShowAll, "b")), Show({"aab", "b"}));
    EXPECT_EQ(Show(Lay("aa", 10, ShowAll, "bb")), Show({"aa", "bb"}));
    ClearJustTextCache();
    // After clearing, the layout is made again and must match.
    EXPECT_EQ(Lay(ten, 10, {3, 2, 1}).size(), 2);
}

TEST_F(JustTextTest, FontMeasurerMeasuresWithoutKerning)
{
    // The measurer must turn kerning off in its own font, even when the given font has it on.
    QFont font(QStringLiteral("DejaVu Sans"), 12);
    font.setKerning(true);
    const FontMeasurer measurer(font);
    EXPECT_FALSE(measurer.Font().kerning());
    const QFontMetrics metrics(measurer.Font());
    for (const QByteArray &word : {QByteArray("parola "), QByteArray("AVo"), E + Euro, QByteArray(" ")}) {
        // Each width equals Qt's advance for the decoded text, on the first call and on the
        // second, answered from the measurer's cache.
        EXPECT_EQ(measurer.TextWidth(word), metrics.horizontalAdvance(QString::fromUtf8(word)));
        EXPECT_EQ(measurer.TextWidth(word), metrics.horizontalAdvance(QString::fromUtf8(word))); // cached
    }
    EXPECT_GT(measurer.TextWidth("parola"), 0);
    // A line is as wide as its words, the widened gaps' blanks included,
    // whatever fractions of a pixel the font's advances have.
    const QByteArray line = "in  presenza   di acqua stabilizzantesi";
    // Adding the widths of the pieces, the extra blanks as separate pieces, must give the whole
    // line's width, which only holds when widths add up without kerning.
    int words = 0;
    for (const char *word : {"in ", " ", "presenza ", " ", " ", "di ", "acqua ", "stabilizzantesi"})
        words += measurer.TextWidth(word);
    EXPECT_EQ(measurer.TextWidth(line), words);
    // Equal fonts give equal keys; a change of size alone changes the key.
    EXPECT_EQ(measurer.FontKey(), FontMeasurer(font).FontKey());
    EXPECT_NE(measurer.FontKey(), FontMeasurer(QFont(QStringLiteral("DejaVu Sans"), 13)).FontKey());
}

// A measurer that counts the bytes it is asked to measure.
class CountingMeasurer : public FixedMeasurer {
public:
    using FixedMeasurer::FixedMeasurer;
    int TextWidth(QByteArrayView utf8) const override
    {
        // mutable lets the const override count; the count is bytes, not characters, so accented
        // letters weigh more.
        bytes += utf8.size();
        return FixedMeasurer::TextWidth(utf8);
    }
    mutable qint64 bytes = 0;
};

// The cost of a layout follows the text's length: a word far wider than the
// line is cut line by line without measuring all that is left of it each
// time, and a run of characters without width still makes lines of a
// bounded length.
TEST_F(JustTextTest, LongTextsAreMeasuredAFewTimesOverAtMost)
{
    struct Case {
        const char *what;
        QByteArray text;
        int advance;
    };
    const Case cases[] = {
        {"one long word", QByteArray(50000, 'x'), 1},
        {"a long word of accented letters", E.repeated(25000), 1},
        {"a long word among words", Righe(500) + ' ' + QByteArray(50000, 'x') + ' ' + Righe(500), 1},
        {"a long word of characters without width", QByteArray(50000, 'x'), 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Each character takes the case's advance and the blank 1 pixel; advance 0 makes
        // characters of no width.
        const CountingMeasurer canvas(c.advance, 1);
        const JustLines lines = Lay(c.text, 100, ShowAll, {}, canvas);
        // A bound of 8 measured bytes per text byte fails if the rest of a long word is measured
        // again for each line.
        EXPECT_LE(canvas.bytes, 8 * c.text.size());
        qsizetype laid = 0;
        for (const QByteArray &line : lines) {
            // 1024 bytes bounds each line, as zero-width characters would otherwise all fit on one
            // line.
            ASSERT_LE(line.size(), 1024);
            laid += line.size();
        }
        // Blanks may vanish at line breaks, so only the bytes that are not blanks must all be laid
        // out.
        EXPECT_GE(laid, c.text.size() - c.text.count(' '));
    }
}

// A measurer whose widths do not add up: each text is rounded up to a
// multiple of 5 pixels, so a character's width depends on its neighbours.
class RoundingMeasurer : public FixedMeasurer {
public:
    RoundingMeasurer() : FixedMeasurer(2) {}
    // Characters take 2 pixels before rounding: "a" is 5, "ab" 5, "abc" 10, so a line is not the
    // sum of its pieces.
    int TextWidth(QByteArrayView utf8) const override { return (FixedMeasurer::TextWidth(utf8) + 4) / 5 * 5; }
    // Its own key keeps the memo from mixing its layouts with those of other measurers.
    QByteArray FontKey() const override { return "rounding"; }
};

// Random texts of words with accents, euro signs and signs, laid out whole.
class JustTextProperty : public JustTextTest {
protected:
    // A fixed seed makes each round's text the same on every run, so a failure can be repeated.
    std::mt19937 rng{20240611};

    // Both ends are included.
    int Pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng); }

    QByteArray Word(int maxChars)
    {
        // Pool entries are one, two or three bytes, so cuts by bytes would split characters.
        static const QByteArray pool[] = {"a", "b", "z", E, Euro, ".", ":", "'", "(", ")"};
        QByteArray word;
        for (int n = Pick(1, maxChars); n > 0; --n)
            word += pool[Pick(0, int(std::size(pool)) - 1)];
        return word;
    }

    static QList<QByteArray> Tokens(const QByteArray &s)
    {
        // Empty tokens from runs of blanks are dropped, so tokens are the words alone.
        QList<QByteArray> tokens;
        for (const QByteArray &t : s.split(' '))
            if (!t.isEmpty())
                tokens.append(t);
        return tokens;
    }

    // Counts UTF-16 units, one for each pool character.
    static int Chars(const QByteArray &s) { return int(QString::fromUtf8(s).size()); }
};

TEST_F(JustTextProperty, LinesFitAndKeepEveryWord)
{
    // Blanks of 11 pixels can exceed widths as low as 10, and 12-pixel characters can exceed any
    // width up to 11.
    const FixedMeasurer fixed[] = {FixedMeasurer(1), FixedMeasurer(2, 1), FixedMeasurer(3, 2), FixedMeasurer(4, 11),
                                   FixedMeasurer(12, 5)};
    const RoundingMeasurer rounding;
    const TextMeasurer *measurers[] = {&fixed[0], &fixed[1], &fixed[2], &fixed[3], &fixed[4], &rounding};
    for (int round = 0; round < 2000; ++round) {
        // Rounds cycle through the six measurers, so each gets one round in six.
        const TextMeasurer &canvas = *measurers[round % std::size(measurers)];
        const int width = Pick(10, 60);
        const int spW = canvas.TextWidth(" ");
        // Half the texts have single blanks and words that fit with their
        // blank; the others have any blanks and any words.
        const bool plain = round % 2 == 0;
        QByteArray text = plain ? "" : QByteArray(Pick(0, 2), ' ');
        QList<QByteArray> words;
        for (int n = Pick(1, 25); n > 0; --n) {
            // Some words are long enough to be measured only as far as they fit.
            QByteArray word = Word(plain ? 8 : round % 4 == 1 ? 120 : 25);
            // Plain words lose whole characters until they fit with a blank, so no plain word is
            // wider than the line.
            while (plain && !word.isEmpty() && canvas.TextWidth(word + ' ') > width)
                word = QString::fromUtf8(word).chopped(1).toUtf8();
            // A word trimmed to nothing is skipped, so it never leaves two blanks in a row.
            if (word.isEmpty())
                continue;
            if (!words.isEmpty())
                text += plain ? QByteArray(" ") : QByteArray(Pick(1, 3), ' ');
            text += word;
            words.append(word);
        }
        if (words.isEmpty())
            continue;
        if (!plain)
            text += QByteArray(Pick(0, 2), ' ');
        SCOPED_TRACE(testing::Message() << "text [" << text.toStdString() << "] width " << width << " font "
                                        << canvas.FontKey().toStdString());

        // lAll with ShowAll keeps every line, so every word can be checked.
        const JustLines lines = JustText(text, "", width, canvas, 0, true, ShowAll);
        ASSERT_FALSE(lines.isEmpty());
        QByteArray textLetters = text, lineLetters;
        textLetters.replace(" ", "");
        QList<QList<QByteArray>> lineTokens;
        for (const QByteArray &line : lines) {
            // A round trip through QString changes the bytes of a split character, which catches a
            // cut inside a UTF-8 sequence.
            ASSERT_EQ(QString::fromUtf8(line).toUtf8(), line) << "a character split";
            ASSERT_FALSE(line.startsWith(' ') || line.endsWith(' ')) << line.toStdString();
            // Only a single character wider than the line may make a line wider than the width.
            ASSERT_TRUE(canvas.TextWidth(line) <= width || Chars(line) == 1) << line.toStdString();
            lineLetters += QByteArray(line).replace(" ", "");
            lineTokens.append(Tokens(line));
        }
        // With all blanks removed, the lines must spell the text's bytes in order.
        ASSERT_EQ(lineLetters, textLetters) << "nothing lost, nothing added";

        // Every word is a token of a line, or, when wider than the line, the
        // pieces that start successive lines, each alone but the last.
        qsizetype li = 0, ti = 0;
        QSet<qsizetype> cutLines; // lines that end with a piece of a cut word
        for (qsizetype wi = 0; wi < words.size(); ++wi) {
            const QByteArray &word = words[wi];
            ASSERT_LT(li, lineTokens.size());
            if (lineTokens[li][ti] != word) {
                // A word cut at the start of its line is wider than the
                // line; one cut after the line's first word is wider than
                // what that word leaves. Its first piece ends the line.
                const int room = width - (wi + 1 == words.size() ? 0 : spW);
                ASSERT_LE(ti, 1) << "a cut word starts its line or follows its first word: " << word.toStdString();
                if (ti == 0) {
                    ASSERT_GT(canvas.TextWidth(word), room) << word.toStdString();
                } else {
                    ASSERT_GT(canvas.TextWidth(lineTokens[li][0] + ' ') + canvas.TextWidth(word), room)
                        << word.toStdString();
                }
                QByteArray joined = lineTokens[li][ti];
                // A cut word's first piece must be the last token of its line.
                ASSERT_EQ(lineTokens[li].size(), ti + 1) << "the first piece ends its line";
                cutLines.insert(li++);
                ti = 0;
                // Following pieces are first tokens of next lines; each but the last fills its
                // line alone, and the last may be followed by words.
                while (joined.size() < word.size()) {
                    ASSERT_LT(li, lineTokens.size());
                    joined += lineTokens[li][0];
                    if (joined.size() < word.size()) {
                        ASSERT_EQ(lineTokens[li].size(), 1) << "a piece alone on its line";
                        cutLines.insert(li++);
                    }
                }
                ASSERT_EQ(joined, word);
            }
            // Moves to the next line when this one's tokens are used up.
            if (++ti == lineTokens[li].size()) {
                ti = 0;
                ++li;
            }
        }
        // Every line must be used by the words, so no line holds tokens left over.
        ASSERT_EQ(li, lineTokens.size());

        // With single blanks, a line that ends with a whole word ends only
        // where its next word (with its blank, unless it is the last) did
        // not fit.
        if (plain) {
            // Lines ending in a cut piece are skipped, as they were not ended by a whole word.
            for (qsizetype i = 0; i + 1 < lineTokens.size(); ++i) {
                if (cutLines.contains(i))
                    continue;
                const QByteArray next = lineTokens[i + 1].first();
                // The next word is the text's last when its line is the last and holds only it, so
                // it needs no blank.
                const bool lastWord = i + 2 == lineTokens.size() && lineTokens[i + 1].size() == 1;
                // The line with the next word after it, and that word's blank unless it is the
                // last, must be wider than the width.
                const int w = canvas.TextWidth(lineTokens[i].join(' ') + ' ' + next) + (lastWord ? 0 : spW);
                EXPECT_GT(w, width) << "line " << i;
            }
        }
    }
}

} // namespace

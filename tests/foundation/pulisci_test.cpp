/*
 * Table tests for the text helpers. PulisciVoce collapses blanks, decodes entities and the word
 * Euro, and can end an item with a semicolon; UfcTranChr decodes or encodes entities depending on
 * its mode; AddDes appends the semicolon segments a description lacks. Each row gives an input and
 * the exact bytes expected, and Check adds the input and flag to any failure.
 */
#include "pulisci.h"

#include <gtest/gtest.h>

namespace {

const QByteArray Euro = "\xE2\x82\xAC"; // €

struct Case {
    QByteArray text;
    bool lPunto;
    QByteArray expected;
};

// SCOPED_TRACE names the row in any failure, since the loops calling this would otherwise give no
// hint of which one failed.
void Check(const Case &c)
{
    SCOPED_TRACE(testing::Message() << "[" << c.text.toStdString() << "] lPunto " << c.lPunto);
    EXPECT_EQ(PulisciVoce(c.text, c.lPunto), c.expected);
}

TEST(PulisciVoce, OneBlankBetweenWords)
{
    // Carriage returns and line feeds count as blanks and 0x1A bytes are dropped, even when
    // trailing. An embedded NUL ends the text, so "abc\0def" gives "abc", and a leading NUL gives
    // an empty result even with lPunto.
    const Case cases[] = {
        {"  uno\r\ndue  tre   quattro ", false, "uno due tre quattro"},
        {"uno\ndue", false, "uno due"},
        {"uno\r\n\r\ndue\n", false, "uno due"},
        {"uno\rdue", false, "uno due"}, // a lone carriage return parts words too
        {"ab\x1A cd\x1A", false, "ab cd"},
        {"a\x1A" "b", false, "ab"},
        {QByteArray("abc\0def", 7), false, "abc"},
        {QByteArray("\0abc", 4), true, ""},
        {"a\tb  a\xC2\xA0" "b", false, "a\tb a\xC2\xA0" "b"}, // tabs and non-breaking spaces are no blanks
        {"caff\xC3\xA8  \xC3\xA8", false, "caff\xC3\xA8 \xC3\xA8"},
        {"   ", false, ""},
        {"", false, ""},
    };
    for (const Case &c : cases)
        Check(c);
}

TEST(PulisciVoce, SemicolonUnlessClosed)
{
    // With lPunto, ";" is added unless the cleaned text ends in ".", ")", ":", ";" or ">". "a
    // &gt;" shows the test runs after decoding, "!" still gets one, and empty or blank text gets
    // none.
    const Case cases[] = {
        {"  uno\r\ndue  tre   quattro ", true, "uno due tre quattro;"},
        {"fine.", true, "fine."},
        {"(nota)", true, "(nota)"},
        {"voce:", true, "voce:"},
        {"voce;  ", true, "voce;"},
        {"a <b>", true, "a <b>"},
        {"a &gt;", true, "a >"},
        {"attenzione!", true, "attenzione!;"},
        {"voce\n", true, "voce;"},
        {"", true, ""},
        {"   ", true, ""},
    };
    for (const Case &c : cases)
        Check(c);
}

TEST(PulisciVoce, DecodesEntitiesAndTheWordEuro)
{
    // Entities match in any case. "Euro" is replaced only as a whole word: a letter or digit
    // beside it (europeo, Euroclass, 10Euro, Euro2) keeps it, while brackets, "/" and "." around
    // it do not.
    const Case cases[] = {
        {"L&apos;opera costa 10 Euro", false, "L'opera costa 10 " + Euro},
        {"a &lt;b&gt;", false, "a <b>"},
        {"&AMP; &Lt; &gT; &QUOT;x&quot; &APOS;", false, "& < > \"x\" '"},
        {"EURO e euro", false, Euro + " e " + Euro},
        {"(Euro) Euro/mq Euro.", false, "(" + Euro + ") " + Euro + "/mq " + Euro + "."},
        {"Fondo europeo", false, "Fondo europeo"},
        {"www.europa.eu", false, "www.europa.eu"},
        {"Euroclass B", false, "Euroclass B"},
        {"10Euro Euro2 neuro", false, "10Euro Euro2 neuro"},
        {"prezzo in Euro", true, "prezzo in " + Euro + ";"},
    };
    for (const Case &c : cases)
        Check(c);
}

TEST(PulisciVoce, KeepsSingleQuotesAsTheyAre)
{
    // Runs of single quotes pass through unchanged, and each &apos; becomes one plain quote that
    // does not merge with its neighbours.
    const Case cases[] = {
        {"l'anno", false, "l'anno"},
        {"'", false, "'"},
        {"a '' b", false, "a '' b"},
        {"''''", false, "''''"},
        {"l&apos;&apos;x", false, "l''x"},
        {"d'' &apos;", false, "d'' '"},
    };
    for (const Case &c : cases)
        Check(c);
}

TEST(UfcTranChr, DecodesAndEncodes)
{
    struct TranCase {
        int mode;
        QByteArray text, expected;
    };
    // Mode 1 decodes and drops trailing blanks but keeps leading ones. Mode 2 encodes and trims
    // the tail, and modes 0 and 3 also encode, as the last two rows show.
    const TranCase cases[] = {
        {1, "  a &amp; b  ", "  a & b"},
        {1, "&amp;lt;", "<"}, // the pairs are replaced one after the other
        {1, "euro europeo Euro-", Euro + " europeo " + Euro + "-"},
        {2, "a & b < c > \"d\" 'e' 10 " + Euro + "  ", "a &amp; b &lt; c &gt; &quot;d&quot; &apos;e&apos; 10 Euro"},
        {0, "<" + Euro, "&lt;Euro"},
        {3, "&", "&amp;"},
    };
    for (const TranCase &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(UfcTranChr(c.mode, c.text), c.expected);
    }
    const QByteArray text = "l'opera <a> & \"b\" costa 10 " + Euro;
    // Round trip: encoding then decoding gives the text back, and the two appended blanks go in
    // the encode step.
    EXPECT_EQ(UfcTranChr(1, UfcTranChr(2, text + "  ")), text);
}

TEST(AddDes, AppendsTheSegmentsTheDescriptionLacks)
{
    struct DesCase {
        QByteArray segments, des, expected;
    };
    // The description gains, in order, each non-empty segment ending in ";" that it does not
    // already contain. A blank description takes all segments, so "x A" lacks only B and C.
    const DesCase cases[] = {
        {"A; B; C;", "x A", "x A B; C;"},
        {"A; B; C;", "", "A; B; C;"},
        {"A; B; C;", " \t\r\n ", "A; B; C;"},
        {"A; B; C;", "A B C", "A B C"},
        {"A; B; C", "x", "x A; B;"}, // text after the last ";" is no segment
        {"a;", "A", "A a;"},           // case counts
        {"A;; B;", "x", "x A; B;"},    // an empty segment adds nothing
        {"", "x", "x"},
    };
    for (const DesCase &c : cases) {
        SCOPED_TRACE(c.segments.toStdString() + " | " + c.des.toStdString());
        EXPECT_EQ(AddDes(c.segments, c.des), c.expected);
    }
}

} // namespace

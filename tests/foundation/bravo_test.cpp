/*
 * Checks Bravo, which evaluates an expression text with a given number of decimals and returns a
 * BravoResult. Its text is either the number written with a decimal comma or one of the error
 * messages below, and its ok flag goes with that text. Table rows go through expectAnswers.
 * Separate tests cover the length bound, the @ERONE triangle form checked against areas worked out
 * in whole numbers, the independence of successive calls, and the form that writes an error back
 * into a QLineEdit.
 */
#include "bravo.h"

#include <QLineEdit>
#include <gtest/gtest.h>

#include <cstdint>

namespace {

// Expected answers are compared byte for byte with BravoResult::text. Each one starts with
// "ERRORE!", and expectAnswers uses that prefix to decide which ok flag to expect.
const QByteArray Simboli = "ERRORE! Espressione con simboli non corretti";
const QByteArray Operatori = "ERRORE! Errato utilizzo degli operatori";
const QByteArray Parentesi = "ERRORE! Espressione con parentesi non bilanciate";
const QByteArray Denominatore = "ERRORE! Espressione con denominatore nullo";
const QByteArray NonCalcolabile = "ERRORE! Risultato non calcolabile";
const QByteArray Triangolo = "ERRORE! I lati non formano un triangolo";
const QByteArray Lunghezza = "ERRORE! Espressione troppo lunga";

// One table row holds the expression, the decimals passed to Bravo, and the exact text expected
// back.
struct Case {
    const char *text;
    int32_t decimals;
    QByteArray answer;
};

// Runs the rows from begin up to but not including end, and tags any failure with the expression
// and its decimals. It checks the text, and that ok is true exactly when the expected answer is
// not an error message.
void expectAnswers(const Case *begin, const Case *end)
{
    for (const Case *c = begin; c != end; ++c) {
        SCOPED_TRACE(testing::Message() << '"' << c->text << "\" with " << c->decimals);
        const BravoResult r = Bravo(c->text, c->decimals);
        EXPECT_EQ(r.text, c->answer);
        EXPECT_EQ(r.ok, !c->answer.startsWith("ERRORE!"));
    }
}

TEST(Bravo, Arithmetic)
{
    // A value with no more decimals than asked is written without padding: "7" with 3 gives "7". A
    // value with more is rounded to exactly that many: "1/3*3" is 0,999999999999999 and becomes
    // "1,00". A leading "*" or "/" acts on 1, so "/4" is 1/4.
    const Case cases[] = {
        {"", 2, "0"},
        {"   ", 2, "0"},
        {"2+3*4", 2, "14"},
        {"1-2+3", 2, "2"},
        {"8/2*2", 2, "8"},
        {"2^3^2", 2, "64"},      // powers from the left
        {"2*3^2", 0, "18"},      // before products
        {"2+3   ", 2, "5"},      // trailing blanks ignored
        {"1/3", 2, "0,33"},
        {"2/3", 2, "0,67"},
        {"2/3", 0, "1"},
        {"1,295*1", 2, "1,30"},  // half up on the written digits
        {"0,1+0,2", 2, "0,3"},   // 15 significant digits, too few to round
        {"1/3*3", 2, "1,00"},    // each result kept to 15 digits: 0,999999999999999
        {"4^0,5", 2, "2"},
        {"4^,5", 2, "2"},        // ",5" is 0,5 after "^" as after any operator
        {"2^,5", 2, "1,41"},
        {"7", 3, "7"},
        {"12,5", 0, "13"},
        {"-3", 2, "-3"},
        {"-2^2", 2, "-4"},       // a leading sign: 0-2^2
        {"+3", 2, "3"},
        {"*2", 2, "2"},
        {"/4", 2, "0,25"},
        {"0,00006*1", 4, "0,0001"}, // no exponent form for small values
        {"0,00001*3", 4, "0,0000"},
        {"1000000000000000*10", 0, "10000000000000000"},
        {"0-0", 2, "0"},
    };
    expectAnswers(std::begin(cases), std::end(cases));
}

TEST(Bravo, ParenthesesAndImplicitProducts)
{
    // Adjacent groups and numbers multiply, and a power binds to its group before the product:
    // "2(3)^2" is 2*9. An empty group counts as 1, so "()" gives 1 and "2()" gives 2.
    const Case cases[] = {
        {"2(3)", 2, "6"},
        {"(2)(3)", 2, "6"},
        {"(2)3", 2, "6"},
        {"2(3)^2", 2, "18"},
        {"2,(3)", 2, "6"},       // a group after a number multiplies it
        {"()", 2, "1"},
        {"2()", 2, "2"},
        {"(2),5", 2, "1"},       // ")," reads as ")*0,"
        {"2+,5", 2, "2,5"},
        {"2*,5", 2, "1"},
        {",5", 2, "0,5"},
        {"5,", 2, "5"},
        {"((2+3)*(4-1))^2", 0, "225"},
        {"(2+3", 2, Parentesi},
        {"2+3)", 2, Parentesi},
    };
    expectAnswers(std::begin(cases), std::end(cases));
}

// A sign straight after an operator is accepted before a group, as "(2)*-(3)" shows, while "2*-3"
// in Errors is rejected. A negative base with a fractional exponent has no real result, so
// "(0-8)^(1/3)" gives NonCalcolabile.
TEST(Bravo, SignedOperands)
{
    // Negative values of groups are operands like any other.
    const Case cases[] = {
        {"10*(3-5)", 2, "-20"},
        {"2*(-3)", 2, "-6"},
        {"3-(-2)", 2, "5"},
        {"(-3)", 2, "-3"},
        {"(0-2)^2", 2, "4"},
        {"2^(0-1)", 2, "0,5"},
        {"(1-3)/(0-4)", 2, "0,5"},
        {"(2)*-(3)", 2, "-6"},
        {"(2)--(3)", 2, "5"},
        {"(2)^-(1)", 2, "0,5"},
        {"(-2^2)", 2, "-4"},     // the sign of a group's start, as at the text's start
        {"(0-8)^(1/3)", 2, NonCalcolabile},
    };
    expectAnswers(std::begin(cases), std::end(cases));
}

TEST(Bravo, Errors)
{
    // Blanks are tolerated only at the end, and the comma is the only decimal separator. "0^(0-1)"
    // is a division by zero, and "10^300*10^300" overflows a double.
    const Case cases[] = {
        {"2 +3", 2, Simboli},   // a blank inside
        {" 2+3", 2, Simboli},   // or before
        {"2.5+1", 2, Simboli},
        {"2x", 2, Simboli},
        {"@erone(3,4,5)", 2, Simboli},
        {"1,2,3", 2, Simboli},  // no number
        {"1,2,3+1", 2, Simboli},
        {"(,)", 2, Simboli},
        {"2+*3", 2, Operatori},
        {"2*-3", 2, Operatori},
        {"2+", 2, Operatori},
        {"4^.5", 2, Simboli},   // a point, after "^" as anywhere
        {"(*3)", 2, Operatori}, // no operand before the operator
        {"2+(^3)", 2, Operatori},
        {"(+-(3))", 2, Operatori},
        {"2)+(3", 2, Parentesi},
        {"2)(3", 2, Parentesi},
        {")(", 2, Parentesi},
        {"(2", 2, Parentesi},
        {"1/0", 2, Denominatore},
        {"1/(1-1)", 2, Denominatore},
        {"1/(0,1+0,2-0,3)", 2, Denominatore}, // 0,3 to 15 digits
        {"0^(0-1)", 2, Denominatore},
        {"10^300*10^300", 2, NonCalcolabile},
    };
    expectAnswers(std::begin(cases), std::end(cases));
}

TEST(Bravo, LengthIsBounded)
{
    // Builds "1+1+...+1" as long as BravoMaxLength allows. Its value is the number of ones,
    // (size+1)/2: "1+1+1" has size 5 and gives 3.
    QByteArray sum = "1";
    while (sum.size() + 2 <= BravoMaxLength)
        sum += "+1";
    EXPECT_EQ(Bravo(sum, 0).text, QByteArray::number((sum.size() + 1) / 2));

    // This is the deepest nesting that fits: BravoMaxLength/2-1 pairs around one digit, which
    // takes at most BravoMaxLength characters. With a limit of 10, that is four pairs and a digit,
    // nine characters.
    QByteArray nested = QByteArray(BravoMaxLength / 2 - 1, '(') + "2" + QByteArray(BravoMaxLength / 2 - 1, ')');
    EXPECT_EQ(Bravo(nested, 0).text, "2");

    // One more "+1", or one more pair of parentheses, takes each text past the limit, so both must
    // give Lunghezza rather than a value.
    EXPECT_EQ(Bravo(sum + "+1", 0).text, Lunghezza);
    EXPECT_EQ(Bravo("(" + nested + ")", 0).text, Lunghezza);
    // This text is exactly at the limit, so it passes the length check and the error has to come
    // from evaluating it.
    const QByteArray digits(BravoMaxLength, '9');
    EXPECT_EQ(Bravo(digits, 0).text, NonCalcolabile); // beyond the range of a double
}

// 16 times the square of the area, from the sides, in whole numbers.
int64_t sixteenAreaSquared(int64_t a, int64_t b, int64_t c)
{
    // This is Heron's formula multiplied by 16. For the sides 3, 4, 5 it gives 12*6*4*2 = 576,
    // whose root 24 divided by 4 is the area 6.
    return (a + b + c) * (-a + b + c) * (a - b + c) * (a + b - c);
}

// Counts up from 0 to find the integer square root, and returns -1 when n is not a perfect square:
// 576 gives 24, 577 gives -1.
int64_t exactRoot(int64_t n)
{
    int64_t r = 0;
    while ((r + 1) * (r + 1) <= n)
        ++r;
    return r * r == n ? r : -1;
}

TEST(Bravo, HeronianTriangles)
{
    // The sides are separated by commas and may carry blanks. A number right after the closing
    // parenthesis multiplies the area and has the result rounded to the decimals. With no factor,
    // or a factor of 0, the full 15-digit area comes back. Only a bare factor is read, so "*2" is
    // an error.
    const Case cases[] = {
        {"@ERONE(3,4,5)", 2, "6"},
        {"@ERONE(5,5,6)", 2, "12"},
        {"@ERONE(13,14,15)", 2, "84"},
        {"@ERONE(5,12,13)", 2, "30"},
        {"@ERONE(3,4,5)2", 2, "12"},
        {"@ERONE(3,4,5)1,5", 2, "9"},   // the factor may carry decimals
        {"@ERONE(3,4,5)0,25", 1, "1,5"},
        {"@ERONE(3,4,5)-2", 2, "-12"},
        {"@ERONE(3, 4, 5)  ", 2, "6"},
        {"@ERONE(1,1,1)", 2, "0,433012701892219"}, // no rounding without a factor
        {"@ERONE(1,1,1)1", 2, "0,43"},
        {"@ERONE(1,1,1)0", 2, "0,433012701892219"},
        {"@ERONE(1,2,3)", 2, "0"},      // flat: no area
        {"@ERONE(1,2,4)", 2, Triangolo},
        {"@ERONE(1,10,1)3", 2, Triangolo},
        {"@ERONE(-3,4,5)", 2, Triangolo},
        {"@ERONE(3,4,5", 2, Parentesi},
        {"@ERONE(3,4)", 2, Simboli},
        {"@ERONE(3,4,5,6)", 2, Simboli},
        {"@ERONE(3.5,4,5)", 2, Simboli},
        {"@ERONE(3,4,5)*2", 2, Simboli},
    };
    expectAnswers(std::begin(cases), std::end(cases));

    // Every triangle with whole sides up to 30 and a whole area, against
    // the area worked out in whole numbers; with a factor of 3 as well.
    int heronian = 0;
    // c runs from b up to a+b-1, so each set of sides is taken once, in ascending order, and
    // always satisfies the triangle inequality.
    for (int a = 1; a <= 30; ++a)
        for (int b = a; b <= 30; ++b)
            for (int c = b; c < a + b && c <= 30; ++c) {
                const int64_t root = exactRoot(sixteenAreaSquared(a, b, c));
                // A triangle counts only when 16 times the squared area has a whole root that is a
                // multiple of 4, so that the area is whole. For 5,5,6 that product is 2304, its
                // root is 48, and the area is 12.
                if (root < 0 || root % 4 != 0)
                    continue;
                ++heronian;
                // The sides are passed largest first, not in the loop's ascending order, so Bravo
                // is checked on sides that are not sorted.
                const QByteArray sides = QByteArray::number(c) + ',' + QByteArray::number(a) + ','
                                         + QByteArray::number(b);
                const QByteArray area = QByteArray::number(root / 4);
                EXPECT_EQ(Bravo("@ERONE(" + sides + ")", 2).text, area) << sides.constData();
                // 3*root/4 is exact because root is a multiple of 4. This checks the factor form
                // on every triangle found.
                EXPECT_EQ(Bravo("@ERONE(" + sides + ")3", 2).text, QByteArray::number(3 * root / 4))
                    << sides.constData();
            }
    // Makes sure the loop really went through more than twenty triangles.
    EXPECT_GT(heronian, 20);
}

// The factor given in one call must not carry into the next: the plain call must still give the
// unscaled 6.
TEST(Bravo, EachCallStandsAlone)
{
    EXPECT_EQ(Bravo("@ERONE(3,4,5)2", 2).text, "12");
    EXPECT_EQ(Bravo("@ERONE(3,4,5)", 2).text, "6");
}

// This form returns only the answer text. When the third argument is true and a box is given, an
// error replaces the box text with the expression, a blank and the message in parentheses. A
// success or a false flag leaves the box alone, and a null box is accepted.
TEST(Bravo, EditBoxGetsTheErrorWhenAsked)
{
    QLineEdit box;
    box.setText("prima");
    EXPECT_EQ(Bravo("2+3", 2, true, &box), "5");
    EXPECT_EQ(box.text(), "prima");
    EXPECT_EQ(Bravo("1/0", 2, false, &box), Denominatore);
    EXPECT_EQ(box.text(), "prima");
    EXPECT_EQ(Bravo("1/0", 2, false, nullptr), Denominatore);

    // The expression is kept as written, with its trailing blanks, so two blanks plus the
    // separating one put three blanks before the parenthesis.
    EXPECT_EQ(Bravo("(2+3  ", 2, true, &box), Parentesi);
    EXPECT_EQ(box.text(), "(2+3   (ERRORE! Espressione con parentesi non bilanciate)");
    // The symbol outside ASCII is stored as UTF-8, so the expected box text is built with
    // fromUtf8.
    EXPECT_EQ(Bravo("2 × 3", 2, true, &box), Simboli);
    EXPECT_EQ(box.text(), QString::fromUtf8("2 × 3 (ERRORE! Espressione con simboli non corretti)"));
    EXPECT_EQ(Bravo("2+*3", 2, true, &box), Operatori);
    EXPECT_EQ(box.text(), "2+*3 (ERRORE! Errato utilizzo degli operatori)");
    EXPECT_EQ(Bravo("7/(2-2)", 2, true, &box), Denominatore);
    EXPECT_EQ(box.text(), "7/(2-2) (ERRORE! Espressione con denominatore nullo)");
    EXPECT_EQ(Bravo("1/0", 2, true, nullptr), Denominatore);
}

} // namespace

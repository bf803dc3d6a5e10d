#include "bravo.h"

#include "clipunit.h"
#include "numbers.h"
#include "rounding.h"

#include <QLineEdit>

#include <charconv>
#include <cmath>
#include <string_view>

namespace {

constexpr const char *ErrSimboli = "ERRORE! Espressione con simboli non corretti";
constexpr const char *ErrOperatori = "ERRORE! Errato utilizzo degli operatori";
constexpr const char *ErrParentesi = "ERRORE! Espressione con parentesi non bilanciate";
constexpr const char *ErrDenominatore = "ERRORE! Espressione con denominatore nullo";
constexpr const char *ErrNonCalcolabile = "ERRORE! Risultato non calcolabile";
constexpr const char *ErrTriangolo = "ERRORE! I lati non formano un triangolo";
constexpr const char *ErrLunghezza = "ERRORE! Espressione troppo lunga";

// The symbols known, in the order whose ranges the checks use: the digits
// (1 to 10), the operators (11 to 15), the parentheses (16 and 17), the
// decimal comma (18) and the blank (19).
constexpr std::string_view Simboli = "1234567890+-*/^(), ";

// The place of a character in Simboli, from 1; 0 for any other.
int symbol(char c)
{
    const size_t at = Simboli.find(c);
    return at == std::string_view::npos ? 0 : int(at) + 1;
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool isOperator(char c)
{
    const int s = symbol(c);
    return s >= 11 && s <= 15;
}

// A failed check or step, with the message the user gets.
struct Failure {
    const char *message;
};

// The value as the general number format keeps it: 15 significant digits.
// Every result of an operation is kept so, as if written down and read
// again, which makes 1/3*3 come out as 0,999999999999999.
double fifteen(double value)
{
    if (!std::isfinite(value))
        throw Failure{ErrNonCalcolabile};
    if (value == 0)
        return 0;
    char buf[32];
    const auto written = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, 14);
    double kept = value;
    std::from_chars(buf, written.ptr, kept);
    return kept;
}


// A number written with digits and at most one decimal comma, either side
// of which may be empty ("5," and ",5").
double readNumber(QByteArrayView text)
{
    if (text.count(',') > 1 || text == ",")
        throw Failure{ErrSimboli};
    double value;
    if (!StrToFloatStrict(text, value, ','))
        throw Failure{ErrNonCalcolabile}; // beyond the range of a double
    return value;
}

// Implicit multiplications written out, "()" as 1, "0" before a comma that
// starts a number, a leading sign or operator completed, and the whole
// text enclosed in parentheses.
QByteArray normalised(QByteArray t)
{
    for (char d : std::string_view("1234567890")) {
        t = StrTran(t, QByteArray(1, d) + '(', QByteArray(1, d) + "*(");
        t = StrTran(t, QByteArray(")") + d, QByteArray(")*") + d);
    }
    static const char *const replacements[][2] = {
        {"()", "(1)"}, {")(", ")*("}, {"),", ")*0,"}, {"+,", "+0,"}, {"-,", "-0,"},
        {"*,", "*0,"}, {"/,", "/0,"}, {"^,", "^0,"},
    };
    for (const auto &r : replacements)
        t = StrTran(t, r[0], r[1]);
    if (t.startsWith('+') || t.startsWith('-'))
        t.prepend('0');
    if (t.startsWith('*') || t.startsWith('/'))
        t.prepend('1');
    return '(' + t + ')';
}

// The checks on the normalised text, in their order; the first failure
// stops them.
void check(const QByteArray &t)
{
    for (char c : t) {
        const int s = symbol(c);
        if (s == 0 || s == 19)
            throw Failure{ErrSimboli};
    }

    // Each neighbour of an operator, from the operators to the blank in
    // table order, sets the verdict: on the left only a parenthesis makes
    // it right, on the right only an opening one. The neighbour later in
    // the table decides; digits decide nothing.
    for (qsizetype j = 1; j + 1 < t.size(); ++j) {
        if (!isOperator(t[j]))
            continue;
        const char left = t[j - 1], right = t[j + 1];
        bool rightUse = true;
        for (int s = 11; s <= 19; ++s) {
            const char entry = Simboli[size_t(s - 1)];
            if (left == entry)
                rightUse = left == '(' || left == ')';
            if (right == entry)
                rightUse = right == '(';
        }
        if (!rightUse)
            throw Failure{ErrOperatori};
    }

    // The enclosing pair must close only at the end: "2)+(3" does not
    // balance although it counts as many "(" as ")".
    int depth = 0;
    for (qsizetype i = 0; i < t.size(); ++i) {
        depth += t[i] == '(' ? 1 : t[i] == ')' ? -1 : 0;
        if (depth == 0 && i + 1 < t.size())
            throw Failure{ErrParentesi};
    }
    if (depth != 0)
        throw Failure{ErrParentesi};
}

// Works a checked text by descent: sums of products of signed powers. A
// power's base and exponent are numbers or groups, worked left to right.
class Evaluator {
public:
    explicit Evaluator(std::string_view text) : t(text) {}

    double whole()
    {
        const double value = primary();
        if (i != t.size())
            throw Failure{ErrOperatori};
        return value;
    }

private:
    std::string_view t;
    size_t i = 0;

    char peek() const { return i < t.size() ? t[i] : '\0'; }

    double sum()
    {
        double value = product();
        while (peek() == '+' || peek() == '-') {
            const char op = t[i++];
            const double right = product();
            value = fifteen(op == '+' ? value + right : value - right);
        }
        return value;
    }

    double product()
    {
        double value = signedPower();
        for (;;) {
            const char op = peek();
            if (op == '*' || op == '/') {
                ++i;
            } else if (op != '(') { // a group right after a number multiplies it
                return value;
            }
            const double right = signedPower();
            if (op == '/' && right == 0)
                throw Failure{ErrDenominatore};
            value = fifteen(op == '/' ? value / right : value * right);
        }
    }

    double signedPower()
    {
        const char sign = peek();
        if (sign == '+' || sign == '-')
            ++i;
        const double value = power();
        return sign == '-' ? -value : value;
    }

    double power()
    {
        double value = primary();
        while (peek() == '^') {
            ++i;
            const char sign = peek();
            if (sign == '+' || sign == '-')
                ++i;
            const double exponent = sign == '-' ? -primary() : primary();
            if (value == 0 && exponent < 0)
                throw Failure{ErrDenominatore};
            value = fifteen(std::pow(value, exponent));
        }
        return value;
    }

    double primary()
    {
        if (peek() == '(') {
            ++i;
            const double value = sum();
            if (peek() != ')')
                throw Failure{ErrOperatori};
            ++i;
            return value;
        }
        const size_t start = i;
        while (i < t.size() && (isDigit(t[i]) || t[i] == ','))
            ++i;
        if (i == start)
            throw Failure{ErrOperatori};
        return readNumber(t.substr(start, i - start));
    }
};

// "@ERONE(a,b,c)m": the sides up to the first ")" after the opening one,
// separated by commas (so they hold no decimals), then the factor, which
// may be absent or blank. The area alone is answered unrounded.
BravoResult triangle(const QByteArray &text, int16_t decimals)
{
    const QByteArray t = RTrim(text);
    const qsizetype close = t.indexOf(')', 7);
    if (close < 0)
        throw Failure{ErrParentesi};
    const QList<QByteArray> pieces = t.mid(7, close - 7).split(',');
    if (pieces.size() != 3)
        throw Failure{ErrSimboli};
    auto read = [](const QByteArray &piece) {
        const QByteArray p = AllTrim(piece);
        if (p.isEmpty())
            return 0.0;
        double value;
        if (!StrToFloatStrict(p, value, ','))
            throw Failure{ErrSimboli};
        return value;
    };
    const double a = read(pieces[0]), b = read(pieces[1]), c = read(pieces[2]);
    const double m = read(t.mid(close + 1));

    const double s = (a + b + c) * 0.5;
    const double q = (s - c) * ((s - b) * ((s - a) * s));
    if (!std::isfinite(q))
        throw Failure{ErrNonCalcolabile};
    if (a < 0 || b < 0 || c < 0 || q < 0)
        throw Failure{ErrTriangolo};
    const double area = fifteen(std::sqrt(q));
    if (m == 0)
        return {true, FloatToFixed(area)};
    return {true, ArrotondaComeManu(FloatToFixed(fifteen(area * fifteen(m))), decimals)};
}

} // namespace

BravoResult Bravo(QByteArrayView text, int32_t decimals)
{
    const QByteArray typed = RTrim(text);
    if (typed.isEmpty())
        return {true, "0"};
    if (text.size() > BravoMaxLength)
        return {false, ErrLunghezza};
    const auto places = static_cast<int16_t>(decimals);
    try {
        if (text.startsWith("@ERONE"))
            return triangle(text.toByteArray(), places);
        const QByteArray expression = normalised(typed);
        check(expression);
        const double value = Evaluator(std::string_view(expression.constData(), size_t(expression.size()))).whole();
        return {true, ArrotondaComeManu(FloatToFixed(value), places)};
    } catch (const Failure &f) {
        return {false, f.message};
    }
}

QByteArray Bravo(QByteArrayView text, int32_t decimals, bool showError, QLineEdit *editBox)
{
    const BravoResult answer = Bravo(text, decimals);
    if (!answer.ok && showError && editBox)
        editBox->setText(QString::fromUtf8(text.toByteArray() + " (" + answer.text + ")"));
    return answer.text;
}

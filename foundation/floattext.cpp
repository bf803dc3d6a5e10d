#include "floattext.h"

#include "apperror.h"
#include "clipunit.h"
#include "extend.h"
#include "numbers.h"

#include <cmath>

namespace {

// The number in the text, blanks around it allowed; false when there is
// none.
bool readNumber(QByteArrayView text, double &value)
{
    return StrToFloatStrict(Trim(text), value, ',');
}

double readOrThrow(QByteArrayView text)
{
    double value = 0;
    if (!readNumber(text, value))
        NotANumber(text);
    return value;
}

} // namespace

double GetFloat(QByteArrayView text)
{
    double value = 0;
    return readNumber(text, value) ? value : 0;
}

QByteArray PutFloat(double value)
{
    if (!std::isfinite(value))
        return {};
    return FormatFloat("", value);
}

void NotANumber(QByteArrayView text)
{
    throw AppError(QStringLiteral("\"%1\" non è un numero valido")
                       .arg(QString::fromUtf8(text.data(), text.size())));
}

double UfcFloat(QByteArrayView text)
{
    return text.isEmpty() ? 0 : readOrThrow(text);
}

bool CtrlValue(QByteArrayView text)
{
    for (const char c : text)
        if (!(c >= '0' && c <= '9') && c != '-' && c != ',')
            return false;
    return true;
}

double ValDouble(QByteArrayView text)
{
    if (Empty(text) || !CtrlValue(text))
        return 0;
    return readOrThrow(text);
}

QByteArray FloatValue(QByteArrayView text, QByteArrayView defaultText)
{
    if (Empty(text))
        return defaultText.toByteArray();
    QByteArray clean = StrTran(StrTran(text, " ", ""), ".", ",");
    for (QByteArray once = StrTran(clean, ",,", ","); once != clean;
         once = StrTran(clean, ",,", ","))
        clean = once;
    if (clean.startsWith(','))
        clean.prepend('0');
    if (clean.isEmpty())
        return defaultText.toByteArray();

    // A comma opens the decimals of a number, an operator ends the number.
    int commas = 0;
    for (const char c : std::as_const(clean)) {
        if (c == ',')
            ++commas;
        else if (QByteArrayView("+*()-/^").contains(c))
            --commas;
        if (commas > 1)
            return defaultText.toByteArray();
    }
    return clean;
}

QByteArray FormattaFloat(QByteArrayView mask, QByteArrayView text, int mode)
{
    const QByteArray number = StrTran(text, ".", "");
    if (number == "-" || number == "+")
        return {};
    if (number.startsWith("ERRORE!"))
        return "ERRORE!";
    const double value = number.isEmpty() ? 0 : readOrThrow(number);

    // Positive values with the mask, negative ones with "-" and the mask,
    // zero as one blank. With no mask the negative section is left empty,
    // so that the general format writes the sign and the digits.
    const QByteArray pattern = mask.isEmpty()
        ? QByteArray(";; ")
        : mask.toByteArray() + ";-" + mask.toByteArray() + "; ";
    QByteArray formatted = FormatFloat(pattern, value);
    if (mode == 1)
        formatted.replace('.', ' ');
    return formatted;
}

QByteArray FormatFloatDigit(QByteArrayView text, int index)
{
    if (Empty(text) || index < 1 || index >= int(aMaskDefault.size()))
        return {};
    QByteArray number = FloatValue(text, "0");
    QByteArray sign = "+";
    if (number.startsWith('-') || number.startsWith('+')) {
        sign = number.left(1);
        number.remove(0, 1);
    }
    if (!IsDigit(StrTran(number, ",", "")))
        return {};
    return FormattaFloat(aMaskDefault[size_t(index)], sign == "-" ? "-" + number : number, 2);
}

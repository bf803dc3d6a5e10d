#include "numberwords.h"

#include "apperror.h"
#include "clipunit.h"
#include "numbers.h"

#include <QString>

#include <cmath>

const std::array<const char *, 99> ANL = {
    "uno", "due", "tre", "quattro", "cinque", "sei", "sette", "otto", "nove", "dieci",
    "undici", "dodici", "tredici", "quattordici", "quindici", "sedici", "diciasette",
    "diciotto", "diciannove", "venti",
    "ventuno", "ventidue", "ventitre", "ventiquattro", "venticinque", "ventisei",
    "ventisette", "ventotto", "ventinove", "trenta",
    "trentuno", "trentadue", "trentatre", "trentaquattro", "trentacinque", "trentasei",
    "trentasette", "trentotto", "trentanove", "quaranta",
    "quarantuno", "quarantadue", "quarantatre", "quarantaquattro", "quarantacinque",
    "quarantasei", "quarantasette", "quarantotto", "quarantanove", "cinquanta",
    "cinquantuno", "cinquantadue", "cinquantatre", "cinquantaquattro", "cinquantacinque",
    "cinquantasei", "cinquantasette", "cinquantotto", "cinquantanove", "sessanta",
    "sessantuno", "sessantadue", "sessantatre", "sessantaquattro", "sessantacinque",
    "sessantasei", "sessantasette", "sessantotto", "sessantanove", "settanta",
    "settantuno", "settantadue", "settantatre", "settantaquattro", "settantacinque",
    "settantasei", "settantasette", "settantotto", "settantanove", "ottanta",
    "ottantuno", "ottantadue", "ottantatre", "ottantaquattro", "ottantacinque",
    "ottantasei", "ottantasette", "ottantotto", "ottantanove", "novanta",
    "novantuno", "novantadue", "novantatre", "novantaquattro", "novantacinque",
    "novantasei", "novantasette", "novantotto", "novantanove",
};

namespace {

// Four groups of three digits: units, thousands, millions, billions.
constexpr double LargestInWords = 999'999'999'999.0;

// Word after a group worth more than 1, and the words of a group worth 1.
constexpr const char *GroupWord[] = {"", "mila", "milioni", "miliardi"};
constexpr const char *GroupWordOfOne[] = {"uno", "mille", "unmilione", "unmiliardo"};

QByteArray anl(int n)
{
    return ANL[size_t(n - 1)];
}

// The words of one group of digits (index 0 the units); nothing for 0.
QByteArray groupWords(QByteArrayView digits, int group)
{
    int32_t value = 0;
    StrToIntStrict(digits, value);
    if (value == 0)
        return {};
    if (digits.size() == 1 && value == 1)
        return GroupWordOfOne[group];
    if (digits.size() < 3)
        return anl(value) + GroupWord[group];

    // Three digits, leading zeros included. The hundred loses its "o"
    // before an 8 only after a hundreds digit of 2 to 9 (duecentotto, but
    // centootto).
    const int h = value / 100, t = value / 10 % 10, u = value % 10;
    const int rest = value % 100;
    QByteArray words;
    if (h == 1)
        words = "cento";
    else if (h > 1)
        words = anl(h) + "cent" + ((t != 0 ? t : u) == 8 ? "" : "o");
    if (rest != 0)
        words += anl(rest);
    return words + GroupWord[group];
}

} // namespace

QByteArray CifraLettere(double value, int32_t decimals)
{
    const double integerPart = std::trunc(value);
    if (!std::isfinite(value) || std::fabs(integerPart) > LargestInWords)
        throw AppError(QStringLiteral("Importo non scrivibile in lettere"));
    int64_t n = int64_t(integerPart);
    const QByteArray cents = StrZero((std::fabs(value) - std::fabs(integerPart)) * 100,
                                     quint16(qBound(0, decimals, 0xFFFF)), 0);

    QByteArray words;
    if (n < 0) {
        words = "meno";
        n = -n;
    }
    const QByteArray digits = QByteArray::number(n);
    const int groups = int(digits.size() + 2) / 3;
    for (int group = groups - 1; group >= 0; --group) {
        const qsizetype end = digits.size() - 3 * group;
        const qsizetype start = qMax<qsizetype>(0, end - 3);
        words += groupWords(QByteArrayView(digits).sliced(start, end - start), group);
    }
    words = words.isEmpty() ? QByteArray("Zero") : Upper(words.left(1)) + words.mid(1);
    if (decimals != 0)
        words += '/' + cents;
    return words;
}

// The year of a date. The date's text in force ("dd/mm/yyyy") always carries
// the four-digit year, so the century needs no estimate from the day count
// (which, a year being taken as 365 days, goes wrong far from today).
QByteArray CalcolaYear(TDateTime date)
{
    if (EmptyDate(date))
        throw AppError(QStringLiteral("Data non valida"));
    return QByteArray::number(YearNo(date));
}

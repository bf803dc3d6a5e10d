/*
 * Converts between an item's labour or safety amount and its percentage of the price, mostly
 * working on the price with the profit and overhead factors divided out.
 */
#include "costshares.h"

#include "extend.h"
#include "floattext.h"
#include "rounding.h"

namespace {

// The price without profit and overheads.
double NetPrice(double price)
{
    // With nUtileImpresa 10 and nSpeseGenerali 15, a price of 126,5 gives 126,5 / 1,1 = 115, then
    // 115 / 1,15 = 100.
    return price / (1 + nUtileImpresa / 100) / (1 + nSpeseGenerali / 100);
}

} // namespace

double UfcIncid_IS(double price, double safety)
{
    if (price == 0 || safety == 0)
        return 0;
    // Equal amounts give exactly 100 even though the net price is smaller than the price.
    if (price == safety)
        return 100;
    return RoundThem(safety / NetPrice(price) * 100, aDecimali[18]);
}

double UfcIncid_MO(double price, double labour)
{
    if (price == 0 || labour == 0)
        return 0;
    // Only CalcoloMO 1 compares against the gross price.
    const double base = CalcoloMO == 1 ? price : NetPrice(price);
    return RoundThem(labour / base * 100, aDecimali[18]);
}

double UfcCalcoloMOTotale(QByteArrayView price, QByteArrayView percentage)
{
    return NetPrice(ValDouble(price)) * ValDouble(percentage) / 100;
}

double UfcCalcolo494Totale(QByteArrayView price, QByteArrayView percentage, QByteArrayView flag)
{
    return flag == "1" ? ValDouble(price) : UfcCalcoloMOTotale(price, percentage);
}

double UfcCalcoloISSpeciale(double price, QByteArrayView flag, bool special)
{
    // Only the profit is taken out here, not the overheads.
    if (flag == "1" && special)
        return RoundThem(price / (1 + nUtileImpresa / 100), aDecimali[10]);
    return price;
}

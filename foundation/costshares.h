#pragma once

// An item's labour share (MO) and safety-cost share (IS): the percentage
// an amount is of the price, and the amount a percentage is of it, both on
// the price net of the contractor's profit and the overheads (nUtileImpresa
// and nSpeseGenerali). Percentages are rounded to aDecimali[18], the
// special safety price to aDecimali[10]. Amounts given as text are read
// with ValDouble: a text with other characters than digits, "-" and ","
// counts as 0.

#include <QByteArrayView>

// The safety amount as a percentage of the net price; 0 when either is 0,
// 100 when they are equal.
double UfcIncid_IS(double price, double safety);
// The labour amount as a percentage of the price (CalcoloMO 1) or of the
// net price (otherwise); 0 when either is 0.
double UfcIncid_MO(double price, double labour);
// The labour amount of a percentage of the net price, not rounded.
double UfcCalcoloMOTotale(QByteArrayView price, QByteArrayView percentage);
// The safety amount of a percentage of the net price, not rounded; the
// whole price when the flag is "1" (an item that is all safety cost).
double UfcCalcolo494Totale(QByteArrayView price, QByteArrayView percentage, QByteArrayView flag);
// The price without the profit only, for an all-safety item (flag "1")
// when special; otherwise the price as it is.
double UfcCalcoloISSpeciale(double price, QByteArrayView flag, bool special);

#include "numbers.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Pictures with an exponent mark: the places before the point fix the
// integer digits, every place is a significant digit.
TEST(Numbers, ExponentPictures)
{
    struct Case {
        QByteArray mask;
        double value;
        QByteArray text;
    };
    const Case cases[] = {
        {"0.00E+00", 12345, "1,23E+04"},
        {"0.00E+00", -12345, "-1,23E+04"},
        {"0.00E+00", 0.000123456, "1,23E-04"},
        {"0.00E+00", 9.9951, "1,00E+01"},   // the carry reaches the exponent
        {"0.00E+00", 0, "0,00E+00"},
        {"0.00E+00", 1e300, "1,00E+300"},
        {"0.00E+00", 5e-324, "4,94E-324"},
        {"0.00E-00", 12345, "1,23E04"},
        {"0.00E-00", 0.00123, "1,23E-03"},
        {"0.00e+00", 12345, "1,23e+04"},
        {"##0.0E+0", 12346, "123,5E+2"},
        {"#.##e+0", 12, "1,2e+1"},
        {"#.##e+0", 10, "1e+1"},
        {".00E+00", 12345, ",12E+05"},
        {"#,##0.00E+00", 12345678, "1234,57E+04"},  // no grouping
        {"0E+0000", 1e5, "1E+0005"},
        {"0.0E+0;(0.0E+0);'zero'", -0.05, "(5,0E-2)"},
        {"0.0E+0;(0.0E+0);'zero'", 0, "zero"},
        // An "E" without a sign after it is plain text.
        {"0E", 5, "5E"},
        {"0 'E+'", 5, "5 E+"},
        // More places than a short buffer holds: every digit is the
        // double's own, the rest zeros.
        {"0." + QByteArray(59, '0') + "E+00", 1.0 / 3,
         "3,33333333333333314829616256247390992939472198486328125000000E-01"},
        {QByteArray(70, '0') + "E+0", 1e80,
         "1000000000000000000266098647083672765374024011812008090981319774534898E+11"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.mask.toStdString() + " " + std::to_string(c.value));
        EXPECT_EQ(FormatFloat(c.mask, c.value), c.text);
    }
}

} // namespace

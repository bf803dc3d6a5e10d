/*
 * Tests the cost-share formulas, which read four global settings: the decimal counts in aDecimali,
 * the switch CalcoloMO, overheads nSpeseGenerali and profit nUtileImpresa. The fixture saves these
 * globals in SetUp and restores them in TearDown, so each test can set its own values. The net
 * price is the price divided by the profit and overhead factors; percentages and amounts are
 * worked out from it.
 */
#include "costshares.h"

#include "apperror.h"
#include "extend.h"

#include <gtest/gtest.h>

namespace {

// The shared settings the formulas read, restored after each test.
class CostShares : public ::testing::Test {
protected:
    // The formulas read these globals directly, so a test that left them changed would alter the
    // results of the tests that run after it.
    void SetUp() override
    {
        savedDecimali = aDecimali;
        savedCalcolo = CalcoloMO;
        savedSpese = nSpeseGenerali;
        savedUtile = nUtileImpresa;
    }
    void TearDown() override
    {
        aDecimali = savedDecimali;
        CalcoloMO = savedCalcolo;
        nSpeseGenerali = savedSpese;
        nUtileImpresa = savedUtile;
    }
    // Profit 10% and overheads 15%: the net price of 253 is 200.
    void profitAndOverheads()
    {
        nUtileImpresa = 10;
        nSpeseGenerali = 15;
    }

    std::array<int16_t, 20> savedDecimali;
    int32_t savedCalcolo;
    double savedSpese, savedUtile;
};

TEST_F(CostShares, WithoutProfitTheNetPriceIsThePrice)
{
    aDecimali = {};
    nUtileImpresa = 0;
    nSpeseGenerali = 0;
    CalcoloMO = 0;
    // With no profit and no overheads, the net price equals the price: 50 of 200 is 25%, and 25%
    // of 200 is 50.
    EXPECT_EQ(UfcIncid_MO(200, 50), 25);
    EXPECT_EQ(UfcIncid_IS(200, 50), 25);
    EXPECT_EQ(UfcCalcoloMOTotale("200", "25"), 50);
    EXPECT_EQ(UfcCalcolo494Totale("200", "25", "0"), 50);
    EXPECT_EQ(UfcCalcoloISSpeciale(200, "1", true), 200);
}

TEST_F(CostShares, PercentagesOfTheNetPrice)
{
    profitAndOverheads();
    aDecimali = {};
    // Index 18 holds the decimal count of the percentages, here two.
    aDecimali[18] = 2;
    struct Case {
        int calcoloMO;
        double price, amount;
        double is, mo;
    };
    // The net price is 253 / (1.10 × 1.15) = 200. The IS share is always the amount over the net
    // price; the MO share is too when CalcoloMO is 0, but over the full price when it is 1.
    const Case cases[] = {
        {0, 253, 10, 5, 5},          // 10 of 200
        {0, 253, 33, 16.5, 16.5},
        {1, 253, 33, 16.5, 13.04},   // 33 of 253 = 13.0434...
        {0, 253, 7, 3.5, 3.5},
        {0, 80, 80, 100, 126.5},     // equal: 100 for safety only
        {1, 80, 80, 100, 100},
        {0, 0, 5, 0, 0},
        {0, 100, 0, 0, 0},
        {0, -253, 10, -5, -5},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.calcoloMO << " " << c.price << " " << c.amount);
        CalcoloMO = c.calcoloMO;
        EXPECT_DOUBLE_EQ(UfcIncid_IS(c.price, c.amount), c.is);
        EXPECT_DOUBLE_EQ(UfcIncid_MO(c.price, c.amount), c.mo);
    }
}

// The percentages are rounded half up on their written digits, to the
// nineteenth decimal count.
TEST_F(CostShares, PercentagesRoundHalfUp)
{
    profitAndOverheads();
    aDecimali = {};
    CalcoloMO = 0;
    EXPECT_EQ(UfcIncid_MO(253, 33), 17);   // 16.5
    EXPECT_EQ(UfcIncid_IS(253, 7), 4);     // 3.5
    EXPECT_EQ(UfcIncid_MO(80, 80), 127);   // 126.5
    aDecimali[18] = 1;
    CalcoloMO = 1;
    EXPECT_DOUBLE_EQ(UfcIncid_MO(253, 33), 13);  // 13.04
    EXPECT_DOUBLE_EQ(UfcIncid_MO(3, 2), 66.7);   // 66.66...
}

TEST_F(CostShares, AmountsOfAPercentage)
{
    profitAndOverheads();
    EXPECT_NEAR(UfcCalcolo494Totale("253", "5", "0"), 10, 1e-12);
    EXPECT_NEAR(UfcCalcolo494Totale("253", "5", "2"), 10, 1e-12);
    // Code "1" returns the price itself; "0" and "2" give 5% of the net price, 200.
    EXPECT_EQ(UfcCalcolo494Totale("253", "5", "1"), 253);
    EXPECT_EQ(UfcCalcolo494Totale("253,5", "5", "1"), 253.5);
    EXPECT_NEAR(UfcCalcoloMOTotale("253", "25"), 50, 1e-12);
    // Not rounded: 12,5% of 200 is 25, of 201 is 25.125.
    EXPECT_NEAR(UfcCalcoloMOTotale("253", "12,5"), 25, 1e-12);
    EXPECT_NEAR(UfcCalcoloMOTotale("254,265", "12,5"), 25.125, 1e-12);
    // Only digits, "-" and ",": a thousands point makes the text 0.
    EXPECT_EQ(UfcCalcoloMOTotale("1.250,50", "10"), 0);
    EXPECT_EQ(UfcCalcolo494Totale("1.250,50", "10", "1"), 0);
    EXPECT_EQ(UfcCalcoloMOTotale("253", "10%"), 0);
    // Two commas throw, while other text that is not a number gives 0.
    EXPECT_THROW(UfcCalcoloMOTotale("1,2,3", "10"), AppError);
}

TEST_F(CostShares, SpecialSafetyPriceLeavesOutTheProfitOnly)
{
    profitAndOverheads();
    aDecimali = {};
    // Index 10 sets the decimals of the special price: 253 / 1.10 = 230, and 100 / 1.10 = 90.909,
    // which is 90.91.
    aDecimali[10] = 2;
    EXPECT_DOUBLE_EQ(UfcCalcoloISSpeciale(253, "1", true), 230);
    EXPECT_DOUBLE_EQ(UfcCalcoloISSpeciale(100, "1", true), 90.91);
    aDecimali[10] = 0;
    EXPECT_EQ(UfcCalcoloISSpeciale(100, "1", true), 91);
    // A false flag, code "0" or " 1" with its blank each leave the price unchanged.
    EXPECT_EQ(UfcCalcoloISSpeciale(100, "1", false), 100);
    EXPECT_EQ(UfcCalcoloISSpeciale(100, "0", true), 100);
    EXPECT_EQ(UfcCalcoloISSpeciale(100, " 1", true), 100);
    EXPECT_EQ(UfcCalcoloISSpeciale(100.123, "", true), 100.123);
}

} // namespace

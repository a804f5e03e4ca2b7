// Tests of the mechanics library's cost and growth curves.
#include "sim/mechanics/mech_idle.h"

#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>

namespace razebrook
{
namespace
{

constexpr double INF = std::numeric_limits<double>::infinity();
constexpr double NOT_A_NUMBER = std::numeric_limits<double>::quiet_NaN();

// The price is base * growth^owned: 144 * 1.07 = 154.08 for the second unit. Owned counts below 0
// are read as 0, down to the smallest 64-bit number.
TEST(MechIdleCost, GrowsByTheGrowthForEachUnitOwned)
{
    EXPECT_EQ(MechIdle::cost_for_next(144.0, MechIdle::GROWTH_GENTLE, 0), 144.0);
    EXPECT_DOUBLE_EQ(MechIdle::cost_for_next(144.0, MechIdle::GROWTH_GENTLE, 1), 154.08);
    EXPECT_NEAR(MechIdle::cost_for_next(144.0, MechIdle::GROWTH_GENTLE, 2), 164.87, 0.005);
    EXPECT_EQ(MechIdle::cost_for_next(144.0, MechIdle::GROWTH_GENTLE, -1), 144.0);
    EXPECT_EQ(
        MechIdle::cost_for_next(144.0, MechIdle::GROWTH_GENTLE, std::numeric_limits<std::int64_t>::min()),
        144.0);
    EXPECT_DOUBLE_EQ(MechIdle::cost_for_next(10.0, MechIdle::GROWTH_STANDARD, 2), 13.225);
}

TEST(MechIdleCost, PricesABulkBuyAsTheSumOfItsUnits)
{
    EXPECT_EQ(MechIdle::cost_for_bulk(100.0, 1.0, 5, 3), 300.0);
    EXPECT_EQ(MechIdle::cost_for_bulk(100.0, 2.0, 0, 3), 700.0);
    // With 2 owned the next units cost 400 and 800, so the sum starts at the current price and not
    // at the base.
    EXPECT_EQ(MechIdle::cost_for_bulk(100.0, 2.0, 2, 2), 1200.0);
    EXPECT_EQ(MechIdle::cost_for_bulk(100.0, 2.0, 0, 0), 0.0);
    EXPECT_EQ(MechIdle::cost_for_bulk(100.0, 2.0, 0, -4), 0.0);
    // A growth this close to 1 is priced as exactly 1. The closed form for a geometric sum divides
    // by growth - 1, which would lose most of its digits here.
    EXPECT_EQ(MechIdle::cost_for_bulk(100.0, 1.0 + 1e-10, 5, 3), 300.0);
}

// At a growth of 2 three units cost 100 + 200 + 400 = 700 and a fourth brings it to 1500, so 1499
// still buys 3. Bad prices and free units give 0 instead of an endless count, and results past 64
// bits stop at the largest whole number.
TEST(MechIdleAffordable, CountsTheUnitsThatCashBuys)
{
    struct Case
    {
        const char* name;
        double base;
        double growth;
        std::int64_t owned;
        double cash;
        std::int64_t expected;
    };
    const Case cases[] = {
        {"doubling", 100.0, 2.0, 0, 700.0, 3},
        {"one short of the fourth", 100.0, 2.0, 0, 1499.0, 3},
        {"no cash", 100.0, 2.0, 0, 0.0, 0},
        {"debt", 100.0, 2.0, 0, -50.0, 0},
        {"shrinking growth", 100.0, 0.9, 0, 700.0, 0},
        {"linear", 100.0, 1.0, 3, 350.0, 3},
        {"free units", 0.0, 1.15, 0, 1000.0, 0},
        {"not a number of cash", 100.0, 2.0, 0, NOT_A_NUMBER, 0},
        {"not a number of base", NOT_A_NUMBER, 2.0, 0, 700.0, 0},
        {"not a number of growth", 100.0, NOT_A_NUMBER, 0, 700.0, 0},
        {"infinite base", INF, 2.0, 0, 700.0, 0},
        {"infinite cash", 100.0, 1.15, 0, INF, std::numeric_limits<std::int64_t>::max()},
        {"infinite cash, linear", 100.0, 1.0, 0, INF, std::numeric_limits<std::int64_t>::max()},
        {"more units than whole numbers", 1e-300, 1.0, 0, 1e300, std::numeric_limits<std::int64_t>::max()},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MechIdle::affordable_count(c.base, c.growth, c.owned, c.cash), c.expected);
    }
}

// Checks the count against the bulk price from both sides: n units fit the cash and n + 1 do not.
// Changing the rounding in either function can break this agreement.
TEST(MechIdleAffordable, IsTheLargestCountWhoseBulkPriceFits)
{
    for (const double cash : {150.0, 999.0, 5000.0, 123456.0})
    {
        for (const std::int64_t owned : {0, 3, 10})
        {
            SCOPED_TRACE(testing::Message() << "cash " << cash << " owned " << owned);
            const std::int64_t n = MechIdle::affordable_count(100.0, 1.15, owned, cash);
            EXPECT_LE(MechIdle::cost_for_bulk(100.0, 1.15, owned, n), cash);
            EXPECT_GT(MechIdle::cost_for_bulk(100.0, 1.15, owned, n + 1), cash);
        }
    }
}

TEST(MechIdleProduction, CountsNoNegativeUnits)
{
    EXPECT_EQ(MechIdle::production(2.5, 4), 10.0);
    EXPECT_EQ(MechIdle::production(2.5, 4, 3.0), 30.0);
    EXPECT_EQ(MechIdle::production(2.5, -4, 3.0), 0.0);
}

TEST(MechIdleSecondsToAfford, WaitsForTheMissingCash)
{
    EXPECT_EQ(MechIdle::seconds_to_afford(100.0, 40.0, 0.0), INF);
    EXPECT_EQ(MechIdle::seconds_to_afford(100.0, 40.0, -1.0), INF);
    // Having enough cash is decided before the income is looked at, so with no income the wait is
    // 0 here and not infinite.
    EXPECT_EQ(MechIdle::seconds_to_afford(100.0, 140.0, 0.0), 0.0);
    EXPECT_EQ(MechIdle::seconds_to_afford(100.0, 100.0, 5.0), 0.0);
    // 60 is missing and 20 comes in each second.
    EXPECT_EQ(MechIdle::seconds_to_afford(100.0, 40.0, 20.0), 3.0);
}

TEST(MechIdlePrestige, EarnsAWholeRootOfTheLifetimeTotal)
{
    // The total is divided by the scale and its cube root rounded down: 27000 / 1000 = 27 gives 3,
    // and one less in the total gives 2.
    EXPECT_EQ(MechIdle::prestige_earned(27000.0, 1000.0), 3.0);
    EXPECT_EQ(MechIdle::prestige_earned(26999.0, 1000.0), 2.0);
    // In doubles 64 raised to 1/3 comes out just under 4, so plain rounding down would give 3.
    // Whole roots have to survive that error.
    EXPECT_EQ(MechIdle::prestige_earned(64.0, 1.0), 4.0);
    EXPECT_EQ(MechIdle::prestige_earned(100.0, 1.0, 0.5), 10.0);
    EXPECT_EQ(MechIdle::prestige_earned(0.0, 1000.0), 0.0);
    EXPECT_EQ(MechIdle::prestige_earned(27000.0, 0.0), 0.0);
    EXPECT_EQ(MechIdle::prestige_earned(NOT_A_NUMBER, 1000.0), 0.0);
    // The threshold is the way back from points to the total, 3³ * 1000. An exponent of 0 has no
    // inverse, and its threshold is 0.
    EXPECT_EQ(MechIdle::prestige_threshold(3.0, 1000.0), 27000.0);
    EXPECT_EQ(MechIdle::prestige_threshold(0.0, 1000.0), 0.0);
    EXPECT_EQ(MechIdle::prestige_threshold(3.0, 1000.0, 0.0), 0.0);
    // Each point adds 0.02 by default, so 10 points give 1.2. A negative number of points counts
    // as none and never pushes the multiplier below 1.
    EXPECT_DOUBLE_EQ(MechIdle::prestige_multiplier(10.0), 1.2);
    EXPECT_EQ(MechIdle::prestige_multiplier(-5.0), 1.0);
    EXPECT_DOUBLE_EQ(MechIdle::prestige_multiplier(10.0, 0.1), 2.0);
}

TEST(MechIdleOffline, PaysARateOfIncomeUpToTheCap)
{
    const double ten_hours = 10.0 * 3600.0;
    // The ten hours are cut to the default cap of 8, and half of the income is paid for them: 2 *
    // 28800 * 0.5 = 28800.
    EXPECT_EQ(MechIdle::offline_earnings(2.0, ten_hours), 2.0 * 8.0 * 3600.0 * 0.5);
    // The rate is held to 0..1, so 2.0 pays full income and no more, and the negative rate below
    // pays nothing.
    EXPECT_EQ(MechIdle::offline_earnings(2.0, ten_hours, 2.0), 2.0 * 8.0 * 3600.0);
    EXPECT_EQ(MechIdle::offline_earnings(2.0, 100.0, -1.0), 0.0);
    EXPECT_EQ(MechIdle::offline_earnings(2.0, 100.0), 100.0);
    // A negative cap leaves no time to pay for. The result is 0 and never a debt.
    EXPECT_EQ(MechIdle::offline_earnings(2.0, 100.0, 0.5, -60.0), 0.0);
    EXPECT_EQ(MechIdle::offline_earnings(0.0, 100.0), 0.0);
    EXPECT_EQ(MechIdle::offline_earnings(2.0, -100.0), 0.0);
}

TEST(MechIdleOffline, TrustsOnlyAClockThatWentForward)
{
    // The earlier time must be above zero, so an unset one is refused. Equal times pass, since no
    // time at all is not a step backwards.
    EXPECT_FALSE(MechIdle::elapsed_is_plausible(0, 100));
    EXPECT_FALSE(MechIdle::elapsed_is_plausible(-5, 100));
    EXPECT_FALSE(MechIdle::elapsed_is_plausible(100, 99));
    EXPECT_TRUE(MechIdle::elapsed_is_plausible(100, 100));
    EXPECT_TRUE(MechIdle::elapsed_is_plausible(100, 5000));
}

TEST(MechIdleExperience, GrowsWithTheSquareOfTheLevel)
{
    struct Case
    {
        std::int64_t level;
        double for_level;
        double total_to_level;
    };
    // A level costs 8 * level², and the total adds up the levels below it: 8 + 32 + 72 = 112 to
    // reach level 4. Levels under 1 are read as level 1.
    const Case cases[] = {{-3, 8, 0}, {0, 8, 0}, {1, 8, 0}, {2, 32, 8}, {3, 72, 40}, {4, 128, 112}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.level);
        EXPECT_EQ(MechIdle::xp_for_level(c.level), c.for_level);
        EXPECT_EQ(MechIdle::xp_total_to_level(c.level), c.total_to_level);
    }
    EXPECT_EQ(MechIdle::xp_for_level(3, 10.0, 1.0), 30.0);
    // With a base of 10 and an exponent of 1 the levels below 4 cost 10, 20 and 30.
    EXPECT_EQ(MechIdle::xp_total_to_level(4, 10.0, 1.0), 60.0);
}

TEST(MechIdleNumbers, KnowsWhereWholeNumbersStopBeingExact)
{
    EXPECT_TRUE(MechIdle::exceeds_safe_integer(INF));
    EXPECT_TRUE(MechIdle::exceeds_safe_integer(-INF));
    EXPECT_TRUE(MechIdle::exceeds_safe_integer(NOT_A_NUMBER));
    EXPECT_TRUE(MechIdle::exceeds_safe_integer(1e16));
    EXPECT_TRUE(MechIdle::exceeds_safe_integer(-1e16));
    // This is 2^53, the first value refused. From here on a double can no longer tell each whole
    // number from the next.
    EXPECT_TRUE(MechIdle::exceeds_safe_integer(9007199254740992.0));
    EXPECT_FALSE(MechIdle::exceeds_safe_integer(9007199254740991.0));
    EXPECT_FALSE(MechIdle::exceeds_safe_integer(1e15));
    EXPECT_FALSE(MechIdle::exceeds_safe_integer(0.0));
}

TEST(MechIdleNumbers, FormatsLargeNumbersShortly)
{
    struct Case
    {
        double value;
        const char* text;
    };
    // The unit and the number of decimals are chosen before rounding, so 9999 becomes 10.00K and
    // 999999 becomes 1000K, not 1.00M. From 1e15 on the scientific form is used, and there a
    // mantissa that rounds up to 10 carries over: 9.999e15 gives 1.00e16.
    const Case cases[] = {
        {0.0, "0"},          {999.0, "999"},       {999.6, "1000"},       {1000.0, "1.00K"},
        {1234.0, "1.23K"},   {9999.0, "10.00K"},   {12345.0, "12.3K"},    {123456.0, "123K"},
        {999999.0, "1000K"}, {1234567.0, "1.23M"}, {2.5e9, "2.50B"},      {1e12, "1.00T"},
        {-1500.0, "-1.50K"}, {1e15, "1.00e15"},    {1.5e15, "1.50e15"},   {9.999e15, "1.00e16"},
        {-2e15, "-2.00e15"}, {1e300, "1.00e300"},  {NOT_A_NUMBER, "inf"}, {INF, "inf"},
        {-INF, "inf"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(MechIdle::fmt_big(c.value), c.text);
    }
    EXPECT_EQ(MechIdle::_scientific(0.0), "0");
    // The helper gives 0 for zero, negatives and NaN, so the sign in -2.00e15 above has to be
    // added by fmt_big.
    EXPECT_EQ(MechIdle::_scientific(-3.0), "0");
    EXPECT_EQ(MechIdle::_scientific(NOT_A_NUMBER), "0");
    EXPECT_EQ(MechIdle::_scientific(1e15), "1.00e15");
}

} // namespace
} // namespace razebrook

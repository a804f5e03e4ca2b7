// Tests of the seeded, counter-based random stream.
#include "sim/rng.h"
#include "sim/util.h"

#include <gtest/gtest.h>
#include <set>
#include <vector>

namespace razebrook
{
namespace
{

// Builds a new generator on each call, so the values start at draw 0 however often it is called.
std::vector<double> first_values(std::int64_t seed, int count)
{
    SimRng rng(seed);
    std::vector<double> values;
    for (int i = 0; i < count; ++i)
    {
        values.push_back(rng.next());
    }
    return values;
}

TEST(SimRng, ReplaysTheSameStreamForTheSameSeed)
{
    EXPECT_EQ(first_values(7, 200), first_values(7, 200));
    EXPECT_NE(first_values(7, 200), first_values(8, 200));
}

TEST(SimRng, ValueNumberKIsTheHashOfKAndTheSeed)
{
    for (const std::int64_t seed : {0, 3, 7, -12, 4111})
    {
        SCOPED_TRACE(seed);
        const std::vector<double> values = first_values(seed, 50);
        for (std::size_t k = 0; k < values.size(); ++k)
        {
            // Draw k depends on k and the seed alone, counted from 0, so a stream can be checked
            // at any position without replaying it.
            EXPECT_EQ(values[k], SimUtil::hash2(static_cast<std::int64_t>(k), seed));
        }
    }
}

TEST(SimRng, DrawsLieInTheUnitIntervalAndRarelyRepeat)
{
    const std::vector<double> values = first_values(3, 4000);
    for (const double v : values)
    {
        ASSERT_GE(v, 0.0);
        ASSERT_LT(v, 1.0);
    }
    const std::set<double> distinct(values.begin(), values.end());
    // Leaves room for 40 repeated values among the 4000 draws.
    EXPECT_GE(distinct.size(), 3960u);
}

TEST(SimRng, SeedZeroStartsAtZeroAndEveryDrawIsCounted)
{
    SimRng rng;
    EXPECT_EQ(rng.draws(), 0);
    EXPECT_EQ(rng.next(), 0.0);
    EXPECT_EQ(rng.draws(), 1);
    const double spread = rng.range_f(2.0, 5.0);
    EXPECT_EQ(rng.draws(), 2);
    // This is the second draw, so its counter is 1; the default generator has seed 0. The hash is
    // scaled by the width 5 - 2 = 3 and shifted by 2.
    EXPECT_EQ(spread, 2.0 + SimUtil::hash2(1, 0) * 3.0);
    rng.next();
    EXPECT_EQ(rng.draws(), 3);
}

TEST(SimRng, RangeDrawsStayInTheirRange)
{
    SimRng rng(11);
    for (int i = 0; i < 1000; ++i)
    {
        const double v = rng.range_f(-3.0, 4.5);
        ASSERT_GE(v, -3.0);
        ASSERT_LT(v, 4.5);
    }
    // A range draw uses up exactly one value, so 1000 calls count as 1000 draws.
    EXPECT_EQ(rng.draws(), 1000);
}

} // namespace
} // namespace razebrook

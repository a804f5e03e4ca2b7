// Tests of the lap pick shared by the job and site cards: floor division, non-negative remainders, laps.
#include "sim/lap_pick.h"
#include "sim/util.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <set>

namespace razebrook
{
namespace
{

TEST(LapPick, LapsUseEveryRowOnceAlsoBelowOneAndFarOut)
{
    struct Case
    {
        std::int64_t first; // first number of a lap: 1 + a multiple of the size
        std::int64_t size;
        std::int64_t stride;
    };
    const Case cases[] = {{1, 7, 3},
                          {8, 7, 5},
                          {-6, 7, 3},
                          {-13, 7, 5},
                          {1, 5, 2},
                          {-4, 5, 3},
                          {1, 1, 1},
                          {11, 10, 3},
                          {1 + 7 * 1000000, 7, 3},
                          {1 - 7 * 1000000, 7, 5},
                          {1, 4, -1}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.first);
        std::set<std::int64_t> rows;
        for (std::int64_t n = c.first; n < c.first + c.size; ++n)
        {
            const std::int64_t row = lap_pick(n, 53, c.size, c.stride);
            EXPECT_GE(row, 0);
            EXPECT_LT(row, c.size);
            rows.insert(row);
        }
        EXPECT_EQ(rows.size(), static_cast<std::size_t>(c.size));
    }
}

TEST(LapPick, NoRowsGivesRowZeroAndExtremeNumbersStayInRange)
{
    EXPECT_EQ(lap_pick(5, 53, 0, 3), 0);
    EXPECT_EQ(lap_pick(5, 53, -7, 3), 0);
    for (const std::int64_t n : {std::numeric_limits<std::int64_t>::min(),
                                 std::numeric_limits<std::int64_t>::max(), std::int64_t{0}, std::int64_t{-1}})
    {
        SCOPED_TRACE(n);
        const std::int64_t row = lap_pick(n, 53, 7, 3);
        EXPECT_GE(row, 0);
        EXPECT_LT(row, 7);
        const std::int64_t wide = lap_pick(n, 53, std::numeric_limits<std::int64_t>::max(), 3);
        EXPECT_GE(wide, 0);
    }
}

TEST(LapPick, TheRotationIsTheHashOfTheLap)
{
    // Number 1 is the first of lap 0: its row is the rotation itself.
    for (const std::int64_t salt : {53, 67})
    {
        const auto rotation = static_cast<std::int64_t>(SimUtil::hash2(salt, 7919) * 7.0);
        EXPECT_EQ(lap_pick(1, salt, 7, 3), rotation);
        // Number 0 is the last of lap -1, whose key is -131 + salt.
        const auto before = static_cast<std::int64_t>(SimUtil::hash2(-131 + salt, 7919) * 7.0);
        EXPECT_EQ(lap_pick(0, salt, 7, 3), floor_mod(-3 + before, 7));
    }
    EXPECT_EQ(floor_div(-1, 7), -1);
    EXPECT_EQ(floor_div(-7, 7), -1);
    EXPECT_EQ(floor_div(-8, 7), -2);
    EXPECT_EQ(floor_div(6, 7), 0);
    EXPECT_EQ(floor_mod(-1, 7), 6);
    EXPECT_EQ(floor_mod(-14, 7), 0);
}

} // namespace
} // namespace razebrook

// Tests of the hash, the smoothing factor and the money and count texts.
#include "sim/util.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <string>

namespace razebrook
{
namespace
{

// Checks the small helpers the simulation leans on: the smoothing factor, 32-bit multiplication,
// the two-input hash and the number texts. The hash tests go from exact integers, through the
// wrapping of wide inputs, to the spread of many results, because column placement sorts by these
// values and a changed hash would rearrange sites. The text tests fix where rounding, flooring and
// suffixes change over. The four constants here supply the extreme inputs.
constexpr double INF = std::numeric_limits<double>::infinity();
constexpr double NOT_A_NUMBER = std::numeric_limits<double>::quiet_NaN();
constexpr std::int64_t INT64_MAX_V = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t INT64_MIN_V = std::numeric_limits<std::int64_t>::min();

TEST(SimUtilSmooth, CoversNothingInNoTimeAndNearlyAllInALongTime)
{
    EXPECT_EQ(SimUtil::smooth(6.0, 0.0), 0.0);
    const double long_run = SimUtil::smooth(6.0, 10.0);
    // A factor above 1 would carry a value past its target.
    EXPECT_LE(long_run, 1.0);
    EXPECT_GT(long_run, 0.99);
}

TEST(SimUtilSmooth, LandsInTheSamePlaceAtAnyFrameRate)
{
    double landed[3] = {};
    const int rates[3] = {30, 60, 120};
    for (int i = 0; i < 3; ++i)
    {
        const double dt = 1.0 / rates[i];
        double v = 0.0;
        for (int step = 0; step < rates[i]; ++step)
        {
            // Each step closes a share of the gap that is left, so the gap is multiplied by one
            // minus the factor. One second is 30, 60 or 120 such steps, and the products must
            // agree to within 0.001.
            v += (1.0 - v) * SimUtil::smooth(6.0, dt);
        }
        landed[i] = v;
    }
    EXPECT_NEAR(landed[0], landed[1], 0.001);
    EXPECT_NEAR(landed[1], landed[2], 0.001);
    EXPECT_NEAR(landed[0], landed[2], 0.001);
}

TEST(SimUtilImul, KeepsTheLowThirtyTwoBitsOfTheUnsignedProduct)
{
    struct Case
    {
        const char* name;
        std::int64_t a;
        std::int64_t b;
        std::int64_t expected;
    };
    // Results are the unsigned low half held in a 64-bit integer, so they run from 0 to 4294967295
    // and are not negative. Minus one has the low bits 4294967295; its square is 2^64 - 2^33 + 1,
    // whose low 32 bits are 1. The most negative number has 32 zero low bits and gives 0.
    const Case cases[] = {
        {"small", 3, 5, 15},
        {"wraps past 2^32", 65536, 65536, 0},
        {"largest 32-bit squared", 4294967295, 4294967295, 1},
        {"minus one squared", -1, -1, 1},
        {"minus one times two", -1, 2, 4294967294},
        {"high bits of a ignored", (std::int64_t{1} << 40) + 3, 5, 15},
        {"most negative", INT64_MIN_V, INT64_MIN_V, 0},
        {"largest", INT64_MAX_V, INT64_MAX_V, 1},
        {"hash multiplier", 1, 374761393, 374761393},
        {"top bit survives", 2147483648, 1, 2147483648},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SimUtil::imul(c.a, c.b), c.expected);
    }
}

TEST(SimUtilHash2, GivesTheStatedIntegersBeforeTheDivision)
{
    struct Case
    {
        std::int64_t a;
        std::int64_t b;
        double h;
    };
    const Case cases[] = {{0, 0, 0.0}, {1, 0, 2182377942.0}, {0, 1, 3299714085.0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "(" << c.a << ", " << c.b << ")");
        // The divisor is 2^32, a power of two, so dividing a 32-bit integer by it and multiplying
        // back loses nothing. That is why exact equality holds here.
        EXPECT_EQ(SimUtil::hash2(c.a, c.b) * SimUtil::HASH_DIVISOR, c.h);
        EXPECT_EQ(SimUtil::hash2(c.a, c.b), c.h / 4294967296.0);
    }
    EXPECT_EQ(SimUtil::hash2(0, 0), 0.0);
}

TEST(SimUtilHash2, UsesOnlyTheLowThirtyTwoBitsOfEachInput)
{
    const std::int64_t wrap = std::int64_t{1} << 32;
    const std::int64_t pairs[][2] = {{1, 0}, {0, 1}, {123456, 789}, {-400, 59}, {4294967295, 7}};
    for (const auto& p : pairs)
    {
        SCOPED_TRACE(testing::Message() << "(" << p[0] << ", " << p[1] << ")");
        // Adding or taking away multiples of 2^32 leaves the low 32 bits as they were, so the hash
        // must not move.
        EXPECT_EQ(SimUtil::hash2(p[0], p[1]), SimUtil::hash2(p[0] + wrap, p[1] - 5 * wrap));
    }
    EXPECT_EQ(SimUtil::hash2(-1, 0), SimUtil::hash2(4294967295, 0));
    // Damaged saves can carry any number; these must neither overflow nor leave [0, 1).
    for (const std::int64_t big : {INT64_MAX_V, INT64_MIN_V, INT64_MAX_V / 17, -INT64_MAX_V / 3})
    {
        const double v = SimUtil::hash2(big, big);
        EXPECT_GE(v, 0.0);
        EXPECT_LT(v, 1.0);
        EXPECT_EQ(v, SimUtil::hash2(big, big));
    }
}

TEST(SimUtilHash2, SpreadsEvenlyOverTheUnitInterval)
{
    std::array<int, 10> tenths{};
    double lowest = 1.0;
    double highest = 0.0;
    int total = 0;
    // Negative inputs are included on purpose of range: 800 values of a by 60 of b give 48000
    // samples.
    for (std::int64_t a = -400; a <= 399; ++a)
    {
        for (std::int64_t b = 0; b <= 59; ++b)
        {
            const double v = SimUtil::hash2(a, b);
            ASSERT_GE(v, 0.0);
            ASSERT_LT(v, 1.0);
            ASSERT_EQ(v, SimUtil::hash2(a, b));
            lowest = std::min(lowest, v);
            highest = std::max(highest, v);
            // The asserts above end the test unless v is in [0, 1), which keeps this index between
            // 0 and 9.
            ++tenths[static_cast<std::size_t>(v * 10.0)];
            ++total;
        }
    }
    EXPECT_GT(highest, 0.999);
    EXPECT_LT(lowest, 0.001);
    for (std::size_t i = 0; i < tenths.size(); ++i)
    {
        SCOPED_TRACE(testing::Message() << "tenth " << i);
        // Each tenth must hold 8.5 to 11.5 percent of the samples, which is 4080 to 5520 of 48000.
        EXPECT_NEAR(100.0 * tenths[i] / total, 10.0, 1.5);
    }
}

TEST(SimUtilCommas, GroupsDigitsInThrees)
{
    struct Case
    {
        std::int64_t n;
        const char* text;
    };
    // The sign is not counted as a digit, so -999 gets no comma. The most negative value has no
    // positive counterpart in 64 bits, so it cannot be formatted by simply negating it first.
    const Case cases[] = {
        {0, "0"},
        {7, "7"},
        {999, "999"},
        {1000, "1,000"},
        {100000, "100,000"},
        {1234567, "1,234,567"},
        {-999, "-999"},
        {-1234, "-1,234"},
        {-1000000, "-1,000,000"},
        {INT64_MAX_V, "9,223,372,036,854,775,807"},
        {INT64_MIN_V, "-9,223,372,036,854,775,808"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.n);
        EXPECT_EQ(SimUtil::commas(c.n), c.text);
    }
}

TEST(SimUtilFmt, ReadsEachRangeWithItsSuffix)
{
    struct Case
    {
        double n;
        const char* text;
    };
    // Below 1000 the number is floored, so 999.9 reads 999 and -0.5 reads -1. Negative values stay
    // whole and get no suffix. The first decade of a suffix shows one rounded decimal, so 9999
    // becomes 10.0K; the next two are floored whole, so 10999 becomes 10K.
    const Case cases[] = {
        {0.0, "0"},
        {999.0, "999"},
        {999.9, "999"},
        {1000.0, "1.0K"},
        {1234.0, "1.2K"},
        {9999.0, "10.0K"},
        {10000.0, "10K"},
        {10999.0, "10K"},
        {999999.0, "999K"},
        {1000000.0, "1.0M"},
        {9999999.0, "10.0M"},
        {10000000.0, "10M"},
        {999999999.0, "999M"},
        {1000000000.0, "1.0B"},
        {-5.0, "-5"},
        {-1234.5, "-1235"},
        {-0.5, "-1"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.n);
        EXPECT_EQ(SimUtil::fmt(c.n), c.text);
    }
}

TEST(SimUtilFmt, StaysWithinFiveCharactersUpToABillion)
{
    // Powers of ten this small are exact in a double, so the loop does reach 1e9.
    for (double decade = 1.0; decade <= 1e9; decade *= 10.0)
    {
        for (const double factor : {1.0, 1.5, 2.345, 5.0, 9.949, 9.95, 9.999, 9.9999999})
        {
            const double n = decade * factor;
            // The limit of five characters holds up to a billion; beyond it the digits before the
            // B keep growing.
            if (n > 1e9)
            {
                continue;
            }
            SCOPED_TRACE(n);
            EXPECT_LE(SimUtil::fmt(n).size(), 5u);
            EXPECT_LE(SimUtil::fmt(n - 1.0).size(), 5u);
        }
    }
}

TEST(SimUtilFmt, GivesASaneTextForValuesNoWholeNumberHolds)
{
    struct Case
    {
        const char* name;
        double n;
        const char* text;
    };
    // Values too large are held to the 64-bit range: 2^63 / 1e9 is 9223372036.85, which rounds to
    // .9. Negative ones print whole, so they show the smallest integer itself.
    const Case cases[] = {
        {"not a number", NOT_A_NUMBER, "0"},
        {"infinity", INF, "9223372036.9B"},
        {"huge", 1e300, "9223372036.9B"},
        {"minus infinity", -INF, "-9223372036854775808"},
        {"huge negative", -1e300, "-9223372036854775808"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SimUtil::fmt(c.n), c.text);
    }
}

} // namespace
} // namespace razebrook

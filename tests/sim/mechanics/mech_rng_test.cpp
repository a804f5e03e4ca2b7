// The library's seeded stream: equal to the game's stream, resumable, and its exact draw counts.
#include "sim/mechanics/mech.h"
#include "sim/mechanics/mech_rng.h"
#include "sim/rng.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <numeric>
#include <set>
#include <vector>

namespace razebrook
{
namespace
{

// These are the ends of the signed 64-bit range, for a draw count that cannot grow further and for
// ranges whose span does not fit in 64 bits.
constexpr std::int64_t MAX64 = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t MIN64 = std::numeric_limits<std::int64_t>::min();

TEST(MechRng, EqualsTheGameStreamDrawForDraw)
{
    // The seeds cover zero, both signs and a value wider than 32 bits: cut to 32 bits, 2^40 would
    // become 0 and repeat the first seed's stream.
    for (const std::int64_t seed :
         {std::int64_t{0}, std::int64_t{1}, std::int64_t{-1}, std::int64_t{1} << 40})
    {
        SCOPED_TRACE(seed);
        MechRng mine(seed);
        SimRng game(seed);
        for (int i = 0; i < 1000; ++i)
        {
            // ASSERT ends the test at the first differing draw, so one divergence is not reported
            // up to a thousand times.
            ASSERT_EQ(mine.next(), game.next()) << "draw " << i;
        }
        EXPECT_EQ(mine.draws(), 1000);
        EXPECT_EQ(mine.draws(), game.draws());
    }
}

TEST(MechRng, DrawNIsTheHashOfNAndTheSeed)
{
    MechRng rng(4111);
    for (std::int64_t n = 0; n < 50; ++n)
    {
        // Draws are numbered from 0, so the count of draws made is also the number of the next
        // one. That is why a count and a seed are enough to resume a stream.
        EXPECT_EQ(rng.next(), Mech::hash2(n, 4111));
    }
    MechRng ranged(9);
    // The 8.0 is the width 6 - (-2). The stream is fresh, so its first draw hashes 0.
    EXPECT_EQ(ranged.range_f(-2.0, 6.0), -2.0 + Mech::hash2(0, 9) * 8.0);
}

TEST(MechRng, ItsSavedFormResumesTheSameDrawsOnAFreshStream)
{
    MechRng rng(-77);
    for (int i = 0; i < 37; ++i)
    {
        rng.next();
    }
    const MechRng::Dict saved = rng.to_dict();
    EXPECT_EQ(saved, (MechRng::Dict{37, -77}));
    MechRng resumed;
    // The target stream was built without a seed, so both its position and its seed must come from
    // the saved value.
    ASSERT_TRUE(resumed.apply(saved.to_value()));
    EXPECT_EQ(resumed.to_dict(), saved);
    for (int i = 0; i < 200; ++i)
    {
        ASSERT_EQ(resumed.next(), rng.next());
    }
    // A whole real is a whole number too.
    MechRng from_reals;
    ASSERT_TRUE(from_reals.apply(MechValue::dict({{"n", 3.0}, {"seed", -77.0}})));
    EXPECT_EQ(from_reals.to_dict(), (MechRng::Dict{3, -77}));
}

TEST(MechRng, ACountRestoredAtThe64BitTopStaysThereAndRestorable)
{
    MechRng rng;
    ASSERT_TRUE(rng.apply(MechRng::Dict{MAX64, 3}.to_value()));
    // The draw hashes the count as it stood before the call, so the restored count itself is used
    // here.
    EXPECT_EQ(rng.next(), Mech::hash2(MAX64, 3));
    rng.next();
    // Adding 1 at this count would overflow a signed integer. A count that wrapped would turn
    // negative, and apply refuses a negative n, so the copy below could not be restored.
    EXPECT_EQ(rng.draws(), MAX64);
    MechRng copy;
    EXPECT_TRUE(copy.apply(rng.to_dict().to_value()));
}

TEST(MechRng, ApplyRefusesAnythingButTwoWholeNumbersAndChangesNothing)
{
    struct Case
    {
        const char* name;
        MechValue data;
    };
    // The last keyed rows are the subtle ones. "seeds" gives the right number of keys but a wrong
    // name, so counting keys is not enough; 1e30 is whole but far above the 64-bit top of about
    // 9.2e18; and true does not pass as 1.
    const Case CASES[] = {
        {"fractional n", MechValue::dict({{"n", 1.5}, {"seed", 2}})},
        {"negative n", MechValue::dict({{"n", -1}, {"seed", 2}})},
        {"third key", MechValue::dict({{"n", 1}, {"seed", 2}, {"extra", 0}})},
        {"text n", MechValue::dict({{"n", "4"}, {"seed", 2}})},
        {"n too large for 64 bits", MechValue::dict({{"n", 1e30}, {"seed", 2}})},
        {"seed too large for 64 bits", MechValue::dict({{"n", 1}, {"seed", -1e30}})},
        {"missing seed", MechValue::dict({{"n", 1}})},
        {"missing seed with two keys", MechValue::dict({{"n", 1}, {"seeds", 2}})},
        {"NaN seed", MechValue::dict({{"n", 1}, {"seed", std::numeric_limits<double>::quiet_NaN()}})},
        {"truth-valued n", MechValue::dict({{"n", true}, {"seed", 2}})},
        {"not a dictionary", MechValue::list({1, 2})},
        {"empty", MechValue()},
    };
    for (const Case& c : CASES)
    {
        SCOPED_TRACE(c.name);
        MechRng rng(5);
        // Two draws move the stream to {2, 5}. A refused apply that had already stored a good
        // field would show: the row with the oversized seed carries a valid n of 1.
        rng.next();
        rng.next();
        EXPECT_FALSE(rng.apply(c.data));
        EXPECT_EQ(rng.to_dict(), (MechRng::Dict{2, 5}));
    }
}

TEST(MechRng, DrawCountsOfRangesShufflesAndSamples)
{
    struct Case
    {
        const char* name;
        std::function<void(MechRng&)> call;
        // This is the exact cost on a fresh stream. One draw more or less would shift the later
        // values of a seeded stream.
        std::int64_t draws;
    };
    // A range with one value, or with its ends reversed, returns the low end without drawing. A
    // shuffle of n items costs n - 1 draws, so nine cost 8. A sample costs a shuffle of its whole
    // pool, so sample(5, 2) and sample(5, 9) both cost 4.
    const Case CASES[] = {
        {"range_i(5, 5)", [](MechRng& r) { EXPECT_EQ(r.range_i(5, 5), 5); }, 0},
        {"range_i(5, 2)", [](MechRng& r) { EXPECT_EQ(r.range_i(5, 2), 5); }, 0},
        {"range_i(0, 3)",
         [](MechRng& r)
         {
             const std::int64_t v = r.range_i(0, 3);
             EXPECT_TRUE(v >= 0 && v <= 3) << v;
         },
         1},
        {"range_i over the full 64-bit range", [](MechRng& r) { r.range_i(MIN64, MAX64); }, 1},
        {"shuffle of 0 items",
         [](MechRng& r)
         {
             // With no items, n - 1 must not be taken as a count of draws.
             std::vector<int> v;
             r.shuffle(v);
         },
         0},
        {"shuffle of 1 item",
         [](MechRng& r)
         {
             std::vector<int> v{7};
             r.shuffle(v);
             EXPECT_EQ(v, std::vector<int>{7});
         },
         0},
        {"shuffle of 9 items",
         [](MechRng& r)
         {
             std::vector<int> v(9);
             std::iota(v.begin(), v.end(), 0);
             r.shuffle(v);
             // Sorting afterwards checks that the shuffle lost and doubled nothing, without fixing
             // the order it gives.
             std::sort(v.begin(), v.end());
             EXPECT_EQ(v, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
         },
         8},
        {"sample(5, 9)",
         [](MechRng& r)
         {
             // Asking for more than the pool holds yields the whole pool: 9 wanted from 5 gives 5.
             std::vector<std::int32_t> s = r.sample(5, 9);
             std::sort(s.begin(), s.end());
             EXPECT_EQ(s, (std::vector<std::int32_t>{0, 1, 2, 3, 4}));
         },
         4},
        {"sample(5, 2) shuffles all five", [](MechRng& r) { EXPECT_EQ(r.sample(5, 2).size(), 2U); }, 4},
        {"sample(0, 3)", [](MechRng& r) { EXPECT_TRUE(r.sample(0, 3).empty()); }, 0},
        {"sample(-4, 3)", [](MechRng& r) { EXPECT_TRUE(r.sample(-4, 3).empty()); }, 0},
        {"sample beyond 32-bit numbering", [](MechRng& r) { EXPECT_TRUE(r.sample(MAX64, 3).empty()); }, 0},
        {"sample of 2^31", [](MechRng& r) { EXPECT_TRUE(r.sample(std::int64_t{1} << 31, 1).empty()); }, 0},
        {"chance", [](MechRng& r) { r.chance(0.5); }, 1},
        {"weighted with no positive weight",
         [](MechRng& r)
         {
             const std::vector<float> w{0.0F, -1.0F};
             // The draw is spent even though nothing can be picked, and -1 reports that there was
             // no pick.
             EXPECT_EQ(r.weighted(w), -1);
         },
         1},
    };
    for (const Case& c : CASES)
    {
        SCOPED_TRACE(c.name);
        MechRng rng(31);
        c.call(rng);
        EXPECT_EQ(rng.draws(), c.draws);
    }
}

TEST(MechRng, RangeIGivesThePartFormulaAndNeverPassesItsEnds)
{
    MechRng rng(12);
    // A second stream on the same seed exposes the raw real behind each ranged draw.
    MechRng mirror(12);
    for (int i = 0; i < 500; ++i)
    {
        const std::int64_t v = rng.range_i(-3, 10);
        // Both ends count, so the span is 10 - (-3) + 1 = 14. A raw draw of 0.5 gives 7, and the
        // answer is 4.
        EXPECT_EQ(v, -3 + static_cast<std::int64_t>(mirror.next() * 14.0));
    }
    // Wide ranges: every answer lies inside, even where the span is rounded as a real.
    const std::pair<std::int64_t, std::int64_t> WIDE[] = {
        {MIN64, MAX64}, {0, MAX64}, {MIN64, 0}, {MAX64 - 1, MAX64}, {MIN64, MIN64 + 1}, {-1, MAX64}};
    for (const auto& [lo, hi] : WIDE)
    {
        SCOPED_TRACE(lo);
        for (std::int64_t seed = 0; seed < 4; ++seed)
        {
            MechRng wide(seed);
            for (int i = 0; i < 2000; ++i)
            {
                // A double has 53 significant bits, so just below 2^63 neighbouring values lie
                // 1024 apart. A product rounded upwards could pass the high end unless the result
                // is held inside.
                const std::int64_t v = wide.range_i(lo, hi);
                ASSERT_GE(v, lo);
                ASSERT_LE(v, hi);
            }
        }
    }
}

TEST(MechRng, SampleGivesDistinctNumbersInRange)
{
    MechRng rng(2);
    const std::vector<std::int32_t> s = rng.sample(40, 12);
    ASSERT_EQ(s.size(), 12U);
    // A set drops duplicates, so a size of 12 means that the sampled numbers are distinct.
    EXPECT_EQ(std::set<std::int32_t>(s.begin(), s.end()).size(), 12U);
    for (const std::int32_t v : s)
    {
        EXPECT_TRUE(v >= 0 && v < 40) << v;
    }
}

} // namespace
} // namespace razebrook

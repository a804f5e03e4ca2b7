// Game-feel state: hit-stop, trauma and shake, the flash curve, vibration requests and pitch variation.
#include "sim/mechanics/mech_juice.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <utility>
#include <vector>

namespace razebrook
{
namespace
{

// Tolerance for results of floating arithmetic; amounts that are assigned or clamped outright are
// compared exactly instead.
constexpr double EPS = 1e-12;

// Collects the vibration requests of one MechJuice. The slot captures this, so a Haptics must stay
// where it was built for as long as it is connected; a copy's connection would still write to the
// original's list.
struct Haptics
{
    explicit Haptics(MechJuice& j)
        : link(j.haptic_requested.connect([this](int ms, double amp) { calls.emplace_back(ms, amp); }))
    {
    }
    std::vector<std::pair<int, double>> calls;
    // Declared after calls, so the list exists before the connection is made and outlives it on
    // destruction.
    Connection link;
};

// Weight is held to 0..1, then stop is 0.05 + 0.15 * weight and trauma is 0.2 + 0.5 * weight: a
// weight of 0.5 gives 0.125 s and 0.45. The flash is 0.07 s whatever the weight.
TEST(MechJuice, HitSetsStopTraumaFlashAndHapticByWeight)
{
    struct Case
    {
        const char* name;
        double weight;
        double stop;
        double trauma;
        int haptic_ms;
    };
    // 0.5 and 0.4999 sit on either side of the vibration threshold: half and above asks for 120
    // ms, anything less for 12 ms, while stop and trauma change smoothly across it.
    const Case CASES[] = {
        {"default weight", 0.5, 0.125, 0.45, 120},
        {"just below half", 0.4999, 0.05 + 0.15 * 0.4999, 0.2 + 0.5 * 0.4999, 12},
        {"lightest", 0.0, 0.05, 0.2, 12},
        {"heavier than heavy counts as heavy", 2.0, 0.2, 0.7, 120},
        {"negative counts as lightest", -1.0, 0.05, 0.2, 12},
    };
    for (const Case& c : CASES)
    {
        SCOPED_TRACE(c.name);
        MechJuice j;
        // Connected before the hit, since a request emitted earlier would not be recorded.
        Haptics h(j);
        j.hit(c.weight);
        EXPECT_NEAR(j.stop_timer, c.stop, EPS);
        EXPECT_NEAR(j.trauma, c.trauma, EPS);
        EXPECT_DOUBLE_EQ(j.flash_timer, 0.07);
        EXPECT_DOUBLE_EQ(j.flash_duration, 0.07);
        ASSERT_EQ(h.calls.size(), 1U);
        EXPECT_EQ(h.calls[0].first, c.haptic_ms);
        EXPECT_EQ(h.calls[0].second, -1.0);
        EXPECT_TRUE(j.is_frozen());
        // Time stands still while the stop timer runs, and goes back to 1 once it is out.
        EXPECT_EQ(j.time_scale(), 0.0);
    }
    // A hit without an argument stops for as long as one of weight 0.5.
    MechJuice j;
    j.hit();
    EXPECT_NEAR(j.stop_timer, 0.125, EPS);
}

// Six frames at 60 a second are the 0.1 s floor, which negative damage also gets. Ten damage makes
// 12.5 frames; at that rate twenty would make 19, cut to the cap of 18, or 0.3 s.
TEST(MechJuice, HitStopForDamageIsSixFramesPlusAShareCappedAtTheMaximum)
{
    const std::pair<double, double> CASES[] = {
        {0.0, 0.1}, {10.0, 12.5 / 60.0}, {20.0, 0.3}, {1000.0, 0.3}, {-50.0, 0.1}};
    for (const auto& [damage, seconds] : CASES)
    {
        SCOPED_TRACE(damage);
        EXPECT_NEAR(MechJuice::hit_stop_for_damage(damage), seconds, EPS);
    }
}

// A second stop replaces the first when it is longer: 0.1 then 0.05 stays 0.1, where a sum would
// give 0.15. The cap applies to a single large request too.
TEST(MechJuice, AddStopKeepsTheLongerNeverTheSum)
{
    MechJuice j;
    j.add_stop(0.1);
    j.add_stop(0.05);
    EXPECT_DOUBLE_EQ(j.stop_timer, 0.1);
    j.add_stop(1.0);
    EXPECT_DOUBLE_EQ(j.stop_timer, MechJuice::STOP_MAX);
}

TEST(MechJuice, AdvanceClampsItsStep)
{
    struct Case
    {
        const char* name;
        double dt;
        double used;
    };
    const Case CASES[] = {{"short", 0.01, 0.01},
                          {"long counts as 0.05", 1.0, 0.05},
                          {"negative counts as nothing", -0.2, 0.0},
                          {"nan counts as nothing", std::numeric_limits<double>::quiet_NaN(), 0.0},
                          {"infinity counts as 0.05", std::numeric_limits<double>::infinity(), 0.05}};
    for (const Case& c : CASES)
    {
        SCOPED_TRACE(c.name);
        MechJuice j;
        // The starting amounts are larger than one capped step can use up, so no timer reaches
        // zero and hides the size of the step.
        j.add_stop(0.3);
        j.add_trauma(1.0);
        j.flash(0.28);
        j.advance(c.dt);
        EXPECT_NEAR(j.stop_timer, 0.3 - c.used, EPS);
        EXPECT_NEAR(j.flash_timer, 0.28 - c.used, EPS);
        EXPECT_NEAR(j.trauma, 1.0 - 2.4 * c.used, EPS);
    }
}

TEST(MechJuice, UnreadableAmountsLeaveNoNaNBehind)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    MechJuice j;
    Haptics h(j);
    j.hit(nan); // counts as the lightest blow
    EXPECT_NEAR(j.stop_timer, 0.05, EPS);
    EXPECT_NEAR(j.trauma, 0.2, EPS);
    ASSERT_EQ(h.calls.size(), 1U);
    EXPECT_EQ(h.calls[0].first, MechJuice::HAPTIC_CLICK_MS);
    j.add_trauma(nan);
    j.add_stop(nan);
    EXPECT_NEAR(j.trauma, 0.2, EPS);
    EXPECT_NEAR(j.stop_timer, 0.05, EPS);
    // An endless flash is treated like an unreadable one: both become the shortest flash, not the
    // longest.
    for (const double seconds : {nan, inf})
    {
        SCOPED_TRACE(seconds);
        j.flash(seconds);
        EXPECT_EQ(j.flash_duration, MechJuice::FLASH_MIN_S);
        EXPECT_EQ(j.flash_intensity(), 1.0);
    }
    // Twenty steps make a full second, far beyond the 0.2 / 2.4 s the trauma needs. A NaN left in
    // a field would fail the exact comparisons below, as it equals nothing.
    for (int i = 0; i < 20; ++i)
    {
        j.advance(0.05);
    }
    EXPECT_EQ(j.trauma, 0.0);
    EXPECT_EQ(j.shake(), 0.0);
    EXPECT_EQ(j.flash_intensity(), 0.0);
    EXPECT_EQ(j.state(), (MechJuice::State{0.0, 0.0, 0.0, 0.0, false}));
}

TEST(MechJuice, TimersAndTraumaRunOutAndStayAtZero)
{
    MechJuice j;
    j.hit(1.0);
    // The hit leaves trauma at 0.7, and adding 1.0 is cut off at 1, which gives the decay a known
    // start.
    j.add_trauma(1.0);
    // Trauma of 1 lasts 1/2.4 s: nine steps of 0.05 s (0.45 s) clear it, eight (0.4 s) do not.
    for (int i = 0; i < 8; ++i)
    {
        j.advance(0.05);
    }
    EXPECT_GT(j.trauma, 0.0);
    j.advance(0.05);
    EXPECT_EQ(j.trauma, 0.0);
    EXPECT_EQ(j.stop_timer, 0.0);
    EXPECT_EQ(j.flash_timer, 0.0);
    EXPECT_FALSE(j.is_frozen());
    EXPECT_EQ(j.time_scale(), 1.0);
    // One more step after the end shows that trauma does not go below zero.
    j.advance(0.05);
    EXPECT_EQ(j.trauma, 0.0);
}

TEST(MechJuice, ShakeIsTraumaSquared)
{
    MechJuice j;
    j.add_trauma(1.0);
    EXPECT_DOUBLE_EQ(j.shake(), 1.0);
    MechJuice half;
    half.add_trauma(0.5);
    EXPECT_DOUBLE_EQ(half.shake(), 0.25);
    half.add_trauma(-3.0); // negative amounts add nothing
    EXPECT_DOUBLE_EQ(half.trauma, 0.5);
    half.add_trauma(3.0);
    EXPECT_DOUBLE_EQ(half.trauma, 1.0);
}

// Intensity is 1 minus the square of the elapsed share: half way through it is 1 - 0.5 * 0.5 =
// 0.75, not the 0.5 of a straight fade.
TEST(MechJuice, FlashEasesOutFromFullToNothing)
{
    MechJuice j;
    EXPECT_EQ(j.flash_intensity(), 0.0);
    j.flash(0.2);
    EXPECT_DOUBLE_EQ(j.flash_intensity(), 1.0);
    // Two steps, because a single one of 0.1 s would be cut to 0.05.
    j.advance(0.05);
    j.advance(0.05);
    EXPECT_NEAR(j.flash_intensity(), 0.75, EPS);
    j.advance(0.05);
    j.advance(0.05);
    // Four subtractions of 0.05 from 0.2 may leave a tiny remainder, hence the tolerance; the
    // extra step then brings an exact zero.
    EXPECT_NEAR(j.flash_intensity(), 0.0, EPS);
    j.advance(0.05);
    EXPECT_EQ(j.flash_intensity(), 0.0);

    // A flash of no length is raised to 0.0001 s, so it still starts at full and the duration
    // stays above zero.
    j.flash(0.0);
    EXPECT_DOUBLE_EQ(j.flash_duration, 0.0001);
    EXPECT_DOUBLE_EQ(j.flash_intensity(), 1.0);
    j.advance(0.001);
    EXPECT_EQ(j.flash_intensity(), 0.0);
}

TEST(MechJuice, HapticRequestsOfNoLengthEmitNothing)
{
    MechJuice j;
    Haptics h(j);
    j.request_haptic(0);
    j.request_haptic(-5, 0.5);
    EXPECT_TRUE(h.calls.empty());
    j.request_haptic(MechJuice::HAPTIC_ALARM_MS, 0.5);
    ASSERT_EQ(h.calls.size(), 1U);
    EXPECT_EQ(h.calls[0], std::make_pair(350, 0.5));
}

// The noise clock runs 0.169 s here, across several lattice points, so the zeros come from the
// missing trauma and not from a moment when the noise happens to be zero.
TEST(MechJuice, NoTraumaMeansNoShake)
{
    MechJuice j(7);
    for (int i = 0; i < 13; ++i)
    {
        j.advance(0.013);
        EXPECT_EQ(j.shake_offset(10.0), (Vec2{0.0, 0.0}));
        EXPECT_EQ(j.shake_angle(0.2), 0.0);
    }
}

// Runs a shaker through a fixed series of hits and steps and records what it shows.
std::vector<double> shake_trace(std::int64_t seed)
{
    MechJuice j(seed);
    std::vector<double> out;
    for (int i = 0; i < 120; ++i)
    {
        // Hits fall half a second apart. The 0.7 trauma of one is gone after about 0.29 s, so the
        // trace holds both shaking and rest.
        if (i % 30 == 0)
        {
            j.hit(1.0);
        }
        j.advance(1.0 / 60.0);
        const Vec2 o = j.shake_offset(12.0);
        out.push_back(o.x);
        out.push_back(o.y);
        out.push_back(j.shake_angle(0.1));
    }
    return out;
}

TEST(MechJuice, SameSeedShakesAlikeAndDifferentSeedsDiffer)
{
    const std::vector<double> a = shake_trace(3);
    // Compared bit for bit: the same seed and the same steps must give identical values.
    EXPECT_EQ(a, shake_trace(3));
    EXPECT_NE(a, shake_trace(4));
    // The shake stays within its bounds and is not stuck at zero.
    double largest = 0.0;
    for (std::size_t i = 0; i < a.size(); ++i)
    {
        // The trace stores x, y and angle in turn, so every third value is an angle with its own
        // bound.
        const double bound = (i % 3 == 2) ? 0.1 : 12.0;
        EXPECT_LE(std::abs(a[i]), bound);
        largest = std::max(largest, std::abs(a[i]));
    }
    EXPECT_GT(largest, 0.0);
}

// Covers 0.4 s in steps of 0.001 s and so crosses about eight lattice points; a jump at one of
// them would break the bound. The limit is 1.5 * 2 * 20 * 0.001 = 0.06 plus a little slack.
TEST(MechJuice, ShakeNoiseIsContinuousAcrossItsLattice)
{
    MechJuice j(11);
    j.add_trauma(1.0);
    j.trauma = 1.0;
    double before = j.shake_angle(1.0);
    for (int i = 0; i < 400; ++i)
    {
        j.advance(0.001);
        j.trauma = 1.0; // hold the shake steady to watch the noise alone
        const double now = j.shake_angle(1.0);
        // Smoothstep between lattice values 1/20 s apart moves at most 1.5 * 2 * 20 per second.
        EXPECT_LE(std::abs(now - before), 0.061);
        before = now;
    }
}

// The low end can be reached and the high end cannot. Negative indices and seeds must stay in the
// range as well.
TEST(MechJuice, PitchForStaysInItsRangeAndRepeats)
{
    for (std::int64_t n = -300; n < 300; n += 7)
    {
        for (std::int64_t seed : {0, 41, -9})
        {
            const double p = MechJuice::pitch_for(n, seed);
            EXPECT_GE(p, 0.92);
            EXPECT_LT(p, 1.09);
            EXPECT_EQ(p, MechJuice::pitch_for(n, seed));
        }
    }
    EXPECT_DOUBLE_EQ(MechJuice::pitch_for(0, 0), 0.92); // hash2(0, 0) is exactly 0
    EXPECT_NE(MechJuice::pitch_for(1, 41), MechJuice::pitch_for(2, 41));
}

// After 0.1 s the stop is 0.02345 and reads 0.023, trauma is 0.5 - 0.24 = 0.26, and its square
// 0.0676 reads 0.068. The flash is half way, at 0.75.
TEST(MechJuice, StateRoundsToThousandths)
{
    MechJuice j;
    j.add_stop(0.12345);
    j.add_trauma(0.5);
    j.flash(0.2);
    j.advance(0.05);
    j.advance(0.05);
    const MechJuice::State s = j.state();
    EXPECT_DOUBLE_EQ(s.stop, 0.023);
    EXPECT_DOUBLE_EQ(s.trauma, 0.26);
    EXPECT_DOUBLE_EQ(s.shake, 0.068);
    EXPECT_DOUBLE_EQ(s.flash, 0.75);
    EXPECT_TRUE(s.frozen);
}

} // namespace
} // namespace razebrook

// The wave director: the first spawn, waves and bosses on the clock, the throttle and cap by the number
// alive, broken steps, the validated restore and the static formulas at their limits.
#include "sim/mechanics/mech_waves.h"
#include "sim/mechanics/saved_form_edit.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

namespace razebrook
{
namespace
{

// Steps the wave director along its clock and checks what advance returns, the wave and boss
// signals it raises, and its saved form. Each step moves the clock by at most 0.05 s, builds up
// spawn credit at a rate that grows with time, and returns the whole spawns that the number alive
// leaves room for. The director does not count those spawns itself: the caller reports them with
// note_spawned and note_died. The static formulas at the end need no director and are tested at
// ordinary and extreme inputs.
constexpr double DT = 1.0 / 60.0;
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double INF = std::numeric_limits<double>::infinity();
constexpr std::int64_t MAX64 = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t MIN64 = std::numeric_limits<std::int64_t>::min();

TEST(MechWaves, TheFirstSpawnComesAfterTwoThirdsOfASecond)
{
    MechWaves w;
    int frame = 0;
    std::int64_t count = 0;
    // At 1.5 spawns a second the first whole credit takes 1 / 1.5 s, about 40 frames. The frame
    // limit keeps a director that never spawns from looping forever.
    while (count == 0 && frame < 600)
    {
        count = w.advance(DT);
        ++frame;
    }
    EXPECT_EQ(count, 1);
    EXPECT_NEAR(frame * DT, 2.0 / 3.0, 1.5 * DT);
}

TEST(MechWaves, WavesStartByTheMinuteAndBossesEveryFive)
{
    MechWaves w;
    std::vector<std::int64_t> waves;
    std::vector<std::int64_t> bosses;
    std::vector<double> boss_times;
    double rate = 0.0;
    double hp = 0.0;
    double damage = 0.0;
    const Connection c1 = w.wave_started.connect(
        [&](std::int64_t i)
        {
            waves.push_back(i);
            // The multipliers are read inside the callback, so they belong to the moment wave 1
            // starts. At one minute the rate is 1.5 * 1.5 = 2.25, health has doubled and damage is
            // up by a quarter.
            if (i == 1)
            {
                rate = w.spawn_rate();
                hp = w.hp_multiplier();
                damage = w.damage_multiplier();
            }
        });
    const Connection c2 = w.boss_due.connect(
        [&](std::int64_t i)
        {
            bosses.push_back(i);
            boss_times.push_back(w.elapsed());
        });
    double before_first_wave = -1.0;
    while (w.elapsed() < 610.0)
    {
        if (waves.empty())
        {
            // Overwritten until wave 1 arrives, so it ends as the clock just before the step that
            // raised the signal.
            before_first_wave = w.elapsed();
        }
        w.advance(DT);
    }
    // 610 seconds hold ten full minutes and two boss times, 300 and 600. Wave 0 is the starting
    // state and is not announced.
    EXPECT_EQ(waves, (std::vector<std::int64_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_LT(before_first_wave, 60.0);
    EXPECT_NEAR(rate, 2.25, 1e-3);
    EXPECT_NEAR(hp, 2.0, 1e-3);
    EXPECT_NEAR(damage, 1.25, 1e-3);
    ASSERT_EQ(bosses, (std::vector<std::int64_t>{1, 2}));
    // Each on the step that reaches its time.
    EXPECT_GE(boss_times[0], 300.0);
    EXPECT_LT(boss_times[0], 300.0 + DT);
    EXPECT_GE(boss_times[1], 600.0);
    EXPECT_LT(boss_times[1], 600.0 + DT);
    EXPECT_EQ(w.next_boss(), 900.0);
}

TEST(MechWaves, TheNumberAliveThrottlesAndCapsSpawns)
{
    struct Case
    {
        std::int64_t alive;
        std::int64_t due;
        std::int64_t allowed;
    };
    // From 300 alive, a quarter of the due spawns comes through, rounded up: 5 gives 2 and 9 gives
    // 3. Then the room below 500 limits the result, so 498 alive with 9 due gives 2. The throttle
    // looks at the count before the step, so 299 alive still lets all 5 through, and 0 alive lets
    // 500 of 600 through.
    const Case CASES[] = {
        {0, 5, 5},   {299, 5, 5},  {300, 1, 1},   {300, 4, 1},   {300, 5, 2},
        {300, 8, 2}, {300, 9, 3},  {499, 1, 1},   {499, 8, 1},   {498, 9, 2},
        {500, 5, 0}, {5000, 5, 0}, {MAX64, 5, 0}, {0, 600, 500}, {100, 1000, 400},
    };
    for (const Case& c : CASES)
    {
        SCOPED_TRACE(std::to_string(c.alive) + " alive, " + std::to_string(c.due) + " due");
        MechWaves w;
        // Over one 0.05 s step from 0, a base rate of 20 per due spawn gives that many and a small fraction.
        w.set_base_spawn_rate(20.0 * static_cast<double>(c.due));
        w.note_spawned(c.alive);
        EXPECT_EQ(w.advance(0.05), c.allowed);
        // Still judged by the count set above: a step that allowed 500 spawns has not raised it.
        EXPECT_EQ(w.is_throttled(), c.alive >= 300);
    }
}

TEST(MechWaves, SpawnsRefusedByTheCapAreNotCarriedOver)
{
    MechWaves w;
    // Twenty steps at the cap refuse about 80 spawns. Once there is room the next step must give
    // its own 4, not a burst of everything that was held back.
    w.set_base_spawn_rate(80.0); // 4 a step
    w.note_spawned(500);
    for (int i = 0; i < 20; ++i)
    {
        EXPECT_EQ(w.advance(0.05), 0);
    }
    w.note_died(500);
    EXPECT_EQ(w.advance(0.05), 4);
}

TEST(MechWaves, AliveIgnoresNegativeCountsAndStaysInRange)
{
    MechWaves w;
    w.note_spawned(3);
    // More deaths than were alive stop at 0. A negative count left over would hide later spawns
    // from the cap.
    w.note_died(5);
    EXPECT_EQ(w.alive(), 0);
    w.note_spawned(10);
    // Negative counts are ignored in both directions. MIN64 is the hard case, as its sign cannot
    // be turned within 64 bits.
    w.note_spawned(-4);
    w.note_died(-4);
    w.note_died(MIN64);
    w.note_spawned(MIN64);
    EXPECT_EQ(w.alive(), 10);
    // The sum stops at MAX64 instead of wrapping to a negative number, which would lift the cap.
    w.note_spawned(MAX64);
    w.note_spawned(MAX64);
    EXPECT_EQ(w.alive(), MAX64);
    w.note_died(MAX64);
    EXPECT_EQ(w.alive(), 0);
}

TEST(MechWaves, StepsOfNoTimeChangeNothingAndLongOnesCountTheCap)
{
    for (const double dt : {0.0, -1.0, NaN, -INF})
    {
        SCOPED_TRACE(dt);
        MechWaves w;
        // A short real step first, so the clock is not at its starting value when the saved forms
        // are compared.
        w.advance(0.04);
        const MechWaves::Dict before = w.to_dict();
        EXPECT_EQ(w.advance(dt), 0);
        EXPECT_EQ(w.to_dict(), before);
        // Nor did the credit move: the next step gives what it gives from the same credit.
        MechWaves same;
        same.advance(0.04);
        EXPECT_EQ(w.advance(0.05), same.advance(0.05));
    }
    MechWaves w;
    // A full second and an endless step each move the clock by only 0.05 s, so a stalled frame
    // cannot skip ahead.
    w.advance(1.0);
    EXPECT_EQ(w.elapsed(), 0.05);
    w.advance(INF);
    EXPECT_EQ(w.elapsed(), 0.1);
}

TEST(MechWaves, ResetStartsAgain)
{
    MechWaves w;
    w.note_spawned(40);
    // 350 seconds, enough to pass five waves and the first boss, so reset has every saved field to
    // put back.
    for (int i = 0; i < 7000; ++i)
    {
        w.advance(0.05);
    }
    w.reset();
    EXPECT_EQ(w.to_dict(), MechWaves::Dict{});
    std::int64_t spawned = 0;
    // Thirteen steps earn about 0.98 of a spawn. A larger fraction kept from before the reset
    // would complete one and show up here.
    for (int i = 0; i < 13; ++i) // 0.65 s: not yet one whole spawn of credit
    {
        spawned += w.advance(0.05);
    }
    EXPECT_EQ(spawned, 0);
}

TEST(MechWaves, StateRoundsItsReadOut)
{
    MechWaves w;
    w.note_spawned(301);
    for (int i = 0; i < 1234; ++i)
    {
        w.advance(DT);
    }
    const MechWaves::State s = w.state();
    // 1234 / 60 = 20.5667 seconds rounds to 20.57. That is 0.3428 minutes, so the rate is 1.5 *
    // 1.1714 = 1.757 and the health multiplier 1.343. Time is rounded to two places, the others to
    // three.
    EXPECT_EQ(s.elapsed, 20.57);
    EXPECT_EQ(s.wave, 0);
    EXPECT_EQ(s.alive, 301);
    EXPECT_EQ(s.spawn_rate, 1.757);
    EXPECT_EQ(s.hp_mult, 1.343);
    EXPECT_TRUE(s.throttled);
}

TEST(MechWaves, ApplyRefusesBrokenSavesAndMovesAPastBossOn)
{
    // The fields are elapsed, wave, alive and next boss. Each row below changes or drops keys of
    // this one good save, so a refusal can be traced to that change.
    const MechValue whole = MechWaves::Dict{650.0, 10, 12, 900.0}.to_value();
    const auto saved = [&](const MechValue::Dict& change, const char* drop = "")
    { return edited(whole, change, drop); };
    struct Case
    {
        std::string name;
        MechValue data;
        bool ok;
        MechWaves::Dict after;
    };
    // A boss time at or before the clock moves to the next multiple of 300: from 650 to 900, and
    // from exactly 600 also to 900, so the same boss is not raised twice. A later time is kept
    // even off the multiples, like 1234.5. Negative counts become 0, but a wrong type refuses the
    // save: text and truth values are not converted here, and a count of 1.5 is not cut down.
    std::vector<Case> cases = {
        {"whole", saved({}), true, {650.0, 10, 12, 900.0}},
        {"a boss due later is taken as it comes",
         saved({{"next_boss", 1234.5}}),
         true,
         {650.0, 10, 12, 1234.5}},
        {"a past boss moves on", saved({{"next_boss", 100.0}}), true, {650.0, 10, 12, 900.0}},
        {"a boss due at the clock moves on",
         saved({{"next_boss", 600.0}, {"elapsed", 600.0}}),
         true,
         {600.0, 10, 12, 900.0}},
        {"a boss below zero moves on",
         saved({{"next_boss", -5}, {"elapsed", 0}}),
         true,
         {0.0, 10, 12, 300.0}},
        {"negative counts are raised", saved({{"wave", -3}, {"alive", -2}}), true, {650.0, 0, 0, 900.0}},
        {"elapsed -1", saved({{"elapsed", -1.0}}), false, {}},
        {"elapsed NaN", saved({{"elapsed", NaN}}), false, {}},
        {"elapsed infinite", saved({{"elapsed", INF}}), false, {}},
        {"elapsed as text", saved({{"elapsed", "650"}}), false, {}},
        {"next_boss NaN", saved({{"next_boss", NaN}}), false, {}},
        {"next_boss infinite", saved({{"next_boss", INF}}), false, {}},
        {"next_boss as a truth value", saved({{"next_boss", true}}), false, {}},
        {"wave 1.5", saved({{"wave", 1.5}}), false, {}},
        {"alive as text", saved({{"alive", "12"}}), false, {}},
        {"no dictionary", MechValue::list({}), false, {}},
    };
    // Each of the four keys is required; a missing one refuses the save instead of taking a
    // default.
    for (const char* key : {"elapsed", "wave", "alive", "next_boss"})
    {
        cases.push_back({std::string("no ") + key, saved({}, key), false, {}});
    }
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        MechWaves w;
        // Runs the clock to 1.5 s first, so that a refused save has a state of its own to leave
        // untouched.
        for (int i = 0; i < 30; ++i)
        {
            w.advance(0.05);
        }
        const MechWaves::Dict before = w.to_dict();
        EXPECT_EQ(w.apply(c.data), c.ok);
        // Restoring is all or nothing: after a refusal no field may have changed, even if the
        // others in the save were valid.
        EXPECT_EQ(w.to_dict(), c.ok ? c.after : before);
    }
}

TEST(MechWaves, ARestoredPastBossStillComes)
{
    MechWaves w;
    // The saved boss time of 300 lies far behind the clock and moves on to 900.
    ASSERT_TRUE(
        w.apply(MechValue::dict({{"elapsed", 890.0}, {"wave", 14}, {"alive", 0}, {"next_boss", 300.0}})));
    std::vector<std::int64_t> bosses;
    const Connection c = w.boss_due.connect([&](std::int64_t i) { bosses.push_back(i); });
    while (w.elapsed() < 1210.0)
    {
        w.advance(0.05);
    }
    // Boss numbers follow from the time, 900 / 300 = 3 and 1200 / 300 = 4, and not from how many
    // were raised since the restore.
    EXPECT_EQ(bosses, (std::vector<std::int64_t>{3, 4}));
}

TEST(MechWaves, AHugeClockSaturatesTheWaveAndGivesNoNaN)
{
    MechWaves w;
    ASSERT_TRUE(w.apply(MechValue::dict({{"elapsed", 1e300}, {"wave", 0}, {"alive", 0}, {"next_boss", 0}})));
    // Adding 300 to 1e300 is lost in rounding, so the next boss time needs a step to a larger real
    // or it would stay due for good.
    EXPECT_GT(w.next_boss(), 1e300);
    std::vector<std::int64_t> waves;
    const Connection c = w.wave_started.connect([&](std::int64_t i) { waves.push_back(i); });
    // The credit is enormous, so the cap alone decides the result. The second call below gives the
    // same because no spawn was reported in between.
    EXPECT_EQ(w.advance(0.05), MechWaves::ALIVE_HARD_CAP);
    // The minute count is far past 64 bits and stops at MAX64. It is announced once, not once for
    // every wave jumped over, and the next step does not announce it again.
    EXPECT_EQ(waves, std::vector<std::int64_t>{MAX64});
    EXPECT_EQ(w.wave(), MAX64);
    EXPECT_EQ(w.advance(0.05), MechWaves::ALIVE_HARD_CAP);
    EXPECT_EQ(waves.size(), 1U);

    // A base rate that carries the credit past the largest real.
    MechWaves top;
    top.set_base_spawn_rate(std::numeric_limits<double>::max());
    ASSERT_TRUE(
        top.apply(MechValue::dict({{"elapsed", 1e300}, {"wave", 0}, {"alive", 499}, {"next_boss", 0}})));
    // With 499 alive there is room for one. The second step works from the credit the first one
    // left: taking infinity from infinity would give NaN and spoil the count.
    EXPECT_EQ(top.advance(0.05), 1);
    EXPECT_EQ(top.advance(0.05), 1);
    EXPECT_FALSE(std::isnan(top.state().spawn_rate));

    // The largest finite clock still restores and saves finite.
    MechWaves edge;
    const double BIG = std::numeric_limits<double>::max();
    ASSERT_TRUE(
        edge.apply(MechValue::dict({{"elapsed", BIG}, {"wave", 0}, {"alive", 0}, {"next_boss", 1.0}})));
    // No finite real lies above this clock, so the next boss time must stop at the largest one.
    // Infinity would be saved and then refused by apply, as the last check here shows.
    EXPECT_TRUE(std::isfinite(edge.next_boss()));
    MechWaves again;
    EXPECT_TRUE(again.apply(edge.to_dict().to_value()));
}

TEST(MechWaves, SetBaseSpawnRateRefusesWhatIsNoNumber)
{
    MechWaves w;
    // NaN and infinity leave the old rate of 1.5 in place, while a negative rate is taken as 0 and
    // stops spawning.
    w.set_base_spawn_rate(NaN);
    w.set_base_spawn_rate(INF);
    EXPECT_EQ(w.base_spawn_rate(), 1.5);
    w.set_base_spawn_rate(-3.0);
    EXPECT_EQ(w.base_spawn_rate(), 0.0);
    for (int i = 0; i < 100; ++i)
    {
        EXPECT_EQ(w.advance(0.05), 0);
    }
}

TEST(MechWaves, TheFormulasGiveTheStatedValues)
{
    // Health grows from wave 1 on, so indices 0 and 1 both give the base. Wave 3 has two growth
    // steps: 100 * 1.1² = 121, or 116.64 at 1.08 and 125.44 at 1.12.
    EXPECT_EQ(MechWaves::wave_hp(100.0, 0), 100.0);
    EXPECT_EQ(MechWaves::wave_hp(100.0, 1), 100.0);
    EXPECT_NEAR(MechWaves::wave_hp(100.0, 3), 121.0, 1e-9);
    EXPECT_NEAR(MechWaves::wave_hp(100.0, 3, MechWaves::TD_GROWTH_GENTLE), 116.64, 1e-9);
    EXPECT_NEAR(MechWaves::wave_hp(100.0, 3, MechWaves::TD_GROWTH_STEEP), 125.44, 1e-9);
    EXPECT_EQ(MechWaves::wave_count(10, 1), 10);
    // A wave has at least one enemy and a reward is at least 1, even for a zero base or a negative
    // rate.
    EXPECT_EQ(MechWaves::wave_count(0, 5), 1);
    EXPECT_EQ(MechWaves::wave_count(10, 5), 12); // 12.155
    EXPECT_EQ(MechWaves::wave_reward(10.0), 1);  // 0.5 rounds up
    EXPECT_EQ(MechWaves::wave_reward(50.0), 3);  // 2.5 rounds up
    EXPECT_EQ(MechWaves::wave_reward(1000.0, -1.0), 1);
    // With no time left, no finite damage rate is enough, so the answer is infinity and not a
    // division by zero.
    EXPECT_EQ(MechWaves::required_dps(100.0, 0.0), INF);
    EXPECT_EQ(MechWaves::required_dps(100.0, -2.0), INF);
    EXPECT_EQ(MechWaves::required_dps(100.0, 4.0), 25.0);
}

TEST(MechWaves, TheFormulasSaturateAtHugeIndicesAndTotals)
{
    struct Case
    {
        const char* name;
        std::int64_t got;
        std::int64_t want;
    };
    // Results beyond 64 bits stop at MAX64, and those below 1 or without a number become 1. The
    // lowest index counts as the first wave, since taking 1 from MIN64 would overflow. Infinity at
    // rate 0 is NaN in plain arithmetic and must also give 1.
    const Case CASES[] = {
        {"count at wave 10^6", MechWaves::wave_count(10, 1000000), MAX64},
        {"count at the last index", MechWaves::wave_count(10, MAX64), MAX64},
        {"count of the largest base", MechWaves::wave_count(MAX64, 1), MAX64},
        {"count of a negative base", MechWaves::wave_count(-10, 1000000), 1},
        {"count at the lowest index", MechWaves::wave_count(10, MIN64), 10},
        {"count shrinking to nothing", MechWaves::wave_count(10, MAX64, 0.5), 1},
        {"count with NaN growth", MechWaves::wave_count(10, 4, NaN), 1},
        {"reward of 10^300", MechWaves::wave_reward(1e300), MAX64},
        {"reward of -10^300", MechWaves::wave_reward(-1e300), 1},
        {"reward of infinity", MechWaves::wave_reward(INF), MAX64},
        {"reward of infinity at rate 0", MechWaves::wave_reward(INF, 0.0), 1},
        {"reward of NaN", MechWaves::wave_reward(NaN), 1},
        {"reward at a NaN rate", MechWaves::wave_reward(1000.0, NaN), 1},
        {"reward at an infinite rate", MechWaves::wave_reward(1000.0, INF), MAX64},
    };
    for (const Case& c : CASES)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.got, c.want);
    }
    EXPECT_EQ(MechWaves::wave_hp(100.0, 1000000), INF);
    EXPECT_EQ(MechWaves::wave_hp(-100.0, 1000000), -INF);
    // Zero times an overflowed growth would be NaN, and so would infinity times a growth that has
    // shrunk to nothing; both must give 0.
    EXPECT_EQ(MechWaves::wave_hp(0.0, 1000000), 0.0);
    EXPECT_EQ(MechWaves::wave_hp(INF, MAX64, 0.5), 0.0);
    EXPECT_EQ(MechWaves::wave_hp(NaN, 3), 0.0);
    EXPECT_EQ(MechWaves::required_dps(1e300, 1e-300), INF);
    // Infinity over infinity has no value of its own and counts as out of reach. A NaN total asks
    // for nothing, while a NaN time counts as no time at all.
    EXPECT_EQ(MechWaves::required_dps(INF, INF), INF);
    EXPECT_EQ(MechWaves::required_dps(NaN, 5.0), 0.0);
    EXPECT_EQ(MechWaves::required_dps(5.0, NaN), INF);
}

TEST(MechWaves, WaveHpAndRequiredDpsAreNeverNaN)
{
    // Every pair of these reals is tried, 144 in all, and each with nine indices. The pairs
    // include 0 / 0, infinity over infinity, and zero or negative growth with extreme indices,
    // where plain arithmetic can produce NaN.
    const double REALS[] = {0.0, -0.0, 1.0, -1.0, 0.5, 1.1, 1e-300, 1e300, -1e300, INF, -INF, NaN};
    const std::int64_t INDICES[] = {MIN64, -1, 0, 1, 2, 3, 1000, 1000000, MAX64};
    for (const double a : REALS)
    {
        for (const double b : REALS)
        {
            EXPECT_FALSE(std::isnan(MechWaves::required_dps(a, b))) << a << " over " << b;
            for (const std::int64_t i : INDICES)
            {
                EXPECT_FALSE(std::isnan(MechWaves::wave_hp(a, i, b))) << a << " at " << i << " by " << b;
            }
        }
    }
}

} // namespace
} // namespace razebrook

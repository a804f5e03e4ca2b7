// The draining meter: bands and their hysteresis, running dry, spending, the forecast, amounts and settings
// that are no numbers, and the validated restore.
#include "sim/mechanics/mech_meter.h"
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

// NaN is not equal even to itself, so a saved form that had taken one in would fail every equality
// check below.
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double INF = std::numeric_limits<double>::infinity();

// Every signal of a meter with the value it was emitted at.
struct Heard
{
    // The handlers keep the address of this object and of the meter, so it has to stay where it
    // was built, and the meter must live as long as signals can arrive. The value is read inside
    // the handler, so the log shows what a listener sees.
    explicit Heard(MechMeter& m)
        : warned(m.warned.connect(
              [this, &m] {
                  log.push_back({"warned", m.value()});
              })),
          critical(m.critical.connect(
              [this, &m] {
                  log.push_back({"critical", m.value()});
              })),
          emptied(m.emptied.connect(
              [this, &m] {
                  log.push_back({"emptied", m.value()});
              }))
    {
    }
    [[nodiscard]] std::vector<std::string> names() const
    {
        std::vector<std::string> out;
        for (const auto& e : log)
        {
            out.push_back(e.first);
        }
        return out;
    }
    // Declared before the connections, so it is built before them and destroyed after them. A
    // handler never finds the log gone.
    std::vector<std::pair<std::string, double>> log;
    Connection warned;
    Connection critical;
    Connection emptied;
};

TEST(MechMeter, DrainingWarnsOnceThenTurnsCriticalOnceThenEmpties)
{
    // 100 units at 10 per second last 10 seconds, or 600 steps of 1/60. The check on steps allows
    // one either way for rounding.
    MechMeter m(100.0, 10.0);
    Heard heard(m);
    std::vector<double> before_signal;
    double last = m.value();
    // Stores the value from before the step that raised the signal. With the value logged by
    // heard, this brackets each crossing.
    const Connection c1 = m.warned.connect([&] { before_signal.push_back(last); });
    const Connection c2 = m.critical.connect([&] { before_signal.push_back(last); });
    int steps = 0;
    // The cap on steps ends the loop if the meter should fail to run dry.
    while (!m.is_empty() && steps < 10000)
    {
        last = m.value();
        m.advance(1.0 / 60.0);
        ++steps;
    }
    ASSERT_EQ(heard.names(), (std::vector<std::string>{"warned", "critical", "emptied"}));
    // Each on the first step at or below its threshold.
    EXPECT_LE(heard.log[0].second, 30.0);
    EXPECT_GT(before_signal[0], 30.0);
    EXPECT_LE(heard.log[1].second, 12.0);
    EXPECT_GT(before_signal[1], 12.0);
    // Exactly 0, not merely close: the last step stops at the bottom instead of going below.
    EXPECT_EQ(heard.log[2].second, 0.0);
    EXPECT_NEAR(steps, 600, 1);
    EXPECT_EQ(m.band(), MechMeter::BAND_CRITICAL);
    EXPECT_NEAR(m.spent(), 100.0, 1e-9);
}

TEST(MechMeter, BandsFallBackOnlyPastTheirThresholdPlusTheHysteresisAndSilently)
{
    struct Case
    {
        const char* name;
        double spend; // from 100, to enter the band
        double add;   // then
        std::int64_t band;
    };
    // Bands are entered at 0.30 and 0.12 of the capacity and left only some way above that. At
    // 0.15 a critical meter is past its threshold but still held, and at 0.17 it is let go. This
    // keeps a value hovering at a threshold from signalling again and again.
    const Case CASES[] = {
        {"critical at 11, plus 4 is 0.15: stays critical", 89.0, 4.0, MechMeter::BAND_CRITICAL},
        {"critical at 11, plus 6 is 0.17: warning", 89.0, 6.0, MechMeter::BAND_WARNING},
        {"critical at 11, plus 25 is 0.36: straight to normal", 89.0, 25.0, MechMeter::BAND_NORMAL},
        {"warning at 29, plus 2 is 0.31: stays in warning", 71.0, 2.0, MechMeter::BAND_WARNING},
        {"warning at 29, plus 6 is 0.35: normal", 71.0, 6.0, MechMeter::BAND_NORMAL},
    };
    for (const Case& c : CASES)
    {
        SCOPED_TRACE(c.name);
        MechMeter m;
        Heard heard(m);
        // Spending moves the band at once, without waiting for the next step.
        ASSERT_TRUE(m.try_spend(c.spend));
        // A drop straight from normal to critical emits critical alone.
        EXPECT_EQ(heard.names(), std::vector<std::string>{c.spend == 89.0 ? "critical" : "warned"});
        EXPECT_DOUBLE_EQ(m.add(c.add), c.add);
        EXPECT_EQ(m.band(), c.band);
        // Still the one signal from the spend: going back up to a better band is silent.
        EXPECT_EQ(heard.log.size(), 1U);
        // The bands are ordered, so a critical meter also counts as in warning.
        EXPECT_EQ(m.in_warning(), c.band >= 1);
        EXPECT_EQ(m.in_critical(), c.band == 2);
    }
}

TEST(MechMeter, AnEmptiedMeterTakesNothingUntilRefilled)
{
    // A step of 0.05 drains 7.5, so the first leaves 2.5 and the second asks for more than there
    // is.
    MechMeter m(10.0, 150.0);
    Heard heard(m);
    m.advance(0.05);
    m.advance(0.05);
    ASSERT_TRUE(m.is_empty());
    // 2.5 of 10 left after the first step warns; running dry emits emptied alone, never critical.
    EXPECT_EQ(heard.names(), (std::vector<std::string>{"warned", "emptied"}));
    // Only what was there is counted as spent: 7.5 and then the 2.5 left, not the 15 the drain asked for.
    EXPECT_DOUBLE_EQ(m.spent(), 10.0);
    // Being empty is a state that only a refill ends here. An add returns the amount taken, which
    // is 0, and even a cost of nothing is refused.
    EXPECT_EQ(m.add(5.0), 0.0);
    EXPECT_FALSE(m.try_spend(1.0));
    EXPECT_FALSE(m.affords(0.0));
    m.advance(0.05);
    EXPECT_EQ(m.value(), 0.0);
    // Stepping an empty meter does not announce it again.
    EXPECT_EQ(heard.log.size(), 2U);

    // Refilling also starts the spent total afresh and returns the band to normal.
    m.refill();
    EXPECT_FALSE(m.is_empty());
    EXPECT_EQ(m.value(), 10.0);
    EXPECT_EQ(m.spent(), 0.0);
    EXPECT_EQ(m.band(), MechMeter::BAND_NORMAL);
    EXPECT_TRUE(m.try_spend(1.0));
}

TEST(MechMeter, SpendingAllThereIsEmptiesIt)
{
    MechMeter m;
    // Done before anything listens, so the warning at 30 of 100 is not in the log.
    ASSERT_TRUE(m.try_spend(70.0));
    Heard heard(m);
    // A spend is all or nothing: 30.5 against 30 takes nothing, and the exact amount is allowed.
    // It empties the meter and leaves the band critical, with emptied as the only signal.
    EXPECT_FALSE(m.try_spend(30.5));
    EXPECT_TRUE(m.try_spend(30.0));
    EXPECT_TRUE(m.is_empty());
    EXPECT_EQ(m.band(), MechMeter::BAND_CRITICAL);
    EXPECT_EQ(heard.names(), std::vector<std::string>{"emptied"});
    EXPECT_DOUBLE_EQ(m.spent(), 100.0);
}

TEST(MechMeter, ForecastsTimeAndReach)
{
    MechMeter m(100.0, 10.0);
    // Time left is the value divided by the net drain, and reach is speed times that time: 100 /
    // 10 = 10 seconds, and at speed 3 that covers 30.
    EXPECT_DOUBLE_EQ(m.seconds_left(), 10.0);
    EXPECT_DOUBLE_EQ(m.reach_at(3.0), 30.0);
    EXPECT_EQ(m.reach_at(-3.0), 0.0);
    EXPECT_EQ(m.reach_at(NaN), 0.0);
    // Burn multiplies the drain, so 2 makes it 20 per second.
    m.set_burn(2.0);
    EXPECT_DOUBLE_EQ(m.seconds_left(), 5.0);
    m.set_regen_per_second(4.0);
    EXPECT_DOUBLE_EQ(m.seconds_left(), 5.0); // regeneration stops while burning
    m.regen_while_burning = true;
    // Now regeneration is taken off the drain: 20 - 4 = 16 per second.
    EXPECT_DOUBLE_EQ(m.seconds_left(), 100.0 / 16.0);
    m.set_regen_per_second(20.0);
    // Regeneration equals the drain, so the meter does not run out. The time is then -1, which
    // callers must not take for a length, and the reach is infinite.
    EXPECT_EQ(m.seconds_left(), -1.0);
    EXPECT_EQ(m.reach_at(5.0), INF);

    MechMeter idle;
    idle.set_burn(0.0);
    EXPECT_EQ(idle.seconds_left(), -1.0);
    EXPECT_EQ(idle.reach_at(5.0), INF);

    // An empty meter has no time left, and covers nothing even at infinite speed.
    MechMeter dry(1.0, 1.0);
    ASSERT_TRUE(dry.try_spend(1.0));
    EXPECT_EQ(dry.seconds_left(), 0.0);
    // Zero seconds times infinite speed would be NaN, so the empty meter has to be handled before
    // multiplying.
    EXPECT_EQ(dry.reach_at(INF), 0.0);
}

TEST(MechMeter, RegenerationRunsIdleAndWhileBurningOnlyWhenAsked)
{
    MechMeter m(100.0, 10.0);
    ASSERT_TRUE(m.try_spend(50.0));
    m.set_regen_per_second(20.0);
    m.advance(0.05); // burning: drain only
    EXPECT_DOUBLE_EQ(m.value(), 49.5);
    m.regen_while_burning = true;
    m.advance(0.05); // +1, -0.5
    EXPECT_DOUBLE_EQ(m.value(), 50.0);
    m.set_burn(0.0);
    // A hundred steps of 1 each would add 100 to a meter that lacks only 50, which tests the cap.
    for (int i = 0; i < 100; ++i)
    {
        m.advance(0.05);
    }
    EXPECT_EQ(m.value(), 100.0); // capped
    // The 50 spent by hand plus two drains of 0.5. What regeneration gives back is not taken off
    // the total.
    EXPECT_DOUBLE_EQ(m.spent(), 51.0);
}

TEST(MechMeter, AmountsAndSettingsThatAreNoFiniteNumberChangeNothing)
{
    const double BAD[] = {NaN, INF, -INF};
    for (const double bad : BAD)
    {
        SCOPED_TRACE(bad);
        MechMeter m(100.0, 10.0);
        ASSERT_TRUE(m.try_spend(40.0));
        m.advance(0.05);
        Heard heard(m);
        const MechMeter::Dict before = m.to_dict();
        EXPECT_EQ(m.add(bad), 0.0);
        EXPECT_FALSE(m.try_spend(bad));
        m.set_capacity(bad);
        m.set_drain_per_second(bad);
        m.set_burn(bad);
        m.set_regen_per_second(bad);
        // None of the setters may store or clamp a bad number. Finite values out of range are
        // treated differently: they are raised to the limit.
        EXPECT_EQ(m.to_dict(), before);
        m.advance(0.05);
        EXPECT_FALSE(std::isnan(m.value()));
        // The old drain still applies after the refused settings, 10 * 0.05 = 0.5 for the step.
        EXPECT_DOUBLE_EQ(m.value(), before.value - 0.5);
        EXPECT_TRUE(heard.log.empty());

        // The constructor has no earlier value to keep, so bad arguments leave the defaults.
        const MechMeter made(bad, bad);
        EXPECT_EQ(made.to_dict(), MechMeter::Dict{});
    }
}

TEST(MechMeter, SettingsHoldTheirLimits)
{
    // A capacity of 0 would leave the fraction undefined, so it is raised to the minimum, and a
    // negative drain becomes 0 instead of filling the meter.
    MechMeter m(0.0, -5.0);
    EXPECT_EQ(m.capacity(), MechMeter::MIN_CAPACITY);
    EXPECT_EQ(m.drain_per_second(), 0.0);
    m.set_burn(-2.0);
    m.set_regen_per_second(-2.0);
    EXPECT_EQ(m.burn(), 0.0);
    EXPECT_EQ(m.regen_per_second(), 0.0);

    // A smaller capacity brings the value down with it, so add never reports a negative amount.
    MechMeter full;
    // The default meter holds 100, so the value has to drop to 40 along with the capacity.
    full.set_capacity(40.0);
    EXPECT_EQ(full.value(), 40.0);
    EXPECT_EQ(full.add(10.0), 0.0);
    EXPECT_EQ(full.fraction(), 1.0);
}

TEST(MechMeter, StateRoundsItsReadOut)
{
    MechMeter m(3.0, 0.7);
    ASSERT_TRUE(m.try_spend(1.0 / 3.0));
    // Read-outs are rounded to three decimals: 3 - 1/3 gives 2.667, its share of 3 is 0.889, and
    // 2.6667 / 0.7 gives 3.81 seconds.
    EXPECT_EQ(m.state(), (MechMeter::State{2.667, 3.0, 0.889, 1.0, 0.333, 3.81, 0, false}));
}

TEST(MechMeter, ApplyRefusesAnythingMissingOrOutOfRange)
{
    // The seven numbers all differ, so a restore that mixed up two of them would not compare
    // equal.
    const MechValue whole = MechMeter::Dict{50.0, 80.0, 2.0, 1.5, 0.5, 12.0, 1, false}.to_value();
    const auto saved = [&](const MechValue::Dict& change, const char* drop = "")
    { return edited(whole, change, drop); };
    struct Case
    {
        std::string name;
        MechValue data;
        bool ok;
    };
    // The value may not exceed the capacity saved with it, here 80. The empty flag has to be a
    // true or false value, not the number 1.
    std::vector<Case> cases = {
        {"whole", saved({}), true},
        {"capacity 0", saved({{"capacity", 0.0}}), false},
        {"capacity below 0", saved({{"capacity", -1.0}}), false},
        {"value above the capacity", saved({{"value", 80.5}}), false},
        {"value below 0", saved({{"value", -0.5}}), false},
        {"empty as a number", saved({{"empty", 1}}), false},
        {"band as text", saved({{"band", "1"}}), false},
        {"no dictionary", MechValue(1.0), false},
    };
    for (const char* key : {"value", "capacity", "drain", "burn", "regen", "spent", "band", "empty"})
    {
        cases.push_back({std::string("no ") + key, saved({}, key), false});
        // The flag holds no number, so NaN and infinity are tried on the other seven keys only.
        // The string makes this compare text and not pointers.
        if (std::string(key) != "empty")
        {
            cases.push_back({std::string(key) + " NaN", saved({{key, NaN}}), false});
            cases.push_back({std::string(key) + " infinite", saved({{key, INF}}), false});
        }
    }
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Drained a little first, so that a refused restore which reset the meter to its defaults
        // would show.
        MechMeter m(100.0, 3.0);
        m.advance(0.05);
        const MechMeter::Dict before = m.to_dict();
        EXPECT_EQ(m.apply(c.data), c.ok);
        EXPECT_EQ(m.to_dict(), c.ok ? (MechMeter::Dict{50.0, 80.0, 2.0, 1.5, 0.5, 12.0, 1, false}) : before);
    }
}

TEST(MechMeter, ApplyRaisesRatesToZeroAndClampsTheBand)
{
    // Finite values that are merely out of range are repaired: negative rates and a negative spent
    // total become 0, a band of 7.9 becomes 2, and a tiny positive capacity rises to the minimum.
    // A capacity of 0 or less is refused instead.
    MechMeter m;
    ASSERT_TRUE(m.apply(MechValue::dict({{"value", 0},
                                         {"capacity", 0.00005},
                                         {"drain", -1},
                                         {"burn", -2.0},
                                         {"regen", -3.0},
                                         {"spent", -4.0},
                                         {"band", 7.9},
                                         {"empty", true}})));
    EXPECT_EQ(m.to_dict(), (MechMeter::Dict{0.0, MechMeter::MIN_CAPACITY, 0.0, 0.0, 0.0, 0.0, 2, true}));
    ASSERT_TRUE(m.apply(MechValue::dict({{"value", 5},
                                         {"capacity", 10},
                                         {"drain", 1},
                                         {"burn", 1},
                                         {"regen", 0},
                                         {"spent", 0},
                                         {"band", -1e300},
                                         {"empty", false}})));
    // A band of -1e300 fits no integer, so it must be clamped while still a real number.
    // Converting it first would be undefined.
    EXPECT_EQ(m.band(), 0);
    // The restored band is kept until a step moves it: 0.5 is normal, so nothing changes.
    m.advance(0.05);
    EXPECT_EQ(m.band(), 0);

    // A round trip.
    MechMeter a(60.0, 4.0);
    // Leaves 59.8, then 14.8 of 60, which is about 0.25 and in the warning band. The copy must
    // therefore carry over a band and a spent total that are not the defaults.
    a.advance(0.05);
    ASSERT_TRUE(a.try_spend(45.0));
    MechMeter b;
    ASSERT_TRUE(b.apply(a.to_dict().to_value()));
    EXPECT_EQ(b.to_dict(), a.to_dict());
}

} // namespace
} // namespace razebrook

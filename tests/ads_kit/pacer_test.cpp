// The pacing rules from the usual start: a launch at 0 that is not the first, 1300 s of play, breaks 10 s
// apart, and an ad that is shown, closed and followed by 31 s of play.
#include "ads_kit/pacer.h"

#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

namespace razebrook
{
namespace
{
using Json = nlohmann::ordered_json;

constexpr double NAN_D = std::numeric_limits<double>::quiet_NaN();
constexpr double INF_D = std::numeric_limits<double>::infinity();

// The session starts at clock 0, so the times the tests pass in are also seconds into the launch.
// The default 1300 s of play is past the 1200 s grace, so a test that names no play is not held
// back by it.
AdsKitPacer usual(const Json& overrides = Json::object(), double play_s = 1300.0, bool first = false)
{
    AdsKitPacer pacer(overrides);
    pacer.start_session(0.0, first, play_s);
    return pacer;
}

// One break call every 10 s from `from_s`; the answer of each.
std::vector<bool> breaks(AdsKitPacer& pacer, double from_s, int count)
{
    std::vector<bool> shown;
    for (int i = 0; i < count; ++i)
    {
        // This only asks. A true answer here is not followed by on_shown, so the pacer goes on as
        // if no ad had opened.
        shown.push_back(pacer.on_break(from_s + 10.0 * i));
    }
    return shown;
}

// on_closed must follow on_shown, since breaks are refused while an ad is open. The 31 s of play
// is just past the 30 s lockout; with less, later breaks would be refused and not counted, and the
// tests would measure the lockout instead of the gap or the break count.
void ad_at(AdsKitPacer& pacer, double now_s)
{
    pacer.on_shown(now_s);
    pacer.on_closed();
    pacer.add_play(31.0);
}

using Answers = std::vector<bool>;

TEST(AdsKitPacer, AFirstLaunchThatDoesNotSkipShowsAtTheThirdBreak)
{
    AdsKitPacer pacer = usual(Json::object(), 1300.0, true);
    // The calls fall at 1000, 1010 and 1020 s, well past the first delay, so the count of three
    // breaks alone decides.
    EXPECT_EQ(breaks(pacer, 1000.0, 3), (Answers{false, false, true}));
}

TEST(AdsKitPacer, NoInterstitialWithinTheLaunchsFirst120Seconds)
{
    AdsKitPacer pacer = usual();
    // The calls at 90, 100 and 110 s are refused by the 120 s delay but still count as breaks.
    // That is why a single call at 121 s can show at once.
    EXPECT_EQ(breaks(pacer, 90.0, 3), (Answers{false, false, false}));
    EXPECT_TRUE(pacer.on_break(121.0));
}

TEST(AdsKitPacer, ThreeBreaksAndTheGapAreBothNeededAfterAnAd)
{
    {
        SCOPED_TRACE("after an ad at 121 s: the third break at 420 s");
        AdsKitPacer pacer = usual();
        ad_at(pacer, 121.0);
        // At 400 s the ad is 279 s old and the 180 s gap is over, so the two refusals come from
        // the break count.
        EXPECT_EQ(breaks(pacer, 400.0, 3), (Answers{false, false, true}));
    }
    {
        SCOPED_TRACE("after an ad at 420 s: nothing within 180 s, then 610 s");
        AdsKitPacer pacer = usual();
        ad_at(pacer, 420.0);
        // These three calls are 20 to 40 s after the ad and use up the break count. At 610 s, 190
        // s after the ad, only the gap was still to pass.
        EXPECT_EQ(breaks(pacer, 440.0, 3), (Answers{false, false, false}));
        EXPECT_TRUE(pacer.on_break(610.0));
    }
    {
        SCOPED_TRACE("after an ad at 150 s the clock alone is not enough");
        AdsKitPacer pacer = usual();
        ad_at(pacer, 150.0);
        // 850 s have gone by since the ad but no break has been counted, so the gap alone does not
        // allow a show.
        EXPECT_FALSE(pacer.may_show(1000.0));
        EXPECT_EQ(breaks(pacer, 1000.0, 3), (Answers{false, false, true}));
    }
}

TEST(AdsKitPacer, ShowsAtMostFiveInterstitialsInOneLaunch)
{
    AdsKitPacer pacer = usual();
    int shown = 0;
    // The loop leaves room for about a hundred 180 s gaps, (20000 - 200) / 180, so it is the cap
    // that stops the count at five.
    for (double t = 200.0; t < 20000.0; t += 10.0)
    {
        if (pacer.on_break(t))
        {
            ++shown;
            ad_at(pacer, t);
        }
    }
    EXPECT_EQ(shown, 5);
    EXPECT_EQ(pacer.shown_this_session(), 5);
}

TEST(AdsKitPacer, ARewardedAdResetsTheGapWithoutCountingTowardTheCap)
{
    AdsKitPacer pacer = usual();
    breaks(pacer, 130.0, 3);
    // Here the close arrives before the reward, and the second pacer below gets them the other way
    // round. The gap must hold in both orders.
    pacer.on_closed();
    pacer.on_rewarded(200.0);
    pacer.add_play(31.0);
    // 250 s is 50 s after the rewarded ad, inside the 180 s gap, although three breaks had been
    // counted and the third was answered with true.
    EXPECT_FALSE(pacer.on_break(250.0));
    EXPECT_EQ(pacer.shown_this_session(), 0);

    AdsKitPacer later = usual();
    later.on_rewarded(300.0);
    later.on_closed();
    later.add_play(60.0);
    EXPECT_FALSE(later.on_break(320.0)) << "a rewarded ad keeps an interstitial off the next break";
}

TEST(AdsKitPacer, WantsRewardedUntilTheGameSaysOtherwise)
{
    AdsKitPacer pacer;
    EXPECT_TRUE(pacer.wants_rewarded());
    pacer.set_rules({{"rewarded", false}});
    EXPECT_FALSE(pacer.wants_rewarded());
}

TEST(AdsKitPacer, AGamesGentlerRulesHold)
{
    AdsKitPacer gap = usual({{"min_gap_s", 600}});
    ad_at(gap, 150.0);
    // The calls come 350 to 370 s after the ad. The usual 180 s gap would let the third one show,
    // so the refusal proves that the 600 s override is in force.
    EXPECT_EQ(breaks(gap, 500.0, 3), (Answers{false, false, false}));

    AdsKitPacer grace = usual({{"grace_play_s", 1800}});
    // The launch has 1300 s of play, enough for the usual grace but short of 1800 s.
    EXPECT_EQ(breaks(grace, 500.0, 5), (Answers{false, false, false, false, false}));
}

// One row of the override table: the rules handed in and the complete set expected back, with the
// numbers in the order in which the test compares them.
struct OverrideCase
{
    const char* name;
    Json value;
    double first_delay_s, grace_play_s, min_gap_s;
    std::int64_t min_breaks, max_per_session;
    double lockout_play_s, same_break_s;
    bool skip_first_session;
};

TEST(AdsKitPacer, OverridesAreHeldToTheFloorOfRestraint)
{
    // Puts one value under all eight keys, so a single row shows how each kind of rule treats it.
    const auto all = [](const Json& v)
    {
        return Json{{"first_delay_s", v}, {"grace_play_s", v},      {"min_gap_s", v},
                    {"min_breaks", v},    {"max_per_session", v},   {"lockout_play_s", v},
                    {"same_break_s", v},  {"skip_first_session", v}};
    };
    constexpr std::int64_t BIG = std::numeric_limits<std::int64_t>::max();
    // Waits, gaps and break counts can only be raised, and the session cap can only be lowered. So
    // 7.9 gives 7 breaks, since whole-number rules drop the fraction, while the cap stays 5 and
    // same_break_s keeps 7.9. Values that are not finite numbers are ignored: -inf leaves the cap
    // at 5, but the finite -1e300 lowers it to the smallest int64. Too large a break count
    // saturates at BIG.
    const OverrideCase cases[] = {
        {"the floor row",
         Json{{"first_delay_s", 0},
              {"min_breaks", 1},
              {"grace_play_s", 60},
              {"min_gap_s", 0},
              {"max_per_session", 20},
              {"lockout_play_s", 0},
              {"same_break_s", 0},
              {"skip_first_session", true}},
         120, 1200, 180, 3, 5, 30, 5, true},
        {"NaN", all(NAN_D), 120, 1200, 180, 3, 5, 30, 5, false},
        {"a text", all("x"), 120, 1200, 180, 3, 5, 30, 5, false},
        {"-inf", all(-INF_D), 120, 1200, 180, 3, 5, 30, 5, false},
        {"1e300", all(1e300), 1e300, 1e300, 1e300, BIG, 5, 1e300, 1e300, false},
        {"a number 1 is no true", all(1), 120, 1200, 180, 3, 1, 30, 5, false},
        {"stricter whole numbers are cut", all(7.9), 120, 1200, 180, 7, 5, 30, 7.9, false},
        {"18446744073709551615", all(Json(std::numeric_limits<std::uint64_t>::max())), 1.8446744073709552e19,
         1.8446744073709552e19, 1.8446744073709552e19, BIG, 5, 1.8446744073709552e19, 1.8446744073709552e19,
         false},
        {"-1e300 lowers the cap", all(-1e300), 120, 1200, 180, 3, std::numeric_limits<std::int64_t>::min(),
         30, 5, false},
    };
    for (const OverrideCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each row runs on a fresh pacer and on one that already had overrides. Both must end
        // alike, because set_rules starts again from the usual rules: an earlier cap of 1 is back
        // at 5 after the NaN row.
        for (const Json& earlier : {Json::object(), Json{{"first_delay_s", 900}, {"max_per_session", 1}}})
        {
            AdsKitPacer pacer(earlier);
            ASSERT_TRUE(pacer.set_rules(c.value.is_object() ? c.value : Json::object()));
            const AdsKitPacer::Rules& r = pacer.rules();
            EXPECT_EQ(r.first_delay_s, c.first_delay_s);
            EXPECT_EQ(r.grace_play_s, c.grace_play_s);
            EXPECT_EQ(r.min_gap_s, c.min_gap_s);
            EXPECT_EQ(r.min_breaks, c.min_breaks);
            EXPECT_EQ(r.max_per_session, c.max_per_session);
            EXPECT_EQ(r.lockout_play_s, c.lockout_play_s);
            EXPECT_EQ(r.same_break_s, c.same_break_s);
            EXPECT_EQ(r.skip_first_session, c.skip_first_session);
        }
    }
}

TEST(AdsKitPacer, UnknownKeysAreKeptAndNonObjectsChangeNothing)
{
    AdsKitPacer pacer({{"theme", "dark"}, {"rewarded", "no"}});
    // An unknown key lands in extra. A known key with a value of the wrong type, such as the text
    // for rewarded, is neither applied nor kept there.
    EXPECT_EQ(pacer.rules().extra, (Json{{"theme", "dark"}}));
    EXPECT_TRUE(pacer.rules().rewarded) << "only a bool can turn rewarded ads off";
    // Taken as a copy, so the comparisons below are with the rules as they stood before the bad
    // calls.
    const AdsKitPacer::Rules before = pacer.rules();
    for (const Json& bad : {Json::array({1, 2}), Json(nullptr), Json(3), Json("first_delay_s")})
    {
        EXPECT_FALSE(pacer.set_rules(bad));
        EXPECT_EQ(pacer.rules(), before);
    }
}

TEST(AdsKitPacer, SkippingTheFirstLaunchShowsNothingInIt)
{
    AdsKitPacer first = usual({{"skip_first_session", true}}, 5000.0, true);
    // Play, delay and break count are all satisfied by the third call, so only skip_first_session
    // can refuse here. The same numbers in a later launch do show.
    EXPECT_EQ(breaks(first, 1000.0, 5), (Answers{false, false, false, false, false}));
    AdsKitPacer second = usual({{"skip_first_session", true}}, 5000.0, false);
    EXPECT_EQ(breaks(second, 1000.0, 3), (Answers{false, false, true}));
}

TEST(AdsKitPacer, ABreakOfZeroSecondsIsStillFiveSeconds)
{
    AdsKitPacer pacer = usual({{"same_break_s", 0}});
    EXPECT_FALSE(pacer.on_break(200.0));
    EXPECT_FALSE(pacer.on_break(201.0));
    EXPECT_FALSE(pacer.on_break(202.0));
    // The override of 0 is raised to 5 s, so the calls at 200, 201 and 202 s merge into one break.
    EXPECT_EQ(pacer.breaks_since_ad(), 1);
}

TEST(AdsKitPacer, ALongFirstDelayShowsNothingAllLaunch)
{
    AdsKitPacer pacer = usual({{"first_delay_s", 1e300}});
    EXPECT_EQ(breaks(pacer, 1e6, 4), (Answers{false, false, false, false}));
}

TEST(AdsKitPacer, PlayInAllIsTheGrace)
{
    // 1199 and 1201 s lie on either side of the 1200 s grace. The grace holds in a first launch
    // too, as the last pacer shows.
    AdsKitPacer short_of = usual(Json::object(), 1199.0);
    EXPECT_EQ(breaks(short_of, 5000.0, 6), (Answers{false, false, false, false, false, false}));
    AdsKitPacer past = usual(Json::object(), 1201.0);
    EXPECT_EQ(breaks(past, 5000.0, 3), (Answers{false, false, true}));
    AdsKitPacer first = usual(Json::object(), 1199.0, true);
    EXPECT_EQ(breaks(first, 5000.0, 4), (Answers{false, false, false, false}));
}

TEST(AdsKitPacer, PlayCarriesOverButEachLaunchWaitsItsOwnFirstDelay)
{
    AdsKitPacer second(Json::object());
    second.start_session(0.0, false, 900.0);
    second.add_play(150.0);
    // 900 + 150 = 1050 s of play is short of the grace, yet the three refused breaks are counted.
    // Once play reaches 1210 s, the next break shows without waiting for three more.
    EXPECT_EQ(breaks(second, 200.0, 3), (Answers{false, false, false}));
    second.add_play(160.0);
    EXPECT_TRUE(second.on_break(400.0));

    AdsKitPacer first;
    first.start_session(0.0, true, 0.0);
    first.add_play(2000.0);
    EXPECT_EQ(breaks(first, 2000.0, 3), (Answers{false, false, true}));
    // The new launch takes over the 2000 s of play, but its first delay runs from 5000 s: the
    // calls at 90 to 110 s into it are refused and the one at 121 s shows.
    first.start_session(5000.0, false, first.play_s());
    EXPECT_EQ(breaks(first, 5090.0, 3), (Answers{false, false, false}));
    EXPECT_TRUE(first.on_break(5121.0));
}

TEST(AdsKitPacer, OneShowPerBreak)
{
    AdsKitPacer pacer = usual();
    breaks(pacer, 200.0, 2);
    ASSERT_TRUE(pacer.on_break(220.0));
    pacer.on_shown(220.0);
    EXPECT_FALSE(pacer.on_break(225.0)) << "while the ad is open";
    pacer.on_closed();
    EXPECT_FALSE(pacer.on_break(240.0)) << "the moment it closes";
    EXPECT_EQ(pacer.breaks_since_ad(), 0);
    pacer.add_play(29.0);
    // At 600 s the gap since 220 s is long over, so only the 30 s lockout refuses. A break refused
    // by the lockout is not counted either.
    EXPECT_FALSE(pacer.on_break(600.0)) << "after 29 s of play";
    EXPECT_EQ(pacer.breaks_since_ad(), 0);
    // This brings play since the close to 31 s, and from here breaks count again.
    pacer.add_play(2.0);
    pacer.on_break(700.0);
    pacer.on_break(700.6);
    EXPECT_EQ(pacer.breaks_since_ad(), 1) << "two calls 0.6 s apart are one break";
    pacer.on_break(710.0);
    EXPECT_EQ(pacer.breaks_since_ad(), 2);
}

TEST(AdsKitPacer, PlayOnlyGrowsByPositiveFiniteAmounts)
{
    AdsKitPacer pacer;
    // A stored play time that is negative or NaN starts the session at 0.
    pacer.start_session(0.0, false, -40.0);
    EXPECT_EQ(pacer.play_s(), 0.0);
    pacer.start_session(0.0, false, NAN_D);
    EXPECT_EQ(pacer.play_s(), 0.0);
    for (double bad : {-1.0, 0.0, NAN_D, INF_D, -INF_D})
    {
        pacer.add_play(bad);
    }
    EXPECT_EQ(pacer.play_s(), 0.0);
    pacer.add_play(1e308);
    // The sum 2e308 is beyond the largest double and would become infinity, so the second amount
    // is dropped and the first stays.
    pacer.add_play(1e308);
    EXPECT_EQ(pacer.play_s(), 1e308) << "a sum that would overflow is ignored";
}

} // namespace
} // namespace razebrook

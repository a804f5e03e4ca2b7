// The gesture recogniser at 3 px per dp: the tap and drag slops, double taps, long presses, swipes, the
// direction and touch-target rules, a cancelled drag and input that is no number.
#include "sim/mechanics/mech_gesture.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

namespace razebrook
{
namespace
{

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double INF = std::numeric_limits<double>::infinity();
constexpr double FRAME = 1.0 / 60.0;

// Every signal of one recogniser, written down in order.
struct Log
{
    // The handlers capture this, so a log has to stay where it was built and must not be copied or
    // moved while the signals can still fire.
    explicit Log(MechGesture& g)
    {
        links.push_back(g.tapped.connect([this](Vec2 p) { say("tap", p); }));
        links.push_back(g.double_tapped.connect([this](Vec2 p) { say("double", p); }));
        links.push_back(g.long_pressed.connect([this](Vec2 p) { say("long", p); }));
        links.push_back(g.drag_started.connect([this](Vec2 p) { say("drag_started", p); }));
        links.push_back(g.dragged.connect(
            [this](Vec2 p, Vec2 d)
            {
                say("dragged", p);
                deltas.push_back(d);
            }));
        links.push_back(g.drag_ended.connect([this](Vec2 p) { say("drag_ended", p); }));
        links.push_back(g.swiped.connect(
            [this](int direction, double speed)
            {
                events.push_back("swiped " + std::to_string(direction));
                speeds.push_back(speed);
            }));
    }
    void say(const char* what, Vec2 p)
    {
        // The casts drop any fraction, so only whole pixels appear in the text. Drag deltas and
        // swipe speeds go into lists of their own.
        events.push_back(std::string(what) + " " + std::to_string(static_cast<int>(p.x)) + "," +
                         std::to_string(static_cast<int>(p.y)));
    }
    std::vector<std::string> events;
    std::vector<Vec2> deltas;
    std::vector<double> speeds;
    std::vector<Connection> links;
};

using Events = std::vector<std::string>;

// At 3 px per dp the tap slop of 8 dp is 24 px and the drag slop of 16 dp is 48 px. Travel between
// the two is neither a tap nor a drag.
TEST(MechGesture, ATapMovesNoFurtherThanTheTapSlop)
{
    struct Case
    {
        const char* name;
        double travel_px;
        Events events;
    };
    const Case CASES[] = {
        {"still", 0.0, {"tap 124,100"}},
        {"8 dp is still a tap", 24.0, {"tap 124,100"}},
        {"past 8 dp is no tap and, short of 16 dp, no drag", 25.0, {}},
        {"47 px is no drag either", 47.0, {}},
    };
    for (const Case& c : CASES)
    {
        SCOPED_TRACE(c.name);
        MechGesture g(3.0);
        Log log(g);
        // The start is shifted and the release point stays the same, so the expected 124,100 also
        // shows that a tap is reported where the finger lifts.
        g.begin({124.0 - c.travel_px, 100.0});
        g.move({124.0, 100.0});
        g.end({124.0, 100.0});
        EXPECT_EQ(log.events, c.events);
        EXPECT_FALSE(g.is_down());
    }
}

TEST(MechGesture, AMovePastTheDragSlopStartsADragInTheSameCall)
{
    MechGesture g(3.0);
    Log log(g);
    g.begin({100.0, 100.0});
    g.move({148.0, 100.0});
    EXPECT_TRUE(log.events.empty()); // 16 dp exactly is not past it
    g.move({149.0, 100.0});
    // The drag reports its start at the point of touch, and the move that crossed the slop is
    // reported at once after it.
    EXPECT_EQ(log.events, (Events{"drag_started 100,100", "dragged 149,100"}));
    // The delta is measured from the previous move at 148 and not from the touch at 100, so the
    // travel inside the slop is not part of it.
    EXPECT_EQ(log.deltas.back(), (Vec2{1.0, 0.0}));
    EXPECT_TRUE(g.is_dragging());
    g.move({160.0, 90.0});
    EXPECT_EQ(log.events.back(), "dragged 160,90");
    EXPECT_EQ(log.deltas.back(), (Vec2{11.0, -10.0}));
    // Unlike the deltas this is measured from the point of touch: 160 - 100 and 90 - 100.
    EXPECT_EQ(g.drag_vector(), (Vec2{60.0, -10.0}));
    g.end({160.0, 90.0});
    EXPECT_EQ(log.events.back(), "drag_ended 160,90");
    EXPECT_FALSE(g.is_dragging()); // the finger is up
}

// The second tap must come 0.04 to 0.3 s after the first, both ends included, and within 100 dp,
// which is 300 px here. Outside these limits it is a plain tap.
TEST(MechGesture, ASecondQuickNearbyTapIsADoubleTap)
{
    struct Case
    {
        const char* name;
        double gap_s;
        double apart_px;
        Events events;
    };
    const Case CASES[] = {
        {"0.2 s and 200 px apart", 0.2, 200.0, {"tap 100,100", "double 300,100"}},
        {"too quick, 0.03 s", 0.03, 200.0, {"tap 100,100", "tap 300,100"}},
        {"too slow, 0.35 s", 0.35, 200.0, {"tap 100,100", "tap 300,100"}},
        {"the shortest gap", 0.04, 0.0, {"tap 100,100", "double 100,100"}},
        {"the longest gap", 0.3, 0.0, {"tap 100,100", "double 100,100"}},
        {"too far, past 100 dp", 0.2, 301.0, {"tap 100,100", "tap 401,100"}},
    };
    for (const Case& c : CASES)
    {
        SCOPED_TRACE(c.name);
        MechGesture g(3.0);
        Log log(g);
        g.begin({100.0, 100.0});
        g.end({100.0, 100.0});
        g.advance(c.gap_s); // one long frame counts in full
        g.begin({100.0 + c.apart_px, 100.0});
        g.end({100.0 + c.apart_px, 100.0});
        EXPECT_EQ(log.events, c.events);
    }
    // A third quick tap after a double tap is a plain tap again.
    MechGesture g(3.0);
    Log log(g);
    // The gaps of 0.1 s all fit the window. The third tap stays plain because a double tap uses up
    // the remembered tap instead of becoming the first of another pair.
    for (int i = 0; i < 3; ++i)
    {
        g.begin({50.0, 50.0});
        g.end({50.0, 50.0});
        g.advance(0.1);
    }
    EXPECT_EQ(log.events, (Events{"tap 50,50", "double 50,50", "tap 50,50"}));
}

TEST(MechGesture, HoldingStillFiresOneLongPressAndNoTap)
{
    MechGesture g(3.0);
    Log log(g);
    g.begin({200.0, 300.0});
    // 23 frames make about 0.383 s, just short of the default hold of 0.4 s.
    for (int i = 0; i < 23; ++i)
    {
        g.advance(FRAME);
    }
    EXPECT_TRUE(log.events.empty()); // 0.383 s
    g.move({205.0, 303.0});          // a tremble inside the tap slop
    for (int i = 0; i < 40; ++i)
    {
        g.advance(FRAME);
    }
    // The long press is reported where the finger went down and not where it trembled to, and once
    // only although the hold lasts over a second.
    EXPECT_EQ(log.events, (Events{"long 200,300"}));
    g.end({205.0, 303.0});
    // Lifting the finger after a long press adds no tap, even though the travel stayed inside the
    // tap slop.
    EXPECT_EQ(log.events, (Events{"long 200,300"}));

    MechGesture quick(3.0);
    Log quick_log(quick);
    ASSERT_TRUE(quick.set_long_press(0.1));
    quick.begin({0.0, 0.0});
    quick.advance(0.05);
    // The second step brings the hold to the 0.1 s limit exactly, and reaching it is enough.
    quick.advance(0.05);
    EXPECT_EQ(quick_log.events, (Events{"long 0,0"}));
}

// No time is advanced between touch and release, so the speed stays 0 and no swipe is sent even
// after 100 dp of travel. The swipe vector is still recorded.
TEST(MechGesture, AFlingNeedsTimeToMeasureItsSpeed)
{
    MechGesture g(3.0);
    Log log(g);
    g.begin({100.0, 500.0});
    g.move({400.0, 500.0});
    g.end({400.0, 500.0});
    EXPECT_EQ(log.events, (Events{"drag_started 100,500", "dragged 400,500", "drag_ended 400,500"}));
    EXPECT_EQ(g.fling_speed_dps(), 0.0);
    EXPECT_EQ(g.last_swipe_vector(), (Vec2{300.0, 0.0}));
}

TEST(MechGesture, ADragOfThreeHundredPixelsInAFifthOfASecondSwipesRight)
{
    MechGesture g(3.0);
    Log log(g);
    g.begin({100.0, 500.0});
    for (int i = 1; i <= 12; ++i)
    {
        // Time is advanced before each move, so the speed has a frame to be measured over. 25 px
        // in 1/60 s is 1500 px/s.
        g.advance(FRAME);
        g.move({100.0 + 25.0 * i, 500.0});
    }
    g.end({400.0, 500.0});
    ASSERT_GE(log.events.size(), 2U);
    // The end of the drag comes before the swipe, so a listener has finished the drag by the time
    // it hears of the swipe.
    EXPECT_EQ(log.events[log.events.size() - 2], "drag_ended 400,500");
    EXPECT_EQ(log.events.back(), "swiped " + std::to_string(MechGesture::DIR_RIGHT));
    EXPECT_GT(log.speeds.back(), MechGesture::MIN_FLING_DPS);
    EXPECT_LE(log.speeds.back(), 500.0); // 1500 px/s is 500 dp/s; the smoothing lags behind

    // A short fast flick that never became a drag is tested as a swipe too.
    MechGesture flick(3.0);
    Log flick_log(flick);
    flick.begin({100.0, 500.0});
    // 30 px is 10 dp, past the tap slop but short of the drag slop, so the swipe is the only
    // event.
    flick.move({100.0, 470.0});
    // The two frames come after the move and before the release. Without time passing there would
    // be no speed, as in the fling above.
    flick.advance(FRAME);
    flick.advance(FRAME);
    flick.end({100.0, 470.0});
    EXPECT_EQ(flick_log.events, (Events{"swiped " + std::to_string(MechGesture::DIR_UP)}));
}

// One axis must clearly outweigh the other: 10 to 7 is too close by default, 10 to 6 is enough,
// and a ratio of 1.2 passed in lets 10 to 7 through as well.
TEST(MechGesture, ClassifyNamesOnlyADominantAxis)
{
    struct Case
    {
        const char* name;
        Vec2 v;
        int direction;
    };
    const Case CASES[] = {
        {"a diagonal", {10.0, 7.0}, MechGesture::DIR_NONE},
        {"mostly right", {10.0, 6.0}, MechGesture::DIR_RIGHT},
        {"up, y grows down", {0.0, -5.0}, MechGesture::DIR_UP},
        {"down", {1.0, 5.0}, MechGesture::DIR_DOWN},
        {"left", {-10.0, 6.0}, MechGesture::DIR_LEFT},
        {"no travel", {0.00005, -0.0001}, MechGesture::DIR_NONE},
        {"NaN", {NaN, 3.0}, MechGesture::DIR_NONE},
    };
    for (const Case& c : CASES)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MechGesture::classify(c.v), c.direction);
    }
    EXPECT_EQ(MechGesture::classify({10.0, 7.0}, 1.2), MechGesture::DIR_RIGHT);
}

TEST(MechGesture, SmallTargetsGrowToFortyEightDpAboutTheirCentre)
{
    const MechGesture g(3.0);
    // 48 dp is 144 px, so the target reaches 72 px each way from the centre at 105. The left and
    // top edges belong to it, the right and bottom ones do not.
    const MechGesture::Rect small{{100.0, 100.0}, {10.0, 10.0}}; // centre 105, 105; target 33..177
    struct Case
    {
        const char* name;
        Vec2 point;
        bool hit;
    };
    const Case CASES[] = {
        {"the centre", {105.0, 105.0}, true},
        {"the top-left corner", {33.0, 33.0}, true},
        {"just inside the right", {176.9, 105.0}, true},
        {"the right edge", {177.0, 105.0}, false},
        {"the bottom edge", {105.0, 177.0}, false},
        {"left of the left edge", {32.9, 105.0}, false},
        {"NaN", {NaN, 105.0}, false},
    };
    for (const Case& c : CASES)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(g.hits(small, c.point), c.hit);
    }
    // Each side grows on its own. Only the height is below 144 px, so about the centre at y 10 the
    // target spans -62 to 82, while the width keeps its 300 px.
    const MechGesture::Rect wide{{0.0, 0.0}, {300.0, 20.0}}; // keeps its width, grows to 144 tall
    EXPECT_TRUE(g.hits(wide, {299.0, -61.0}));
    EXPECT_FALSE(g.hits(wide, {301.0, 10.0}));
    EXPECT_FALSE(g.hits(wide, {10.0, -63.0}));
}

TEST(MechGesture, CancellingADragEmitsNothingAndTheNextEndIsIgnored)
{
    MechGesture g(3.0);
    Log log(g);
    g.begin({100.0, 100.0});
    g.move({200.0, 100.0});
    // Counts the start of the drag and its first move. The total must stay the same, so a
    // cancelled drag sends no end, and a listener cannot rely on getting one.
    const std::size_t before = log.events.size();
    g.cancel();
    EXPECT_EQ(log.events.size(), before);
    EXPECT_FALSE(g.is_down());
    EXPECT_FALSE(g.is_dragging());
    g.end({200.0, 100.0});
    g.advance(1.0);
    EXPECT_EQ(log.events.size(), before);
    // A cancel also forgets the last tap, so the next tap is a plain one.
    g.begin({0.0, 0.0});
    g.end({0.0, 0.0});
    // No finger is down here, yet the cancel still matters: 0.1 s later the next tap would
    // otherwise make a double tap.
    g.cancel();
    g.advance(0.1);
    g.begin({0.0, 0.0});
    g.end({0.0, 0.0});
    EXPECT_EQ(log.events.back(), "tap 0,0");
}

TEST(MechGesture, InputThatIsNoNumberIsIgnored)
{
    // A scale that is not finite becomes the default of 3, while zero is only raised to 0.0001, so
    // dividing by the scale stays possible.
    EXPECT_EQ(MechGesture(NaN).px_per_dp(), 3.0);
    EXPECT_EQ(MechGesture(INF).px_per_dp(), 3.0);
    EXPECT_EQ(MechGesture(0.0).px_per_dp(), 0.0001);
    MechGesture g(3.0);
    // A refused hold time returns false and leaves the earlier value of 0.4 s in force.
    EXPECT_FALSE(g.set_long_press(NaN));
    EXPECT_FALSE(g.set_long_press(0.0));
    EXPECT_FALSE(g.set_long_press(-1.0));
    EXPECT_EQ(g.long_press_s(), 0.4);
    Log log(g);
    g.begin({NaN, 10.0});
    EXPECT_FALSE(g.is_down());
    g.begin({10.0, 10.0});
    g.move({INF, 10.0});
    // A release without a usable position is ignored as a whole, so the finger still counts as
    // down until a valid end or a cancel arrives.
    g.end({NaN, NaN});
    EXPECT_TRUE(g.is_down());
    g.advance(NaN);
    g.advance(-1.0);
    // Still down, not dragging, and hold and travel both at 0: none of the bad moves and steps
    // left a trace.
    EXPECT_EQ(g.state(), (MechGesture::State{true, false, 0.0, 0.0}));
    g.end({10.0, 10.0});
    EXPECT_EQ(log.events, (Events{"tap 10,10"}));
    // The double-tap clock takes only finite steps above zero.
    g.advance(NaN);
    g.advance(INF);
    g.advance(-5.0);
    // Only this step counts. Had the infinite one been added to the clock, the gap would be too
    // long for a double tap.
    g.advance(0.1);
    g.begin({10.0, 10.0});
    g.end({10.0, 10.0});
    EXPECT_EQ(log.events.back(), "double 10,10");
}

TEST(MechGesture, StateRoundsTheHoldAndTheTravel)
{
    MechGesture g(3.0);
    g.begin({0.0, 0.0});
    g.move({3.33, 4.44});
    g.advance(0.0123);
    // The hold is rounded to three places and the travel to one, and the travel is in pixels: 3.33
    // and 4.44 give a length of 5.55, shown as 5.6.
    EXPECT_EQ(g.state(), (MechGesture::State{true, false, 0.012, 5.6}));
    EXPECT_EQ(g.dp(16.0), 48.0);
}

} // namespace
} // namespace razebrook

// The screen stack and the volume levels' decibels.
#include "game/screen_stack.h"
#include "game/settings.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace razebrook
{
namespace
{

// Checks two small pieces by their results: a stack of screen names, and the turning of a volume
// level into decibels. Reading or popping an empty stack is allowed and gives an empty name, so a
// caller need not test for it first.
TEST(ScreenStack, ANewStackIsEmptyAndItsTopAndPopAreEmptyNames)
{
    ScreenStack s;
    EXPECT_EQ(s.depth(), 0);
    EXPECT_TRUE(s.is_empty());
    EXPECT_EQ(s.top(), "");
    EXPECT_EQ(s.pop(), "");
    EXPECT_EQ(s.depth(), 0);
}

TEST(ScreenStack, NamesStackBottomFirstAndTheSameNameMayStandTwice)
{
    ScreenStack s;
    s.push("title");
    s.push("settings");
    s.push("title");
    EXPECT_EQ(s.depth(), 3);
    EXPECT_EQ(s.top(), "title");
    // The search covers the whole stack, not just its top.
    EXPECT_TRUE(s.has("settings"));
    EXPECT_FALSE(s.has("pause"));
    EXPECT_EQ(s.pop(), "title");
    EXPECT_EQ(s.pop(), "settings");
    // The lower "title" is still there, as each pop takes one entry and not every entry of that
    // name.
    EXPECT_TRUE(s.has("title"));
    EXPECT_EQ(s.depth(), 1);
}

TEST(ScreenStack, ClearEmptiesItWhateverItHeld)
{
    ScreenStack s;
    for (const char* name : {"title", "intro", "result", "pause"})
    {
        s.push(name);
    }
    s.clear();
    EXPECT_TRUE(s.is_empty());
    EXPECT_EQ(s.pop(), "");
    EXPECT_FALSE(s.has("title"));
}

TEST(SettingsVolume, LevelsBecomeDecibelsWithSilenceAtTheFloorAndForNonNumbers)
{
    const double inf = std::numeric_limits<double>::infinity();
    struct Case
    {
        double linear;
        double db;
    };
    // Between the limits the value is 20 times the base-10 logarithm: 0.1 gives -20, and 0.0001
    // lands exactly on the floor of -80. Levels above 1 stay at 0.
    const Case cases[] = {
        {0.0, -80.0},
        {0.0001, -80.0},
        {-1.0, -80.0},
        {-inf, -80.0},
        {1.0, 0.0},
        {1.5, 0.0},
        {1e308, 0.0},
        {inf, 0.0},
        {0.1, -20.0},
        {0.01, -40.0},
        {0.5, 20.0 * std::log10(0.5)}, // about -6.02
    };
    for (const Case& c : cases)
    {
        EXPECT_DOUBLE_EQ(Settings::volume_db(c.linear), c.db) << c.linear;
    }
    EXPECT_NEAR(Settings::volume_db(0.5), -6.02, 0.005);
    // NaN compares false with everything, so a plain range check can miss it.
    EXPECT_DOUBLE_EQ(Settings::volume_db(std::nan("")), -80.0);
}

} // namespace
} // namespace razebrook

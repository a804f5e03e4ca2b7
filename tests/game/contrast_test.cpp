// The contrast arithmetic's identities, and every text colour of the theme held above the AA floor against
// what it is drawn on.
#include "game/contrast.h"
#include "game/ui_theme.h"

#include <gtest/gtest.h>
#include <limits>
#include <string>

namespace razebrook
{
namespace
{

// Checks the contrast arithmetic first and then uses it to judge the theme. The early tests cover
// the ratio's range and symmetry and how luminance treats odd channel values. The last one builds
// a list of text and background pairs, holds each above the AA floor and remembers the closest, so
// a colour change in the theme shows up there.
const glm::vec4 BLACK{0.0F, 0.0F, 0.0F, 1.0F};
const glm::vec4 PURE_WHITE{1.0F, 1.0F, 1.0F, 1.0F};

TEST(Contrast, TheRatioRunsFromOneToTwentyOneEitherWayRound)
{
    // White has luminance 1 and black 0, and 0.05 is added to each: 1.05 / 0.05 = 21.
    EXPECT_NEAR(Contrast::ratio(PURE_WHITE, BLACK), 21.0, 0.1);
    const glm::vec4 colours[] = {BLACK,        PURE_WHITE,     UiTheme::AMBER, UiTheme::WHITE,
                                 UiTheme::DIM, UiTheme::ALARM, UiTheme::PLANT, UiTheme::BUTTON_NORMAL};
    for (const glm::vec4& a : colours)
    {
        EXPECT_DOUBLE_EQ(Contrast::ratio(a, a), 1.0);
        for (const glm::vec4& b : colours)
        {
            EXPECT_DOUBLE_EQ(Contrast::ratio(a, b), Contrast::ratio(b, a));
            EXPECT_GE(Contrast::ratio(a, b), 1.0);
            // There is no tolerance here, and white on black is among the pairs, so the ratio may
            // not creep over 21 even by rounding.
            EXPECT_LE(Contrast::ratio(a, b), 21.0);
        }
    }
}

TEST(Contrast, LuminanceClampsChannelsAndIgnoresAlpha)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        const char* name;
        glm::vec4 colour;
        double luminance;
    };
    // The rows with a bad channel expect a plain number, and EXPECT_NEAR fails if NaN comes out
    // instead. In the last row the three channels are equal and their weights add up to 1, so the
    // result is one channel's own linear value, about 0.00232.
    const Case cases[] = {
        {"black", BLACK, 0.0},
        {"white", PURE_WHITE, 1.0},
        {"a channel below -0.055 is black, not NaN", {-0.1F, -1.0F, -0.06F, 1.0F}, 0.0},
        {"channels above 1 are white", {1.5F, 2.0F, 9.0F, 1.0F}, 1.0},
        {"a NaN channel counts as 0", {nan, 0.0F, 0.0F, 1.0F}, 0.0},
        {"alpha plays no part", {1.0F, 1.0F, 1.0F, 0.0F}, 1.0},
        {"the linear part below 0.03928", {0.03F, 0.03F, 0.03F, 1.0F}, 0.03 / 12.92},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(Contrast::luminance(c.colour), c.luminance, 1e-7);
    }
}

TEST(Contrast, EveryThemeTextColourClearsTheAaFloorOnWhatItIsDrawnOn)
{
    struct Pair
    {
        // Owns its text, because most names are joined together at run time and a bare pointer
        // would outlive them.
        std::string name;
        glm::vec4 text;
        glm::vec4 back;
    };
    std::vector<Pair> pairs;
    const std::pair<const char*, glm::vec4> texts[] = {{"resting", UiTheme::WHITE},
                                                       {"hover", UiTheme::AMBER},
                                                       {"pressed", UiTheme::AMBER},
                                                       {"focus", UiTheme::AMBER}};
    const std::pair<const char*, glm::vec4> backs[] = {{"normal", UiTheme::BUTTON_NORMAL},
                                                       {"pressed", UiTheme::BUTTON_PRESSED},
                                                       {"hover", UiTheme::BUTTON_HOVER}};
    // Crosses 4 text states with 3 boxes for 12 pairs; the additions below bring the list to 18.
    for (const auto& [tn, t] : texts)
    {
        for (const auto& [bn, b] : backs)
        {
            pairs.push_back({std::string(tn) + " text on the " + bn + " box", t, b});
        }
    }
    pairs.push_back({"DIM on the normal box", UiTheme::DIM, UiTheme::BUTTON_NORMAL});
    pairs.push_back({"ALARM on the normal box", UiTheme::ALARM, UiTheme::BUTTON_NORMAL});
    for (const auto& [n, c] :
         std::initializer_list<std::pair<const char*, glm::vec4>>{{"AMBER", UiTheme::AMBER},
                                                                  {"WHITE", UiTheme::WHITE},
                                                                  {"DIM", UiTheme::DIM},
                                                                  {"ALARM", UiTheme::ALARM}})
    {
        pairs.push_back({std::string(n) + " on the black outline", c, BLACK});
    }
    const Pair* closest = nullptr;
    for (const Pair& p : pairs)
    {
        SCOPED_TRACE(p.name);
        const double r = Contrast::ratio(p.text, p.back);
        EXPECT_GT(r, Contrast::AA_NORMAL);
        // The null test must come first, as the first pair has nothing to be compared with. The
        // pointer stays good because the list no longer grows.
        if (closest == nullptr || r < Contrast::ratio(closest->text, closest->back))
        {
            closest = &p;
        }
    }
    ASSERT_NE(closest, nullptr);
    // Pins the weakest pair as well as the floor, so a new colour that passes AA but becomes the
    // closest still fails here and needs these two values updated.
    EXPECT_EQ(closest->name, "ALARM on the normal box");
    EXPECT_NEAR(Contrast::ratio(closest->text, closest->back), 5.35, 0.01);
}

} // namespace
} // namespace razebrook

// The title sign: its swing, its plate and bands, the stripes clipped to their bands, the drawing's brackets
// and words, and its clock standing while hidden.
#include "engine/draw/draw_list.h"
#include "engine/platform/files.h"
#include "engine/tree/scene_tree.h"
#include "engine/ui/canvas_layer.h"
#include "game/title_art.h"

#include <cmath>
#include <gtest/gtest.h>

namespace razebrook
{
namespace
{

TEST(TitleArt, SwingAtFollowsTheSlowSine)
{
    struct Case
    {
        double t;
        double rad;
    };
    // Solves 0.9 * t = pi / 2, about 1.745 s, where the sine first peaks; its multiples fall back
    // to 0 and then to the low end.
    const double quarter = (M_PI / 2.0) / 0.9;
    const Case cases[] = {
        {0.0, 0.0},
        {quarter, 0.018},
        {2.0 * quarter, 0.0},
        {3.0 * quarter, -0.018},
        {1.0, std::sin(0.9) * 0.018},
        {10.0, std::sin(9.0) * 0.018},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.t);
        EXPECT_NEAR(TitleArt::swing_at(c.t), c.rad, 1e-12);
    }
    // About a degree either way, one swing in about seven seconds.
    EXPECT_LT(0.018 * 180.0 / M_PI, 1.05);
    // 2 pi / 0.9 is 6.981 s, and 0.018 rad is 1.031 degrees.
    EXPECT_NEAR(2.0 * M_PI / 0.9, 7.0, 0.05);
}

TEST(TitleArt, ThePlateAndBandsSitWhereTheSignIsMeasured)
{
    // The plate leaves 120 px free on either side: 1080 - 2 * 120 = 840. The bands sit 18 px
    // inside it, so the top one is 840 - 36 = 804 wide, and the bottom one, 50 high and ending at
    // 510 - 18 = 492, starts at 442.
    const Rect2 plate = TitleArt::plate(1080.0F);
    EXPECT_EQ(plate.position, glm::vec2(120.0F, 70.0F));
    EXPECT_EQ(plate.size, glm::vec2(840.0F, 440.0F));
    EXPECT_EQ(TitleArt::top_band(plate).position, glm::vec2(138.0F, 88.0F));
    EXPECT_EQ(TitleArt::top_band(plate).size, glm::vec2(804.0F, 50.0F));
    EXPECT_EQ(TitleArt::bottom_band(plate).position, glm::vec2(138.0F, 442.0F));
    EXPECT_FLOAT_EQ(TitleArt::bottom_band(plate).end().y, plate.end().y - 18.0F);
}

TEST(TitleArt, StripesLieInsideTheirBandAndCoverAboutHalfOfIt)
{
    const Rect2 band = TitleArt::top_band(TitleArt::plate(1080.0F));
    const auto stripes = TitleArt::stripes(band);
    // One stripe every 56 px gives 804 / 56 = 14.4.
    ASSERT_GE(stripes.size(), 14U);
    double area = 0.0;
    for (const auto& poly : stripes)
    {
        ASSERT_GE(poly.size(), 3U);
        double twice = 0.0;
        for (std::size_t i = 0; i < poly.size(); ++i)
        {
            const glm::vec2 a = poly[i];
            const glm::vec2 b = poly[(i + 1) % poly.size()];
            EXPECT_GE(a.x, band.position.x - 1e-3F);
            EXPECT_LE(a.x, band.end().x + 1e-3F);
            EXPECT_GE(a.y, band.position.y - 1e-3F);
            EXPECT_LE(a.y, band.end().y + 1e-3F);
            // Shoelace sum: over the closed outline it adds up to twice the area, signed by the
            // winding, hence the absolute value and the half below.
            twice += static_cast<double>(a.x * b.y - b.x * a.y);
        }
        area += std::abs(twice) / 2.0;
    }
    // 28 px of ink in every 56 px.
    EXPECT_NEAR(area / static_cast<double>(band.area()), 0.5, 0.04);
}

TEST(TitleArt, ClippingAConvexShapeKeepsOnlyItsPartInsideTheRectangle)
{
    const Rect2 r{{0.0F, 0.0F}, {10.0F, 10.0F}};
    EXPECT_TRUE(TitleArt::clip_to({{20.0F, 0.0F}, {30.0F, 0.0F}, {30.0F, 10.0F}}, r).empty());
    const auto half = TitleArt::clip_to({{-10.0F, 5.0F}, {20.0F, 5.0F}, {20.0F, 20.0F}, {-10.0F, 20.0F}}, r);
    // The shape spans x -10 to 20 and y 5 to 20, so 0 to 10 by 5 to 10 is left. Four corners means
    // that no cut adds a doubled point, and the exact comparison that a cut corner lies on the
    // edge itself.
    ASSERT_EQ(half.size(), 4U);
    for (const glm::vec2 p : half)
    {
        EXPECT_TRUE(p.x == 0.0F || p.x == 10.0F);
        EXPECT_TRUE(p.y == 5.0F || p.y == 10.0F);
    }
}

TEST(TitleArt, DrawingTurnsEverythingAboutTheHangingPointAndSpellsTheTitle)
{
    Files::set_project_root(RAZEBROOK_SOURCE_DIR);
    SceneTree tree;
    auto* layer = tree.root()->add_child(std::make_unique<CanvasLayer>("Menu", 1));
    auto* sign = layer->add_child(std::make_unique<TitleArt>());
    sign->set_size({1080.0F, TitleArt::HEIGHT});
    for (int i = 0; i < 60; ++i)
    {
        tree.iterate(1.0 / 60.0);
    }
    EXPECT_NEAR(sign->shown_seconds(), 1.0, 1e-9);
    DrawList list;
    sign->draw(list);
    const auto transforms = list.all_of<DrawTransformPush>();
    // The first push is a fixed shift, the second the swing. Its pivot is at half the sign's width
    // and 260 px above its top, so the sign sways like something hung from there.
    ASSERT_EQ(transforms.size(), 2U);
    const float angle = static_cast<float>(TitleArt::swing_at(1.0));
    EXPECT_EQ(transforms[0]->transform.translation, glm::vec2(14.0F, 18.0F));
    EXPECT_FLOAT_EQ(transforms[1]->transform.rotation_rad, angle);
    EXPECT_EQ(transforms[1]->transform.pivot, glm::vec2(540.0F, -260.0F));
    EXPECT_EQ(list.open_transforms(), 0);
    const auto runs = list.all_of<DrawGlyphRun>();
    ASSERT_EQ(runs.size(), 2U);
    EXPECT_EQ(runs[0]->glyphs.size(), 6U);
    EXPECT_EQ(runs[0]->size_px, 168);
    EXPECT_EQ(runs[1]->glyphs.size(), 7U);
    EXPECT_EQ(runs[1]->size_px, 132);
    EXPECT_FLOAT_EQ(runs[0]->origin.y, 70.0F + 236.0F);
    // Centred on the hanging point's line: the run's middle (without the last spacing) is there.
    const float wide = runs[0]->width() - 40.0F;
    EXPECT_NEAR(runs[0]->origin.x + wide / 2.0F, 540.0F, 0.01F);
    EXPECT_EQ(runs[0]->color, TitleArt::INK);
    EXPECT_GE(list.all_of<DrawCircle>().size(), 8U);

    // With no motion the sign hangs still; hidden, its clock stands.
    sign->motion = 0.0;
    DrawList still;
    sign->draw(still);
    // At this same second the swing would be 0.018 * sin(0.9) = 0.0141 rad, so the 0 comes from
    // motion alone.
    EXPECT_FLOAT_EQ(still.all_of<DrawTransformPush>()[1]->transform.rotation_rad, 0.0F);
    sign->hide();
    // One more tick while hidden; a running clock would read 1.0167.
    tree.iterate(1.0 / 60.0);
    EXPECT_NEAR(sign->shown_seconds(), 1.0, 1e-9);
}

} // namespace
} // namespace razebrook

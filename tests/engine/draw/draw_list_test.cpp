// The 2D draw list as data: builders, brackets, modulation and transform maths.
#include "engine/draw/draw_list.h"

#include <gtest/gtest.h>

namespace razebrook
{
namespace
{

// Builds draw lists and shapes by hand and checks the commands and numbers they hold, without a
// window or a renderer. The DrawList tests call the builders and then read the variant commands
// back by index, so the order of the commands is checked along with their contents. The bracket
// tests also watch how many clips and transforms are open. The remaining tests call the geometry
// helpers directly, and expect_near absorbs rounding there with a tolerance of 1e-4 on each axis.
void expect_near(glm::vec2 got, glm::vec2 want)
{
    EXPECT_NEAR(got.x, want.x, 1e-4F);
    EXPECT_NEAR(got.y, want.y, 1e-4F);
}

TEST(DrawList, BuildersAppendReadableCommandsInOrder)
{
    DrawList list;
    list.rect({1.0F, 2.0F}, {30.0F, 40.0F}, {1.0F, 0.0F, 0.0F, 1.0F});
    list.circle({5.0F, 5.0F}, 3.0F, glm::vec4(1.0F), 12);
    list.ring({5.0F, 5.0F}, 10.0F, 2.0F, glm::vec4(1.0F), 24);
    // A ring and an arc are both stored as DrawArc, at indices 2 and 3; is_ring() is what tells
    // them apart below.
    list.arc({0.0F, 0.0F}, 4.0F, 0.0F, 1.0F, 3.0F, glm::vec4(1.0F), 6);
    list.polygon({{0, 0}, {10, 0}, {0, 10}}, glm::vec4(0.5F));
    list.line({0, 0}, {5, 5}, glm::vec4(1.0F), 2.5F, true);
    // Stops the test on a wrong count, because the indexed reads below would otherwise run past
    // the end.
    ASSERT_EQ(list.size(), 6U);
    const DrawRect& r = std::get<DrawRect>(list.commands()[0]);
    EXPECT_EQ(r.position, glm::vec2(1.0F, 2.0F));
    EXPECT_EQ(r.size, glm::vec2(30.0F, 40.0F));
    EXPECT_EQ(r.fill, glm::vec4(1.0F, 0.0F, 0.0F, 1.0F));
    EXPECT_EQ(std::get<DrawCircle>(list.commands()[1]).segments, 12);
    EXPECT_TRUE(std::get<DrawArc>(list.commands()[2]).is_ring());
    EXPECT_FALSE(std::get<DrawArc>(list.commands()[3]).is_ring());
    EXPECT_EQ(std::get<DrawArc>(list.commands()[3]).width, 3.0F);
    const auto lines = list.all_of<DrawPolyline>();
    ASSERT_EQ(lines.size(), 1U);
    EXPECT_EQ(lines[0]->width, 2.5F);
    EXPECT_TRUE(lines[0]->anti_aliased);
    EXPECT_EQ(lines[0]->points.size(), 2U);
}

TEST(DrawList, EqualListsCompareEqualAndADifferenceShows)
{
    DrawList a;
    DrawList b;
    a.circle({1, 1}, 2.0F, glm::vec4(1.0F));
    b.circle({1, 1}, 2.0F, glm::vec4(1.0F));
    EXPECT_EQ(a, b);
    b.clear();
    // Only the segment count differs from list a, so equality has to cover how finely a circle is
    // cut, not just its place and colour.
    b.circle({1, 1}, 2.0F, glm::vec4(1.0F), 31);
    EXPECT_NE(a, b);
}

TEST(DrawList, UnmatchedPopsAreDroppedAndCloseBalancesBrackets)
{
    DrawList list;
    list.pop_clip();
    list.pop_transform();
    EXPECT_TRUE(list.empty());
    list.push_clip({0, 0}, {10, 10});
    list.push_transform(Transform2D::moved({3, 4}));
    list.pop_clip(); // the transform is innermost: a clip pop here does not match
    EXPECT_EQ(list.open_clips(), 1);
    EXPECT_EQ(list.open_transforms(), 1);
    // close() pops the innermost bracket first. The two pushes and two pops make the four commands
    // counted below, so the mismatched pops left nothing behind.
    list.close();
    EXPECT_EQ(list.open_clips(), 0);
    EXPECT_EQ(list.open_transforms(), 0);
    ASSERT_EQ(list.size(), 4U);
    EXPECT_TRUE(std::holds_alternative<DrawTransformPop>(list.commands()[2]));
    EXPECT_TRUE(std::holds_alternative<DrawClipPop>(list.commands()[3]));
}

TEST(DrawList, AppendClosesWhatTheOtherListLeftOpenOnly)
{
    DrawList outer;
    outer.push_clip({0, 0}, {100, 100});
    DrawList inner;
    inner.push_transform(Transform2D::moved({1, 1}));
    inner.circle({0, 0}, 1.0F, glm::vec4(1.0F));
    // The inner list left a transform open, so append() adds the pop for it. The clip belongs to
    // the outer list and stays open.
    outer.append(inner);
    EXPECT_EQ(outer.open_clips(), 1);
    EXPECT_EQ(outer.open_transforms(), 0);
    EXPECT_TRUE(std::holds_alternative<DrawTransformPop>(outer.commands().back()));
}

TEST(DrawList, ModulateMultipliesColoursOfEverythingAppendedInside)
{
    DrawList list;
    list.push_modulate({1.0F, 1.0F, 1.0F, 0.5F});
    // Nested modulation multiplies: alpha is 0.5 * 0.5 = 0.25 and red is 1.0 * 0.5 = 0.5. The rect
    // is still command 0, so pushing a modulation adds no command of its own.
    list.push_modulate({0.5F, 1.0F, 1.0F, 0.5F});
    list.rect({0, 0}, {1, 1}, glm::vec4(1.0F));
    list.pop_modulate();
    list.polygon({{0, 0}, {1, 0}, {0, 1}}, glm::vec4(1.0F));
    list.pop_modulate();
    DrawGlyphRun run;
    run.color = glm::vec4(1.0F);
    list.add(run);
    EXPECT_EQ(std::get<DrawRect>(list.commands()[0]).fill, glm::vec4(0.5F, 1.0F, 1.0F, 0.25F));
    EXPECT_EQ(std::get<DrawPolygon>(list.commands()[1]).color_at(2), glm::vec4(1.0F, 1.0F, 1.0F, 0.5F));
    EXPECT_EQ(std::get<DrawGlyphRun>(list.commands()[2]).color, glm::vec4(1.0F));
}

TEST(DrawRect, ExpandMarginsGrowTheDrawnShape)
{
    DrawRect r;
    r.position = {10, 20};
    r.size = {100, 50};
    r.expand = Sides::all(6.0F);
    // Six on each side: 10 - 6 = 4 and 20 - 6 = 14, while the size grows by twice that, 100 + 12
    // and 50 + 12.
    expect_near(r.drawn_position(), {4, 14});
    expect_near(r.drawn_size(), {112, 62});
}

TEST(DrawRect, RadiiShrinkInProportionWhenTheyWouldOverlap)
{
    DrawRect r;
    r.size = {100, 40};
    r.radius = Corners::all(45.0F);
    // Two radii of 45 need 90 along the 40 high sides, so the radii are scaled by 40 / 90, which
    // gives 20.
    const Corners f = r.fitted_radius();
    EXPECT_FLOAT_EQ(f.top_left, 20.0F);
    EXPECT_FLOAT_EQ(f.bottom_right, 20.0F);
    r.radius = Corners{10.0F, 0.0F, 5.0F, 0.0F};
    // Here the largest sum along a side is 15, which fits, so the radii must come back exactly as
    // they were set.
    EXPECT_EQ(r.fitted_radius(), r.radius);
}

TEST(Transform2D, RotationTurnsAboutThePivotThenMoves)
{
    const float quarter = DrawList::FULL_TURN_RAD / 4.0F;
    struct Case
    {
        Transform2D t;
        glm::vec2 in;
        glm::vec2 out;
    };
    // The last row fixes the order of the steps: (1, 0) is scaled to (2, 0), turned to (0, 2) and
    // only then moved to (1, 2). In the row before it, (20, 10) lies (10, 0) from the pivot, which
    // turns to (0, 10) and lands on (10, 20).
    const Case cases[] = {
        {Transform2D::moved({3, 4}), {1, 1}, {4, 5}},
        {Transform2D::rotation_about(quarter, {10, 10}), {10, 10}, {10, 10}},
        // y points down: a quarter turn takes +x to +y (clockwise on screen).
        {Transform2D::rotation_about(quarter, {10, 10}), {20, 10}, {10, 20}},
        {Transform2D{{1, 0}, quarter, {0, 0}, {2, 1}}, {1, 0}, {1, 2}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.in.x << "," << c.in.y);
        expect_near(c.t.apply(c.in), c.out);
    }
}

TEST(DrawGlyphRun, WidthIsTheSumOfAdvances)
{
    DrawGlyphRun run;
    run.glyphs = {{U'a', {0, 0}, 7.5F}, {U'b', {7.5F, 0}, 8.0F}};
    // The width is 7.5 + 8.0; the second glyph's own offset of 7.5 must not be counted again.
    EXPECT_FLOAT_EQ(run.width(), 15.5F);
}

} // namespace
} // namespace razebrook

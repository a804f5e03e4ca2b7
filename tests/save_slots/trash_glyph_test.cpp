// The bin glyph's strokes: two lines and one open body, anti-aliased, at the share of the box they are given.
#include "engine/draw/draw_list.h"
#include "save_slots/trash_glyph.h"

#include <gtest/gtest.h>
#include <vector>

namespace razebrook
{
namespace
{

// Checks a stroke point by point, in drawing order. A length mismatch returns from this helper
// before the loop can index past the shorter list; the calling test still goes on to its next
// check.
void expect_points(const DrawPolyline& line, const std::vector<glm::vec2>& want)
{
    ASSERT_EQ(line.points.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i)
    {
        EXPECT_NEAR(line.points[i].x, want[i].x, 1e-3F) << "point " << i;
        EXPECT_NEAR(line.points[i].y, want[i].y, 1e-3F) << "point " << i;
    }
}

TEST(TrashGlyph, InA135PxBoxItDrawsTheLidHandleAndOpenBodyAtTheirPlaces)
{
    TrashGlyph glyph;
    glyph.set_size({135.0F, 135.0F});
    glyph.color = glm::vec4(0.5F, 0.6F, 0.7F, 1.0F);
    // The expected unit is 0.34 of the box side, 135 × 0.34 = 45.9, and the stroke is a tenth of
    // that.
    EXPECT_NEAR(glyph.unit_px(), 45.9F, 1e-4F);
    EXPECT_NEAR(glyph.width_px(), 4.59F, 1e-4F);
    DrawList list;
    glyph.draw(list);
    const std::vector<const DrawPolyline*> lines = list.all_of<DrawPolyline>();
    ASSERT_EQ(lines.size(), 3U);
    // Equal counts here and above mean the list holds nothing but the three polylines.
    EXPECT_EQ(list.size(), 3U);
    // y grows downward; the centre is (67.5, 67.5) and w is 45.9 px.
    expect_points(*lines[0], {{35.37F, 42.255F}, {99.63F, 42.255F}});
    expect_points(*lines[1], {{58.32F, 33.075F}, {76.68F, 33.075F}});
    // The body runs down the left side, along the bottom and up the right, so the gap is at the
    // top. It narrows from 0.5 w either side of the centre (22.95) to 0.4 w (18.36).
    expect_points(*lines[2], {{44.55F, 49.14F}, {49.14F, 104.22F}, {85.86F, 104.22F}, {90.45F, 49.14F}});
    for (const DrawPolyline* l : lines)
    {
        EXPECT_TRUE(l->anti_aliased);
        EXPECT_FALSE(l->closed);
        EXPECT_NEAR(l->width, 4.59F, 1e-4F);
        EXPECT_EQ(l->color, glyph.color);
    }
}

TEST(TrashGlyph, ItCentresOnTheShorterSideAndKeepsItsLinesAtLeastFourPixelsWide)
{
    TrashGlyph glyph;
    EXPECT_EQ(glyph.color, glm::vec4(1.0F)) << "white unless set";
    EXPECT_EQ(glyph.mouse_filter(), Control::MouseFilter::IGNORE);
    glyph.set_size({200.0F, 40.0F});
    EXPECT_NEAR(glyph.unit_px(), 13.6F, 1e-4F);
    // A tenth of 13.6 would be 1.36 px, so the minimum of 4 takes over.
    EXPECT_EQ(glyph.width_px(), 4.0F);
    DrawList list;
    glyph.draw(list);
    const std::vector<const DrawPolyline*> lines = list.all_of<DrawPolyline>();
    ASSERT_EQ(lines.size(), 3U);
    EXPECT_NEAR((lines[0]->points[0].x + lines[0]->points[1].x) * 0.5F, 100.0F, 1e-4F);
    // The bottom edge lies 0.8 w below the centre of the 40 px height: 20 + 10.88 = 30.88.
    EXPECT_NEAR(lines[2]->points[1].y, 20.0F + 0.8F * 13.6F, 1e-4F);
}

} // namespace
} // namespace razebrook

// The lot's dressing and the houses next door, made under the building view's "Lot" at every build.
#include "engine/draw/material.h"
#include "game/building_view.h"
#include "game/lot_dressing.h"
#include "game/operator_camera.h"
#include "game/scene_shapes.h"
#include "sim/swing_yard.h"
#include "sim/tuning.h"

#include <gtest/gtest.h>
#include <map>
#include <string>

namespace razebrook
{
namespace
{

// A node's name without the number a sibling of the same name made it take ("Paint2" is a "Paint").
std::string base_name(const Node& n)
{
    // For "Paint2" the last character that is no digit has index 4, so five are kept. A name of
    // digits alone finds none, and npos + 1 wraps round to 0, which gives an empty string.
    const std::string& s = n.name();
    return s.substr(0, s.find_last_not_of("0123456789") + 1);
}

// How many of the lot's children carry each kind tag, or each name for the untagged ones.
std::map<std::string, int> census(const Node3D& lot)
{
    std::map<std::string, int> out;
    for (std::size_t i = 0; i < lot.child_count(); ++i)
    {
        // The "part" tag wins over the name. The pointer is null on a node without one, which is
        // then counted under its name less the number.
        const Node* n = lot.child(i);
        const auto* kind = n->meta_as<std::string>("part");
        out[kind != nullptr ? *kind : base_name(*n)] += 1;
    }
    return out;
}

// Hangs a LotDressing on the view's dress_lot hook, so that building the view dresses the lot too.
// The hook captures this, so a Dressed has to stay where it was made: a copy or a move would leave
// the hook pointing at the old one.
struct Dressed
{
    // Declared ahead of the view so that it is destroyed after it, and the hook held by the view
    // never outlives the dressing it calls.
    LotDressing dressing;
    BuildingView view;
    Dressed()
    {
        view.dress_lot = [this](Node3D& lot, const BuildingSpec& spec) { dressing.build(lot, spec); };
    }
    void build(std::int64_t job)
    {
        // The yard lasts only for the build; afterwards the tests look at the lot's nodes and the
        // dressing's materials.
        SwingYard yard(job);
        view.build(yard);
    }
};

TEST(LotDressing, RebuildsForEachJobWithNothingOfTheLastLeft)
{
    Dressed d;
    // One view is built three times, so leftovers would show in the counts. Job 1 has the 20
    // pieces of paint and corner marks alone; job 3 adds two houses of 16 pieces each, which makes
    // 52. If the old children stayed, the second build would hold 72.
    const struct
    {
        std::int64_t job;
        std::size_t children;
        int houses;
    } cases[] = {{3, 52, 2}, {1, 20, 0}, {3, 52, 2}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.job);
        d.build(c.job);
        // Not const, because operator[] is used to read it: a kind that is absent, such as "House"
        // on job 1, is added with a count of 0.
        std::map<std::string, int> n = census(*d.view.lot());
        EXPECT_EQ(d.view.lot()->child_count(), c.children);
        EXPECT_EQ(n["Paint"], 4);
        EXPECT_EQ(n["House"], c.houses);
        EXPECT_EQ(n["Roof"], c.houses);
    }
}

TEST(LotDressing, CornersHaveTwoTicksAStakeAndAFlagAndThePaintIsSpeckled)
{
    Dressed d;
    d.build(1);
    std::map<std::string, int> n = census(*d.view.lot());
    EXPECT_EQ(n["Tick"], 8);
    EXPECT_EQ(n["Stake"], 4);
    EXPECT_EQ(n["Flag"], 4);
    const auto& paint = d.dressing.paint_material();
    // This has to stop the test, since the next line reads through the texture pointer.
    ASSERT_TRUE(paint->albedo_texture);
    const Image& image = paint->albedo_texture->image();
    ASSERT_EQ(image.width(), LotDressing::PAINT_TEX);
    int faint = 0;
    for (int y = 0; y < image.height(); ++y)
    {
        for (int x = 0; x < image.width(); ++x)
        {
            const float a = image.pixel(x, y).a;
            // The faintest pixel allowed has a quarter of 0.55, which is 0.1375, less 0.01 of
            // tolerance. The next line counts as faint whatever lies below 0.54.
            EXPECT_GE(a, 0.55F * 0.25F - 0.01F);
            faint += a < 0.55F - 0.01F ? 1 : 0;
        }
    }
    // About one pixel in eight keeps a quarter of its alpha.
    EXPECT_GT(faint, 64 * 64 / 8 - 120);
    // An eighth of 64 by 64 is 512, so the count must lie between 392 and 632, both ends excluded.
    EXPECT_LT(faint, 64 * 64 / 8 + 120);
    EXPECT_TRUE(paint->alpha_blend);
    EXPECT_TRUE(paint->triplanar);
    // The ticks' material is a second one with the same pattern.
    EXPECT_EQ(LotDressing::_spray_mat()->albedo_texture->image().pixel(5, 7), image.pixel(5, 7));
}

TEST(LotDressing, BothHousesHaveTheirPorchesDoorsChimneysFencesAndWindows)
{
    Dressed d;
    d.build(3);
    std::map<std::string, int> n = census(*d.view.lot());
    const std::map<std::string, int> want = {{"Porch", 2}, {"PorchRoof", 2}, {"Door", 2}, {"Chimney", 2},
                                             {"Fence", 8}, {"Window", 8},    {"Post", 4}, {"House", 2},
                                             {"Roof", 2},  {"Paint", 4},     {"Tick", 8}, {"Stake", 4},
                                             {"Flag", 4}};
    // Comparing whole maps also fails on a kind that is not listed. Reading n with operator[]
    // before this would add empty entries and break the match.
    EXPECT_EQ(n, want);
}

TEST(LotDressing, EachHouseFillsItsYardUnderTheBoxTheCameraKeepsClearOf)
{
    Dressed d;
    d.build(3);
    const BuildingSpec spec = Tuning::building_for(3);
    const std::vector<SceneBox> boxes = BuildingView::house_boxes(spec);
    // Both boxes are indexed in the loop below, so a wrong count must end the test here.
    ASSERT_EQ(boxes.size(), 2U);
    int house = 0;
    for (std::size_t i = 0; i < d.view.lot()->child_count(); ++i)
    {
        auto* node = dynamic_cast<MeshInstance3D*>(d.view.lot()->child(i));
        ASSERT_NE(node, nullptr);
        // Boxes share the one unit box, the roofs the one unit prism.
        EXPECT_TRUE(node->mesh() == SceneShapes::unit_box() || node->mesh() == SceneShapes::unit_prism());
        // Untagged nodes other than houses and roofs drop out here. The second filter then drops
        // the tagged corner marks, which leaves the houses and the pieces that belong to them.
        if (base_name(*node) != "House" && base_name(*node) != "Roof" && !node->has_meta("part"))
        {
            continue;
        }
        const bool of_house =
            base_name(*node) == "House" || base_name(*node) == "Roof" ||
            (node->has_meta("part") && *node->meta_as<std::string>("part") != "Tick" &&
             *node->meta_as<std::string>("part") != "Stake" && *node->meta_as<std::string>("part") != "Flag");
        if (!of_house)
        {
            continue;
        }
        const glm::dvec3 p(node->position());
        // Only the node's position is tested, not its corners, and either of the two boxes will
        // do.
        const bool inside = boxes[0].contains(p, 0.5) || boxes[1].contains(p, 0.5);
        EXPECT_TRUE(inside) << node->name() << " at " << p.x << " " << p.y << " " << p.z;
        house += base_name(*node) == "House" ? 1 : 0;
        if (base_name(*node) == "Roof")
        {
            // The ridge runs along the street: the roof is wider across x than deep.
            const glm::vec3 x_axis = node->transform().basis[0];
            // A column of the basis is where that local axis points, with the scale as its length.
            // The roof's local z must lie along the world's x at 6.2 long; taking the absolute
            // value lets it be turned either way.
            const glm::vec3 z_axis = node->transform().basis[2];
            EXPECT_NEAR(std::abs(z_axis.x), 5.6F + 0.6F, 1e-4F);
            // On a shallow lot the house gets only what is left behind the set-back, so the
            // smaller of the two depths is the one expected.
            const double depth =
                std::min(LotDressing::HOUSE_DEPTH, spec.lot.size.y - LotDressing::HOUSE_SET_BACK);
            EXPECT_NEAR(glm::length(x_axis), depth + 0.6, 1e-4);
            EXPECT_NEAR(node->position().y, 5.4F + 1.6F, 1e-5F);
        }
    }
    EXPECT_EQ(house, 2);
}

TEST(LotDressing, PaintLinesRunTheLotsEdgesFlatOnTheGroundWithoutShadows)
{
    Dressed d;
    d.build(1);
    const BuildingSpec spec = Tuning::building_for(1);
    int lines = 0;
    for (std::size_t i = 0; i < d.view.lot()->child_count(); ++i)
    {
        auto* node = dynamic_cast<MeshInstance3D*>(d.view.lot()->child(i));
        if (base_name(*node) != "Paint" &&
            !(node->has_meta("part") && *node->meta_as<std::string>("part") == "Tick"))
        {
            continue;
        }
        EXPECT_FALSE(node->cast_shadow());
        EXPECT_NEAR(node->scale().y, 0.01F, 1e-6F);
        if (base_name(*node) == "Paint")
        {
            ++lines;
            const glm::vec3 s = node->scale();
            // The lot is flat, so its y is the world's z. Each line must be 0.22 longer than the
            // side it runs along; the small tolerance covers comparing a float scale with a
            // double.
            const bool along_x = std::abs(static_cast<double>(s.x) - (spec.lot.size.x + 0.22)) < 1e-4;
            const bool along_y = std::abs(static_cast<double>(s.z) - (spec.lot.size.y + 0.22)) < 1e-4;
            EXPECT_TRUE(along_x || along_y);
            EXPECT_NEAR(node->position().y, 0.012F, 1e-6F);
        }
    }
    // Without this count the test would pass on a lot with no paint at all, since the checks above
    // run only for nodes that were found.
    EXPECT_EQ(lines, 4);
}

} // namespace
} // namespace razebrook

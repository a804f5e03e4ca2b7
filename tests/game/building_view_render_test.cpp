// The building view drawn off screen at the operator's pose: the lens's projection lands where the camera
// draws, the building's pixels lie inside its projected box, and a broken bay opens a hole in the picture,
// and the target under aim is marked.
#include "engine/render/render_test_util.h"
#include "engine/scene_3d/directional_light_3d.h"
#include "engine/scene_3d/mesh_instance_3d.h"
#include "engine/scene_3d/world_environment.h"
#include "game/building_view.h"
#include "game/operator_camera.h"
#include "operator_stage.h"
#include "sim/swing_yard.h"
#include "sim/tuning.h"

#include <gtest/gtest.h>

namespace razebrook
{
namespace
{

// Draws the job 1 building off screen and checks single pixels and pixel counts against points
// projected from plan positions. Stage holds the yard and the view that reads it; a test takes a
// frame, in most cases changes something and takes another, then compares the two. A change made
// to the yard reaches the picture only through view->draw, while hiding layers takes effect on the
// next frame by itself. Each test asserts that a shared renderer exists before it makes a Stage.
constexpr glm::ivec2 SIZE{270, 585}; // a quarter of the design canvas each way

struct Stage : test::OperatorStage
{
    SwingYard yard{1};
    BuildingView* view = nullptr;

    // The base class is constructed before yard, so the pose takes its floor count from the tuning
    // table. The job number here and in yard{1} must stay the same, or the camera frames another
    // building's height.
    Stage() : OperatorStage(SIZE, OperatorCamera::pose_for(Tuning::building_for(1).floors))
    {
        auto* env = root->add_child(std::make_unique<WorldEnvironment>("Env"));
        env->environment().background_color = {0.1F, 0.1F, 0.1F};
        env->environment().ambient_color = {0.5F, 0.5F, 0.5F};
        auto* sun = root->add_child(std::make_unique<DirectionalLight3D>("Sun"));
        sun->look_at({-0.4F, -1.0F, -0.6F});
        sun->energy = 2.0F;
        // The root owns the view; the raw pointer only borrows it and lives as long as the stage.
        view = root->add_child(std::make_unique<BuildingView>());
        view->build(yard);
    }

    // Hides the piece layers alone. The view's other children keep their own state, so they do not
    // count as building when two frames are compared.
    void show_pieces(bool shown)
    {
        for (int mat = 0; mat < BuildingView::LAYER_COUNT; ++mat)
        {
            view->layer(mat)->set_visible(shown);
        }
    }
};

// Alpha is ignored. One 8-bit step in all three channels gives about 1.73/255 and counts as equal;
// two steps in two channels give about 2.83/255 and count as different.
bool differs(glm::vec4 a, glm::vec4 b) { return glm::length(glm::vec3(a - b)) > 2.0F / 255.0F; }

TEST(BuildingViewPicture, AMarkerLandsWithinAPixelOfItsProjection)
{
    ASSERT_NE(test::shared_renderer(), nullptr);
    Stage s;
    s.show_pieces(false);
    auto red = std::make_shared<StandardMaterial>();
    // Unshaded keeps the stage's lights from shifting the red past the colour limits that pick out
    // the marker below.
    red->unshaded = true;
    red->albedo_color = {1, 0, 0, 1};
    const glm::dvec3 at{2.5, 0.6, -3.0};
    auto* marker =
        s.root->add_child(std::make_unique<MeshInstance3D>("Marker", Mesh::box(glm::vec3(0.2F)), red));
    marker->set_position(glm::vec3(at));
    const Image image = s.frame();
    test::save_picture(image, "building_marker");
    const auto c = test::centroid(image, [](glm::vec4 p) { return p.r > 0.8F && p.g < 0.2F && p.b < 0.2F; });
    ASSERT_TRUE(c.has_value());
    const glm::dvec2 want = s.project(at);
    // Pixel centres sit half a pixel in.
    EXPECT_NEAR(static_cast<double>(c->x) + 0.5, want.x, 1.0);
    EXPECT_NEAR(static_cast<double>(c->y) + 0.5, want.y, 1.0);
}

TEST(BuildingViewPicture, TheBuildingsPixelsLieInsideItsProjectedBox)
{
    ASSERT_NE(test::shared_renderer(), nullptr);
    Stage s;
    // The full picture comes first, because the layers stay hidden once show_pieces(false) has
    // run.
    const Image with = s.frame();
    s.show_pieces(false);
    const Image without = s.frame();
    test::save_picture(with, "building_job1_standing");

    const auto [lo, hi] = s.projected(BuildingView::box(*s.view->spec));
    int inside = 0;
    int outside = 0;
    for (int y = 0; y < SIZE.y; ++y)
    {
        for (int x = 0; x < SIZE.x; ++x)
        {
            if (!differs(with.pixel(x, y), without.pixel(x, y)))
            {
                continue;
            }
            // Tests pixel centres with two pixels of slack on each side. With lo.x at 100, pixel
            // 98 (centre 98.5) is inside and pixel 97 (centre 97.5) is outside.
            const bool in = x + 0.5 >= lo.x - 2.0 && x + 0.5 <= hi.x + 2.0 && y + 0.5 >= lo.y - 2.0 &&
                            y + 0.5 <= hi.y + 2.0;
            (in ? inside : outside) += 1;
        }
    }
    EXPECT_EQ(outside, 0);
    // Most of the box's picture is building.
    EXPECT_GT(inside, static_cast<int>(0.5 * (hi.x - lo.x) * (hi.y - lo.y)));
}

TEST(BuildingViewPicture, ABrokenBayOpensTheGroundFloorAndTheAimedColumnIsMarked)
{
    ASSERT_NE(test::shared_renderer(), nullptr);
    Stage s;
    const Image whole = s.frame();
    const int bay = s.yard.target_of(SwingYard::INFILL, 0);
    ASSERT_GE(bay, 0);
    const YardTarget& t = *s.yard.targets[static_cast<std::size_t>(bay)];
    const glm::dvec2 middle = s.project(OperatorCamera::world({t.x, t.y}, 1.4));
    // The strike changes only the yard; the draw after it carries the break into the view before
    // the second frame.
    s.yard.strike(bay);
    s.view->draw(s.yard, 1.0 / 60.0);
    const Image broken = s.frame();
    test::save_picture(broken, "building_job1_bay_broken");
    EXPECT_TRUE(differs(whole.pixel(static_cast<int>(middle.x), static_cast<int>(middle.y)),
                        broken.pixel(static_cast<int>(middle.x), static_cast<int>(middle.y))));

    // The target under aim is marked.
    Stage aim;
    // A second stage starts from a whole building, so the broken bay has no part in this
    // comparison.
    const int col = aim.yard.target_of(SwingYard::COLUMN, 0);
    const YardTarget& c = *aim.yard.targets[static_cast<std::size_t>(col)];
    // Taking half the depth off the plan y moves the point from the column's middle to its face.
    const glm::dvec2 p = aim.project(OperatorCamera::world({c.x, c.y - c.d / 2.0}, 1.4));
    const Image plain = aim.frame();
    aim.view->aimed = col;
    aim.view->draw(aim.yard, 0.0);
    const Image marked = aim.frame();
    test::save_picture(marked, "building_job1_column_aimed");
    const glm::vec4 before = test::mean_around(plain, static_cast<int>(p.x), static_cast<int>(p.y));
    const glm::vec4 after = test::mean_around(marked, static_cast<int>(p.x), static_cast<int>(p.y));
    // Comparing red minus blue rules out plain brightening, which lifts both alike. If the
    // difference was 0.05 before, it must now exceed 0.10.
    EXPECT_GT(after.r - after.b, before.r - before.b + 0.05F); // toward the mark's amber
}

} // namespace
} // namespace razebrook

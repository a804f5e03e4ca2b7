// The game root booted on an off-screen GL context and drawn once, as the game window shows it: the career's
// yard, still, under the day's light. The picture lands in <build>/render_tests/.
#include "dev/yard_bot.h"
#include "engine/app/gl_scene_renderer.h"
#include "engine/app/viewport_frame.h"
#include "engine/platform/files.h"
#include "engine/render/render_test_util.h"
#include "engine/scene_3d/camera_3d.h"
#include "engine/tree/scene_tree.h"
#include "engine/tree/viewport.h"
#include "game/building_view.h"
#include "game/career_file.h"
#include "game/main.h"
#include "game/yard_view.h"
#include "menu_kit/sheet.h"
#include "save_slots/save_slots.h"
#include "temp_user_folder.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace razebrook
{
namespace
{

// Draws the game root off screen and judges the picture by comparing two renders, not by a stored
// image. One of the pair lacks the yard or has its building still standing, and the pixels that
// differ are sampled or counted. The viewport keeps the 1080 by 2340 layout through its content
// scale while drawing a sixteenth of the pixels. Each test asks for `shared_renderer` first,
// because a GlSceneRenderer needs the context it makes. The static state of the saves, the career
// and the sheet is reset before a root is built, so nothing carries over from an earlier test.
constexpr glm::ivec2 SIZE{270, 585}; // a quarter of the design canvas each way

TEST(MainRender, TheBootedRootDrawsTheYardOverTheMiddleOfTheScreen)
{
    ASSERT_NE(test::shared_renderer(), nullptr); // the off-screen context
    TempUserFolder folder("main_render_tests");
    Files::set_project_root(RAZEBROOK_SOURCE_DIR);
    SaveSlots::reset_class_state();
    CareerFile::reset_class_state();
    Sheet::reset_class_state();
    SceneTree tree;
    tree.root()->set_size(SIZE);
    tree.root()->set_content_scale({1080.0F, 2340.0F});
    auto* root = tree.root()->add_child(std::make_unique<Main>(std::vector<std::string>{}));
    // This root is not frozen, so the tree's tick moves it on; the frozen tests below call
    // `advance` instead.
    tree.iterate(1.0 / 60.0);
    GlSceneRenderer renderer;
    renderer.render(*tree.root());
    const Image with = renderer.read_back(*tree.root());
    ASSERT_EQ(with.width(), SIZE.x);
    test::save_picture(with, "main_boot");

    // The same frame without the yard is the background alone: sky, haze and nothing else.
    root->view()->set_visible(false);
    renderer.render(*tree.root());
    const Image without = renderer.read_back(*tree.root());
    int changed = 0;
    int total = 0;
    // Rows 195 to 389 of 585, which is 52,650 pixels, so more than 26,325 of them must change.
    for (int y = SIZE.y / 3; y < 2 * SIZE.y / 3; ++y)
    {
        for (int x = 0; x < SIZE.x; ++x)
        {
            const glm::vec4 d = glm::abs(with.pixel(x, y) - without.pixel(x, y));
            // Sums the red, green and blue differences and leaves alpha out. A shift of 0.01 in
            // each channel gives 0.03 and does not count; 0.03 in each gives 0.09 and does.
            changed += (d.r + d.g + d.b) > 0.06F ? 1 : 0;
            ++total;
        }
    }
    EXPECT_GT(changed, total / 2) << changed << " of " << total << " pixels of the middle third";
}

// A frozen root off screen: the game as the tools draw it.
class FrozenRender : public ::testing::Test
{
  protected:
    FrozenRender() : folder("main_render_tests")
    {
        Files::set_project_root(RAZEBROOK_SOURCE_DIR);
        SaveSlots::reset_class_state();
        CareerFile::reset_class_state();
        Sheet::reset_class_state();
        tree.root()->set_size(SIZE);
        tree.root()->set_content_scale({1080.0F, 2340.0F});
        // The tree owns the root, and `root` only points at it.
        root = tree.root()->add_child(std::make_unique<Main>(std::vector<std::string>{}));
        root->freeze();
    }

    // The renderer is made after the off-screen context, which the first call of `shared_renderer` makes.
    Image draw()
    {
        if (!renderer)
        {
            renderer = std::make_unique<GlSceneRenderer>();
        }
        renderer->render(*tree.root());
        return renderer->read_back(*tree.root());
    }

    [[nodiscard]] static float differs(glm::vec4 a, glm::vec4 b)
    {
        const glm::vec4 d = glm::abs(a - b);
        return d.r + d.g + d.b;
    }

    // Members are destroyed in reverse order: the renderer first, then the tree with its root, and
    // the user folder last, so the folder outlasts the root that uses it.
    TempUserFolder folder;
    SceneTree tree;
    Main* root = nullptr;
    std::unique_ptr<GlSceneRenderer> renderer;
};

TEST_F(FrozenRender, TheBallMidSwingOnTheFirstJobIsDrawnWhereItProjects)
{
    ASSERT_NE(test::shared_renderer(), nullptr);
    // Carries what the bot remembers from step to step, so it lives outside the loop.
    BotMemory mem;
    // The bot acts and then the game moves on, for at most 7200 steps, or two minutes, until the
    // swing is no longer locked. The assert after the loop tells a swing from a timeout.
    for (int i = 0; i < 7200 && root->yard->swing->locked; ++i)
    {
        root->_bot_step(YardBot::OPERATOR, mem);
        root->advance(1.0 / 60.0);
    }
    ASSERT_FALSE(root->yard->swing->locked);
    root->advance(0.5);
    const Image swing = draw();
    test::save_picture(swing, "main_job1_mid_swing");
    // Projected with no `advance` since the draw, so the ball and the camera are still where the
    // picture shows them. The result is empty when the point does not project.
    const auto at = world_to_screen(*tree.root(), glm::vec3(YardView::ball_world(*root->yard)));
    ASSERT_TRUE(at.has_value());
    const int x = static_cast<int>(at->x);
    const int y = static_cast<int>(at->y);
    ASSERT_TRUE(x >= 0 && x < SIZE.x && y >= 0 && y < SIZE.y) << x << "," << y;

    // The sky alone behind that pixel is not what is drawn there.
    root->view()->set_visible(false);
    const Image sky = draw();
    EXPECT_GT(differs(swing.pixel(x, y), sky.pixel(x, y)), 0.06F) << x << "," << y;
}

TEST_F(FrozenRender, TheLastJobMidCollapseDiffersFromItsStandingFrameInsideTheBuildingsBox)
{
    ASSERT_NE(test::shared_renderer(), nullptr);
    root->choose_job(35);
    // Strikes the targets in order, whatever their kind, and stops at the one that fells the
    // building.
    for (std::size_t i = 0; i < root->yard->targets.size() && !root->yard->building->fallen; ++i)
    {
        root->yard->strike(static_cast<int>(i));
    }
    ASSERT_TRUE(root->yard->building->fallen);
    // Taken at the moment of the fall, before the half second of collapse below.
    const SceneBox box = root->_box();
    root->advance(0.5);
    const Image collapse = draw();
    test::save_picture(collapse, "main_job35_mid_collapse");
    const Transform3D lens = root->camera()->transform();

    // The same job standing, seen through the same lens from a second root.
    SceneTree other;
    other.root()->set_size(SIZE);
    other.root()->set_content_scale({1080.0F, 2340.0F});
    auto* standing_root = other.root()->add_child(std::make_unique<Main>(std::vector<std::string>{}));
    standing_root->freeze();
    standing_root->choose_job(35);
    standing_root->advance(0.5);
    // Set after the last `advance`, so nothing moves the camera again before the draw. With the
    // lens shared, a pixel that differs comes from the building's state and not from the view.
    standing_root->camera()->set_transform(lens);
    GlSceneRenderer standing_renderer;
    standing_renderer.render(*other.root());
    const Image standing = standing_renderer.read_back(*other.root());
    test::save_picture(standing, "main_job35_standing");

    // Starts inside out, so the first corner that projects sets both ends. If none does, `lo`
    // stays beyond `hi` and the asserts below fail.
    glm::vec2 lo(static_cast<float>(SIZE.x), static_cast<float>(SIZE.y));
    glm::vec2 hi(0.0F);
    for (int corner = 0; corner < 8; ++corner)
    {
        // The three bits of `corner` choose the near or far side on x, y and z: 5 is binary 101
        // and gives (1, 0, 1).
        const glm::dvec3 p =
            box.position + box.size * glm::dvec3(corner & 1, (corner >> 1) & 1, (corner >> 2) & 1);
        if (const auto at = world_to_screen(*tree.root(), glm::vec3(p)))
        {
            lo = glm::min(lo, *at);
            hi = glm::max(hi, *at);
        }
    }
    // Clamping to 269 and 584 keeps the inclusive loops inside the image. A box wholly off one
    // side collapses to a single edge and fails the asserts.
    lo = glm::clamp(lo, glm::vec2(0.0F), glm::vec2(SIZE - 1));
    hi = glm::clamp(hi, glm::vec2(0.0F), glm::vec2(SIZE - 1));
    ASSERT_LT(lo.x, hi.x);
    ASSERT_LT(lo.y, hi.y);
    int changed = 0;
    int total = 0;
    for (int y = static_cast<int>(lo.y); y <= static_cast<int>(hi.y); ++y)
    {
        for (int x = static_cast<int>(lo.x); x <= static_cast<int>(hi.x); ++x)
        {
            changed += differs(collapse.pixel(x, y), standing.pixel(x, y)) > 0.06F ? 1 : 0;
            ++total;
        }
    }
    // The rectangle round the eight corners can also take in background that is the same in both
    // pictures, so a fifth is asked for rather than half.
    EXPECT_GT(changed, total / 5) << changed << " of " << total;
}

} // namespace
} // namespace razebrook

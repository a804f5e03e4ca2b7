// The game root booted on an off-screen GL context and drawn once, as the game window shows it: the career's
// yard, still, under the day's light. The picture lands in <build>/render_tests/.
#include "engine/app/gl_scene_renderer.h"
#include "engine/platform/files.h"
#include "engine/render/render_test_util.h"
#include "engine/tree/scene_tree.h"
#include "engine/tree/viewport.h"
#include "game/career_file.h"
#include "game/main.h"
#include "game/yard_view.h"
#include "menu_kit/sheet.h"
#include "save_slots/save_slots.h"
#include "temp_user_folder.h"

#include <gtest/gtest.h>

namespace razebrook
{
namespace
{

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
    for (int y = SIZE.y / 3; y < 2 * SIZE.y / 3; ++y)
    {
        for (int x = 0; x < SIZE.x; ++x)
        {
            const glm::vec4 d = glm::abs(with.pixel(x, y) - without.pixel(x, y));
            changed += (d.r + d.g + d.b) > 0.06F ? 1 : 0;
            ++total;
        }
    }
    EXPECT_GT(changed, total / 2) << changed << " of " << total << " pixels of the middle third";
}

} // namespace
} // namespace razebrook

// The GL scene renderer over a real tree: each viewport renders its own world at its own size and can be
// read back; the root viewport's counters land in it.
#include "engine/app/gl_scene_renderer.h"
#include "engine/app/viewport_frame.h"
#include "engine/render/render_test_util.h"
#include "engine/scene_3d/camera_3d.h"
#include "engine/scene_3d/mesh_instance_3d.h"
#include "engine/tree/scene_tree.h"
#include "engine/tree/viewport.h"
#include "engine/ui/canvas_layer.h"
#include "engine/ui/color_rect.h"

#include <gtest/gtest.h>

namespace razebrook
{
namespace
{

std::shared_ptr<StandardMaterial> flat(glm::vec4 color)
{
    auto m = std::make_shared<StandardMaterial>();
    m->unshaded = true;
    m->albedo_color = color;
    return m;
}

void add_view(Node& world, glm::vec3 box_at, glm::vec4 color)
{
    auto* cam = world.add_child(std::make_unique<Camera3D>("Camera"));
    cam->set_position({0, 0, 4});
    cam->make_current();
    auto* box =
        world.add_child(std::make_unique<MeshInstance3D>("Box", Mesh::box(glm::vec3(0.6F)), flat(color)));
    box->set_position(box_at);
}

TEST(GlSceneRenderer, EachViewportDrawsItsOwnWorldAndReadsBack)
{
    ASSERT_NE(test::shared_renderer(), nullptr); // makes the context
    SceneTree tree;
    Viewport* root = tree.root();
    root->set_size({64, 96});
    add_view(*root, {0.5F, 0.3F, 0}, {1, 0, 0, 1});
    auto* inner = root->add_child(std::make_unique<Viewport>("Capture", glm::ivec2(40, 30)));
    add_view(*inner, {0, 0, 0}, {0, 1, 0, 1});
    // A 2D layer over the root's 3D, drawn from the UI's canvas painter.
    auto* hud = root->add_child(std::make_unique<CanvasLayer>("Hud", 1));
    auto* patch = hud->add_child(std::make_unique<ColorRect>("Patch", glm::vec4(0, 0, 1, 1)));
    patch->set_position({0, 80});
    patch->set_size({12, 12});

    GlSceneRenderer renderer;
    const RenderStats inner_stats = renderer.render(*inner);
    const RenderStats root_stats = renderer.render(*root);
    const Image big = renderer.read_back(*root);
    const Image small = renderer.read_back(*inner);
    test::save_picture(big, "scene_root");
    test::save_picture(small, "scene_capture");
    ASSERT_EQ(big.width(), 64);
    ASSERT_EQ(big.height(), 96);
    ASSERT_EQ(small.width(), 40);
    ASSERT_EQ(small.height(), 30);
    EXPECT_EQ(root_stats.objects, 1);
    const glm::vec4 blue = big.pixel(4, 86);
    EXPECT_GT(blue.b, 0.9F);
    EXPECT_LT(blue.r, 0.1F);
    EXPECT_EQ(inner_stats.objects, 1);
    EXPECT_EQ(root->render_stats(), root_stats);
    EXPECT_GE(root_stats.pipeline_compilations, 0);
    EXPECT_EQ(root_stats.compilations_draw, 0);
    const glm::vec2 p = *world_to_screen(*root, {0.5F, 0.3F, 0});
    const glm::vec4 red = big.pixel(static_cast<int>(p.x), static_cast<int>(p.y));
    EXPECT_GT(red.r, 0.9F);
    EXPECT_LT(red.g, 0.1F);
    const glm::vec4 green = small.pixel(20, 15);
    EXPECT_GT(green.g, 0.9F);
    EXPECT_LT(green.r, 0.1F);
    EXPECT_LT(test::luminance(big.pixel(1, 1)), 0.05F); // nothing else in the root's world

    // A freed capture view's picture goes with it at the root's next frame.
    const NodeId gone = inner->id();
    const std::uint64_t gone_target = (static_cast<std::uint64_t>(gone.generation) << 32U) | gone.index;
    EXPECT_FALSE(renderer.gl().read_back(gone_target).is_empty());
    inner->queue_free();
    tree.iterate(1.0 / 60.0);
    renderer.render(*root);
    EXPECT_TRUE(renderer.gl().read_back(gone_target).is_empty());
    EXPECT_EQ(renderer.read_back(*root).width(), 64);
}

} // namespace
} // namespace razebrook

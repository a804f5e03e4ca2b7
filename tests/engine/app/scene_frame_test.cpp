// Scene building with no GL context: the 3D nodes, the frame a viewport's world makes, the world-to-screen
// query through its camera, material overrides below a node and the null renderer's counts.
#include "engine/app/renderer.h"
#include "engine/app/viewport_frame.h"
#include "engine/render/frame_plan.h"
#include "engine/scene_3d/camera_3d.h"
#include "engine/scene_3d/directional_light_3d.h"
#include "engine/scene_3d/gltf_scene.h"
#include "engine/scene_3d/label_3d.h"
#include "engine/scene_3d/mesh_instance_3d.h"
#include "engine/scene_3d/multi_mesh_instance_3d.h"
#include "engine/scene_3d/omni_light_3d.h"
#include "engine/scene_3d/world_environment.h"
#include "engine/tree/scene_tree.h"
#include "engine/tree/viewport.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

namespace razebrook
{
namespace
{

// Turns small node trees into plain data and checks the numbers, so no GL context is needed. The
// fixture gives each test a 90 by 160 root viewport with a current 60 degree camera five metres
// back on z. A test adds nodes below the root, then passes the viewport to build_frame for the
// gathered draws, to world_to_screen for a pixel, or on through plan_frame and count_frame for the
// counts. The tree owns the nodes, and the raw pointers held here and in the tests only borrow
// them.
class SceneFrame : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        root = tree.root();
        root->set_size({90, 160});
        camera = root->add_child(std::make_unique<Camera3D>("Camera"));
        camera->set_fov_deg(60.0F);
        camera->set_position({0, 0, 5});
        camera->make_current();
    }

    SceneTree tree;
    Viewport* root = nullptr;
    Camera3D* camera = nullptr;
};

TEST_F(SceneFrame, GathersVisibleDrawsLightsAndEnvironmentOfItsOwnWorldOnly)
{
    root->add_child(std::make_unique<MeshInstance3D>("Box", Mesh::box()));
    auto pool = std::make_shared<MultiMesh>(Mesh::box(), 3, true);
    root->add_child(std::make_unique<MultiMeshInstance3D>("Layer", pool));
    auto* label = root->add_child(std::make_unique<Label3D>("Label"));
    label->text().set_text("X");
    auto* hidden = root->add_child(std::make_unique<Node3D>("Hidden"));
    // Only the parent is hidden. The mesh below it keeps its own visible flag, so leaving it out
    // of the frame depends on looking at the ancestors too.
    hidden->set_visible(false);
    hidden->add_child(std::make_unique<MeshInstance3D>("Unseen", Mesh::box()));
    auto* inner = root->add_child(std::make_unique<Viewport>("Inner", glm::ivec2(20, 20)));
    inner->add_child(std::make_unique<MeshInstance3D>("Elsewhere", Mesh::box()));
    auto* sun = root->add_child(std::make_unique<DirectionalLight3D>("Sun"));
    // The small z offset keeps the aim off the exact vertical, while the normalised y still comes
    // out at -1 well within the tolerance used below.
    sun->look_at({0, -10, 0.001F});
    sun->energy = 1.8F;
    sun->shadow_enabled = true;
    auto* lamp = root->add_child(std::make_unique<OmniLight3D>("Lamp"));
    lamp->set_position({1, 2, 3});
    lamp->range_m = 4.0F;
    auto* env = root->add_child(std::make_unique<WorldEnvironment>("Env"));
    env->environment().fog_enabled = true;
    root->render_settings().scale_3d = 0.7F;
    root->render_settings().msaa_samples = 2;
    root->render_settings().shadow_atlas_px = 1024;

    const RenderFrame f = build_frame(*root);
    ASSERT_TRUE(f.camera.has_value());
    EXPECT_EQ(f.size, glm::ivec2(90, 160));
    // The tree holds three box meshes, but "Unseen" sits below a hidden node and "Elsewhere"
    // belongs to the inner viewport, so just "Box" remains.
    EXPECT_EQ(f.meshes.size(), 1U);
    EXPECT_EQ(f.multimeshes.size(), 1U);
    EXPECT_EQ(f.texts.size(), 1U);
    ASSERT_TRUE(f.sun.has_value());
    EXPECT_NEAR(f.sun->direction.y, -1.0F, 1e-3F);
    EXPECT_FLOAT_EQ(f.sun->energy, 1.8F);
    EXPECT_TRUE(f.sun->shadow);
    ASSERT_TRUE(f.point_light.has_value());
    EXPECT_EQ(f.point_light->position, glm::vec3(1, 2, 3));
    EXPECT_EQ(f.environment, env->environment_resource());
    EXPECT_FLOAT_EQ(f.settings.scale_3d, 0.7F);
    EXPECT_EQ(f.settings.msaa_samples, 2);
    EXPECT_EQ(f.settings.shadow_size_px, 1024);

    // A viewport without a camera still gets a frame with its meshes gathered. Code that uses a
    // frame has to check the camera before reading it.
    const RenderFrame inner_frame = build_frame(*inner);
    EXPECT_FALSE(inner_frame.camera.has_value());
    EXPECT_EQ(inner_frame.meshes.size(), 1U);
}

TEST_F(SceneFrame, WorldToScreenFollowsTheCurrentCameraKeepingTheWidth)
{
    const auto centre = world_to_screen(*root, {0, 0, 0});
    ASSERT_TRUE(centre.has_value());
    EXPECT_NEAR(centre->x, 45.0F, 1e-3F);
    EXPECT_NEAR(centre->y, 80.0F, 1e-3F);
    // One metre right at five metres: half the width times (1/5) / tan(30 degrees).
    const auto right = world_to_screen(*root, {1, 0, 0});
    ASSERT_TRUE(right.has_value());
    // The 60 degrees span the width, not the height: 45 * 0.2 / 0.577 is about 15.6, so x is about
    // 60.6. Had the angle spanned the height, the offset would be about 27.7.
    EXPECT_NEAR(right->x, 45.0F + 45.0F * 0.2F / std::tan(0.5236F), 1e-2F);
    const auto up = world_to_screen(*root, {0, 1, 0});
    // Screen y grows downwards, so a point above the centre has the smaller y and the difference
    // is taken the other way round.
    EXPECT_NEAR(80.0F - up->y, right->x - 45.0F, 1e-2F); // the same scale both ways
    // The camera stands at z = 5 and looks towards the origin, so z = 9 is behind it and has no
    // pixel.
    EXPECT_FALSE(world_to_screen(*root, {0, 0, 9}).has_value());
    camera->set_visible(false);
    EXPECT_FALSE(world_to_screen(*root, {0, 0, 0}).has_value());
}

TEST_F(SceneFrame, CullMaskAndHiddenInstancesDropWhatIsCounted)
{
    auto* box = root->add_child(std::make_unique<MeshInstance3D>("Box", Mesh::box()));
    // Layers and cull mask are bit sets that must share a bit. Layer value 2 against mask 1 gives
    // 0 and drops the box; against mask 3 it gives 2 and keeps it.
    box->set_layers(2);
    auto pool = std::make_shared<MultiMesh>(Mesh::box(), 4, false);
    // An all-zero transform collapses the instance to nothing, which is how one instance of a pool
    // is hidden. Three of the four then count as visible.
    pool->set_instance_transform(3, glm::mat4(0.0F));
    root->add_child(std::make_unique<MultiMeshInstance3D>("Layer", pool));
    camera->set_cull_mask(1);
    RenderFrame f = build_frame(*root);
    FrameStats stats = count_frame(f, plan_frame(f));
    EXPECT_EQ(stats.objects, 1);
    EXPECT_EQ(stats.visible_instances, 3);
    camera->set_cull_mask(3);
    f = build_frame(*root);
    stats = count_frame(f, plan_frame(f));
    EXPECT_EQ(stats.objects, 2);
    // The null renderer counts the same nodes before culling, from the same meshes.
    NullRenderer null;
    const RenderStats counted = null.render(*root);
    EXPECT_EQ(counted.draw_calls, 2);
    // A box is 12 triangles, so this is 60. The zeroed instance is included here, unlike in
    // visible_instances above.
    EXPECT_EQ(counted.primitives, 12 + 12 * 4);
    EXPECT_EQ(root->render_stats(), counted);
}

TEST_F(SceneFrame, AMaterialOverrideReachesEveryMeshBelowALoadedModel)
{
    GltfModel model;
    model.meshes = {Mesh::box(), Mesh::sphere()};
    // Each node gives its name, local transform, mesh index and child indices. A mesh index of -1
    // means no mesh, so "Empty" becomes a child of "Base" that draws nothing.
    model.nodes = {GltfNode{"Base", glm::mat4(1.0F), 0, {1, 2}},
                   GltfNode{"Arm", glm::translate(glm::mat4(1.0F), glm::vec3(0, 2, 0)), 1, {}},
                   GltfNode{"Empty", glm::mat4(1.0F), -1, {}}};
    model.roots = {0};
    auto* crane = root->add_child(instantiate_gltf(model, "Crane"));
    ASSERT_EQ(crane->child_count(), 1U);
    auto* base = dynamic_cast<MeshInstance3D*>(crane->child(0));
    ASSERT_NE(base, nullptr);
    ASSERT_EQ(base->child_count(), 2U);
    auto* arm = dynamic_cast<MeshInstance3D*>(base->child(0));
    ASSERT_NE(arm, nullptr);
    EXPECT_EQ(arm->global_position(), glm::vec3(0, 2, 0));
    auto paint = std::make_shared<StandardMaterial>();
    set_material_override_below(*crane, paint);
    EXPECT_EQ(base->material_override(), paint);
    EXPECT_EQ(arm->material_override(), paint);
    const RenderFrame f = build_frame(*root);
    ASSERT_EQ(f.meshes.size(), 2U);
    // The override was checked on the nodes above; this checks that it is also carried into the
    // gathered draw, here for the second mesh.
    EXPECT_EQ(f.meshes[1].material_override, paint);
}

} // namespace
} // namespace razebrook

// Draw batching: mesh draws that share mesh, surface, material, layers and shadow flag go as one instanced
// draw in every pass, blended batches far to near, and the picture is the one drawn without batching.
#include "engine/render/frame_plan.h"
#include "render_test_util.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

namespace razebrook
{
namespace
{

constexpr glm::ivec2 SIZE{128, 96};

glm::mat4 placed(glm::vec3 p, glm::vec3 scale)
{
    return glm::scale(glm::translate(glm::mat4(1.0F), p), scale);
}

std::shared_ptr<StandardMaterial> coloured(glm::vec4 c, bool blend = false)
{
    auto m = std::make_shared<StandardMaterial>();
    m->albedo_color = c;
    m->roughness = 0.7F;
    m->alpha_blend = blend;
    return m;
}

// A lit, shadowed yard of boxes in k materials, the last one blended; `shared` gives every box the same
// unit box mesh, else each its own copy (which cannot batch).
RenderFrame yard_of_boxes(int k, bool shared)
{
    RenderFrame f;
    f.size = SIZE;
    const glm::mat4 lens =
        glm::inverse(glm::lookAt(glm::vec3(0, 7, 12), glm::vec3(0, 0, 0), glm::vec3(0, 1, 0)));
    f.camera = CameraView::perspective(lens, 60.0F, true, 0.05F, 200.0F, SIZE);
    auto env = std::make_shared<Environment>();
    env->ambient_color = glm::vec3(0.4F);
    f.environment = env;
    DirectionalLight sun;
    sun.direction = glm::normalize(glm::vec3(-0.4F, -1.0F, -0.3F));
    sun.energy = 2.0F;
    sun.shadow = true;
    sun.shadow_max_distance_m = 45.0F;
    f.sun = sun;
    f.settings.shadow_size_px = 1024;
    const std::shared_ptr<Mesh> unit = Mesh::box(glm::vec3(1.0F));
    std::vector<std::shared_ptr<StandardMaterial>> mats;
    for (int m = 0; m < k; ++m)
    {
        const float t = static_cast<float>(m) / static_cast<float>(k);
        mats.push_back(
            coloured({0.3F + 0.6F * t, 0.8F - 0.5F * t, 0.4F, m == k - 1 ? 0.5F : 1.0F}, m == k - 1));
    }
    f.meshes.push_back(MeshDraw{Mesh::plane(glm::vec2(30.0F)), coloured({0.6F, 0.6F, 0.55F, 1.0F}),
                                glm::mat4(1.0F), false, 1});
    for (int i = 0; i < 36; ++i)
    {
        const glm::vec3 at(-5.0F + static_cast<float>(i % 6) * 2.0F, 0.5F,
                           -5.0F + static_cast<float>(i / 6) * 2.0F);
        const glm::vec3 size(0.6F + 0.1F * static_cast<float>(i % 3), 1.0F + 0.2F * static_cast<float>(i % 4),
                             0.8F);
        const std::shared_ptr<Mesh> mesh = shared ? unit : Mesh::box(glm::vec3(1.0F));
        const int m = i % k;
        f.meshes.push_back(MeshDraw{mesh, mats[static_cast<std::size_t>(m)],
                                    placed(at + glm::vec3(0, size.y * 0.5F - 0.5F, 0), size), m != k - 1, 1});
    }
    return f;
}

TEST(DrawBatching, BoxesOfKMaterialsCostKDrawsInEachPass)
{
    for (const int k : {1, 2, 3, 5})
    {
        SCOPED_TRACE(k);
        const RenderFrame f = yard_of_boxes(k, true);
        const FramePlan plan = plan_frame(f);
        // The ground and one batch per material.
        EXPECT_EQ(plan.opaque.size() + plan.blended.size(), static_cast<std::size_t>(k) + 1U);
        const FrameStats stats = count_frame(f, plan);
        EXPECT_EQ(stats.draw_calls - stats.shadow_draw_calls, 1 + 1 + k); // background, ground, batches
        for (const ShadowSplit& split : plan.splits)
        {
            // The blended boxes and the ground throw no shadow; the others one batch per material.
            EXPECT_LE(split.casters.size(), static_cast<std::size_t>(k > 1 ? k - 1 : 0));
        }
        const FramePlan apart = plan_frame(yard_of_boxes(k, false));
        EXPECT_EQ(apart.opaque.size() + apart.blended.size(), 37U);
        EXPECT_EQ(stats.visible_instances, count_frame(yard_of_boxes(k, false), apart).visible_instances);
    }
}

TEST(DrawBatching, ABlendedBatchDrawsFarToNearAndSortsByItsFarthest)
{
    RenderFrame f;
    f.size = {100, 100};
    f.camera = CameraView::perspective(glm::translate(glm::mat4(1.0F), glm::vec3(0, 0, 10)), 60.0F, true,
                                       0.1F, 100.0F, f.size);
    const auto quad = Mesh::quad(glm::vec2(1.0F));
    const auto glass = coloured({1, 1, 1, 0.5F}, true);
    const auto other = coloured({1, 0, 0, 0.5F}, true);
    for (const float z : {-2.0F, -8.0F, 1.0F})
    {
        f.meshes.push_back(
            MeshDraw{quad, glass, glm::translate(glm::mat4(1.0F), glm::vec3(0, 0, z)), true, 1});
    }
    f.meshes.push_back(MeshDraw{quad, other, glm::translate(glm::mat4(1.0F), glm::vec3(0, 1, -4)), true, 1});
    // Another layer or shadow flag is another batch.
    f.meshes.push_back(MeshDraw{quad, glass, glm::translate(glm::mat4(1.0F), glm::vec3(0, 2, 0)), true, 2});
    f.camera->cull_mask = 3;
    f.meshes.push_back(MeshDraw{quad, glass, glm::translate(glm::mat4(1.0F), glm::vec3(0, 3, 0)), false, 1});
    const FramePlan plan = plan_frame(f);
    ASSERT_EQ(plan.blended.size(), 4U);
    EXPECT_EQ(plan.blended[0].instances, (std::vector<int>{1, 0, 2}));
    EXPECT_EQ(plan.blended[0].draw, 1);
    EXPECT_EQ(plan.blended[1].draw, 3);
    EXPECT_TRUE(plan.blended[1].instances.empty());
    EXPECT_EQ(count_frame(f, plan).visible_instances, 6);
}

TEST(DrawBatching, TheBatchedPictureIsTheUnbatchedOneWithinOneLevel)
{
    GlRenderer* r = test::shared_renderer();
    ASSERT_NE(r, nullptr);
    const int k = 3;
    const FrameStats batched = r->render(40, yard_of_boxes(k, true));
    const Image a = r->read_back(40);
    const FrameStats apart = r->render(41, yard_of_boxes(k, false));
    const Image b = r->read_back(41);
    test::save_picture(a, "batched_boxes");
    test::save_picture(b, "unbatched_boxes");
    EXPECT_EQ(batched.draw_calls - batched.shadow_draw_calls, 2 + k);
    EXPECT_EQ(apart.draw_calls - apart.shadow_draw_calls, 2 + 36);
    ASSERT_EQ(a.width(), b.width());
    float worst = 0.0F;
    for (int y = 0; y < a.height(); ++y)
    {
        for (int x = 0; x < a.width(); ++x)
        {
            const glm::vec4 d = glm::abs(a.pixel(x, y) - b.pixel(x, y));
            worst = std::max({worst, d.r, d.g, d.b});
        }
    }
    EXPECT_LE(worst, 1.0F / 255.0F + 1e-6F);
    // Something was drawn: the boxes are not the ground's colour everywhere.
    EXPECT_GT(test::count_pixels(a, [](glm::vec4 c) { return c.r > c.g + 0.1F; }), 20);
}

} // namespace
} // namespace razebrook

// Scene building and counting with no GL context: culling, shadow casters, opaque and blended order,
// instance pools, primitive meshes and the draw-list tessellation.
#include "engine/draw/draw_list.h"
#include "engine/draw/font.h"
#include "engine/draw/text_3d.h"
#include "engine/platform/files.h"
#include "engine/render/canvas_geometry.h"
#include "engine/render/frame_plan.h"
#include "engine/ui/theme.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

namespace razebrook
{
namespace
{

// The lens sits at z = 10 with no turn, so it looks along -z and a point's depth is 10 - z. The 60
// degree field runs across the 100 px width: at z = 0 the view reaches about 5.8 to either side
// (10 * tan 30) and twice that up and down. The culling and sorting results expected below rest on
// these numbers.
RenderFrame looking_down_minus_z()
{
    RenderFrame f;
    f.size = {100, 200};
    f.camera = CameraView::perspective(glm::translate(glm::mat4(1.0F), glm::vec3(0, 0, 10)), 60.0F, true,
                                       0.1F, 100.0F, f.size);
    return f;
}

// The scale applies before the translation, so it shrinks the mesh about its own origin and leaves
// p where it is. A scale of 0 flattens the mesh to a point, which the plan treats as a hidden
// instance.
glm::mat4 at(glm::vec3 p, float scale = 1.0F)
{
    return glm::scale(glm::translate(glm::mat4(1.0F), p), glm::vec3(scale));
}

TEST(FramePlan, InstancesOutsideTheViewOrHiddenOrPastTheVisibleCountAreDropped)
{
    RenderFrame f = looking_down_minus_z();
    auto layer = std::make_shared<MultiMesh>(Mesh::box(), 6, true);
    layer->set_instance_transform(0, at({0, 0, 0}));
    layer->set_instance_transform(1, at({0, 0, 20}));   // behind the lens
    layer->set_instance_transform(2, at({50, 0, 0}));   // far to the right
    layer->set_instance_transform(3, at({1, 1, 0}, 0)); // scaled to nothing: hidden
    layer->set_instance_transform(4, at({-1, 0, 0}));
    layer->set_instance_transform(5, at({0, -1, 0})); // past the visible count
    // Instance 5 lies well inside the view, so the visible count alone has to drop it: with a
    // count of 5, indices 0 to 4 stay eligible.
    layer->set_visible_count(5);
    f.multimeshes.push_back(MultiMeshDraw{layer, nullptr, glm::mat4(1.0F), true, 1});
    const FramePlan plan = plan_frame(f);
    ASSERT_EQ(plan.opaque.size(), 1U);
    // The plan keeps the layer's own instance indices instead of renumbering the survivors. Two
    // boxes of 12 triangles give the 24 below.
    EXPECT_EQ(plan.opaque[0].instances, (std::vector<int>{0, 4}));
    EXPECT_EQ(plan.opaque[0].triangles, 24);
    const FrameStats stats = count_frame(f, plan);
    EXPECT_EQ(stats.objects, 1);
    EXPECT_EQ(stats.visible_instances, 2);
    EXPECT_EQ(stats.draw_calls, 2); // background and the layer
}

TEST(FramePlan, LayersOutsideTheCullMaskAreNotDrawn)
{
    RenderFrame f = looking_down_minus_z();
    f.meshes.push_back(MeshDraw{Mesh::box(), nullptr, glm::mat4(1.0F), true, 2});
    // The last field of a draw holds layer bits that are tested against this mask: 2 & 1 is 0 and
    // drops the box, 2 & 3 is 2 and keeps it.
    f.camera->cull_mask = 1;
    EXPECT_TRUE(plan_frame(f).opaque.empty());
    f.camera->cull_mask = 3;
    EXPECT_EQ(plan_frame(f).opaque.size(), 1U);
}

TEST(FramePlan, BlendedDrawsGoFarToNearAfterTheOpaqueOnes)
{
    RenderFrame f = looking_down_minus_z();
    auto glass = std::make_shared<StandardMaterial>();
    glass->alpha_blend = true;
    // These quads lie at depths 8, 15 and 10, pushed in neither sorted order, so far to near must
    // come out as draws 1, 2, 0.
    for (const float z : {2.0F, -5.0F, 0.0F})
    {
        f.meshes.push_back(MeshDraw{Mesh::quad(), glass, at({0, 0, z}), true, 1});
    }
    f.meshes.push_back(MeshDraw{Mesh::box(), nullptr, glm::mat4(1.0F), true, 1});
    const FramePlan plan = plan_frame(f);
    ASSERT_EQ(plan.opaque.size(), 1U);
    ASSERT_EQ(plan.blended.size(), 3U);
    EXPECT_EQ(plan.blended[0].draw, 1);
    EXPECT_EQ(plan.blended[1].draw, 2);
    EXPECT_EQ(plan.blended[2].draw, 0);
}

TEST(FramePlan, OpaqueDrawsGoNearToFarWithALayerAtItsNearestInstance)
{
    RenderFrame f = looking_down_minus_z(); // the lens at z = 10
    const auto far_wall = std::make_shared<StandardMaterial>();
    const auto near_wall = std::make_shared<StandardMaterial>();
    f.meshes.push_back(MeshDraw{Mesh::box(), far_wall, at({0, 0, -30}), true, 1});
    f.meshes.push_back(MeshDraw{Mesh::box(), near_wall, at({0, 0, -5}), true, 1});
    // A layer spread from behind the far wall to in front of the near one draws first.
    auto layer = std::make_shared<MultiMesh>(Mesh::box(), 2, false);
    // The layer's instances lie at depths 50 and 10, the walls at 15 and 40. Sorting the layer by
    // its nearest instance puts it first; sorting by the mean depth of 30 would put it between the
    // walls.
    layer->set_instance_transform(0, at({0, 0, -40}));
    layer->set_instance_transform(1, at({1, 0, 0}));
    f.multimeshes.push_back(MultiMeshDraw{layer, nullptr, glm::mat4(1.0F), true, 1});
    const FramePlan plan = plan_frame(f);
    ASSERT_EQ(plan.opaque.size(), 3U);
    EXPECT_EQ(plan.opaque[0].kind, PlanItem::Kind::MULTIMESH);
    // The depth sort orders whole draws. Inside the layer the indices stay ascending, although
    // instance 1 is the nearer one.
    EXPECT_EQ(plan.opaque[0].instances, (std::vector<int>{0, 1}));
    EXPECT_EQ(plan.opaque[1].material, near_wall.get());
    EXPECT_EQ(plan.opaque[2].material, far_wall.get());
}

TEST(FramePlan, ShadowSplitsTakeOnlyCastersAndCoverTheirDepths)
{
    RenderFrame f = looking_down_minus_z();
    DirectionalLight sun;
    sun.shadow = true;
    sun.shadow_splits = 2;
    sun.shadow_max_distance_m = 45.0F;
    sun.direction = glm::normalize(glm::vec3(0.2F, -1.0F, 0.1F));
    f.sun = sun;
    f.settings.shadow_size_px = 2048;
    // Casting can be switched off in two places: on the material, as here, or by the flag on the
    // draw, as for the second box. Draw 0 has neither switched off, so it is the one caster
    // expected.
    auto no_shadow = std::make_shared<StandardMaterial>();
    no_shadow->cast_shadow = false;
    f.meshes.push_back(MeshDraw{Mesh::box(), nullptr, glm::mat4(1.0F), true, 1});
    f.meshes.push_back(MeshDraw{Mesh::box(), nullptr, at({1, 0, 0}), false, 1});
    f.meshes.push_back(MeshDraw{Mesh::box(), no_shadow, at({-1, 0, 0}), true, 1});
    const FramePlan plan = plan_frame(f);
    ASSERT_EQ(plan.splits.size(), 2U);
    EXPECT_EQ(plan.shadow_tile_px, 1024);
    // The last split ends at the sun's own shadow distance, not at the camera's far plane of 100.
    EXPECT_NEAR(plan.splits[1].far_m, 45.0F, 1e-4F);
    EXPECT_LT(plan.splits[0].far_m, plan.splits[1].far_m);
    // Both splits get a tile of the same 1024 px, so the nearer split, which covers less ground,
    // has the finer texels.
    EXPECT_LT(plan.splits[0].texel_world, plan.splits[1].texel_world);
    for (const ShadowSplit& s : plan.splits)
    {
        ASSERT_EQ(s.casters.size(), 1U);
        EXPECT_EQ(s.casters[0].draw, 0);
    }
    // A shadow map size of 0 turns the splits off even though the sun still asks for shadows.
    f.settings.shadow_size_px = 0;
    EXPECT_TRUE(plan_frame(f).splits.empty());
}

TEST(FramePlan, WithoutACameraOnlyTheTwoDLayersCount)
{
    RenderFrame f;
    f.size = {64, 64};
    f.meshes.push_back(MeshDraw{Mesh::box(), nullptr, glm::mat4(1.0F), true, 1});
    auto list = std::make_shared<DrawList>();
    list->rect({0, 0}, {10, 10}, {1, 0, 0, 1});
    f.canvas.push_back(CanvasDraw{list, glm::mat3(1.0F), 0});
    const FramePlan plan = plan_frame(f);
    EXPECT_FALSE(plan.has_3d);
    const FrameStats stats = count_frame(f, plan);
    EXPECT_EQ(stats.objects, 0);
    EXPECT_EQ(stats.draw_calls, 1);
    // A bare rectangle needs two triangles. The tessellation is expected to add to that, and the
    // test pins no exact number.
    EXPECT_GT(stats.primitives, 2);
}

// The rectangle and the disc share one batch because neither has a texture or a clip. The texture
// starts the second batch, and the clipped rectangle, untextured again, starts the third.
TEST(CanvasGeometry, BatchesBreakOnTextureAndClipAndTrianglesStayInsideTheirShapes)
{
    DrawList list;
    list.rect({10, 10}, {20, 20}, {1, 0, 0, 1});
    list.circle({50, 50}, 5, {0, 1, 0, 1});
    auto tex = std::make_shared<Texture>(Image(2, 2));
    list.texture(tex, {0, 0}, {4, 4});
    list.push_clip({0, 0}, {8, 8});
    list.rect({0, 0}, {100, 100}, {0, 0, 1, 1});
    list.pop_clip();
    CanvasGeometry g;
    tessellate(list, glm::mat3(1.0F), {100, 100}, g);
    ASSERT_EQ(g.batches.size(), 3U);
    EXPECT_FALSE(g.batches[0].texture);
    EXPECT_EQ(g.batches[1].texture, tex);
    ASSERT_TRUE(g.batches[2].scissor.has_value());
    EXPECT_EQ(*g.batches[2].scissor, glm::ivec4(0, 0, 8, 8));
    for (std::uint32_t i = 0; i < g.batches[0].count; ++i)
    {
        // A batch is a run of vertices: first is its offset in the shared vertex array. The limits
        // allow one pixel beyond each shape, so the 10 to 30 rectangle may reach 9 to 31 and the
        // disc of radius 5 may reach 6.
        const glm::vec2 p = g.vertices[g.batches[0].first + i].position;
        const bool in_rect = p.x >= 9.0F && p.x <= 31.0F && p.y >= 9.0F && p.y <= 31.0F;
        const bool in_disc = glm::distance(p, glm::vec2(50, 50)) <= 6.0F;
        EXPECT_TRUE(in_rect || in_disc) << p.x << "," << p.y;
    }
}

TEST(CanvasGeometry, ConcavePolygonsTriangulateToTheirArea)
{
    // The L covers 3 x 1 plus 1 x 2, an area of 5, and its six points need 6 - 2 = 4 triangles, or
    // 12 indices. Both windings must work. A plain fan from the first point of the reversed list
    // would spill over the notch and sum to 9.
    const std::vector<glm::vec2> l_shape{{0, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 3}, {0, 3}};
    for (const bool reversed : {false, true})
    {
        SCOPED_TRACE(reversed);
        std::vector<glm::vec2> pts = l_shape;
        if (reversed)
        {
            std::reverse(pts.begin(), pts.end());
        }
        const std::vector<std::uint32_t> tris = triangulate(pts);
        ASSERT_EQ(tris.size(), 12U);
        float area = 0.0F;
        for (std::size_t t = 0; t < tris.size(); t += 3)
        {
            const glm::vec2 a = pts[tris[t]];
            const glm::vec2 b = pts[tris[t + 1]];
            const glm::vec2 c = pts[tris[t + 2]];
            // Taking the absolute value per triangle stops overlapping or flipped triangles from
            // cancelling out in the sum.
            area += std::abs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) * 0.5F;
        }
        EXPECT_NEAR(area, 5.0F, 1e-4F);
    }
    EXPECT_TRUE(triangulate({{0, 0}, {1, 1}}).empty());
}

// One primitive with its expected full extents and triangle count. The name is there to label a
// failure.
struct ShapeCase
{
    const char* name;
    std::shared_ptr<Mesh> mesh;
    glm::vec3 size;
    std::int64_t triangles;
};

TEST(Mesh, PrimitiveShapesHaveTheirSizesOutwardNormalsAndFrontFacesOutside)
{
    // The counts follow from the segments: the sphere has 24 around by 14 rows by 2 triangles, the
    // cylinder 16 sides of 2 plus two caps of 16, and the prism 2 ends plus 3 sides of 2. The
    // torus takes inner and outer radii, so it is 2 * 1.05 wide and 1.05 - 0.85 high.
    const ShapeCase cases[] = {
        {"box", Mesh::box({2, 3, 4}), {2, 3, 4}, 12},
        {"plane", Mesh::plane({4, 2}), {4, 0, 2}, 2},
        {"quad", Mesh::quad({2, 1}), {2, 1, 0}, 2},
        {"sphere", Mesh::sphere(0.5F, 1.0F, 24, 14), {1, 1, 1}, 24 * 14 * 2},
        {"torus", Mesh::torus(0.85F, 1.05F, 24, 8), {2.1F, 0.2F, 2.1F}, 24 * 8 * 2},
        {"cylinder", Mesh::cylinder(0.7F, 0.7F, 0.02F, 16), {1.4F, 0.02F, 1.4F}, 16 * 2 + 16 * 2},
        {"prism", Mesh::prism({2, 1, 3}), {2, 1, 3}, 8},
    };
    for (const ShapeCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.mesh->triangle_count(), c.triangles);
        const Aabb b = c.mesh->bounds();
        EXPECT_NEAR(b.size.x, c.size.x, 1e-3F);
        EXPECT_NEAR(b.size.y, c.size.y, 1e-3F);
        EXPECT_NEAR(b.size.z, c.size.z, 1e-3F);
        EXPECT_NEAR(glm::length(b.center()), 0.0F, 1e-3F);
        const MeshSurface& s = c.mesh->surfaces()[0];
        for (std::size_t t = 0; t + 2 < s.indices.size(); t += 3)
        {
            const glm::vec3 p0 = s.positions[s.indices[t]];
            const glm::vec3 p1 = s.positions[s.indices[t + 1]];
            const glm::vec3 p2 = s.positions[s.indices[t + 2]];
            const glm::vec3 face = glm::cross(p1 - p0, p2 - p0);
            if (glm::length(face) < 1e-8F)
            {
                continue; // the poles of a sphere
            }
            // The sum is left unnormalised because the check needs just the sign of the dot
            // product: counter-clockwise winding seen from outside must agree with the stored
            // normals.
            const glm::vec3 n =
                s.normals[s.indices[t]] + s.normals[s.indices[t + 1]] + s.normals[s.indices[t + 2]];
            EXPECT_GT(glm::dot(face, n), 0.0F) << "triangle " << t / 3;
        }
    }
}

TEST(Mesh, MergedStaticPiecesKeepTheirPlacesAndGroupByMaterial)
{
    auto paint = std::make_shared<StandardMaterial>();
    auto trim = std::make_shared<StandardMaterial>();
    const std::vector<Mesh::Placed> pieces = {
        {Mesh::box(), at({2, 0, 0}), paint},
        {Mesh::box({1, 2, 1}), glm::rotate(at({0, 1, 0}), 1.5707964F, glm::vec3(0, 0, 1)), paint},
        {Mesh::plane({4, 4}), glm::mat4(1.0F), trim},
    };
    const auto merged = Mesh::merged(pieces);
    // Three pieces become two surfaces, ordered by the first use of their material.
    ASSERT_EQ(merged->surfaces().size(), 2U);
    EXPECT_EQ(merged->surfaces()[0].material, paint);
    EXPECT_EQ(merged->surfaces()[1].material, trim);
    EXPECT_EQ(merged->triangle_count(), 12 + 12 + 2);
    // The turned 1 x 2 x 1 box lies along x; the bounds hold every piece where it was placed.
    EXPECT_NEAR(merged->bounds().position.x, -2.0F, 1e-4F);
    // The box at x = 2 reaches 2.5, while the 4 x 4 plane sets the lower limit of -2. The turned
    // box spans y from 0.5 to 1.5; if its rotation were lost it would reach 2.
    EXPECT_NEAR(merged->bounds().end().x, 2.5F, 1e-4F);
    EXPECT_NEAR(merged->bounds().end().y, 1.5F, 1e-4F);
    // Normals must take a piece's rotation but not its translation, which would change their
    // length.
    for (const glm::vec3& n : merged->surfaces()[0].normals)
    {
        EXPECT_NEAR(glm::length(n), 1.0F, 1e-4F);
    }
}

TEST(Text3D, WrapsAtTheWidthAndRebuildsOnlyWhenChanged)
{
    const char* path = RAZEBROOK_SOURCE_DIR "/assets/fonts/Barlow/Barlow-Regular.ttf";
    // The font is committed with the game, so failing to load it is a loader fault, not a missing file.
    auto font = Font::load(path);
    ASSERT_NE(font, nullptr) << "the committed font at " << path << " did not load";
    Text3D text;
    text.set_font(font);
    text.set_font_size(36);
    text.set_text("NEXT ROUTE TO THE YARD");
    EXPECT_EQ(text.line_count(), 1);
    const auto first = text.mesh();
    // With nothing changed in between, the same mesh object must come back. Setting the width has
    // to replace it.
    EXPECT_EQ(text.mesh(), first);
    text.set_width(150.0F);
    EXPECT_GT(text.line_count(), 1);
    EXPECT_NE(text.mesh(), first);
    EXPECT_EQ(text.mesh()->triangle_count(), 2 * 18); // every letter but the spaces
    // The wrap width is in font pixels, so it is multiplied by the pixel size to compare with the
    // mesh bounds.
    EXPECT_LE(text.mesh()->bounds().size.x, 150.0F * text.pixel_size() + 1e-4F);
}

TEST(Text3D, ATextWithoutAFaceIsDrawnInTheDefaultFaceOfTheUiFallback)
{
    // The default face is found below the project root, so the root has to be set before the face
    // is asked for. It is a static setting and stays in place after this test.
    Files::set_project_root(RAZEBROOK_SOURCE_DIR);
    const std::shared_ptr<Font> face = Font::default_face();
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->path(), std::string(RAZEBROOK_SOURCE_DIR "/") + Font::DEFAULT_FACE_PATH);
    EXPECT_EQ(Theme::fallback().default_font(), face);
    Text3D text;
    text.set_text("AB");
    // The fallback is used for drawing without being stored: font() stays null while the mesh gets
    // two triangles for each of the two letters.
    EXPECT_EQ(text.font(), nullptr);
    EXPECT_EQ(text.mesh()->triangle_count(), 4);
    EXPECT_EQ(text.line_count(), 1);
    EXPECT_NE(text.atlas(), nullptr);
}

} // namespace
} // namespace razebrook

// Headless render checks on an off-screen GL ES context: small pictures judged by simple image facts.
// Every picture is written to <build>/render_tests/ so a person can look at it.
#include "engine/draw/draw_list.h"
#include "engine/draw/font.h"
#include "engine/draw/gltf_loader.h"
#include "engine/draw/text_3d.h"
#include "engine/platform/log.h"
#include "engine/render/building_kit.h"
#include "engine/render/frame_plan.h"
#include "engine/render/gl_renderer.h"
#include "render_test_util.h"

#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>
#include <numbers>
#include <optional>
#include <sstream>
#include <tiny_gltf.h>

namespace razebrook
{
namespace
{

using test::centroid;
using test::count_pixels;
using test::luminance;
using test::mean_around;
using test::save_picture;
using test::shared_renderer;

// Width by height in pixels. The field of view in frame_at runs across the 96, and the probe
// positions in the tests are derived from this size.
constexpr glm::ivec2 SIZE{96, 128};

// lookAt gives the world-to-camera matrix, while CameraView takes the camera's placement in the
// world, hence the inverse. The up vector is +y, so a view straight up or down would be
// degenerate; the tests that need one shift the eye or target by 0.01 in z.
glm::mat4 look(glm::vec3 eye, glm::vec3 target)
{
    return glm::inverse(glm::lookAt(eye, target, glm::vec3(0, 1, 0)));
}

// The same size goes to the frame and to the camera, since world_to_screen is compared with pixels
// of the picture. Sun, environment and draws are left for the caller to add.
RenderFrame frame_at(glm::vec3 eye, glm::vec3 target, glm::ivec2 size = SIZE)
{
    RenderFrame f;
    f.size = size;
    f.camera = CameraView::perspective(look(eye, target), 60.0F, true, 0.05F, 200.0F, size);
    return f;
}

// Without lighting the albedo reaches the picture directly, so a test can find an object by its
// colour.
std::shared_ptr<StandardMaterial> unshaded(glm::vec4 color = glm::vec4(1.0F))
{
    auto m = std::make_shared<StandardMaterial>();
    m->unshaded = true;
    m->albedo_color = color;
    return m;
}

glm::mat4 at(glm::vec3 p, glm::vec3 scale = glm::vec3(1.0F))
{
    return glm::scale(glm::translate(glm::mat4(1.0F), p), scale);
}

// These three tests need one strong channel and two weak ones, so white, yellow, grey and black
// pixels match none of them.
bool reddish(glm::vec4 c) { return c.r > 0.5F && c.g < 0.3F && c.b < 0.3F; }
bool greenish(glm::vec4 c) { return c.g > 0.5F && c.r < 0.3F && c.b < 0.3F; }
bool bluish(glm::vec4 c) { return c.b > 0.5F && c.r < 0.3F && c.g < 0.3F; }

// Returns the first font that exists, trying the one in the source tree before the system ones. An
// empty string means there is none, and callers then skip their text checks.
std::string font_path()
{
    for (const char* p : {RAZEBROOK_SOURCE_DIR "/assets/fonts/Oswald/Oswald-Bold.ttf",
                          "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
                          "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"})
    {
        if (std::filesystem::exists(p))
        {
            return p;
        }
    }
    return "";
}

TEST(GlRenderer, InstancedBoxesAppearWhereTheCameraProjectsThem)
{
    GlRenderer* r = shared_renderer();
    ASSERT_NE(r, nullptr);
    RenderFrame f = frame_at({0, 0, 5}, {0, 0, 0});
    // Quads facing the lens project affinely, so their drawn centroid is the projected centre.
    auto layer = std::make_shared<MultiMesh>(Mesh::quad(glm::vec2(0.5F)), 3, true);
    // The three places differ in depth as well as position, so a wrong perspective divide would
    // move the centroids away from the projected points.
    const glm::vec3 places[3] = {{-0.9F, 0.6F, 0.0F}, {0.7F, -0.8F, -1.0F}, {0.1F, 1.4F, 0.8F}};
    const glm::vec4 colors[3] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
    for (int i = 0; i < 3; ++i)
    {
        layer->set_instance_transform(i, at(places[i]));
        layer->set_instance_color(i, colors[i]);
    }
    f.multimeshes.push_back(MultiMeshDraw{layer, unshaded(), glm::mat4(1.0F), true, 1});
    // The first argument picks the viewport, and read_back must be given the same number to fetch
    // this picture.
    const FrameStats stats = r->render(1, f);
    const Image image = r->read_back(1);
    save_picture(image, "instanced_boxes");
    ASSERT_EQ(image.width(), SIZE.x);
    ASSERT_EQ(image.height(), SIZE.y);
    const std::function<bool(glm::vec4)> tests[3] = {reddish, greenish, bluish};
    // Both positions are optional: a colour may be absent from the picture and a point may have no
    // screen position. The asserts therefore come before the dereferences.
    for (int i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(i);
        const auto drawn = centroid(image, tests[i]);
        const auto projected = f.camera->world_to_screen(places[i]);
        ASSERT_TRUE(drawn.has_value());
        ASSERT_TRUE(projected.has_value());
        EXPECT_NEAR(drawn->x, projected->x, 1.0F);
        EXPECT_NEAR(drawn->y, projected->y, 1.0F);
    }
    EXPECT_EQ(stats.visible_instances, 3);
    EXPECT_EQ(stats.objects, 1);
}

// A frame plus the ground point where the box's shadow is expected. The sun falls at 45 degrees
// toward +x, so the box centre at height 1.5 lands at x = 1.5. The box spans 1 to 2 in height and
// 0.5 to either side, so its shadow covers x from 0.5 to 2.5 and the point is in the middle.
struct ShadowScene
{
    RenderFrame frame;
    glm::vec3 shadow_point{1.5F, 0.0F, 0.0F};
};

// The flag changes the sun's shadow setting and nothing else, so a difference between the two
// pictures comes from the shadow alone.
ShadowScene shadow_scene(bool shadows)
{
    ShadowScene s;
    s.frame = frame_at({0, 6, 8}, {0.5F, 0, 0});
    auto ground = std::make_shared<StandardMaterial>();
    ground->albedo_color = glm::vec4(0.8F, 0.8F, 0.8F, 1.0F);
    s.frame.meshes.push_back(MeshDraw{Mesh::plane(glm::vec2(20.0F)), ground, glm::mat4(1.0F), true, 1});
    s.frame.meshes.push_back(MeshDraw{Mesh::box(), ground, at({0, 1.5F, 0}), true, 1});
    DirectionalLight sun;
    sun.direction = glm::normalize(glm::vec3(1, -1, 0));
    sun.energy = 2.0F;
    sun.shadow = shadows;
    sun.shadow_max_distance_m = 40.0F;
    s.frame.sun = sun;
    auto env = std::make_shared<Environment>();
    // A little ambient light keeps the shadowed ground above black, so the test can compare
    // brightness as a ratio.
    env->ambient_color = glm::vec3(0.1F);
    s.frame.environment = env;
    s.frame.settings.shadow_size_px = 1024;
    return s;
}

TEST(GlRenderer, TexturesUploadedMidDrawLeaveTheFirstFrameLikeTheNext)
{
    GlRenderer* r = shared_renderer();
    ASSERT_NE(r, nullptr);
    // A red albedo and a blue normal map, both new to the renderer: uploading the normal map must not take
    // the albedo's place for the draw that uploads it.
    Image red(4, 4);
    red.fill({1.0F, 0.0F, 0.0F, 1.0F});
    Image flat(4, 4);
    // As a normal map, (0.5, 0.5, 1) decodes to (0, 0, 1), a surface with no bumps.
    flat.fill({0.5F, 0.5F, 1.0F, 1.0F});
    auto m = unshaded();
    m->albedo_texture = Texture::from_image(red);
    m->normal_texture = Texture::from_image(flat);
    // A normal map holds directions, not colours, so sRGB decoding would bend the neutral 0.5 away
    // from zero. The flag is set before the first render, which is when the texture is uploaded.
    m->normal_texture->srgb = false;
    // The eye is 0.01 off the vertical so that the downward view is not parallel to the up vector
    // of lookAt.
    RenderFrame f = frame_at({0, 3, 0.01F}, {0, 0, 0});
    f.meshes.push_back(MeshDraw{Mesh::plane(glm::vec2(20.0F)), m, glm::mat4(1.0F), false, 1});
    r->render(7, f);
    const Image first = r->read_back(7);
    r->render(7, f);
    const Image second = r->read_back(7);
    // If the normal map had replaced the albedo during its upload, the centre would show its
    // bluish colour in the first frame and red in the next.
    EXPECT_TRUE(reddish(first.pixel(SIZE.x / 2, SIZE.y / 2)));
    EXPECT_EQ(first, second);
}

TEST(GlRenderer, ShadowDarkensTheGroundUnderABox)
{
    GlRenderer* r = shared_renderer();
    ASSERT_NE(r, nullptr);
    ShadowScene lit = shadow_scene(false);
    ShadowScene shaded = shadow_scene(true);
    r->render(2, lit.frame);
    // Both renders go to viewport 2, so the first picture has to be read before the second render
    // replaces it.
    const Image without = r->read_back(2);
    const FrameStats stats = r->render(2, shaded.frame);
    const Image with = r->read_back(2);
    save_picture(with, "shadow");
    const glm::vec2 p = *shaded.frame.camera->world_to_screen(shaded.shadow_point);
    // The second probe lies at x = -3, on the side the sun comes from. The shadow falls toward +x,
    // so turning shadows on must leave this point nearly unchanged. That rules out a shadow pass
    // that simply darkens the whole ground.
    const glm::vec2 far_p = *shaded.frame.camera->world_to_screen({-3.0F, 0.0F, 2.0F});
    const float dark = luminance(mean_around(with, static_cast<int>(p.x), static_cast<int>(p.y)));
    const float bright = luminance(mean_around(without, static_cast<int>(p.x), static_cast<int>(p.y)));
    EXPECT_LT(dark, bright * 0.6F);
    const float elsewhere_with =
        luminance(mean_around(with, static_cast<int>(far_p.x), static_cast<int>(far_p.y)));
    const float elsewhere_without =
        luminance(mean_around(without, static_cast<int>(far_p.x), static_cast<int>(far_p.y)));
    EXPECT_NEAR(elsewhere_with, elsewhere_without, 0.05F);
    EXPECT_GT(stats.shadow_draw_calls, 0);
}

TEST(GlRenderer, FogTintsFarObjectsButNotNearOnesNorTheSky)
{
    GlRenderer* r = shared_renderer();
    ASSERT_NE(r, nullptr);
    RenderFrame f = frame_at({0, 0, 5}, {0, 0, 0});
    auto env = std::make_shared<Environment>();
    env->background_color = glm::vec3(0, 0, 1);
    env->fog_enabled = true;
    env->fog_color = glm::vec3(1, 0, 0);
    env->fog_begin_m = 4.0F;
    env->fog_end_m = 20.0F;
    f.environment = env;
    auto white = unshaded();
    // The lens is at z = 5, so this box is centred 2 m away, nearer than the fog start of 4 m, and
    // must stay white. The front of the large box below is 31 m away, past the fog end of 20 m,
    // and must take the full fog colour.
    f.meshes.push_back(MeshDraw{Mesh::box(glm::vec3(0.5F)), white, at({-0.4F, 0, 3.0F}), true, 1});
    f.meshes.push_back(MeshDraw{Mesh::box(glm::vec3(8.0F)), white, at({6.0F, 0, -30.0F}), true, 1});
    r->render(3, f);
    const Image image = r->read_back(3);
    save_picture(image, "fog");
    const glm::vec2 near_p = *f.camera->world_to_screen({-0.4F, 0, 3.0F});
    const glm::vec2 far_p = *f.camera->world_to_screen({6.0F, 0, -30.0F});
    const glm::vec4 near_c = mean_around(image, static_cast<int>(near_p.x), static_cast<int>(near_p.y));
    const glm::vec4 far_c = mean_around(image, static_cast<int>(far_p.x), static_cast<int>(far_p.y));
    EXPECT_GT(near_c.g, 0.9F);
    EXPECT_TRUE(reddish(far_c)) << far_c.r << " " << far_c.g << " " << far_c.b;
    // The corner pixel shows bare background. It has to stay blue, so the fog must not be applied
    // to the sky.
    EXPECT_TRUE(bluish(mean_around(image, 5, 5)));
}

TEST(GlRenderer, PanoramaSkyFillsTheBackgroundTurnedByItsYaw)
{
    GlRenderer* r = shared_renderer();
    ASSERT_NE(r, nullptr);
    // Upper half: red toward +x (u < 0.5), blue toward -x; lower half green.
    Image pano(64, 32, Image::Format::RGBAF);
    for (int y = 0; y < 32; ++y)
    {
        for (int x = 0; x < 64; ++x)
        {
            // Row 0 is the top of the image, so rows 16 and up form the lower half. The channels
            // are kept apart by wide margins so that filtering and colour conversion do not upset
            // the colour tests.
            const glm::vec4 c = y >= 16  ? glm::vec4(0.05F, 0.7F, 0.05F, 1)
                                : x < 32 ? glm::vec4(0.8F, 0.05F, 0.05F, 1)
                                         : glm::vec4(0.05F, 0.05F, 0.8F, 1);
            pano.set_pixel(x, y, c);
        }
    }
    const std::string path = std::string(RAZEBROOK_BUILD_DIR) + "/render_tests/test_sky.exr";
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    // The sky goes through an EXR file on disk, so saving and loading float images are exercised
    // along with the drawing.
    ASSERT_EQ(pano.save_exr(path), ImageStatus::OK);
    ImageStatus status = ImageStatus::OK;
    auto sky = Texture::load(path, &status);
    ASSERT_EQ(status, ImageStatus::OK);
    ASSERT_TRUE(sky);
    auto env = std::make_shared<Environment>();
    env->background = Environment::Background::SKY;
    env->sky = sky;
    // Looking toward -z puts +x on the right, so red is expected there and blue on the left. The
    // view tilts up by about 11 degrees and reaches about 38 degrees below its centre (tan 30 *
    // 128 / 96 = 0.77), so the lowest rows see some 26 degrees under the horizon, where the
    // panorama is green.
    RenderFrame f = frame_at({0, 0, 0}, {0, 0.2F, -1});
    f.environment = env;
    r->render(4, f);
    const Image plain = r->read_back(4);
    save_picture(plain, "sky");
    EXPECT_TRUE(reddish(mean_around(plain, SIZE.x * 3 / 4, SIZE.y / 4)));
    EXPECT_TRUE(bluish(mean_around(plain, SIZE.x / 4, SIZE.y / 4)));
    EXPECT_TRUE(greenish(mean_around(plain, SIZE.x / 2, SIZE.y - 4)));
    // The frame shares this environment, so the change takes effect at the next render. A half
    // turn swaps the two sides whichever way the yaw runs.
    env->sky_yaw_rad = std::numbers::pi_v<float>;
    r->render(4, f);
    const Image turned = r->read_back(4);
    save_picture(turned, "sky_turned");
    EXPECT_TRUE(bluish(mean_around(turned, SIZE.x * 3 / 4, SIZE.y / 4)));
    EXPECT_TRUE(reddish(mean_around(turned, SIZE.x / 4, SIZE.y / 4)));
}

// Builds a small model in memory and returns it as binary glTF. The buffer is filled first, then
// views and accessors describe its parts, then mesh, material, nodes and scene refer to one
// another by index. Those references are plain numbers, so an entry may name one that is added
// later, as the primitive does with material 0.
std::vector<std::uint8_t> write_test_glb()
{
    tinygltf::Model m;
    // A yellow quad one metre wide in the XY plane, under a parent node moved up by 1.
    const float positions[] = {-0.5F, -0.5F, 0, 0.5F, -0.5F, 0, 0.5F, 0.5F, 0, -0.5F, 0.5F, 0};
    const float colors[] = {1, 1, 0, 1, 1, 1, 0, 1, 1, 1, 0, 1, 1, 1, 0, 1};
    const std::uint16_t indices[] = {0, 1, 2, 0, 2, 3};
    tinygltf::Buffer buffer;
    constexpr std::size_t p_off = 0;
    constexpr std::size_t c_off = p_off + sizeof(positions);
    constexpr std::size_t i_off = c_off + sizeof(colors);
    // The three blocks lie end to end: 48 bytes of positions, 64 of colours and 12 of indices, at
    // offsets 0, 48 and 112. With the 4 extra zero bytes the buffer holds 128. Putting the floats
    // before the 16-bit indices keeps every block aligned to its component size.
    buffer.data.assign(i_off + sizeof(indices) + 4U, 0);
    std::memcpy(buffer.data.data() + p_off, positions, sizeof(positions));
    std::memcpy(buffer.data.data() + c_off, colors, sizeof(colors));
    std::memcpy(buffer.data.data() + i_off, indices, sizeof(indices));
    m.buffers.push_back(buffer);
    // Appends a view of the single buffer and returns its index, which is what an accessor stores.
    // The accessor helper below follows the same pattern.
    auto view = [&m](std::size_t offset, std::size_t length, int target)
    {
        tinygltf::BufferView v;
        v.buffer = 0;
        v.byteOffset = offset;
        v.byteLength = length;
        v.target = target;
        m.bufferViews.push_back(v);
        return static_cast<int>(m.bufferViews.size() - 1);
    };
    auto accessor = [&m](int view_index, int component, int type, std::size_t count)
    {
        tinygltf::Accessor a;
        a.bufferView = view_index;
        a.componentType = component;
        a.type = type;
        a.count = count;
        m.accessors.push_back(a);
        return static_cast<int>(m.accessors.size() - 1);
    };
    const int pa = accessor(view(p_off, sizeof(positions), TINYGLTF_TARGET_ARRAY_BUFFER),
                            TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC3, 4);
    // glTF requires the minimum and maximum for positions. back() is the position accessor at this
    // moment, so these two lines must run before the next accessor is added.
    m.accessors.back().minValues = {-0.5, -0.5, 0};
    m.accessors.back().maxValues = {0.5, 0.5, 0};
    const int ca = accessor(view(c_off, sizeof(colors), TINYGLTF_TARGET_ARRAY_BUFFER),
                            TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC4, 4);
    const int ia = accessor(view(i_off, sizeof(indices), TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER),
                            TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT, TINYGLTF_TYPE_SCALAR, 6);
    tinygltf::Primitive prim;
    prim.attributes["POSITION"] = pa;
    prim.attributes["COLOR_0"] = ca;
    prim.indices = ia;
    prim.mode = TINYGLTF_MODE_TRIANGLES;
    prim.material = 0;
    tinygltf::Mesh mesh;
    mesh.primitives.push_back(prim);
    m.meshes.push_back(mesh);
    tinygltf::Material mat;
    // The base colour is white, so the yellow expected in the picture can come only from the
    // vertex colours.
    mat.pbrMetallicRoughness.baseColorFactor = {1, 1, 1, 1};
    m.materials.push_back(mat);
    tinygltf::Node parent;
    parent.name = "Parent";
    parent.translation = {0, 1, 0};
    // The parent is node 0 and raises its child by 1; the child is node 1, holds the mesh and
    // moves 0.5 along x. Together they put the quad's centre at (0.5, 1, 0).
    parent.children = {1};
    tinygltf::Node child;
    child.name = "Quad";
    child.mesh = 0;
    child.translation = {0.5, 0, 0};
    m.nodes = {parent, child};
    tinygltf::Scene scene;
    scene.nodes = {0};
    m.scenes.push_back(scene);
    m.defaultScene = 0;
    m.asset.version = "2.0";
    tinygltf::TinyGLTF writer;
    std::stringstream out;
    // The last two arguments turn pretty printing off and binary output on, giving a GLB instead
    // of JSON text.
    writer.WriteGltfSceneToStream(&m, out, false, true);
    const std::string s = out.str();
    // The bytes are copied through iterators, so zero bytes inside the binary data do not cut it
    // short.
    return std::vector<std::uint8_t>(s.begin(), s.end());
}

TEST(GlRenderer, GltfModelWrittenByTheTestLoadsAndDraws)
{
    GlRenderer* r = shared_renderer();
    ASSERT_NE(r, nullptr);
    const std::vector<std::uint8_t> bytes = write_test_glb();
    const std::string path = std::string(RAZEBROOK_BUILD_DIR) + "/render_tests/test_model.glb";
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    {
        // The inner block closes the stream, which flushes the file before load_glb opens it.
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    GltfModel model;
    ASSERT_EQ(load_glb(path, model), GltfStatus::OK);
    ASSERT_EQ(model.nodes.size(), 2U);
    // Node 1 is a child and must not be listed as a root as well.
    ASSERT_EQ(model.roots, std::vector<int>{0});
    EXPECT_EQ(model.nodes[0].children, std::vector<int>{1});
    EXPECT_EQ(model.nodes[1].name, "Quad");
    // The bounds include the node transforms: the quad spans -0.5 to 0.5 in its own space, and the
    // moves of 0.5 and 1 turn that into x from 0 to 1 and y from 0.5 to 1.5.
    EXPECT_NEAR(model.bounds.position.x, 0.0F, 1e-5F);
    EXPECT_NEAR(model.bounds.position.y, 0.5F, 1e-5F);
    EXPECT_NEAR(model.bounds.size.x, 1.0F, 1e-5F);
    ASSERT_EQ(model.meshes.size(), 1U);
    ASSERT_FALSE(model.meshes[0]->surfaces()[0].colors.empty());

    RenderFrame f = frame_at({0.5F, 1.0F, 3.0F}, {0.5F, 1.0F, 0.0F});
    auto env = std::make_shared<Environment>();
    env->ambient_color = glm::vec3(1.0F);
    f.environment = env;
    // Node 1's global transform includes the parent's move. Its local transform alone would draw
    // the quad one metre too low for this camera, which looks straight at (0.5, 1, 0).
    f.meshes.push_back(MeshDraw{model.meshes[0], nullptr, model.global_transform(1), true, 1});
    r->render(5, f);
    const Image image = r->read_back(5);
    save_picture(image, "gltf");
    const glm::vec4 c = mean_around(image, SIZE.x / 2, SIZE.y / 2);
    EXPECT_GT(c.r, 0.5F);
    EXPECT_GT(c.g, 0.5F);
    EXPECT_LT(c.b, 0.2F);
    GltfModel broken;
    // Four bytes cannot even hold a GLB header, so the loader must report malformed data, while a
    // path with no file behind it has its own status.
    EXPECT_EQ(load_glb_memory({1, 2, 3, 4}, broken), GltfStatus::MALFORMED);
    EXPECT_EQ(load_glb(path + ".missing", broken), GltfStatus::MISSING);
}

TEST(GlRenderer, TextDrawsAndCanShowThroughWhatIsInFront)
{
    GlRenderer* r = shared_renderer();
    ASSERT_NE(r, nullptr);
    const std::string path = font_path();
    if (path.empty())
    {
        GTEST_SKIP() << "no font file on this machine";
    }
    auto font = Font::load(path);
    ASSERT_TRUE(font);
    auto text = std::make_shared<Text3D>();
    text->set_font(font);
    text->set_text("HI\nTEXT");
    text->set_font_size(48);
    text->set_pixel_size(0.01F);
    text->set_outline_size(6);
    text->modulate = glm::vec4(0, 1, 0, 1);
    EXPECT_EQ(text->line_count(), 2);
    RenderFrame f = frame_at({0, 0, 3}, {0, 0, 0});
    f.texts.push_back(TextDraw{text, glm::mat4(1.0F), 1});
    r->render(6, f);
    const Image image = r->read_back(6);
    save_picture(image, "text_3d");
    // This count is the yardstick for the later pictures. Comparing shares of it keeps the test
    // independent of the font that font_path found.
    const int shown = count_pixels(image, greenish);
    EXPECT_GT(shown, 60);
    // A box in front hides depth-tested text, but not text drawn without the depth test.
    f.meshes.push_back(MeshDraw{Mesh::box(glm::vec3(3.0F, 3.0F, 0.1F)),
                                unshaded(glm::vec4(0.2F, 0.2F, 0.2F, 1)), at({0, 0, 1}), true, 1});
    r->render(6, f);
    EXPECT_LT(count_pixels(r->read_back(6), greenish), shown / 10);
    // The frame shares the text object, so switching its depth test needs no new TextDraw. The box
    // stays in the frame and is still nearer to the lens.
    text->depth_test = false;
    r->render(6, f);
    const Image over = r->read_back(6);
    save_picture(over, "text_3d_over");
    EXPECT_GT(count_pixels(over, greenish), shown / 2);
}

TEST(GlRenderer, AlphaBlendedQuadMixesWithWhatIsBehind)
{
    GlRenderer* r = shared_renderer();
    ASSERT_NE(r, nullptr);
    RenderFrame f = frame_at({0, 0, 3}, {0, 0, 0});
    auto env = std::make_shared<Environment>();
    env->background_color = glm::vec3(0, 0, 1);
    f.environment = env;
    auto glass = unshaded(glm::vec4(1, 0, 0, 0.5F));
    glass->alpha_blend = true;
    f.meshes.push_back(MeshDraw{Mesh::quad(glm::vec2(1.0F)), glass, glm::mat4(1.0F), true, 1});
    r->render(7, f);
    const Image image = r->read_back(7);
    save_picture(image, "alpha_blend");
    const glm::vec4 c = mean_around(image, SIZE.x / 2, SIZE.y / 2);
    // Half of red over blue gives 0.5 in both channels, so the mix is expected in the values that
    // are read back. Mixing in linear light and then encoding to sRGB would give about 0.74, well
    // outside the tolerance.
    EXPECT_NEAR(c.r, 0.5F, 0.06F);
    EXPECT_NEAR(c.b, 0.5F, 0.06F);
    EXPECT_LT(c.g, 0.05F);
}

TEST(GlRenderer, RenderScaleKeepsThePictureSizeAndPlaceButSoftensEdges)
{
    GlRenderer* r = shared_renderer();
    ASSERT_NE(r, nullptr);
    // Builds the same scene at a given scale. The quad is turned by 0.4 rad so that its edges
    // cross the pixel grid at a slant, where softening shows.
    auto make = [](float scale)
    {
        RenderFrame f = frame_at({0, 0, 4}, {0, 0, 0});
        f.settings.scale_3d = scale;
        f.meshes.push_back(MeshDraw{Mesh::quad(glm::vec2(1.2F)), unshaded(glm::vec4(1, 0, 0, 1)),
                                    glm::rotate(glm::mat4(1.0F), 0.4F, glm::vec3(0, 0, 1)), true, 1});
        return f;
    };
    const RenderFrame full = make(1.0F);
    r->render(8, full);
    const Image sharp = r->read_back(8);
    // At a quarter scale the 3D scene covers 24 x 32 pixels and is stretched to 96 x 128, so the
    // size read back must not change. Two pixels of drift are allowed, half the width of one
    // stretched pixel.
    r->render(8, make(0.25F));
    const Image soft = r->read_back(8);
    save_picture(soft, "render_scale_quarter");
    ASSERT_EQ(soft.width(), SIZE.x);
    ASSERT_EQ(soft.height(), SIZE.y);
    const auto c_sharp = centroid(sharp, [](glm::vec4 c) { return c.r > 0.5F; });
    const auto c_soft = centroid(soft, [](glm::vec4 c) { return c.r > 0.5F; });
    ASSERT_TRUE(c_sharp && c_soft);
    EXPECT_NEAR(c_sharp->x, c_soft->x, 2.0F);
    EXPECT_NEAR(c_sharp->y, c_soft->y, 2.0F);
    // Counts pixels that are neither background nor full red, which are the blurred edge pixels.
    auto partial = [](glm::vec4 c) { return c.r > 0.1F && c.r < 0.9F; };
    EXPECT_GT(count_pixels(soft, partial), count_pixels(sharp, partial) * 2);
}

TEST(GlRenderer, MultisamplingSmoothsEdgesAtTheSameSize)
{
    GlRenderer* r = shared_renderer();
    ASSERT_NE(r, nullptr);
    RenderFrame f = frame_at({0, 0, 4}, {0, 0, 0});
    f.meshes.push_back(MeshDraw{Mesh::quad(glm::vec2(1.2F)), unshaded(glm::vec4(1, 0, 0, 1)),
                                glm::rotate(glm::mat4(1.0F), 0.4F, glm::vec3(0, 0, 1)), true, 1});
    r->render(9, f);
    const Image hard = r->read_back(9);
    // The second render keeps viewport 9 and its size and changes just the sample count, so the
    // renderer has to notice that setting between frames.
    f.settings.msaa_samples = 4;
    r->render(9, f);
    const Image smooth = r->read_back(9);
    save_picture(smooth, "msaa");
    auto partial = [](glm::vec4 c) { return c.r > 0.1F && c.r < 0.9F; };
    // With a single sample a pixel is either inside the quad or not, so in-between values cannot
    // occur. With four samples an edge pixel can be partly covered. The quad is about 25 px wide,
    // so its outline of roughly 100 px leaves ample room above the limit of 20.
    EXPECT_EQ(count_pixels(hard, partial), 0);
    EXPECT_GT(count_pixels(smooth, partial), 20);
}

TEST(GlRenderer, DrawListDrawsEveryCommandKind)
{
    GlRenderer* r = shared_renderer();
    ASSERT_NE(r, nullptr);
    auto list = std::make_shared<DrawList>();
    // The panel covers x from 4 to 44 and y from 4 to 28. Pixel (24, 5) lies in the 2 px border.
    // Pixel (4, 4) lies more than 10 px from the corner arc's centre at (12, 12), beyond the
    // radius of 8, and stays clear.
    DrawRect panel;
    panel.position = {4, 4};
    panel.size = {40, 24};
    panel.fill = {1, 0, 0, 1};
    panel.radius = Corners::all(8.0F);
    panel.border = Sides::all(2.0F);
    panel.border_color = {1, 1, 1, 1};
    list->add(panel);
    list->circle({100, 16}, 10, {0, 1, 0, 1});
    list->ring({24, 64}, 14, 3.0F, {0, 0, 1, 1});
    list->polygon({{60, 50}, {90, 50}, {90, 60}, {70, 60}, {70, 80}, {60, 80}}, {1, 1, 0, 1});
    list->polyline({{4, 110}, {60, 110}}, {1, 0, 1, 1}, 3.0F);
    Image checker(2, 2);
    checker.set_pixel(0, 0, {1, 0, 0, 1});
    checker.set_pixel(1, 0, {0, 1, 0, 1});
    checker.set_pixel(0, 1, {0, 0, 1, 1});
    checker.set_pixel(1, 1, {1, 1, 1, 1});
    auto tex = std::make_shared<Texture>(checker);
    // With nearest filtering and no mipmaps the 2 x 2 image drawn at 16 x 16 becomes four flat 8
    // px blocks. Pixel (73, 103) then reads the first texel exactly, and (83, 113) the last.
    tex->filter_linear = false;
    tex->mipmaps = false;
    list->texture(tex, {70, 100}, {16, 16});
    // The clip lets rows 92 to 95 through, while the rectangle covers rows 86 to 99. Row 93 must
    // be painted and row 89 must not, although both lie inside the rectangle.
    list->push_clip({0, 92}, {64, 4});
    list->rect({0, 86}, {64, 14}, {0, 1, 1, 1});
    list->pop_clip();
    // A 10 px square turned by 45 degrees about its centre reaches 7.07 px from it, so its tip
    // rises from y = 65 to about 62.9. Pixel (110, 64) becomes covered and the old corner at (105,
    // 65) is left empty.
    list->push_transform(Transform2D::rotation_about(std::numbers::pi_v<float> / 4.0F, {110, 70}));
    list->rect({105, 65}, {10, 10}, {1, 0.5F, 0, 1});
    list->pop_transform();
    const std::string path = font_path();
    std::shared_ptr<Font> font = path.empty() ? nullptr : Font::load(path);
    // Without a font the glyph run and its check are left out, and the rest of the test still
    // runs.
    if (font)
    {
        DrawGlyphRun run;
        run.font = font;
        run.size_px = 20;
        run.outline_px = 2;
        run.origin = {96, 124};
        run.color = {1, 1, 1, 1};
        float pen = 0.0F;
        // Glyph positions are offsets from the run's origin. The pen adds up the advances, so "g"
        // starts where "A" ends.
        for (const char32_t c : std::u32string(U"Ag"))
        {
            const float advance = font->advance(c, 20);
            run.glyphs.push_back(RunGlyph{c, {pen, 0.0F}, advance});
            pen += advance;
        }
        list->add(run);
    }
    // The frame has no camera, so nothing but the 2D list is drawn and the object count must be 0.
    RenderFrame f;
    f.size = {128, 128};
    f.canvas.push_back(CanvasDraw{list, glm::mat3(1.0F), 0});
    const FrameStats stats = r->render(10, f);
    const Image image = r->read_back(10);
    save_picture(image, "draw_list");
    // Compares one pixel by its distance in RGB and ignores alpha. The 0.2 tolerance absorbs
    // rounding while still telling the colours used here apart.
    auto is = [&image](int x, int y, glm::vec3 want)
    {
        const glm::vec4 c = image.pixel(x, y);
        return glm::length(glm::vec3(c) - want) < 0.2F;
    };
    EXPECT_TRUE(is(24, 16, {1, 0, 0}));     // rectangle fill
    EXPECT_TRUE(is(24, 5, {1, 1, 1}));      // its border
    EXPECT_TRUE(is(4, 4, {0, 0, 0}));       // rounded corner left clear
    EXPECT_TRUE(is(100, 16, {0, 1, 0}));    // disc
    EXPECT_TRUE(is(38, 64, {0, 0, 1}));     // ring
    EXPECT_TRUE(is(24, 64, {0, 0, 0}));     // its hole
    EXPECT_TRUE(is(64, 70, {1, 1, 0}));     // polygon
    EXPECT_TRUE(is(80, 70, {0, 0, 0}));     // its notch
    EXPECT_TRUE(is(30, 110, {1, 0, 1}));    // polyline
    EXPECT_TRUE(is(73, 103, {1, 0, 0}));    // texture, top-left texel
    EXPECT_TRUE(is(83, 113, {1, 1, 1}));    // bottom-right texel
    EXPECT_TRUE(is(30, 93, {0, 1, 1}));     // inside the clip
    EXPECT_TRUE(is(30, 89, {0, 0, 0}));     // outside the clip
    EXPECT_TRUE(is(110, 64, {1, 0.5F, 0})); // turned square reaches past its unturned edge
    EXPECT_TRUE(is(105, 65, {0, 0, 0}));    // and leaves its unturned corner
    if (font)
    {
        EXPECT_GT(count_pixels(image.cropped(94, 100, 34, 28),
                               [](glm::vec4 c) { return c.r > 0.8F && c.g > 0.8F; }),
                  10);
    }
    EXPECT_GE(stats.draw_calls, 2);
    EXPECT_EQ(stats.objects, 0);
}

TEST(GlRenderer, CullingDropsTheCountersAndMatchesTheNullCount)
{
    GlRenderer* r = shared_renderer();
    ASSERT_NE(r, nullptr);
    auto layer = std::make_shared<MultiMesh>(Mesh::box(glm::vec3(0.8F)), 3000, true);
    for (int i = 0; i < 3000; ++i)
    {
        // The layer is a grid of 100 columns by 30 rows, 2 m apart: x runs from -100 to 98 and z
        // from 0 to -58. The camera near x = 0 cannot take in the whole width, so most instances
        // have to be culled.
        layer->set_instance_transform(
            i, at({static_cast<float>(i % 100) * 2.0F - 100.0F, 0.0F, -static_cast<float>(i / 100) * 2.0F}));
    }
    auto mat = std::make_shared<StandardMaterial>();
    RenderFrame f = frame_at({0, 1, 4}, {0, 0.5F, 0});
    f.multimeshes.push_back(MultiMeshDraw{layer, mat, glm::mat4(1.0F), true, 1});
    DirectionalLight sun;
    sun.shadow = true;
    sun.direction = glm::normalize(glm::vec3(0.3F, -1, -0.2F));
    f.sun = sun;
    f.settings.shadow_size_px = 512;
    const FrameStats seen = r->render(11, f);
    save_picture(r->read_back(11), "culling");
    EXPECT_GT(seen.visible_instances, 0);
    EXPECT_LT(seen.visible_instances, 1500);
    // The same plan is counted without any GL calls, and the renderer's own figures must match it
    // exactly, shadow pass included. A change to how the renderer counts therefore needs the same
    // change in count_frame.
    const FrameStats expected = count_frame(f, plan_frame(f));
    EXPECT_EQ(seen.draw_calls, expected.draw_calls);
    EXPECT_EQ(seen.objects, expected.objects);
    EXPECT_EQ(seen.primitives, expected.primitives);
    EXPECT_EQ(seen.visible_instances, expected.visible_instances);
    // Looking straight up at the empty sky draws nothing but the background and the shadow pass's
    // casters near the lens.
    f.camera = CameraView::perspective(look({0, 1, 4}, {0, 50, 4.01F}), 60.0F, true, 0.05F, 200.0F, SIZE);
    const FrameStats away = r->render(11, f);
    // Instances drawn just as shadow casters do not count as visible, so both figures are 0 while
    // primitives may stay above 0.
    EXPECT_EQ(away.objects, 0);
    EXPECT_EQ(away.visible_instances, 0);
    EXPECT_LT(away.primitives, seen.primitives);
}

TEST(GlRenderer, TwoViewportsOfDifferentSizesKeepTheirOwnScenes)
{
    GlRenderer* r = shared_renderer();
    ASSERT_NE(r, nullptr);
    auto scene = [](glm::ivec2 size, glm::vec3 color)
    {
        RenderFrame f = frame_at({0, 0, 3}, {0, 0, 0}, size);
        auto env = std::make_shared<Environment>();
        env->background_color = color;
        f.environment = env;
        f.meshes.push_back(MeshDraw{Mesh::box(), unshaded(glm::vec4(1.0F)), glm::mat4(1.0F), true, 1});
        return f;
    };
    // Both viewports are rendered before either is read. If they shared one target, the second
    // render would overwrite the first picture.
    r->render(12, scene({64, 48}, {1, 0, 0}));
    r->render(13, scene({40, 80}, {0, 1, 0}));
    const Image a = r->read_back(12);
    const Image b = r->read_back(13);
    save_picture(a, "viewport_a");
    save_picture(b, "viewport_b");
    ASSERT_EQ(a.width(), 64);
    ASSERT_EQ(a.height(), 48);
    ASSERT_EQ(b.width(), 40);
    ASSERT_EQ(b.height(), 80);
    // The corner shows the viewport's own background and the centre its white box, so size, clear
    // colour and content are checked for both.
    EXPECT_TRUE(reddish(a.pixel(1, 1)));
    EXPECT_TRUE(greenish(b.pixel(1, 1)));
    EXPECT_GT(luminance(a.pixel(32, 24)), 0.9F);
    EXPECT_GT(luminance(b.pixel(20, 40)), 0.9F);
}

TEST(GlRenderer, BuildingShaderTakesInstanceColoursAndCutsAwayTheStreetSide)
{
    GlRenderer* r = shared_renderer();
    ASSERT_NE(r, nullptr);
    auto kit = std::make_shared<ShaderMaterial>(building_kit_shader());
    kit->set_param("roughness_value", 0.9F);
    auto layer = std::make_shared<MultiMesh>(Mesh::box(), 2, true);
    // A red piece toward the street in front of a green one.
    layer->set_instance_transform(0, at({0, 0, 1.0F}, {1.0F, 1.0F, 0.3F}));
    layer->set_instance_color(0, {1, 0.1F, 0.1F, 1});
    layer->set_instance_transform(1, at({0, 0, -0.5F}, {2.0F, 2.0F, 0.3F}));
    layer->set_instance_color(1, {0.1F, 1, 0.1F, 1});
    RenderFrame f = frame_at({0, 0, 5}, {0, 0, 0});
    auto env = std::make_shared<Environment>();
    env->ambient_color = glm::vec3(1.0F);
    f.environment = env;
    f.multimeshes.push_back(MultiMeshDraw{layer, kit, glm::mat4(1.0F), true, 1});
    r->render(14, f);
    const Image shut = r->read_back(14);
    save_picture(shut, "building_shut");
    const glm::vec4 front = mean_around(shut, SIZE.x / 2, SIZE.y / 2);
    // The ratio between the channels is tested instead of a fixed level, so the result depends on
    // which piece is in front and not on how brightly it is lit.
    EXPECT_GT(front.r, front.g * 2.0F);
    kit->set_param("open_amount", 1.0F);
    // The opening plane lies at z = -0.35 and faces +z. The green piece is 0.3 thick around z =
    // -0.5, so its front is exactly on the plane and it stays. The red piece, from 0.85 to 1.15,
    // is on the open side and must vanish.
    kit->set_param("open_at", glm::vec3(0, 0, -0.35F));
    kit->set_param("open_n", glm::vec3(0, 0, 1));
    r->render(14, f);
    const Image open = r->read_back(14);
    save_picture(open, "building_open");
    const glm::vec4 behind = mean_around(open, SIZE.x / 2, SIZE.y / 2);
    EXPECT_GT(behind.g, behind.r * 2.0F);
}

TEST(GlRenderer, GlowBleedsBrightPartsIntoTheirSurroundingsOnlyWhenOn)
{
    GlRenderer* r = shared_renderer();
    ASSERT_NE(r, nullptr);
    RenderFrame f = frame_at({0, 0, 4}, {0, 0, 0});
    auto env = std::make_shared<Environment>();
    env->background_color = glm::vec3(0.0F);
    f.environment = env;
    f.meshes.push_back(
        MeshDraw{Mesh::quad(glm::vec2(0.5F)), unshaded(glm::vec4(1.0F)), glm::mat4(1.0F), true, 1});
    r->render(17, f);
    const Image plain = r->read_back(17);
    env->glow_enabled = true;
    const FrameStats stats = r->render(17, f);
    const Image glowing = r->read_back(17);
    save_picture(glowing, "glow");
    const glm::vec2 c = *f.camera->world_to_screen({0, 0, 0});
    const glm::vec2 edge = *f.camera->world_to_screen({0.25F, 0, 0});
    // The quad's right edge lies at x = 0.25, and the probe sits 3 px beyond it. That pixel is
    // black without glow, and any light found there has bled out of the quad.
    const int x = static_cast<int>(edge.x) + 3;
    const int y = static_cast<int>(c.y);
    EXPECT_LT(luminance(plain.pixel(x, y)), 0.02F);
    EXPECT_GT(luminance(glowing.pixel(x, y)), 0.05F);
    EXPECT_GT(luminance(glowing.pixel(static_cast<int>(c.x), y)), 0.95F);
    // Glow takes part in the draw call count, so the renderer and count_frame must still agree
    // with it switched on.
    EXPECT_EQ(stats.draw_calls, count_frame(f, plan_frame(f)).draw_calls);
}

// A labelled change to a material. It is applied to a newly made StandardMaterial for each case,
// so settings do not carry over from one case to the next.
struct MaterialCase
{
    const char* name;
    std::function<void(StandardMaterial&)> set;
};

TEST(GlRenderer, EveryMaterialFeatureBuildsAndDraws)
{
    GlRenderer* r = shared_renderer();
    ASSERT_NE(r, nullptr);
    Image speckle(8, 8);
    Image bumps(8, 8);
    for (int y = 0; y < 8; ++y)
    {
        for (int x = 0; x < 8; ++x)
        {
            speckle.set_pixel(x, y, glm::vec4((x + y) % 2 == 0 ? 1.0F : 0.6F));
            // Alternate columns hold 0.5 and 0.8 in x, so the decoded normals switch between
            // upright and tilted, and the map has a visible effect.
            bumps.set_pixel(x, y, {0.5F + 0.3F * static_cast<float>(x % 2), 0.5F, 1.0F, 1.0F});
        }
    }
    auto albedo = std::make_shared<Texture>(speckle);
    auto normal = std::make_shared<Texture>(bumps);
    normal->srgb = false;
    const MaterialCase cases[] = {
        {"plain", [](StandardMaterial&) {}},
        {"albedo texture", [&](StandardMaterial& m) { m.albedo_texture = albedo; }},
        {"normal map", [&](StandardMaterial& m) { m.normal_texture = normal; }},
        {"triplanar with normal map",
         [&](StandardMaterial& m)
         {
             m.triplanar = true;
             m.albedo_texture = albedo;
             m.normal_texture = normal;
             m.normal_strength = 0.6F;
         }},
        {"vertex colour", [](StandardMaterial& m) { m.vertex_color_is_albedo = true; }},
        {"metallic",
         [](StandardMaterial& m)
         {
             m.metallic = 0.9F;
             m.roughness = 0.3F;
         }},
        {"unshaded blended",
         [](StandardMaterial& m)
         {
             m.unshaded = true;
             m.alpha_blend = true;
             m.albedo_color.a = 0.7F;
         }},
    };
    std::vector<std::string> errors;
    // The sink collects error lines in a local vector it holds by reference, so it must be removed
    // before the vector goes out of scope. The checks up to that point are EXPECTs for this
    // reason: an ASSERT would return early and leave the sink in place.
    Log::set_sink(
        [&errors](Log::Stream stream, std::string_view line)
        {
            if (stream == Log::Stream::ERR)
            {
                errors.emplace_back(line);
            }
        });
    Image pano(16, 8, Image::Format::RGBAF);
    pano.fill(glm::vec4(0.4F, 0.5F, 0.7F, 1.0F));
    auto env = std::make_shared<Environment>();
    env->background = Environment::Background::SKY;
    env->sky = std::make_shared<Texture>(pano);
    env->ambient_source = Environment::Ambient::SKY;
    env->ambient_sky_share = 0.35F;
    env->fog_enabled = true;
    env->tonemap = Environment::Tonemap::FILMIC;
    env->tonemap_white = 1.4F;
    // Every case is drawn with sky, ambient light from the sky, fog, filmic tonemapping, a
    // shadowing sun and a point light all present. Each material feature is thereby tried in
    // combination with them, not alone.
    for (const MaterialCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto m = std::make_shared<StandardMaterial>();
        m->albedo_color = glm::vec4(0.8F, 0.6F, 0.4F, 1.0F);
        c.set(*m);
        RenderFrame f = frame_at({0, 0, 3}, {0, 0, 0});
        f.environment = env;
        DirectionalLight sun;
        sun.direction = glm::normalize(glm::vec3(-0.5F, -1.0F, -0.4F));
        sun.shadow = true;
        f.sun = sun;
        f.point_light = PointLight{{1, 1, 1}, {1, 0.8F, 0.6F}, 2.0F, 5.0F, 1.0F};
        f.meshes.push_back(MeshDraw{Mesh::sphere(0.8F, 1.6F), m, glm::mat4(1.0F), true, 1});
        const FrameStats stats = r->render(18, f);
        EXPECT_EQ(stats.objects, 1);
        const glm::vec4 centre = r->read_back(18).pixel(SIZE.x / 2, SIZE.y / 2);
        // The limit just separates a drawn surface from black. The look of a feature is left to
        // the saved picture, which shows the last case.
        EXPECT_GT(luminance(centre), 0.05F);
    }
    save_picture(r->read_back(18), "material_features");
    Log::set_sink(nullptr);
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty vector.
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST(GlRenderer, BillboardInstancesFaceTheLensAndKeepTheirScale)
{
    GlRenderer* r = shared_renderer();
    ASSERT_NE(r, nullptr);
    // Seen from the side, a quad in the XY plane is edge-on unless it turns to the lens.
    RenderFrame f = frame_at({5, 0, 0}, {0, 0, 0});
    auto puffs = std::make_shared<MultiMesh>(Mesh::quad(), 1, true);
    puffs->set_instance_transform(0, glm::scale(glm::mat4(1.0F), glm::vec3(2.0F)));
    puffs->set_instance_color(0, {1, 1, 1, 1});
    auto m = unshaded();
    f.multimeshes.push_back(MultiMeshDraw{puffs, m, glm::mat4(1.0F), false, 1});
    r->render(19, f);
    // This first render proves the setup: with billboarding off the quad is edge-on and covers no
    // pixel, so whatever appears later is due to the flag.
    EXPECT_EQ(count_pixels(r->read_back(19), [](glm::vec4 c) { return c.r > 0.5F; }), 0);
    puffs->billboard = true;
    r->render(19, f);
    const Image image = r->read_back(19);
    save_picture(image, "billboard");
    // Two metres wide at five metres with a 60 degree field across 96 pixels.
    const float expected_px = 2.0F / (2.0F * 5.0F * std::tan(0.5236F)) * static_cast<float>(SIZE.x);
    int widest = 0;
    for (int y = 0; y < SIZE.y; ++y)
    {
        // Counts the bright pixels of one row. The widest row gives the quad's width wherever it
        // sits in the picture.
        int row = 0;
        for (int x = 0; x < SIZE.x; ++x)
        {
            row += image.pixel(x, y).r > 0.5F ? 1 : 0;
        }
        widest = std::max(widest, row);
    }
    EXPECT_NEAR(static_cast<float>(widest), expected_px, 2.0F);
}

TEST(GlRenderer, DaylitYardLooksLikeDaylight)
{
    GlRenderer* r = shared_renderer();
    ASSERT_NE(r, nullptr);
    // The operator's view of a small building of instanced pieces in morning light and haze.
    const glm::ivec2 size{135, 292};
    RenderFrame f = frame_at({-8.0F, 6.0F, 6.05F}, {0.0F, -4.07F, -7.81F}, size);
    // Replaces the camera from frame_at, whose field is fixed at 60 degrees, with one of 58. The
    // eye, target and size stay the same.
    f.camera = CameraView::perspective(look({-8.0F, 6.0F, 6.05F}, {0.0F, -4.07F, -7.81F}), 58.0F, true, 0.05F,
                                       200.0F, size);
    auto env = std::make_shared<Environment>();
    env->background_color = glm::vec3(0.55F, 0.62F, 0.7F);
    env->ambient_color = glm::vec3(0.6F, 0.62F, 0.66F);
    env->ambient_energy = 0.6F;
    env->fog_enabled = true;
    env->fog_color = glm::vec3(0.922F, 0.958F, 1.0F);
    env->fog_light_energy = 0.316F;
    env->fog_density = 0.9F;
    // The fog starts beyond the building, which is about 16 m deep into the view at the point
    // sampled below, so haze should not wash out the colour of the wall.
    env->fog_begin_m = 26.0F;
    env->fog_end_m = 100.0F;
    env->tonemap = Environment::Tonemap::FILMIC;
    env->tonemap_white = 1.4F;
    f.environment = env;
    DirectionalLight sun;
    // The vector points from the scene toward the sun. Light travels the other way, hence the
    // minus sign. Its positive z part means the sun reaches the wall's +z side, the one the camera
    // sees.
    sun.direction = -glm::normalize(glm::vec3(-0.715F, 0.614F, 0.334F));
    sun.color = glm::vec3(1.0F, 0.93F, 0.82F);
    sun.energy = 1.8F;
    sun.shadow = true;
    sun.shadow_max_distance_m = 45.0F;
    f.sun = sun;
    auto ground = std::make_shared<StandardMaterial>();
    ground->albedo_color = glm::vec4(0.46F, 0.45F, 0.43F, 1.0F);
    ground->roughness = 0.95F;
    f.meshes.push_back(MeshDraw{Mesh::plane(glm::vec2(400.0F)), ground, glm::mat4(1.0F), true, 1});
    auto kit = std::make_shared<ShaderMaterial>(building_kit_shader());
    auto pieces = std::make_shared<MultiMesh>(Mesh::box(), 60, true);
    for (int i = 0; i < 60; ++i)
    {
        const int x = i % 6;
        const int y = i / 6;
        // Six columns by ten rows of pieces, 1.2 m apart across and 1 m apart upward. Each piece
        // is 0.05 m smaller than its cell, which leaves narrow joints. The 0.3 m depth around z =
        // -10 puts the front face at -9.85.
        pieces->set_instance_transform(
            i, at({-3.0F + static_cast<float>(x) * 1.2F, 0.5F + static_cast<float>(y), -10.0F},
                  {1.15F, 0.95F, 0.3F}));
        pieces->set_instance_color(i, {0.66F, 0.38F, 0.3F, 1.0F});
    }
    f.multimeshes.push_back(MultiMeshDraw{pieces, kit, glm::mat4(1.0F), true, 1});
    r->render(20, f);
    const Image image = r->read_back(20);
    save_picture(image, "daylit_yard");
    const glm::vec4 sky = mean_around(image, size.x / 2, 2);
    EXPECT_GT(sky.b, sky.r); // a bluish sky
    // The point lies 0.01 m in front of the wall, where four pieces meet. The joints are well
    // under a pixel wide at this distance, and the check reads a mean instead of a single pixel.
    const glm::vec2 wall = *f.camera->world_to_screen({0.0F, 4.0F, -9.84F});
    const glm::vec4 brick = mean_around(image, static_cast<int>(wall.x), static_cast<int>(wall.y));
    EXPECT_GT(brick.r, brick.b + 0.1F); // the sunlit front reads as brick
    EXPECT_GT(luminance(brick), 0.2F);
    EXPECT_LT(luminance(brick), 0.95F);
}

TEST(GlRenderer, ProgramsAreBuiltOnceAndCountedByKind)
{
    GlRenderer* r = shared_renderer();
    ASSERT_NE(r, nullptr);
    RenderFrame f = frame_at({0, 0, 5}, {0, 0, 0});
    auto mat = std::make_shared<StandardMaterial>();
    // The renderer is shared between the tests and keeps its programs. This frame therefore needs
    // a mix of features that no earlier test has drawn, or the first render would have nothing to
    // compile and the check for at least one would fail.
    mat->roughness = 0.37F;
    mat->triplanar = true;
    mat->albedo_texture = std::make_shared<Texture>(Image(4, 4));
    f.meshes.push_back(MeshDraw{Mesh::sphere(), mat, glm::mat4(1.0F), true, 1});
    f.point_light = PointLight{{1, 1, 2}, {1, 1, 1}, 3.0F, 6.0F, 1.0F};
    const FrameStats first = r->render(15, f);
    const FrameStats second = r->render(15, f);
    EXPECT_GE(first.compilations.surface, 1);
    EXPECT_EQ(second.compilations.total(), 0);
    EXPECT_EQ(first.compilations.draw, 0);
    EXPECT_EQ(first.compilations.specialization, 0);
    // A frame's statistics count the programs built during that frame, while the renderer's own
    // figure adds up over its lifetime and so can never be the smaller one.
    EXPECT_GE(r->compilations().total(), first.compilations.total());
}

TEST(GlRenderer, MeasuredFramesReportCpuAndGpuTimes)
{
    GlRenderer* r = shared_renderer();
    ASSERT_NE(r, nullptr);
    RenderFrame f = frame_at({0, 0, 5}, {0, 0, 0});
    f.meshes.push_back(MeshDraw{Mesh::box(), nullptr, glm::mat4(1.0F), true, 1});
    f.settings.measure_render_time = true;
    FrameStats stats;
    // GPU timer results may become available some frames after the work was submitted, so several
    // frames are drawn and just the last one's figures are checked.
    for (int i = 0; i < 4; ++i)
    {
        stats = r->render(16, f);
    }
    EXPECT_GT(stats.cpu_ms, 0.0);
    EXPECT_GT(stats.gpu_ms, 0.0);
    // Many measured frames in a row never read as the clamped 32-bit timer's 4295 ms.
    for (int i = 0; i < 60; ++i)
    {
        stats = r->render(16, f);
        // An ASSERT stops at the first bad reading, so the message names the frame where it began.
        ASSERT_LT(stats.gpu_ms, 1000.0) << "frame " << i;
    }
}

TEST(GlRenderer, TimerReadingsPinnedAtTheTopOrDisjointAreRefused)
{
    // A raw timer value in nanoseconds with its disjoint flag, and the milliseconds expected from
    // it. An empty optional means that the reading must be refused.
    struct Case
    {
        std::uint64_t ns;
        bool disjoint;
        std::optional<double> ms;
    };
    // Nanoseconds are divided by a million, so 2'500'000 gives 2.5. The cut-off is exact: one
    // below the 32-bit maximum still counts as a reading, while the maximum and anything above are
    // refused. Zero is a valid reading, and a disjoint flag refuses a value that would otherwise
    // pass.
    const Case cases[] = {
        {0, false, 0.0},
        {2'500'000, false, 2.5},
        {4'294'967'294ULL, false, 4294.967294},
        {4'294'967'295ULL, false, std::nullopt}, // the 32-bit result's largest value: clamped
        {4'294'967'296ULL, false, std::nullopt},
        {2'500'000, true, std::nullopt},
    };
    for (const Case& c : cases)
    {
        const std::optional<double> got = gpu_timer_ms(c.ns, c.disjoint);
        ASSERT_EQ(got.has_value(), c.ms.has_value()) << c.ns << " " << c.disjoint;
        if (got)
        {
            EXPECT_NEAR(*got, *c.ms, 1e-9) << c.ns;
        }
    }
}

} // namespace
} // namespace razebrook

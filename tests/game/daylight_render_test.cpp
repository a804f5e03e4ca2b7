// The yard lit through the world set-up, drawn off screen: job 1 at each visual tier (the building's shadow
// only where shadows are on), the sky turned so its sun lies on the light, the flat background without the
// sky file, and the parts yard at its own lens with each crate in its part's colour. The pictures land in
// <build>/render_tests/.
#include "engine/platform/files.h"
#include "engine/render/render_test_util.h"
#include "engine/scene_3d/directional_light_3d.h"
#include "engine/scene_3d/world_environment.h"
#include "game/daylight.h"
#include "game/operator_camera.h"
#include "game/visuals.h"
#include "game/yard_lot.h"
#include "game/yard_view.h"
#include "operator_stage.h"
#include "sim/save_state.h"
#include "sim/swing_yard.h"
#include "sim/tuning.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

namespace razebrook
{
namespace
{

constexpr glm::ivec2 SIZE{270, 585}; // a quarter of the design canvas each way

double luminance(glm::vec4 c) { return Daylight::luminance(c); }

// The mean colour of the 3 x 3 pixels around a point.
glm::vec4 patch(const Image& img, glm::dvec2 at)
{
    return test::mean_around(img, static_cast<int>(at.x), static_cast<int>(at.y));
}

// The yard of job 1 (and the parts yard behind the crane) in a world built by the game's own set-up.
struct DaylitStage : test::OperatorStage
{
    WorldEnvironment* env = nullptr;
    DirectionalLight3D* sun = nullptr;
    YardView* view = nullptr;
    YardLot* lot = nullptr;
    SwingYard yard{1};

    DaylitStage(const CameraPose& pose, bool with_sky) : OperatorStage(SIZE, pose)
    {
        Files::set_project_root(RAZEBROOK_SOURCE_DIR);
        env = root->add_child(std::make_unique<WorldEnvironment>("Env"));
        sun = root->add_child(std::make_unique<DirectionalLight3D>("Sun"));
        const std::shared_ptr<Texture> sky = with_sky ? Daylight::load_sky() : nullptr;
        if (with_sky)
        {
            EXPECT_NE(sky, nullptr) << "the committed sky did not load";
        }
        Daylight::set_up_world(env->environment(), *sun, sky);
        view = root->add_child(std::make_unique<YardView>());
        view->reset(yard);
        view->draw(yard, 0.0);
        lot = root->add_child(std::make_unique<YardLot>());
    }

    void tier(std::string_view name)
    {
        ASSERT_TRUE(Visuals::apply(name, &tree, root, sun, &env->environment()));
    }
};

CameraPose job1_pose() { return OperatorCamera::pose_for(Tuning::building_for(1).floors); }

// Looking from the yard straight at the sun.
CameraPose sun_pose()
{
    const glm::dvec3 eye = OperatorCamera::EYE;
    return CameraPose{eye, eye + Daylight::sun_dir() * 10.0, OperatorCamera::FOV};
}

// The scene direction through a pixel of the stage's lens.
glm::dvec3 direction_through(const test::OperatorStage& stage, glm::dvec2 px)
{
    const double t = std::tan(OperatorCamera::FOV * std::numbers::pi / 360.0);
    const glm::dvec2 ndc(px.x / stage.size.x * 2.0 - 1.0, 1.0 - px.y / stage.size.y * 2.0);
    const glm::dvec3 local(ndc.x * t, ndc.y * t * stage.size.y / stage.size.x, -1.0);
    return glm::normalize(glm::dvec3(stage.xf.basis * glm::vec3(local)));
}

TEST(DaylightPicture, JobOneAtEachTierHasTheBuildingsShadowOnlyWhereShadowsAreOn)
{
    ASSERT_NE(test::shared_renderer(), nullptr);
    DaylitStage stage(job1_pose(), true);
    const SceneBox box = BuildingView::box(stage.yard.building->spec);
    // Right of the building and well behind its front: the sun, from the left and the street, is hidden
    // there by the building's right wall, and the lens on the left sees past the building's front corner.
    const glm::dvec3 ground(box.end().x + 0.3 * box.size.y, 0.05, box.end().z - 0.45 * box.size.z);
    const glm::dvec3 toward_sun = Daylight::sun_dir();
    const glm::dvec3 hit = ground + toward_sun * (0.3 * box.size.y / -toward_sun.x);
    ASSERT_TRUE(box.contains(hit)) << "the ground point is not in the building's shadow";
    const glm::dvec3 eye = job1_pose().eye;
    for (double s = 0.0; s <= 1.0; s += 0.01)
    {
        ASSERT_FALSE(box.contains(eye + (ground - eye) * s)) << "the building hides the ground point";
    }
    const glm::dvec2 px = stage.project(ground);
    ASSERT_TRUE(px.x > 2 && px.x < SIZE.x - 2 && px.y > 2 && px.y < SIZE.y - 2);
    std::map<std::string, double> shade;
    for (const std::string_view name : Visuals::ORDER)
    {
        stage.tier(name);
        const Image img = stage.frame();
        test::save_picture(img, "daylight_job1_" + std::string(name));
        shade[std::string(name)] = luminance(patch(img, px));
    }
    EXPECT_LT(shade["high"], shade["low"] * 0.8) << "high " << shade["high"] << ", low " << shade["low"];
    EXPECT_LT(shade["medium"], shade["low"] * 0.8);
}

TEST(DaylightPicture, TurnedToTheSunTheBrightestSkyCentresOnTheSunsDirection)
{
    ASSERT_NE(test::shared_renderer(), nullptr);
    DaylitStage stage(sun_pose(), true);
    stage.tier("high");
    const Image img = stage.frame();
    test::save_picture(img, "daylight_sun");
    double brightest = 0.0;
    for (int y = 0; y < img.height(); ++y)
    {
        for (int x = 0; x < img.width(); ++x)
        {
            brightest = std::max(brightest, luminance(img.pixel(x, y)));
        }
    }
    const auto middle =
        test::centroid(img, [brightest](glm::vec4 c) { return luminance(c) >= brightest - 0.002; });
    ASSERT_TRUE(middle.has_value());
    const glm::dvec3 seen = direction_through(stage, glm::dvec2(*middle));
    const double off_deg =
        std::acos(std::clamp(glm::dot(seen, Daylight::sun_dir()), -1.0, 1.0)) * 180.0 / std::numbers::pi;
    EXPECT_LT(off_deg, 1.0) << "the brightest pixels centre at " << middle->x << ", " << middle->y;
}

// The renderer's filmic curve, white point 1.4, on an sRGB colour: the flat background as the picture shows
// it.
glm::dvec3 filmic_shown(glm::dvec3 srgb)
{
    const auto linear = [](double c)
    { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    const auto curve = [](double x)
    { return (x * (0.88 * x + 0.06) + 0.002) / (x * (0.88 * x + 0.6) + 0.06) - 0.01 / 0.3; };
    const auto encode = [](double c)
    { return c <= 0.0031308 ? 12.92 * c : 1.055 * std::pow(c, 1.0 / 2.4) - 0.055; };
    glm::dvec3 out;
    for (int i = 0; i < 3; ++i)
    {
        out[i] = encode(std::clamp(curve(linear(srgb[i])) / curve(Daylight::TONEMAP_WHITE), 0.0, 1.0));
    }
    return out;
}

TEST(DaylightPicture, WithoutTheSkyFileTheBackgroundIsTheFlatColour)
{
    ASSERT_NE(test::shared_renderer(), nullptr);
    DaylitStage stage(sun_pose(), false);
    stage.tier("high");
    const Image img = stage.frame();
    test::save_picture(img, "daylight_no_sky");
    // Tone mapped like everything else: (0.55, 0.62, 0.7) shows brighter.
    const glm::dvec3 shown = filmic_shown(Daylight::FLAT_BACKGROUND);
    const glm::vec4 corner = patch(img, {10, 10});
    for (int c = 0; c < 3; ++c)
    {
        EXPECT_NEAR(corner[c], shown[c], 2.0 / 255.0) << c;
    }
    // Without tone mapping the picture shows the colour itself.
    stage.env->environment().tonemap = Environment::Tonemap::LINEAR;
    const glm::vec4 flat = patch(stage.frame(), {10, 10});
    for (int c = 0; c < 3; ++c)
    {
        EXPECT_NEAR(flat[c], Daylight::FLAT_BACKGROUND[c], 1.0 / 255.0) << c;
    }
}

TEST(DaylightPicture, ThePartsYardShowsEachCrateInItsPartsColour)
{
    ASSERT_NE(test::shared_renderer(), nullptr);
    DaylitStage stage(YardLot::pose(), true);
    stage.tier("high");
    SaveState career;
    // Three parts of plainly different colours on sale, the rest still hidden.
    for (const char* id : {"winch", "jib", "net"})
    {
        career.progress->get_entry(id)->state = MechProgress::STATE_UNLOCKED;
    }
    stage.lot->stock(*career.progress);
    stage.lot->set_visible(true);
    const Image img = stage.frame();
    test::save_picture(img, "parts_yard");
    const std::vector<std::string> ids = {"winch", "jib", "net"};
    // Hue in degrees: it keeps to the paint under the sun's warm light and the sky's blue alike.
    const auto hue = [](glm::dvec3 c)
    {
        const double hi = std::max({c.r, c.g, c.b});
        const double span = hi - std::min({c.r, c.g, c.b});
        if (span <= 0.0)
        {
            return 0.0;
        }
        const double h = hi == c.r   ? std::fmod((c.g - c.b) / span + 6.0, 6.0)
                         : hi == c.g ? (c.b - c.r) / span + 2.0
                                     : (c.r - c.g) / span + 4.0;
        return h * 60.0;
    };
    const auto apart = [](double a, double b) { return std::min(std::abs(a - b), 360.0 - std::abs(a - b)); };
    for (std::size_t i = 0; i < ids.size(); ++i)
    {
        SCOPED_TRACE(ids[i]);
        const Node3D* rack = nullptr;
        for (std::size_t k = 0; k < stage.lot->stock_group()->child_count(); ++k)
        {
            if (stage.lot->stock_group()->child(k)->name() == "Rack_" + ids[i])
            {
                rack = dynamic_cast<const Node3D*>(stage.lot->stock_group()->child(k));
            }
        }
        ASSERT_NE(rack, nullptr);
        // The crate's face toward the lens.
        const glm::vec3 face = glm::vec3(YardLot::CRATE_AT) + glm::vec3(0.3F, 0.0F, 0.2F);
        const glm::dvec2 px = stage.project(glm::dvec3(rack->global_transform().xform(face)));
        ASSERT_TRUE(px.x > 1 && px.x < SIZE.x - 1 && px.y > 1 && px.y < SIZE.y - 1);
        const glm::vec4 seen = patch(img, px);
        const double got = hue(glm::dvec3(seen));
        std::string nearest;
        double best = 1e9;
        for (const std::string& other : ids)
        {
            const double d = apart(got, hue(YardLot::part_colour(other)));
            if (d < best)
            {
                best = d;
                nearest = other;
            }
        }
        EXPECT_EQ(nearest, ids[i]) << "at " << px.x << ", " << px.y << " the crate shows " << seen.r << " "
                                   << seen.g << " " << seen.b << ", hue " << got;
    }
}

} // namespace
} // namespace razebrook

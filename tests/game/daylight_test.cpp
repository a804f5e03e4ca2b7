// Daylight: the sun set from the operator's view, the sky's turn onto it, the searches on small made-up skies
// and their faults, the pinned sun and haze on the committed sky, and the world set-up with and without a
// sky.
#include "engine/draw/environment.h"
#include "engine/draw/texture.h"
#include "engine/platform/files.h"
#include "engine/scene_3d/directional_light_3d.h"
#include "game/daylight.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <numbers>

namespace razebrook
{
namespace
{

// Pins the numbers behind the game's daylight and checks that they agree with one another. The
// early tests fix the sun, view and yaw and the mapping between panorama positions and directions;
// the middle ones run the searches on small images whose answers can be worked out by hand. The
// test on the real sky then chains those searches, find_sun for the sun and horizon into haze_of
// for the haze, and compares the results with the constants in Daylight. A new sky picture, view
// or sun therefore means new constants there and new figures here. The last two tests cover what a
// scene receives and how the sky file is found.
constexpr double DEG = 180.0 / std::numbers::pi;

// The clamp matters for nearly equal directions: rounding can lift the dot product just above 1,
// where acos gives NaN. Neither input may be zero, since normalising it gives NaN too, and a NaN
// fails the EXPECT_LT checks that use this.
double angle_deg(glm::dvec3 a, glm::dvec3 b)
{
    return std::acos(std::clamp(glm::dot(glm::normalize(a), glm::normalize(b)), -1.0, 1.0)) * DEG;
}

// Uses EXPECT because ASSERT cannot stand in a function that returns a value. After a failed load
// the caller still gets an image, so it has to check the size before reading texels.
Image committed_sky()
{
    Image sky;
    EXPECT_EQ(Image::load(std::string(RAZEBROOK_SOURCE_DIR "/") + Daylight::SKY_PATH, sky), ImageStatus::OK);
    return sky;
}

TEST(Daylight, TheSunStandsBehindTheOperatorAndOffTheLeftAtThePaintedElevation)
{
    // The view is level and 30 degrees to the right of -Z: sin 30 = 0.5 on x and -cos 30 = -0.866
    // on z.
    const glm::dvec3 view = Daylight::view_dir();
    EXPECT_NEAR(view.x, 0.500, 0.001);
    EXPECT_NEAR(view.y, 0.0, 1e-12);
    EXPECT_NEAR(view.z, -0.866, 0.001);
    const glm::dvec3 sun = Daylight::sun_dir();
    EXPECT_NEAR(glm::length(sun), 1.0, 1e-12);
    EXPECT_NEAR(sun.x, -0.715, 0.001);
    EXPECT_NEAR(sun.y, 0.614, 0.001);
    EXPECT_NEAR(sun.z, 0.334, 0.001);
    // For a unit vector y is the sine of the elevation, so asin(0.614) gives about 37.9 degrees.
    // The wide range states what the look needs, the tight one the present value.
    const double elevation = std::asin(sun.y) * DEG;
    EXPECT_GT(elevation, 25.0);
    EXPECT_LT(elevation, 45.0);
    EXPECT_NEAR(elevation, 37.881, 0.001);
    // Dropping y and normalising leaves the compass bearing. Its dot with the view is cos 145 =
    // -0.819, and with the view's left, which is up cross view, sin 145 = 0.574. The sun is thus
    // 145 degrees round to the left, or 35 degrees off straight behind. The second product is what
    // tells left from right.
    const glm::dvec3 flat = glm::normalize(glm::dvec3(sun.x, 0.0, sun.z));
    EXPECT_NEAR(glm::dot(flat, view), -0.819, 0.001);
    EXPECT_NEAR(glm::dot(flat, glm::cross(glm::dvec3(0, 1, 0), view)), 0.574, 0.001);
    EXPECT_NEAR(Daylight::sky_yaw(), -0.507, 0.001);
    EXPECT_NEAR(Daylight::sky_yaw() * DEG, -29.05, 0.01);
}

TEST(Daylight, TheTurnedSkyPutsItsPaintedSunOnTheLightAndTheLightShinesFromIt)
{
    EXPECT_LT(angle_deg(Daylight::turned(Daylight::pano_dir(Daylight::SKY_SUN_UV)), Daylight::sun_dir()),
              0.1);
    const glm::dmat3 basis = Daylight::sun_basis();
    // The light shines along its basis's -Z column, so that column must point away from the sun.
    EXPECT_LT(angle_deg(-basis[2], -Daylight::sun_dir()), 0.1);
    // Together these ask for a plain rotation: a determinant of 1 rules out a mirrored basis, and
    // a positive y in the up column rules out one rolled upside down.
    EXPECT_NEAR(glm::dot(basis[0], basis[1]), 0.0, 1e-12);
    EXPECT_GT(basis[1].y, 0.0);
    EXPECT_NEAR(glm::determinant(basis), 1.0, 1e-12);
}

TEST(Daylight, PanoramaPositionsAndDirectionsAreEachOthersInverse)
{
    // The four quarter points fix the convention: u = 0 looks along -Z and u grows through +X, to
    // the right. The round trip below could not catch a mirrored layout, because two functions
    // mirrored alike still undo each other.
    const struct
    {
        glm::dvec2 uv;
        glm::dvec3 dir;
    } fixed[] = {{{0.0, 0.5}, {0, 0, -1}},
                 {{0.25, 0.5}, {1, 0, 0}},
                 {{0.5, 0.5}, {0, 0, 1}},
                 {{0.75, 0.5}, {-1, 0, 0}}};
    for (const auto& c : fixed)
    {
        const glm::dvec3 d = Daylight::pano_dir(c.uv);
        EXPECT_NEAR(glm::length(d - c.dir), 0.0, 1e-12) << c.uv.x;
    }
    // u stops short of 1 because that is the same direction as 0. v runs from 0.01 to 0.99 to stay
    // off the poles, where every u gives the same direction and none could be recovered.
    for (double u = 0.0; u < 1.0; u += 0.0625)
    {
        for (double v = 0.01; v < 1.0; v += 0.07)
        {
            // The factor 3 shows that pano_uv accepts directions of any positive length.
            const glm::dvec2 back = Daylight::pano_uv(Daylight::pano_dir({u, v}) * 3.0);
            EXPECT_NEAR(back.x, u, 1e-9) << u << " " << v;
            EXPECT_NEAR(back.y, v, 1e-9) << u << " " << v;
        }
    }
    const double inf = std::numeric_limits<double>::infinity();
    // A direction with no usable bearing falls back to the horizon at u = 0, so callers never
    // receive NaN as a texture position.
    for (const glm::dvec3 bad : {glm::dvec3(0.0), glm::dvec3(std::nan(""), 0, 0), glm::dvec3(inf, 1, 0)})
    {
        EXPECT_EQ(Daylight::pano_uv(bad), glm::dvec2(0.0, 0.5));
    }
}

TEST(Daylight, HazeIsTheColourOverItsBrightestChannelInSrgbAndThatChannel)
{
    // Worked through: dividing by the brightest channel, 0.5, gives 1, 0.5 and 0.25, which sRGB
    // encodes as 1, 0.735 and 0.537. The 0.5 comes back apart as the energy.
    const auto haze = Daylight::haze_of({0.5, 0.25, 0.125});
    ASSERT_TRUE(haze.has_value());
    EXPECT_NEAR(haze->first.x, 1.0, 1e-9);
    EXPECT_NEAR(haze->first.y, 0.735, 0.001);
    EXPECT_NEAR(haze->first.z, 0.537, 0.001);
    EXPECT_DOUBLE_EQ(haze->second, 0.5);
    const double nan = std::nan("");
    // With no channel above zero there is nothing to divide by, and a NaN or infinity would spread
    // into the fog, so these give no haze at all.
    for (const glm::dvec3 bad : {glm::dvec3(0.0), glm::dvec3(-1.0, -0.5, 0.0), glm::dvec3(nan, 0.5, 0.5),
                                 glm::dvec3(std::numeric_limits<double>::infinity(), 0.5, 0.5)})
    {
        EXPECT_FALSE(Daylight::haze_of(bad).has_value()) << bad.x << " " << bad.y << " " << bad.z;
    }
}

// A dark sky of w x h with bright texels placed on it.
Image sky_with(int w, int h, std::initializer_list<std::pair<glm::ivec2, float>> bright)
{
    Image img(w, h, Image::Format::RGBAF);
    img.fill({0.1F, 0.1F, 0.1F, 1.0F});
    for (const auto& [at, value] : bright)
    {
        img.set_pixel(at.x, at.y, {value, value, value, 1.0F});
    }
    return img;
}

TEST(Daylight, TheSunSearchScansTheUpperHalfThenRefinesAcrossTheSeam)
{
    // On a 16 x 8 image the upper half is rows 0 to 3, and a step of 2 visits even columns and
    // rows. Texel (5, 3) is therefore missed by the coarse scan and found only from its neighbour
    // (4, 2). In the seam case column 15 is reached by going left from column 0.
    const struct
    {
        const char* what;
        Image img;
        int step;
        glm::ivec2 texel;
    } cases[] = {
        {"a peak on the coarse grid", sky_with(16, 8, {{{4, 2}, 5.0F}}), 2, {4, 2}},
        {"a peak between grid points found by the fine search",
         sky_with(16, 8, {{{4, 2}, 2.0F}, {{5, 3}, 9.0F}}),
         2,
         {5, 3}},
        {"the fine search wraps to the last column",
         sky_with(16, 8, {{{0, 2}, 2.0F}, {{15, 1}, 9.0F}}),
         2,
         {15, 1}},
        {"the first of equals wins", sky_with(16, 8, {{{2, 0}, 3.0F}, {{6, 2}, 3.0F}}), 2, {2, 0}},
        {"the lower half is not scanned", sky_with(16, 8, {{{8, 6}, 50.0F}, {{8, 2}, 2.0F}}), 1, {8, 2}},
        {"a step below 1 scans with 1", sky_with(16, 8, {{{3, 1}, 4.0F}}), 0, {3, 1}},
        {"a negative step scans with 1", sky_with(16, 8, {{{7, 3}, 4.0F}}), -5, {7, 3}},
    };
    for (const auto& c : cases)
    {
        const std::optional<glm::dvec2> uv = Daylight::find_sun(c.img, c.step);
        ASSERT_TRUE(uv.has_value()) << c.what;
        // The answer is the texel's centre, not its corner: texel (5, 3) gives 5.5 / 16 = 0.34375
        // and 3.5 / 8 = 0.4375.
        EXPECT_DOUBLE_EQ(uv->x, (c.texel.x + 0.5) / c.img.width()) << c.what;
        EXPECT_DOUBLE_EQ(uv->y, (c.texel.y + 0.5) / c.img.height()) << c.what;
    }
    EXPECT_FALSE(Daylight::find_sun(Image(), 2).has_value());
    // Half of one row rounds down to none, so there is no upper half to scan.
    EXPECT_FALSE(Daylight::find_sun(Image(16, 1, Image::Format::RGBAF), 2).has_value());
}

TEST(Daylight, TheHorizonAveragesTheBandAroundADirectionOfTheTurnedSky)
{
    // A sky that is red up to 5 degrees above the horizon straight ahead and blue elsewhere.
    Image img(360, 180, Image::Format::RGBAF);
    // One texel is one degree here. Rows 85 to 89 are the 5 degrees above the horizon, and the two
    // column ranges join across the seam into 80 degrees centred on -Z.
    for (int y = 0; y < 180; ++y)
    {
        for (int x = 0; x < 360; ++x)
        {
            const bool band = y >= 85 && y < 90 && (x < 40 || x >= 320);
            img.set_pixel(x, y, band ? glm::vec4(1, 0, 0, 1) : glm::vec4(0, 0, 1, 1));
        }
    }
    const auto ahead = Daylight::horizon(img, {0, 0, -1}, 0.0);
    ASSERT_TRUE(ahead.has_value());
    // An exact 1 with no blue means that no texel outside the red patch was averaged, so a band
    // made wider or taller than the patch fails here.
    EXPECT_DOUBLE_EQ(ahead->x, 1.0);
    EXPECT_DOUBLE_EQ(ahead->z, 0.0);
    // Looking to the right, the sky turned a quarter to the right shows the same band.
    const auto turned = Daylight::horizon(img, {1, 0, 0}, -std::numbers::pi / 2.0);
    ASSERT_TRUE(turned.has_value());
    EXPECT_DOUBLE_EQ(turned->x, 1.0);
    const auto behind = Daylight::horizon(img, {0, 0, 1}, 0.0);
    ASSERT_TRUE(behind.has_value());
    EXPECT_DOUBLE_EQ(behind->z, 1.0);
    const double nan = std::nan("");
    // No answer is given for an empty image, for a direction without a level part, such as zero or
    // straight up, or for NaN in the direction or the yaw.
    EXPECT_FALSE(Daylight::horizon(Image(), {0, 0, -1}, 0.0).has_value());
    EXPECT_FALSE(Daylight::horizon(img, {0, 0, 0}, 0.0).has_value());
    EXPECT_FALSE(Daylight::horizon(img, {0, 1, 0}, 0.0).has_value());
    EXPECT_FALSE(Daylight::horizon(img, {nan, 0, -1}, 0.0).has_value());
    EXPECT_FALSE(Daylight::horizon(img, {0, 0, -1}, nan).has_value());
}

TEST(Daylight, TheCommittedSkyHoldsThePinnedSunAndHaze)
{
    const Image sky = committed_sky();
    // These must stop the test, because the texel positions and divisions below are written for
    // 1024 x 512.
    ASSERT_EQ(sky.width(), 1024);
    ASSERT_EQ(sky.height(), 512);
    for (const int step : {1, 2})
    {
        const std::optional<glm::dvec2> sun = Daylight::find_sun(sky, step);
        ASSERT_TRUE(sun.has_value());
        EXPECT_NEAR(sun->x, Daylight::SKY_SUN_UV.x, 0.002) << step;
        EXPECT_NEAR(sun->y, Daylight::SKY_SUN_UV.y, 0.002) << step;
        // Scaling a texel centre back up gives 614.5 and 148.5, which truncate to the texel. Both
        // indices are even, so a step of 2 lands on the peak as well.
        EXPECT_EQ(glm::ivec2(*sun * glm::dvec2(1024, 512)), glm::ivec2(614, 148)) << step;
    }
    // One strict peak: every other texel of the sky is dimmer.
    const double peak = Daylight::luminance(sky.pixel(614, 148));
    for (int y = 0; y < sky.height(); ++y)
    {
        for (int x = 0; x < sky.width(); ++x)
        {
            if (x != 614 || y != 148)
            {
                // ASSERT stops at the first failure; EXPECT could report over half a million
                // texels.
                ASSERT_LT(Daylight::luminance(sky.pixel(x, y)), peak) << x << " " << y;
            }
        }
    }
    // The haze is measured where the operator looks, after the turn, so a change to the view or
    // yaw can move it even with the same picture.
    const auto line = Daylight::horizon(sky, Daylight::view_dir(), Daylight::sky_yaw());
    ASSERT_TRUE(line.has_value());
    const auto haze = Daylight::haze_of(*line);
    ASSERT_TRUE(haze.has_value());
    for (int c = 0; c < 3; ++c)
    {
        EXPECT_NEAR(haze->first[c], Daylight::HAZE[c], 0.01) << c;
    }
    EXPECT_NEAR(haze->second, Daylight::HAZE_ENERGY, 0.01);
    // Clouds stay above 10 degrees: each row from the horizon to 10 degrees is one colour all round, away
    // from the sun's glow.
    for (int y = 228; y < 256; ++y)
    {
        // Column 0 lies about 144 degrees round from the sun, so the reference colour is itself
        // clear of the glow.
        const glm::vec4 row = sky.pixel(0, y);
        for (int x = 0; x < sky.width(); ++x)
        {
            // Both directions are in the picture's own unturned frame; turning both would leave
            // the angle unchanged.
            const double sun_angle = angle_deg(Daylight::pano_dir({(x + 0.5) / 1024.0, (y + 0.5) / 512.0}),
                                               Daylight::pano_dir(Daylight::SKY_SUN_UV));
            if (sun_angle > 60.0)
            {
                ASSERT_LT(glm::length(glm::vec3(sky.pixel(x, y) - row)), 0.01F) << x << " " << y;
            }
        }
    }
}

TEST(Daylight, TheWorldShowsTheTurnedSkyOrTheFlatColoursWithHazeToneAndSunEitherWay)
{
    for (const bool with_sky : {true, false})
    {
        SCOPED_TRACE(with_sky);
        Environment env;
        DirectionalLight3D sun;
        // Any position other than the origin will do: the check further down shows that the set-up
        // turns the light without moving it.
        sun.set_position({1, 2, 3});
        // A tiny blank image is enough, since the expected yaw and fog come from pinned values and
        // not from its pixels.
        const std::shared_ptr<Texture> sky =
            with_sky ? Texture::from_image(Image(4, 2, Image::Format::RGBAF)) : nullptr;
        Daylight::set_up_world(env, sun, sky);
        if (with_sky)
        {
            EXPECT_EQ(env.background, Environment::Background::SKY);
            EXPECT_EQ(env.sky, sky);
            EXPECT_FLOAT_EQ(env.sky_yaw_rad, static_cast<float>(Daylight::sky_yaw()));
            EXPECT_FLOAT_EQ(env.sky_energy, 1.0F);
            EXPECT_EQ(env.ambient_source, Environment::Ambient::SKY);
            EXPECT_EQ(env.ambient_color, glm::vec3(0.0F));
            EXPECT_FLOAT_EQ(env.ambient_sky_share, 0.35F);
            EXPECT_TRUE(env.reflections);
        }
        else
        {
            EXPECT_EQ(env.background, Environment::Background::COLOR);
            EXPECT_EQ(env.sky, nullptr);
            EXPECT_EQ(env.background_color, glm::vec3(0.55F, 0.62F, 0.7F));
            EXPECT_EQ(env.ambient_source, Environment::Ambient::COLOR);
            EXPECT_EQ(env.ambient_color, glm::vec3(0.6F, 0.62F, 0.66F));
            EXPECT_FLOAT_EQ(env.ambient_energy, 0.6F);
            EXPECT_FALSE(env.reflections);
        }
        EXPECT_EQ(env.tonemap, Environment::Tonemap::FILMIC);
        EXPECT_FLOAT_EQ(env.tonemap_white, 1.4F);
        EXPECT_TRUE(env.fog_enabled);
        EXPECT_EQ(env.fog_color, glm::vec3(0.922F, 0.958F, 1.0F));
        EXPECT_FLOAT_EQ(env.fog_light_energy, 0.316F);
        EXPECT_FLOAT_EQ(env.fog_density, 0.9F);
        EXPECT_FLOAT_EQ(env.fog_begin_m, 26.0F);
        EXPECT_FLOAT_EQ(env.fog_end_m, 100.0F);
        EXPECT_FLOAT_EQ(env.fog_curve, 1.0F);
        // The light's direction is the way its rays travel, hence the minus sign.
        EXPECT_LT(angle_deg(glm::dvec3(sun.light().direction), -Daylight::sun_dir()), 0.01);
        EXPECT_EQ(sun.position(), glm::vec3(1, 2, 3));
        EXPECT_FLOAT_EQ(sun.energy, 1.8F);
        EXPECT_EQ(sun.color, glm::vec3(1.0F, 0.93F, 0.82F));
        EXPECT_TRUE(sun.shadow_enabled);
        EXPECT_EQ(sun.shadow_splits, 2);
        EXPECT_FLOAT_EQ(sun.shadow_max_distance_m, 45.0F);
    }
}

TEST(Daylight, TheCommittedSkyLoadsAsATextureFromTheProjectFolder)
{
    Files::set_project_root(RAZEBROOK_SOURCE_DIR);
    const std::shared_ptr<Texture> sky = Daylight::load_sky();
    ASSERT_NE(sky, nullptr);
    EXPECT_EQ(sky->image().width(), 1024);
    // The build folder stands in for a project without the sky file: load_sky must answer null,
    // the value that selects the flat colours in set_up_world.
    Files::set_project_root(RAZEBROOK_BUILD_DIR);
    EXPECT_EQ(Daylight::load_sky(), nullptr);
}

} // namespace
} // namespace razebrook

// make_sky: paints our own 2k sky panorama (2048 x 1024, equirectangular, linear light) as Radiance HDR at
// assets/yard_sky_2k.hdr, the source that shrink_sky halves into the sky the game loads. A smooth morning
// gradient, flat from the horizon to 6 degrees so the haze down the operator's view is the pinned colour, a
// sun that is one strict peak in the halved sky's texel holding SKY_SUN_UV, and soft clouds only above 10
// degrees. Run from the project folder; takes no arguments. Exits 0 when written, 1 when not.
#include "engine/draw/image.h"
#include "engine/platform/files.h"
#include "game/daylight.h"
#include "sim/mechanics/angles.h"
#include "sim/util.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

namespace
{

using razebrook::Angles;
using razebrook::Daylight;

constexpr int WIDTH = 2048;
constexpr int HEIGHT = 1024;
constexpr const char* OUT = "assets/yard_sky_2k.hdr";
// Half of one of the halved sky's steps: the HDR file keeps 8 bits of mantissa by truncation, so colours are
// raised by half a step to land on the nearest one.
constexpr double RGBE_HALF_STEP = 0.5 / 512.0;
constexpr glm::dvec3 HORIZON{0.263, 0.287, 0.316};
constexpr glm::dvec3 ZENITH{0.085, 0.15, 0.33};
constexpr glm::dvec3 GROUND{0.11, 0.105, 0.1};
constexpr double FLAT_TO_DEG = 6.0;
constexpr glm::dvec3 SUN{20000.0, 18600.0, 16400.0};
constexpr double SUN_RADIUS_DEG = 0.2; // only the four source pixels of the one halved texel lie inside
constexpr glm::dvec3 GLOW{1.0, 0.9, 0.75};
constexpr double CLOUD_FROM_DEG = 10.0;
constexpr double CLOUD_FULL_DEG = 18.0;
constexpr glm::dvec3 CLOUD{0.62, 0.63, 0.66};
constexpr std::int64_t CLOUD_SEED = 31;

double smooth(double e0, double e1, double x)
{
    const double t = std::clamp((x - e0) / (e1 - e0), 0.0, 1.0);
    return t * t * (3.0 - 2.0 * t);
}

// Value noise on a lattice that wraps around the horizon every `cells_u` cells.
double noise(double u, double v, int cells_u, std::int64_t seed)
{
    const double gx = u * cells_u;
    const double gy = v;
    const auto x0 = static_cast<std::int64_t>(std::floor(gx));
    const auto y0 = static_cast<std::int64_t>(std::floor(gy));
    const auto at = [cells_u, seed](std::int64_t i, std::int64_t j)
    { return razebrook::SimUtil::hash2(((i % cells_u) + cells_u) % cells_u + j * 4096, seed); };
    const double fx = smooth(0.0, 1.0, gx - std::floor(gx));
    const double fy = smooth(0.0, 1.0, gy - std::floor(gy));
    const double top = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * fx;
    const double bottom = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * fx;
    return top + (bottom - top) * fy;
}

double cloud_cover(double u, double elev_deg)
{
    if (elev_deg <= CLOUD_FROM_DEG)
    {
        return 0.0;
    }
    const double v = elev_deg / 6.0;
    double n = 0.0;
    double amp = 0.5;
    for (int octave = 0; octave < 4; ++octave)
    {
        const int scale = 1 << octave;
        n += amp * noise(u, v * scale, 12 * scale, CLOUD_SEED + octave);
        amp *= 0.5;
    }
    return smooth(0.5, 0.72, n) * smooth(CLOUD_FROM_DEG, CLOUD_FULL_DEG, elev_deg) * 0.85;
}

glm::dvec3 sky_at(glm::dvec2 uv, glm::dvec3 sun_dir)
{
    const glm::dvec3 d = Daylight::pano_dir(uv);
    const double elev = std::asin(std::clamp(d.y, -1.0, 1.0)) / Angles::RAD_PER_DEG;
    glm::dvec3 c;
    if (elev < 0.0)
    {
        c = glm::mix(HORIZON * 0.7, GROUND, smooth(0.0, 25.0, -elev));
    }
    else
    {
        c = glm::mix(HORIZON, ZENITH, smooth(FLAT_TO_DEG, 80.0, elev));
        c = glm::mix(c, CLOUD, cloud_cover(uv.x, elev));
    }
    const double angle = std::acos(std::clamp(glm::dot(d, sun_dir), -1.0, 1.0));
    c += GLOW * (40.0 * std::exp(-angle / 0.03) + 0.9 * std::exp(-angle / 0.15));
    if (angle < SUN_RADIUS_DEG * Angles::RAD_PER_DEG)
    {
        c = SUN;
    }
    return c + glm::dvec3(RGBE_HALF_STEP);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 1)
    {
        std::fprintf(stderr, "make_sky: takes no arguments, got %s\n", argv[1]);
        return 1;
    }
    // The sun sits on the corner the four source pixels of the halved sky's sun texel share.
    const glm::dvec2 texel = glm::floor(Daylight::SKY_SUN_UV * glm::dvec2(WIDTH / 2, HEIGHT / 2));
    const glm::dvec3 sun_dir = Daylight::pano_dir((texel + 0.5) / glm::dvec2(WIDTH / 2, HEIGHT / 2));
    razebrook::Image sky(WIDTH, HEIGHT, razebrook::Image::Format::RGBAF);
    for (int y = 0; y < HEIGHT; ++y)
    {
        for (int x = 0; x < WIDTH; ++x)
        {
            const glm::dvec3 c = sky_at(glm::dvec2((x + 0.5) / WIDTH, (y + 0.5) / HEIGHT), sun_dir);
            sky.set_pixel(x, y,
                          {static_cast<float>(c.x), static_cast<float>(c.y), static_cast<float>(c.z), 1.0F});
        }
    }
    (void)razebrook::Files::make_dirs("assets");
    const razebrook::ImageStatus status = sky.save_hdr(OUT);
    if (status != razebrook::ImageStatus::OK)
    {
        std::printf("make_sky: %s FAILED %d\n", OUT, static_cast<int>(status));
        return 1;
    }
    std::printf("make_sky: %s ok\n", OUT);
    return 0;
}

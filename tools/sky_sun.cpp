// sky_sun: reads the 1k sky the game loads and prints where its sun is, the haze at the operator's horizon
// and the zenith colour, in the form of the constants Daylight pins, with the pinned values beside them.
// Changes no file. Run from the project folder; takes no arguments. Exits 1 when the sky does not load or a
// reading has no value (saying which), else 0.
#include "engine/draw/image.h"
#include "game/daylight.h"
#include "sim/mechanics/angles.h"

#include <cmath>
#include <cstdio>
#include <numbers>

int main(int argc, char** argv)
{
    using razebrook::Angles;
    using razebrook::Daylight;
    using razebrook::Image;
    if (argc > 1)
    {
        std::fprintf(stderr, "sky_sun: takes no arguments, got %s\n", argv[1]);
        return 1;
    }
    Image sky;
    if (Image::load(Daylight::SKY_PATH, sky) != razebrook::ImageStatus::OK)
    {
        std::printf("SKY cannot load %s\n", Daylight::SKY_PATH);
        return 1;
    }
    std::printf("SKY %s %dx%d format %d\n", Daylight::SKY_PATH, sky.width(), sky.height(),
                static_cast<int>(sky.format()));
    const std::optional<glm::dvec2> sun = Daylight::find_sun(sky, 1);
    if (!sun)
    {
        std::printf("SUN none: the sky has no upper half\n");
        return 1;
    }
    const double peak = Daylight::luminance(
        sky.pixel(static_cast<int>(sun->x * sky.width()), static_cast<int>(sun->y * sky.height())));
    std::printf("SUN uv (%.5f, %.5f) peak %.1f elevation %.2f deg\n", sun->x, sun->y, peak,
                Angles::deg(std::asin(Daylight::pano_dir(*sun).y)));
    std::printf("pinned SKY_SUN_UV (%.5f, %.5f)\n", Daylight::SKY_SUN_UV.x, Daylight::SKY_SUN_UV.y);
    const glm::dvec3 s = Daylight::sun_dir();
    std::printf("sky yaw %.2f deg, sun dir (%.4f, %.4f, %.4f)\n", Angles::deg(Daylight::sky_yaw()), s.x, s.y,
                s.z);
    const std::optional<glm::dvec3> line = Daylight::horizon(sky, Daylight::view_dir(), Daylight::sky_yaw());
    if (!line)
    {
        std::printf("HORIZON none: the sky is empty or the view has no flat direction\n");
        return 1;
    }
    const auto haze = Daylight::haze_of(*line);
    if (!haze)
    {
        std::printf("HORIZON linear (%.4f, %.4f, %.4f) has no positive channel, so no haze\n", line->x,
                    line->y, line->z);
        return 1;
    }
    std::printf("HORIZON linear (%.4f, %.4f, %.4f) -> HAZE Color(%.3f, %.3f, %.3f) HAZE_ENERGY %.3f\n",
                line->x, line->y, line->z, haze->first.x, haze->first.y, haze->first.z, haze->second);
    const glm::vec4 zenith = sky.pixel(sky.width() / 2, 2);
    std::printf("ZENITH linear (%.4f, %.4f, %.4f)\n", static_cast<double>(zenith.r),
                static_cast<double>(zenith.g), static_cast<double>(zenith.b));
    return 0;
}

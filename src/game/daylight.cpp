// Daylight: the sun from the operator's view, the sky's turn onto it, the offline sun and horizon readings
// and the world set-up that uses them.
#include "game/daylight.h"

#include "engine/draw/environment.h"
#include "engine/draw/texture.h"
#include "engine/platform/files.h"
#include "engine/scene_3d/directional_light_3d.h"
#include "game/operator_camera.h"
#include "sim/mechanics/angles.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace razebrook
{

namespace
{

constexpr double PI = std::numbers::pi;

bool finite(glm::dvec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// The sRGB transfer curve from linear to encoded, straight near black and a power above. 0 stays 0
// and 1 stays 1, as 1.055 - 0.055.
double srgb_encode(double c) { return c <= 0.0031308 ? 12.92 * c : 1.055 * std::pow(c, 1.0 / 2.4) - 0.055; }

glm::vec3 to_float(glm::dvec3 v)
{
    return {static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.z)};
}

} // namespace

glm::dvec3 Daylight::view_dir()
{
    glm::dvec3 d = OperatorCamera::FOCUS - OperatorCamera::EYE;
    // Only the heading counts. The eye and the focus must differ on the ground plane, or there
    // would be no length to normalise by.
    d.y = 0.0;
    return glm::normalize(d);
}

glm::dvec3 Daylight::pano_dir(glm::dvec2 uv)
{
    const double theta = uv.x * 2.0 * PI;
    const double phi = uv.y * PI;
    // At v = 0.5 (the horizon), u = 0 gives -z, u = 0.25 gives +x and u = 0.5 gives +z. pano_uv
    // must keep to the same axes.
    return {std::sin(phi) * std::sin(theta), std::cos(phi), -std::sin(phi) * std::cos(theta)};
}

glm::dvec2 Daylight::pano_uv(glm::dvec3 dir)
{
    const double len = glm::length(dir);
    // Written as a negated comparison so that a NaN length is caught along with zero.
    if (!(len > 0.0) || !std::isfinite(len))
    {
        return {0.0, 0.5};
    }
    const glm::dvec3 d = dir / len;
    double u = std::atan2(d.x, -d.z) / (2.0 * PI);
    // atan2 gives u from -0.5 to 0.5, and the negative half moves up one turn: for -x, -0.25
    // becomes 0.75.
    if (u < 0.0)
    {
        u += 1.0;
    }
    // Rounding can leave d.y a hair beyond 1, where acos would give NaN.
    return {u, std::acos(std::clamp(d.y, -1.0, 1.0)) / PI};
}

glm::dvec3 Daylight::rotated_y(glm::dvec3 dir, double angle)
{
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    return {dir.x * c + dir.z * s, dir.y, -dir.x * s + dir.z * c};
}

glm::dvec3 Daylight::sun_dir()
{
    // The height comes from the painted sun, so turning the sky about +y is enough to bring the
    // two together. A v of 0.28955 is 52.1 degrees from the zenith, so up is about 0.614 and the
    // flat part below is scaled to about 0.789.
    const double up = pano_dir(SKY_SUN_UV).y;
    const glm::dvec3 flat = rotated_y(view_dir(), Angles::rad(SUN_FROM_VIEW_DEG));
    return glm::normalize(flat * std::sqrt(std::max(0.0, 1.0 - up * up)) + glm::dvec3(0.0, up, 0.0));
}

double Daylight::sky_yaw()
{
    const glm::dvec3 p = pano_dir(SKY_SUN_UV);
    const glm::dvec3 s = sun_dir();
    // rotated_y adds its angle to a direction's atan2(x, z) heading, so the difference of the two
    // headings is the turn needed.
    double yaw = std::atan2(s.x, s.z) - std::atan2(p.x, p.z);
    // The difference of two headings can be almost a full turn either way; 350 degrees, for
    // example, comes back as -10.
    while (yaw >= PI)
    {
        yaw -= 2.0 * PI;
    }
    while (yaw < -PI)
    {
        yaw += 2.0 * PI;
    }
    return yaw;
}

glm::dmat3 Daylight::sun_basis()
{
    const glm::dvec3 z = sun_dir();
    // The cross product needs a sun that is not straight overhead, where it would have no length.
    // With x and z unit length and at right angles, y needs no normalising and the axes are
    // right-handed.
    const glm::dvec3 x = glm::normalize(glm::cross(glm::dvec3(0.0, 1.0, 0.0), z));
    const glm::dvec3 y = glm::cross(z, x);
    return {x, y, z};
}

glm::dvec3 Daylight::turned(glm::dvec3 pano) { return rotated_y(pano, sky_yaw()); }

double Daylight::luminance(glm::vec4 rgba)
{
    return 0.2126 * static_cast<double>(rgba.r) + 0.7152 * static_cast<double>(rgba.g) +
           0.0722 * static_cast<double>(rgba.b);
}

std::optional<glm::dvec2> Daylight::find_sun(const Image& img, int step)
{
    const int w = img.width();
    const int h = img.height();
    const int half = h / 2;
    if (w <= 0 || half <= 0)
    {
        return std::nullopt;
    }
    // A step below 1 would never leave the coarse scan.
    step = std::max(step, 1);
    int bx = 0;
    int by = 0;
    // Starting from minus infinity lets even a black texel win the first comparison. A NaN
    // luminance never compares greater, and on a tie the texel found first stays.
    double best = -INFINITY;
    for (int y = 0; y < half; y += step)
    {
        for (int x = 0; x < w; x += step)
        {
            const double l = luminance(img.pixel(x, y));
            if (l > best)
            {
                best = l;
                bx = x;
                by = y;
            }
        }
    }
    // The search window is held around the coarse result, because bx and by move whenever the loop
    // below finds a brighter texel.
    const int cx = bx;
    const int cy = by;
    // Rows stop at the image's edges, while columns wrap, because only u runs around the horizon.
    for (int y = std::max(0, cy - step); y < std::min(h, cy + step + 1); ++y)
    {
        for (int dx = -step; dx <= step; ++dx)
        {
            // In C++ the remainder of a negative number is negative, hence the added w: in a 1024
            // wide image, column 0 with dx = -2 gives 1022.
            const int x = ((cx + dx) % w + w) % w;
            const double l = luminance(img.pixel(x, y));
            if (l > best)
            {
                best = l;
                bx = x;
                by = y;
            }
        }
    }
    // The half texel moves from the corner to the centre: column 0 of 4 gives u = 0.125.
    return glm::dvec2((bx + 0.5) / w, (by + 0.5) / h);
}

std::optional<glm::dvec3> Daylight::horizon(const Image& img, glm::dvec3 toward, double yaw)
{
    if (img.is_empty() || !finite(toward) || !std::isfinite(yaw))
    {
        return std::nullopt;
    }
    // Only the heading of toward is used, so a direction straight up or down ends in nullopt
    // below.
    glm::dvec3 ahead(toward.x, 0.0, toward.z);
    const double len = glm::length(ahead);
    if (!(len > 0.0) || !std::isfinite(len))
    {
        return std::nullopt;
    }
    ahead /= len;
    const int w = img.width();
    const int h = img.height();
    glm::dvec3 sum(0.0);
    int count = 0;
    const auto spread = static_cast<int>(HAZE_SPREAD_DEG);
    // (4 - 1) / 0.5 is 6, and both ends are included: 7 elevations from 1 to 4 degrees. With 61
    // headings from -30 to 30 that makes 427 samples of equal weight, so count is never 0 at the
    // division.
    const auto rows = static_cast<int>((HAZE_HIGH_DEG - HAZE_LOW_DEG) / 0.5);
    for (int a = -spread; a <= spread; ++a)
    {
        const glm::dvec3 flat = rotated_y(ahead, Angles::rad(a));
        for (int k = 0; k <= rows; ++k)
        {
            const double e = Angles::rad(HAZE_LOW_DEG + 0.5 * k);
            const glm::dvec3 dir = glm::normalize(flat * std::cos(e) + glm::dvec3(0.0, std::sin(e), 0.0));
            // The direction is in the world, where the sky is already turned by yaw. Turning it
            // back by -yaw finds the panorama texel that shows there.
            const glm::dvec2 uv = pano_uv(rotated_y(dir, -yaw));
            // A u or v of 1 would index one past the last texel, so both are clamped.
            const int x = std::clamp(static_cast<int>(uv.x * w), 0, w - 1);
            const int y = std::clamp(static_cast<int>(uv.y * h), 0, h - 1);
            const glm::vec4 t = img.pixel(x, y);
            sum += glm::dvec3(t.r, t.g, t.b);
            ++count;
        }
    }
    return sum / static_cast<double>(count);
}

std::optional<std::pair<glm::dvec3, double>> Daylight::haze_of(glm::dvec3 linear)
{
    const double peak = std::max({linear.x, linear.y, linear.z});
    // A NaN in one channel need not show up in the peak, so all three are checked for being
    // finite.
    if (!(peak > 0.0) || !finite(linear))
    {
        return std::nullopt;
    }
    // The brightest channel becomes 1 and the peak keeps the brightness. Linear (0.1, 0.2, 0.2)
    // gives a peak of 0.2 and a colour of about (0.735, 1, 1).
    const glm::dvec3 unit = linear / peak;
    return std::make_pair(glm::dvec3(srgb_encode(unit.x), srgb_encode(unit.y), srgb_encode(unit.z)), peak);
}

std::shared_ptr<Texture> Daylight::load_sky()
{
    return Texture::load((Files::project_root() / SKY_PATH).string());
}

// Touches neither fog, tone mapping nor the sun, so FloorProbe can take away the sky alone. The
// texture in env.sky stays; set_up_world resets it itself.
void Daylight::set_flat_sky(Environment& env)
{
    env.background = Environment::Background::COLOR;
    env.background_color = to_float(FLAT_BACKGROUND);
    env.ambient_source = Environment::Ambient::COLOR;
    env.ambient_color = to_float(FLAT_AMBIENT);
    env.ambient_energy = static_cast<float>(FLAT_AMBIENT_ENERGY);
    env.reflections = false;
}

void Daylight::set_up_world(Environment& env, DirectionalLight3D& sun, const std::shared_ptr<Texture>& sky)
{
    if (sky)
    {
        env.background = Environment::Background::SKY;
        env.sky = sky;
        env.sky_energy = static_cast<float>(SKY_ENERGY);
        env.sky_yaw_rad = static_cast<float>(sky_yaw());
        env.ambient_source = Environment::Ambient::SKY;
        env.ambient_color = glm::vec3(0.0F);
        env.ambient_energy = 1.0F;
        env.ambient_sky_share = static_cast<float>(AMBIENT_SKY_SHARE);
        env.reflections = true;
    }
    else
    {
        env.sky.reset();
        set_flat_sky(env);
    }
    env.tonemap = Environment::Tonemap::FILMIC;
    env.tonemap_white = static_cast<float>(TONEMAP_WHITE);
    env.fog_enabled = true;
    env.fog_color = to_float(HAZE);
    // Scaled by the sky's energy, so the haze keeps step with the horizon it was measured from
    // when SKY_ENERGY changes.
    env.fog_light_energy = static_cast<float>(HAZE_ENERGY * SKY_ENERGY);
    env.fog_density = static_cast<float>(FOG_DENSITY);
    env.fog_begin_m = static_cast<float>(FOG_BEGIN_M);
    env.fog_end_m = static_cast<float>(FOG_END_M);
    env.fog_curve = static_cast<float>(FOG_CURVE);

    // Starts from the light's present transform so that only its basis is replaced and its origin
    // stays.
    Transform3D xf = sun.transform();
    xf.basis = glm::mat3(sun_basis());
    sun.set_transform(xf);
    sun.energy = static_cast<float>(SUN_ENERGY);
    sun.color = to_float(SUN_COLOR);
    sun.shadow_enabled = true;
    sun.shadow_splits = SUN_SHADOW_SPLITS;
    sun.shadow_max_distance_m = static_cast<float>(SUN_SHADOW_MAX_M);
}

} // namespace razebrook

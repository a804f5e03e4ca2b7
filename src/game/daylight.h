// The yard's morning: the sky panorama and where its sun is, the sun light set from the operator's view, the
// sky's turn that puts its painted sun on that light, and the depth haze taken from the sky's own horizon.
// The game reads no sky pixel at run time: the sun's place and the haze are pinned here, measured offline
// from the panorama by find_sun, horizon and haze_of (tools/sky_sun).
#pragma once

#include "engine/draw/image.h"

#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <utility>

namespace razebrook
{

class DirectionalLight3D;
class Environment;
class Texture;

class Daylight
{
  public:
    Daylight() = delete;

    // Made by tools/make_sky and tools/shrink_sky.
    static constexpr const char* SKY_PATH = "assets/yard_sky_1k.exr";
    static constexpr glm::dvec2 SKY_SUN_UV{0.59985, 0.28955};
    static constexpr double SUN_FROM_VIEW_DEG = 145.0;
    static constexpr double SKY_ENERGY = 1.0;
    static constexpr double AMBIENT_SKY_SHARE = 0.35;
    static constexpr double SUN_ENERGY = 1.8;
    static constexpr glm::dvec3 SUN_COLOR{1.0, 0.93, 0.82};
    static constexpr double HAZE_LOW_DEG = 1.0;
    static constexpr double HAZE_HIGH_DEG = 4.0;
    static constexpr double HAZE_SPREAD_DEG = 30.0;
    static constexpr glm::dvec3 HAZE{0.922, 0.958, 1.0}; // sRGB
    static constexpr double HAZE_ENERGY = 0.316;

    // What the world shows without its sky.
    static constexpr glm::dvec3 FLAT_BACKGROUND{0.55, 0.62, 0.7};
    static constexpr glm::dvec3 FLAT_AMBIENT{0.6, 0.62, 0.66};
    static constexpr double FLAT_AMBIENT_ENERGY = 0.6;
    static constexpr double TONEMAP_WHITE = 1.4;
    static constexpr double FOG_DENSITY = 0.9;
    static constexpr double FOG_BEGIN_M = 26.0;
    static constexpr double FOG_END_M = 100.0;
    static constexpr double FOG_CURVE = 1.0;
    static constexpr int SUN_SHADOW_SPLITS = 2;
    static constexpr double SUN_SHADOW_MAX_M = 45.0;

    // The operator's flat view direction, unit length.
    [[nodiscard]] static glm::dvec3 view_dir();
    // The panorama's direction of a position: u once around from straight ahead (-z), v from the zenith.
    [[nodiscard]] static glm::dvec3 pano_dir(glm::dvec2 uv);
    // The inverse, for a direction of any length; (0, 0.5) for the zero vector or one that is no number.
    [[nodiscard]] static glm::dvec2 pano_uv(glm::dvec3 dir);
    // Toward the sun: SUN_FROM_VIEW_DEG around from the view, at the painted sun's elevation.
    [[nodiscard]] static glm::dvec3 sun_dir();
    // The sky's turn about +y (rad, in [-pi, pi)) that puts its painted sun on sun_dir().
    [[nodiscard]] static double sky_yaw();
    // The sun light's axes: its -z along -sun_dir(), +y kept up.
    [[nodiscard]] static glm::dmat3 sun_basis();
    // Where the turned sky shows a panorama direction.
    [[nodiscard]] static glm::dvec3 turned(glm::dvec3 pano);
    // A direction turned about +y by an angle (rad, right-handed: a positive turn takes -z toward -x).
    [[nodiscard]] static glm::dvec3 rotated_y(glm::dvec3 dir, double angle);

    // The centre (uv) of the brightest texel of the upper half by Rec. 709 luminance: a scan every `step`
    // texels (at least 1), then a search within `step` around the best, wrapping across the seam. None for an
    // image with no upper half.
    [[nodiscard]] static std::optional<glm::dvec2> find_sun(const Image& img, int step = 2);
    // The mean linear colour 1 to 4 degrees up over 30 degrees either side of `toward` in the sky turned by
    // `yaw`. None for an empty image or a `toward` with no finite flat part.
    [[nodiscard]] static std::optional<glm::dvec3> horizon(const Image& img, glm::dvec3 toward, double yaw);
    // The colour over its brightest channel in sRGB, and that channel. None without a positive finite one.
    [[nodiscard]] static std::optional<std::pair<glm::dvec3, double>> haze_of(glm::dvec3 linear);
    // Rec. 709 luminance of a texel.
    [[nodiscard]] static double luminance(glm::vec4 rgba);

    // The committed sky as a texture, or null when it does not load.
    [[nodiscard]] static std::shared_ptr<Texture> load_sky();
    // The yard's world: the turned sky with its ambient and reflections, or the flat colours without a sky;
    // filmic tone mapping, the haze and the sun in either case.
    static void set_up_world(Environment& env, DirectionalLight3D& sun, const std::shared_ptr<Texture>& sky);
    // The flat background and ambient of a world without its sky, reflections off.
    static void set_flat_sky(Environment& env);
};

} // namespace razebrook

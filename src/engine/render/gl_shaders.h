// GLSL ES 3.00 sources of the renderer's programs, assembled from feature defines.
#pragma once

#include <cstdint>
#include <string>

namespace razebrook
{

// Features of a 3D surface program; a program is built once per combination in use.
enum ShaderFeature : std::uint32_t
{
    FEATURE_ALBEDO_TEXTURE = 1U << 0U,
    FEATURE_NORMAL_MAP = 1U << 1U,
    FEATURE_TRIPLANAR = 1U << 2U,
    FEATURE_VERTEX_COLOR_ALBEDO = 1U << 3U,
    FEATURE_UNSHADED = 1U << 4U,
    FEATURE_BILLBOARD = 1U << 5U,
    FEATURE_SUN = 1U << 6U,
    FEATURE_SHADOWS = 1U << 7U,
    FEATURE_POINT_LIGHT = 1U << 8U,
    FEATURE_SKY_AMBIENT = 1U << 9U,
    FEATURE_SKY_REFLECTION = 1U << 10U,
    FEATURE_FOG = 1U << 11U,
    FEATURE_FILMIC = 1U << 12U,
    FEATURE_TEXT = 1U << 13U,
    FEATURE_CUSTOM = 1U << 14U,
    FEATURE_DEPTH_ONLY = 1U << 15U,
};

[[nodiscard]] std::string scene_vertex_source(std::uint32_t features);
// `custom_code` is the custom shader's code when FEATURE_CUSTOM is set.
[[nodiscard]] std::string scene_fragment_source(std::uint32_t features, const std::string& custom_code);
[[nodiscard]] std::string sky_vertex_source();
[[nodiscard]] std::string sky_fragment_source(bool filmic, bool panorama);
[[nodiscard]] std::string canvas_vertex_source();
[[nodiscard]] std::string canvas_fragment_source();
// Screen passes of the glow: a full-screen triangle, then "bright" (keeps what is above the threshold),
// "blur" (nine taps along u_step) or "composite" (the picture plus the blurred glow).
[[nodiscard]] std::string screen_vertex_source();
[[nodiscard]] std::string glow_fragment_source(const char* pass);

} // namespace razebrook

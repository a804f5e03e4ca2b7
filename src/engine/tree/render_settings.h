// What a viewport asks of the renderer and what the renderer reports back for it.
// The renderer reads the settings; the counters are written after every drawn frame.
#pragma once

#include <cstdint>

namespace razebrook
{

struct RenderSettings
{
    float scale_3d = 1.0F;      // 3D resolution as a share of the viewport's size
    int msaa_samples = 0;       // 0 for none
    int shadow_atlas_px = 2048; // side of the shadow map, 0 for no shadows
    bool measure_render_time = false;
    float clear_color[4] = {0.0F, 0.0F, 0.0F, 1.0F};

    bool operator==(const RenderSettings&) const = default;
};

struct RenderStats
{
    std::int64_t draw_calls = 0;
    std::int64_t objects = 0;
    std::int64_t primitives = 0;
    std::int64_t pipeline_compilations = 0; // all kinds below
    // Program builds by kind. GL ES links whole programs ahead of drawing: "canvas" counts 2D programs,
    // "mesh" the depth-only shadow programs, "surface" every 3D material variant (with the sky and 3D text);
    // "draw" and "specialization" are always 0, since GL ES builds nothing at draw time and GLSL ES 3.00
    // has no specialisation constants.
    std::int64_t compilations_canvas = 0;
    std::int64_t compilations_mesh = 0;
    std::int64_t compilations_surface = 0;
    std::int64_t compilations_draw = 0;
    std::int64_t compilations_specialization = 0;
    double gpu_ms = 0.0; // measured only while `measure_render_time` is on
    double cpu_ms = 0.0;

    bool operator==(const RenderStats&) const = default;
};

} // namespace razebrook

// The yard's tiling textures made from seeds: grey surfaces with their heights (noise on a wrapping lattice,
// joints of bonded or plain cells, glass panes), the flags' tone cells, the asphalt's patches, specks and
// cracks, the relief maps (slope and roughness) and the concrete's normal map. Every pattern wraps at SIDE.
#pragma once

#include "engine/draw/image.h"

#include <cstdint>
#include <vector>

namespace razebrook
{

class SimRng;

// One grey surface of the texture maker.
struct SurfaceSpec
{
    double coarse = 0.0;
    double fine = 0.0;
    int cell_w = 0; // 0 x 0: no cells
    int cell_h = 0;
    int joint = 0;
    bool bonded = false;
    std::int64_t seed = 0;
    double pane = -1.0; // a glass pane's grey, or below 0 for none
    double frame = -1.0;
};

// How a surface's heights become a relief map.
struct ReliefSpec
{
    double strength = 0.0;
    double base = 0.0;
    double spread = 0.2;
};

class YardSurfaces
{
  public:
    YardSurfaces() = delete;

    static constexpr int SIDE = 256;
    static constexpr int LATTICE = 8;
    static constexpr const char* OUT = "assets/textures/yard/";
    static constexpr const char* CONCRETE_NORMAL = "assets/textures/yard/concrete_normal.png";

    struct Surface
    {
        Image albedo;              // 8-bit, three equal channels
        std::vector<float> height; // SIDE x SIDE, row by row
    };

    static constexpr SurfaceSpec ASPHALT{0.08, 0.24, 0, 0, 0, false, 11};
    static constexpr SurfaceSpec FLAGS{0.16, 0.08, 64, 64, 2, false, 12};
    static constexpr SurfaceSpec BLOCKWORK{0.12, 0.1, 128, 64, 4, true, 13};
    static constexpr SurfaceSpec CONCRETE{0.14, 0.07, 0, 0, 0, false, 14};
    static constexpr SurfaceSpec BRICK{0.1, 0.14, 64, 32, 4, true, 15};
    static constexpr SurfaceSpec GLASS{0.0, 0.0, 256, 256, 13, false, 16, 0.45, 1.0};
    static constexpr std::int64_t WEATHER_SEED = 21;
    static constexpr std::int64_t TONE_SEED = 22;
    static constexpr int TONE_CELL = 64;
    static constexpr double TONE_AMOUNT = 0.16;
    static constexpr ReliefSpec BLOCKWORK_RELIEF{4.0, 0.8, 0.2};
    static constexpr ReliefSpec CONCRETE_RELIEF{2.0, 0.85, 0.2};
    static constexpr ReliefSpec BRICK_RELIEF{5.0, 0.8, 0.2};
    static constexpr ReliefSpec GLASS_RELIEF{3.0, 0.7, -0.6};
    // The concrete's normal map tilts as its relief map does.
    static constexpr double CONCRETE_NORMAL_STRENGTH = 2.0;

    [[nodiscard]] static Surface surface(const SurfaceSpec& spec);
    static void tone_cells(Image& img, int cell, double amount, std::int64_t seed);
    static void weather_asphalt(Image& img, std::int64_t seed);
    // Red and green: the slope across x and down y (0.5 flat); blue 1; alpha the roughness.
    [[nodiscard]] static Image relief(const Surface& surface, const ReliefSpec& r);
    // A tangent-space normal map of the heights, OpenGL's convention (green up), alpha 1.
    [[nodiscard]] static Image normal_map(const Surface& surface, double strength);
    // A whole number from lo to hi inclusive.
    [[nodiscard]] static int ri(SimRng& rng, int lo, int hi);
    // The height at a pixel, wrapping.
    [[nodiscard]] static double height_at(const Surface& surface, int x, int y);
};

} // namespace razebrook

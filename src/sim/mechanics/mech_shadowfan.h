// A fan of straight rays cast from a light point over a grid of open and solid cells, each recording how far
// it gets before it leaves the first solid cell in its way; any point is then tested for shadow against the
// fan's reach at its angle. Cell units: cell (i, j) covers [i, i + 1) x [j, j + 1); grids are row by row.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace razebrook
{

class MechShadowFan
{
  public:
    static constexpr std::int64_t RAYS_DEFAULT = 512;
    static constexpr std::int64_t RAYS_MIN = 8;
    // Most rays a fan keeps (64 MB of hits), so a count cannot ask for memory without bound.
    static constexpr std::int64_t RAYS_MAX = std::int64_t{1} << 24;
    static constexpr double MAX_DISTANCE_DEFAULT = 64.0;
    static constexpr double BIAS_DEFAULT = 0.05;

    // Developer read-out; the three reaches to the nearest 0.001.
    struct State
    {
        std::int64_t rays = RAYS_DEFAULT;
        std::int64_t cols = 0;
        std::int64_t rows = 0;
        double shortest = 0.0;
        double longest = 0.0;
        double mean = 0.0;
        bool operator==(const State&) const = default;
    };

    // Negative sizes are stored as 0; the ray count is held to RAYS_MIN..RAYS_MAX.
    explicit MechShadowFan(std::int64_t grid_cols = 0, std::int64_t grid_rows = 0,
                           std::int64_t ray_count = RAYS_DEFAULT);

    [[nodiscard]] std::int64_t cols() const { return _cols; }
    [[nodiscard]] std::int64_t rows() const { return _rows; }
    [[nodiscard]] std::int64_t rays() const { return _rays; }
    // The longest reach, in cells.
    [[nodiscard]] double max_distance() const { return _max_distance; }
    // False and no change for a distance that is not finite or is negative.
    bool set_max_distance(double cells);

    // Casts the fan from (lx, ly) over solid (non-zero is solid, cols * rows entries) and returns the hits;
    // ray i leaves at 2 pi * i / rays. Every hit is 0 for a light outside the grid (or not a finite point),
    // a grid with no cells or a short solid list.
    const std::vector<float>& cast(std::span<const std::uint8_t> solid, double lx, double ly);
    [[nodiscard]] const std::vector<float>& hits() const { return _hits; }
    // The reach at any angle (radians), between the two nearest rays; 0 for an angle that is not finite.
    [[nodiscard]] double reach_at_angle(double angle) const;
    // True when (px, py) lies further from the light (lx, ly), less bias, than the reach at its angle. False
    // within 0.0001 of the light and for points that are not finite. Reads the last cast, which must have
    // been made from the same light point.
    [[nodiscard]] bool in_shadow(double lx, double ly, double px, double py,
                                 double bias = BIAS_DEFAULT) const;

    [[nodiscard]] State state() const;

  private:
    [[nodiscard]] double ray(std::span<const std::uint8_t> solid, double lx, double ly, double dx,
                             double dy) const;

    std::int64_t _cols = 0;
    std::int64_t _rows = 0;
    std::int64_t _rays = RAYS_DEFAULT;
    double _max_distance = MAX_DISTANCE_DEFAULT;
    std::vector<float> _hits;
};

} // namespace razebrook

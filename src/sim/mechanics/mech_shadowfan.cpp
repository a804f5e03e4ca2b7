// The shadow fan: one grid traversal per ray, stepping line by line, and the reach read back by angle.
#include "sim/mechanics/mech_shadowfan.h"

#include "sim/mechanics/mech_read.h"
#include "sim/mechanics/mech_wrap.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace razebrook
{
namespace
{

constexpr double TWO_PI = 2.0 * std::numbers::pi;
// A direction this close to an axis never crosses the lines across it.
constexpr double FLAT = 0.000000001;
constexpr double AT_LIGHT = 0.0001;
constexpr double INF = std::numeric_limits<double>::infinity();

} // namespace

// Fields initialise in declaration order, so _hits takes its size from the already clamped _rays;
// _rays must stay declared above _hits.
MechShadowFan::MechShadowFan(std::int64_t grid_cols, std::int64_t grid_rows, std::int64_t ray_count)
    : _cols(std::max<std::int64_t>(grid_cols, 0)), _rows(std::max<std::int64_t>(grid_rows, 0)),
      _rays(std::clamp(ray_count, RAYS_MIN, RAYS_MAX)), _hits(static_cast<std::size_t>(_rays), 0.0F)
{
}

bool MechShadowFan::set_max_distance(double cells)
{
    if (!std::isfinite(cells) || cells < 0.0)
    {
        return false;
    }
    // Hits already stored keep the old limit until the next cast.
    _max_distance = cells;
    return true;
}

double MechShadowFan::ray(std::span<const std::uint8_t> solid, double lx, double ly, double dx,
                          double dy) const
{
    auto ix = static_cast<std::int64_t>(std::floor(lx));
    auto iy = static_cast<std::int64_t>(std::floor(ly));
    const std::int64_t step_x = dx > 0.0 ? 1 : -1;
    const std::int64_t step_y = dy > 0.0 ? 1 : -1;
    // Distance between two crossings of the same kind of line. Infinity for a flat direction makes
    // that axis lose each comparison below, so it is never stepped.
    const double span_x = std::abs(dx) <= FLAT ? INF : 1.0 / std::abs(dx);
    const double span_y = std::abs(dy) <= FLAT ? INF : 1.0 / std::abs(dy);
    // Distance to the first line across x: from lx = 2.25, dx = 0.5 gives (3 - 2.25) / 0.5 = 1.5
    // and dx = -0.5 gives (2 - 2.25) / -0.5 = 0.5.
    double next_x = dx > FLAT    ? (static_cast<double>(ix) + 1.0 - lx) / dx
                    : dx < -FLAT ? (static_cast<double>(ix) - lx) / dx
                                 : INF;
    double next_y = dy > FLAT    ? (static_cast<double>(iy) + 1.0 - ly) / dy
                    : dy < -FLAT ? (static_cast<double>(iy) - ly) / dy
                                 : INF;
    double travelled = 0.0;
    while (travelled < _max_distance)
    {
        if (solid[static_cast<std::size_t>(iy * _cols + ix)] != 0)
        {
            // The first solid cell is lit; its shadow starts where the ray leaves it.
            return std::min(std::min(next_x, next_y), _max_distance);
        }
        // On a tie, a ray through a grid corner, y steps first, so the cell beside the corner is
        // tested before the diagonal one and can stop the ray there.
        if (next_x < next_y)
        {
            ix += step_x;
            travelled = next_x;
            next_x += span_x;
        }
        else
        {
            iy += step_y;
            travelled = next_y;
            next_y += span_y;
        }
        // Must come before the next cell lookup. Leaving the grid counts as unobstructed, however
        // near the edge is.
        if (ix < 0 || iy < 0 || ix >= _cols || iy >= _rows)
        {
            return _max_distance;
        }
    }
    return _max_distance;
}

const std::vector<float>& MechShadowFan::cast(std::span<const std::uint8_t> solid, double lx, double ly)
{
    // Compared before any floor: a light that is no finite point inside the grid is outside it.
    const bool inside =
        lx >= 0.0 && ly >= 0.0 && lx < static_cast<double>(_cols) && ly < static_cast<double>(_rows);
    // Dividing the limit by _cols keeps _cols * _rows from overflowing; the tests for 0 come first
    // to guard the division.
    const bool fits = _cols > 0 && _rows > 0 && _rows <= std::numeric_limits<std::int64_t>::max() / _cols &&
                      std::ssize(solid) >= _cols * _rows;
    if (!inside || !fits)
    {
        // With zero reach, in_shadow then reports points further away than both bias and AT_LIGHT
        // as shadowed.
        std::fill(_hits.begin(), _hits.end(), 0.0F);
        return _hits;
    }
    for (std::int64_t i = 0; i < _rays; ++i)
    {
        const double angle = TWO_PI * static_cast<double>(i) / static_cast<double>(_rays);
        _hits[static_cast<std::size_t>(i)] =
            static_cast<float>(ray(solid, lx, ly, std::cos(angle), std::sin(angle)));
    }
    return _hits;
}

double MechShadowFan::reach_at_angle(double angle) const
{
    if (!std::isfinite(angle))
    {
        return 0.0;
    }
    // Position counted in rays: with 8 rays, 3 pi / 4 gives t = 3, and 3 pi / 8 gives 1.5, halfway
    // between rays 1 and 2.
    const double t = wrap_angle(angle) / TWO_PI * static_cast<double>(_rays);
    const double below = std::floor(t);
    auto i = static_cast<std::int64_t>(below);
    double f = t - below;
    // An angle a hair below 2 pi may still scale to the ray count itself: that is ray 0.
    if (i >= _rays)
    {
        i = 0;
        f = 0.0;
    }
    // The last ray's neighbour is ray 0, which closes the circle.
    const std::int64_t next = i + 1 < _rays ? i + 1 : 0;
    const auto a = static_cast<double>(_hits[static_cast<std::size_t>(i)]);
    const auto b = static_cast<double>(_hits[static_cast<std::size_t>(next)]);
    return a + (b - a) * f;
}

bool MechShadowFan::in_shadow(double lx, double ly, double px, double py, double bias) const
{
    const double ox = px - lx;
    const double oy = py - ly;
    if (!std::isfinite(ox) || !std::isfinite(oy) || std::isnan(bias))
    {
        return false;
    }
    const double d = std::sqrt(ox * ox + oy * oy);
    if (d <= AT_LIGHT)
    {
        return false;
    }
    // Bias keeps points just past the reach lit: with reach 5 and bias 0.05, a point at 5.03 is
    // lit and one at 5.1 is in shadow.
    return d - bias > reach_at_angle(std::atan2(oy, ox));
}

MechShadowFan::State MechShadowFan::state() const
{
    State s;
    s.rays = _rays;
    s.cols = _cols;
    s.rows = _rows;
    // On an empty list minmax_element returns end iterators, which must not be dereferenced.
    if (_hits.empty())
    {
        return s;
    }
    double total = 0.0;
    for (const float h : _hits)
    {
        total += static_cast<double>(h);
    }
    const auto [lo, hi] = std::minmax_element(_hits.begin(), _hits.end());
    s.shortest = snap(static_cast<double>(*lo), 0.001);
    s.longest = snap(static_cast<double>(*hi), 0.001);
    s.mean = snap(total / static_cast<double>(_rays), 0.001);
    return s;
}

} // namespace razebrook

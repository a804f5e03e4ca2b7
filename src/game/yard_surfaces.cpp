// The texture maker's patterns. The order of the random draws is part of every result.
#include "game/yard_surfaces.h"

#include "sim/rng.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace razebrook
{

namespace
{

// Computes square tiling textures from seeds. surface() yields a grey image together with its
// heights; tone_cells() and weather_asphalt() then change an image in place, while relief() and
// normal_map() read only the heights, so weathering never shows in the maps. Each generator seeds
// its own SimRng, and adding, dropping or moving a draw changes whatever is drawn after it. Reads
// and writes that may cross an edge go through wrap(), which adds SIDE because the remainder of a
// negative number is negative in C++: -1 becomes 255.
int wrap(int v) { return ((v % YardSurfaces::SIDE) + YardSurfaces::SIDE) % YardSurfaces::SIDE; }

// Eases a fraction from 0 to 1 with no slope at either end, so neighbouring lattice squares meet
// without a crease: 0.25 gives 0.156, and 0.5 stays 0.5.
double smooth(double t) { return t * t * (3.0 - 2.0 * t); }

void grey(Image& img, int x, int y, double v)
{
    const auto f = static_cast<float>(v);
    img.set_pixel(x, y, {f, f, f, 1.0F});
}

// Capped at 1 but not at 0, so `k` must not be negative. Calls on the same pixel multiply up, and
// alpha is left alone.
void scale_pixel(Image& img, int x, int y, double k)
{
    const glm::vec4 p = img.pixel(x, y);
    const auto channel = [k](float c)
    { return static_cast<float>(std::min(1.0, static_cast<double>(c) * k)); };
    img.set_pixel(x, y, {channel(p.r), channel(p.g), channel(p.b), p.a});
}

} // namespace

// Takes exactly one draw. For 40 to 90 the span is 50 and the draw runs from 0 to 51: 50.7 is cut
// to 50 and gives 90. The min covers a draw of exactly 51, which would otherwise give 91. `hi`
// must not be below `lo`.
int YardSurfaces::ri(SimRng& rng, int lo, int hi)
{
    const double span = static_cast<double>(hi - lo);
    return lo + static_cast<int>(std::min(span, std::trunc(rng.range_f(0.0, span + 1.0))));
}

double YardSurfaces::height_at(const Surface& surface, int x, int y)
{
    return static_cast<double>(surface.height[static_cast<std::size_t>(wrap(y) * SIDE + wrap(x))]);
}

YardSurfaces::Surface YardSurfaces::surface(const SurfaceSpec& spec)
{
    SimRng rng(spec.seed);
    std::vector<double> knots(static_cast<std::size_t>(LATTICE * LATTICE));
    // All 64 knots are drawn before the first pixel, and the pixels then take one draw each, row
    // by row.
    for (double& k : knots)
    {
        k = rng.range_f(0.0, 1.0);
    }
    const auto knot = [&knots](int i, int j) { return knots[static_cast<std::size_t>(j * LATTICE + i)]; };
    Surface s{Image(SIDE, SIDE), std::vector<float>(static_cast<std::size_t>(SIDE * SIDE))};
    const double step = static_cast<double>(SIDE / LATTICE);
    // Either size switches the cells on and both are then used as divisors, so a spec must give
    // both or neither.
    const bool cells = spec.cell_w != 0 || spec.cell_h != 0;
    for (int y = 0; y < SIDE; ++y)
    {
        for (int x = 0; x < SIDE; ++x)
        {
            const double gx = x / step;
            const double gy = y / step;
            const int x0 = static_cast<int>(std::floor(gx)) % LATTICE;
            const int y0 = static_cast<int>(std::floor(gy)) % LATTICE;
            // The knot after the last is the first, which makes the noise tile. At x = 240, gx is
            // 7.5, so the value lies halfway between knots 7 and 0.
            const int x1 = (x0 + 1) % LATTICE;
            const int y1 = (y0 + 1) % LATTICE;
            const double fx = smooth(gx - std::floor(gx));
            const double fy = smooth(gy - std::floor(gy));
            const double top = knot(x0, y0) + (knot(x1, y0) - knot(x0, y0)) * fx;
            const double bottom = knot(x0, y1) + (knot(x1, y1) - knot(x0, y1)) * fx;
            const double n = top + (bottom - top) * fy;
            // Drawn even where `fine` is 0 or a pane overwrites the result, so the number of draws
            // does not depend on the spec.
            const double r = rng.range_f(0.0, 1.0);
            double v = 1.0 - spec.coarse * n - spec.fine * r;
            double h = v;
            if (cells)
            {
                const int row = y / spec.cell_h;
                // Odd rows move by half a cell, 32 pixels for BRICK. The bond meets itself across
                // the top and bottom edges because SIDE holds an even number of rows, 256 / 32 =
                // 8.
                const int shift = spec.bonded && row % 2 == 1 ? spec.cell_w / 2 : 0;
                const int in_x = (x + shift) % spec.cell_w;
                const int in_y = y % spec.cell_h;
                // Joints lie along the two low edges of a cell only; the next cell, or the next
                // tile, closes the other two sides.
                const bool joint = in_x < spec.joint || in_y < spec.joint;
                if (spec.pane >= 0.0)
                {
                    // Glass drops the noise altogether: a flat pane at height 0 inside a frame at
                    // height 1.
                    v = joint ? spec.frame : spec.pane;
                    h = joint ? 1.0 : 0.0;
                }
                else if (joint)
                {
                    // Taken before `v` is darkened, so the depth is a steady 0.5 below the face:
                    // 0.9 gives a height of 0.4 and a grey of 0.495.
                    h = v - 0.5;
                    v *= 0.55;
                }
            }
            grey(s.albedo, x, y, v);
            s.height[static_cast<std::size_t>(y * SIDE + x)] = static_cast<float>(h);
        }
    }
    return s;
}

void YardSurfaces::tone_cells(Image& img, int cell, double amount, std::int64_t seed)
{
    SimRng rng(seed);
    // `cell` must divide SIDE. With 64 there are 4 x 4 tones; with an uneven size x / cell could
    // reach n and index the wrong tone or run past the end.
    const int n = SIDE / cell;
    std::vector<double> tones(static_cast<std::size_t>(n * n));
    for (double& t : tones)
    {
        // Tones only darken: with an amount of 0.16 they lie between 0.84 and 1.
        t = 1.0 - amount * rng.range_f(0.0, 1.0);
    }
    for (int y = 0; y < SIDE; ++y)
    {
        for (int x = 0; x < SIDE; ++x)
        {
            scale_pixel(img, x, y, tones[static_cast<std::size_t>((y / cell) * n + x / cell)]);
        }
    }
}

void YardSurfaces::weather_asphalt(Image& img, std::int64_t seed)
{
    SimRng rng(seed);
    for (int patch = 0; patch < 2; ++patch)
    {
        const int x0 = ri(rng, 0, SIDE - 1);
        const int y0 = ri(rng, 0, SIDE - 1);
        const int w = ri(rng, 40, 90);
        const int h = ri(rng, 24, 60);
        const double shade = rng.range_f(0.8, 0.9);
        for (int y = y0; y < y0 + h; ++y)
        {
            // Runs past SIDE on purpose and is wrapped at the write, so a patch leaving on one
            // side comes back on the other. At most 90 wide, it never meets itself, but two
            // patches may overlap and darken twice.
            for (int x = x0; x < x0 + w; ++x)
            {
                scale_pixel(img, wrap(x), wrap(y), shade);
            }
        }
    }
    for (int speck = 0; speck < 140; ++speck)
    {
        const int x = ri(rng, 0, SIDE - 1);
        const int y = ri(rng, 0, SIDE - 1);
        scale_pixel(img, x, y, 1.0 + rng.range_f(0.06, 0.16));
    }
    for (int crack = 0; crack < 3; ++crack)
    {
        int x = ri(rng, 0, SIDE - 1);
        int y = ri(rng, 0, SIDE - 1);
        double heading = rng.range_f(0.0, 2.0 * std::numbers::pi);
        const int steps = ri(rng, 90, 170);
        for (int i = 0; i < steps; ++i)
        {
            heading += rng.range_f(-0.5, 0.5);
            // The factor 1.4 makes the larger of the two parts round to a full pixel at any
            // heading, so a crack moves to one of the eight neighbours at every step and never
            // stalls.
            x = wrap(x + static_cast<int>(std::round(std::cos(heading) * 1.4)));
            y = wrap(y + static_cast<int>(std::round(std::sin(heading) * 1.4)));
            scale_pixel(img, x, y, 0.55);
        }
    }
}

Image YardSurfaces::relief(const Surface& surface, const ReliefSpec& r)
{
    Image out(SIDE, SIDE);
    for (int y = 0; y < SIDE; ++y)
    {
        for (int x = 0; x < SIDE; ++x)
        {
            const double du = height_at(surface, x + 1, y) - height_at(surface, x - 1, y);
            const double dv = height_at(surface, x, y + 1) - height_at(surface, x, y - 1);
            // The difference spans two pixels, hence the half. At strength 5 a rise of 0.5 gives
            // -1.25, which is clamped to -1 and stored as 0.
            const double red = std::clamp(-du * r.strength * 0.5, -1.0, 1.0);
            const double green = std::clamp(-dv * r.strength * 0.5, -1.0, 1.0);
            // With a positive spread low spots are rougher. GLASS_RELIEF turns this round with
            // -0.6: the pane at height 0 gets 0.7 - 0.6 = 0.1, and the frame at height 1 keeps
            // 0.7.
            const double rough = std::clamp(r.base + (1.0 - height_at(surface, x, y)) * r.spread, 0.0, 1.0);
            out.set_pixel(x, y,
                          {static_cast<float>(0.5 + 0.5 * red), static_cast<float>(0.5 + 0.5 * green), 1.0F,
                           static_cast<float>(rough)});
        }
    }
    return out;
}

// Steep slopes are tamed by normalising instead of clamping as in relief(), and green has the
// opposite sign there. With strength 2, a rise of 0.5 along x gives (-0.5, 0, 1), normalised to
// about (-0.45, 0, 0.89) and stored as (0.28, 0.5, 0.95).
Image YardSurfaces::normal_map(const Surface& surface, double strength)
{
    Image out(SIDE, SIDE);
    for (int y = 0; y < SIDE; ++y)
    {
        for (int x = 0; x < SIDE; ++x)
        {
            const double du = height_at(surface, x + 1, y) - height_at(surface, x - 1, y);
            const double dv = height_at(surface, x, y + 1) - height_at(surface, x, y - 1);
            // Image rows run down; the map's green points up the tile.
            const glm::dvec3 n = glm::normalize(glm::dvec3(-du * strength * 0.5, dv * strength * 0.5, 1.0));
            out.set_pixel(x, y,
                          {static_cast<float>(0.5 + 0.5 * n.x), static_cast<float>(0.5 + 0.5 * n.y),
                           static_cast<float>(0.5 + 0.5 * n.z), 1.0F});
        }
    }
    return out;
}

} // namespace razebrook

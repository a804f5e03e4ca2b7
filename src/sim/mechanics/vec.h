// Plain 2-D and 3-D vectors of reals for the mechanics and the simulation; value types, no behaviour
// beyond comparison.
#pragma once

namespace razebrook
{

struct Vec2
{
    double x = 0.0;
    double y = 0.0;
    bool operator==(const Vec2&) const = default;
};

struct Vec3
{
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    bool operator==(const Vec3&) const = default;
};

} // namespace razebrook

// Degrees and radians. Every layer turns angles through these two, so one angle rounds the same in the
// simulation, the bots, the tools and the tests.
#pragma once

#include <numbers>

namespace razebrook
{

class Angles
{
  public:
    Angles() = delete;

    static constexpr double RAD_PER_DEG = std::numbers::pi / 180.0;

    // Radians of an angle given in degrees.
    static constexpr double rad(double degrees) { return degrees * RAD_PER_DEG; }
    // Degrees of an angle given in radians.
    static constexpr double deg(double radians) { return radians / RAD_PER_DEG; }
};

} // namespace razebrook

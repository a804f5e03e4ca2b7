// Rotations about the scene's three axes by an angle in radians, right-handed, in double precision.
#pragma once

#include <cmath>
#include <glm/glm.hpp>

namespace razebrook
{

[[nodiscard]] inline glm::dmat3 turn_x(double a)
{
    const double c = std::cos(a);
    const double s = std::sin(a);
    return glm::dmat3(glm::dvec3(1, 0, 0), glm::dvec3(0, c, s), glm::dvec3(0, -s, c));
}

[[nodiscard]] inline glm::dmat3 turn_y(double a)
{
    const double c = std::cos(a);
    const double s = std::sin(a);
    return glm::dmat3(glm::dvec3(c, 0, -s), glm::dvec3(0, 1, 0), glm::dvec3(s, 0, c));
}

[[nodiscard]] inline glm::dmat3 turn_z(double a)
{
    const double c = std::cos(a);
    const double s = std::sin(a);
    return glm::dmat3(glm::dvec3(c, s, 0), glm::dvec3(-s, c, 0), glm::dvec3(0, 0, 1));
}

} // namespace razebrook

// Geometry of scene boxes that the camera tests judge lenses by.
#pragma once

#include "game/scene_box.h"

#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>
#include <utility>

namespace razebrook::test
{

// Does the segment from a to b pass through the box (slab test)?
inline bool crosses(const SceneBox& box, glm::dvec3 a, glm::dvec3 b)
{
    double t0 = 0.0;
    double t1 = 1.0;
    for (int k = 0; k < 3; ++k)
    {
        const double d = b[k] - a[k];
        const double lo = box.position[k];
        const double hi = box.position[k] + box.size[k];
        if (std::abs(d) < 1e-12)
        {
            if (a[k] < lo || a[k] > hi)
            {
                return false;
            }
            continue;
        }
        double u0 = (lo - a[k]) / d;
        double u1 = (hi - a[k]) / d;
        if (u0 > u1)
        {
            std::swap(u0, u1);
        }
        t0 = std::max(t0, u0);
        t1 = std::min(t1, u1);
        if (t0 > t1)
        {
            return false;
        }
    }
    return true;
}

// The distance from a point to the nearest point of the box; 0 inside it.
inline double distance_to(const SceneBox& box, glm::dvec3 p)
{
    return glm::distance(p, glm::clamp(p, box.position, box.end()));
}

} // namespace razebrook::test

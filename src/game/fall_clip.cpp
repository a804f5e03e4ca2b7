/*
 * Picks a building's roof pieces by their standing height, poses them at the start, middle and end
 * of a fall, and reduces those poses to two angles. The path angle compares the mean positions at
 * start and end; the turn angle is the largest rotation between start and half time. Poses go from
 * roof into measure, and nothing is kept between calls.
 */
#include "game/fall_clip.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace razebrook
{

std::vector<RoofPoses> FallClip::roof(const BuildingView& view, double height, double seconds)
{
    std::vector<RoofPoses> out;
    for (const BuildingPiece& piece : view.pieces)
    {
        if (piece.pos.y >= ROOF_SHARE * height)
        {
            out.push_back(
                {view.placed(piece, 0.0), view.placed(piece, seconds / 2.0), view.placed(piece, seconds)});
        }
    }
    return out;
}

RoofMeasure FallClip::measure(const std::vector<RoofPoses>& roof)
{
    if (roof.empty())
    {
        return {};
    }
    glm::dvec3 from{0.0};
    glm::dvec3 to{0.0};
    RoofMeasure m;
    for (const RoofPoses& p : roof)
    {
        from += p.start.origin;
        to += p.end.origin;
        m.turn_deg = std::max(m.turn_deg, turn_deg(p.start.basis, p.half.basis));
    }
    const double n = static_cast<double>(roof.size());
    from /= n;
    to /= n;
    const double across = std::hypot(to.x - from.x, to.z - from.z);
    // The floor also keeps a rising roof from giving an angle past 90 degrees. Moving 3 m across
    // while dropping 3 m reads as 45.
    const double drop = std::max(from.y - to.y, LEAST_DROP_M);
    m.path_deg = std::atan2(across, drop) * 180.0 / std::numbers::pi;
    return m;
}

double FallClip::turn_deg(const glm::dmat3& from, const glm::dmat3& to)
{
    const glm::dmat3 relative = glm::transpose(orthonormal(from)) * orthonormal(to);
    // A rotation's trace is 1 + 2 cos(angle): a quarter turn has trace 1, so cosine 0 and 90
    // degrees. The clamp keeps rounding from pushing acos into NaN.
    const double cosine =
        std::clamp((relative[0][0] + relative[1][1] + relative[2][2] - 1.0) / 2.0, -1.0, 1.0);
    return std::acos(cosine) * 180.0 / std::numbers::pi;
}

glm::dmat3 FallClip::orthonormal(const glm::dmat3& m)
{
    const glm::dvec3 x = glm::normalize(m[0]);
    const glm::dvec3 y = glm::normalize(m[1] - glm::dot(m[1], x) * x);
    // The third column is rebuilt from the other two, so the result is right-handed whatever m[2]
    // held. The first two must be neither zero nor parallel.
    return glm::dmat3(x, y, glm::cross(x, y));
}

} // namespace razebrook

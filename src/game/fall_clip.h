// What the drawn collapse does with the roof: how straight down its pieces travel and how much they turn,
// measured on the building view's piece poses at fall ages.
#pragma once

#include "game/building_view.h"

#include <glm/glm.hpp>
#include <vector>

namespace razebrook
{

// A roof piece's pose at the start of the fall, at half its duration and at its end.
struct RoofPoses
{
    PiecePose start;
    PiecePose half;
    PiecePose end;
};

struct RoofMeasure
{
    double path_deg = 0.0; // the roof centroid's travel off vertical: 0 is straight down
    double turn_deg = 0.0; // the most any roof piece turned by half the fall

    bool operator==(const RoofMeasure&) const = default;
};

class FallClip
{
  public:
    // A roof piece stands at least this share of the building's height up.
    static constexpr double ROOF_SHARE = 0.8;
    // The least drop the path is measured against, m: a roof that does not come down reads as sideways.
    static constexpr double LEAST_DROP_M = 0.001;

    // The poses of the view's roof pieces (standing centre at least ROOF_SHARE of height up) over a fall
    // of `seconds`.
    [[nodiscard]] static std::vector<RoofPoses> roof(const BuildingView& view, double height, double seconds);
    // Path and turn of the roof; both 0 when it has no pieces, rather than the centroid of nothing.
    [[nodiscard]] static RoofMeasure measure(const std::vector<RoofPoses>& roof);
    // The rotation angle between two orientations, each orthonormalised first, in degrees.
    [[nodiscard]] static double turn_deg(const glm::dmat3& from, const glm::dmat3& to);
    // Gram-Schmidt on the columns: the rotation a basis with scale or squash folded in stands for.
    [[nodiscard]] static glm::dmat3 orthonormal(const glm::dmat3& m);
};

} // namespace razebrook

// The scene's one mapping from the simulation's ground plan to scene points, the lens (58 degrees across the
// 1080 x 2340 canvas, look-at and projection to canvas pixels) and the operator's poses while aiming.
#pragma once

#include "engine/scene_3d/transform_3d.h"
#include "sim/mechanics/vec.h"

#include <array>
#include <cstdint>
#include <glm/glm.hpp>
#include <utility>

namespace razebrook
{

// Where a lens stands and what it looks at, scene metres; fov is the horizontal field in degrees.
struct CameraPose
{
    glm::dvec3 eye{0.0};
    glm::dvec3 focus{0.0};
    double fov = 58.0;
    bool operator==(const CameraPose&) const = default;
};

// A lens pose made ready to project many points: its pixels are project's.
struct LensProjection
{
    glm::dmat3 to_local{1.0}; // the inverse of the pose's basis
    glm::dvec3 origin{0.0};
    double half_tan = 0.0; // tangent of half the horizontal field; 0 for a field outside (0, 180)
    glm::dvec2 size{0.0};
};

class OperatorCamera
{
  public:
    OperatorCamera() = delete;

    static constexpr glm::dvec3 EYE{-8.0, 6.0, 6.05};
    // Straight ahead on the building's front-face line, below the ground so the lens looks down at the yard.
    static constexpr glm::dvec3 FOCUS{0.0, -4.07, -7.81};
    static constexpr double FOV = 58.0; // degrees, across the canvas width
    static constexpr glm::dvec2 SCREEN{1080.0, 2340.0};
    static constexpr double FOLLOW_SHARE = 0.25;
    static constexpr double FOLLOW_MAX_DEG = 8.0;
    static constexpr double PULL_BACK = 0.4; // m at full pull
    static constexpr double PULL_DOWN = 0.3; // m at full pull
    static constexpr std::int64_t TALL_FROM_FLOORS = 4;
    static constexpr double TALL_EYE_HEIGHT = 2.0;
    // The tall pose looks from this far off the straight line back.
    static constexpr double TALL_TURN_DEG = 30.0;
    static constexpr double TALL_PER_FLOOR_M = 4.0; // distance of the tall pose per storey
    static constexpr double TALL_BASE_M = 4.0;      // distance of the tall pose on top of the storeys
    // Focus height of the tall-building pose by storeys, ascending.
    static constexpr std::array<std::pair<std::int64_t, double>, 5> TALL_FOCUS_Y = {
        {{4, -3.3415}, {5, -3.976}, {7, -5.3233}, {8, -6.0203}, {12, -8.8446}}};
    static constexpr double FAR_M = 200.0;      // the scene camera's far plane
    static constexpr double NEAR_M = 0.05;      // the scene camera's near plane
    static constexpr double IN_FRONT_M = 0.001; // nearer than this to the lens's plane has no pixel

    // The scene point of a plan point (m) at a height (m): (x, height, -y).
    [[nodiscard]] static glm::dvec3 world(Vec2 p, double height);
    // The fixed pose of buildings under four storeys.
    [[nodiscard]] static CameraPose pose();
    // The base pose for a building of that many storeys.
    [[nodiscard]] static CameraPose pose_for(std::int64_t floors);
    // The base pose turned about the slewing centre by yaw (rad, as a slew turns the jib) and drawn back by
    // pull (0..1, clamped).
    [[nodiscard]] static CameraPose pose_at(double yaw, double pull, std::int64_t floors = 0);
    // Any pose turned about the slewing centre by yaw (rad, as a slew turns the jib) and drawn back by pull
    // (0..1, clamped): back along the flat line from focus to eye and down.
    [[nodiscard]] static CameraPose turned(const CameraPose& base, double yaw, double pull);
    // The lens yaw (rad) that follows a jib slew (rad): a quarter of it, at most 8 degrees either way.
    [[nodiscard]] static double follow_yaw(double slew);
    // A pose at eye whose -z looks at focus with the scene's +y kept up; finite for any two points.
    [[nodiscard]] static Transform3D transform(glm::dvec3 eye, glm::dvec3 focus);
    // The canvas pixel (y down) of a scene point seen through xf with a horizontal field of fov degrees;
    // both components +infinity when the point is not in front of the lens or the field is not in (0, 180).
    [[nodiscard]] static glm::dvec2 project(const Transform3D& xf, double fov, glm::dvec3 point,
                                            glm::dvec2 size = SCREEN);
    // The pose and field of project, worked out once for many points.
    [[nodiscard]] static LensProjection lens(const Transform3D& xf, double fov, glm::dvec2 size = SCREEN);
    // project's pixel of a scene point through a prepared lens.
    [[nodiscard]] static glm::dvec2 project(const LensProjection& lens, glm::dvec3 point);
};

} // namespace razebrook

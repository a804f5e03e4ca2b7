// The operator's-eye lens and the plan-to-scene mapping that every view shares.
#include "game/operator_camera.h"

#include "sim/mechanics/angles.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace razebrook
{

namespace
{

double tall_focus_y(std::int64_t floors)
{
    const auto& table = OperatorCamera::TALL_FOCUS_Y;
    const std::int64_t f = std::clamp(floors, table.front().first, table.back().first);
    for (std::size_t i = 1; i < table.size(); ++i)
    {
        if (table[i].first >= f)
        {
            const auto [k0, v0] = table[i - 1];
            const auto [k1, v1] = table[i];
            const double u = static_cast<double>(f - k0) / static_cast<double>(k1 - k0);
            return v0 + (v1 - v0) * u;
        }
    }
    return table.back().second;
}

// Turns a scene point about the vertical through the origin the way a positive slew turns the jib.
glm::dvec3 yawed(glm::dvec3 p, double yaw)
{
    const double c = std::cos(yaw);
    const double s = std::sin(yaw);
    return {p.x * c - p.z * s, p.y, p.x * s + p.z * c};
}

} // namespace

glm::dvec3 OperatorCamera::world(Vec2 p, double height) { return {p.x, height, -p.y}; }

CameraPose OperatorCamera::pose() { return CameraPose{EYE, FOCUS, FOV}; }

CameraPose OperatorCamera::pose_for(std::int64_t floors)
{
    if (floors < TALL_FROM_FLOORS)
    {
        return pose();
    }
    const double d = TALL_PER_FLOOR_M * static_cast<double>(floors) + TALL_BASE_M;
    const double a = TALL_TURN_DEG * Angles::RAD_PER_DEG;
    const glm::dvec3 centre{0.0, 0.0, FOCUS.z};
    const glm::dvec3 eye = centre + glm::dvec3(-std::sin(a) * d, TALL_EYE_HEIGHT, std::cos(a) * d);
    return CameraPose{eye, glm::dvec3(0.0, tall_focus_y(floors), FOCUS.z), FOV};
}

CameraPose OperatorCamera::pose_at(double yaw, double pull, std::int64_t floors)
{
    return turned(pose_for(floors), yaw, pull);
}

CameraPose OperatorCamera::turned(const CameraPose& base, double yaw, double pull)
{
    // A yaw that is no finite number keeps the lens straight rather than turning it NaN.
    const double turn = std::isfinite(yaw) ? yaw : 0.0;
    const glm::dvec3 eye = yawed(base.eye, turn);
    const glm::dvec3 focus = yawed(base.focus, turn);
    glm::dvec3 back{eye.x - focus.x, 0.0, eye.z - focus.z};
    const double len = glm::length(back);
    back = len > 1e-9 ? back / len : glm::dvec3(0.0);
    const double share = std::isfinite(pull) ? std::clamp(pull, 0.0, 1.0) : 0.0;
    const glm::dvec3 moved = eye + (back * PULL_BACK + glm::dvec3(0.0, -PULL_DOWN, 0.0)) * share;
    return CameraPose{moved, focus, base.fov};
}

double OperatorCamera::follow_yaw(double slew)
{
    const double most = FOLLOW_MAX_DEG * Angles::RAD_PER_DEG;
    return std::isnan(slew) ? 0.0 : std::clamp(slew * FOLLOW_SHARE, -most, most);
}

Transform3D OperatorCamera::transform(glm::dvec3 eye, glm::dvec3 focus)
{
    return Transform3D::looking_at(glm::vec3(eye), glm::vec3(focus), glm::vec3(0.0F, 1.0F, 0.0F));
}

glm::dvec2 OperatorCamera::project(const Transform3D& xf, double fov, glm::dvec3 point, glm::dvec2 size)
{
    return project(lens(xf, fov, size), point);
}

LensProjection OperatorCamera::lens(const Transform3D& xf, double fov, glm::dvec2 size)
{
    LensProjection out;
    // The inverse of a rigid pose, in double so far points keep their pixel.
    out.to_local = glm::inverse(glm::dmat3(xf.basis));
    out.origin = glm::dvec3(xf.origin);
    out.half_tan = fov > 0.0 && fov < 180.0 ? std::tan(fov * 0.5 * Angles::RAD_PER_DEG) : 0.0;
    out.size = size;
    return out;
}

glm::dvec2 OperatorCamera::project(const LensProjection& lens, glm::dvec3 point)
{
    constexpr double INF = std::numeric_limits<double>::infinity();
    if (!(lens.half_tan > 0.0))
    {
        return {INF, INF};
    }
    const glm::dvec3 local = lens.to_local * (point - lens.origin);
    if (!(local.z < -IN_FRONT_M))
    {
        return {INF, INF};
    }
    const double nx = (local.x / -local.z) / lens.half_tan;
    const double ny = (local.y / -local.z) / lens.half_tan;
    return {lens.size.x / 2.0 * (1.0 + nx), lens.size.y / 2.0 - lens.size.x / 2.0 * ny};
}

} // namespace razebrook

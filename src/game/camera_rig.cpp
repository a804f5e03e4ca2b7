// The lens's springs and turn cap, and the flight, orbit and wide shots framed on the building's box.
#include "game/camera_rig.h"

#include "sim/mechanics/angles.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <tuple>

namespace razebrook
{

namespace
{

constexpr double NEAR_LOOK_M = 0.001;      // a look shorter than this has no direction to cap
constexpr double TURN_AXIS_MIN = 0.000001; // a cross product this short gives no axis to turn about
constexpr double SAME_POINT_M = 0.001;     // a lens this near a rubble point is pushed toward +z
constexpr double YARD_STREET_SIDE_M = 1.5; // a lens this far on the street side of a house passes it

// Rotates v about a unit axis by an angle (rad), Rodrigues' formula.
glm::dvec3 rotated(glm::dvec3 v, glm::dvec3 axis, double angle)
{
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    return v * c + glm::cross(axis, v) * s + axis * glm::dot(axis, v) * (1.0 - c);
}

// Turns a point about the vertical the way a positive yaw turns the operator's pose: -z toward +x.
glm::dvec3 yawed(glm::dvec3 p, double yaw)
{
    const double c = std::cos(yaw);
    const double s = std::sin(yaw);
    return {p.x * c - p.z * s, p.y, p.x * s + p.z * c};
}

glm::dvec3 mix3(glm::dvec3 a, glm::dvec3 b, double t) { return a + (b - a) * t; }

} // namespace

// [SECTION] The live lens

void CameraRig::place(glm::dvec3 e, glm::dvec3 f)
{
    eye = e;
    focus = f;
    _eye_v = glm::dvec3(0.0);
    _focus_v = glm::dvec3(0.0);
}

void CameraRig::follow(glm::dvec3 to_eye, glm::dvec3 to_focus, double omega, double dt)
{
    if (!(dt > 0.0))
    {
        return;
    }
    const glm::dvec3 before = focus - eye;
    const double before_len = glm::length(before);
    const glm::dvec3 old_dir = before_len > 0.0 ? before / before_len : glm::dvec3(0.0);
    std::tie(eye, _eye_v) = spring(eye, _eye_v, to_eye, omega, dt);
    std::tie(focus, _focus_v) = spring(focus, _focus_v, to_focus, omega, dt);
    const glm::dvec3 look = focus - eye;
    const double dist = glm::length(look);
    if (dist < NEAR_LOOK_M || before_len == 0.0)
    {
        return;
    }
    const double cos_angle = std::clamp(glm::dot(old_dir, look / dist), -1.0, 1.0);
    const double angle = std::acos(cos_angle);
    const double cap = TURN_CAP_DEG * Angles::RAD_PER_DEG * dt;
    if (angle <= cap)
    {
        return;
    }
    glm::dvec3 axis = glm::cross(old_dir, look);
    if (glm::length(axis) <= TURN_AXIS_MIN)
    {
        // Exactly opposite looks give no axis: turn about any axis across the old look, so the cap still
        // holds instead of the lens flipping round in one step.
        const glm::dvec3 other = std::abs(old_dir.y) < 0.9 ? glm::dvec3(0, 1, 0) : glm::dvec3(1, 0, 0);
        axis = glm::cross(old_dir, other);
    }
    axis = glm::normalize(axis);
    focus = eye + rotated(old_dir, axis, cap) * dist;
}

bool CameraRig::arrived(glm::dvec3 to_eye, glm::dvec3 to_focus) const
{
    return glm::distance(eye, to_eye) < LOCK_EYE && glm::distance(focus, to_focus) < LOCK_FOCUS;
}

// [SECTION] Shots

std::pair<glm::dvec3, glm::dvec3> CameraRig::spring(glm::dvec3 x, glm::dvec3 v, glm::dvec3 to, double omega,
                                                    double dt)
{
    const glm::dvec3 d = x - to;
    const double decay = std::exp(-omega * dt);
    const glm::dvec3 tmp = (v + omega * d) * dt;
    return {to + (d + tmp) * decay, (v - omega * tmp) * decay};
}

double CameraRig::reach(const SceneBox& box)
{
    return std::max(1.0, glm::length(box.size) / GARAGE_DIAGONAL);
}

glm::dvec3 CameraRig::about(const SceneBox& box, glm::dvec3 polar)
{
    const double az = polar.x * Angles::RAD_PER_DEG;
    const double el = polar.y * Angles::RAD_PER_DEG;
    return pivot(box) +
           glm::dvec3(std::sin(az) * std::cos(el), std::sin(el), std::cos(az) * std::cos(el)) * polar.z;
}

glm::dvec3 CameraRig::polar_of(const SceneBox& box, glm::dvec3 p)
{
    const glm::dvec3 d = p - pivot(box);
    const double flat = std::hypot(d.x, d.z);
    return {std::atan2(d.x, d.z) / Angles::RAD_PER_DEG, std::atan2(d.y, flat) / Angles::RAD_PER_DEG,
            glm::length(d)};
}

double CameraRig::_ease(double x) { return x * x * (3.0 - 2.0 * x); }

CameraShot CameraRig::flight(const SceneBox& box, glm::dvec3 from_eye, glm::dvec3 from_focus, double t,
                             const CameraPose& home)
{
    const glm::dvec3 a = polar_of(box, from_eye);
    const glm::dvec3 b = polar_of(box, home.eye);
    const glm::dvec3 c{CORNER.x, CORNER.y, CORNER.z * reach(box)};
    const double out = std::abs(c.x - a.x);
    const double back = std::abs(b.x - c.x);
    const double split = std::clamp(out / std::max(out + back, 1.0), FLIGHT_SPLIT_MIN, FLIGHT_SPLIT_MAX);
    const double s = std::clamp(t, 0.0, 1.0);
    const glm::dvec3 p = pivot(box);
    if (s < split)
    {
        const double e = _ease(s / split);
        glm::dvec3 polar = mix3(a, c, e);
        polar.y = a.y + (c.y - a.y) * _ease(std::min(1.0, 2.0 * s / split));
        return {about(box, polar), mix3(from_focus, p, e)};
    }
    const double e = _ease((s - split) / (1.0 - split));
    if (s >= 1.0)
    {
        // Exactly home, not home through the polar round trip.
        return {home.eye, home.focus};
    }
    return {about(box, mix3(c, b, e)), mix3(p, home.focus, e)};
}

CameraShot CameraRig::collapse(const SceneBox& box, double age, bool reduced, double side,
                               const SceneBox& fall, double seconds)
{
    double az = LOW_FROM_AZ;
    if (reduced)
    {
        az = (LOW_FROM_AZ + LOW_TO_AZ) * 0.5;
    }
    else if (age > ORBIT_DROP)
    {
        const double s = std::clamp((age - ORBIT_DROP) / (ORBIT_SWEEP_END - ORBIT_DROP), 0.0, 1.0);
        az = LOW_FROM_AZ + (LOW_TO_AZ - LOW_FROM_AZ) * _ease(s);
    }
    const glm::dvec3 p = pivot(box);
    const SceneBox whole = fall.is_empty() ? box : box.merged(fall);
    const glm::dvec3 c = whole.center();
    const glm::dvec3 centre{c.x, p.y, c.z};
    const double past = std::hypot(whole.size.x, whole.size.z) - std::hypot(box.size.x, box.size.z);
    const double height = box.size.y;
    const double dist = LOW_DISTANCE + LOW_PER_M * height + 0.5 * past;
    // The merged box holds the building's, so dist is at least LOW_DISTANCE: finite for an empty box too.
    const double el = std::asin(std::clamp((LOW_EYE_HEIGHT - p.y) / dist, -1.0, 1.0));
    const double sign = side > 0.0 ? 1.0 : (side < 0.0 ? -1.0 : 0.0);
    const double used = az * -sign * Angles::RAD_PER_DEG;
    const glm::dvec3 eye_at =
        centre +
        glm::dvec3(std::sin(used) * std::cos(el), std::sin(el), std::cos(used) * std::cos(el)) * dist;
    const glm::dvec3 start{p.x, LOW_FOCUS_SHARE * height, p.z};
    const glm::dvec3 pile{c.x, LOW_PILE_FOCUS, c.z};
    const double blend = seconds > 0.0 ? _ease(std::clamp(age / seconds, 0.0, 1.0)) : 0.0;
    return {eye_at, mix3(start, pile, blend)};
}

CameraShot CameraRig::wide(const SceneBox& box, double age, bool reduced)
{
    const double turn = reduced ? 0.0 : RESULT_ORBIT_DEG_S * age * Angles::RAD_PER_DEG;
    const glm::dvec3 p = pivot(box);
    const glm::dvec3 foot{p.x, 0.0, p.z};
    const double k = reach(box);
    return {foot + yawed(WIDE_EYE * k, turn), foot + yawed(WIDE_FOCUS * k, turn)};
}

glm::dvec3 CameraRig::clear_of(glm::dvec3 at, std::span<const SceneBox> houses, double lot_x, bool yards_only)
{
    for (const SceneBox& h : houses)
    {
        if (at.y > h.end().y + HOUSE_CLEARANCE)
        {
            continue;
        }
        if (yards_only && at.z > h.end().z + YARD_STREET_SIDE_M)
        {
            continue;
        }
        if (h.center().x < lot_x)
        {
            at.x = std::max(at.x, h.end().x + HOUSE_CLEARANCE);
        }
        else
        {
            at.x = std::min(at.x, h.position.x - HOUSE_CLEARANCE);
        }
    }
    return at;
}

glm::dvec3 CameraRig::clear_of_rubble(glm::dvec3 at, std::span<const glm::dvec3> points)
{
    for (int pass = 0; pass < 2; ++pass)
    {
        for (const glm::dvec3& q : points)
        {
            const glm::dvec3 d = at - q;
            const double len = glm::length(d);
            if (!(len < LENS_CLEAR))
            {
                continue;
            }
            const glm::dvec3 dir = len < SAME_POINT_M ? glm::dvec3(0.0, 0.0, 1.0) : d / len;
            at = q + dir * LENS_CLEAR;
        }
    }
    return at;
}

} // namespace razebrook

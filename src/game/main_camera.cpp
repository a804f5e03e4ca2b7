// The camera driver: shot choice, springs and cuts, the kick and the shake.
#include "game/main_camera.h"

#include "engine/scene_3d/camera_3d.h"
#include "game/building_view.h"
#include "game/main.h"
#include "game/yard_lot.h"
#include "game/yard_view.h"
#include "sim/swing_yard.h"
#include "sim/tuning.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <optional>
#include <vector>

namespace razebrook
{

namespace
{
// Moves at most `most` and lands exactly on the target once it is nearer than that: with `most`
// 0.4, going to 1.0 from 0.0 gives 0.4 and from 0.9 gives 1.0. `most` must not be negative,
// because clamp needs its low bound no higher than its high one.
double toward(double from, double to, double most) { return from + std::clamp(to - from, -most, most); }

// The unit vector from one point toward another; none when they coincide or either is not finite.
std::optional<glm::dvec3> unit_toward(glm::dvec3 from, glm::dvec3 to)
{
    const glm::dvec3 d = to - from;
    const double length = glm::length(d);
    // The comparison is negated so that a NaN length, which fails every comparison, is turned away
    // too; the second test catches infinity.
    if (!(length > 1e-9) || !std::isfinite(length))
    {
        return std::nullopt;
    }
    return d / length;
}
} // namespace

// The shake's stream starts from the steady clock, so its jitter differs from run to run until
// seed_shake restarts it at a fixed seed.
MainCamera::MainCamera(Main& root)
    : m(root),
      _shake_rng(static_cast<std::int64_t>(std::chrono::steady_clock::now().time_since_epoch().count()))
{
}

bool MainCamera::_reduced() const { return m.state.reduced_motion; }

CameraShot MainCamera::title_pose() const
{
    const double t = m._scene_time;
    // Three waves of different rates move the eye up to 0.6, 0.25 and 0.4 per axis while the focus
    // stays put, so the view turns around it. title_motion scales all three, and 0 holds the eye
    // at TITLE_EYE.
    const glm::dvec3 drift =
        glm::dvec3(std::sin(0.21 * t) * 0.6, std::sin(0.17 * t) * 0.25, std::cos(0.19 * t) * 0.4) *
        m.title_motion;
    return {TITLE_EYE + drift, TITLE_FOCUS};
}

CameraPose MainCamera::operator_pose() const
{
    const std::int64_t floors = m.yard ? m.yard->building->spec.floors : 0;
    CameraPose pose = OperatorCamera::pose_at(m._aim_yaw, m._pull, floors);
    if (m._dolly > 0.0 && m.yard)
    {
        if (const auto along = unit_toward(pose.eye, CameraRig::pivot(m._box())))
        {
            // Eye and focus shift by the same vector, so the dolly slides the lens toward the
            // pivot without turning it.
            pose.eye += *along * m._dolly;
            pose.focus += *along * m._dolly;
        }
    }
    return pose;
}

void MainCamera::ease_dolly(double dt)
{
    // Under any of these the dolly keeps the value it has; it is not eased back to zero here.
    if (!m.yard || m.yard->thumb_down || m.yard->building->fallen || _reduced() || m._view == nullptr)
    {
        return;
    }
    // A lean of half LEAN_TILT_DEG wants a dolly of 0.5 m, which DOLLY_RATE reaches from rest in
    // 1.25 s. Leans beyond LEAN_TILT_DEG want no more than DOLLY_MOST.
    const double lean = glm::length(glm::dvec2(m._view->building().tilt.x, m._view->building().tilt.y));
    const double wanted = Main::DOLLY_MOST * std::clamp(lean / Tuning::LEAN_TILT_DEG, 0.0, 1.0);
    m._dolly = toward(m._dolly, wanted, Main::DOLLY_RATE * dt);
}

void MainCamera::follow_thumb()
{
    if (!m.yard)
    {
        return;
    }
    const bool down = m.yard->thumb_down;
    // A new touch measures its travel from zero; otherwise the last offset of the touch before
    // would count as movement in its first frame.
    if (down && !m._was_down)
    {
        m._last_thumb = glm::dvec2(0.0);
    }
    m._was_down = down;
    if (!down)
    {
        return;
    }
    const glm::dvec2 now(m.yard->thumb.x, m.yard->thumb.y);
    const double moved = glm::length(now - m._last_thumb);
    // Stored before the reduced-motion return, so switching that setting off during a touch does
    // not turn the travel made meanwhile into one jump.
    m._last_thumb = now;
    if (moved == 0.0 || _reduced())
    {
        return;
    }
    // Turn and pull advance with the thumb's travel, not with time, so a resting thumb leaves the
    // lens still. 100 px in any direction allows up to 6 degrees of turn and 0.4 of pull.
    m._aim_yaw =
        toward(m._aim_yaw, OperatorCamera::follow_yaw(m.yard->slew_target), moved * Main::YAW_PER_PX);
    m._pull = toward(m._pull, m.yard->swing->haul, moved * Main::PULL_PER_PX);
}

void MainCamera::push_toward(glm::dvec3 at)
{
    if (_reduced() || m._cam == nullptr)
    {
        return;
    }
    if (const auto along = unit_toward(_written_eye, at))
    {
        // The kick is added to the velocity, so hits in quick succession add up; the spring in
        // step_camera carries the offset back to zero.
        m._push_v += *along * Main::PUSH_KICK;
    }
}

void MainCamera::step_camera(double dt)
{
    // The kick's spring and the orbit's clock run ahead of every return below, so they go on
    // during the title and the flight as well.
    std::tie(m._push, m._push_v) =
        CameraRig::spring(m._push, m._push_v, glm::dvec3(0.0), Main::PUSH_OMEGA, dt);
    if (m._orbit >= 0.0)
    {
        m._orbit += dt;
    }
    const std::string top = m.screens.top();
    const bool reduced = _reduced();
    // On the title and in flight write_camera places the lens itself, so nothing is sprung here.
    if ((top == Main::TITLE && !m.in_flight()) || m.in_flight() || !m.yard)
    {
        return;
    }
    if (top == Main::YARD)
    {
        // Clearing this makes the lens travel back to the operator's pose once the yard closes,
        // where write_camera would otherwise snap it there.
        m._home = false;
        const CameraPose pose = YardLot::pose();
        if (reduced)
        {
            m._rig.place(pose.eye, pose.focus);
        }
        else
        {
            m._rig.follow(pose.eye, pose.focus, CameraRig::RISE_OMEGA, dt);
        }
        return;
    }
    const SceneBox box = m._box();
    std::optional<CameraShot> shot;
    double omega = 0.0;
    const bool closing = m.in_closing_beat();
    // The closing shot wins over a collapse orbit that is still running. Its age stays 0 until the
    // result card is on top.
    if (closing)
    {
        shot = CameraRig::wide(box, top == Main::RESULT ? m._result_age : 0.0, reduced);
        omega = CameraRig::WIDE_OMEGA;
    }
    else if (m._orbit >= 0.0)
    {
        const FallRecord fall = m.yard->building->shadow();
        shot = CameraRig::collapse(box, m._orbit, reduced, m._orbit_side, BuildingView::fall_box(fall),
                                   fall.seconds);
        omega = CameraRig::DROP_OMEGA;
    }
    if (shot)
    {
        // The wanted eye is moved clear of the houses first and of the rubble after that, each
        // step working on the result of the one before.
        const std::vector<SceneBox> houses = BuildingView::house_boxes(m.yard->building->spec);
        const double lot_x = CameraRig::pivot(box).x;
        shot->eye = CameraRig::clear_of(shot->eye, houses, lot_x);
        if (!closing && m._view != nullptr)
        {
            shot->eye = CameraRig::clear_of_rubble(shot->eye, m._view->building().live_points);
            shot->eye = CameraRig::clear_of_rubble(shot->eye, m._view->debris_positions());
        }
        m._home = false;
        if (reduced)
        {
            m._rig.place(shot->eye, shot->focus);
        }
        else
        {
            m._rig.follow(shot->eye, shot->focus, omega, dt);
            // The spring can carry the eye through a house on its way between two clear points, so
            // the eye it reached is corrected as well as its target.
            m._rig.eye = CameraRig::clear_of(m._rig.eye, houses, lot_x, true);
        }
        return;
    }
    if (!m._home)
    {
        const CameraPose pose = operator_pose();
        if (reduced)
        {
            m._rig.place(pose.eye, pose.focus);
        }
        else
        {
            m._rig.follow(pose.eye, pose.focus, CameraRig::RISE_OMEGA, dt);
        }
        // Once home, the lens is no longer sprung: write_camera sets it to the operator's pose
        // directly each frame.
        m._home = reduced || m._rig.arrived(pose.eye, pose.focus);
    }
}

void MainCamera::write_camera()
{
    const std::string top = m.screens.top();
    if (m._lot != nullptr)
    {
        m._lot->set_visible(top == Main::YARD);
    }
    if (top == Main::TITLE && !m.in_flight())
    {
        const CameraShot title = title_pose();
        m._rig.place(title.eye, title.focus);
    }
    else if (m.in_flight() && m.yard)
    {
        // The flight's time left counts down, so t runs from 0 to 1: with 1 s left of 4 s it is
        // 0.75.
        const double t = std::clamp(1.0 - m._survey / m._flight_len, 0.0, 1.0);
        const CameraShot shot =
            CameraRig::flight(m._box(), m._flight_from.eye, m._flight_from.focus, t, operator_pose());
        m._rig.place(shot.eye, shot.focus);
    }
    else if (m._home && top != Main::YARD)
    {
        const CameraPose pose = operator_pose();
        m._rig.place(pose.eye, pose.focus);
    }
    // A developer lens replaces whichever pose was chosen above, but the kick and the shake are
    // still added to it.
    if (m._dev_lens)
    {
        m._rig.place(m._dev_lens->eye, m._dev_lens->focus);
    }
    glm::dvec3 eye = m._rig.eye + m._push;
    const glm::dvec3 focus = m._rig.focus + m._push;
    if (m._shake > 0.0 && !m.in_closing_beat() && !_reduced())
    {
        // Each axis is drawn in its own statement because the order in which call arguments are
        // evaluated is not fixed, and a seeded stream must give the same jitter every time.
        const double x = _shake_rng.range_f(-1.0, 1.0);
        const double y = _shake_rng.range_f(-1.0, 1.0);
        const double z = _shake_rng.range_f(-1.0, 1.0);
        eye += glm::dvec3(x, y, z) * (m._shake * SHAKE_M);
    }
    // Kept with kick and shake included, since push_toward aims the next kick from the eye as it
    // was really shown.
    _written_eye = eye;
    if (m._cam != nullptr)
    {
        m._cam->set_transform(OperatorCamera::transform(eye, focus));
    }
}

} // namespace razebrook

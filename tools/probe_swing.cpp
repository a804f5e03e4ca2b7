// The bare pendulum's haul, release, free swing, pumping and braking, each measured on a fresh ball stepped
// at 1/60 s. No arguments.
#include "dev/probe_text.h"
#include "sim/building.h"
#include "sim/haul_pendulum.h"
#include "sim/mechanics/angles.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace
{

using namespace razebrook;

// The tick counts below assume this step: 600 ticks of 1/60 s make 10 s. Changing it alone changes
// how long each probe runs.
constexpr double DT = 1.0 / 60.0;
constexpr int HAUL_TICKS = 600;    // 10 s of full haul
constexpr int FACE_TICKS = 300;    // 5 s after the release
constexpr int FREE_TICKS = 2400;   // 40 s
constexpr int PUMP_TICKS = 1800;   // 30 s
constexpr int HELD_ON_TICKS = 720; // 12 s
constexpr int BRAKE_TICKS = 360;   // 6 s
constexpr double FACE_X = 1.5;     // m beyond the tip
// Moments are divided by this before printing, so they read relative to the ball's weight.
constexpr double BALL_WEIGHT = HaulPendulum::BALL_MASS * HaulPendulum::GRAVITY;

// A bare ball with the draw-home off: the probes measure the pendulum's own swing, which the draw-home
// would otherwise stop after the first outward turn.
void bare(HaulPendulum& p) { p.auto_return = false; }

// A pendulum that has hauled at a full hold for ten seconds.
void haul_fully(HaulPendulum& p)
{
    // The hold is still on when this returns, so a caller that wants a swing must call release
    // itself.
    bare(p);
    p.hold(1.0);
    for (int i = 0; i < HAUL_TICKS; ++i)
    {
        p.advance(DT);
    }
}

// Hauling takes theta below zero, so "furthest" is the smallest angle seen and the 45 degree mark
// is tested as -45.
void haul_from_rest()
{
    HaulPendulum p;
    bare(p);
    p.hold(1.0);
    // Stays at -1 when the mark is never reached, and prints so. Otherwise it is the end of the
    // first tick at or past the mark, up to 1/60 s late.
    double at_45 = -1.0;
    double furthest = 0.0;
    double still_from = -1.0;
    for (int i = 0; i < HAUL_TICKS; ++i)
    {
        p.advance(DT);
        if (at_45 < 0.0 && p.theta <= Angles::rad(-45.0))
        {
            at_45 = p.time;
        }
        furthest = std::min(furthest, p.theta);
        // Any movement clears still_from, so it ends as the start of the last unbroken rest. A
        // ball that stops at 6.0 s, stirs at 6.5 s and stops again at 6.6 s reports 6.6; one still
        // moving at the end reports -1. The test is for exactly zero, so a slow creep counts as
        // moving.
        if (p.omega != 0.0)
        {
            still_from = -1.0;
        }
        else if (still_from < 0.0)
        {
            still_from = p.time;
        }
    }
    std::printf(
        "haul from rest: 45 deg at %.2f s, furthest %.1f deg, still from %.2f s, ends %.2f deg, pitch "
        "%.2f deg\n",
        at_45, Angles::deg(furthest), still_from, Angles::deg(p.theta), p.pitch);
}

// The face is set only after the haul, and the handler is connected before the release, so the
// blow recorded is one from the swing itself.
void release_to_face()
{
    HaulPendulum p;
    haul_fully(p);
    // A face as strong as the blow that breaks anything: nothing breaks it.
    p.faces = {HaulPendulum::Face{FACE_X, Building::STRIKE_ALL_J, 0, false}};
    // The clock has already run through the haul, so the time to the blow is counted from here.
    const double released = p.time;
    double blow_after = 0.0;
    double blow_speed = 0.0;
    // Keeps the first blow only; later ones in the same five seconds would overwrite its time and
    // speed. With no blow at all both values print as 0.00.
    bool met = false;
    Connection on_struck = p.struck.connect(
        [&](double speed, double, bool, int)
        {
            if (!met)
            {
                met = true;
                blow_after = p.time - released;
                blow_speed = speed;
            }
        });
    p.release();
    for (int i = 0; i < FACE_TICKS; ++i)
    {
        p.advance(DT);
    }
    std::printf("release to face: %.2f s, %.2f m/s\n", blow_after, blow_speed);
}

// Counts turns on both sides for the amplitude loss, but only inward-to-outward passes through the
// bottom for the period. There are thus two peaks to a cycle and one crossing.
void free_swing()
{
    HaulPendulum p;
    haul_fully(p);
    p.release();
    double first_peak = 0.0;
    double last_peak = 0.0;
    int peaks = 0;
    double first_crossing = 0.0;
    double last_crossing = 0.0;
    int crossings = 0;
    double peak_moment = p.moment;
    double prev_theta = p.theta;
    double prev_omega = p.omega;
    for (int i = 0; i < FREE_TICKS; ++i)
    {
        p.advance(DT);
        // A turn is a change of sign between two nonzero speeds. If the haul ended at rest,
        // prev_omega starts at zero and setting off is not taken for a turn. The angle is made
        // positive so that peaks on either side can be compared.
        if (p.omega != 0.0 && prev_omega != 0.0 && std::signbit(p.omega) != std::signbit(prev_omega))
        {
            last_peak = std::abs(p.theta);
            if (peaks == 0)
            {
                first_peak = last_peak;
            }
            ++peaks;
        }
        // The strict test on one side only means that a tick landing exactly on zero is counted
        // once.
        if (prev_theta < 0.0 && p.theta >= 0.0)
        {
            last_crossing = p.time;
            if (crossings == 0)
            {
                first_crossing = last_crossing;
            }
            ++crossings;
        }
        peak_moment = std::max(peak_moment, p.moment);
        prev_theta = p.theta;
        // Zero speeds are not stored, so a tick that stops exactly at the peak does not hide the
        // change of sign around it.
        if (p.omega != 0.0)
        {
            prev_omega = p.omega;
        }
    }
    // The sums below divide by crossings - 1, peaks - 1 and first_peak, so each must be above
    // zero.
    if (crossings < 2 || peaks < 2 || first_peak <= 0.0)
    {
        std::printf("free swing: too short to measure (%d crossings, %d peaks in 40 s), peak moment %.2f\n",
                    crossings, peaks, peak_moment / BALL_WEIGHT);
        return;
    }
    // Five crossings enclose four cycles, so 20 s between the first and the last gives a period of
    // 5 s.
    const double period = (last_crossing - first_crossing) / (crossings - 1);
    // Peaks lie half a cycle apart, so the exponent spreads the whole loss over (peaks - 1) / 2
    // cycles. Five peaks falling from 40 to 10 degrees span two cycles: 0.25 to the power 0.5 is
    // 0.5, a loss of 50% per cycle.
    const double loss = 1.0 - std::pow(last_peak / first_peak, 2.0 / (peaks - 1));
    std::printf("free swing: period %.2f s, amplitude loss per cycle %.1f%%, peak moment %.2f\n", period,
                loss * 100.0, peak_moment / BALL_WEIGHT);
}

// Pumps by hauling on each inward swing and letting go where it ends. The notes alternate outward
// peaks with inward ones marked "b", such as "35 b-42 38", in whole degrees.
void pump()
{
    HaulPendulum p;
    haul_fully(p);
    int lifts = 0;
    bool told = false;
    std::string phase = "out";
    // Connected after the haul, so lifts counts only those from the release on. The first lift
    // prints at once, ahead of the summary, and phase is captured by reference to name the half of
    // the swing it came in.
    Connection on_tracks = p.tracks_changed.connect(
        [&](bool lifted)
        {
            if (!lifted)
            {
                return;
            }
            ++lifts;
            if (!told)
            {
                told = true;
                std::printf("pump: tracks first lift at %.1f deg, %s\n", Angles::deg(p.theta), phase.c_str());
            }
        });
    p.release();
    std::string notes;
    auto note = [&](const std::string& text)
    {
        if (!notes.empty())
        {
            notes += ' ';
        }
        notes += text;
    };
    double outward = 0.0;
    double peak_moment = p.moment;
    double top_speed = 0.0;
    for (int i = 0; i < PUMP_TICKS; ++i)
    {
        p.advance(DT);
        peak_moment = std::max(peak_moment, p.moment);
        top_speed = std::max(top_speed, p.speed());
        // The outward peak is the largest angle seen before the speed turns negative; it is
        // cleared for the next swing.
        if (phase == "out")
        {
            outward = std::max(outward, p.theta);
            if (p.omega < 0.0)
            {
                note(ProbeText::format("%ld", std::lround(Angles::deg(outward))));
                phase = "back";
                outward = 0.0;
            }
        }
        else if (!p.holding)
        {
            // Waits until the ball has passed the bottom, so that the haul pulls the way it is
            // already going.
            if (p.theta < 0.0)
            {
                p.hold(1.0);
            }
        }
        else if (p.omega >= 0.0)
        {
            note(ProbeText::format("b%ld", std::lround(Angles::deg(p.theta))));
            p.release();
            phase = "out";
        }
    }
    std::printf("pump: %s; peak moment %.1f, lifts %d, clangs %d, alarms %d, top speed %.1f\n", notes.c_str(),
                peak_moment / BALL_WEIGHT, lifts, p.clangs, p.alarms, top_speed);
}

void pump_held_on()
{
    HaulPendulum p;
    haul_fully(p);
    p.release();
    bool holding = false;
    for (int i = 0; i < HELD_ON_TICKS; ++i)
    {
        p.advance(DT);
        // The ball is already at a negative angle when released, so the speed must be negative
        // too; otherwise the hold would begin before the first outward swing. Once on, it is never
        // let go.
        if (!holding && p.theta < 0.0 && p.omega < 0.0)
        {
            holding = true;
            p.hold(1.0);
        }
    }
    std::printf("pump held on: ends %.1f deg at %.3f rad/s\n", Angles::deg(p.theta), p.omega);
}

void brake_from_bottom()
{
    HaulPendulum p;
    haul_fully(p);
    p.release();
    bool braking = false;
    // Starts from the hauled angle, so a ball that never passes the bottom reports a negative
    // figure.
    double furthest = p.theta;
    for (int i = 0; i < BRAKE_TICKS; ++i)
    {
        p.advance(DT);
        // The swing starts below zero, so the first angle above it is on the way out, and the hold
        // works against the motion.
        if (!braking && p.theta > 0.0)
        {
            braking = true;
            p.hold(1.0);
        }
        furthest = std::max(furthest, p.theta);
    }
    std::printf("brake full from the bottom: furthest out %.1f deg, ends %.1f deg at %.3f rad/s\n",
                Angles::deg(furthest), Angles::deg(p.theta), p.omega);
}

} // namespace

int main(int argc, char** argv)
{
    const ProbeArgsRead read =
        ProbeText::read_args("probe_swing", ProbeText::NO_KEYS, ProbeText::args_of(argc, argv));
    if (!read.ok)
    {
        return ProbeText::refuse(read);
    }
    std::printf("== winch %.1f m/s, full haul %.0f deg, brake %.2f\n", HaulPendulum::WINCH_SPEED,
                HaulPendulum::HAUL_FULL_DEG, HaulPendulum::BRAKE_HOLD);
    // Each probe builds its own pendulum, so the order sets only the order of the printed lines.
    haul_from_rest();
    release_to_face();
    free_swing();
    pump();
    pump_held_on();
    brake_from_bottom();
    return 0;
}

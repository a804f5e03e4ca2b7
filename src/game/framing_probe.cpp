// The lens tools' measurements: everything is projected through the operator camera's own look-at and lens,
// so a pose the tools find frames the game the same way.
#include "game/framing_probe.h"

#include "sim/mechanics/angles.h"
#include "sim/tuning.h"
#include "sim/yard_constants.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace razebrook
{

namespace
{

// Measures how a camera pose shows the ball's swing and a building's box on the canvas, and judges
// the readings against limits. aim bisects the focus height through reaches_below, then takes a
// full reading with ball; both walk the swing through each_arc, which samples scene points with
// arc and projects them through the turned lens. box projects a building's corners through the
// unturned pose. One point with a non-finite pixel turns a whole reading into +infinity, which the
// limit checks reject. Nothing is kept between calls.
constexpr double INF = std::numeric_limits<double>::infinity();

bool finite(glm::dvec2 p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// Prints -0 as 0, so a value that rounds to nothing reads the same from either side.
double unsigned_zero(double v) { return v + 0.0; }

} // namespace

glm::dvec3 FramingProbe::facade_centre() { return focus_at(0.0); }

// Azimuth 0 stands the eye straight out along +z; 90 at distance 10 puts it 10 m toward -x.
// Distance is measured in plan, so raising the height also lengthens the line of sight.
glm::dvec3 FramingProbe::eye_at(double azimuth_deg, double height, double distance)
{
    const double a = Angles::rad(azimuth_deg);
    return facade_centre() + glm::dvec3(-std::sin(a) * distance, height, std::cos(a) * distance);
}

glm::dvec3 FramingProbe::focus_at(double height)
{
    return OperatorCamera::world({0.0, Tuning::FACADE_Y}, height);
}

std::array<glm::dvec3, FramingProbe::ARC_POINTS> FramingProbe::arc(double slew, double cable)
{
    constexpr double FULL = PendulumConstants::HAUL_FULL_DEG;
    std::array<glm::dvec3, ARC_POINTS> out{};
    for (int i = 0; i < ARC_POINTS; ++i)
    {
        // Runs evenly from -FULL at i = 0 to +FULL at i = 20. With an odd ARC_POINTS the middle
        // sample, i = 10, is the ball hanging straight under the tip.
        const double theta = Angles::rad(-FULL + 2.0 * FULL * i / (ARC_POINTS - 1));
        const double reach = PendulumConstants::TIP_REACH + cable * std::sin(theta);
        const Vec2 plan{std::sin(slew) * reach, std::cos(slew) * reach};
        out[static_cast<std::size_t>(i)] =
            OperatorCamera::world(plan, PendulumConstants::TIP_HEIGHT - cable * std::cos(theta));
    }
    return out;
}

// The cross product over the chord's length is a point's distance from the chord; dividing by the
// length again makes the bow independent of scale. For (0,0), (5,2), (10,0) the cross product is
// 20, the distance 2 and the bow 0.2.
double FramingProbe::bow(std::span<const glm::dvec2> points)
{
    // The empty test comes first because front() and back() need at least one point.
    if (points.empty() || !std::all_of(points.begin(), points.end(), finite))
    {
        return INF;
    }
    const glm::dvec2 a = points.front();
    const glm::dvec2 chord = points.back() - a;
    const double length = glm::length(chord);
    if (length < SHORTEST_CHORD_PX)
    {
        return 0.0;
    }
    double furthest = 0.0;
    for (const glm::dvec2 p : points)
    {
        const glm::dvec2 d = p - a;
        furthest = std::max(furthest, std::abs(chord.x * d.y - chord.y * d.x) / length);
    }
    return furthest / length;
}

template <typename Visit>
bool FramingProbe::each_arc(glm::dvec3 eye, glm::dvec3 focus, double cable, Visit&& visit)
{
    constexpr double MOST = YardConstants::SLEW_MAX_DEG;
    // Rounded, so a quotient that lands just under a whole number does not drop the last slew.
    const int slews = static_cast<int>(std::lround(2.0 * MOST / SLEW_STEP_DEG));
    const double spread = Angles::rad(YAW_SPREAD_DEG);
    for (int k = 0; k <= slews; ++k)
    {
        const double slew = Angles::rad(-MOST + SLEW_STEP_DEG * k);
        const std::array<glm::dvec3, ARC_POINTS> points = arc(slew, cable);
        const double follow = OperatorCamera::follow_yaw(slew);
        // Three yaws by two pulls give six arcs for each slew, all from the same scene points.
        for (const double yaw : {follow, follow - spread, follow + spread})
        {
            for (const double pull : {0.0, 1.0})
            {
                const CameraPose pose =
                    OperatorCamera::turned(CameraPose{eye, focus, OperatorCamera::FOV}, yaw, pull);
                const LensProjection lens = OperatorCamera::lens(
                    OperatorCamera::transform(pose.eye, pose.focus), OperatorCamera::FOV);
                std::array<glm::dvec2, ARC_POINTS> px{};
                for (std::size_t i = 0; i < points.size(); ++i)
                {
                    px[i] = OperatorCamera::project(lens, points[i]);
                    if (!finite(px[i]))
                    {
                        return false;
                    }
                }
                if (!visit(std::span<const glm::dvec2>(px)))
                {
                    // A visitor that stops early still gets true: false is kept for a point
                    // without a pixel. Arcs before such a point have already been visited, so
                    // callers must not use what they gathered when this returns false.
                    return true;
                }
            }
        }
    }
    return true;
}

BallReading FramingProbe::ball(glm::dvec3 eye, glm::dvec3 focus, double cable)
{
    // Each field starts at the far end of its own comparison, so the first point or arc replaces
    // it: -infinity for the largest row and column, +infinity for the smallest column and bow.
    BallReading r{-INF, INF, -INF, INF};
    const bool seen = each_arc(eye, focus, cable,
                               [&r](std::span<const glm::dvec2> px)
                               {
                                   for (const glm::dvec2 p : px)
                                   {
                                       r.lowest = std::max(r.lowest, p.y);
                                       r.left = std::min(r.left, p.x);
                                       r.right = std::max(r.right, p.x);
                                   }
                                   r.bow = std::min(r.bow, bow(px));
                                   return true;
                               });
    return seen ? r : BallReading{INF, INF, INF, INF};
}

bool FramingProbe::reaches_below(glm::dvec3 eye, glm::dvec3 focus, double cable, double row)
{
    bool below = false;
    const bool seen =
        each_arc(eye, focus, cable,
                 [&below, row](std::span<const glm::dvec2> px)
                 {
                     // Overwritten for each arc, which loses nothing because the walk stops at the
                     // first arc that sets it. Rows grow downward, and a point exactly on the row
                     // is not below it.
                     below = std::any_of(px.begin(), px.end(), [row](glm::dvec2 p) { return p.y > row; });
                     return !below;
                 });
    return below || !seen;
}

BoxReading FramingProbe::box(glm::dvec3 eye, glm::dvec3 focus, const SceneBox& box)
{
    const LensProjection lens =
        OperatorCamera::lens(OperatorCamera::transform(eye, focus), OperatorCamera::FOV);
    BoxReading r{INF, -INF, INF, -INF};
    for (int corner = 0; corner < 8; ++corner)
    {
        // The corner's three bits choose the near or far end on x, y and z: corner 5 (binary 101)
        // is far in x and z and at the box's position in y.
        const glm::dvec3 p =
            box.position + box.size * glm::dvec3((corner & 1) != 0 ? 1.0 : 0.0, (corner & 2) != 0 ? 1.0 : 0.0,
                                                 (corner & 4) != 0 ? 1.0 : 0.0);
        const glm::dvec2 px = OperatorCamera::project(lens, p);
        if (!finite(px))
        {
            return BoxReading{INF, INF, INF, INF};
        }
        r.top = std::min(r.top, px.y);
        r.foot = std::max(r.foot, px.y);
        r.left = std::min(r.left, px.x);
        r.right = std::max(r.right, px.x);
    }
    return r;
}

// Lowering the focus tips the view down and lifts the swing on the canvas, so the lowest row
// guides the bisection. Framing's 50 m interval first tries -15 m, and 40 halvings narrow it to
// under a nanometre. A target out of reach drives the focus to one end of the interval, and the
// tolerance check then decides.
FocusAim FramingProbe::aim(glm::dvec3 eye, double cable, const AimSpec& spec)
{
    double lo = spec.from_m;
    double hi = spec.to_m;
    for (int i = 0; i < AIM_HALVINGS; ++i)
    {
        const double mid = (lo + hi) / 2.0;
        // A swing with no pixel counts as infinitely low, so the focus comes down to bring it into view.
        if (reaches_below(eye, focus_at(mid), cable, spec.target_px))
        {
            hi = mid;
        }
        else
        {
            lo = mid;
        }
    }
    FocusAim out;
    out.focus = focus_at((lo + hi) / 2.0);
    out.ball = ball(eye, out.focus, cable);
    out.lowest = out.ball.lowest;
    // The search itself does not report failure; this does. With target 985 and tolerance 2, a
    // lowest row of 986.5 is kept and 988 is not. A lost swing has an infinite difference and is
    // refused.
    out.kept = at_most(std::abs(out.lowest - spec.target_px), spec.tolerance_px);
    return out;
}

std::pair<double, double> FramingProbe::across(const BallReading& ball, const BoxReading& building)
{
    const double left = std::min(ball.left, building.left);
    const double right = std::max(ball.right, building.right);
    // Both ends are tested because min hides a lost reading: with the ball at +infinity, left is
    // still the building's finite column and right alone shows the loss.
    if (!std::isfinite(left) || !std::isfinite(right))
    {
        return {INF, INF};
    }
    return {left, right};
}

// The finite test matters here: a lost reading is +infinity, which the comparison alone would
// accept as large enough.
bool FramingProbe::at_least(double value, double limit) { return std::isfinite(value) && value >= limit; }

bool FramingProbe::at_most(double value, double limit) { return std::isfinite(value) && value <= limit; }

bool FramingProbe::above(double value, double limit) { return std::isfinite(value) && value > limit; }

bool FramingProbe::below(double value, double limit) { return std::isfinite(value) && value < limit; }

bool FramingProbe::fits_across(const BoxReading& building)
{
    return at_least(building.left, 0.0) && at_most(building.right, OperatorCamera::SCREEN.x);
}

// Limits are inclusive, so a bow of exactly 0.165 is kept. The side margins apply to the swing,
// while the building need only lie within the canvas.
bool FramingProbe::framing_keeps(const BallReading& ball, const BoxReading& job3)
{
    return at_least(ball.bow, Framing::MIN_BOW) && at_least(job3.top, Framing::MIN_TOP_PX) &&
           at_least(ball.left, Framing::MIN_LEFT_PX) && at_most(ball.right, Framing::MAX_RIGHT_PX) &&
           fits_across(job3);
}

// Unlike framing_keeps, the side margins cover swing and building together, and the sides, the
// swing's lowest row and the bow must be strictly inside their limits. The building's top and foot
// may touch theirs.
bool FramingProbe::lens_passes(const BallReading& ball, const BoxReading& building)
{
    const double thumb = THUMB_ZONE_PX - Lens::THUMB_MARGIN_PX;
    const auto [left, right] = across(ball, building);
    return at_least(building.top, Lens::TOP_PX) && at_most(building.foot, thumb) &&
           above(left, Lens::MIN_LEFT_PX) && below(right, Lens::MAX_RIGHT_PX) && below(ball.lowest, thumb) &&
           above(ball.bow, Lens::MIN_BOW);
}

std::string FramingProbe::text(glm::dvec3 v)
{
    std::array<char, 128> buffer{};
    // snprintf cuts text that would overrun the buffer and still ends it with a null, so a huge
    // coordinate is shortened rather than written past the end.
    std::snprintf(buffer.data(), buffer.size(), "(%.2f, %.2f, %.2f)", unsigned_zero(v.x), unsigned_zero(v.y),
                  unsigned_zero(v.z));
    return buffer.data();
}

std::string FramingProbe::text(glm::dvec2 v)
{
    std::array<char, 96> buffer{};
    std::snprintf(buffer.data(), buffer.size(), "(%.0f, %.0f)", unsigned_zero(v.x), unsigned_zero(v.y));
    return buffer.data();
}

} // namespace razebrook

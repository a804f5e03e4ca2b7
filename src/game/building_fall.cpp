// The building's collapse, scripted from the fall record and the fall's age alone: rest poses inside the
// footprint fixed when the fall begins, the pancake's drop and the topple's turn toward them, the landings
// handed to the debris, and the fall shadow that warns where the building would come down now.
#include "engine/platform/log.h"
#include "game/building_view.h"
#include "game/operator_camera.h"
#include "game/scene_turns.h"
#include "sim/mechanics/angles.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <numbers>

namespace razebrook
{

namespace
{

constexpr double PI = std::numbers::pi;
constexpr double LEAST_SPAN_S = 0.01; // s: a pancake's drop never takes less, so no drop is infinite
constexpr double LEAST_DROP_M = 0.01; // m: the least fall of a building no taller than its pile

// Flat slope at both ends, so a blend starts and stops without a jolt. Needs a < b. With a = 0.55,
// b = 1 and x = 0.775, u is 0.5 and the result 0.5.
double smoothstep(double a, double b, double x)
{
    const double u = std::clamp((x - a) / (b - a), 0.0, 1.0);
    return 3.0 * u * u - 2.0 * u * u * u;
}

// The scale is applied after the rotation, so a piece is flattened along the world's vertical,
// whichever way it lies.
glm::dmat3 squashed(const glm::dmat3& r, double squash)
{
    const glm::dmat3 scale(glm::dvec3(1, 0, 0), glm::dvec3(0, squash, 0), glm::dvec3(0, 0, 1));
    return scale * r;
}

bool finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

} // namespace

// [SECTION] Begin the fall

void BuildingView::_begin_fall(const FallRecord& fall)
{
    // Runs once per fall: _ease_tilt() calls it while _fall is empty, and build() empties _fall
    // again. It fixes every piece's rest pose and landing time up front; placed() then only
    // interpolates toward them.
    if (!spec)
    {
        return;
    }
    FallCopy f;
    f.record = fall;
    _landings.clear();
    const double h = spec->height;
    const PlanRect& plate = spec->plate;
    const Vec2 c{plate.position.x + plate.size.x / 2.0, plate.position.y + plate.size.y / 2.0};
    f.height = h;
    f.centre = c;
    const PlanRect r = _rect(fall.footprint);
    // Shrunk on every side, never past its own middle.
    const double inset_x = std::min(FOOTPRINT_INSET, std::max(r.size.x, 0.0) / 2.0);
    const double inset_y = std::min(FOOTPRINT_INSET, std::max(r.size.y, 0.0) / 2.0);
    // A footprint narrower than two insets shrinks to a line through its middle, never to a
    // negative size, so _clamp_in() gets a usable range.
    f.foot = PlanRect{{r.position.x + inset_x, r.position.y + inset_y},
                      {std::max(r.size.x, 0.0) - 2.0 * inset_x, std::max(r.size.y, 0.0) - 2.0 * inset_y}};
    const double dir_len = finite(fall.dir) ? std::hypot(fall.dir.x, fall.dir.y) : 0.0;
    // A topple needs a direction to divide by its length; with a zero or non-finite one the
    // building pancakes instead.
    f.kind = fall.kind == Building::TOPPLE && dir_len > 1e-9 ? Building::TOPPLE : Building::PANCAKE;
    f.record.seconds = std::isfinite(fall.seconds) ? std::max(fall.seconds, 0.0) : 0.0;
    const double seconds = f.record.seconds;

    if (f.kind == Building::PANCAKE)
    {
        f.pile = PILE_BASE + PILE_SHARE * h;
        const double span = std::max(seconds - PANCAKE_STAGGER, LEAST_SPAN_S);
        // Solves drop = rate * t² / 2 for the rate, so the roof reaches the pile in exactly span
        // seconds: 8 m in 2 s gives 4 m/s², and 4 * 2² / 2 is 8 again.
        f.drop_rate = 2.0 * std::max(h - f.pile, LEAST_DROP_M) / (span * span);
    }
    else
    {
        f.pile = TOPPLE_PILE;
        const Vec2 d{fall.dir.x / dir_len, fall.dir.y / dir_len};
        f.dir = d;
        const Vec2 e{-d.y, d.x};
        const Vec2 lo = plate.position;
        const Vec2 hi = plate.end();
        const std::array<Vec2, 4> corners = {{lo, {hi.x, lo.y}, {lo.x, hi.y}, hi}};
        // The plate corner furthest along the fall direction sets the hinge line. The pivot lies
        // on that line at ground level, level with the plate's centre sideways.
        double far = -INFINITY;
        for (const Vec2& k : corners)
        {
            far = std::max(far, k.x * d.x + k.y * d.y);
        }
        const double across = e.x * c.x + e.y * c.y;
        f.pivot = OperatorCamera::world({d.x * far + e.x * across, d.y * far + e.y * across}, 0.0);
        // The plate's extent measured back from the hinge. After the quarter turn, a piece's
        // distance behind the hinge has become its height, so this is the greatest height a lying
        // piece can have from it.
        f.depth = 0.0;
        for (const Vec2& k : corners)
        {
            f.depth = std::max(f.depth, far - (k.x * d.x + k.y * d.y));
        }
    }
    // Must be stored before the next line, because _over() reads the direction and pivot from
    // _fall.
    _fall = f;

    const PiecePose lying = f.kind == Building::TOPPLE ? _over(PI / 2.0) : PiecePose{};
    for (BuildingPiece& piece : pieces)
    {
        const glm::dvec3 k = piece.key;
        const glm::dvec3 s = piece.size;
        const glm::dvec3 p = piece.pos;
        // The key's parts lie in -1..1, so this is the largest tip about x or z: 22 degrees for
        // pieces taller than CHUNK_MAX, 12 for the others.
        const double turn = (s.y > CHUNK_MAX ? 22.0 : 12.0) * Angles::RAD_PER_DEG;
        const glm::dmat3 jitter = turn_y(k.y * 0.15 * PI) * turn_x(k.x * turn) * turn_z(k.z * turn);
        PieceFall pf;
        pf.down = false;
        glm::dmat3 rest_turn;
        glm::dvec3 rest_at;
        if (f.kind == Building::PANCAKE)
        {
            const Vec2 q{p.x, -p.z};
            // Pushed 15 % outward from the centre and up to 0.3 m aside, then clamped into the
            // shrunken footprint below.
            const Vec2 out{c.x + (q.x - c.x) * 1.15 + k.y * 0.3, c.y + (q.y - c.y) * 1.15 + k.x * 0.3};
            // Height in the pile follows height in the building, so the storeys keep their order
            // when they come to rest.
            const double share = h > 0.0 ? std::clamp(p.y / h, 0.0, 1.0) : 0.0;
            rest_at = OperatorCamera::world(_clamp_in(out, f.foot), 0.2 + f.pile * share);
            rest_turn = jitter;
            // The root gives back the span used for drop_rate. A piece at ground level lands after
            // the span alone, one at roof height a full stagger later.
            const double reach =
                _wait(piece) + std::sqrt(2.0 * std::max(h - f.pile, LEAST_DROP_M) / f.drop_rate);
            // Every piece is down by the fall's end, also when the fall is shorter than the stagger.
            pf.reach_at = std::min(reach, seconds);
            pf.lands_at = rest_at;
        }
        else
        {
            const glm::dvec3 flat = lying.xform(p);
            const double behind = std::clamp(flat.y / std::max(f.depth, 0.1), 0.0, 1.0);
            const Vec2 at{flat.x + k.y * 0.2, -flat.z + k.x * 0.2};
            rest_at = OperatorCamera::world(_clamp_in(at, f.foot), 0.2 + f.pile * behind);
            rest_turn = lying.basis * jitter;
            // A topple lands all at once, when the swing ends; the rest of the fall settles the
            // pieces into their rest poses.
            pf.reach_at = seconds * TOPPLE_SWING;
            pf.lands_at = {flat.x, 0.3, flat.z};
        }
        pf.rest = PiecePose{rest_turn, rest_at};
        // The summed vertical parts of the turned box's three edges are its full height as it
        // lies. A piece twice CHUNK_MAX tall is squashed to half; lower ones are never stretched.
        const glm::dmat3 sized =
            rest_turn * glm::dmat3(glm::dvec3(s.x, 0, 0), glm::dvec3(0, s.y, 0), glm::dvec3(0, 0, s.z));
        const double tall = std::abs(sized[0].y) + std::abs(sized[1].y) + std::abs(sized[2].y);
        pf.squash = std::clamp(CHUNK_MAX / std::max(tall, 0.01), 0.0, 1.0);
        piece.fall = pf;
    }
}

// Low pieces start first. Both the landing time and placed() use this wait, so a landing is
// reported when the drawn piece arrives.
double BuildingView::_wait(const BuildingPiece& piece) const
{
    const double h = spec ? spec->height : 0.0;
    return PANCAKE_STAGGER * std::clamp(piece.pos.y / std::max(h, 0.1), 0.0, 1.0);
}

// Turns the whole building about a horizontal axis through the pivot: 0 is upright, PI / 2 flat
// along the fall direction. The origin term keeps the pivot itself in place.
PiecePose BuildingView::_over(double angle) const
{
    if (!_fall || _fall->kind != Building::TOPPLE)
    {
        return PiecePose{};
    }
    const glm::dvec3 w = OperatorCamera::world(_fall->dir, 0.0);
    const glm::dvec3 axis = glm::normalize(glm::cross(glm::dvec3(0.0, 1.0, 0.0), w));
    const glm::dmat3 r = _rotation(axis, angle);
    return PiecePose{r, _fall->pivot - r * _fall->pivot};
}

// [SECTION] Poses at a fall age

PiecePose BuildingView::placed(const BuildingPiece& piece, double age) const
{
    // Computed afresh from the age and the current tilt, so uneven frames do not change the path.
    // A NaN or negative age gives the standing pose.
    const PiecePose base = standing(piece);
    if (!_fall || !piece.fall || std::isnan(age) || age < 0.0)
    {
        return base;
    }
    const FallCopy& f = *_fall;
    const PieceFall& pf = *piece.fall;
    const double seconds = f.record.seconds;
    const double t = std::clamp(age, 0.0, seconds);
    // Past this return seconds is above zero, which the topple's divisions below depend on.
    if (t >= seconds)
    {
        // The fall's end is the rest pose, whatever the fall's length or the building's height.
        return PiecePose{squashed(pf.rest.basis, pf.squash), pf.rest.origin};
    }
    PiecePose moving = base;
    double blend = 0.0;
    if (f.kind == Building::PANCAKE)
    {
        const double fell = std::max(t - _wait(piece), 0.0);
        const double drop = f.drop_rate * fell * fell / 2.0;
        // Each piece covers its own distance to its rest height by the same share as the whole
        // drop, so high and low pieces both arrive at share 1.
        const double need = std::max(base.origin.y - pf.rest.origin.y, 0.01);
        const double share = std::clamp(drop / std::max(f.height - f.pile, LEAST_DROP_M), 0.0, 1.0);
        moving.origin.y -= need * share;
        blend = smoothstep(0.55, 1.0, share);
    }
    else
    {
        const double swing = seconds * TOPPLE_SWING;
        const double u = std::min(t / swing, 1.0);
        // Squaring u makes the turn speed up like a fall: halfway through the swing the building
        // has turned 22.5 of its 90 degrees.
        moving = _over(PI / 2.0 * u * u) * base;
        blend = t > swing ? smoothstep(0.0, 1.0, (t - swing) / (seconds - swing)) : 0.0;
    }
    if (!(blend > 0.0))
    {
        return moving;
    }
    // The quaternions need pure rotations, so the squash is kept out of the blend and applied
    // afterwards.
    const glm::dquat from = glm::quat_cast(moving.basis);
    const glm::dquat to = glm::quat_cast(pf.rest.basis);
    const glm::dmat3 turned = glm::mat3_cast(glm::slerp(from, to, blend));
    const double squash = 1.0 + (pf.squash - 1.0) * blend;
    return PiecePose{squashed(turned, squash), moving.origin + (pf.rest.origin - moving.origin) * blend};
}

std::vector<glm::dvec3> BuildingView::take_landings()
{
    // The swap empties the list, so each landing is handed out once.
    std::vector<glm::dvec3> out;
    out.swap(_landings);
    return out;
}

std::vector<Vec2> BuildingView::rest_points() const
{
    std::vector<Vec2> out;
    for (const BuildingPiece& piece : pieces)
    {
        if (piece.fall)
        {
            // Plan y is the negated world z.
            out.push_back({piece.fall->rest.origin.x, -piece.fall->rest.origin.z});
        }
    }
    return out;
}

// [SECTION] Fall shadow

bool BuildingView::shadow_warns() const { return _shadow->is_visible() && _shadow_danger; }

void BuildingView::_draw_shadow(const Building& b)
{
    // Written as a negated comparison so that a NaN support share hides the shadow too.
    if (b.fallen || !(b.support_share() < 1.0))
    {
        _shadow->set_visible(false);
        _shadow_danger = false;
        return;
    }
    const FallRecord would = b.shadow();
    _shadow_danger = would.buried || !would.neighbours.empty();
    _shadow_material->albedo_color = glm::vec4(_shadow_danger ? SHADOW_DANGER : SHADOW_TINT);
    const PlanRect r = _rect(would.footprint);
    // The mesh is a 1 m plane, so its scale is the footprint's bounding size in metres.
    _shadow->set_scale(glm::vec3(static_cast<float>(r.size.x), 1.0F, static_cast<float>(r.size.y)));
    _shadow->set_position(glm::vec3(
        OperatorCamera::world({r.position.x + r.size.x / 2.0, r.position.y + r.size.y / 2.0}, SHADOW_LIFT)));
    _shadow->set_visible(true);
}

} // namespace razebrook

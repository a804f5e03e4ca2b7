// The playfield of one job: sets the job up from the tuning tables, steps the operator's thumb, the ball and
// the building, routes every blow of the ball to the building and reports what happened through signals.
#pragma once

#include "sim/building.h"
#include "sim/haul_pendulum.h"
#include "sim/mechanics/signal.h"
#include "sim/mechanics/vec.h"
#include "sim/sin_cos_memo.h"
#include "sim/tuning.h"
#include "sim/yard_constants.h"
#include "sim/yard_target.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace razebrook
{

// Where the line toward the jib's target heading meets the nearest standing target face.
struct AimPoint
{
    Vec2 at;             // ground point, m
    double facing = 0.0; // rad, that face's facing
    double height = 0.0; // m, the ball centre's height on a straight-hanging cable at that reach

    bool operator==(const AimPoint&) const = default;
};

class SwingYard
{
  public:
    // Kinds: the two target kinds and the building parts that only blows and box ids speak of.
    enum
    {
        INFILL = 0,
        COLUMN = 1,
        PART = 2,
    };

    using Loadout = std::map<std::string, int>;
    using TargetPtr = std::shared_ptr<YardTarget>;

    // [SECTION] Constants of the yard
    static constexpr double FACE_Y = Tuning::FACADE_Y;                // m, depth of the building's front face
    static constexpr double INFILL_THICK = BuildingParts::FACE_THICK; // m, depth of an infill target's box
    // m beyond the ball's surface within which boxes are handed over.
    static constexpr double SOLID_MARGIN = 1.0;
    // Share of the ball radius by which the ball's line may pass beside a face and still meet it.
    static constexpr double GRAZE = 0.5;
    static constexpr double TOUCH = YardConstants::TOUCH;
    static constexpr double BLOCK = YardConstants::BLOCK;
    static constexpr double SETTLE_SECONDS = 1.2; // s of yard time from landed to cleared
    static constexpr double PUSH_SHARE = 0.6;     // share of the closing speed a broken target is pushed with
    static constexpr double UNTOUCHED_EPS_J = 1e-6; // J: a column this near its strength counts as untouched
    static constexpr double LUFF_STILL_SPEED = 0.3; // m/s: the ball must be slower to luff
    static constexpr double LUFF_REST_RAD = 0.1;    // rad: the ball must hang this near its rest to luff
    // Least cosine between the jib and a face's normal for the ball's line to meet the face (about 78.5 deg).
    static constexpr double FACE_MIN_COS = 0.2;

    // [SECTION] Operator constants (canvas pixels; degrees converted where used)
    static constexpr double HAUL_FULL_PX = 540.0;
    static constexpr double DEAD_ZONE_PX = 40.0;
    static constexpr double SLEW_FULL_PX = 420.0;
    static constexpr double SLEW_MAX_DEG = YardConstants::SLEW_MAX_DEG;
    static constexpr double SLEW_GAIN = 8.0;        // 1/s: wanted rate = gain x heading error
    static constexpr double SLEW_RATE_DEG = 45.0;   // deg/s, top slew rate
    static constexpr double SLEW_ACCEL_DEG = 120.0; // deg/s^2, slew acceleration and braking
    static constexpr double ASSIST_SHARE = 1.0 / 3.0;
    static constexpr double AIM_ARRIVED = 0.007; // rad
    // deg/s: a pending throw waits for the jib to turn slower than this.
    static constexpr double THROW_SETTLED_DEG = 8.0;
    // The least haul a resting thumb must hold for the trim window to open.
    static constexpr double TRIM_HAUL_MIN = 0.1;

    SwingYard(std::int64_t for_job = 1, double cable = 0.0, const Loadout& owned = {});
    SwingYard(const SwingYard&) = delete;
    SwingYard& operator=(const SwingYard&) = delete;
    SwingYard(SwingYard&&) = delete;
    SwingYard& operator=(SwingYard&&) = delete;
    ~SwingYard() = default;

    // [SECTION] Set-up and step
    // Sets up a job: job <= 0 keeps the current one; cable > 0 sets the cable length (m) before the rungs.
    void restart(std::int64_t for_job = 0, double cable = 0.0, const Loadout& owned = {});
    // One step of dt seconds; every signal is emitted from inside.
    void advance(double dt);

    // [SECTION] Blow routing
    // Routes one blow of the ball: id >= 0 is a target's position, id < 0 the building part -1 - id.
    void _on_struck(double speed, double damage, bool broke, int id);
    // Routes a touch below the knock speed; nothing changes.
    void _on_knocked(double speed, int id);
    // Breaks target id outright as a blow of speed 0.
    void strike(int id);

    // [SECTION] Luff
    [[nodiscard]] bool can_luff() const;
    bool cycle_luff();

    // [SECTION] Operator control
    void touch(bool down);
    // The thumb's offset in canvas pixels from where it came down (x right, y down the screen).
    void drag(Vec2 offset);
    void lift();
    void let_go();
    void drop_line();
    [[nodiscard]] bool held() const;
    [[nodiscard]] bool can_release() const;
    // The haul, 0 to 1, for a downward offset in px.
    [[nodiscard]] static double haul_for(double down_px);
    // The slew, rad, for a sideways offset in px (not clamped).
    [[nodiscard]] static double aim_for(double across_px);
    [[nodiscard]] double time_scale() const;

    // [SECTION] Queries
    [[nodiscard]] int rung(const std::string& id) const;
    [[nodiscard]] int target_of(int kind, int index) const;
    [[nodiscard]] int aimed() const;
    [[nodiscard]] std::optional<AimPoint> aim_point() const;
    // Distance along the jib, m, at which the ball's surface meets t's face; NaN when the line misses it.
    [[nodiscard]] double reach_to(const YardTarget& t) const;
    [[nodiscard]] Vec2 jib_dir() const;
    [[nodiscard]] Vec2 side_dir() const;
    [[nodiscard]] Vec2 tip() const;
    [[nodiscard]] Vec2 ball() const;
    [[nodiscard]] double slew_at_touch() const { return _slew_at_touch; }
    [[nodiscard]] int standing(int kind) const;
    [[nodiscard]] int count(int kind) const;
    [[nodiscard]] int columns_broken() const;

    // Aim assist: draws an aim (rad) toward the centre of a standing, unhidden target whose zone holds it.
    [[nodiscard]] double _assisted(double angle) const;
    // A target is hidden when another standing target nearer the street covers its bearing line.
    [[nodiscard]] bool _hidden(const YardTarget& t) const;
    // The slew controller over a scaled step; may let a pending throw go.
    void _turn(double dt);
    // The trim window over an unscaled step.
    void _step_trim(double dt);

    // [SECTION] Fields
    std::int64_t job = 1;
    Loadout parts;
    std::unique_ptr<HaulPendulum> swing;
    std::unique_ptr<Building> building;
    std::vector<TargetPtr> targets;
    int luff = 0;
    std::vector<std::string> events;
    double time = 0.0; // s, sum of the scaled steps since restart
    bool is_cleared = false;

    double slew = 0.0;        // rad, 0 straight ahead, positive toward +x
    double slew_rate = 0.0;   // rad/s
    double slew_target = 0.0; // rad
    bool thumb_down = false;
    Vec2 thumb; // px, effective offset after the trail and the trim gain
    Vec2 trail; // px, how far the thumb went past the ends of its travel
    bool throw_pending = false;
    bool trimming = false;
    double trim_left = 0.0; // s, unscaled
    bool trim_slows = true;

    // [SECTION] Signals
    Signal<int, int, double, bool> struck;       // kind, index, speed m/s, broke
    Signal<int, int, double> knocked;            // kind, index, speed m/s
    Signal<double> clanged;                      // speed m/s
    Signal<bool> tracks_changed;                 // lifted
    Signal<std::int64_t, std::int64_t> cascaded; // part index, chain
    Signal<const FallRecord&> fell;
    Signal<const FallRecord&> landed;
    Signal<> cleared;
    Signal<const std::string&> reported;

  private:
    void _build_targets();
    void _fit_rungs();
    void _connect();
    void _write_faces();
    void _write_boxes();
    void _fill_part_boxes();
    void _report(const std::string& event);
    void _on_fell(const FallRecord& fall);
    void _on_landed(const FallRecord& fall);
    void _reset_trim();
    void _rebase(double gain);
    [[nodiscard]] bool _valid_id(int id, const char* what) const;

    std::vector<double> _part_boxes; // six bounds per building part, filled once per building
    // Six bounds around each run of PART_RUN parts in index order: a ball far from a run skips its parts.
    static constexpr std::size_t PART_RUN = 16;
    std::vector<double> _run_boxes;
    // Every target's reach reads the same slew, and neighbouring targets mostly share a facing.
    mutable SinCosMemo _slew_trig;
    mutable SinCosMemo _facing_trig;
    double _since_landed = -1.0; // s of yard time since landed; -1 before
    double _slew_at_touch = 0.0;
    double _still = 0.0;
    Vec2 _still_at;
    double _theta0 = 0.0;
    bool _trim_spent = false;
    Vec2 _raw;
    Vec2 _from;
    Vec2 _raw0;
    double _gain = 1.0;
    int _busy = 0; // nesting depth of steps and blows, so a listener cannot restart the yard under them

    std::vector<Connection> _links; // to the present pendulum and building
};

} // namespace razebrook

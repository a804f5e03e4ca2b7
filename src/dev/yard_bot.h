// One-thumb autopilots that play a swing yard through the thumb's own operations, and the search for a
// break order that brings a building down with a wanted fall kind. The class keeps no state: each
// policy's memory belongs to the caller.
#pragma once

#include "sim/mechanics/angles.h"
#include "sim/mechanics/vec.h"
#include "sim/swing_yard.h"

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace razebrook
{

// The thumb a policy wants for this tick: down or up, and the offset in canvas pixels from where it
// landed (x sideways, positive toward +x; y down the screen, positive hauls).
struct ThumbAnswer
{
    bool down = false;
    Vec2 offset;

    bool operator==(const ThumbAnswer&) const = default;
};

// A policy's memory. It starts empty, which reads as the start phase.
struct BotMemory
{
    std::string phase;           // "", "watch", "aim", "haul", "free" or "catch"
    double t = 0.0;              // yard time when the phase began, s
    SwingYard::TargetPtr target; // the yard's own entry, shared so its "down" reads live; null is {}
    int catches = 0;             // catches made on the current target
    double across = 0.0;         // sideways offset the thumb slides toward, px

    bool operator==(const BotMemory&) const = default;
};

class YardBot
{
  public:
    // A pick: a function from the yard to one of its target entries, or null for nothing.
    using Pick = std::function<SwingYard::TargetPtr(const SwingYard&)>;

    // [SECTION] Policy names
    static constexpr std::string_view PASSIVE = "passive";
    static constexpr std::string_view OPERATOR = "operator";
    static constexpr std::string_view PLANNER = OPERATOR;
    static constexpr std::string_view FRONT_FIRST = "front_first";
    static constexpr std::string_view PUMPER = "pumper";
    static constexpr std::string_view TO_THE_STOP = "to_the_stop";
    static constexpr std::array<std::string_view, 5> ALL = {PASSIVE, OPERATOR, FRONT_FIRST, PUMPER,
                                                            TO_THE_STOP};

    // [SECTION] Constants
    static constexpr double DRAG_SECONDS = 0.5;       // s an aiming thumb slides to its offset
    static constexpr double HOLD_SECONDS = 4.5;       // s "to_the_stop" holds its full haul
    static constexpr double WATCH_SECONDS = 2.5;      // s of watching before the next pick
    static constexpr double MOST_HOLD_SECONDS = 9.0;  // s after which an unsettled aim throws anyway
    static constexpr double ON_AIM_DEG = 1.0;         // deg (and deg/s) tolerance of on_aim
    static constexpr double ON_LOCKED_DEG = 0.1;      // deg the jib must be within of the wanted bearing
    static constexpr double UNSTICK_AFTER = 3.0;      // s of aiming before an unlocked ball is hauled free
    static constexpr double UNSTICK_LET_GO = 4.0;     // s of aiming at which that haul is let go
    static constexpr double UNSTICK_HAUL_SHARE = 0.6; // share of a full haul the unstick pulls
    static constexpr double FAR_SHARE = 0.8;          // share of the cable beyond which a column is far
    static constexpr double FAR_PENALTY = 0.5;        // score added to a far column
    static constexpr double ROW_SHARE = 0.05;         // score added per row behind the front
    static constexpr double CLEAN_FALL_SCORE = -1000.0;
    static constexpr double BAD_FALL_SCORE = 1000.0;
    static constexpr double EASY_ROW_SCORE = 10.0; // front_first's score per row
    static constexpr double PX_PER_RAD = SwingYard::SLEW_FULL_PX / Angles::rad(SwingYard::SLEW_MAX_DEG);
    static constexpr double AIM_CORRECT_DEG = 0.1; // deg of aim error below which "across" is left alone
    static constexpr double AIM_CLOSE_SHARE = 0.5; // share of the aim error closed each tick
    static constexpr double CATCH_SECONDS = 0.1;   // s a catching thumb ramps to the full haul
    static constexpr int MOST_CATCHES = 3;
    static constexpr double FREE_SECONDS = 8.0;   // s, longest "free" phase
    static constexpr double PUMP_SLIDE_DEG = 2.0; // deg within which the pumper catches

    // [SECTION] Policies
    // The thumb answer for this tick; may change mem, never the yard.
    [[nodiscard]] static ThumbAnswer wants(std::string_view policy, const SwingYard& yard, BotMemory& mem);
    // Asks wants and applies the answer through touch, lift and drag.
    static void step(std::string_view policy, SwingYard& yard, BotMemory& mem);
    // Applies a thumb answer through touch, lift and drag.
    static void apply(SwingYard& yard, const ThumbAnswer& answer);
    // The operator's phase machine with a caller-given pick.
    [[nodiscard]] static ThumbAnswer _operator(const SwingYard& yard, BotMemory& mem, const Pick& pick);

    // [SECTION] Aiming helpers
    // The sideways drag, px, for a slew change turn, rad: 40 px plus 10 px per degree, 0 for 0.
    [[nodiscard]] static double px_for(double turn);
    // The jib is on its target heading, the ball hangs without sideways swing and the jib is still.
    [[nodiscard]] static bool on_aim(const SwingYard& yard);
    // Bearing of a target's centre, rad, from straight ahead toward +x.
    [[nodiscard]] static double bearing(const YardTarget& t);
    // The clear bearing of one of the yard's own column targets when it has one, else the centre's bearing,
    // rad.
    [[nodiscard]] static double aim_bearing(const SwingYard& yard, const YardTarget& t);
    // Position in targets of the standing front-row column target with the least x, -1 when none.
    [[nodiscard]] static int front_corner(const SwingYard& yard);

    // [SECTION] Picks
    // The column whose break leaves the least lean (the operator's pick); null when none.
    [[nodiscard]] static SwingYard::TargetPtr next_target(const SwingYard& yard);
    // The easiest column in reach, front row first (front_first's pick); null when none.
    [[nodiscard]] static SwingYard::TargetPtr easiest_target(const SwingYard& yard);
    // The column indices still to break, in order, to bring b down with fall kind; empty when none does.
    [[nodiscard]] static std::vector<int> order_to(const Building& b, int kind);

  private:
    [[nodiscard]] static ThumbAnswer _start_aim(const SwingYard& yard, BotMemory& mem,
                                                const SwingYard::TargetPtr& target, bool count_catches);
    [[nodiscard]] static ThumbAnswer _aim(const SwingYard& yard, BotMemory& mem);
    [[nodiscard]] static ThumbAnswer _catch(const SwingYard& yard, BotMemory& mem);
    [[nodiscard]] static ThumbAnswer _pumped(const SwingYard& yard, BotMemory& mem);
    [[nodiscard]] static ThumbAnswer _to_the_stop(const SwingYard& yard, BotMemory& mem);
    [[nodiscard]] static bool _coming_back(const SwingYard& yard);
    static void _enter(const SwingYard& yard, BotMemory& mem, std::string_view phase);
    [[nodiscard]] static std::vector<int> _search(const BuildingSpec& spec, const std::vector<int>& broken,
                                                  int kind);
};

} // namespace razebrook

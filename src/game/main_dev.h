// The root's companion for developer runs: the bot thumb that the command-line driver turns into screen
// touches, the heartbeat's named values, the table of named developer states with the recipe that builds
// each, and the collapse loop that a device reading runs to load the renderer.
#pragma once

#include "dev/dev_seam.h"
#include "dev/yard_bot.h"
#include "sim/tuning.h"

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace razebrook
{

class Main;
class SwingYard;

// The collapse loop's record: the fall kind being shown, the columns still to break, the seconds to the
// next break and the seconds since the building landed.
struct CollapseLoop
{
    std::int64_t kind = 0;
    std::vector<int> order;
    double next = 0.0;
    double since = 0.0;

    bool operator==(const CollapseLoop&) const = default;
};

class MainDev
{
  public:
    static constexpr int DEV_GUARD_STEPS = 1200; // frames any wait of a developer recipe may take
    static constexpr int BOT_GUARD_STEPS = 6 * DEV_GUARD_STEPS; // and of one the operator plays
    static constexpr std::int64_t SHOWCASE_JOB = 3; // the cascade, lean, fall-kind, facade and buried shots
    static constexpr std::int64_t BACK_JOB = 5;     // the backward topple
    static constexpr std::int64_t RIVAL_FROM_JOB = 8;
    // The collapse loop's job, the last campaign job.
    static constexpr std::int64_t LOOP_JOB = Tuning::JOBS_PER_DISTRICT * Tuning::DISTRICTS;
    static constexpr double LOOP_FIRST_BREAK_S = 0.5;
    static constexpr double LOOP_BREAK_GAP_S = 0.3;
    // Less than the yard's settle before its clear, so the loop's yard never clears.
    static constexpr double LOOP_DUST_S = 1.0;
    static constexpr double STEP_S = 1.0 / 60.0; // one play tick of a recipe
    static constexpr double T_SNAP = 100.0;      // the heartbeat's time is snapped to 1/100 s
    static constexpr double DEG_SNAP = 10.0;     // and its angles to 1/10 degree

    explicit MainDev(Main& root) : m(root) {}

    // Where a bot's thumb should be this tick, in viewport pixels: where a player's thumb lands, moved by the
    // policy's wanted offset; the infinite point for the thumb up. A name outside the policies is reported
    // once and always answered with the thumb up. Asking never changes the yard.
    [[nodiscard]] Vec2 bot_touch_pixels(std::string_view policy, BotMemory& mem, Vec2 size);
    // {} without a yard; else t, theta, slew, swings and down.
    [[nodiscard]] Heartbeat dev_heartbeat() const;
    // Every developer state in its order, the part states last, each with a line for people.
    [[nodiscard]] DevStates dev_states() const;
    // Builds the named state; false for a name not listed, or when its recipe fails (the root stays frozen
    // where it stopped). A state built leaves the root unfrozen.
    bool dev_seek(std::string_view name);
    // One frame of the collapse loop, before the play tick: a pancake and a topple of the last campaign job
    // by turns, started over once each has lain a second.
    void step_collapse_loop(double dt);
    // Opens a screen for a shot, kept so every later freeze opens it again.
    void _open_for_a_shot(std::string_view screen);

    [[nodiscard]] SwingYard* yard() const;

    Main& m;

  private:
    // A recipe builds its state on the root; false when it could not.
    using Recipe = bool (MainDev::*)(std::string_view name);
    struct Row
    {
        std::string_view name;
        std::string_view description;
        Recipe recipe;
    };
    static const std::array<Row, 49> ROWS;

    // Play ticks of 1/60 s.
    void _steps(int n);
    void _advance(double seconds);
    // Ticks until `done` holds, at most `most`; false when it never did.
    template <typename Done> bool _wait(int most, Done done);
    // Ticks of the policy's bot step until `done` holds, at most `most`; false when it never did.
    template <typename Done> bool _bot_wait(std::string_view policy, int most, Done done);
    // Freezes, then sets the yard up at the first job from `from` that is `wanted` and runs a still shot's
    // settle; false when none is within reach of the search.
    template <typename Wanted> bool _first_job_from(std::int64_t from, std::string_view name, Wanted wanted);
    // The yard set up again at `job`.
    void _at_job(std::int64_t job);

    bool _start(std::string_view name);
    bool _flight(std::string_view name);
    bool _haul(std::string_view name);
    bool _trim(std::string_view name);
    bool _release(std::string_view name);
    bool _held(std::string_view name);
    bool _swing(std::string_view name);
    bool _impact(std::string_view name);
    bool _pump(std::string_view name);
    bool _cascade(std::string_view name);
    bool _bare(std::string_view name);
    bool _icon(std::string_view name);
    bool _played(std::string_view name);
    bool _rear(std::string_view name);
    bool _sun(std::string_view name);
    bool _intro(std::string_view name);
    bool _rival(std::string_view name);
    bool _look(std::string_view name);
    bool _standing(std::string_view name);
    bool _facade(std::string_view name);
    bool _lean(std::string_view name);
    bool _fall_kind(std::string_view name);
    bool _topple_back(std::string_view name);
    bool _yard_shot(std::string_view name);
    bool _title_dot(std::string_view name);
    bool _yard_n(std::string_view name);
    bool _ledger_n(std::string_view name);
    bool _more(std::string_view name);
    bool _title(std::string_view name);
    bool _over_a_swing(std::string_view name);
    bool _part(std::string_view name);

    // The swing recipe up to the thumb coming up.
    void _throw_a_swing();
    void _strike_infill();
};

} // namespace razebrook

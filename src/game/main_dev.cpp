// The bot thumb, the heartbeat, the developer states with their recipes, and the collapse loop.
#include "game/main_dev.h"

#include "engine/platform/log.h"
#include "engine/scene_3d/omni_light_3d.h"
#include "engine/tree/viewport.h"
#include "game/building_view.h"
#include "game/daylight.h"
#include "game/game_sheets.h"
#include "game/main.h"
#include "game/operator_camera.h"
#include "game/part_frames.h"
#include "game/shell.h"
#include "game/yard_lot.h"
#include "game/yard_view.h"
#include "sim/mechanics/angles.h"
#include "sim/tuning_jobs.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <string>

namespace razebrook
{

namespace
{
// Both coordinates of the answer that means no thumb is on the glass; a real touch point is
// finite, so the two cannot be confused.
constexpr double UP = std::numeric_limits<double>::infinity();
constexpr double HAUL_PX = SwingYard::HAUL_FULL_PX;
constexpr int RAMP_STEPS = 30;      // steps a recipe's thumb takes to reach its offset
constexpr int TRIM_RAMP_STEPS = 40; // and the trimming thumb to slide across
constexpr double AIM_PX = -150.0;   // "aim" slews onto the left column
constexpr double TRIM_ACROSS_PX = 400.0;
// A hauled ball settles forward of the locked rest, so a haul from the lock never counts as hauled back and
// the trim window cannot open: a light haul frees the ball first, and the thumb takes it again once it has
// swung this far forward. A release below a tenth of a haul counts no swing.
constexpr double TRIM_FREE_PX = 60.0;
constexpr double TRIM_CATCH_RAD = 0.3;
constexpr double HELD_ACROSS_PX = 200.0;
constexpr double HAUL_HOLD_S = 3.0;
constexpr double SETTLED_S = 1.0; // the ball locked back before a tap
constexpr double SWING_HOLD_S = 4.0;
constexpr double SWING_OUT_S = 0.7;
constexpr double IMPACT_AFTER_S = 0.15;
constexpr double CASCADE_AFTER_S = 0.25;
constexpr double SHOT_S = 0.1; // a still shot's settle
constexpr double ICON_AFTER_S = 0.05;
constexpr double FALL_AFTER_S = 0.4;
constexpr double RESULT_EARLY_S = 0.1; // the result is shown this much before its interlude would end
constexpr double LEAN_AFTER_S = 2.5;
constexpr double BREAK_GAP_S = 0.3;
constexpr double PANCAKE_AFTER_S = 0.7;
constexpr double TOPPLE_AFTER_S = 1.2;
constexpr double TOPPLE_BACK_AFTER_S = 0.2;
constexpr std::int64_t YARD_SALVAGE = 400;
constexpr std::int64_t CHALLENGE_PILLARS = 25;
constexpr std::int64_t LEDGER_HAUL_STEP = 37;
constexpr std::int64_t LEDGER_HAUL_SPREAD = 200;
constexpr std::int64_t LOOK_SEARCH_MOST = 1000; // jobs searched for an office, a house or a rival
constexpr glm::dvec3 ICON_EYE{1.3, -2.0, 1.9};
constexpr glm::dvec3 ICON_FOCUS{0.0, 1.0, 0.0};
constexpr glm::dvec3 ICON_LIGHT_AT{1.4, 1.2, -1.2};
constexpr glm::vec3 ICON_LIGHT_COLOR{1.0F, 0.93F, 0.8F};
constexpr float ICON_LIGHT_ENERGY = 1.5F;
constexpr float ICON_LIGHT_RANGE_M = 6.0F;
constexpr std::string_view ICON_LIGHT = "IconLight";
constexpr double FACADE_HEIGHT_SHARE = 0.45;
constexpr glm::dvec3 FACADE_EYE{2.5, 0.0, 6.0}; // from the front face's middle, height aside
constexpr double FACADE_FOCUS_X = -1.0;
constexpr double SUN_LOOK_M = 10.0;

std::string quoted_policies()
{
    // Builds a list such as ['a', 'b'] for the error that names the known policies; the comma goes
    // before every name but the first.
    std::string names;
    for (const std::string_view name : YardBot::ALL)
    {
        names += (names.empty() ? "'" : ", '") + std::string(name) + "'";
    }
    return "[" + names + "]";
}

// The number at the end of a state's name ("yard9" is 9).
std::int64_t trailing_number(std::string_view name)
{
    std::size_t at = name.size();
    // The cast matters because isdigit is undefined for negative values, which a plain char may
    // hold.
    while (at > 0 && std::isdigit(static_cast<unsigned char>(name[at - 1])) != 0)
    {
        --at;
    }
    // "ledger40" leaves "40" and gives 4, then 40. A name without digits at its end leaves nothing
    // to read and gives 0.
    std::int64_t n = 0;
    for (const char c : name.substr(at))
    {
        n = n * 10 + (c - '0');
    }
    return n;
}
} // namespace

// [SECTION] The table of states

const std::array<MainDev::Row, 49> MainDev::ROWS = {{
    {"start", "the crane in front of job 1, the ball pulled back and locked, nothing touched",
     &MainDev::_start},
    {"flight", "the flight in from the start screen", &MainDev::_flight},
    {"haul", "a full haul held straight down", &MainDev::_haul},
    {"aim", "a full haul held, the jib slewed onto the left column", &MainDev::_haul},
    {"trim", "the trim window open, the thumb sliding across", &MainDev::_trim},
    {"release", "a tap on the locked ball: the throw at once", &MainDev::_release},
    {"held", "the jib turning without a haul", &MainDev::_held},
    {"swing", "the ball on its way out after a full haul", &MainDev::_swing},
    {"impact", "the ball just after its first break", &MainDev::_impact},
    {"pump", "the crane's tracks lifted by a hard haul", &MainDev::_pump},
    {"cascade", "the longest cascade of job 3 falling", &MainDev::_cascade},
    {"cascade5", "the longest cascade of job 3, its word counted up to 5", &MainDev::_cascade},
    {"cascade8", "the longest cascade of job 3, its word counted up to 8", &MainDev::_cascade},
    {"bare", "the front wall gone, the columns standing", &MainDev::_bare},
    {"icon", "the ball close up before the bare columns, lit warm", &MainDev::_icon},
    {"fall", "the operator's building falling", &MainDev::_played},
    {"collapse", "the operator's building at the moment it falls", &MainDev::_played},
    {"result", "the result card of job 1 played by the operator", &MainDev::_played},
    {"challenge", "the result card with a challenge banner", &MainDev::_played},
    {"result0", "the result card with nothing found", &MainDev::_played},
    {"title_dot", "the start screen with a part found and just affordable", &MainDev::_title_dot},
    {"buried", "the result card of job 3 with the crane buried", &MainDev::_played},
    {"standing", "job 3 standing", &MainDev::_standing},
    {"rival", "the first job with a rival firm next door", &MainDev::_rival},
    {"office", "the first office block from job 3", &MainDev::_look},
    {"house", "the first house from job 3", &MainDev::_look},
    {"facade", "job 3's front face close up", &MainDev::_facade},
    {"lean", "job 3 leaning on its last corner", &MainDev::_lean},
    {"pancake", "job 3 coming down as a pancake", &MainDev::_fall_kind},
    {"topple", "job 3 toppling to one side", &MainDev::_fall_kind},
    {"topple_back", "job 5 toppling backwards", &MainDev::_topple_back},
    {"title", "the start screen", &MainDev::_title},
    {"intro", "the intro half way through its first line", &MainDev::_intro},
    {"rear", "the parked crane from behind and to the right", &MainDev::_rear},
    {"sun", "the operator's eye looking into the sun", &MainDev::_sun},
    {"pause", "the pause sheet over a swing", &MainDev::_over_a_swing},
    {"settings", "the settings sheet over a swing", &MainDev::_over_a_swing},
    {"more", "the More page over the settings", &MainDev::_more},
    {"more_games", "the other games over the More page", &MainDev::_more},
    {"map", "the district map over a swing", &MainDev::_over_a_swing},
    {"yard", "the yard shop with the cable bought and the ball just affordable", &MainDev::_yard_shot},
    {"yard0", "the yard shop with nothing found", &MainDev::_yard_n},
    {"yard3", "the yard shop with three parts found", &MainDev::_yard_n},
    {"yard4", "the yard shop with four parts found", &MainDev::_yard_n},
    {"yard9", "the yard shop with every part found and the cable at its top", &MainDev::_yard_n},
    {"ledger0", "the ledger with no buildings", &MainDev::_ledger_n},
    {"ledger1", "the ledger with one building", &MainDev::_ledger_n},
    {"ledger12", "the ledger with twelve buildings", &MainDev::_ledger_n},
    {"ledger40", "the ledger with forty buildings", &MainDev::_ledger_n},
}};

// Null while the root holds no yard, so the loop, the bot's thumb and the heartbeat test it before
// use.
SwingYard* MainDev::yard() const { return m.yard.get(); }

DevStates MainDev::dev_states() const
{
    DevStates out;
    // The table's states come first, in the table's order, and the part frames follow them.
    for (const Row& row : ROWS)
    {
        out.push_back({std::string(row.name), std::string(row.description)});
    }
    const DevStates parts = PartFrames::describe();
    out.insert(out.end(), parts.begin(), parts.end());
    return out;
}

bool MainDev::dev_seek(std::string_view name)
{
    m._ensure_booted();
    const auto row = std::find_if(ROWS.begin(), ROWS.end(), [name](const Row& r) { return r.name == name; });
    const bool part = PartFrames::knows(name);
    // An unknown name changes nothing beyond the boot above.
    if (row == ROWS.end() && !part)
    {
        return false;
    }
    // The recipe receives the name because several rows share one recipe that branches on it. A
    // name known to both the table and the part frames goes to the part frames.
    const bool built = part ? _part(name) : (this->*(row->recipe))(name);
    // Only a finished state is set running; a recipe that failed leaves the frozen flag as it
    // stood.
    if (built)
    {
        m.frozen = false; // the game runs on from the state by itself
    }
    return built;
}

// [SECTION] Steps of the recipes

void MainDev::_steps(int n)
{
    // One tick per call makes n an exact count of ticks, with no seconds to be rounded into ticks.
    for (int i = 0; i < n; ++i)
    {
        m.advance(STEP_S, STEP_S);
    }
}

void MainDev::_advance(double seconds) { m.advance(seconds, STEP_S); }

// Tests before each tick and once more after the last one, so a condition met by the final tick
// still counts. With `most` at 0 it tests once and runs nothing.
template <typename Done> bool MainDev::_wait(int most, Done done)
{
    for (int i = 0; i < most; ++i)
    {
        if (done())
        {
            return true;
        }
        _steps(1);
    }
    return done();
}

// Works as _wait does, but lets the bot move its thumb before every tick. The bot's memory lives
// for one wait: it carries over from tick to tick and starts blank in the next call.
template <typename Done> bool MainDev::_bot_wait(std::string_view policy, int most, Done done)
{
    BotMemory mem;
    for (int i = 0; i < most; ++i)
    {
        if (done())
        {
            return true;
        }
        m._bot_step(policy, mem);
        _steps(1);
    }
    return done();
}

// The job number is set before the reset so that the yard comes up for that job. Recipes take
// their references into the yard only after this call, since the reset may replace what they would
// point to.
void MainDev::_at_job(std::int64_t job)
{
    m._job = job;
    m._reset_yard();
}

// Leaves the ball at the moment of release after a full haul held for 4 s. No tick runs after the
// thumb lifts, so the caller decides how far into the swing the shot is.
void MainDev::_throw_a_swing()
{
    m.freeze();
    m.yard->touch(true);
    m.yard->drag({0.0, HAUL_PX});
    _advance(SWING_HOLD_S);
    m.yard->touch(false);
}

// Breaks the infill through the yard's own strike, with no throw, so the result does not depend on
// where a ball would land. The number of bays is read once, before the first strike.
void MainDev::_strike_infill()
{
    SwingYard& y = *m.yard;
    const int bays = y.count(SwingYard::INFILL);
    for (int i = 0; i < bays; ++i)
    {
        y.strike(y.target_of(SwingYard::INFILL, i));
    }
}

// [SECTION] Recipes of the swing

bool MainDev::_start(std::string_view /*name*/)
{
    // What freeze leaves behind is already the wanted state, so no time is run.
    m.freeze();
    return true;
}

bool MainDev::_flight(std::string_view /*name*/)
{
    m.freeze();
    m._fly_from_the_start_screen();
    return true;
}

bool MainDev::_haul(std::string_view name)
{
    m.freeze();
    // "aim" shares this recipe with "haul" and differs only in the sideways offset; "haul" keeps
    // it at 0.
    const double across = name == "aim" ? AIM_PX : 0.0;
    m.yard->touch(true);
    // The thumb slides to its place over 30 ticks instead of jumping there: at k = 15 it stands at
    // half the haul and, for "aim", at -75 px.
    for (int k = 1; k <= RAMP_STEPS; ++k)
    {
        const double share = static_cast<double>(k) / RAMP_STEPS;
        m.yard->drag({across * share, HAUL_PX * share});
        _steps(1);
    }
    // The thumb is still down when the recipe ends, so the game goes on with the haul held.
    _advance(HAUL_HOLD_S);
    return true;
}

bool MainDev::_trim(std::string_view /*name*/)
{
    m.freeze();
    SwingYard& y = *m.yard;
    y.touch(true);
    y.drag({0.0, TRIM_FREE_PX});
    // Read before any tick runs, so the swing forward is measured from the angle at which the ball
    // was locked.
    const double locked_at = y.swing->theta;
    if (!_wait(DEV_GUARD_STEPS, [&y, locked_at] { return y.swing->theta >= locked_at + TRIM_CATCH_RAD; }))
    {
        Log::error(format_text("dev_seek('trim'): the freed ball never swung forward in %d frames",
                               DEV_GUARD_STEPS));
        return false;
    }
    // Lifting and touching again with no tick between them ends the light haul and starts a new
    // one while the ball is still forward of its rest.
    y.touch(false);
    y.touch(true);
    for (int k = 1; k <= RAMP_STEPS; ++k)
    {
        y.drag({0.0, HAUL_PX * static_cast<double>(k) / RAMP_STEPS});
        _steps(1);
    }
    // The full haul stays on while this waits for the yard itself to open the trim window; the
    // recipe never sets that flag.
    if (!_wait(DEV_GUARD_STEPS, [&y] { return y.trimming; }))
    {
        Log::error(format_text("dev_seek('trim'): the trim never opened in %d frames", DEV_GUARD_STEPS));
        return false;
    }
    // The haul stays full while only the sideways offset grows, by 10 px a tick, so the slide does
    // not ease the haul off.
    for (int k = 1; k <= TRIM_RAMP_STEPS; ++k)
    {
        y.drag({TRIM_ACROSS_PX * static_cast<double>(k) / TRIM_RAMP_STEPS, HAUL_PX});
        _steps(1);
    }
    return true;
}

bool MainDev::_release(std::string_view /*name*/)
{
    m.freeze();
    // The wait lets the ball come to rest in its lock, as the tap has to meet a locked ball.
    _advance(SETTLED_S);
    // Touch and lift follow each other with no drag and no tick between them, which makes this a
    // tap and not a haul.
    m.yard->touch(true);
    m.yard->lift();
    return true;
}

bool MainDev::_held(std::string_view /*name*/)
{
    m.freeze();
    _advance(SETTLED_S);
    m.yard->touch(true);
    for (int k = 1; k <= RAMP_STEPS; ++k)
    {
        // The downward part of the drag stays 0, so the thumb turns the jib without hauling. It is
        // still down at the end.
        m.yard->drag({HELD_ACROSS_PX * static_cast<double>(k) / RAMP_STEPS, 0.0});
        _steps(1);
    }
    return true;
}

bool MainDev::_swing(std::string_view /*name*/)
{
    // The sheets that are shown over a swing start from this recipe too, so a change of its timing
    // moves their background as well.
    _throw_a_swing();
    _advance(SWING_OUT_S);
    return true;
}

bool MainDev::_impact(std::string_view /*name*/)
{
    _throw_a_swing();
    // Waiting for the first break, not for a fixed time, keeps the shot 0.15 s behind the hit even
    // when tuning changes how long the ball takes to arrive.
    if (!_wait(DEV_GUARD_STEPS, [this] { return m._down() > 0; }))
    {
        Log::error(
            format_text("dev_seek('impact'): the ball never broke anything in %d frames", DEV_GUARD_STEPS));
        return false;
    }
    _advance(IMPACT_AFTER_S);
    return true;
}

bool MainDev::_pump(std::string_view /*name*/)
{
    m.freeze();
    const SwingYard& y = *m.yard;
    // Stops at the first tick that finds the tracks off the ground; no time is added, so the lift
    // is not over when the shot is taken.
    if (!_bot_wait(YardBot::TO_THE_STOP, DEV_GUARD_STEPS, [&y] { return y.swing->lifted; }))
    {
        Log::error(format_text("dev_seek('pump'): the tracks never lifted in %d frames", DEV_GUARD_STEPS));
        return false;
    }
    return true;
}

// [SECTION] Recipes of the building

bool MainDev::_cascade(std::string_view name)
{
    m.freeze();
    _at_job(SHOWCASE_JOB);
    // The part whose break alone fells the most others, found on fresh buildings of the same job.
    const std::int64_t parts = static_cast<std::int64_t>(m.yard->building->parts.size());
    // Starting the longest chain at -1 lets a part that fells nothing else still be chosen, so
    // `best` stays negative only when the building has no parts.
    std::int64_t best = -1;
    std::int64_t longest = -1;
    for (std::int64_t i = 0; i < parts; ++i)
    {
        // Each part needs its own new building, because a strike changes the one it hits and would
        // spoil the count for the next part. The yard's building is left untouched by the search.
        Building probe = Building::for_job(SHOWCASE_JOB);
        (void)probe.strike_part(i, Building::STRIKE_ALL_J);
        // The strict comparison keeps the lowest index when two parts give chains of equal length,
        // so the choice repeats.
        if (probe.chain > longest)
        {
            longest = probe.chain;
            best = i;
        }
    }
    if (best < 0)
    {
        Log::error(format_text("dev_seek('%s'): job %lld has no part to break", std::string(name).c_str(),
                               static_cast<long long>(SHOWCASE_JOB)));
        return false;
    }
    // Through the yard's blow handler, so the yard reports each cascade step and the blow.
    m.yard->_on_struck(0.0, Building::STRIKE_ALL_J, true, static_cast<int>(-1 - best));
    // The missing steps are sent straight to the feedback: with a longest chain of 3, "cascade5"
    // adds steps 4 and 5. A chain that already reaches the count adds none, and plain "cascade"
    // never does.
    const std::int64_t count_to = name == "cascade5" ? 5 : name == "cascade8" ? 8 : 0;
    for (std::int64_t n = longest + 1; n <= count_to; ++n)
    {
        m._feedback.on_cascaded(best, n);
    }
    _advance(CASCADE_AFTER_S);
    return true;
}

bool MainDev::_bare(std::string_view /*name*/)
{
    m.freeze();
    // The columns are left standing because only infill targets are struck.
    _strike_infill();
    _advance(SHOT_S);
    return true;
}

bool MainDev::_icon(std::string_view /*name*/)
{
    m.freeze();
    _strike_infill();
    // Eye, focus and light are all placed from the ball's position, so the framing holds wherever
    // the ball rests. The position is taken before the short advance below.
    const glm::dvec3 ball = YardView::ball_world(*m.yard);
    m._dev_lens = CameraShot{ball + ICON_EYE, ball + ICON_FOCUS};
    // Looking the light up by name lets a repeated call reuse it instead of adding a second one. A
    // new light belongs to the root, which takes the unique pointer and hands back a plain one.
    auto* light = dynamic_cast<OmniLight3D*>(m.find_child(std::string(ICON_LIGHT)));
    if (light == nullptr)
    {
        light = m.add_child(std::make_unique<OmniLight3D>(std::string(ICON_LIGHT)));
    }
    light->color = ICON_LIGHT_COLOR;
    light->energy = ICON_LIGHT_ENERGY;
    light->range_m = ICON_LIGHT_RANGE_M;
    light->set_position(glm::vec3(ball + ICON_LIGHT_AT));
    _advance(ICON_AFTER_S);
    return true;
}

bool MainDev::_played(std::string_view name)
{
    m.freeze();
    // Only "buried" changes the job and the bot's policy; the other names play the job that freeze
    // set up, with the operator's policy.
    const bool buried = name == "buried";
    if (buried)
    {
        _at_job(SHOWCASE_JOB);
    }
    const bool to_fall = name == "fall" || name == "collapse";
    const SwingYard& y = *m.yard;
    // The two shots of the fall stop as soon as the building counts as fallen; the result shots
    // play on until the job is cleared.
    const bool done = _bot_wait(buried ? YardBot::FRONT_FIRST : YardBot::OPERATOR, BOT_GUARD_STEPS,
                                [&y, to_fall] { return to_fall ? y.building->fallen : y.is_cleared; });
    if (!done)
    {
        Log::error(format_text("dev_seek('%s'): the operator broke %d of %d columns in %d frames",
                               std::string(name).c_str(), y.columns_broken(), y.count(SwingYard::COLUMN),
                               BOT_GUARD_STEPS));
        return false;
    }
    if (name == "fall")
    {
        _advance(FALL_AFTER_S);
        return true;
    }
    // "collapse" adds no time, so it shows the very tick in which the fall was noticed, while
    // "fall" shows it 0.4 s later.
    if (name == "collapse")
    {
        return true;
    }
    // Runs 1.3 s of the 1.4 s interlude and then ends it by hand, so the card is opened by the
    // call below at a known moment and not by a tick.
    _advance(Main::INTERLUDE_SECONDS - RESULT_EARLY_S);
    m._interlude = 0.0;
    // Progress and news are emptied before the card is shown, since afterwards the card would
    // already have been opened with the finds in it.
    if (name == "result0")
    {
        m.state.progress = SaveState().progress;
        if (m._result)
        {
            m._result->news.clear();
        }
    }
    m._show_result();
    // Puts the card at the age at which its opening guard has run out, as if that time had been
    // waited.
    m._result_age = Shell::RESULT_GUARD_S;
    if (name == "challenge")
    {
        // A score with nothing but its pillar count set is tallied into the career, and whatever
        // challenges that meets are announced over the card already open.
        ScoreRecord score;
        score.pillars = CHALLENGE_PILLARS;
        m._feedback._announce_challenges(m.state.tally_challenges(score));
    }
    return true;
}

bool MainDev::_standing(std::string_view /*name*/)
{
    m.freeze();
    _at_job(SHOWCASE_JOB);
    _advance(SHOT_S);
    return true;
}

// Freezes first, then walks upward and settles on the lowest job that meets `wanted`. The
// predicate is asked again after the loop to tell a find from a spent search, so it has to give
// the same answer for the same job. On failure the job that freeze set up stays in place.
template <typename Wanted>
bool MainDev::_first_job_from(std::int64_t from, std::string_view name, Wanted wanted)
{
    m.freeze();
    std::int64_t job = from;
    while (job < from + LOOK_SEARCH_MOST && !wanted(job))
    {
        ++job;
    }
    if (!wanted(job))
    {
        Log::error(format_text("dev_seek('%s'): no job from %lld on has what the shot shows",
                               std::string(name).c_str(), static_cast<long long>(from)));
        return false;
    }
    _at_job(job);
    _advance(SHOT_S);
    return true;
}

bool MainDev::_rival(std::string_view name)
{
    return _first_job_from(RIVAL_FROM_JOB, name, [](std::int64_t job) { return TuningJobs::rival_for(job); });
}

bool MainDev::_look(std::string_view name)
{
    const std::int64_t look = name == "office" ? Tuning::LOOK_OFFICE : Tuning::LOOK_HOUSE;
    return _first_job_from(SHOWCASE_JOB, name,
                           [look](std::int64_t job) { return Tuning::look_for(job) == look; });
}

bool MainDev::_facade(std::string_view /*name*/)
{
    m.freeze();
    _at_job(SHOWCASE_JOB);
    const SceneBox box = m._box();
    const glm::dvec3 mid = box.center();
    // The box is given by its low corner and its size, so the front face lies at the far end of z.
    const double front = box.position.z + box.size.z;
    // Eye and focus share this height, which keeps the line of sight level: a box standing at 0
    // and 20 m high gives 9 m. Their different x offsets make the view slant across the face.
    const double height = box.position.y + FACADE_HEIGHT_SHARE * box.size.y;
    m._dev_lens = CameraShot{{mid.x + FACADE_EYE.x, height, front + FACADE_EYE.z},
                             {mid.x + FACADE_FOCUS_X, height, front}};
    _advance(SHOT_S);
    return true;
}

bool MainDev::_lean(std::string_view /*name*/)
{
    m.freeze();
    _at_job(SHOWCASE_JOB);
    // The answer is already a target that strike accepts, unlike the column indices elsewhere
    // here, which go through target_of first. A negative one means there is no such corner.
    const int corner = YardBot::front_corner(*m.yard);
    if (corner < 0)
    {
        return false;
    }
    m.yard->strike(corner);
    _advance(LEAN_AFTER_S);
    // A building that fell on this one break cannot show a lean, so the shot is reported as
    // failed.
    if (m.yard->building->fallen)
    {
        Log::error(
            format_text("dev_seek('lean'): job %lld went on one column", static_cast<long long>(m._job)));
        return false;
    }
    return true;
}

bool MainDev::_fall_kind(std::string_view name)
{
    m.freeze();
    _at_job(SHOWCASE_JOB);
    const bool pancake = name == "pancake";
    // The whole order is worked out on the untouched building, before the first strike changes it.
    const std::vector<int> order =
        YardBot::order_to(*m.yard->building, pancake ? Building::PANCAKE : Building::TOPPLE);
    // An empty order means that no sequence was found for this kind of fall, and striking nothing
    // would show a building still standing.
    if (order.empty())
    {
        Log::error(format_text("dev_seek('%s'): no order of breaks on job %lld does it",
                               std::string(name).c_str(), static_cast<long long>(m._job)));
        return false;
    }
    for (const int column : order)
    {
        // Each break is given 0.3 s of play before the next, so the building can react between
        // them.
        m.yard->strike(m.yard->target_of(SwingYard::COLUMN, column));
        _advance(BREAK_GAP_S);
    }
    _advance(pancake ? PANCAKE_AFTER_S : TOPPLE_AFTER_S);
    return true;
}

bool MainDev::_topple_back(std::string_view /*name*/)
{
    m.freeze();
    _at_job(BACK_JOB);
    const Building& b = *m.yard->building;
    // The reference stays good through the loop because strikes and ticks work on the same
    // building; the job was set before it was taken.
    while (!b.fallen)
    {
        int pick = -1;
        for (std::size_t i = 0; i < b.columns.size(); ++i)
        {
            const ColumnRecord& c = b.columns[i];
            // Picks the unbroken column in reach with the highest row number; among equals the
            // first index stays. With rows 0, 1, 1 all standing and in reach, index 1 is taken.
            if (!c.broken && b.in_reach(static_cast<std::int64_t>(i)) &&
                (pick < 0 || c.row > b.columns[static_cast<std::size_t>(pick)].row))
            {
                pick = static_cast<int>(i);
            }
        }
        // With nothing left to strike and the building still up, the loop would never end, so the
        // recipe gives up.
        if (pick < 0)
        {
            return false;
        }
        m.yard->strike(m.yard->target_of(SwingYard::COLUMN, pick));
        _advance(BREAK_GAP_S);
    }
    _advance(TOPPLE_BACK_AFTER_S);
    return true;
}

// [SECTION] Recipes of the lens

bool MainDev::_rear(std::string_view /*name*/)
{
    m.freeze();
    m.ghost.turn_done = true;
    // The lens remains in force after the recipe: write_camera takes it every frame until another
    // value replaces it.
    m._dev_lens = CameraShot{Main::REAR_EYE, Main::REAR_FOCUS};
    _advance(SHOT_S);
    return true;
}

bool MainDev::_sun(std::string_view /*name*/)
{
    m.freeze();
    m.ghost.turn_done = true;
    // The focus only sets the direction of view: it lies 10 m from the operator's eye along the
    // sun's direction.
    m._dev_lens = CameraShot{OperatorCamera::EYE, OperatorCamera::EYE + Daylight::sun_dir() * SUN_LOOK_M};
    _advance(SHOT_S);
    return true;
}

// [SECTION] Recipes of the screens

void MainDev::_open_for_a_shot(std::string_view screen)
{
    m._dev_screen = std::string(screen);
    // The lens is placed at once because step_camera would otherwise spring it over from wherever
    // it was, and the still would catch it on the way.
    if (screen == Main::YARD)
    {
        const CameraPose pose = YardLot::pose();
        m._rig.place(pose.eye, pose.focus);
    }
    // Emptying the stack first leaves the wanted screen as the only one, with nothing of an
    // earlier state beneath it.
    m.screens.clear();
    m.screens.push(std::string(screen));
    // No tick runs here, so the shell and the camera are brought up to date by hand. Both calls
    // follow the push because write_camera chooses its pose by the screen on top.
    m._sync_shell();
    m._write_camera();
}

bool MainDev::_intro(std::string_view /*name*/)
{
    m.freeze();
    // The career is marked as not having seen the intro, and the clock is set to 2.5 s of the 5 s
    // beat, before the screen opens.
    m.state.intro_seen = false;
    m._intro = Main::INTRO_BEAT_S * 0.5;
    _open_for_a_shot(Main::INTRO);
    return true;
}

bool MainDev::_title(std::string_view /*name*/)
{
    m.freeze();
    _open_for_a_shot(Main::TITLE);
    return true;
}

bool MainDev::_title_dot(std::string_view /*name*/)
{
    m.freeze();
    (void)m.state.discover_upgrade("cable");
    // The salvage equals the price exactly, so the part can be bought with nothing left over; one
    // less would not be enough.
    m.state.salvage = m.state.upgrade_price("cable");
    _open_for_a_shot(Main::TITLE);
    return true;
}

bool MainDev::_yard_shot(std::string_view /*name*/)
{
    m.freeze();
    (void)m.state.discover_upgrade("cable");
    (void)m.state.discover_upgrade("ball");
    (void)m.state.progress->upgrade("cable");
    // The cable was raised through the progress directly, without paying, and the salvage is set
    // last, so what is left matches the ball's price exactly.
    m.state.salvage = m.state.upgrade_price("ball");
    _open_for_a_shot(Main::YARD);
    return true;
}

bool MainDev::_yard_n(std::string_view name)
{
    m.freeze();
    const std::int64_t n = trailing_number(name);
    // Fresh progress replaces whatever was found before, so that exactly the first n entries are
    // known afterwards. The entries must be read after this, from the new object.
    m.state.progress = SaveState().progress;
    m.state.salvage = YARD_SALVAGE;
    const auto& entries = m.state.progress->entries();
    // The list's own length also bounds the loop, so a number larger than the list finds
    // everything and does not read past its end.
    for (std::size_t i = 0; i < entries.size() && static_cast<std::int64_t>(i) < n; ++i)
    {
        (void)m.state.discover_upgrade(entries[i]->id);
    }
    if (name == "yard9")
    {
        for (std::int64_t k = 0; k < Tuning::CABLE_MAX_LEVEL; ++k)
        {
            (void)m.state.progress->upgrade("cable");
        }
    }
    _open_for_a_shot(Main::YARD);
    // Without a shell there is no shown text to check, and the state counts as built.
    if (m._shell == nullptr)
    {
        return true;
    }
    // Works out the line the shop should show: the route text of the first entry still hidden, or
    // nothing when all are found. Comparing it with the shell's text makes the shot fail if the
    // two disagree.
    std::string wanted;
    for (const MechProgress::EntryPtr& entry : m.state.progress->entries())
    {
        if (entry->state == MechProgress::STATE_HIDDEN)
        {
            wanted = GameSheets::first_upper(SaveState::text_of(SaveState::ROUTES, entry->id));
            break;
        }
    }
    const std::string shown = m._shell->yard_next_text();
    if (shown != wanted)
    {
        Log::error(format_text("dev_seek('%s'): the yard's next-part line reads '%s', not '%s'",
                               std::string(name).c_str(), shown.c_str(), wanted.c_str()));
        return false;
    }
    return true;
}

bool MainDev::_ledger_n(std::string_view name)
{
    m.freeze();
    const std::int64_t n = trailing_number(name);
    // The count of cleared sites is kept equal to the number of ledger rows written below.
    m.state.sites_cleared = n;
    m.state.ledger.clear();
    for (std::int64_t k = 1; k <= n; ++k)
    {
        // Each haul is the job's quota plus a spread from 0 to 199 that looks uneven yet is the
        // same every time: job 1 adds 37, and job 6 adds 222 less 200, which is 22.
        m.state.ledger.push_back({k, Tuning::quota_for(k) + (k * LEDGER_HAUL_STEP) % LEDGER_HAUL_SPREAD});
    }
    _open_for_a_shot(Shell::LEDGER);
    return true;
}

bool MainDev::_over_a_swing(std::string_view name)
{
    if (!_swing("swing"))
    {
        return false;
    }
    // The state's name is passed on as the screen's name, so a row using this recipe has to be
    // called exactly what its screen is called.
    _open_for_a_shot(name);
    return true;
}

bool MainDev::_more(std::string_view name)
{
    if (!_swing("swing"))
    {
        return false;
    }
    // The More page belongs to the settings sheet, so that sheet is opened first and the shell
    // then turns to the page; without a shell the settings alone are the result.
    _open_for_a_shot(Shell::SETTINGS);
    if (m._shell != nullptr)
    {
        m._shell->open_more_for_a_shot(name == "more_games");
    }
    return true;
}

bool MainDev::_part(std::string_view name) { return PartFrames::seek(m, name); }

// [SECTION] The collapse loop

void MainDev::step_collapse_loop(double dt)
{
    SwingYard* y = yard();
    if (y == nullptr)
    {
        return;
    }
    // A new round begins on the first call, and later once the building has landed and its dust
    // has had LOOP_DUST_S to settle.
    if (!m._loop || (y->building->is_landed && m._loop->since >= LOOP_DUST_S))
    {
        // The kinds alternate: with no record yet the first is a pancake, then a topple, then a
        // pancake again.
        const std::int64_t kind =
            m._loop && m._loop->kind == Building::PANCAKE ? Building::TOPPLE : Building::PANCAKE;
        m._job = LOOP_JOB;
        // The order below is read through m.yard, not through `y`, because the reset may have
        // replaced the yard that `y` points to. The return keeps `y` from being used again in this
        // call.
        m._reset_yard();
        m._loop = CollapseLoop{kind, YardBot::order_to(*m.yard->building, static_cast<int>(kind)),
                               LOOP_FIRST_BREAK_S, 0.0};
        Log::info(format_text("COLLAPSE LOOP job %lld, a %s, %d pieces", static_cast<long long>(LOOP_JOB),
                              kind == Building::PANCAKE ? "pancake" : "topple",
                              m._view != nullptr ? m._view->building().piece_count() : 0));
        return;
    }
    CollapseLoop& loop = *m._loop;
    // Time since the landing is counted only here, and it is what lets the next round start.
    if (y->building->is_landed)
    {
        loop.since += dt;
        return;
    }
    // Between the start of the fall and the landing there is nothing to strike; the loop waits for
    // the landing.
    if (y->building->fallen || loop.order.empty())
    {
        return;
    }
    loop.next -= dt;
    if (loop.next <= 0.0)
    {
        // The column leaves the list before it is struck, so it cannot be struck twice. The timer
        // restarts at a full gap and drops any overrun, so a long frame breaks one column and not
        // several.
        const int column = loop.order.front();
        loop.order.erase(loop.order.begin());
        y->strike(y->target_of(SwingYard::COLUMN, column));
        loop.next = LOOP_BREAK_GAP_S;
    }
}

// [SECTION] The bot thumb and the heartbeat

Vec2 MainDev::bot_touch_pixels(std::string_view policy, BotMemory& mem, Vec2 /*size*/)
{
    SwingYard* y = yard();
    if (y == nullptr || m.thumb_zone() == nullptr)
    {
        return {UP, UP};
    }
    if (std::find(YardBot::ALL.begin(), YardBot::ALL.end(), policy) == YardBot::ALL.end())
    {
        // The error is logged once: the flag set below silences every later refusal. It is set
        // even when the bot is quiet, so bot_policy_refused still tells the caller.
        if (!m._bot_policy_refused && !m.bot_quiet)
        {
            Log::error(format_text("bot_touch_pixels: no policy named '%s'. This game implements %s.",
                                   std::string(policy).c_str(), quoted_policies().c_str()));
        }
        m._bot_policy_refused = true;
        return {UP, UP};
    }
    // A filmed first minute waits for the ghost's first demonstration before the bot's thumb comes down.
    if (m._first_minute && !m.ghost.turn_done && m.ghost.demos == 0 && !y->thumb_down)
    {
        return {UP, UP};
    }
    // The policy's memory belongs to the caller and must be the same object from one call to the
    // next, as the policy may build on what it noted earlier.
    const ThumbAnswer w = YardBot::wants(policy, *y, mem);
    if (!w.down)
    {
        return {UP, UP};
    }
    // The landing and the offset are canvas pixels; the driver pushes viewport pixels.
    // Worked in doubles, so the point is rounded once, when the driver pushes it.
    const glm::dvec2 canvas = m.bot_landing() + glm::dvec2(w.offset.x, w.offset.y);
    const Viewport* vp = m.viewport();
    // With no viewport there is nothing to convert by, so the canvas point is returned as it is.
    if (vp == nullptr)
    {
        return {canvas.x, canvas.y};
    }
    // Scale first, offset second: a canvas x of 100 at scale 1.5 with an offset of 20 lands on
    // 170.
    const glm::dvec2 at = canvas * static_cast<double>(vp->final_scale()) + glm::dvec2(vp->canvas_offset());
    return {at.x, at.y};
}

Heartbeat MainDev::dev_heartbeat() const
{
    const SwingYard* y = yard();
    // Without a yard the heartbeat is empty, with no keys at all, which differs from one whose
    // values are 0.
    if (y == nullptr)
    {
        return {};
    }
    // The yard may have no swing; angle and swing count then read 0 while the other values are
    // still reported.
    const double theta = y->swing ? Angles::deg(y->swing->theta) : 0.0;
    const int swings = y->swing ? y->swing->swings : 0;
    // Multiplying, rounding and dividing back cuts a value to steps of one over its snap: with a
    // snap of 100, 1.237 becomes 1.24.
    return {
        {"t", std::round(y->time * T_SNAP) / T_SNAP},
        {"theta", std::round(theta * DEG_SNAP) / DEG_SNAP},
        {"slew", std::round(Angles::deg(y->slew) * DEG_SNAP) / DEG_SNAP},
        {"swings", std::int64_t{swings}},
        {"down", std::int64_t{m._down()}},
    };
}

} // namespace razebrook

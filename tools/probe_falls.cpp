// How the buildings fall: breaks every campaign job's columns in four orders with the simulation alone and
// writes build/m93/falls.md; then plays jobs 3 to 10 in the whole game (headless, one main scene) under two
// aims and writes how straight the drawn roof comes down and how much its pieces turn.
// Argument: the clip report's path (default build/m93/falls_clip.md). Paths are inside the project folder.
#include "dev/probe_text.h"
#include "dev/yard_bot.h"
#include "engine/platform/files.h"
#include "engine/platform/os.h"
#include "game/fall_clip.h"
#include "game/yard_view.h"
#include "sim/building.h"
#include "sim/tuning_jobs.h"
#include "tool_start.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace
{

using namespace razebrook;

// Measures falls in two stages that share no results. The first takes each campaign job down in
// four break orders on a bare Building and turns the outcomes into a report, which is on disk
// before the second stage begins. The second plays a few jobs through the one Main scene, once for
// each aim, and measures the roof from the view when the building has fallen. run_probe drives
// both stages from inside tool_start::run, and a failed write ends it with exit code 1.
constexpr const char* OUT = "build/m93/falls.md";
constexpr const char* CLIP_OUT = "build/m93/falls_clip.md";
// The names are compared as text in take_down and key_for, and a name key_for does not know is
// ranked by least lean. The positions index each job's row of results.
constexpr std::array<std::string_view, 4> ORDERS = {"good pull", "front first", "back first", "least lean"};
// Stops a take-down whose strikes never fell the building; such a run is labelled "none".
constexpr int MOST_BREAKS = 200;
// Has to exceed the highest column number, or the columns of one row would sort in among those of
// the next.
constexpr double ROW_KEY = 100.0;
constexpr double FALLEN_KEY = 100.0;
constexpr double SIDEWAYS = 0.5;

// One take-down of one job in one order.
struct TakeDown
{
    std::string label; // "pancake", "forward", "back", "side" or "none"
    double lean = 0.0;
    double band = 0.0;
    double support = 0.0;
    double holds = 0.0;
    std::string first; // "row,col" of the first column broken; empty when none

    bool operator==(const TakeDown&) const = default;
};

// The least-lean key: the lean share a trial break leaves, or 100 more when it fells the building.
double lean_key(const Building& b, std::size_t candidate)
{
    std::vector<std::int64_t> gone;
    for (std::size_t j = 0; j < b.columns.size(); ++j)
    {
        if (b.columns[j].broken)
        {
            gone.push_back(static_cast<std::int64_t>(j));
        }
    }
    // The copy takes over only the spec and the set of broken columns; no other state of b reaches
    // the trial.
    Building trial(b.spec);
    trial.mark_columns_broken(gone);
    trial.strike_column(static_cast<std::int64_t>(candidate), Building::STRIKE_ALL_J);
    return trial.fallen ? FALLEN_KEY + trial.lean_share() : trial.lean_share();
}

double key_for(std::string_view order, const Building& b, std::size_t i)
{
    const ColumnRecord& c = b.columns[i];
    if (order == "front first")
    {
        // Row 1, column 2 scores 102, behind the whole of row 0.
        return static_cast<double>(c.row) * ROW_KEY + static_cast<double>(c.col);
    }
    if (order == "back first")
    {
        // Only the row is negated, so the highest row goes first while columns still run upward:
        // row 2, column 1 scores -199 and comes before row 1, column 0 at -100.
        return -static_cast<double>(c.row) * ROW_KEY + static_cast<double>(c.col);
    }
    return lean_key(b, i);
}

// The standing column in reach with the smallest key, the lower index on a tie; -1 when none.
std::int64_t pick_by_rule(std::string_view order, const Building& b)
{
    std::int64_t best = -1;
    double best_key = 0.0;
    for (std::size_t i = 0; i < b.columns.size(); ++i)
    {
        const auto index = static_cast<std::int64_t>(i);
        if (b.columns[i].broken || !b.in_reach(index))
        {
            continue;
        }
        const double key = key_for(order, b, i);
        // The test on best lets the first candidate in whatever its key; without it, positive keys
        // would lose to the starting 0.
        if (best < 0 || key < best_key)
        {
            best = index;
            best_key = key;
        }
    }
    return best;
}

// Strikes one column at a time until the building falls, no column can be picked or MOST_BREAKS is
// reached, then reads the lean and support from that final state.
TakeDown take_down(std::int64_t job, std::string_view order)
{
    Building b = Building::for_job(job);
    std::vector<int> sequence;
    if (order == "good pull")
    {
        // Planned once, on the intact building, and not revised as columns break. The other orders
        // leave the sequence empty and so pick by rule from the first break.
        sequence = YardBot::order_to(b, Building::PANCAKE);
    }
    std::size_t next = 0;
    TakeDown out;
    for (int breaks = 0; breaks < MOST_BREAKS && !b.fallen; ++breaks)
    {
        std::int64_t column = -1;
        if (next < sequence.size())
        {
            column = sequence[next++];
        }
        else
        {
            // "good pull" falls back to the least-lean rule once its sequence is spent.
            column = pick_by_rule(order == "good pull" ? "least lean" : order, b);
        }
        if (column < 0)
        {
            break;
        }
        // Only the first strike finds this empty, so later breaks do not overwrite it.
        if (out.first.empty())
        {
            const ColumnRecord& c = b.columns[static_cast<std::size_t>(column)];
            out.first = ProbeText::format("%d,%d", static_cast<int>(c.row), static_cast<int>(c.col));
        }
        b.strike_column(column, Building::STRIKE_ALL_J);
    }
    // Tested first because the fall's kind and direction are read only for a building that has
    // come down.
    if (!b.fallen)
    {
        out.label = "none";
    }
    else if (b.fall.kind == Building::PANCAKE)
    {
        out.label = "pancake";
    }
    else if (std::abs(b.fall.dir.x) > SIDEWAYS)
    {
        out.label = "side";
    }
    else
    {
        out.label = b.fall.dir.y > 0.0 ? "back" : "forward";
    }
    out.lean = b.lean_share();
    out.band = b.spec.band;
    out.support = b.support_share();
    out.holds = b.spec.holds_at;
    return out;
}

// The split decides what reaches the console: run_probe prints head alone but writes both parts to
// the file, head first.
struct Report
{
    std::vector<std::string> head; // the lines up to and including the every-job table's header row
    std::vector<std::string> rows; // the rest of the file
};

Report falls_report()
{
    const auto jobs = TuningJobs::CAMPAIGN_JOBS;
    // The take-downs are finished before any text is made, because the counts, the list of misses
    // and the full table read the same results. Job n sits at index n - 1.
    std::vector<std::array<TakeDown, ORDERS.size()>> all(static_cast<std::size_t>(jobs));
    for (std::int64_t job = 1; job <= jobs; ++job)
    {
        for (std::size_t o = 0; o < ORDERS.size(); ++o)
        {
            all[static_cast<std::size_t>(job - 1)][o] = take_down(job, ORDERS[o]);
        }
    }
    Report r;
    r.head.push_back("# M93: how the buildings fall today");
    r.head.push_back("");
    r.head.push_back("Counts over jobs 1 to 35, by order of breaks.");
    r.head.push_back("");
    r.head.push_back("| order | pancake | topple forward | topple back | topple sideways | none |");
    r.head.push_back("|---|---|---|---|---|---|");
    for (std::size_t o = 0; o < ORDERS.size(); ++o)
    {
        std::array<int, 5> counts{};
        // The sequence has to match the header row above, since the counts are printed by
        // position.
        const std::array<std::string_view, 5> labels = {"pancake", "forward", "back", "side", "none"};
        for (const auto& job : all)
        {
            for (std::size_t l = 0; l < labels.size(); ++l)
            {
                counts[l] += job[o].label == labels[l] ? 1 : 0;
            }
        }
        r.head.push_back(ProbeText::format("| %s | %d | %d | %d | %d | %d |", std::string(ORDERS[o]).c_str(),
                                           counts[0], counts[1], counts[2], counts[3], counts[4]));
    }
    r.head.push_back("");
    r.head.push_back(
        "## Every pull that did not pancake: what broke first, how far the lean sat from the band");
    r.head.push_back("");
    for (std::size_t j = 0; j < all.size(); ++j)
    {
        for (std::size_t o = 0; o < ORDERS.size(); ++o)
        {
            const TakeDown& t = all[j][o];
            // Buildings that never fell are listed here too, under the label "none".
            if (t.label == "pancake")
            {
                continue;
            }
            // The "over by" figure is lean minus band, so it turns negative when the lean stayed
            // inside: 0.42 against 0.30 gives 0.12, and 0.10 against 0.30 gives -0.20.
            r.head.push_back(ProbeText::format("- job %d, %s, %s first: %s, lean %.2f vs band %.2f (over by "
                                               "%.2f), support %.2f vs holds %.2f",
                                               static_cast<int>(j + 1), std::string(ORDERS[o]).c_str(),
                                               t.first.c_str(), t.label.c_str(), t.lean, t.band,
                                               t.lean - t.band, t.support, t.holds));
        }
    }
    r.head.push_back("");
    r.head.push_back("## Every job");
    r.head.push_back("");
    r.head.push_back(
        "| job | order | fall | lean at the fall | band | support share | first broken (row,col) |");
    // The table's separator row opens rows, so the two parts join into one valid table in the
    // file.
    r.rows.push_back("|---|---|---|---|---|---|---|");
    for (std::size_t j = 0; j < all.size(); ++j)
    {
        for (std::size_t o = 0; o < ORDERS.size(); ++o)
        {
            const TakeDown& t = all[j][o];
            r.rows.push_back(ProbeText::format("| %d | %s | %s | %.2f | %.2f | %.2f | %s |",
                                               static_cast<int>(j + 1), std::string(ORDERS[o]).c_str(),
                                               t.label.c_str(), t.lean, t.band, t.support, t.first.c_str()));
        }
    }
    return r;
}

// [SECTION] The clip runs in the whole game

constexpr std::array<std::int64_t, 8> CLIP_JOBS = {3, 4, 5, 6, 7, 8, 9, 10};
// clip_run compares only "ordinary" and plays any other name as the pancake pick. The closing line
// of the clip report reads the tips by these positions.
constexpr std::array<std::string_view, 2> AIMS = {"ordinary", "pancake pick"};
// At 60 ticks a second this allows 200 s of game time for a run.
constexpr int MOST_TICKS = 12000;
constexpr double TICK_S = 1.0 / 60.0;
// The report's closing line spells out 20 degrees in its text, so the two have to change together.
constexpr double TIP_DEG = 20.0;

// The defaults are what a run that never fell reports, zeros included.
struct ClipRun
{
    std::string kind = "never fell"; // "pancake", "topple" or "never fell"
    double path = 0.0;               // deg
    double turn = 0.0;               // deg
    double lean = 0.0;               // deg
};

// The pancake pick's thumb: the operator's phase machine aimed at the head of the pancake order, kept per
// set of broken columns.
class PancakePick
{
  public:
    SwingYard::TargetPtr operator()(const SwingYard& yard)
    {
        const Building& b = *yard.building;
        if (b.fallen)
        {
            return nullptr;
        }
        // One character for each column, in index order: four columns with only the second broken
        // give "0100".
        std::string key;
        for (const ColumnRecord& c : b.columns)
        {
            key += c.broken ? '1' : '0';
        }
        auto found = _orders.find(key);
        if (found == _orders.end())
        {
            found = _orders.emplace(key, YardBot::order_to(b, Building::PANCAKE)).first;
        }
        // An empty order is cached like any other, so the plan is not searched for again; the
        // bot's own choice of target stands in.
        if (found->second.empty())
        {
            return YardBot::next_target(yard);
        }
        const int id = yard.target_of(SwingYard::COLUMN, found->second.front());
        // A negative id means there is no such target, and it must not be used as an index.
        return id < 0 ? nullptr : yard.targets[static_cast<std::size_t>(id)];
    }

  private:
    std::map<std::string, std::vector<int>> _orders;
};

void pancake_step(Main& root, BotMemory& mem, PancakePick& pick)
{
    SwingYard& yard = *root.yard;
    // While the view is in orbit a raised thumb does nothing, but one already down still gets its
    // step.
    if (root.in_orbit() && !yard.thumb_down)
    {
        return;
    }
    // The lambda holds pick by reference, so its cached orders last from tick to tick.
    YardBot::apply(yard, YardBot::_operator(yard, mem, [&pick](const SwingYard& y) { return pick(y); }));
}

// Plays one job until the building falls or the ticks run out. The bot's memory and the pick are
// new for each run, while root is reused, so the job is chosen again at the start.
ClipRun clip_run(Main& root, std::int64_t job, std::string_view aim)
{
    root.freeze();
    root.state.job = job;
    root.choose_job(job);
    BotMemory mem;
    PancakePick pick;
    // The building is looked up through root on each tick, and the bot acts before the game
    // advances.
    for (int tick = 0; tick < MOST_TICKS && !root.yard->building->fallen; ++tick)
    {
        if (aim == "ordinary")
        {
            root._bot_step(YardBot::OPERATOR, mem);
        }
        else
        {
            pancake_step(root, mem, pick);
        }
        root.advance(TICK_S);
    }
    ClipRun out;
    const Building& b = *root.yard->building;
    if (!b.fallen)
    {
        return out;
    }
    out.kind = b.fall.kind == Building::PANCAKE ? "pancake" : "topple";
    // The loop stops as soon as the building has fallen, so the roof's path is taken from the view
    // for the fall's full length instead of being played out.
    const RoofMeasure m =
        FallClip::measure(FallClip::roof(root.view()->building(), b.spec.height, b.fall.seconds));
    out.path = m.path_deg;
    out.turn = m.turn_deg;
    const Vec2 tilt = b.tilt();
    // Joins the two tilt components into one angle: 3 and 4 give 5.
    out.lean = std::hypot(tilt.x, tilt.y);
    return out;
}

// "head <short commit>, YYYY-MM-DD" with the local date; the commit reads "unknown" when the command did not
// start, failed or said nothing.
std::string stamp()
{
    const CommandResult git =
        Os::run({"git", "-C", Files::project_root().string(), "rev-parse", "--short", "HEAD"});
    std::string head = git.ok() ? git.output : std::string();
    const auto blank = [](char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; };
    // The command's output ends in a line break, which would split the report's heading. Text that
    // is all blanks is emptied here, so the next loop has nothing to do.
    while (!head.empty() && blank(head.back()))
    {
        head.pop_back();
    }
    std::size_t lead = 0;
    while (lead < head.size() && blank(head[lead]))
    {
        ++lead;
    }
    head = head.substr(lead);
    if (head.empty())
    {
        head = "unknown";
    }
    // Shifting the time by the zone's offset lets the UTC formatter print the local date: 23:30
    // UTC with an offset of 120 minutes becomes 01:30 on the next day. The first ten characters
    // are the date.
    const auto local = static_cast<std::int64_t>(std::floor(Os::unix_time())) +
                       static_cast<std::int64_t>(Os::timezone_offset_minutes()) * 60;
    return "head " + head + ", " + Os::utc_datetime_text(local).substr(0, 10);
}

std::vector<std::string> clip_report(Main& root)
{
    std::vector<std::string> lines;
    lines.push_back("# M93a: straight down, the clip bot's way (" + stamp() + ")");
    lines.push_back("");
    lines.push_back(
        "Ordinary aim is the operator bot. Pancake pick is the same thumb aimed at the next column of "
        "`YardBot.order_to(b, PANCAKE)`. Path is degrees off vertical of the roof's centroid (0 is "
        "straight down). Roof turn is the most any roof piece has turned at half the fall.");
    lines.push_back("");
    lines.push_back("| job | aim | fall | path deg | roof turn deg | lean deg |");
    lines.push_back("|---|---|---|---|---|---|");
    std::array<int, AIMS.size()> tips{};
    for (const std::int64_t job : CLIP_JOBS)
    {
        for (std::size_t a = 0; a < AIMS.size(); ++a)
        {
            const ClipRun r = clip_run(root, job, AIMS[a]);
            // A run that never fell has a turn of 0, so it is not a tip, yet it still counts in
            // the total of runs.
            tips[a] += r.turn > TIP_DEG ? 1 : 0;
            lines.push_back(ProbeText::format("| %d | %s | %s | %.1f | %.1f | %.2f |", static_cast<int>(job),
                                              std::string(AIMS[a]).c_str(), r.kind.c_str(), r.path, r.turn,
                                              r.lean));
        }
    }
    const int runs = static_cast<int>(CLIP_JOBS.size());
    lines.push_back("");
    lines.push_back(ProbeText::format(
        "One-piece tips (roof turn over 20 degrees): ordinary %d of %d, pancake pick %d of %d.", tips[0],
        runs, tips[1], runs));
    lines.push_back("");
    return lines;
}

std::string in_project(const std::string& path) { return (Files::project_root() / path).string(); }

// Each report is gathered into one string and written in a single call. If the first write fails,
// the long game runs are skipped.
int run_probe(Main& root, const std::string& clip_out)
{
    const Report report = falls_report();
    std::string text;
    for (const std::string& line : report.head)
    {
        text += line;
        text += '\n';
        std::printf("%s\n", line.c_str());
    }
    for (const std::string& line : report.rows)
    {
        text += line;
        text += '\n';
    }
    // Pushes the first report out before the game runs start, and ahead of any error text on
    // stderr.
    std::fflush(stdout);
    if (!ProbeText::write_whole(in_project(OUT), text))
    {
        std::fprintf(stderr, "probe_falls: could not write %s; run from a project folder you can write to.\n",
                     OUT);
        return 1;
    }
    std::string clip;
    // clip_report returns only after its last run, so none of its lines appear while the game is
    // playing.
    for (const std::string& line : clip_report(root))
    {
        clip += line;
        clip += '\n';
        std::printf("%s\n", line.c_str());
    }
    std::fflush(stdout);
    if (!ProbeText::write_whole(in_project(clip_out), clip))
    {
        std::fprintf(stderr, "probe_falls: could not write %s\n", clip_out.c_str());
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string> args = tool_start::engine_args(argc, argv, true);
    const std::optional<ProbeArgs> read = tool_start::probe_args("probe_falls", ProbeText::PATH_ARG, args);
    if (!read)
    {
        return 1;
    }
    // An empty path means none was given.
    const std::string clip_out = read->path.empty() ? std::string(CLIP_OUT) : read->path;
    tool_start::game_log_to_stderr();
    // The lambda refers to clip_out, which lives in main until run returns; run_probe's result is
    // what it hands back.
    return tool_start::run("probe_falls", args,
                           [&clip_out](SceneTree&, Main& root) { return run_probe(root, clip_out); });
}

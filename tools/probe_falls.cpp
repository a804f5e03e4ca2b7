// How the buildings fall: breaks every campaign job's columns in four orders with the simulation alone and
// writes build/m93/falls.md. The clip report needs the whole game and is skipped until the game exists.
// Argument: the clip report's path (default build/m93/falls_clip.md).
#include "dev/probe_text.h"
#include "dev/yard_bot.h"
#include "sim/building.h"
#include "sim/tuning_jobs.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace
{

using namespace razebrook;

constexpr const char* OUT = "build/m93/falls.md";
constexpr const char* CLIP_OUT = "build/m93/falls_clip.md";
constexpr std::array<std::string_view, 4> ORDERS = {"good pull", "front first", "back first", "least lean"};
constexpr int MOST_BREAKS = 200;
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
        return static_cast<double>(c.row) * ROW_KEY + static_cast<double>(c.col);
    }
    if (order == "back first")
    {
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
        if (best < 0 || key < best_key)
        {
            best = index;
            best_key = key;
        }
    }
    return best;
}

TakeDown take_down(std::int64_t job, std::string_view order)
{
    Building b = Building::for_job(job);
    std::vector<int> sequence;
    if (order == "good pull")
    {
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
        if (out.first.empty())
        {
            const ColumnRecord& c = b.columns[static_cast<std::size_t>(column)];
            out.first = ProbeText::format("%d,%d", static_cast<int>(c.row), static_cast<int>(c.col));
        }
        b.strike_column(column, Building::STRIKE_ALL_J);
    }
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

struct Report
{
    std::vector<std::string> head; // the lines up to and including the every-job table's header row
    std::vector<std::string> rows; // the rest of the file
};

Report falls_report()
{
    const auto jobs = TuningJobs::CAMPAIGN_JOBS;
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
            if (t.label == "pancake")
            {
                continue;
            }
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

} // namespace

int main(int argc, char** argv)
{
    const ProbeArgsRead read =
        ProbeText::read_args("probe_falls", ProbeText::PATH_ARG, ProbeText::args_of(argc, argv));
    if (!read.ok)
    {
        return ProbeText::refuse(read);
    }
    const std::string clip_out = read.args.path.empty() ? std::string(CLIP_OUT) : read.args.path;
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
    if (!ProbeText::write_whole(OUT, text))
    {
        std::fprintf(stderr, "probe_falls: could not write %s; run from a project folder you can write to.\n",
                     OUT);
        return 1;
    }
    // The clip runs play jobs in the whole game (its root, bot seam and building view); this build has none.
    std::printf("probe_falls: the whole game is not built yet, so the clip runs and %s are skipped.\n",
                clip_out.c_str());
    return 0;
}

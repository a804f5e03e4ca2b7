// Random break orders and the exhaustive clean-order search over sets of broken columns.
#include "dev/building_probe.h"

#include "sim/rng.h"
#include "sim/tuning.h"
#include "sim/tuning_jobs.h"

#include <algorithm>
#include <vector>

namespace razebrook
{

namespace
{

// Standing columns in reach, in index order.
std::vector<std::int64_t> reachable(const Building& b)
{
    std::vector<std::int64_t> out;
    for (std::size_t i = 0; i < b.columns.size(); ++i)
    {
        const auto index = static_cast<std::int64_t>(i);
        if (!b.columns[i].broken && b.in_reach(index))
        {
            out.push_back(index);
        }
    }
    return out;
}

// A building of the spec with the set's columns marked broken directly: no blow, no cascade.
Building marked(const BuildingSpec& spec, std::uint64_t set)
{
    std::vector<std::int64_t> gone;
    for (std::size_t i = 0; i < spec.columns.size(); ++i)
    {
        if (((set >> i) & 1U) != 0U)
        {
            gone.push_back(static_cast<std::int64_t>(i));
        }
    }
    Building b(spec);
    b.mark_columns_broken(gone);
    return b;
}

bool clean_from(const BuildingSpec& spec, std::uint64_t set, std::vector<bool>& visited)
{
    visited[set] = true;
    const Building b = marked(spec, set);
    for (const std::int64_t i : reachable(b))
    {
        Building fresh = marked(spec, set);
        fresh.strike_column(i, Building::STRIKE_ALL_J);
        if (fresh.fallen)
        {
            if (fresh.fall.clean())
            {
                return true;
            }
            continue;
        }
        const std::uint64_t next = set | (std::uint64_t{1} << static_cast<unsigned>(i));
        if (!visited[next] && clean_from(spec, next, visited))
        {
            return true;
        }
    }
    return false;
}

} // namespace

OrderTally BuildingProbe::random_orders(std::int64_t job, double band, int orders)
{
    SimRng rng(job * SEED_PER_JOB);
    OrderTally tally;
    for (int order = 0; order < orders; ++order)
    {
        BuildingSpec spec = TuningJobs::building_for(job);
        spec.band = band;
        Building b(spec);
        while (!b.fallen)
        {
            const std::vector<std::int64_t> open = reachable(b);
            // A standing building with nothing left in reach ends its order standing.
            if (open.empty())
            {
                break;
            }
            const auto count = static_cast<std::int64_t>(open.size());
            const auto pick =
                std::min(static_cast<std::int64_t>(rng.next() * static_cast<double>(count)), count - 1);
            b.strike_column(open[static_cast<std::size_t>(pick)], Building::STRIKE_ALL_J);
        }
        ++tally.orders;
        if (!b.fallen)
        {
            continue;
        }
        tally.pancake += b.fall.kind == Building::PANCAKE ? 1 : 0;
        tally.clean += b.fall.clean() ? 1 : 0;
        tally.buried += b.fall.buried ? 1 : 0;
        tally.next_door += b.fall.neighbours.empty() ? 0 : 1;
    }
    return tally;
}

bool BuildingProbe::any_clean(std::int64_t job)
{
    const BuildingSpec spec = TuningJobs::building_for(job);
    // Sets of broken columns are bit masks; a grid beyond 20 columns would not fit the visited table.
    if (spec.columns.size() > 20U)
    {
        return false;
    }
    std::vector<bool> visited(std::size_t{1} << spec.columns.size(), false);
    return clean_from(spec, 0, visited);
}

std::string BuildingProbe::kind_letters(const BuildingSpec& spec)
{
    std::string out;
    for (const ColumnEntry& c : spec.columns)
    {
        out += c.kind == Tuning::COL_CORE ? 'P' : c.kind == Tuning::COL_WEAK ? 'x' : 'c';
        if (c.col == spec.cols - 1)
        {
            out += ' ';
        }
    }
    return out;
}

} // namespace razebrook

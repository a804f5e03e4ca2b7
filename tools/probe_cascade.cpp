// The longest cascades that one break starts on jobs 1, 3 and 6: by any single part, and by any single
// column. No arguments.
#include "dev/probe_text.h"
#include "sim/building.h"

#include <array>
#include <cstdint>
#include <cstdio>

namespace
{

using namespace razebrook;

// Tries each part and then each column of a job's building as the only break, and keeps the
// longest chain found in each group. The trials share nothing but the running best values, and
// each job ends as one printed line.
constexpr std::array<std::int64_t, 3> JOBS = {1, 3, 6};

void probe(std::int64_t job)
{
    const auto parts = static_cast<std::int64_t>(Building::for_job(job).parts.size());
    std::int64_t best_part = -1;
    std::int64_t best_part_chain = 0;
    for (std::int64_t p = 0; p < parts; ++p)
    {
        // A fresh building for each trial keeps an earlier strike from weakening the next one.
        Building b = Building::for_job(job);
        b.strike_part(p, Building::STRIKE_ALL_J);
        // The strict comparison keeps the lowest index on a tie. When no strike gives a chain
        // above 0, the part index is printed as -1.
        if (b.chain > best_part_chain)
        {
            best_part_chain = b.chain;
            best_part = p;
        }
    }
    std::int64_t best_column_chain = 0;
    const auto columns = static_cast<std::int64_t>(Building::for_job(job).columns.size());
    for (std::int64_t c = 0; c < columns; ++c)
    {
        Building b = Building::for_job(job);
        b.strike_column(c, Building::STRIKE_ALL_J);
        if (b.chain > best_column_chain)
        {
            best_column_chain = b.chain;
        }
    }
    std::printf("job %lld parts %lld best part chain %lld at %lld best column chain %lld\n",
                static_cast<long long>(job), static_cast<long long>(parts),
                static_cast<long long>(best_part_chain), static_cast<long long>(best_part),
                static_cast<long long>(best_column_chain));
}

} // namespace

int main(int argc, char** argv)
{
    const ProbeArgsRead read =
        ProbeText::read_args("probe_cascade", ProbeText::NO_KEYS, ProbeText::args_of(argc, argv));
    if (!read.ok)
    {
        return ProbeText::refuse(read);
    }
    for (const std::int64_t job : JOBS)
    {
        probe(job);
    }
    return 0;
}

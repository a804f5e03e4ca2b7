// How random break orders bring each job's building down, for several pancake bands, and whether any order
// gives a clean fall. No arguments.
#include "dev/building_probe.h"
#include "dev/probe_text.h"
#include "sim/building.h"
#include "sim/tuning.h"
#include "sim/tuning_jobs.h"

#include <cstdint>
#include <cstdio>
#include <vector>

namespace
{

using namespace razebrook;

// Runs random break orders in two passes: first each pancake band pooled over the jobs from
// BAND_FIRST_JOB on, then one table row for each job at the tuned band. The first pass stores its
// tuned-band tallies in job order, and the second reads them back by position instead of repeating
// the runs. Arguments are read before either pass, and a refusal ends the program with its own
// exit code.
constexpr std::int64_t BAND_FIRST_JOB = 2;
constexpr std::int64_t JOBS = TuningJobs::CAMPAIGN_JOBS;

// Multiplying by 100.0 first keeps the division in floating point, so 3 of 8 gives 37.5; zero
// orders give 0 instead of a division by zero.
double percent(int count, int orders) { return orders > 0 ? 100.0 * count / orders : 0.0; }

} // namespace

int main(int argc, char** argv)
{
    const ProbeArgsRead read =
        ProbeText::read_args("probe_building", ProbeText::NO_KEYS, ProbeText::args_of(argc, argv));
    if (!read.ok)
    {
        return ProbeText::refuse(read);
    }
    // Each job's stream depends on the job alone, so a band's run at the tuned band is the job table's run.
    std::vector<OrderTally> tuned;
    for (std::size_t band = 0; band < BuildingProbe::BANDS.size(); ++band)
    {
        int pancakes = 0;
        int orders = 0;
        for (std::int64_t job = BAND_FIRST_JOB; job <= JOBS; ++job)
        {
            const OrderTally t = BuildingProbe::random_orders(job, BuildingProbe::BANDS[band]);
            // An exact match picks out the tuned band. If BANDS does not hold that value, tuned
            // stays empty and the table below runs each job itself.
            if (BuildingProbe::BANDS[band] == Tuning::PANCAKE_BAND)
            {
                tuned.push_back(t);
            }
            pancakes += t.pancake;
            orders += t.orders;
        }
        std::printf("band %.2f: %.0f%% of random orders pancake over jobs 2-35\n", BuildingProbe::BANDS[band],
                    percent(pancakes, orders));
    }
    std::printf("\n");
    std::printf("job floors grid holds  pancake clean buried next-door any-clean (band %.2f)\n",
                Tuning::PANCAKE_BAND);
    for (std::int64_t job = 1; job <= JOBS; ++job)
    {
        const BuildingSpec spec = TuningJobs::building_for(job);
        const std::size_t at = static_cast<std::size_t>(job - BAND_FIRST_JOB);
        // Job 1 has no stored tally, and its index wraps to a huge unsigned number, so the lower
        // bound is tested as well. Job 2 reads tuned[0].
        const OrderTally t = job >= BAND_FIRST_JOB && at < tuned.size()
                                 ? tuned[at]
                                 : BuildingProbe::random_orders(job, Tuning::PANCAKE_BAND);
        std::printf("%3d %5d   %dx%d  %.2f   %4.0f%% %4.0f%%  %4.0f%%  %4.0f%%     %s  %s\n",
                    static_cast<int>(job), static_cast<int>(spec.floors), static_cast<int>(spec.cols),
                    static_cast<int>(spec.rows), spec.holds_at, percent(t.pancake, t.orders),
                    percent(t.clean, t.orders), percent(t.buried, t.orders), percent(t.next_door, t.orders),
                    BuildingProbe::any_clean(job) ? "yes" : "NO", BuildingProbe::kind_letters(spec).c_str());
    }
    return 0;
}

// What breaking one side does: on jobs 2 to 35, whole grid columns from the left are broken until the
// building falls (the last grid column never), and the fall and lean are printed. No arguments.
#include "dev/probe_text.h"
#include "sim/building.h"
#include "sim/tuning_jobs.h"

#include <cstdint>
#include <cstdio>
#include <string>

namespace
{

using namespace razebrook;

void probe(std::int64_t job)
{
    Building b = Building::for_job(job);
    std::string struck;
    for (std::int64_t grid_col = 0; grid_col < b.spec.cols - 1 && !b.fallen; ++grid_col)
    {
        for (std::size_t i = 0; i < b.columns.size() && !b.fallen; ++i)
        {
            const ColumnRecord& c = b.columns[i];
            if (c.col != grid_col)
            {
                continue;
            }
            struck += ProbeText::format(" [%d,%d]", static_cast<int>(c.col), static_cast<int>(c.row));
            b.strike_column(static_cast<std::int64_t>(i), Building::STRIKE_ALL_J);
        }
    }
    const std::string dir = b.fallen ? ProbeText::format("(%d, %d)", static_cast<int>(b.fall.dir.x),
                                                         static_cast<int>(b.fall.dir.y))
                                     : std::string("-");
    std::printf("job %d %dx%d fallen=%s kind=%d dir=%s lean=%.2f%s\n", static_cast<int>(job),
                static_cast<int>(b.spec.cols), static_cast<int>(b.spec.rows), b.fallen ? "true" : "false",
                b.fallen ? static_cast<int>(b.fall.kind) : -1, dir.c_str(), b.lean_share(), struck.c_str());
}

} // namespace

int main(int argc, char** argv)
{
    const ProbeArgsRead read =
        ProbeText::read_args("probe_oneside", ProbeText::NO_KEYS, ProbeText::args_of(argc, argv));
    if (!read.ok)
    {
        return ProbeText::refuse(read);
    }
    for (std::int64_t job = 2; job <= TuningJobs::CAMPAIGN_JOBS; ++job)
    {
        probe(job);
    }
    return 0;
}

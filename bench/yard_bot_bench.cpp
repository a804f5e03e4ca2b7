// The planner playing whole jobs: one campaign job from set-up to its clear, and the whole campaign, with
// the yard time played reported against the wall time taken.
#include "dev/bot_run.h"
#include "dev/yard_bot.h"
#include "sim/swing_yard.h"
#include "sim/tuning_jobs.h"

#include <benchmark/benchmark.h>
#include <cstdint>

namespace
{

using namespace razebrook;

// Plays one job with the planner and returns the yard seconds it took.
double play_job(std::int64_t job)
{
    SwingYard yard(static_cast<int>(job), TuningJobs::cable_for(job));
    BotMemory mem;
    BotRun::play(YardBot::PLANNER, yard, mem);
    benchmark::DoNotOptimize(yard.swing->swings);
    return yard.time;
}

void BM_PlannerJob(benchmark::State& state)
{
    const std::int64_t job = state.range(0);
    double yard_seconds = 0.0;
    for (auto _ : state)
    {
        yard_seconds += play_job(job);
    }
    state.counters["yard_s"] = benchmark::Counter(yard_seconds, benchmark::Counter::kAvgIterations);
    // Yard seconds played per wall second: how many times faster than real time.
    state.counters["x_real_time"] = benchmark::Counter(yard_seconds, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PlannerJob)->Arg(1)->Arg(18)->Arg(35)->Unit(benchmark::kMillisecond);

void BM_PlannerCampaign(benchmark::State& state)
{
    double yard_seconds = 0.0;
    for (auto _ : state)
    {
        for (std::int64_t job = 1; job <= TuningJobs::CAMPAIGN_JOBS; ++job)
        {
            yard_seconds += play_job(job);
        }
    }
    state.counters["yard_s"] = benchmark::Counter(yard_seconds, benchmark::Counter::kAvgIterations);
    state.counters["x_real_time"] = benchmark::Counter(yard_seconds, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PlannerCampaign)->Unit(benchmark::kMillisecond);

} // namespace

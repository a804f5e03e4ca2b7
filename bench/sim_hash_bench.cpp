// Speed of the deterministic hash and of one draw of the seeded stream.
#include "sim/rng.h"
#include "sim/util.h"

#include <benchmark/benchmark.h>
#include <cstdint>

namespace
{

// Times one call per iteration and passes the result to DoNotOptimize so the compiler cannot drop
// it; the hash gets a new first argument each time, while both stream benchmarks keep drawing from
// a generator seeded before the loop.
void BM_SimUtilHash2(benchmark::State& state)
{
    std::int64_t a = 0;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(razebrook::SimUtil::hash2(a, 4111));
        ++a;
    }
}
BENCHMARK(BM_SimUtilHash2);

void BM_SimRngNext(benchmark::State& state)
{
    razebrook::SimRng rng(7);
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(rng.next());
    }
}
BENCHMARK(BM_SimRngNext);

void BM_SimRngRangeF(benchmark::State& state)
{
    razebrook::SimRng rng(7);
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(rng.range_f(-1.0, 1.0));
    }
}
BENCHMARK(BM_SimRngRangeF);

} // namespace

// Speed of the tube-sort solver and dealer, and of the explicit-stack solver against the recursive search it
// replaces (the goal: within 1.2 times the recursive search's time on the same boards).
#include "../tests/sim/mechanics/mech_sort_reference.h"
#include "sim/mechanics/mech_rng.h"
#include "sim/mechanics/mech_sort.h"

#include <benchmark/benchmark.h>
#include <cstdint>

namespace
{

using razebrook::MechRng;
using razebrook::MechSort;

// colors colours of units each, shuffled from seed, poured into tubes of capacity with the rest empty.
MechSort deal(std::int64_t seed, std::int64_t colors, std::int64_t units, std::int64_t capacity,
              std::int64_t tube_count)
{
    MechRng rng(seed);
    MechSort::Tube pool;
    for (std::int64_t c = 0; c < colors; ++c)
    {
        pool.insert(pool.end(), static_cast<std::size_t>(units), c);
    }
    rng.shuffle(pool);
    MechSort s(capacity);
    s.tubes.assign(static_cast<std::size_t>(tube_count), {});
    for (std::size_t i = 0; i < pool.size(); ++i)
    {
        s.tubes[i / static_cast<std::size_t>(capacity)].push_back(pool[i]);
    }
    return s;
}

// A 7-colour, 2-empty deal as the dealer makes them.
MechSort seven_two() { return deal(5, 7, 4, 4, 9); }
// Nine colours of three units in tubes of four: never sortable, so a search spends its whole budget.
MechSort exhausting() { return deal(1, 9, 3, 4, 12); }

void BM_SolveSevenColoursTwoEmpty(benchmark::State& state)
{
    const MechSort s = seven_two();
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(s.solve(20000));
    }
}
BENCHMARK(BM_SolveSevenColoursTwoEmpty)->Unit(benchmark::kMicrosecond);

void BM_GenerateSevenColoursTwoEmpty(benchmark::State& state)
{
    std::int64_t seed = 0;
    for (auto _ : state)
    {
        MechSort s;
        MechRng rng(seed++);
        benchmark::DoNotOptimize(s.generate(7, 2, rng));
    }
}
BENCHMARK(BM_GenerateSevenColoursTwoEmpty)->Unit(benchmark::kMicrosecond);

void BM_SolveExhaustingIterative(benchmark::State& state)
{
    const MechSort s = exhausting();
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(s.solve(20000));
    }
}
BENCHMARK(BM_SolveExhaustingIterative)->Unit(benchmark::kMillisecond);

void BM_SolveExhaustingRecursive(benchmark::State& state)
{
    const MechSort s = exhausting();
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(razebrook::sort_reference::solve(s, 20000));
    }
}
BENCHMARK(BM_SolveExhaustingRecursive)->Unit(benchmark::kMillisecond);

void BM_SolveSevenTwoRecursive(benchmark::State& state)
{
    const MechSort s = seven_two();
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(razebrook::sort_reference::solve(s, 20000));
    }
}
BENCHMARK(BM_SolveSevenTwoRecursive)->Unit(benchmark::kMicrosecond);

} // namespace

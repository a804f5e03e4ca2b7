// Speed of the grid light field and the shadow fan. Goals: a 256 x 256 solve within 32 times a 64 x 64 one
// (16 times the cells, plus the heap's log), and a shadow test of one point under 100 ns.
#include "sim/mechanics/mech.h"
#include "sim/mechanics/mech_lightfield.h"
#include "sim/mechanics/mech_shadowfan.h"

#include <benchmark/benchmark.h>
#include <cstdint>
#include <vector>

namespace
{

using razebrook::Mech;
using razebrook::MechLightField;
using razebrook::MechShadowFan;

// Walls every 8 cells with a door in each, and scattered pillars: light must bend and squeeze.
std::vector<std::uint8_t> walled(std::int64_t n)
{
    std::vector<std::uint8_t> solid(static_cast<std::size_t>(n * n), 0);
    for (std::int64_t j = 0; j < n; ++j)
    {
        for (std::int64_t i = 0; i < n; ++i)
        {
            const bool wall = (i % 8 == 4 && j % 16 != (i / 8) % 16) || Mech::hash2(i, j) < 0.08;
            solid[static_cast<std::size_t>(j * n + i)] = wall ? 1 : 0;
        }
    }
    // The sources and the light point stand in open cells.
    solid[static_cast<std::size_t>((n / 2) * n + n / 2)] = 0;
    solid[static_cast<std::size_t>(31 * n + 30)] = 0;
    return solid;
}

void BM_LightSolve(benchmark::State& state)
{
    const std::int64_t n = state.range(0);
    const std::vector<std::uint8_t> solid = walled(n);
    MechLightField light(n, n);
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(light.solve(solid, n / 2, n / 2).data());
    }
    state.SetItemsProcessed(state.iterations() * n * n);
}
BENCHMARK(BM_LightSolve)->Arg(64)->Arg(256)->Unit(benchmark::kMicrosecond);

void BM_ShadowCast(benchmark::State& state)
{
    const std::vector<std::uint8_t> solid = walled(64);
    MechShadowFan fan(64, 64, 512);
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(fan.cast(solid, 30.5, 31.25).data());
    }
    state.SetItemsProcessed(state.iterations() * 512);
}
BENCHMARK(BM_ShadowCast)->Unit(benchmark::kMicrosecond);

void BM_InShadow(benchmark::State& state)
{
    const std::vector<std::uint8_t> solid = walled(64);
    MechShadowFan fan(64, 64, 512);
    fan.cast(solid, 30.5, 31.25);
    std::vector<double> points;
    for (std::int64_t k = 0; k < 1024; ++k)
    {
        points.push_back(Mech::hash2(k, 1) * 64.0);
        points.push_back(Mech::hash2(k, 2) * 64.0);
    }
    for (auto _ : state)
    {
        std::int64_t shadowed = 0;
        for (std::size_t k = 0; k < points.size(); k += 2)
        {
            shadowed += fan.in_shadow(30.5, 31.25, points[k], points[k + 1]) ? 1 : 0;
        }
        benchmark::DoNotOptimize(shadowed);
    }
    // Items are points, so the time per item is the cost of one test.
    state.SetItemsProcessed(state.iterations() * 1024);
}
BENCHMARK(BM_InShadow);

} // namespace

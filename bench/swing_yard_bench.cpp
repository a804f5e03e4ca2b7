// Cost of one 1/60 s step of the swing yard: job 1 with the ball thrown again and again, and job 35 in
// collapse (leaning on its last columns with the ball swinging into it, and falling).
#include "sim/swing_yard.h"

#include <benchmark/benchmark.h>
#include <cstdint>

namespace razebrook
{
namespace
{

constexpr double STEP = 1.0 / 60.0;

// Throws whenever the ball is back on its lock, straight ahead.
void throw_if_locked(SwingYard& yard)
{
    if (yard.swing->locked && !yard.building->fallen)
    {
        yard.touch(true);
        yard.lift();
    }
}

// Breaks columns in index order as far as the building stands, stopping short of the one that fells it.
void lean_on_last_columns(SwingYard& yard)
{
    const Building& b = *yard.building;
    const double full = b._support();
    for (std::size_t i = 0; i < b.columns.size(); ++i)
    {
        if (b.columns[i].broken)
        {
            continue;
        }
        if ((b._support() - b.columns[i].carries) / full <= b.spec.holds_at + 1e-6)
        {
            continue;
        }
        yard.strike(yard.target_of(SwingYard::COLUMN, static_cast<int>(i)));
    }
}

void fell_it(SwingYard& yard)
{
    for (std::size_t i = 0; i < yard.building->columns.size() && !yard.building->fallen; ++i)
    {
        yard.strike(yard.target_of(SwingYard::COLUMN, static_cast<int>(i)));
    }
}

void BM_YardStepJob1Swinging(benchmark::State& state)
{
    SwingYard yard(1);
    for (auto _ : state)
    {
        throw_if_locked(yard);
        yard.advance(STEP);
        if (yard.building->fallen)
        {
            state.PauseTiming();
            yard.restart();
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_YardStepJob1Swinging);

void BM_YardStepJob35Leaning(benchmark::State& state)
{
    SwingYard yard(35);
    lean_on_last_columns(yard);
    for (auto _ : state)
    {
        throw_if_locked(yard);
        yard.advance(STEP);
        if (yard.building->fallen)
        {
            state.PauseTiming();
            yard.restart();
            lean_on_last_columns(yard);
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_YardStepJob35Leaning);

void BM_YardStepJob35Falling(benchmark::State& state)
{
    SwingYard yard(35);
    fell_it(yard);
    for (auto _ : state)
    {
        yard.advance(STEP);
        if (yard.building->is_landed)
        {
            state.PauseTiming();
            yard.restart();
            fell_it(yard);
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_YardStepJob35Falling);

} // namespace
} // namespace razebrook

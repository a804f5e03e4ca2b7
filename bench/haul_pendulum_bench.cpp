// Cost of one 1/60 s frame of the ball swinging under a slewing jib among a few boxes.
#include "sim/haul_pendulum.h"
#include "sim/mechanics/angles.h"

#include <benchmark/benchmark.h>

namespace
{

using razebrook::Angles;
using razebrook::HaulPendulum;

void BM_HaulPendulumAdvanceFrame(benchmark::State& state)
{
    HaulPendulum p;
    p.auto_return = false;
    p.solid_world = true;
    p.rest = Angles::rad(-HaulPendulum::REST_DEG);
    p.refit();
    // A wall 1.5 m out, two columns behind it and a block beside the swing, as the yard hands them over.
    const double tip = HaulPendulum::TIP_REACH;
    p.solids = {
        HaulPendulum::Box{{-4.0, tip + 1.81, 0.0}, {4.0, tip + 2.01, 3.2}, 1e12, 0, true},
        HaulPendulum::Box{{-0.25, tip + 2.2, 0.0}, {0.25, tip + 2.7, 3.2}, 1e12, 1, false},
        HaulPendulum::Box{{0.9, tip + 2.2, 0.0}, {1.4, tip + 2.7, 3.2}, 1e12, 2, false},
        HaulPendulum::Box{{1.2, tip - 1.0, 0.0}, {2.0, tip + 1.0, 2.5}, 1e12, -4, false},
    };
    p.slew_rate = 0.2;
    int frame = 0;
    for (auto _ : state)
    {
        // Swing it out again every ten seconds so the ball never settles.
        if (frame % 600 == 0)
        {
            p.theta = p.rest;
            p.omega = 0.0;
            p.phi = 0.0;
            p.phi_rate = 0.0;
            p.yaw = 0.0;
        }
        p.advance(1.0 / 60.0);
        p.yaw += p.slew_rate / 60.0;
        benchmark::DoNotOptimize(p.theta);
        ++frame;
    }
}
BENCHMARK(BM_HaulPendulumAdvanceFrame);

} // namespace

// A seeded, counter-based stream of reals in [0, 1): value k of the stream with seed s is hash2(k, s),
// so any value can be computed without drawing the ones before it.
#pragma once

#include <cstdint>

namespace razebrook
{

class SimRng
{
  public:
    explicit SimRng(std::int64_t seed_value = 0) : _seed(seed_value) {}

    // The next value of the stream, in [0, 1).
    double next();
    // One draw spread over [lo, hi).
    double range_f(double lo, double hi);
    // Values drawn so far.
    std::int64_t draws() const { return _n; }

  private:
    std::int64_t _n = 0;
    std::int64_t _seed = 0;
};

} // namespace razebrook

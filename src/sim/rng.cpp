// The seeded, counter-based random stream.
#include "sim/rng.h"

#include "sim/util.h"

namespace razebrook
{

double SimRng::next()
{
    const double value = SimUtil::hash2(_n, _seed);
    ++_n;
    return value;
}

double SimRng::range_f(double lo, double hi) { return lo + next() * (hi - lo); }

} // namespace razebrook

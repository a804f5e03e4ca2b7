// Wrapping into [0, period).
#include "sim/mechanics/mech_wrap.h"

#include <cmath>
#include <numbers>

namespace razebrook
{

double wrap_period(double v, double period)
{
    if (!std::isfinite(v) || !std::isfinite(period) || !(period > 0.0))
    {
        return 0.0;
    }
    double r = std::fmod(v, period);
    if (r < 0.0)
    {
        r += period;
    }
    // -1e-17 + 1 is exactly 1: the top of the range is the same place as its bottom. Adding +0 turns a
    // wrapped -0 into +0.
    return r >= period ? 0.0 : r + 0.0;
}

double wrap_unit(double v) { return wrap_period(v, 1.0); }

double wrap_angle(double radians) { return wrap_period(radians, 2.0 * std::numbers::pi); }

} // namespace razebrook

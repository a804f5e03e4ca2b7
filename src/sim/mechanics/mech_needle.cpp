// The timing needle: a steady sweep, a judged stop and the zone's widths.
#include "sim/mechanics/mech_needle.h"

#include "sim/mechanics/mech_read.h"
#include "sim/mechanics/mech_wrap.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace razebrook
{
namespace
{
// Carries a phase round a unit circle and grades the place where it is stopped. begin sets the
// phase and clears the distance travelled, step moves both, and commit ends the sweep and measures
// the depth into the zone, whose first part is the great band. The phase wraps and the distance
// does not, which is how missed can tell that the zone has gone by. Changing the zone or the
// difficulty leaves the sweep itself running.
constexpr double HARD_GREAT_SHARE = 0.4;
constexpr double HARD_GOOD_SHARE = 0.55;

double lerp(double a, double b, double k) { return a + (b - a) * k; }
} // namespace

MechValue MechNeedle::Dict::to_value() const
{
    return MechValue::dict({{"sweep", sweep}, {"start", start}, {"great", great}, {"good", good}});
}

void MechNeedle::begin(double from_phase)
{
    _phase = wrap_unit(from_phase);
    _start_phase = _phase;
    _travelled = 0.0;
    _active = true;
    _answered = false;
}

void MechNeedle::step(double dt)
{
    if (!_active)
    {
        return;
    }
    // A negative or NaN dt would turn the needle back or make it NaN: it is no time at all.
    const double d = _sweeps_per_second * step_dt(dt);
    _phase = wrap_unit(_phase + d);
    _travelled += d;
}

double MechNeedle::to_zone() const { return wrap_unit(_zone_start - _phase); }

double MechNeedle::depth_in_zone() const
{
    // Wrapping lets the zone cross the top of the dial: with a start of 0.95 and a phase of 0.02
    // the depth is 0.07. The far edge still counts as inside.
    const double d = wrap_unit(_phase - _zone_start);
    return d <= _good_width ? d : -1.0;
}

int MechNeedle::commit()
{
    if (!_active || _answered)
    {
        return MechTiming::MISS;
    }
    _answered = true;
    _active = false;
    const double depth = depth_in_zone();
    if (depth < 0.0)
    {
        return MechTiming::MISS;
    }
    // With the default zone at 0.6, a stop at 0.62 is PERFECT, one at 0.65 is GOOD, and one at
    // 0.75 has already returned MISS above.
    return depth <= _great_width ? MechTiming::PERFECT : MechTiming::GOOD;
}

bool MechNeedle::missed() const
{
    if (!_active || _answered)
    {
        return false;
    }
    // The distance from where the sweep began to the zone's end. From 0 with the default zone it
    // is about 0.735; from 0.8, already past the zone, it is about 0.935, so the needle gets its
    // next pass first.
    return _travelled > wrap_unit(_zone_start + _good_width - _start_phase);
}

double MechNeedle::great_seconds() const
{
    return _sweeps_per_second > 0.0 ? _great_width / _sweeps_per_second : 0.0;
}

double MechNeedle::good_seconds() const
{
    return _sweeps_per_second > 0.0 ? _good_width / _sweeps_per_second : 0.0;
}

bool MechNeedle::set_zone(double start, double great, double good)
{
    // Written as comparisons that must hold, so a NaN width fails them; apply relies on this to
    // have a spoilt key refused.
    if (!std::isfinite(start) || !(0.0 < great && great < good && good < 1.0))
    {
        return false;
    }
    _zone_start = wrap_unit(start);
    _great_width = great;
    _good_width = good;
    return true;
}

void MechNeedle::set_difficulty(double t)
{
    if (std::isnan(t))
    {
        return;
    }
    const double k = std::clamp(t, 0.0, 1.0);
    // Both widths start from the default constants, not the present widths, so repeated calls do
    // not add up and widths given to set_zone are replaced. At 0.5 they are 0.7 and 0.775 of the
    // defaults.
    _great_width = lerp(GREAT_FRACTION, HARD_GREAT_SHARE * GREAT_FRACTION, k);
    _good_width = lerp(GOOD_FRACTION, HARD_GOOD_SHARE * GOOD_FRACTION, k);
}

MechNeedle::State MechNeedle::state() const
{
    return State{_phase, _active, _answered, depth_in_zone(), great_seconds()};
}

void MechNeedle::apply(const MechValue& data)
{
    if (!data.is_dict())
    {
        return;
    }
    _sweeps_per_second = read_finite_real(data.find("sweep")).value_or(SWEEP_DEFAULT);
    // A missing key takes its default; one that is there but no finite number spoils the zone.
    const auto read = [&](const char* key, double fallback)
    {
        const MechValue* v = data.find(key);
        return v == nullptr ? fallback
                            : read_finite_real(v).value_or(std::numeric_limits<double>::quiet_NaN());
    };
    if (!set_zone(read("start", ZONE_START_DEFAULT), read("great", GREAT_FRACTION),
                  read("good", GOOD_FRACTION)))
    {
        // All three are reset together, so a refused zone never leaves saved and default parts
        // mixed. The sweep rate read above is kept.
        _zone_start = ZONE_START_DEFAULT;
        _great_width = GREAT_FRACTION;
        _good_width = GOOD_FRACTION;
    }
}

} // namespace razebrook

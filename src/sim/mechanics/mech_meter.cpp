// The draining meter: regeneration, drain, spending, the bands with hysteresis, the forecast and the
// validated restore.
#include "sim/mechanics/mech_meter.h"

#include "sim/mechanics/mech.h"
#include "sim/mechanics/mech_read.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace razebrook
{
namespace
{

// Keeps a value between 0 and a capacity that falls with time and with spending. advance and
// try_spend both take from the value and count what they took in the spent total; they then go to
// run_dry if nothing is left, or to update_bands, which weighs the new fraction against the stored
// band. Once the empty flag is set, those two and add do nothing until refill or apply clears it.
// apply reads and checks all eight saved fields before it writes the first.
constexpr double HUGE_REAL = std::numeric_limits<double>::max();

// a + b for a, b >= 0, held at the largest real so the saved total stays a finite number.
double add_held(double a, double b) { return std::min(a + b, HUGE_REAL); }

} // namespace

MechValue MechMeter::Dict::to_value() const
{
    return MechValue::dict({{"value", value},
                            {"capacity", capacity},
                            {"drain", drain},
                            {"burn", burn},
                            {"regen", regen},
                            {"spent", spent},
                            {"band", band},
                            {"empty", empty}});
}

// set_capacity only ever lowers the value, so refill has to come last: with a start capacity of
// 250 the value is still its default 100 until refill raises it to 250.
MechMeter::MechMeter(double start_capacity, double start_drain)
{
    set_capacity(start_capacity);
    set_drain_per_second(start_drain);
    refill();
}

// [SECTION] Settings

void MechMeter::set_capacity(double capacity)
{
    // This test must come before the max below: std::max(NaN, MIN_CAPACITY) returns the NaN, and
    // fraction() would then divide by it.
    if (!std::isfinite(capacity))
    {
        return;
    }
    _capacity = std::max(capacity, MIN_CAPACITY);
    // Going from 100 to a capacity of 60 cuts a value of 100 to 60; going back up to 100 leaves it
    // at 60.
    _value = std::min(_value, _capacity);
}

void MechMeter::set_drain_per_second(double drain)
{
    if (std::isfinite(drain))
    {
        _drain = std::max(drain, 0.0);
    }
}

void MechMeter::set_burn(double burn)
{
    if (std::isfinite(burn))
    {
        _burn = std::max(burn, 0.0);
    }
}

void MechMeter::set_regen_per_second(double regen)
{
    if (std::isfinite(regen))
    {
        _regen = std::max(regen, 0.0);
    }
}

// [SECTION] Running

void MechMeter::refill()
{
    // The band is set directly and not through update_bands, so a refill emits nothing, and warned
    // and critical can fire again on the next way down.
    _value = _capacity;
    _spent = 0.0;
    _empty = false;
    _band = BAND_NORMAL;
}

// Writes the whole empty state before it emits, so a listener that reads the meter finds it dry.
// The value is set to exactly 0 because a drain step may have carried it below. critical is not
// emitted here: spending 50 from a value of 50 emits emptied alone.
void MechMeter::run_dry()
{
    _value = 0.0;
    _empty = true;
    _band = BAND_CRITICAL;
    emptied.emit();
}

void MechMeter::advance(double dt)
{
    const double step = step_dt(dt);
    // Leaving early when empty keeps regeneration from reviving a dry meter and emptied from
    // firing again on each step.
    if (_empty || step == 0.0)
    {
        return;
    }
    const bool burning = _burn > 0.0;
    if (_regen > 0.0 && (regen_while_burning || !burning))
    {
        // Capped before the drain is taken, so the order shows near the top: at 99.95 of 100 with
        // regen 2, drain 1, burn 1 and a step of 0.1, the value goes to 100 and then to 99.9.
        _value = std::min(_value + _regen * step, _capacity);
    }
    const double used = _drain * _burn * step;
    if (used > 0.0)
    {
        const double before = _value;
        _value -= used;
        // Counts only what the meter still held: a drain of 5 on a value of 2 adds 2 to the total.
        _spent = add_held(_spent, std::min(used, before));
    }
    if (_value <= 0.0)
    {
        run_dry();
        // Nothing may touch the meter after run_dry, so that a refill made by a listener of
        // emptied stands.
        return;
    }
    update_bands();
}

double MechMeter::add(double amount)
{
    if (_empty || !std::isfinite(amount) || amount <= 0.0)
    {
        return 0.0;
    }
    const double before = _value;
    _value = std::min(_value + amount, _capacity);
    update_bands();
    // The difference, not the amount asked for: adding 20 at 95 of 100 returns 5, and adding to a
    // full meter returns 0.
    return _value - before;
}

bool MechMeter::try_spend(double amount)
{
    if (_empty || !std::isfinite(amount) || amount <= 0.0 || _value < amount)
    {
        return false;
    }
    _value -= amount;
    _spent = add_held(_spent, amount);
    // Spending exactly what is left is allowed: 30 from a value of 30 runs the meter dry and still
    // returns true.
    if (_value <= 0.0)
    {
        run_dry();
    }
    else
    {
        update_bands();
    }
    return true;
}

void MechMeter::update_bands()
{
    const double f = fraction();
    const std::int64_t wanted =
        f <= CRITICAL_AT ? BAND_CRITICAL : (f <= WARN_AT ? BAND_WARNING : BAND_NORMAL);
    // Worsening takes effect at once and emits one signal, that of the band reached: a fall from
    // 0.5 to 0.1 emits critical and skips warned.
    if (wanted > _band)
    {
        _band = wanted;
        if (wanted == BAND_CRITICAL)
        {
            critical.emit();
        }
        else
        {
            warned.emit();
        }
        return;
    }
    // The threshold is that of the band being left, so critical ends above 0.16 and warning above
    // 0.34. A critical meter at 0.14 stays critical; at 0.2 it eases to warning, without a signal.
    const double threshold = _band == BAND_CRITICAL ? CRITICAL_AT : WARN_AT;
    if (wanted < _band && f > threshold + BAND_HYSTERESIS)
    {
        _band = wanted;
    }
}

double MechMeter::fraction() const { return Mech::clamp01(_value / _capacity); }

double MechMeter::seconds_left() const
{
    // With a value of 60, drain 2 and burn 1.5 the rate is 3 and 20 seconds are left; a regen of 1
    // that runs while burning makes the rate 2 and the time 30 seconds.
    const double rate = _drain * _burn - (regen_while_burning ? _regen : 0.0);
    if (!(rate > 0.0))
    {
        return -1.0;
    }
    return _value / rate;
}

double MechMeter::reach_at(double speed) const
{
    const double seconds = seconds_left();
    // Only the -1 of seconds_left is negative, so this is the case of a meter that does not fall.
    if (seconds < 0.0)
    {
        return std::numeric_limits<double>::infinity();
    }
    // A speed that is no number covers nothing, and nothing is covered in no time, even at infinite speed.
    const double s = speed > 0.0 ? speed : 0.0;
    return s == 0.0 || seconds == 0.0 ? 0.0 : s * seconds;
}

// Changes nothing; the reserve is what must remain afterwards. At a value of 50 a cost of 30
// passes with a reserve of 20 and fails with 21.
bool MechMeter::affords(double cost, double reserve) const { return !_empty && _value - cost >= reserve; }

MechMeter::State MechMeter::state() const
{
    return State{snap(_value, 0.001),
                 snap(_capacity, 0.001),
                 snap(fraction(), 0.001),
                 snap(_burn, 0.001),
                 snap(_spent, 0.001),
                 snap(seconds_left(), 0.01),
                 _band,
                 _empty};
}

// [SECTION] Dictionary form

MechMeter::Dict MechMeter::to_dict() const
{
    // Filled by position, so this order must follow the members of Dict; two swapped reals would
    // still compile.
    return Dict{_value, _capacity, _drain, _burn, _regen, _spent, _band, _empty};
}

bool MechMeter::apply(const MechValue& data)
{
    const std::optional<double> value = read_finite_real(data.find("value"));
    const std::optional<double> capacity = read_finite_real(data.find("capacity"));
    const std::optional<double> drain = read_finite_real(data.find("drain"));
    const std::optional<double> burn = read_finite_real(data.find("burn"));
    const std::optional<double> regen = read_finite_real(data.find("regen"));
    const std::optional<double> spent = read_finite_real(data.find("spent"));
    const std::optional<double> band = read_finite_real(data.find("band"));
    const MechValue* empty = data.find("empty");
    if (!value || !capacity || !drain || !burn || !regen || !spent || !band || empty == nullptr ||
        empty->kind() != MechValue::Kind::BOOL)
    {
        return false;
    }
    // The value is compared with the capacity as saved, before that is raised to MIN_CAPACITY.
    if (*capacity <= 0.0 || *value < 0.0 || *value > *capacity)
    {
        return false;
    }
    // The capacity goes first so the value is not cut to the old one.
    _capacity = std::max(*capacity, MIN_CAPACITY);
    _value = *value;
    // The three numbers are known to be finite here, so the setters cannot refuse them and only
    // raise negative ones to 0.
    set_drain_per_second(*drain);
    set_burn(*burn);
    set_regen_per_second(*regen);
    _spent = std::max(*spent, 0.0);
    // The band is restored and not worked out from the fraction, because hysteresis makes it
    // depend on the past: 0.32 is still warning on the way up but normal on the way down. No
    // signal is emitted by a load.
    _band = std::clamp<std::int64_t>(MechValue::saturate(*band), BAND_NORMAL, BAND_CRITICAL);
    _empty = empty->as_bool();
    return true;
}

} // namespace razebrook

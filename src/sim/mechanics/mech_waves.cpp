// The wave director: the clock, waves and bosses, the spawn credit, the throttle and cap by the number
// alive, the validated restore and the static sizing formulas.
#include "sim/mechanics/mech_waves.h"

#include "sim/mechanics/mech_read.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace razebrook
{
namespace
{

constexpr std::int64_t MAX64 = std::numeric_limits<std::int64_t>::max();
constexpr double INF = std::numeric_limits<double>::infinity();

// base * growth^(index - 1) for an index of at least 1; a zero factor wins over an infinite one, and a
// NaN factor gives 0, so the product is never NaN.
double grown(double base, std::int64_t wave_index, double growth)
{
    const std::int64_t steps = std::max<std::int64_t>(wave_index, 1) - 1;
    const double power = std::pow(growth, static_cast<double>(steps));
    if (std::isnan(base) || std::isnan(power) || base == 0.0 || power == 0.0)
    {
        return 0.0;
    }
    return base * power;
}

// The larger of 1 and v rounded half away from zero, held at the 64-bit limits.
std::int64_t at_least_one(double v) { return std::max<std::int64_t>(MechValue::saturate(std::round(v)), 1); }

} // namespace

MechValue MechWaves::Dict::to_value() const
{
    return MechValue::dict(
        {{"elapsed", elapsed}, {"wave", wave}, {"alive", alive}, {"next_boss", next_boss}});
}

std::int64_t MechWaves::advance(double dt)
{
    const double step = step_dt(dt);
    if (step == 0.0)
    {
        return 0;
    }
    const double before = _elapsed;
    _elapsed += step;
    const std::int64_t wave = MechValue::saturate(_elapsed / WAVE_SECONDS);
    if (wave > _wave)
    {
        _wave = wave;
        wave_started.emit(_wave);
    }
    if (before < _next_boss && _next_boss <= _elapsed)
    {
        // Moved on before the signal, so a listener that restores or resets is not undone here.
        const std::int64_t boss = MechValue::saturate(_next_boss / BOSS_SECONDS);
        _next_boss += BOSS_SECONDS;
        boss_due.emit(boss);
    }
    _credit += spawn_rate() * step;
    std::int64_t due = 0;
    if (std::isfinite(_credit))
    {
        const double whole = std::floor(_credit);
        _credit -= whole;
        due = MechValue::saturate(whole);
    }
    else
    {
        // A rate past the largest real: every spawn there could be, and a credit that can start again.
        due = MAX64;
        _credit = 0.0;
    }
    return allowed(due);
}

std::int64_t MechWaves::allowed(std::int64_t count) const
{
    if (_alive >= ALIVE_HARD_CAP)
    {
        return 0;
    }
    if (_alive >= ALIVE_THROTTLE)
    {
        // The ceiling of a quarter, in whole numbers so the largest count cannot overflow.
        count = count / 4 + (count % 4 != 0 ? 1 : 0);
    }
    return std::clamp<std::int64_t>(count, 0, ALIVE_HARD_CAP - _alive);
}

void MechWaves::set_base_spawn_rate(double rate)
{
    if (std::isfinite(rate))
    {
        _base_spawn_rate = std::max(rate, 0.0);
    }
}

double MechWaves::spawn_rate() const { return _base_spawn_rate * (1.0 + SPAWN_PER_MINUTE * minutes()); }

double MechWaves::hp_multiplier() const { return 1.0 + HP_PER_MINUTE * minutes(); }

double MechWaves::damage_multiplier() const { return 1.0 + DAMAGE_PER_MINUTE * minutes(); }

void MechWaves::note_spawned(std::int64_t count)
{
    if (count > 0)
    {
        _alive = _alive > MAX64 - count ? MAX64 : _alive + count;
    }
}

void MechWaves::note_died(std::int64_t count)
{
    if (count > 0)
    {
        _alive = count >= _alive ? 0 : _alive - count;
    }
}

void MechWaves::reset()
{
    _elapsed = 0.0;
    _wave = 0;
    _alive = 0;
    _credit = 0.0;
    _next_boss = BOSS_SECONDS;
}

MechWaves::State MechWaves::state() const
{
    return State{snap(_elapsed, 0.01),         _wave,         _alive, snap(spawn_rate(), 0.001),
                 snap(hp_multiplier(), 0.001), is_throttled()};
}

bool MechWaves::apply(const MechValue& data)
{
    const std::optional<double> elapsed = read_finite_real(data.find("elapsed"));
    const std::optional<std::int64_t> wave = read_strict_whole(data.find("wave"));
    const std::optional<std::int64_t> alive = read_strict_whole(data.find("alive"));
    const std::optional<double> saved_boss = read_finite_real(data.find("next_boss"));
    if (!elapsed || *elapsed < 0.0 || !wave || !alive || !saved_boss)
    {
        return false;
    }
    double next_boss = *saved_boss;
    if (next_boss <= *elapsed)
    {
        // A boss at or before the clock would never come: the next one is at the first multiple after it.
        const double multiple = (std::floor(*elapsed / BOSS_SECONDS) + 1.0) * BOSS_SECONDS;
        next_boss =
            std::min(std::max(multiple, std::nextafter(*elapsed, INF)), std::numeric_limits<double>::max());
    }
    _elapsed = *elapsed;
    _wave = std::max<std::int64_t>(*wave, 0);
    _alive = std::max<std::int64_t>(*alive, 0);
    _next_boss = next_boss;
    _credit = 0.0;
    return true;
}

// [SECTION] Static formulas

double MechWaves::wave_hp(double base_hp, std::int64_t wave_index, double growth)
{
    return grown(base_hp, wave_index, growth);
}

std::int64_t MechWaves::wave_count(std::int64_t base_count, std::int64_t wave_index, double growth)
{
    return at_least_one(grown(static_cast<double>(base_count), wave_index, growth));
}

double MechWaves::required_dps(double total_wave_hp, double seconds_in_range)
{
    if (!(seconds_in_range > 0.0))
    {
        return INF;
    }
    if (std::isnan(total_wave_hp))
    {
        return 0.0;
    }
    const double dps = total_wave_hp / seconds_in_range;
    // Only an endless total over endless time is left undefined: it is still an endless need.
    return std::isnan(dps) ? std::copysign(INF, total_wave_hp) : dps;
}

std::int64_t MechWaves::wave_reward(double total_wave_hp, double rate)
{
    const double share = rate > 0.0 ? rate : 0.0;
    const double reward = total_wave_hp * share;
    return at_least_one(std::isnan(reward) ? 0.0 : reward);
}

} // namespace razebrook

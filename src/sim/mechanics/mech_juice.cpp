// Game-feel state: timers that only fall in advance, and a shake that depends only on the steps taken.
#include "sim/mechanics/mech_juice.h"

#include "sim/mechanics/mech.h"

#include <algorithm>
#include <cmath>

namespace razebrook
{
namespace
{

double lerp(double a, double b, double w) { return a + (b - a) * w; }

// A value that is not a number counts as 0, so one bad call cannot leave the shake or the flash at NaN
// for good (the timers and the trauma only fall from where they are).
double or_zero(double v) { return std::isnan(v) ? 0.0 : v; }

// To the nearest 0.001, a half going up.
double round_milli(double v) { return std::floor(v * 1000.0 + 0.5) / 1000.0; }

} // namespace

void MechJuice::advance(double dt)
{
    // NaN and negative steps count as nothing; a long frame slows the juice rather than skipping it.
    const double step = dt > 0.0 ? std::min(dt, Mech::MAX_DT) : 0.0;
    _t += step;
    stop_timer = std::max(stop_timer - step, 0.0);
    flash_timer = std::max(flash_timer - step, 0.0);
    trauma = std::max(trauma - TRAUMA_DECAY * step, 0.0);
}

double MechJuice::time_scale() const { return is_frozen() ? 0.0 : 1.0; }

bool MechJuice::is_frozen() const { return stop_timer > 0.0; }

void MechJuice::hit(double weight)
{
    const double w = Mech::clamp01(or_zero(weight));
    add_stop(lerp(STOP_LIGHT, STOP_HEAVY, w));
    add_trauma(lerp(TRAUMA_LIGHT, TRAUMA_HEAVY, w));
    flash(FLASH_HIT);
    request_haptic(w < 0.5 ? HAPTIC_CLICK_MS : HAPTIC_THUD_MS, HAPTIC_DEFAULT_AMPLITUDE);
}

double MechJuice::hit_stop_for_damage(double damage)
{
    return std::min((std::max(damage, 0.0) * 0.65 + 6.0) / 60.0, STOP_MAX);
}

void MechJuice::add_stop(double seconds) { stop_timer = std::min(std::max(stop_timer, seconds), STOP_MAX); }

void MechJuice::add_trauma(double amount) { trauma = Mech::clamp01(trauma + std::max(or_zero(amount), 0.0)); }

void MechJuice::flash(double seconds)
{
    // An endless or unreadable length would make the intensity inf / inf for good: it is the shortest flash.
    flash_duration = std::isfinite(seconds) ? std::max(seconds, FLASH_MIN_S) : FLASH_MIN_S;
    flash_timer = flash_duration;
}

void MechJuice::request_haptic(int duration_ms, double amplitude)
{
    if (duration_ms <= 0)
    {
        return;
    }
    haptic_requested.emit(duration_ms, amplitude);
}

double MechJuice::shake() const { return std::pow(trauma, SHAKE_EXPONENT); }

Vec2 MechJuice::shake_offset(double max_offset) const
{
    const double k = shake() * max_offset;
    return Vec2{_noise(0) * k, _noise(1) * k};
}

double MechJuice::shake_angle(double max_radians) const { return _noise(2) * shake() * max_radians; }

double MechJuice::flash_intensity() const
{
    if (flash_timer <= 0.0)
    {
        return 0.0;
    }
    return Mech::ease_out_quad(flash_timer / flash_duration);
}

double MechJuice::pitch_for(std::int64_t n, std::int64_t seed_value)
{
    return lerp(PITCH_MIN, PITCH_MAX, Mech::hash2(n, seed_value));
}

MechJuice::State MechJuice::state() const
{
    return State{round_milli(stop_timer), round_milli(trauma), round_milli(shake()),
                 round_milli(flash_intensity()), is_frozen()};
}

double MechJuice::_noise(std::int64_t channel) const
{
    const double x = _t * _NOISE_HZ;
    const double cell = std::floor(x);
    const auto i = static_cast<std::int64_t>(cell);
    const double f = x - cell;
    const double a = Mech::hash3(i, channel, _shake_seed) * 2.0 - 1.0;
    const double b = Mech::hash3(i + 1, channel, _shake_seed) * 2.0 - 1.0;
    const double s = f * f * (3.0 - 2.0 * f);
    return a + (b - a) * s;
}

} // namespace razebrook

// Shared helpers of the mechanics library.
#include "sim/mechanics/mech.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <numbers>

namespace razebrook
{

namespace
{
// Stateless numeric helpers: smoothing, springs, hashes, weighted picks, easings and readouts,
// each computed from its arguments alone. The vector damps share the scalar smoothing factor,
// hash3 feeds the result of hash2 back into it, and the range and easing functions clamp through
// clamp01. Readouts first floor their input to a 64-bit whole number, so the printing code never
// converts a double that does not fit.
constexpr double APPROX_EPSILON = 0.00001;
// 2^63: the first double that no longer fits a signed 64-bit whole number.
constexpr double INT64_LIMIT = 9223372036854775808.0;

bool is_equal_approx(double a, double b)
{
    // Settles equal infinities, whose difference below would be NaN and compare false.
    if (a == b)
    {
        return true;
    }
    // The tolerance grows with a but never drops under the epsilon, so values near 0 are compared
    // absolutely: at a = 1000 it is 0.01, at a = 0.001 it is 0.00001.
    return std::abs(a - b) < std::max(APPROX_EPSILON * std::abs(a), APPROX_EPSILON);
}

bool is_zero_approx(double x) { return std::abs(x) < APPROX_EPSILON; }

// floor(n) as a whole number; a value outside the 64-bit range sticks to its end, not-a-number reads 0.
std::int64_t floor_to_whole(double n)
{
    if (std::isnan(n))
    {
        return 0;
    }
    // The limit itself is already one too large for the type, hence >= here, while -2^63 fits and
    // the lower test is strict.
    if (n >= INT64_LIMIT)
    {
        return std::numeric_limits<std::int64_t>::max();
    }
    if (n < -INT64_LIMIT)
    {
        return std::numeric_limits<std::int64_t>::min();
    }
    return static_cast<std::int64_t>(std::floor(n));
}

std::uint64_t low32(std::int64_t v)
{
    return static_cast<std::uint64_t>(v) & static_cast<std::uint64_t>(Mech::MASK_32);
}

std::string printed(const char* format, double value)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

std::string printed_whole(const char* format, std::int64_t value)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, static_cast<long long>(value));
    return buffer;
}

double clamp_t(double t) { return Mech::clamp01(t); }
} // namespace

// [SECTION] Smoothing and damping

double Mech::smooth(double rate, double dt) { return 1.0 - std::exp(-rate * dt); }

// The exponential share makes the result independent of how time is sliced: two calls of dt / 2
// land where one call of dt does, up to rounding.
double Mech::damp(double current, double target, double rate, double dt)
{
    const double f = smooth(rate, dt);
    // Once rate * dt passes about 40 the exponential is lost to rounding and the share is exactly
    // 1; returning target avoids the rounding of the sum below.
    if (f >= 1.0)
    {
        return target;
    }
    const double result = current + (target - current) * f;
    // Rounding may carry a nearly finished approach one step past the target; stop on it instead.
    if ((target - current) * (target - result) < 0.0)
    {
        return target;
    }
    return result;
}

// One share serves all components, so the point moves along the straight line to the target.
// Unlike damp, there is no final check for a rounding step past it.
Vec2 Mech::damp_v2(Vec2 current, Vec2 target, double rate, double dt)
{
    const double f = smooth(rate, dt);
    return {current.x + (target.x - current.x) * f, current.y + (target.y - current.y) * f};
}

Vec3 Mech::damp_v3(Vec3 current, Vec3 target, double rate, double dt)
{
    const double f = smooth(rate, dt);
    return {current.x + (target.x - current.x) * f, current.y + (target.y - current.y) * f,
            current.z + (target.z - current.z) * f};
}

double Mech::approach(double current, double target, double max_delta)
{
    // Testing the distance first makes the last, shorter step land exactly on target. max_delta
    // must not be negative, or the value moves away.
    if (std::abs(target - current) <= max_delta)
    {
        return target;
    }
    return target > current ? current + max_delta : current - max_delta;
}

double Mech::decay(double value, double half_life, double dt)
{
    if (half_life <= 0.0)
    {
        return 0.0;
    }
    // With value 8, half_life 2 and dt 4 the exponent is 2, giving 2.
    return value * std::pow(0.5, dt / half_life);
}

// [SECTION] Springs

SpringStep Mech::spring(double value, double velocity, double target, double stiffness, double damping,
                        double dt)
{
    // Time beyond MAX_DT is dropped, not split into substeps, so a long frame slows the spring
    // instead of making it unstable.
    const double step = std::min(dt, MAX_DT);
    const double omega = std::sqrt(std::max(stiffness, 0.0));
    const double force = -stiffness * (value - target) - 2.0 * damping * omega * velocity;
    // Velocity is updated first and the new one moves the value; using the old velocity would feed
    // energy into a weakly damped spring. From rest at 0 towards 1 with stiffness 64, damping 1
    // and step 0.05, velocity becomes 3.2 and value 0.16.
    const double new_velocity = velocity + force * step;
    return {value + new_velocity * step, new_velocity};
}

double Mech::spring_stiffness_for(double seconds)
{
    // The floor on seconds prevents a division by zero. For 0.5 seconds w is 8 and the stiffness
    // 64.
    const double w = 4.0 / std::max(seconds, 0.001);
    return w * w;
}

// [SECTION] Hashing

std::int64_t Mech::imul(std::int64_t a, std::int64_t b)
{
    // Unsigned so that the wrap-around is defined; only the low 32 bits of each factor matter.
    return static_cast<std::int64_t>((low32(a) * low32(b)) & static_cast<std::uint64_t>(MASK_32));
}

double Mech::hash2(std::int64_t a, std::int64_t b)
{
    const auto mask = static_cast<std::uint64_t>(MASK_32);
    // Both products are below 2^32, so their 64-bit sum cannot overflow before the mask. Numbers
    // that differ by a multiple of 2^32 hash alike, and any change to a constant or shift changes
    // the result for existing inputs.
    std::uint64_t h =
        (static_cast<std::uint64_t>(imul(a, 374761393)) + static_cast<std::uint64_t>(imul(b, 668265263))) &
        mask;
    h = static_cast<std::uint64_t>(imul(static_cast<std::int64_t>(h ^ (h >> 13)), 1274126177));
    h = (h ^ (h >> 16)) & mask;
    // The largest h is 2^32 - 1, so the quotient stays strictly below 1.
    return static_cast<double>(h) / HASH_DIVISOR;
}

double Mech::hash3(std::int64_t a, std::int64_t b, std::int64_t c)
{
    // hash2 * 2^32 is below 2^32, so the truncation always fits.
    const auto w = static_cast<std::int64_t>(hash2(a, b) * HASH_DIVISOR);
    return hash2(w & MASK_32, c);
}

// [SECTION] Picking and ranges

std::int64_t Mech::weighted_pick(std::span<const float> weights, double roll)
{
    double total = 0.0;
    for (const float w : weights)
    {
        total += std::max(static_cast<double>(w), 0.0);
    }
    if (!(total > 0.0))
    {
        return -1;
    }
    // Holding the roll under 1 keeps the target below the total, so a roll of 1 still lands on a
    // positive weight.
    const double target = std::clamp(roll, 0.0, 0.999999) * total;
    double running = 0.0;
    for (std::size_t i = 0; i < weights.size(); ++i)
    {
        running += std::max(static_cast<double>(weights[i]), 0.0);
        // The strict comparison skips zero weights. With weights 1, 0, 3 and roll 0.25 the target
        // is 1; the running sums 1 and 1 do not exceed it, 4 does, so index 2 is drawn.
        if (target < running)
        {
            return static_cast<std::int64_t>(i);
        }
    }
    return static_cast<std::int64_t>(weights.size()) - 1;
}

double Mech::clamp01(double v) { return std::clamp(v, 0.0, 1.0); }

double Mech::inv_lerp(double a, double b, double v)
{
    // Guards the division when the range has almost no width.
    if (is_equal_approx(a, b))
    {
        return 0.0;
    }
    return (v - a) / (b - a);
}

// A reversed range works too: v = 8 from 10 to 0 gives 0.2.
double Mech::remap01(double v, double in_min, double in_max) { return clamp01(inv_lerp(in_min, in_max, v)); }

// [SECTION] Easings

double Mech::ease_out_quad(double t)
{
    const double u = 1.0 - clamp_t(t);
    return 1.0 - u * u;
}

double Mech::ease_out_cubic(double t)
{
    const double u = 1.0 - clamp_t(t);
    return 1.0 - u * u * u;
}

double Mech::ease_in_out_cubic(double t)
{
    const double x = clamp_t(t);
    if (x < 0.5)
    {
        return 4.0 * x * x * x;
    }
    // The second half mirrors the first; both give 0.5 at x = 0.5, so the curve has no jump there.
    const double u = 2.0 - 2.0 * x;
    return 1.0 - u * u * u / 2.0;
}

double Mech::ease_out_back(double t)
{
    constexpr double C1 = 1.70158;
    constexpr double C3 = C1 + 1.0;
    const double u = clamp_t(t) - 1.0;
    // With u running from -1 to 0, the C1 term lifts the curve above 1 before it settles: t = 0.5
    // gives about 1.088. Callers must accept results beyond the target.
    return 1.0 + C3 * u * u * u + C1 * u * u;
}

double Mech::ease_out_elastic(double t)
{
    const double x = clamp_t(t);
    // The formula ends at about 1.0005 for x = 1, so the ends are returned directly.
    if (is_zero_approx(x) || is_equal_approx(x, 1.0))
    {
        return x;
    }
    constexpr double C4 = 2.0 * std::numbers::pi / 3.0;
    return std::pow(2.0, -10.0 * x) * std::sin((10.0 * x - 0.75) * C4) + 1.0;
}

// [SECTION] Formats

std::string Mech::fmt(double n)
{
    const std::int64_t v = floor_to_whole(n);
    // Negative numbers also take this branch and print in full, without a suffix.
    if (v < 1000)
    {
        return printed_whole("%lld", v);
    }
    if (v < 10000)
    {
        return printed("%.1fK", static_cast<double>(v) / 1000.0);
    }
    if (v < 1000000)
    {
        // Integer division drops the rest instead of rounding up: 15999 reads 15K.
        return printed_whole("%lldK", v / 1000);
    }
    if (v < 10000000)
    {
        return printed("%.1fM", static_cast<double>(v) / 1000000.0);
    }
    if (v < 1000000000)
    {
        return printed_whole("%lldM", v / 1000000);
    }
    return printed("%.1fB", static_cast<double>(v) / 1000000000.0);
}

std::string Mech::fmt_time(double seconds)
{
    // Not-a-number and negative times read as none; a time past the whole-number range sticks to its end.
    const std::int64_t s = seconds > 0.0 ? floor_to_whole(seconds) : 0;
    const std::int64_t h = s / 3600;
    const std::int64_t m = (s % 3600) / 60;
    const std::int64_t sec = s % 60;
    char buffer[64];
    // For 3725 seconds the parts are 1, 2 and 5, printed as 1:02:05; 65.9 floors to 65 and reads
    // 1:05.
    if (h > 0)
    {
        std::snprintf(buffer, sizeof buffer, "%lld:%02lld:%02lld", static_cast<long long>(h),
                      static_cast<long long>(m), static_cast<long long>(sec));
    }
    else
    {
        std::snprintf(buffer, sizeof buffer, "%lld:%02lld", static_cast<long long>(m),
                      static_cast<long long>(sec));
    }
    return buffer;
}

} // namespace razebrook

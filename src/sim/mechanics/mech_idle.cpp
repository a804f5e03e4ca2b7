// Cost and growth curves of the mechanics library.
#include "sim/mechanics/mech_idle.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace razebrook
{

namespace
{
// 2^63: the first double that no longer fits a signed 64-bit whole number.
constexpr double INT64_LIMIT = 9223372036854775808.0;

// The geometric formulas divide by growth - 1 or by log(growth), both 0 at a growth of 1, so
// callers must branch on this first.
bool is_linear(double growth) { return std::abs(growth - 1.0) < MechIdle::LINEAR_EPSILON; }

// floor(v) as a count of at least 0; not-a-number reads 0, and a count past the 64-bit range its largest.
std::int64_t count_from(double v)
{
    // Written as a negated test so that not-a-number, which fails every comparison, also lands
    // here.
    if (!(v > 0.0))
    {
        return 0;
    }
    // Converting a double this large, or infinity, to a 64-bit integer is undefined behaviour, so
    // the limit is tested before the cast.
    if (v >= INT64_LIMIT)
    {
        return std::numeric_limits<std::int64_t>::max();
    }
    return static_cast<std::int64_t>(std::floor(v));
}

// The format must take one real number and then one string, in that order; callers with no suffix
// pass an empty string.
std::string printed(const char* format, double value, const char* suffix)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, value, suffix);
    return buffer;
}
} // namespace

// [SECTION] Costs and buying

double MechIdle::cost_for_next(double base, double growth, std::int64_t owned)
{
    if (owned < 0)
    {
        return base;
    }
    return base * std::pow(growth, static_cast<double>(owned));
}

double MechIdle::cost_for_bulk(double base, double growth, std::int64_t owned, std::int64_t count)
{
    if (count <= 0)
    {
        return 0.0;
    }
    if (is_linear(growth))
    {
        return base * static_cast<double>(count);
    }
    const double first = cost_for_next(base, growth, owned);
    // Sum of a geometric series, without a loop. Base 10, growth 2, 1 owned and 3 to buy: first is
    // 20, and 20 * (8 - 1) / 1 = 140, which is 20 + 40 + 80.
    return first * (std::pow(growth, static_cast<double>(count)) - 1.0) / (growth - 1.0);
}

std::int64_t MechIdle::affordable_count(double base, double growth, std::int64_t owned, double cash)
{
    if (!(cash > 0.0))
    {
        return 0;
    }
    const double first = cost_for_next(base, growth, owned);
    // Both branches below divide by the first price, so a price of 0 or less, or not a number,
    // buys nothing instead of an endless count.
    if (!(first > 0.0))
    {
        return 0;
    }
    if (is_linear(growth))
    {
        return count_from(cash / first);
    }
    // Inverts the series sum of cost_for_bulk to solve for the count. With a first price of 20,
    // growth 2 and cash 150, inner is 8.5 and log(8.5) / log(2) is about 3.09, so 3 units.
    const double inner = 1.0 + cash * (growth - 1.0) / first;
    if (!(inner > 1.0))
    {
        return 0;
    }
    return count_from(std::log(inner) / std::log(growth));
}

double MechIdle::production(double base, std::int64_t owned, double multiplier)
{
    return base * static_cast<double>(std::max<std::int64_t>(owned, 0)) * multiplier;
}

double MechIdle::seconds_to_afford(double cost, double cash, double income_per_second)
{
    // Tested before the income, so a cost already covered gives 0 even when nothing is coming in.
    if (cash >= cost)
    {
        return 0.0;
    }
    if (income_per_second <= 0.0)
    {
        return std::numeric_limits<double>::infinity();
    }
    return (cost - cash) / income_per_second;
}

// [SECTION] Prestige

double MechIdle::prestige_earned(double lifetime_total, double scale, double exponent)
{
    if (!(lifetime_total > 0.0) || !(scale > 0.0))
    {
        return 0.0;
    }
    // A total of 30000 at scale 1000 with exponent 1/3 gives about 3.11, which is floored to 3.
    const double raw = std::pow(lifetime_total / scale, exponent);
    const double nearest = std::round(raw);
    // A root that lands a hair below a whole number still earns it.
    if (std::abs(raw - nearest) <= 1e-9 * std::max(1.0, std::abs(raw)))
    {
        return nearest;
    }
    return std::floor(raw);
}

double MechIdle::prestige_threshold(double target, double scale, double exponent)
{
    if (target <= 0.0 || exponent <= 0.0)
    {
        return 0.0;
    }
    // Inverse of the power in prestige_earned: target 3, scale 1000 and exponent 1/3 give 1000 *
    // 3^3 = 27000.
    return scale * std::pow(target, 1.0 / exponent);
}

double MechIdle::prestige_multiplier(double currency, double per_unit)
{
    return 1.0 + std::max(currency, 0.0) * per_unit;
}

// [SECTION] Time away

double MechIdle::offline_earnings(double income_per_second, double seconds_away, double rate,
                                  double cap_seconds)
{
    if (income_per_second <= 0.0 || seconds_away <= 0.0)
    {
        return 0.0;
    }
    const double cap = std::max(cap_seconds, 0.0);
    // At 10 per second, 10 hours away with the default cap and rate pay for 8 hours at half
    // income: 10 * 28800 * 0.5 = 144000.
    return income_per_second * std::min(seconds_away, cap) * std::clamp(rate, 0.0, 1.0);
}

bool MechIdle::elapsed_is_plausible(std::int64_t saved_unix_time, std::int64_t now_unix_time)
{
    // A clock set back since the save fails here; equal times pass as zero time away.
    return saved_unix_time > 0 && now_unix_time >= saved_unix_time;
}

// [SECTION] Experience

double MechIdle::xp_for_level(std::int64_t level, double base, double power)
{
    return base * std::pow(static_cast<double>(std::max<std::int64_t>(level, 1)), power);
}

double MechIdle::xp_total_to_level(std::int64_t level, double base, double power)
{
    double total = 0.0;
    // Adds the cost of leaving each level below the target, so the time taken grows with level.
    // With the defaults, level 4 needs 8 + 32 + 72 = 112.
    for (std::int64_t l = 1; l < level; ++l)
    {
        total += xp_for_level(l, base, power);
    }
    return total;
}

// [SECTION] Numbers

bool MechIdle::exceeds_safe_integer(double value)
{
    // The limit itself counts as exceeding, because 2^53 + 1 rounds to the same double.
    return !std::isfinite(value) || std::abs(value) >= SAFE_INTEGER;
}

std::string MechIdle::fmt_big(double value)
{
    if (!std::isfinite(value))
    {
        return "inf";
    }
    const std::string sign = value < 0.0 ? "-" : "";
    const double magnitude = std::abs(value);
    if (magnitude < 1000.0)
    {
        return sign + printed("%.0f%s", magnitude, "");
    }
    static constexpr const char* SUFFIXES[] = {"", "K", "M", "B", "T"};
    double v = magnitude;
    std::size_t divisions = 0;
    // At most four divisions, which keeps the index within SUFFIXES. 1234567 is divided twice to
    // 1.234567 and reads "1.23M"; a value still at 1000 or more after four is at least 1e15 and
    // turns scientific.
    while (v >= 1000.0 && divisions < 4)
    {
        v /= 1000.0;
        ++divisions;
    }
    if (v >= 1000.0)
    {
        return sign + _scientific(magnitude);
    }
    // Decimals and suffix are chosen before rounding, so 9999 reads "10.00K".
    const char* format = v < 10.0 ? "%.2f%s" : (v < 100.0 ? "%.1f%s" : "%.0f%s");
    return sign + printed(format, v, SUFFIXES[divisions]);
}

std::string MechIdle::_scientific(double v)
{
    if (!(v > 0.0))
    {
        return "0";
    }
    if (!std::isfinite(v))
    {
        return "inf";
    }
    auto exponent = static_cast<int>(std::floor(std::log(v) / std::log(10.0)));
    double mantissa = v / std::pow(10.0, exponent);
    // Would print as 10.00, or the power of ten came out one short.
    if (mantissa >= 9.995)
    {
        // For 999600 the exponent is 5 and the mantissa 9.996, which two decimals would show as
        // 10.00; the shift makes it 0.9996 with exponent 6, printed "1.00e6".
        mantissa /= 10.0;
        exponent += 1;
    }
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.2fe%d", mantissa, exponent);
    return buffer;
}

} // namespace razebrook

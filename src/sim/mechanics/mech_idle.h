// Cost and growth curves of the mechanics library: prices that grow with each unit owned, bulk buys,
// prestige, time away, experience per level and compact texts for large numbers. Pure and stateless.
#pragma once

#include <cstdint>
#include <string>

namespace razebrook
{

class MechIdle
{
  public:
    MechIdle() = delete;

    // Each unit owned makes the next 7% dearer: the crane parts' rung ladder.
    static constexpr double GROWTH_GENTLE = 1.07;
    static constexpr double GROWTH_STANDARD = 1.15;
    // A growth closer to 1 than this counts as none, and the linear formulas apply.
    static constexpr double LINEAR_EPSILON = 1e-09;
    // 2^53: from this magnitude a double no longer holds every whole number exactly.
    static constexpr double SAFE_INTEGER = 9007199254740992.0;
    static constexpr double DEFAULT_PRESTIGE_EXPONENT = 1.0 / 3.0;
    static constexpr double DEFAULT_OFFLINE_CAP_S = 8.0 * 3600.0;

    // [SECTION] Costs and buying
    // Price of the next unit: base * growth^owned; base itself when owned is below 0.
    static double cost_for_next(double base, double growth, std::int64_t owned);
    // Price of the next count units together; 0 for a count of 0 or less.
    static double cost_for_bulk(double base, double growth, std::int64_t owned, std::int64_t count);
    // How many further units cash buys; never below 0, whatever the inputs.
    static std::int64_t affordable_count(double base, double growth, std::int64_t owned, double cash);
    // base * owned * multiplier, with owned below 0 counted as 0.
    static double production(double base, std::int64_t owned, double multiplier = 1.0);
    // Seconds of income until cash covers cost: 0 when it already does, infinity without income.
    static double seconds_to_afford(double cost, double cash, double income_per_second);

    // [SECTION] Prestige
    // Whole units of prestige that a lifetime total earns: (total / scale)^exponent, floored with tolerance.
    static double prestige_earned(double lifetime_total, double scale,
                                  double exponent = DEFAULT_PRESTIGE_EXPONENT);
    // Lifetime total that earns target units of prestige.
    static double prestige_threshold(double target, double scale,
                                     double exponent = DEFAULT_PRESTIGE_EXPONENT);
    // 1 + currency * per_unit, with currency below 0 counted as 0.
    static double prestige_multiplier(double currency, double per_unit = 0.02);

    // [SECTION] Time away
    // Income earned while away: capped at cap_seconds and scaled by rate (clamped to 0..1).
    static double offline_earnings(double income_per_second, double seconds_away, double rate = 0.5,
                                   double cap_seconds = DEFAULT_OFFLINE_CAP_S);
    // True when a clock time was saved (above 0) and the present one is not earlier than it.
    static bool elapsed_is_plausible(std::int64_t saved_unix_time, std::int64_t now_unix_time);

    // [SECTION] Experience
    // Experience needed to leave a level: base * level^power, a level below 1 counted as 1.
    static double xp_for_level(std::int64_t level, double base = 8.0, double power = 2.0);
    // Experience from level 1 up to reaching level; 0 for level 1 or less.
    static double xp_total_to_level(std::int64_t level, double base = 8.0, double power = 2.0);

    // [SECTION] Numbers
    // True for infinity, not-a-number and magnitudes of SAFE_INTEGER or more.
    static bool exceeds_safe_integer(double value);
    // Short text for a large number: "999", "1.23K", "12.3K", "123K", ... "T", then scientific.
    static std::string fmt_big(double value);
    // Scientific text "%.2fe%d" that fmt_big falls back to; "0" for 0 or less.
    static std::string _scientific(double v);
};

} // namespace razebrook

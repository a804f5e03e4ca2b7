// Tuning's kind formulas, cascade salvage, ball look and price ladder.
#include "sim/tuning.h"

#include "sim/district_constants.h"
#include "sim/mechanics/mech_idle.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace razebrook
{

namespace
{
constexpr double GLASS_STRENGTH = 600.0;  // J
constexpr double BLOCK_STRENGTH = 2500.0; // J
// 2^63: the first double that no longer fits a signed 64-bit whole number.
constexpr double INT64_LIMIT = 9223372036854775808.0;

// Rounded halves away from zero; a value outside the whole-number range sticks to its end, and
// not-a-number reads 0, so damaged amounts never reach an undefined conversion.
std::int64_t rounded(double v)
{
    if (std::isnan(v))
    {
        return 0;
    }
    const double r = std::round(v);
    if (r >= INT64_LIMIT)
    {
        return std::numeric_limits<std::int64_t>::max();
    }
    if (r < -INT64_LIMIT)
    {
        return std::numeric_limits<std::int64_t>::min();
    }
    return static_cast<std::int64_t>(r);
}

// The ball's rung above rung 1, as a step count 0 .. BALL_MAX_LEVEL - 1.
std::int64_t ball_steps(std::int64_t level)
{
    return std::clamp<std::int64_t>(level, 1, Tuning::BALL_MAX_LEVEL) - 1;
}
} // namespace

// [SECTION] Kind formulas

double Tuning::column_strength(std::int64_t kind)
{
    switch (kind)
    {
    case COL_NONE:
        return 0.0;
    case COL_CORE:
        return CORE_STRENGTH;
    case COL_WEAK:
        return WEAK_STRENGTH;
    default:
        return COLUMN_STRENGTH;
    }
}

double Tuning::column_radius(std::int64_t kind)
{
    switch (kind)
    {
    case COL_CORE:
        return COLUMN_RADIUS * CORE_RADIUS_SCALE;
    case COL_WEAK:
        return COLUMN_RADIUS * WEAK_RADIUS_SCALE;
    default:
        return COLUMN_RADIUS;
    }
}

double Tuning::column_capacity(std::int64_t kind)
{
    switch (kind)
    {
    case COL_NONE:
        return 0.0;
    case COL_CORE:
        return CORE_CAPACITY;
    case COL_WEAK:
        return WEAK_CAPACITY;
    default:
        return COLUMN_CAPACITY;
    }
}

double Tuning::infill_strength(std::int64_t kind)
{
    return kind == INFILL_GLASS ? GLASS_STRENGTH : BLOCK_STRENGTH;
}

std::int64_t Tuning::cascade_salvage(std::int64_t pay, std::int64_t best_chain)
{
    if (best_chain < CASCADE_FROM)
    {
        return 0;
    }
    // Chains past the cap pay the cap; taking the minimum first keeps a huge chain from overflowing.
    const auto beyond = static_cast<double>(std::min<std::int64_t>(best_chain - 2, 1000));
    const double share = std::min(CASCADE_SALVAGE_CAP, CASCADE_SALVAGE_STEP * beyond);
    return rounded(static_cast<double>(pay) * share);
}

// [SECTION] Ball look, salvage and prices

double Tuning::ball_draw_radius_for(std::int64_t level)
{
    return BALL_RADIUS * (1.0 + BALL_DRAW_GROWTH * static_cast<double>(ball_steps(level)));
}

Rgb Tuning::ball_tint_for(std::int64_t level)
{
    const double f = static_cast<double>(ball_steps(level)) / static_cast<double>(BALL_MAX_LEVEL - 1);
    return {BALL_TINT_LIGHT.r + (BALL_TINT_DARK.r - BALL_TINT_LIGHT.r) * f,
            BALL_TINT_LIGHT.g + (BALL_TINT_DARK.g - BALL_TINT_LIGHT.g) * f,
            BALL_TINT_LIGHT.b + (BALL_TINT_DARK.b - BALL_TINT_LIGHT.b) * f};
}

std::int64_t Tuning::salvage_from_job(std::int64_t pay, std::int64_t net_level)
{
    return rounded(static_cast<double>(pay) * SALVAGE_FRACTION * net_salvage_gain(net_level));
}

double Tuning::reference_job_payout() { return static_cast<double>(DistrictConstants::JOB_FEE); }

std::int64_t Tuning::upgrade_price(std::int64_t owned_level)
{
    const double base = reference_job_payout() * SALVAGE_FRACTION * UPGRADE_PACE_JOBS;
    return rounded(MechIdle::cost_for_next(base, MechIdle::GROWTH_GENTLE, owned_level));
}

double Tuning::upgrade_cost_in_jobs(std::int64_t owned_level)
{
    const double job_salvage = reference_job_payout() * SALVAGE_FRACTION;
    if (!(job_salvage > 0.0))
    {
        return std::numeric_limits<double>::infinity();
    }
    return static_cast<double>(upgrade_price(owned_level)) / job_salvage;
}

} // namespace razebrook

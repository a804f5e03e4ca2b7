// Strict readers, the dt clamp and read-out rounding shared by the mechanics library.
#include "sim/mechanics/mech_read.h"

#include "sim/mechanics/mech.h"

#include <algorithm>
#include <cmath>

namespace razebrook
{
namespace
{
// 2^63: the first real above the signed 64-bit range; -2^63 itself still fits.
constexpr double INT64_EDGE = 9223372036854775808.0;
} // namespace

std::optional<std::int64_t> read_strict_whole(const MechValue& value)
{
    if (value.kind() == MechValue::Kind::INT)
    {
        return value.as_int();
    }
    if (value.kind() != MechValue::Kind::REAL)
    {
        return std::nullopt;
    }
    const double v = value.as_real();
    if (!std::isfinite(v) || std::trunc(v) != v || v >= INT64_EDGE || v < -INT64_EDGE)
    {
        return std::nullopt;
    }
    return static_cast<std::int64_t>(v);
}

std::optional<std::int64_t> read_strict_whole(const MechValue* value)
{
    return value == nullptr ? std::nullopt : read_strict_whole(*value);
}

std::optional<double> read_finite_real(const MechValue& value)
{
    if (value.kind() == MechValue::Kind::INT)
    {
        return static_cast<double>(value.as_int());
    }
    if (value.kind() == MechValue::Kind::REAL && std::isfinite(value.as_real()))
    {
        return value.as_real();
    }
    return std::nullopt;
}

std::optional<double> read_finite_real(const MechValue* value)
{
    return value == nullptr ? std::nullopt : read_finite_real(*value);
}

double step_dt(double dt)
{
    if (std::isnan(dt))
    {
        return 0.0;
    }
    return std::clamp(dt, 0.0, Mech::MAX_DT);
}

double snap(double v, double step)
{
    if (!std::isfinite(step) || !(step > 0.0))
    {
        return v;
    }
    const double inverse = 1.0 / step;
    const double scaled = v * inverse;
    if (!std::isfinite(inverse) || !std::isfinite(scaled))
    {
        return v;
    }
    // Adding +0 turns a rounded -0 into +0, so a read-out never shows "-0".
    return std::round(scaled) / inverse + 0.0;
}

} // namespace razebrook

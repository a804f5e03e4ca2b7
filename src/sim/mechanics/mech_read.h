// Shared rules of the mechanics library for restoring saved forms and stepping time: strict readers for
// apply(), the clamp every time-stepped mechanic puts on dt, and the rounding of debug read-outs.
#pragma once

#include "sim/mechanics/mech_value.h"

#include <cstdint>
#include <optional>

namespace razebrook
{

// A whole number as apply() accepts one: an integer, or a finite real with no fractional part that fits
// in 64 bits. Nothing for anything else (truth values, texts, 1.5, 1e30, NaN, a missing value).
// Unlike MechValue::read_whole, it neither truncates nor reads text, so a damaged save is refused.
[[nodiscard]] std::optional<std::int64_t> read_strict_whole(const MechValue& value);
[[nodiscard]] std::optional<std::int64_t> read_strict_whole(const MechValue* value);

// A finite real as apply() accepts one: an integer (as a real) or a finite real. Nothing for truth
// values, texts, NaN, infinities and a missing value.
[[nodiscard]] std::optional<double> read_finite_real(const MechValue& value);
[[nodiscard]] std::optional<double> read_finite_real(const MechValue* value);

// The step a time-stepped mechanic takes from one call's dt (s): NaN as 0, clamped to 0..Mech::MAX_DT.
[[nodiscard]] double step_dt(double dt);

// v rounded to the nearest multiple of step, for state() read-outs. Divides by the step's inverse
// (round(v * (1 / step)) / (1 / step)), so steps such as 0.001 give the shortest decimal, 0.123 and not
// 0.12300000000000001. A step that is not finite and above 0, or a v that the scaling would carry
// past the finite range, gives v unchanged; a result of zero is +0.
[[nodiscard]] double snap(double v, double step);

} // namespace razebrook

// Wrapping of phases and angles into their half-open ranges, shared by the mechanics that turn round a
// dial or a fan. A value that rounds onto the top of the range folds to 0, so an index made from the
// result never reaches the range's end.
#pragma once

namespace razebrook
{

// v wrapped into [0, period) for a finite period above 0. A tiny negative v whose sum with the period
// rounds to the period itself gives 0; a v that is not finite, or a period that is not finite and above 0,
// gives 0.
[[nodiscard]] double wrap_period(double v, double period);

// v wrapped into [0, 1): the phase of a fraction of a turn.
[[nodiscard]] double wrap_unit(double v);

// An angle in radians wrapped into [0, 2 pi).
[[nodiscard]] double wrap_angle(double radians);

} // namespace razebrook

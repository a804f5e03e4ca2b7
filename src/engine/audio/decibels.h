// Levels in decibels and linear gain.
#pragma once

#include <cmath>
#include <limits>

namespace razebrook
{

[[nodiscard]] inline double db_to_linear(double db) { return std::pow(10.0, db / 20.0); }

// Silence (a gain of 0 or less) reads as -infinity.
[[nodiscard]] inline double linear_to_db(double gain)
{
    return gain > 0.0 ? 20.0 * std::log10(gain) : -std::numeric_limits<double>::infinity();
}

} // namespace razebrook

// The deterministic hash behind all per-job variety, the smoothing factor and the money and count texts.
// The hash and the compact format are the mechanics library's, so both sides always agree.
#pragma once

#include "sim/mechanics/mech.h"

#include <cstdint>
#include <string>

namespace razebrook
{

class SimUtil
{
  public:
    SimUtil() = delete;

    static constexpr std::int64_t MASK_32 = 4294967295;
    // The one divisor every hash of the game maps through.
    static constexpr double HASH_DIVISOR = Mech::HASH_DIVISOR;

    // 1 - e^(-rate * dt): share of the way to a target an exponential approach covers in dt seconds.
    static double smooth(double rate, double dt);
    // Low 32 bits of a * b, as a non-negative number.
    static std::int64_t imul(std::int64_t a, std::int64_t b);
    // 32-bit integer hash of the pair's low 32 bits, mapped into [0, 1).
    static double hash2(std::int64_t a, std::int64_t b);
    // Decimal digits in groups of three separated by ",": "-1,234".
    static std::string commas(std::int64_t n);
    // Compact readout, at most five characters from 0 up to a billion: "999", "1.0K", "10K", "1.0M".
    static std::string fmt(double n);
};

} // namespace razebrook

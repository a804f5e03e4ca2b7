// sin and cos of the latest angle asked for. A sub-step reads the same phi, theta and slew many times
// between changes; the memo hands back what std::sin and std::cos gave for exactly those bits.
#pragma once

#include <bit>
#include <cmath>
#include <cstdint>

namespace razebrook
{

class SinCosMemo
{
  public:
    // std::sin(angle), radians.
    [[nodiscard]] double sin(double angle)
    {
        _at(angle);
        return _sin;
    }
    // std::cos(angle), radians.
    [[nodiscard]] double cos(double angle)
    {
        _at(angle);
        return _cos;
    }

  private:
    void _at(double angle)
    {
        // Bits, not ==: -0.0 and 0.0 have sines of different sign, and NaN never equals itself.
        const auto bits = std::bit_cast<std::uint64_t>(angle);
        if (_known && bits == _bits)
        {
            return;
        }
        _sin = std::sin(angle);
        _cos = std::cos(angle);
        _bits = bits;
        _known = true;
    }

    std::uint64_t _bits = 0;
    bool _known = false;
    double _sin = 0.0;
    double _cos = 1.0;
};

} // namespace razebrook

// The deterministic hash, the smoothing factor and the money and count texts.
#include "sim/util.h"

#include <string>

namespace razebrook
{

static_assert(SimUtil::MASK_32 == Mech::MASK_32);

double SimUtil::smooth(double rate, double dt) { return Mech::smooth(rate, dt); }

std::int64_t SimUtil::imul(std::int64_t a, std::int64_t b) { return Mech::imul(a, b); }

double SimUtil::hash2(std::int64_t a, std::int64_t b) { return Mech::hash2(a, b); }

std::string SimUtil::commas(std::int64_t n)
{
    // The magnitude as unsigned, so that the most negative number has one too.
    const std::uint64_t magnitude = n < 0 ? 0 - static_cast<std::uint64_t>(n) : static_cast<std::uint64_t>(n);
    const std::string digits = std::to_string(magnitude);
    std::string out = n < 0 ? "-" : "";
    out.reserve(out.size() + digits.size() + digits.size() / 3);
    // The leading group holds what is left after cutting threes off the end.
    const std::size_t lead = digits.size() % 3 == 0 ? 3 : digits.size() % 3;
    out.append(digits, 0, lead);
    for (std::size_t i = lead; i < digits.size(); i += 3)
    {
        out.push_back(',');
        out.append(digits, i, 3);
    }
    return out;
}

std::string SimUtil::fmt(double n) { return Mech::fmt(n); }

} // namespace razebrook

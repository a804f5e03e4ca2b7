// Finite and whole numbers out of JSON values.
#include "ads_kit/json_fields.h"

#include <cmath>
#include <limits>

namespace razebrook
{

// Turns one JSON value into a number or nothing, testing the type before each `get` so that a
// wrong type cannot throw. `saturated_whole` reads stored integers directly and comes through here
// only for the rest, because a double holds every whole number exactly only up to 2^53.
std::optional<double> finite_number(const nlohmann::ordered_json& value)
{
    if (!value.is_number())
    {
        return std::nullopt;
    }
    const double number = value.get<double>();
    if (!std::isfinite(number))
    {
        return std::nullopt;
    }
    return number;
}

std::optional<std::int64_t> saturated_whole(const nlohmann::ordered_json& value)
{
    using Limits = std::numeric_limits<std::int64_t>;
    // Must come first: `is_number_integer` is true for unsigned values as well, and there 2^63
    // would be read as a negative number.
    if (value.is_number_unsigned())
    {
        const std::uint64_t number = value.get<std::uint64_t>();
        return number > static_cast<std::uint64_t>(Limits::max()) ? Limits::max()
                                                                  : static_cast<std::int64_t>(number);
    }
    if (value.is_number_integer())
    {
        return value.get<std::int64_t>();
    }
    const std::optional<double> number = finite_number(value);
    if (!number)
    {
        return std::nullopt;
    }
    // 2^63 is exact as a double; anything at or beyond it would overflow the conversion.
    constexpr double TWO_TO_63 = 9223372036854775808.0;
    if (*number >= TWO_TO_63)
    {
        return Limits::max();
    }
    if (*number <= -TWO_TO_63)
    {
        return Limits::min();
    }
    return static_cast<std::int64_t>(*number);
}

} // namespace razebrook

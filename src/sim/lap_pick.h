// The lap pick: which row of a table of `size` rows number n draws, so that every lap of `size`
// consecutive numbers meets each row once, in an order turned by a hash from lap to lap.
#pragma once

#include <cstdint>

namespace razebrook
{

// Floor division (rounds toward minus infinity); size must be above 0.
[[nodiscard]] std::int64_t floor_div(std::int64_t n, std::int64_t size);
// The remainder of n over size taken non-negative, 0 to size - 1; size must be above 0.
[[nodiscard]] std::int64_t floor_mod(std::int64_t n, std::int64_t size);
// The row, 0 to size - 1, that number n draws with this salt and stride; 0 when size <= 0.
[[nodiscard]] std::int64_t lap_pick(std::int64_t n, std::int64_t salt, std::int64_t size,
                                    std::int64_t stride);

} // namespace razebrook

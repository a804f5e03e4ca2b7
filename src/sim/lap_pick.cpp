// The lap pick shared by the job cards and the site cards.
#include "sim/lap_pick.h"

#include "sim/util.h"

#include <limits>

namespace razebrook
{

namespace
{
constexpr std::int64_t LAP_MUL = 131;
constexpr std::int64_t LAP_KEY = 7919;

// Wrapping arithmetic: the hash reads only the low 32 bits, so huge numbers from a damaged save still pick.
std::int64_t wrap_mul_add(std::int64_t a, std::int64_t b, std::int64_t c)
{
    const std::uint64_t r =
        static_cast<std::uint64_t>(a) * static_cast<std::uint64_t>(b) + static_cast<std::uint64_t>(c);
    return static_cast<std::int64_t>(r);
}
} // namespace

std::int64_t floor_div(std::int64_t n, std::int64_t size)
{
    const std::int64_t q = n / size;
    return (n % size != 0 && ((n < 0) != (size < 0))) ? q - 1 : q;
}

std::int64_t floor_mod(std::int64_t n, std::int64_t size)
{
    const std::int64_t r = n % size;
    return r < 0 ? r + size : r;
}

std::int64_t lap_pick(std::int64_t n, std::int64_t salt, std::int64_t size, std::int64_t stride)
{
    if (size <= 0)
    {
        return 0;
    }
    // n - 1 must not overflow; the lowest number picks as the one above it.
    const std::int64_t m = (n == std::numeric_limits<std::int64_t>::min() ? n + 1 : n) - 1;
    const std::int64_t lap = floor_div(m, size);
    const double share = SimUtil::hash2(wrap_mul_add(lap, LAP_MUL, salt), LAP_KEY);
    const auto rotation = static_cast<std::int64_t>(share * static_cast<double>(size));
    // ((n - 1) x stride + rotation) mod size, reduced first so the product cannot overflow.
    __extension__ using Wide = __int128;
    const auto product = static_cast<Wide>(floor_mod(m, size)) * static_cast<Wide>(floor_mod(stride, size));
    const Wide sum = product % static_cast<Wide>(size) + static_cast<Wide>(floor_mod(rotation, size));
    return static_cast<std::int64_t>(sum % static_cast<Wide>(size));
}

} // namespace razebrook

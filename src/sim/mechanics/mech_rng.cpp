// The seeded, counter-based stream of the mechanics library and its saved form.
#include "sim/mechanics/mech_rng.h"

#include "sim/mechanics/mech.h"
#include "sim/mechanics/mech_read.h"

#include <algorithm>
#include <limits>

namespace razebrook
{
namespace
{
// 2^64: the real at which an offset no longer fits an unsigned 64-bit number.
constexpr double UINT64_EDGE = 18446744073709551616.0;
} // namespace

MechValue MechRng::Dict::to_value() const { return MechValue::dict({{"n", n}, {"seed", seed}}); }

double MechRng::next()
{
    const double value = Mech::hash2(_n, _seed);
    // A restored count at the 64-bit top stays there rather than overflowing into a count apply refuses.
    _n = _n < std::numeric_limits<std::int64_t>::max() ? _n + 1 : _n;
    return value;
}

double MechRng::range_f(double lo, double hi) { return lo + next() * (hi - lo); }

std::int64_t MechRng::range_i(std::int64_t lo, std::int64_t hi)
{
    if (hi <= lo)
    {
        return lo;
    }
    // hi - lo in unsigned arithmetic is exact for every pair; hi - lo + 1 would overflow the full range.
    const std::uint64_t width = static_cast<std::uint64_t>(hi) - static_cast<std::uint64_t>(lo);
    const double span = static_cast<double>(width) + 1.0;
    const double offset = next() * span;
    // Rounding of a wide span can carry the product up to the span itself: hold the answer at hi.
    const std::uint64_t whole = offset >= UINT64_EDGE ? std::numeric_limits<std::uint64_t>::max()
                                                      : static_cast<std::uint64_t>(offset);
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(lo) + std::min(whole, width));
}

bool MechRng::chance(double p) { return next() < p; }

std::int64_t MechRng::weighted(std::span<const float> weights)
{
    return Mech::weighted_pick(weights, next());
}

std::vector<std::int32_t> MechRng::sample(std::int64_t size, std::int64_t count)
{
    if (size <= 0 || size > MAX_ITEMS)
    {
        return {};
    }
    std::vector<std::int32_t> items(static_cast<std::size_t>(size));
    for (std::int64_t i = 0; i < size; ++i)
    {
        items[static_cast<std::size_t>(i)] = static_cast<std::int32_t>(i);
    }
    shuffle(items);
    items.resize(static_cast<std::size_t>(std::clamp<std::int64_t>(count, 0, size)));
    return items;
}

bool MechRng::apply(const MechValue& data)
{
    if (!data.is_dict() || data.as_dict().size() != 2)
    {
        return false;
    }
    const std::optional<std::int64_t> n = read_strict_whole(data.find("n"));
    const std::optional<std::int64_t> seed = read_strict_whole(data.find("seed"));
    if (!n || !seed || *n < 0)
    {
        return false;
    }
    _n = *n;
    _seed = *seed;
    return true;
}

} // namespace razebrook

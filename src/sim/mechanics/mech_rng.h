// The library's seeded random stream: draw n is Mech::hash2(n, seed), so a stream resumes exactly from its
// draw count and equals the game's own stream for the same seed, draw for draw.
#pragma once

#include "sim/mechanics/mech_value.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

namespace razebrook
{

class MechRng
{
  public:
    // Most items that shuffle and sample take: entries of a sample are 32-bit, so a longer list could not be
    // numbered, and a huge size would allocate without bound.
    static constexpr std::int64_t MAX_ITEMS = 2147483647;

    // The saved form, {"n": draws, "seed": seed}.
    struct Dict
    {
        std::int64_t n = 0;
        std::int64_t seed = 0;
        bool operator==(const Dict&) const = default;
        [[nodiscard]] MechValue to_value() const;
    };

    explicit MechRng(std::int64_t seed_value = 0) : _seed(seed_value) {}

    // The next draw, in [0, 1).
    double next();
    // lo + next() * (hi - lo).
    double range_f(double lo, double hi);
    // A whole number in lo..hi inclusive from one draw; lo, and no draw, when hi <= lo. Any 64-bit range is
    // allowed: the span is taken as a real (exact below 2^53) and the answer never passes hi.
    std::int64_t range_i(std::int64_t lo, std::int64_t hi);
    // next() < p.
    bool chance(double p);
    // An index by weight (Mech::weighted_pick), or -1 when the weights total 0 or less; always one draw.
    std::int64_t weighted(std::span<const float> weights);
    // Fisher-Yates from the end: n items take n - 1 draws. A list longer than MAX_ITEMS is left alone.
    template <typename T> void shuffle(std::vector<T>& items);
    // min(count, size) distinct numbers of 0..size - 1: that list shuffled (size - 1 draws) and cut. An empty
    // list and no draw for a size of 0 or less, or above MAX_ITEMS.
    std::vector<std::int32_t> sample(std::int64_t size, std::int64_t count);

    [[nodiscard]] std::int64_t draws() const { return _n; }
    [[nodiscard]] std::int64_t seed() const { return _seed; }

    [[nodiscard]] Dict to_dict() const { return Dict{_n, _seed}; }
    // Restores {"n", "seed"}: exactly those two keys, both strict whole numbers, "n" at least 0. False and no
    // change otherwise.
    bool apply(const MechValue& data);

  private:
    std::int64_t _n = 0;
    std::int64_t _seed = 0;
};

template <typename T> void MechRng::shuffle(std::vector<T>& items)
{
    const auto size = static_cast<std::int64_t>(items.size());
    if (size > MAX_ITEMS)
    {
        return;
    }
    for (std::int64_t i = size - 1; i >= 1; --i)
    {
        const std::int64_t j = range_i(0, i);
        std::swap(items[static_cast<std::size_t>(i)], items[static_cast<std::size_t>(j)]);
    }
}

} // namespace razebrook

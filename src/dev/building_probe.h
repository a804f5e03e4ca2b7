// The random break orders and the clean-order search behind the building probe: how a job's building falls
// when columns in reach are broken at random, and whether any order brings it down clean.
#pragma once

#include "sim/building.h"
#include "sim/building_spec.h"

#include <array>
#include <cstdint>
#include <string>

namespace razebrook
{

// What the random orders of one job and band came to.
struct OrderTally
{
    int orders = 0;
    int pancake = 0;
    int clean = 0;
    int buried = 0;
    int next_door = 0;

    bool operator==(const OrderTally&) const = default;
};

class BuildingProbe
{
  public:
    static constexpr int ORDERS = 300;
    static constexpr std::array<double, 6> BANDS = {0.2, 0.25, 0.3, 0.35, 0.4, 0.5};
    static constexpr std::int64_t SEED_PER_JOB = 7919;

    // ORDERS random orders of the job's building with its pancake band replaced by band, all drawn from one
    // stream seeded by the job alone.
    [[nodiscard]] static OrderTally random_orders(std::int64_t job, double band, int orders = ORDERS);
    // Whether some order of column breaks, each on a column in reach, brings the job's building down clean.
    [[nodiscard]] static bool any_clean(std::int64_t job);
    // One letter per column ("c" standard, "P" core, "x" weak), a blank after each row.
    [[nodiscard]] static std::string kind_letters(const BuildingSpec& spec);
};

} // namespace razebrook

// The campaign's district figures that the crane-part ladder and the job tables both build on.
#pragma once

#include <array>
#include <cstdint>

namespace razebrook
{

struct DistrictConstants
{
    static constexpr std::int64_t DISTRICTS = 5;
    static constexpr std::int64_t JOBS_PER_DISTRICT = 7;
    // Fee of job 1; also the reference pay the rung prices are set against.
    static constexpr std::int64_t JOB_FEE = 600;
    // Cable length, in metres, each district's jobs are laid out for.
    static constexpr std::array<double, DISTRICTS> DISTRICT_CABLE = {4.0, 4.4, 4.4, 4.8, 4.8};
    // The cable rung whose length is each district's DISTRICT_CABLE.
    static constexpr std::array<std::int64_t, DISTRICTS> DISTRICT_RUNG = {0, 1, 1, 2, 2};
};

} // namespace razebrook

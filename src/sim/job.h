// Job cards and scoring: who wants each building down and what a landed building earns.
#pragma once

#include "sim/building.h"
#include "sim/score_record.h"

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace razebrook
{

class Job
{
  public:
    Job() = delete;

    static constexpr std::array<std::string_view, 7> CLIENTS = {
        "HALLAM HOMES", "THE MILL ROW TRUST", "CROSSFIELD COUNCIL", "BAINES & SON",
        "MERCER CIVIL", "KESTREL ESTATES",    "ARDEN GROUP"};
    static constexpr std::array<std::string_view, 7> LINES = {
        "The roof is moving. We want the plot by Friday.",
        "Empty eleven years. Down, and keep the street.",
        "Fire took the top floor. Bring the rest down.",
        "Water in the frame. Down before the next storm.",
        "Bought for a car park. Everything on the lot goes.",
        "Sunk four inches. Down before it goes by itself.",
        "New owners build on Monday. Leave a clean lot."};

    static constexpr std::string_view DOWN = "DOWN";
    static constexpr std::string_view BURIED = "BURIED";
    static constexpr std::string_view BRACED = "BRACED";
    static constexpr std::string_view STANDING = "STANDING";

    static constexpr std::int64_t CLIENT_SALT = 53;
    static constexpr std::int64_t CLIENT_STRIDE = 3;
    static constexpr std::int64_t LINE_SALT = 67;
    static constexpr std::int64_t LINE_STRIDE = 5;

    // The job's card.
    [[nodiscard]] static JobCard describe(std::int64_t job);
    // The score of job after swings swings on building b, with the loadout parts (part id to rung).
    [[nodiscard]] static ScoreRecord score(std::int64_t job, const Building& b, std::int64_t swings,
                                           const std::map<std::string, int>& parts = {});
    // The rival board, given the houses next door the fall hit.
    [[nodiscard]] static RivalBoard rival_result(std::int64_t job, const Building& b, std::int64_t swings,
                                                 const std::vector<std::string>& hit);
    // The event ids a DOWN score earned, in their fixed order.
    [[nodiscard]] static std::vector<std::string> _events_of(std::int64_t job, const ScoreRecord& s);
    // The row number n draws from a table of size rows (the lap pick).
    [[nodiscard]] static std::int64_t _pick(std::int64_t n, std::int64_t salt, std::int64_t size,
                                            std::int64_t stride);
};

} // namespace razebrook

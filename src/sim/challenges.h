// The game's four challenges: long-running goals over the career, each paying the top rung of one crane
// part; how a job's score measures against each, and the progress line the game shows.
#pragma once

#include "sim/score_record.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace razebrook
{

// One challenge. "stat" tells the career how to combine a job's measure with the stored count:
// "add" adds it up; any other word keeps the larger.
struct Challenge
{
    std::string_view id;
    std::string_view name;
    std::int64_t goal = 0;
    std::string_view part; // the part whose top rung completion pays
    std::string_view stat;
    bool operator==(const Challenge&) const = default;
};

class Challenges
{
  public:
    Challenges() = delete;

    // In the order of counting, of listing and of ties.
    static constexpr std::array<Challenge, 4> LIST = {{
        {"pillars", "Break 25 pillars", 25, "counterweight", "add"},
        {"chain", "One break drops a chain of 5 parts above it", 5, "net", "best"},
        {"hardest", "Three stars on 2 districts' hardest jobs", 2, "lamp", "stars"},
        {"stars", "Three stars on 5 jobs", 5, "winch", "stars"},
    }};

    // The four ids in list order.
    static std::vector<std::string> ids();
    // The challenge of that id; null when there is none.
    static const Challenge* get_challenge(std::string_view id);
    // The challenge that pays that part; null when none does (cable, ball, pear, jib, cab).
    static const Challenge* for_part(std::string_view part);
    // A job's measure for the challenge, from its score and the career's best stars per job
    // (index = job - 1); 0 for an id that is no challenge.
    static std::int64_t measure(std::string_view id, const ScoreRecord& score,
                                const std::vector<std::int64_t>& stars);
    // "name  count/goal" below the goal, "name  DONE" once reached.
    static std::string line(const Challenge& c, std::int64_t count);
};

} // namespace razebrook

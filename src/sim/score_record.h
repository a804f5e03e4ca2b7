// The records of a job's card and of its score, read by the result card, the career and the challenges.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace razebrook
{

// A job's card: the client who wants the building down, the client's line, the mark and the fee.
struct JobCard
{
    std::int64_t job = 1;
    std::string client;
    std::string line;
    std::int64_t mark = 0; // the most swings for three stars
    std::int64_t fee = 0;

    bool operator==(const JobCard&) const = default;
};

// The rival contractor's board of one scored job.
struct RivalBoard
{
    bool on = false;         // a rival works next door on this job
    std::string side;        // "left", "right", or empty when there is none
    std::int64_t finish = 0; // the swing by which the rival finishes
    std::int64_t pieces = 0; // pieces that went onto the rival's lot
    std::int64_t fine = 0;   // one house's dock when the fall hit the rival's house; reported only
    bool win = false;        // the player beat the rival
    std::int64_t bonus = 0;  // paid on a win

    bool operator==(const RivalBoard&) const = default;
};

// The score of a job once its building has come down and the yard has cleared.
struct ScoreRecord
{
    std::string verdict = "STANDING"; // "DOWN", "BURIED", "BRACED" or "STANDING"
    bool signed_off = false;          // the job counts as done: DOWN and BRACED
    std::int64_t stars = 0;           // 0 to 3
    std::int64_t pay = 0;
    std::int64_t fee = 0;
    std::int64_t docked = 0;
    std::int64_t salvage = 0;
    std::int64_t cascade = 0; // the building's best chain for a DOWN job
    bool in_lot = false;
    std::vector<std::string> neighbours; // the houses the fall hit, "left" before "right"
    std::int64_t mark = 0;
    std::int64_t swings = 0;
    std::vector<std::string> events;
    std::int64_t pillars = 0; // broken columns at the time of scoring
    RivalBoard rival;

    bool operator==(const ScoreRecord&) const = default;
};

} // namespace razebrook

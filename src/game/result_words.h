// The result card's words, which the feedback writes at the clear and the root holds until the fade ends.
#pragma once

#include <cstdint>
#include <string>

namespace razebrook
{

struct ResultWords
{
    std::string verdict;    // "JOB %d DOWN" or "BURIED": the card's title
    bool lost = false;      // buried: the card's loss form
    std::int64_t stars = 0; // the card's star row
    std::int64_t pay = 0;   // 0 when buried
    std::int64_t swings = 0;
    std::string wanted; // "where  ·  n SWINGS, TARGET m": the loss card's reason when there is no news
    std::string news;   // the card's news line, or the loss card's reason

    bool operator==(const ResultWords&) const = default;
};

} // namespace razebrook

// The words the root holds for the result card from a clear until its fade ends.
#pragma once

#include <cstdint>
#include <string>

namespace razebrook
{

struct ResultWords
{
    std::string verdict; // "JOB %d DOWN" or "BURIED"
    bool lost = false;   // the crane was buried
    std::int64_t stars = 0;
    std::int64_t pay = 0;
    std::int64_t swings = 0;
    std::string wanted; // where it fell, the swings and the mark
    std::string news;   // the line under the figures, or the loss card's reason

    bool operator==(const ResultWords&) const = default;
};

} // namespace razebrook

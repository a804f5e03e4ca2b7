// Shared pieces of the simulation probes: printf-style formatting, reading their arguments, the fall
// columns of their rows, and writing a report file whole.
#pragma once

#include "sim/building.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace razebrook
{

// A first and last job, both included.
struct JobRange
{
    std::int64_t first = 1;
    std::int64_t last = 35;

    bool operator==(const JobRange&) const = default;
};

class ProbeText
{
  public:
    // printf into a string.
    [[nodiscard]] static std::string format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
    // A whole decimal number and nothing else; empty when the text is not one.
    [[nodiscard]] static std::optional<std::int64_t> whole(std::string_view text);
    // A finite real number and nothing else; empty when the text is not one.
    [[nodiscard]] static std::optional<double> real(std::string_view text);
    // "A-B" or one job "A": split at "-", the first part the first job, the last part the last; empty
    // when a part is not a job number of at least 1.
    [[nodiscard]] static std::optional<JobRange> jobs(std::string_view text);

    // The fall columns of a probe row; each is "-" while the building stands.
    [[nodiscard]] static std::string fall_kind(const Building& b);
    [[nodiscard]] static std::string lot(const Building& b);
    [[nodiscard]] static std::string next_door(const Building& b);
    [[nodiscard]] static std::string buried(const Building& b);
    // The houses hit joined by ",".
    [[nodiscard]] static std::string joined(const std::vector<std::string>& names);

    // Writes text to path whole (temporary file, flush, rename), making the parent folders; false on failure.
    [[nodiscard]] static bool write_whole(const std::string& path, const std::string& text);
};

} // namespace razebrook

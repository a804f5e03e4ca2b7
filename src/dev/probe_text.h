// Shared pieces of the simulation probes: printf-style formatting, reading their arguments, the fall
// columns of their rows, and writing a report file whole.
#pragma once

#include "dev/yard_bot.h"
#include "sim/building.h"
#include "sim/save_state.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace razebrook
{

// A first and last job, both included.
struct JobRange
{
    std::int64_t first = 1;
    std::int64_t last = 35;

    bool operator==(const JobRange&) const = default;
};

// What a probe's arguments ask for; what a probe does not take keeps its default.
struct ProbeArgs
{
    double cable = 0.0;       // m, "cable="; 0 keeps the yard's own
    bool by_district = false; // "cable=district": each job's district cable
    std::string bots;         // the one table policy "bots=" names; empty for every table
    JobRange jobs{1, 35};
    std::int64_t trace = 0;   // the job "trace=" names; 0 when there is none
    std::string trace_policy; // the policy the trace plays
    std::string path;         // the one plain argument of a probe that takes a path; empty when not given

    bool operator==(const ProbeArgs&) const = default;
};

// A probe's arguments read whole, or the sentence that names the one that cannot be read and what is
// accepted.
struct ProbeArgsRead
{
    bool ok = false;
    ProbeArgs args;
    std::string refusal; // empty when ok
};

class ProbeText
{
  public:
    // The arguments a probe takes, as bits of read_args' keys.
    static constexpr unsigned NO_KEYS = 0U;
    static constexpr unsigned CABLE_KEY = 1U << 0U; // "cable=METRES|district"
    static constexpr unsigned BOTS_KEY = 1U << 1U;  // "bots=POLICY", one of the table policies
    static constexpr unsigned JOBS_KEY = 1U << 2U;  // "jobs=A-B" or "jobs=A"
    static constexpr unsigned TRACE_KEY = 1U << 3U; // "trace=JOB[:POLICY]", the last argument
    static constexpr unsigned PATH_ARG = 1U << 4U;  // one plain argument, a path
    // The policies probe_jobs prints a table for, in its order; a trace may play any of YardBot::ALL.
    static constexpr std::array<std::string_view, 3> TABLE_POLICIES = {YardBot::PLANNER, YardBot::FRONT_FIRST,
                                                                       YardBot::PUMPER};
    // The job numbers a probe plays: the career never sets up a yard past its last job, and the scores
    // of far larger jobs no longer fit their sums.
    static constexpr std::int64_t FIRST_JOB = 1;
    static constexpr std::int64_t LAST_JOB = SaveState::JOB_MAX;

    // printf into a string.
    [[nodiscard]] static std::string format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
    // A whole decimal number and nothing else; empty when the text is not one.
    [[nodiscard]] static std::optional<std::int64_t> whole(std::string_view text);
    // A finite real number and nothing else; empty when the text is not one.
    [[nodiscard]] static std::optional<double> real(std::string_view text);
    // "A-B" or one job "A" with FIRST_JOB <= A <= B <= LAST_JOB; empty for anything else.
    [[nodiscard]] static std::optional<JobRange> jobs(std::string_view text);
    // A job number from FIRST_JOB to LAST_JOB; empty for anything else.
    [[nodiscard]] static std::optional<std::int64_t> job(std::string_view text);
    // A cable length in metres the yard can hang: 0 (the yard's own) or from the first cable rung's length
    // to the last's; empty for anything else.
    [[nodiscard]] static std::optional<double> cable(std::string_view text);
    // Reads every argument of probe tool, which takes the keys named by the bits of keys; a later key
    // overrides an earlier one.
    [[nodiscard]] static ProbeArgsRead read_args(std::string_view tool, unsigned keys,
                                                 const std::vector<std::string_view>& args);
    // The arguments after the program's name.
    [[nodiscard]] static std::vector<std::string_view> args_of(int argc, char** argv);
    // Prints a refusal to standard error; the exit code 1.
    static int refuse(const ProbeArgsRead& read);

    // The fall columns of a probe row; each is "-" while the building stands.
    [[nodiscard]] static std::string fall_kind(const Building& b);
    [[nodiscard]] static std::string lot(const Building& b);
    [[nodiscard]] static std::string next_door(const Building& b);
    [[nodiscard]] static std::string buried(const Building& b);
    // The houses hit joined by ",".
    [[nodiscard]] static std::string joined(const std::vector<std::string>& names);

    // Fresh temp names tried before a write gives up.
    static constexpr int WRITE_ATTEMPTS = 16;

    // Writes text to path whole (own temp file, fsync, rename), making the parent folders; false on failure.
    [[nodiscard]] static bool write_whole(const std::string& path, const std::string& text);
};

} // namespace razebrook

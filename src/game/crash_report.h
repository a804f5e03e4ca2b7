// Short text reports of what went wrong, for people to read: the crash log in the per-user folder keeps the
// newest three. The game writes one on the engine's crash notification, when a save cannot be written and
// when a save is kept aside. Nothing in the game reads the log.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace razebrook
{

// One frame of a report's stack; a missing part is written as "?".
struct ReportFrame
{
    std::optional<std::string> source;
    std::optional<int> line;
    std::optional<std::string> function;

    bool operator==(const ReportFrame&) const = default;
};

// A report's fields; a missing one is written as "unknown".
struct CrashReportRecord
{
    std::optional<std::string> when;
    std::optional<std::string> build;
    std::optional<std::string> device;
    std::optional<std::string> reason;
    std::optional<std::string> screen;
    std::optional<std::string> state;
    std::vector<ReportFrame> stack;

    bool operator==(const CrashReportRecord&) const = default;
};

// What the game was doing: the root's crash context.
struct CrashContext
{
    std::optional<std::string> screen;
    std::optional<std::string> state;
};

class CrashReport
{
  public:
    static constexpr std::string_view PATH = "user://crash.log";
    static constexpr int KEEP = 3;
    static constexpr std::string_view HEADER = "-- razebrook crash report --";
    // A crash log is a few kilobytes; one far larger is not ours to read whole.
    static constexpr std::size_t READ_CAP_BYTES = std::size_t{1} << 20U;

    // Now in UTC, the build line, the platform and device, the reason and (in a debug build) the caller's
    // stack; the context's fields replace what is there.
    [[nodiscard]] static CrashReportRecord capture(std::string_view reason, const CrashContext& extra = {});
    // The report's text: a header line, one line per field, the stack, and a final line break. Every value
    // is kept to one line, so no value can forge a header.
    [[nodiscard]] static std::string format(const CrashReportRecord& report);
    // Adds the report to the log, dropping the oldest past KEEP; false when the log could not be written.
    static bool write(const CrashReportRecord& report);
    // The whole log; empty when missing or unreadable.
    [[nodiscard]] static std::string read_all();
    static void clear();

    // The log's reports, oldest first: cut at every header line, blank pieces dropped.
    [[nodiscard]] static std::vector<std::string> split(std::string_view log);
    [[nodiscard]] static std::string join(const std::vector<std::string>& reports);
};

} // namespace razebrook

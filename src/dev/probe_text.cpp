// Formatting, argument reading and report writing for the simulation probes.
#include "dev/probe_text.h"

#include "dev/yard_bot.h"
#include "sim/tuning.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace razebrook
{

// Measures first and prints second, so the text may have any length. An empty result or a
// formatting error gives an empty string.
std::string ProbeText::format(const char* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    // The measuring pass uses up its argument list, so the printing pass needs a copy taken
    // beforehand. Both lists are ended on every path.
    va_list again;
    va_copy(again, args);
    const int size = std::vsnprintf(nullptr, 0, fmt, args);
    va_end(args);
    std::string out;
    if (size > 0)
    {
        std::vector<char> buffer(static_cast<std::size_t>(size) + 1U);
        std::vsnprintf(buffer.data(), buffer.size(), fmt, again);
        out.assign(buffer.data(), static_cast<std::size_t>(size));
    }
    va_end(again);
    return out;
}

// The whole text must be one number: "12" is read, while "", "+12", " 12", "12x" and a value
// beyond 64 bits give nothing.
std::optional<std::int64_t> ProbeText::whole(std::string_view text)
{
    std::int64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end)
    {
        return std::nullopt;
    }
    return value;
}

std::optional<double> ProbeText::real(std::string_view text)
{
    double value = 0.0;
    const char* end = text.data() + text.size();
    // from_chars also reads "inf" and "nan", hence the finiteness test below. Without it a NaN
    // would slip through range checks written as two comparisons, as in cable().
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end || !std::isfinite(value))
    {
        return std::nullopt;
    }
    return value;
}

std::optional<JobRange> ProbeText::jobs(std::string_view text)
{
    const std::size_t dash = text.find('-');
    // Without a dash npos takes the whole text, and one job becomes a range of itself: "5" is 5 to
    // 5 and "3-7" is 3 to 7. Only the first dash splits, so "3-5-7" fails on "5-7", and "-3" fails
    // on its empty first half.
    const std::optional<std::int64_t> first = job(text.substr(0, dash));
    const std::optional<std::int64_t> last =
        dash == std::string_view::npos ? first : job(text.substr(dash + 1U));
    if (!first || !last || *first > *last)
    {
        return std::nullopt;
    }
    return JobRange{*first, *last};
}

std::optional<std::int64_t> ProbeText::job(std::string_view text)
{
    const std::optional<std::int64_t> number = whole(text);
    if (!number || *number < FIRST_JOB || *number > LAST_JOB)
    {
        return std::nullopt;
    }
    return number;
}

namespace
{

// The cable lengths a probe may hang: from the first cable rung's to the last's. The game hangs no other,
// and the jobs' columns are laid out for the district cables among them.
double least_cable() { return Tuning::cable_at(0); }
double most_cable() { return Tuning::cable_at(Tuning::CABLE_MAX_LEVEL); }

template <std::size_t N> std::string listed(const std::array<std::string_view, N>& names, const char* before)
{
    std::string out;
    for (std::size_t i = 0; i < N; ++i)
    {
        // Joins as prose: three names with the prefix "bots=" come out as "bots=a, bots=b or
        // bots=c".
        out += i == 0 ? "" : (i + 1 == N ? " or " : ", ");
        out += before;
        out += names[i];
    }
    return out;
}

// What the probe takes, as the end of a refusal.
std::string takes(std::string_view tool, unsigned keys)
{
    std::vector<std::string> parts;
    // The parts follow this fixed order and not the order of the caller's bits, and only keys the
    // probe accepts are named.
    if ((keys & ProbeText::CABLE_KEY) != 0U)
    {
        parts.emplace_back("cable=METRES|district");
    }
    if ((keys & ProbeText::BOTS_KEY) != 0U)
    {
        parts.emplace_back("bots=POLICY");
    }
    if ((keys & ProbeText::JOBS_KEY) != 0U)
    {
        parts.emplace_back("jobs=A-B|A");
    }
    if ((keys & ProbeText::TRACE_KEY) != 0U)
    {
        parts.emplace_back("trace=JOB[:POLICY]");
    }
    if ((keys & ProbeText::PATH_ARG) != 0U)
    {
        parts.emplace_back("a file path");
    }
    std::string out(tool);
    if (parts.empty())
    {
        return out + " takes no arguments";
    }
    if (parts.size() == 1U)
    {
        return out + " takes one argument, " + parts[0];
    }
    out += " takes ";
    for (std::size_t i = 0; i < parts.size(); ++i)
    {
        out += i == 0 ? "" : (i + 1 == parts.size() ? " and " : ", ");
        out += parts[i];
    }
    return out;
}

} // namespace

std::optional<double> ProbeText::cable(std::string_view text)
{
    const std::optional<double> metres = real(text);
    // Zero lies outside the range of the rungs but is let through, since it stands for the yard's
    // own cable. It must be tested before the range check.
    if (metres && *metres == 0.0)
    {
        return 0.0;
    }
    if (!metres || *metres < least_cable() || *metres > most_cable())
    {
        return std::nullopt;
    }
    return metres;
}

ProbeArgsRead ProbeText::read_args(std::string_view tool, unsigned keys,
                                   const std::vector<std::string_view>& args)
{
    ProbeArgsRead read;
    const std::string name(tool);
    const auto refused = [&](std::string_view arg, const std::string& why)
    {
        read.ok = false;
        // Whatever was read before the bad argument is thrown away, so a caller sees default
        // arguments beside a refusal and not half of a command line.
        read.args = ProbeArgs{};
        read.refusal =
            format("%s: cannot read \"%s\": %s.", name.c_str(), std::string(arg).c_str(), why.c_str());
        return read;
    };
    std::string_view traced;
    for (const std::string_view arg : args)
    {
        // A trace ends the list. Anything after it is refused, and the message names the trace as
        // the argument that has to move to the end.
        if (!traced.empty())
        {
            return refused(arg,
                           format("the trace runs as soon as it is read, so \"%s\" must be the last argument",
                                  std::string(traced).c_str()));
        }
        // If the probe takes a path, the first argument that is not empty becomes that path, even
        // one that looks like "cable=0". Later arguments are read as keys.
        if ((keys & PATH_ARG) != 0U && read.args.path.empty() && !arg.empty())
        {
            read.args.path = std::string(arg);
            continue;
        }
        const std::size_t eq = arg.find('=');
        // An argument without an equals sign gets an empty key, matches no branch and is refused
        // with the list of what the probe takes.
        const std::string_view key = eq == std::string_view::npos ? std::string_view() : arg.substr(0, eq);
        const std::string_view value =
            eq == std::string_view::npos ? std::string_view() : arg.substr(eq + 1U);
        if (key == "cable" && (keys & CABLE_KEY) != 0U)
        {
            const std::optional<double> metres = value == "district" ? 0.0 : cable(value);
            if (!metres)
            {
                return refused(arg, format("give cable=district, cable=0 for the yard's own, or metres from "
                                           "%.1f to %.1f, the lengths of the cable rungs",
                                           least_cable(), most_cable()));
            }
            // Both fields are written each time, so a later "cable=" fully replaces an earlier
            // one. "cable=district" and "cable=0" both store 0 metres, and only by_district tells
            // them apart.
            read.args.by_district = value == "district";
            read.args.cable = *metres;
        }
        else if (key == "bots" && (keys & BOTS_KEY) != 0U)
        {
            if (std::find(ProbeText::TABLE_POLICIES.begin(), ProbeText::TABLE_POLICIES.end(), value) ==
                ProbeText::TABLE_POLICIES.end())
            {
                return refused(arg, "give " + listed(ProbeText::TABLE_POLICIES, "bots="));
            }
            read.args.bots = std::string(value);
        }
        else if (key == "jobs" && (keys & JOBS_KEY) != 0U)
        {
            const std::optional<JobRange> range = jobs(value);
            if (!range)
            {
                return refused(arg,
                               format("give jobs=A-B with %lld <= A <= B <= %lld, or one job jobs=A",
                                      static_cast<long long>(FIRST_JOB), static_cast<long long>(LAST_JOB)));
            }
            read.args.jobs = *range;
        }
        else if (key == "trace" && (keys & TRACE_KEY) != 0U)
        {
            const std::size_t colon = value.find(':');
            // Without a colon npos again takes the whole value as the job, and the policy falls
            // back to YardBot::PLANNER.
            const std::optional<std::int64_t> number = job(value.substr(0, colon));
            const std::string_view policy =
                colon == std::string_view::npos ? YardBot::PLANNER : value.substr(colon + 1U);
            if (!number || std::find(YardBot::ALL.begin(), YardBot::ALL.end(), policy) == YardBot::ALL.end())
            {
                return refused(arg,
                               format("give trace=JOB or trace=JOB:POLICY with a job from %lld to %lld "
                                      "and POLICY one of %s",
                                      static_cast<long long>(FIRST_JOB), static_cast<long long>(LAST_JOB),
                                      listed(YardBot::ALL, "").c_str()));
            }
            read.args.trace = *number;
            read.args.trace_policy = std::string(policy);
            // Set only after the trace has been accepted; from here on the check at the top of the
            // loop refuses any further argument.
            traced = arg;
        }
        else
        {
            return refused(arg, takes(tool, keys));
        }
    }
    read.ok = true;
    return read;
}

std::vector<std::string_view> ProbeText::args_of(int argc, char** argv)
{
    std::vector<std::string_view> out;
    // Starts at 1 to leave out the program's name. The views point into argv and copy nothing, so
    // they are valid only as long as argv is.
    for (int a = 1; a < argc; ++a)
    {
        out.emplace_back(argv[a]);
    }
    return out;
}

int ProbeText::refuse(const ProbeArgsRead& read)
{
    std::fprintf(stderr, "%s\n", read.refusal.c_str());
    return 1;
}

std::string ProbeText::fall_kind(const Building& b)
{
    // The fall's details are read only once the building has fallen; until then the column shows a
    // dash. The three functions below keep the same rule.
    if (!b.fallen)
    {
        return "-";
    }
    return b.fall.kind == Building::PANCAKE ? "pancake" : "topple";
}

std::string ProbeText::lot(const Building& b)
{
    if (!b.fallen)
    {
        return "-";
    }
    return b.fall.in_lot ? "in" : "OUT";
}

std::string ProbeText::next_door(const Building& b)
{
    if (!b.fallen)
    {
        return "-";
    }
    // A fall that hit no neighbour gives an empty text, which stays distinct from the dash of a
    // building still standing.
    return joined(b.fall.neighbours);
}

std::string ProbeText::buried(const Building& b)
{
    if (!b.fallen)
    {
        return "-";
    }
    return b.fall.buried ? "BURIED" : "no";
}

std::string ProbeText::joined(const std::vector<std::string>& names)
{
    std::string out;
    for (const std::string& name : names)
    {
        if (!out.empty())
        {
            out += ",";
        }
        out += name;
    }
    return out;
}

namespace
{

// Writes every byte of `text` to `fd`, riding out short writes and interrupts.
bool write_all(int fd, const std::string& text)
{
    std::size_t done = 0;
    while (done < text.size())
    {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        // EINTR means that a signal came before any byte was written, so the same range is tried
        // again.
        if (n < 0 && errno == EINTR)
        {
            continue;
        }
        // A write of zero bytes counts as a failure as well, since retrying it could loop for
        // ever.
        if (n <= 0)
        {
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace

// The target is touched only by the final rename, so a failure in any earlier step leaves a report
// already there as it was.
bool ProbeText::write_whole(const std::string& path, const std::string& text)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path target(path);
    // A bare file name has an empty parent path and needs no directory made. Its temp file then
    // lands in the current directory.
    if (target.has_parent_path())
    {
        fs::create_directories(target.parent_path(), ec);
        if (ec)
        {
            return false;
        }
    }
    // Each writer makes its own temp file, exclusively and never through a link, so two runs writing one
    // report at once leave one of the two reports whole rather than a mix of both.
    static unsigned serial = 0;
    for (int attempt = 0; attempt < WRITE_ATTEMPTS; ++attempt)
    {
        // The temp file sits beside its target because a rename replaces a file in one step only
        // within one file system. The process id separates runs, and the serial separates the
        // writes and attempts of one run.
        const fs::path temp = target.parent_path() / (".probe-" + std::to_string(::getpid()) + "-" +
                                                      std::to_string(serial++) + ".tmp");
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd < 0)
        {
            // Only a name already in use is worth another attempt, as the serial has moved on and
            // the next name differs. Any other error, such as a missing permission, would come
            // back.
            if (errno == EEXIST)
            {
                continue;
            }
            return false;
        }
        // The data is synced before the rename, so the report's name is not moved onto content
        // that has yet to reach the disk. The result is kept and not returned at once, because the
        // descriptor must be closed either way.
        const bool written = write_all(fd, text) && ::fsync(fd) == 0;
        // A failing close counts as a failed write, since an error may first show up there.
        const bool closed = ::close(fd) == 0;
        if (written && closed)
        {
            fs::rename(temp, target, ec);
            if (!ec)
            {
                return true;
            }
        }
        // Reached when writing, closing or renaming failed. The temp file is removed so that
        // failed runs leave no litter, and the answer is false whether or not the removal works.
        fs::remove(temp, ec);
        return false;
    }
    return false;
}

} // namespace razebrook

// Capturing, formatting and keeping crash reports.
#include "game/crash_report.h"

#include "engine/platform/crash_handler.h"
#include "engine/platform/files.h"
#include "engine/platform/os.h"
#include "game/build_stamp.h"

#include <algorithm>

namespace razebrook
{

namespace
{
// Control characters (line breaks above all) become spaces: a value is one line of the report.
std::string one_line(std::string_view value)
{
    // Works on a copy, byte for byte, so the text keeps its length; a CRLF in the value becomes
    // two spaces.
    std::string out(value);
    for (char& c : out)
    {
        // The cast matters where char is signed: a UTF-8 byte such as 0xC3 would be negative, test
        // as below 0x20 and be blanked, breaking accented text.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f)
        {
            c = ' ';
        }
    }
    return out;
}

std::string field(const std::optional<std::string>& value) { return value ? one_line(*value) : "unknown"; }

// An empty line is blank too, since all_of holds for no characters; the '\r' covers a blank line
// saved with CRLF endings.
bool is_blank(std::string_view line)
{
    return std::all_of(line.begin(), line.end(), [](char c) { return c == ' ' || c == '\t' || c == '\r'; });
}

// One report from the lines after a header: blank lines at either end dropped; nothing when all are blank.
std::optional<std::string> piece(const std::vector<std::string_view>& lines)
{
    std::size_t first = 0;
    std::size_t last = lines.size();
    while (first < last && is_blank(lines[first]))
    {
        ++first;
    }
    while (last > first && is_blank(lines[last - 1]))
    {
        --last;
    }
    if (first == last)
    {
        return std::nullopt;
    }
    // split consumes the header line, so it is put back here. The result has the shape format
    // gives: header first, a line break last.
    std::string out = std::string(CrashReport::HEADER) + "\n";
    for (std::size_t i = first; i < last; ++i)
    {
        out += lines[i];
        out += '\n';
    }
    return out;
}
} // namespace

CrashReportRecord CrashReport::capture(std::string_view reason, const CrashContext& extra)
{
    CrashReportRecord report;
    report.when = Os::utc_datetime_text();
    report.build = BuildStamp::line();
    report.device = Os::name() + " " + Os::device_model();
    report.reason = std::string(reason);
    // In other builds the stack stays empty, which format turns into its "none" line.
    if (Os::is_debug_build())
    {
        // Leaves out this function; the first frame is whoever asked for the report.
        for (const CrashFrame& frame : CrashHandler::current_stack(1, true))
        {
            ReportFrame out;
            if (!frame.source.empty())
            {
                out.source = frame.source;
            }
            if (frame.line > 0)
            {
                out.line = frame.line;
            }
            if (!frame.function.empty())
            {
                out.function = frame.function;
            }
            report.stack.push_back(std::move(out));
        }
    }
    if (extra.screen)
    {
        report.screen = extra.screen;
    }
    if (extra.state)
    {
        report.state = extra.state;
    }
    return report;
}

std::string CrashReport::format(const CrashReportRecord& report)
{
    std::string out = std::string(HEADER) + "\n";
    out += "when:    " + field(report.when) + "\n";
    out += "build:   " + field(report.build) + "\n";
    out += "device:  " + field(report.device) + "\n";
    out += "reason:  " + field(report.reason) + "\n";
    out += "screen:  " + field(report.screen) + "\n";
    out += "state:   " + field(report.state) + "\n";
    if (report.stack.empty())
    {
        out += "stack:   none - only a debug build records the call stack\n";
        return out;
    }
    out += "stack:\n";
    for (const ReportFrame& frame : report.stack)
    {
        out += "    " + (frame.source ? one_line(*frame.source) : "?") + ":" +
               (frame.line ? std::to_string(*frame.line) : "?") + "  " +
               (frame.function ? one_line(*frame.function) : "?") + "\n";
    }
    return out;
}

// The log is rewritten whole: read, cut into reports, added to, trimmed and joined again. A log
// that cannot be read counts as empty, so the new report then starts a fresh one.
bool CrashReport::write(const CrashReportRecord& report)
{
    std::vector<std::string> reports = split(read_all());
    reports.push_back(format(report));
    if (reports.size() > static_cast<std::size_t>(KEEP))
    {
        // The oldest reports are at the front. With three in the log, the new one makes four, and
        // the range from begin() to end() - 3 holds just the first. The size check above keeps
        // end() - KEEP from reaching before begin().
        reports.erase(reports.begin(), reports.end() - KEEP);
    }
    const FileStatus status = Files::write_text(PATH, join(reports));
    // UNSYNCED counts as written as well as OK; false is left for the other statuses.
    return status == FileStatus::OK || status == FileStatus::UNSYNCED;
}

std::string CrashReport::read_all()
{
    TextRead read = Files::read_text(PATH, READ_CAP_BYTES);
    return read.ok() ? std::move(read.text) : std::string();
}

void CrashReport::clear() { (void)Files::remove(PATH); }

std::vector<std::string> CrashReport::split(std::string_view log)
{
    std::vector<std::string> reports;
    // These are views into the caller's text, so nothing is copied until piece builds a report
    // from them.
    std::vector<std::string_view> lines;
    // Ends the report gathered so far and empties the list for the next. Two headers in a row
    // leave no lines between them, so they add no report.
    const auto flush = [&]()
    {
        if (std::optional<std::string> report = piece(lines))
        {
            reports.push_back(std::move(*report));
        }
        lines.clear();
    };
    while (!log.empty())
    {
        const std::size_t end = log.find('\n');
        const std::string_view line = log.substr(0, end);
        // Without a line break left, the line above took the whole rest, and the empty view ends
        // the loop. A final line break therefore adds no extra line.
        log = end == std::string_view::npos ? std::string_view{} : log.substr(end + 1);
        // Only a line equal to the header cuts; one with other text around it stays content. Text
        // before the first header still becomes a report, with a header put on top.
        if (line == HEADER)
        {
            flush();
        }
        else
        {
            lines.push_back(line);
        }
    }
    // No header follows the last report, so it has to be flushed here or it would be lost.
    flush();
    return reports;
}

std::string CrashReport::join(const std::vector<std::string>& reports)
{
    std::string out;
    for (std::size_t i = 0; i < reports.size(); ++i)
    {
        if (i > 0)
        {
            // Each report from format or split already ends in a line break, so this one makes a
            // blank line between two. split drops blank lines at either end, so repeated writes do
            // not pile them up.
            out += '\n';
        }
        out += reports[i];
    }
    return out;
}

} // namespace razebrook

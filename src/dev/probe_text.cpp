// Formatting, argument reading and report writing for the simulation probes.
#include "dev/probe_text.h"

#include <charconv>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <vector>

namespace razebrook
{

std::string ProbeText::format(const char* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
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
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end || !std::isfinite(value))
    {
        return std::nullopt;
    }
    return value;
}

std::optional<JobRange> ProbeText::jobs(std::string_view text)
{
    const std::size_t first_dash = text.find('-');
    const std::size_t last_dash = text.rfind('-');
    const std::string_view first_text = text.substr(0, first_dash);
    const std::string_view last_text =
        last_dash == std::string_view::npos ? text : text.substr(last_dash + 1U);
    const std::optional<std::int64_t> first = whole(first_text);
    const std::optional<std::int64_t> last = whole(last_text);
    if (!first || !last || *first < 1 || *last < 1)
    {
        return std::nullopt;
    }
    return JobRange{*first, *last};
}

std::string ProbeText::fall_kind(const Building& b)
{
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

bool ProbeText::write_whole(const std::string& path, const std::string& text)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path target(path);
    if (target.has_parent_path())
    {
        fs::create_directories(target.parent_path(), ec);
        if (ec)
        {
            return false;
        }
    }
    fs::path temp = target;
    temp += ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out)
        {
            return false;
        }
        out << text;
        out.flush();
        if (!out)
        {
            return false;
        }
    }
    fs::rename(temp, target, ec);
    if (ec)
    {
        fs::remove(temp, ec);
        return false;
    }
    return true;
}

} // namespace razebrook

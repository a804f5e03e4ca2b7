// Log lines for people and tools: plain lines to standard output, the engine's error log to standard error.
// Tests can capture both through a sink.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace razebrook
{

class Log
{
  public:
    enum class Stream
    {
        OUT,
        ERR
    };
    using Sink = std::function<void(Stream, std::string_view)>;

    // Writes one line to standard output (the line break is added).
    static void info(std::string_view line);
    // Writes one line to the engine's error log on standard error.
    static void error(std::string_view line);
    // Routes every line to `sink` instead of the streams; an empty sink restores them.
    static void set_sink(Sink sink);
};

// printf-style formatting into a std::string.
[[gnu::format(printf, 1, 2)]] std::string format_text(const char* fmt, ...);

} // namespace razebrook

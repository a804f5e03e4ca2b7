// Log lines to standard output and standard error, flushed at once so tools reading a pipe see them in order.
#include "engine/platform/log.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

namespace razebrook
{

namespace
{
// Sends each line to the installed sink or, without one, to a standard stream. The logging calls
// and set_sink share the one static sink held here, so a change counts from the next line on.
Log::Sink& sink()
{
    static Log::Sink instance;
    return instance;
}

void write_line(Log::Stream stream, std::string_view line)
{
    if (sink())
    {
        sink()(stream, line);
        return;
    }
    std::FILE* out = stream == Log::Stream::OUT ? stdout : stderr;
    std::fwrite(line.data(), 1, line.size(), out);
    std::fputc('\n', out);
    std::fflush(out);
}
} // namespace

void Log::info(std::string_view line) { write_line(Stream::OUT, line); }

void Log::error(std::string_view line) { write_line(Stream::ERR, line); }

void Log::set_sink(Sink new_sink) { sink() = std::move(new_sink); }

std::string format_text(const char* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    va_list copy;
    va_copy(copy, args);
    // This pass only measures. It runs on a copy because vsnprintf uses up its va_list and args is
    // needed again below.
    const int needed = std::vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    std::string out;
    // Empty text (0) and a formatting error (negative) both return an empty string.
    if (needed > 0)
    {
        std::vector<char> buffer(static_cast<std::size_t>(needed) + 1U);
        std::vsnprintf(buffer.data(), buffer.size(), fmt, args);
        out.assign(buffer.data(), static_cast<std::size_t>(needed));
    }
    va_end(args);
    return out;
}

} // namespace razebrook

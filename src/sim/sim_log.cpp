// Warnings and programming errors of the simulation, handed to a sink the game installs.
#include "sim/sim_log.h"

#include <cstdio>
#include <utility>

namespace razebrook
{

namespace
{
SimLog::Sink& installed_sink()
{
    static SimLog::Sink sink;
    return sink;
}
} // namespace

SimLog::Sink SimLog::set_sink(Sink sink) { return std::exchange(installed_sink(), std::move(sink)); }

void SimLog::warning(std::string_view line) { _emit(Level::WARNING, line); }

void SimLog::error(std::string_view line) { _emit(Level::ERROR, line); }

void SimLog::_emit(Level level, std::string_view line)
{
    const Sink& sink = installed_sink();
    if (sink)
    {
        sink(level, line);
        return;
    }
    std::fprintf(stderr, "%s: %.*s\n", level == Level::WARNING ? "WARNING" : "ERROR",
                 static_cast<int>(line.size()), line.data());
}

} // namespace razebrook

// Warnings and programming errors of the simulation, handed to a sink the game installs.
// Until one is installed the lines go to standard error, so nothing is ever dropped.
#pragma once

#include <functional>
#include <string_view>

namespace razebrook
{

class SimLog
{
  public:
    enum class Level
    {
        WARNING,
        ERROR,
    };
    using Sink = std::function<void(Level, std::string_view)>;

    // Installs the sink that receives every line; an empty sink restores standard error. Returns the old one.
    static Sink set_sink(Sink sink);
    // One warning line: something unusual that the program handled.
    static void warning(std::string_view line);
    // One programming-error line saying the consequence; the program carries on.
    static void error(std::string_view line);

  private:
    static void _emit(Level level, std::string_view line);
};

} // namespace razebrook

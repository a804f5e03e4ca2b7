// The simulation's log lines reach the installed sink whole, with their level.
#include "sim/sim_log.h"

#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace razebrook
{
namespace
{

// Swaps in a sink that records level and text, sends lines through SimLog and compares what
// arrived.
TEST(SimLog, InstalledSinkReceivesEachLineWithItsLevel)
{
    std::vector<std::pair<SimLog::Level, std::string>> lines;
    SimLog::Sink old = SimLog::set_sink([&](SimLog::Level level, std::string_view line)
                                        { lines.emplace_back(level, line); });
    SimLog::warning("first");
    SimLog::error("second");
    // The lambda refers to the local lines, so the old sink has to return before the test ends.
    // The next warning shows that capturing has stopped.
    SimLog::set_sink(std::move(old));
    SimLog::warning("not captured");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], std::make_pair(SimLog::Level::WARNING, std::string("first")));
    EXPECT_EQ(lines[1], std::make_pair(SimLog::Level::ERROR, std::string("second")));
}

} // namespace
} // namespace razebrook

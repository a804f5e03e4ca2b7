// The shared play loop of the bot tests, probes and benchmarks.
#include "dev/bot_run.h"

namespace razebrook
{

void BotRun::tick(std::string_view policy, SwingYard& yard, BotMemory& mem)
{
    if (yard.building->fallen)
    {
        yard.touch(false);
    }
    else
    {
        YardBot::step(policy, yard, mem);
    }
    yard.advance(STEP);
}

void BotRun::play(std::string_view policy, SwingYard& yard, BotMemory& mem, double most_seconds)
{
    while (!yard.is_cleared && yard.time < most_seconds)
    {
        tick(policy, yard, mem);
    }
}

} // namespace razebrook

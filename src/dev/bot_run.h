// Plays one yard with a bot policy the way every harness does: one policy step and one 1/60 s tick at a
// time while the building stands, the thumb taken away once it has fallen, until the clear or a time limit.
#pragma once

#include "dev/yard_bot.h"
#include "sim/swing_yard.h"

#include <cstdint>
#include <string_view>

namespace razebrook
{

class BotRun
{
  public:
    static constexpr double STEP = 1.0 / 60.0;    // s, one play tick
    static constexpr double MOST_SECONDS = 300.0; // s of yard time

    // One tick: a policy step while the building stands (the thumb taken away after the fall), then advance.
    static void tick(std::string_view policy, SwingYard& yard, BotMemory& mem);
    // Ticks until the yard is cleared or its clock reaches most_seconds.
    static void play(std::string_view policy, SwingYard& yard, BotMemory& mem,
                     double most_seconds = MOST_SECONDS);
};

} // namespace razebrook

// The root's companion for developer runs: the bot thumb that the command-line driver turns into screen
// touches, and the heartbeat's named values.
#pragma once

#include "dev/dev_seam.h"
#include "dev/yard_bot.h"

#include <string_view>

namespace razebrook
{

class Main;
class SwingYard;

class MainDev
{
  public:
    static constexpr int DEV_GUARD_STEPS = 1200; // frames any wait of a developer recipe may take
    static constexpr int LOOP_JOB = 35;          // the collapse loop's job, the last campaign job
    static constexpr double T_SNAP = 100.0;      // the heartbeat's time is snapped to 1/100 s
    static constexpr double DEG_SNAP = 10.0;     // and its angles to 1/10 degree

    explicit MainDev(Main& root) : m(root) {}

    // Where a bot's thumb should be this tick, in viewport pixels: where a player's thumb lands, moved by the
    // policy's wanted offset; the infinite point for the thumb up. A name outside the policies is reported
    // once and always answered with the thumb up. Asking never changes the yard.
    [[nodiscard]] Vec2 bot_touch_pixels(std::string_view policy, BotMemory& mem, Vec2 size);
    // {} without a yard; else t, theta, slew, swings and down.
    [[nodiscard]] Heartbeat dev_heartbeat() const;

    [[nodiscard]] SwingYard* yard() const;

    Main& m;
};

} // namespace razebrook

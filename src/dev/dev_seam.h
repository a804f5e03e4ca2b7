// The developer seam: what the command-line driver asks of the game, one interface per method. The driver
// never names a game class; it walks the scene tree for the first node that implements each one.
#pragma once

#include "dev/yard_bot.h"
#include "sim/mechanics/vec.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace razebrook
{

// A developer state by name, with a line for people saying what the shot shows.
struct DevState
{
    std::string name;
    std::string description;

    bool operator==(const DevState&) const = default;
};
using DevStates = std::vector<DevState>;

// One named value of a heartbeat, in the order the game gives them.
struct HeartbeatEntry
{
    std::string key;
    std::variant<std::int64_t, double> value;

    bool operator==(const HeartbeatEntry&) const = default;
};
using Heartbeat = std::vector<HeartbeatEntry>;

// The bot: the node that has this is the one a policy drives. The answer is a relative drag in viewport
// pixels.
class BotDragPixelsSeam
{
  public:
    virtual ~BotDragPixelsSeam() = default;
    [[nodiscard]] virtual Vec2 bot_drag_pixels(std::string_view policy, BotMemory& mem,
                                               double span) const = 0;
};

// Whether a bot may hold the thumb now; false lifts it.
class BotCanDriveSeam
{
  public:
    virtual ~BotCanDriveSeam() = default;
    [[nodiscard]] virtual bool bot_can_drive() const = 0;
};

// Where a bot's thumb should be this tick, in viewport pixels; a non-finite point is the thumb up. `size` is
// the viewport's size in pixels.
class BotTouchPixelsSeam
{
  public:
    virtual ~BotTouchPixelsSeam() = default;
    [[nodiscard]] virtual Vec2 bot_touch_pixels(std::string_view policy, BotMemory& mem, Vec2 size) = 0;
};

// Builds a named developer state; false when the name is unknown or the state could not be built.
class DevSeekSeam
{
  public:
    virtual ~DevSeekSeam() = default;
    virtual bool dev_seek(std::string_view name) = 0;
};

// The developer states the game knows, in its own order.
class DevStatesSeam
{
  public:
    virtual ~DevStatesSeam() = default;
    [[nodiscard]] virtual DevStates dev_states() const = 0;
};

// The named values a heartbeat line prints.
class DevHeartbeatSeam
{
  public:
    virtual ~DevHeartbeatSeam() = default;
    [[nodiscard]] virtual Heartbeat dev_heartbeat() const = 0;
};

} // namespace razebrook

// The command-line driver: a plain node under the tree's root that, from the run's user arguments, records
// the run's touches to a file, replays such a file as device input, lets the game's bot policy hold the
// thumb, seeks a developer state once and prints heartbeat lines. It knows the game only through the
// developer seam, found on the first node of the tree that implements each method, and through the input
// events it pushes.
#pragma once

#include "dev/dev_seam.h"
#include "dev/replay_recording.h"
#include "engine/input/input_event.h"
#include "engine/tree/node.h"
#include "engine/tree/node_id.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace razebrook
{

// The driver's user arguments. Each is tested against its prefix in this order, and a later argument of the
// same kind wins; the bare words match only whole. An empty value asks for nothing of its kind.
struct DriverArgs
{
    static constexpr std::string_view REPLAY = "replay=";
    static constexpr std::string_view RECORD = "record=";
    static constexpr std::string_view RECORD_WORD = "record";
    static constexpr std::string_view POLICY = "policy=";
    static constexpr std::string_view STATE = "state=";
    static constexpr std::string_view BEAT = "beat=";
    static constexpr std::string_view BEAT_WORD = "beat";
    static constexpr std::string_view TOUCH_WORD = "touch";
    // Where a bare "record" writes: the player's own folder unless a folder was given.
    static constexpr std::string_view RECORD_FILE = "user://replay.json";
    static constexpr std::int64_t BEAT_FRAMES = 30; // the period of a bare "beat"

    std::string replay;    // path of the recording to replay; empty for none
    std::string record;    // path to record to; empty for none
    std::string policy;    // the bot policy's name; empty for none
    std::string state;     // the developer state's name; empty for none
    std::int64_t beat = 0; // heartbeat period in physics frames; 0 for none
    bool touch = false;    // the mouse acts as a touch screen

    [[nodiscard]] static DriverArgs read(const std::vector<std::string>& args);
    // "beat=" junk, or a number below 1, is 1; a number too large for the period saturates.
    [[nodiscard]] static std::int64_t beat_period(std::string_view text);
    // Whether the driver's step has anything to do: a replay, a policy, a state or a heartbeat.
    [[nodiscard]] bool steps() const
    {
        return !replay.empty() || !policy.empty() || !state.empty() || beat > 0;
    }

    bool operator==(const DriverArgs&) const = default;
};

class ReplayPlayer : public Node
{
  public:
    static constexpr int TOUCH_FINGER = 1;           // the bot's thumb
    static constexpr int DRAG_FINGER = 0;            // a bot's relative drag
    static constexpr double MAX_DRAG_PIXELS = 54.0;  // bound of a relative drag on each axis
    static constexpr double MIN_DRAG_PIXELS = 0.001; // a shorter relative drag pushes nothing
    static constexpr double DEAD_BAND_PX = 0.5;      // a bot thumb moving this little pushes nothing
    static constexpr double DRAG_AT_HEIGHT = 0.8;    // share of the height where a relative drag is pushed
    static constexpr std::uint64_t FIRST_DRIVEN_FRAME = 3; // input is pushed from this physics frame on

    // The arguments are the run's user arguments (the engine's by default).
    ReplayPlayer();
    explicit ReplayPlayer(std::vector<std::string> args);

    [[nodiscard]] const DriverArgs& args() const { return _args; }
    // A recording holds at least one event and is being pushed (or would be, were a policy not driving).
    [[nodiscard]] bool replaying() const { return _replaying; }
    // The touches recorded so far.
    [[nodiscard]] const std::vector<ReplayEvent>& recorded() const { return _recorded; }
    [[nodiscard]] bool thumb_down() const { return _down; }

    // A heartbeat value as its line prints it: whole numbers plain, reals in their shortest round-trip form.
    [[nodiscard]] static std::string value_text(const HeartbeatEntry& entry);
    // The path a "replay=" or "record=" names, when it lies in the project or user folder: a scheme path as
    // given, a relative one inside the project folder. An absolute path is the host's and is refused.
    [[nodiscard]] static bool inside_the_folders(std::string_view path);

  protected:
    void on_ready() override;
    void on_exit_tree() override;
    void physics_process(double dt) override;
    void input_hook(InputEvent& event) override;

  private:
    void _load_replay();
    // false when the step is to go no further this frame.
    bool _seek(std::uint64_t frame);
    [[nodiscard]] std::string _known_states(Node* game) const;
    void _heartbeat(std::uint64_t frame);
    void _drive();
    void _push_replay(std::uint64_t frame);
    void _lift();
    void _write_recording();
    [[nodiscard]] bool _recording() const;

    DriverArgs _args;
    bool _record_refused = false;

    ReplayRecording _replay;
    std::size_t _next = 0;
    bool _replaying = false;

    std::vector<ReplayEvent> _recorded;
    bool _written = false;

    BotMemory _mem; // the policy's memory for the whole run
    NodeHandle<Node> _bot;
    bool _bot_reported = false;
    bool _down = false;
    Vec2 _last;

    bool _seek_done = false;

    NodeHandle<Node> _beat_node;
    bool _beat_started = false;
    bool _beat_none = false;
};

} // namespace razebrook

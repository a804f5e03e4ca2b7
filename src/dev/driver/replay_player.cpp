// The driver's arguments, its fixed-rate step (seek, heartbeat, policy, replay), the recording it keeps of
// the touches that reach it, and the file it writes when the run ends.
#include "dev/driver/replay_player.h"

#include "engine/platform/files.h"
#include "engine/platform/log.h"
#include "engine/platform/os.h"
#include "engine/tree/scene_tree.h"
#include "engine/tree/viewport.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace razebrook
{

namespace
{

// The first node of the tree, walking from its root, that implements T; a kept node is asked first.
template <typename T> T* seam_of(const Node& from, NodeHandle<Node>& kept)
{
    // The kept node wins for as long as the handle yields it, so an implementer that later appears
    // earlier in the tree does not take over. A handle that yields null, or a node that lacks T,
    // leads to a fresh walk.
    if (Node* held = kept.get())
    {
        if (T* seam = dynamic_cast<T*>(held))
        {
            return seam;
        }
    }
    SceneTree* tree = from.tree();
    if (tree == nullptr)
    {
        return nullptr;
    }
    Node* found = nullptr;
    tree->root()->walk(
        [&found](Node& node)
        {
            if (dynamic_cast<T*>(&node) != nullptr)
            {
                found = &node;
            }
            return found == nullptr;
        });
    // A null result is stored too, which clears a stale handle. A seam that is missing therefore
    // costs one walk on each call until the caller stops asking.
    kept = NodeHandle<Node>(found);
    return found != nullptr ? dynamic_cast<T*>(found) : nullptr;
}

glm::vec2 pixels(Vec2 v) { return {static_cast<float>(v.x), static_cast<float>(v.y)}; }

// A drag axis held to the bound; a game answering no number moves nothing on that axis.
double bounded(double v)
{
    // NaN is tested first because its comparisons are false and std::clamp would hand it back.
    // Infinities do become the bound: 80 and +inf both give 54, and -80 gives -54.
    return std::isnan(v) ? 0.0 : std::clamp(v, -ReplayPlayer::MAX_DRAG_PIXELS, ReplayPlayer::MAX_DRAG_PIXELS);
}

long long frame_number(std::uint64_t frame) { return static_cast<long long>(frame); }

} // namespace

// [SECTION] Arguments

std::int64_t DriverArgs::beat_period(std::string_view text)
{
    std::int64_t n = 0;
    const char* end = text.data() + text.size();
    const auto [at, ec] = std::from_chars(text.data(), end, n);
    // An overflowing number still counts as a number if it fills the whole text: twenty nines give
    // the largest period, and the same with a minus gives 1. With junk behind it the case falls
    // through to the next test, which answers 1 as well.
    if (ec == std::errc::result_out_of_range && at == end)
    {
        return text.starts_with('-') ? 1 : std::numeric_limits<std::int64_t>::max();
    }
    // from_chars takes no leading space or plus sign and stops at the first foreign character, so
    // " 5", "+5" and "30x" all end as 1.
    if (ec != std::errc() || at != end || text.empty())
    {
        return 1;
    }
    return std::max<std::int64_t>(n, 1);
}

DriverArgs DriverArgs::read(const std::vector<std::string>& args)
{
    DriverArgs out;
    for (const std::string& a : args)
    {
        const std::string_view arg(a);
        if (arg.starts_with(REPLAY))
        {
            out.replay = a.substr(REPLAY.size());
        }
        else if (arg.starts_with(RECORD))
        {
            // An empty value overwrites as well, so "record=a.json" followed by "record=" leaves
            // recording off.
            out.record = a.substr(RECORD.size());
        }
        else if (arg == RECORD_WORD)
        {
            out.record = std::string(RECORD_FILE);
        }
        else if (arg.starts_with(POLICY))
        {
            out.policy = a.substr(POLICY.size());
        }
        else if (arg.starts_with(STATE))
        {
            out.state = a.substr(STATE.size());
        }
        else if (arg.starts_with(BEAT))
        {
            out.beat = beat_period(arg.substr(BEAT.size()));
        }
        else if (arg == BEAT_WORD)
        {
            out.beat = BEAT_FRAMES;
        }
        else if (arg == TOUCH_WORD)
        {
            out.touch = true;
        }
    }
    return out;
}

// [SECTION] The node

ReplayPlayer::ReplayPlayer() : ReplayPlayer(Os::user_args()) {}

ReplayPlayer::ReplayPlayer(std::vector<std::string> args)
    : Node("ReplayPlayer"), _args(DriverArgs::read(args))
{
}

bool ReplayPlayer::inside_the_folders(std::string_view path)
{
    if (path.starts_with(Files::PROJECT_SCHEME) || path.starts_with(Files::USER_SCHEME))
    {
        return true;
    }
    return !std::filesystem::path(std::string(path)).is_absolute();
}

std::string ReplayPlayer::value_text(const HeartbeatEntry& entry)
{
    if (const auto* whole = std::get_if<std::int64_t>(&entry.value))
    {
        return std::to_string(*whole);
    }
    // Adding zero folds -0 into 0, so a value that settles at nought always prints the same.
    const double real = std::get<double>(entry.value) + 0.0;
    char text[64];
    // The shortest form drops a needless fraction: 0.1 prints as "0.1", and a real 2.0 prints as
    // "2", just like the whole number.
    const auto [end, ec] = std::to_chars(text, text + sizeof(text), real);
    return ec == std::errc() ? std::string(text, end) : std::string("nan");
}

void ReplayPlayer::on_ready()
{
    if (_args.touch && tree() != nullptr)
    {
        tree()->set_emulate_touch_from_mouse(true);
    }
    if (!_args.replay.empty())
    {
        _load_replay();
    }
    // The path is checked at the start, so an unusable one is reported before the run and not
    // after its touches are gathered. _record_refused then keeps _recording() false, and nothing
    // is collected or written.
    if (!_args.record.empty())
    {
        if (!inside_the_folders(_args.record))
        {
            Log::error(format_text("ReplayPlayer: %s is outside the project and user folders",
                                   _args.record.c_str()));
            _record_refused = true;
        }
        else if (!Files::resolve(_args.record))
        {
            Log::error(format_text("ReplayPlayer: cannot write %s", _args.record.c_str()));
            _record_refused = true;
        }
    }
}

// Every early return leaves _replaying false, so the run goes on without a replay and a recording
// that was asked for still works.
void ReplayPlayer::_load_replay()
{
    const std::string& path = _args.replay;
    if (!inside_the_folders(path))
    {
        Log::error(format_text("ReplayPlayer: %s is outside the project and user folders", path.c_str()));
        return;
    }
    const TextRead read = Files::read_text(path);
    if (!read.ok())
    {
        Log::error(format_text("ReplayPlayer: cannot open %s", path.c_str()));
        return;
    }
    _replay = ReplayRecording::read(read.text);
    if (!_replay.array)
    {
        Log::error(format_text("ReplayPlayer: %s is not a JSON array", path.c_str()));
        return;
    }
    // A valid array without a usable event counts as no replay: it logs 0 events and leaves
    // recording possible.
    _replaying = !_replay.events.empty();
    Log::info(format_text("ReplayPlayer: %d events from %s", static_cast<int>(_replay.events.size()),
                          path.c_str()));
    if (_replay.skipped > 0)
    {
        Log::info(format_text("ReplayPlayer: %d entries of %s skipped", _replay.skipped, path.c_str()));
    }
}

// A loaded replay turns recording off, so replayed touches are not recorded a second time. With
// both "replay=" and "record=" given, a file is written only if the replay failed to load or held
// no events.
bool ReplayPlayer::_recording() const { return !_args.record.empty() && !_record_refused && !_replaying; }

void ReplayPlayer::on_exit_tree() { _write_recording(); }

void ReplayPlayer::_write_recording()
{
    // With nothing recorded the file is not opened, so a recording already at that path survives a
    // run without touches.
    if (_written || !_recording() || _recorded.empty())
    {
        return;
    }
    // Set before the attempt, so leaving the tree again neither writes a second time nor retries a
    // failed write.
    _written = true;
    if (Files::write_text(_args.record, ReplayRecording::write(_recorded)) != FileStatus::OK)
    {
        Log::error(format_text("ReplayPlayer: cannot write %s", _args.record.c_str()));
        return;
    }
    Log::info(format_text("ReplayPlayer: wrote %d events to %s", static_cast<int>(_recorded.size()),
                          _args.record.c_str()));
}

void ReplayPlayer::input_hook(InputEvent& event)
{
    if (!_recording() || !event.is_touch() || tree() == nullptr)
    {
        return;
    }
    const Viewport* vp = viewport();
    const float scale = vp != nullptr ? vp->final_scale() : 1.0F;
    // The position and the movement are converted from canvas units here because _push_replay
    // hands the stored numbers to push_input without any conversion. The movement is a difference,
    // so it takes only the scale and no offset.
    const glm::vec2 at = vp != nullptr ? vp->from_canvas(event.canvas_position) : event.canvas_position;
    const glm::vec2 moved = event.relative * scale;
    ReplayEvent e;
    // Stamped with the same physics frame counter that _push_replay compares against.
    e.f = static_cast<std::int64_t>(tree()->physics_frames());
    e.drag = event.kind == InputKind::DRAG;
    e.i = event.index;
    e.x = static_cast<double>(at.x);
    e.y = static_cast<double>(at.y);
    if (e.drag)
    {
        e.rx = static_cast<double>(moved.x);
        e.ry = static_cast<double>(moved.y);
    }
    else
    {
        e.p = event.pressed;
    }
    _recorded.push_back(e);
}

// [SECTION] The step

void ReplayPlayer::physics_process(double /*dt*/)
{
    // A run with only "record" or "touch" stops here. Recording works from input_hook and needs no
    // step.
    if (!_args.steps() || tree() == nullptr)
    {
        return;
    }
    const std::uint64_t frame = tree()->physics_frames();
    // The seek comes first, so that no heartbeat, bot move or replayed event precedes the asked
    // state. While _seek returns false the rest of the step waits.
    if (!_args.state.empty() && !_seek_done && !_seek(frame))
    {
        return;
    }
    // The beat follows multiples of the frame counter, not the time since the first beat: a period
    // of 30 prints on frames 30, 60, 90. It stands before the driven-frame test, so it may print
    // before any input is pushed.
    if (_args.beat > 0 && frame % static_cast<std::uint64_t>(_args.beat) == 0)
    {
        _heartbeat(frame);
    }
    if (frame < FIRST_DRIVEN_FRAME)
    {
        return;
    }
    // A policy shuts out the replay altogether; _next then stays at 0 even though replaying() may
    // be true.
    if (!_args.policy.empty())
    {
        _drive();
        return;
    }
    if (_replaying)
    {
        _push_replay(frame);
    }
}

bool ReplayPlayer::_seek(std::uint64_t frame)
{
    NodeHandle<Node> kept;
    DevSeekSeam* game = seam_of<DevSeekSeam>(*this, kept);
    if (game == nullptr)
    {
        // A game node may still be missing on the first frames, so frames 0 to 2 only wait. From
        // frame 3 on its absence is final and ends the run with exit code 1.
        if (frame < FIRST_DRIVEN_FRAME)
        {
            return false;
        }
        _seek_done = true;
        Log::error(format_text("ReplayPlayer: state=%s was asked for, but nothing in the scene implements "
                               "dev_seek(name). See src/game/main for the contract.",
                               _args.state.c_str()));
        tree()->quit(1);
        return false;
    }
    // Set before the game is asked, so a state is sought once, whether it is accepted or refused.
    _seek_done = true;
    if (!game->dev_seek(_args.state))
    {
        Log::error(format_text("ReplayPlayer: the game refused state=%s. Known states: %s.",
                               _args.state.c_str(), _known_states(kept.get()).c_str()));
        tree()->quit(1);
        return false;
    }
    Log::info(format_text("ReplayPlayer: sought state '%s' on physics frame %lld", _args.state.c_str(),
                          frame_number(frame)));
    return true;
}

std::string ReplayPlayer::_known_states(Node* game) const
{
    // The listing is optional and is looked for only on the node that refused the seek, not
    // elsewhere in the tree.
    const auto* listing = dynamic_cast<const DevStatesSeam*>(game);
    if (listing == nullptr)
    {
        return "the game publishes no dev_states()";
    }
    const DevStates states = listing->dev_states();
    if (states.empty())
    {
        return "the game's dev_states() is empty";
    }
    std::string names;
    for (const DevState& s : states)
    {
        names += (names.empty() ? "" : ", ") + s.name;
    }
    return names;
}

void ReplayPlayer::_heartbeat(std::uint64_t frame)
{
    if (_beat_none)
    {
        return;
    }
    const DevHeartbeatSeam* game = seam_of<DevHeartbeatSeam>(*this, _beat_node);
    if (game == nullptr)
    {
        // Before frame 3 a missing seam is passed over in silence. Later it is reported once, and
        // _beat_none stops the search for the rest of the run, even if an implementer appears
        // afterwards.
        if (frame >= FIRST_DRIVEN_FRAME)
        {
            _beat_none = true;
            Log::info(
                "DEVBEAT none - nothing in the scene implements dev_heartbeat(), so this run can only be "
                "checked for liveness. See src/game/main.");
        }
        return;
    }
    if (!_beat_started)
    {
        _beat_started = true;
        Log::info(format_text("ReplayPlayer: heartbeat from dev_heartbeat() every %lld physics frames",
                              static_cast<long long>(_args.beat)));
    }
    std::string values;
    for (const HeartbeatEntry& entry : game->dev_heartbeat())
    {
        values += (values.empty() ? "" : " ") + entry.key + "=" + value_text(entry);
    }
    Log::info(format_text("DEVBEAT f=%lld %s", frame_number(frame), values.c_str()));
}

void ReplayPlayer::_drive()
{
    const BotDragPixelsSeam* bot = seam_of<BotDragPixelsSeam>(*this, _bot);
    if (bot == nullptr)
    {
        // Only the message is limited to once. The search is repeated on every driven frame, so a
        // bot that joins the tree later is still picked up.
        if (!_bot_reported)
        {
            _bot_reported = true;
            Log::error(
                format_text("ReplayPlayer: policy=%s was asked for, but nothing in the scene implements "
                            "bot_drag_pixels(policy, mem, span). See src/game/main for the contract.",
                            _args.policy.c_str()));
        }
        return;
    }
    Node* node = _bot.get();
    // The optional seams are asked of the same node that answers the drag. When it may not drive,
    // a held thumb is lifted, so the game is not left with a touch that nobody moves.
    if (const auto* can = dynamic_cast<const BotCanDriveSeam*>(node); can != nullptr && !can->bot_can_drive())
    {
        _lift();
        return;
    }
    Viewport* vp = viewport();
    if (vp == nullptr)
    {
        return;
    }
    const Vec2 size{static_cast<double>(vp->size().x), static_cast<double>(vp->size().y)};
    const double span = size.x;
    if (span <= 0.0)
    {
        return;
    }
    const Vec2 drag = bot->bot_drag_pixels(_args.policy, _mem, span);
    // The length is tested before the axes are bounded, and each axis is bounded by itself: (80,
    // -3) is pushed as (54, -3). A NaN beside a finite value makes the length NaN, the test false,
    // and no drag is pushed.
    if (std::hypot(drag.x, drag.y) >= MIN_DRAG_PIXELS)
    {
        vp->push_input(InputEvent::drag(DRAG_FINGER, pixels({span * 0.5, DRAG_AT_HEIGHT * size.y}),
                                        pixels({bounded(drag.x), bounded(drag.y)})));
    }
    auto* thumb = dynamic_cast<BotTouchPixelsSeam*>(node);
    if (thumb == nullptr)
    {
        return;
    }
    const Vec2 at = thumb->bot_touch_pixels(_args.policy, _mem, size);
    // A point with a coordinate that is not finite is how the game says that the thumb should be
    // up.
    const bool wanted = std::isfinite(at.x) && std::isfinite(at.y);
    if (wanted && _down)
    {
        const Vec2 moved{at.x - _last.x, at.y - _last.y};
        // _last moves only when a drag is pushed, so slow movement adds up: at 0.3 px a frame the
        // first step is held back and the second, now 0.6 px from _last, is sent whole.
        if (std::hypot(moved.x, moved.y) > DEAD_BAND_PX)
        {
            vp->push_input(InputEvent::drag(TOUCH_FINGER, pixels(at), pixels(moved)));
            _last = at;
        }
        return;
    }
    // The case of both true has returned above, so equality here means that the thumb is up and
    // should stay up.
    if (wanted == _down)
    {
        return;
    }
    if (wanted)
    {
        vp->push_input(InputEvent::touch(TOUCH_FINGER, pixels(at), true));
        _down = true;
        _last = at;
        return;
    }
    _lift();
}

// The release is pushed at _last, the last point the game was told of, because the bot may have no
// finite point to offer by now. Calling it with the thumb already up does nothing.
void ReplayPlayer::_lift()
{
    if (!_down)
    {
        return;
    }
    _down = false;
    if (Viewport* vp = viewport())
    {
        vp->push_input(InputEvent::touch(TOUCH_FINGER, pixels(_last), false));
    }
}

void ReplayPlayer::_push_replay(std::uint64_t frame)
{
    Viewport* vp = viewport();
    // Events go out in file order and the loop stops at the first that is not due. With frames 1,
    // 2, 3 and 5 recorded, frame 3 pushes the first three and frame 5 the last. An event stored
    // behind a later one waits for it.
    while (vp != nullptr && _next < _replay.events.size() &&
           _replay.events[_next].f <= static_cast<std::int64_t>(frame))
    {
        const ReplayEvent& e = _replay.events[_next++];
        const glm::vec2 at = pixels({e.x, e.y});
        vp->push_input(e.drag ? InputEvent::drag(e.i, at, pixels({e.rx, e.ry}))
                              : InputEvent::touch(e.i, at, e.p));
    }
}

} // namespace razebrook

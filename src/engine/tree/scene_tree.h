// The scene tree and its main loop. One frame: posted callbacks, the close request, input, physics steps
// at 60 Hz (physics callbacks, physics timers and tweens, input pushed during the step), process callbacks
// in tree order, timers and tweens, deferred calls, deferred frees, then a pending main-scene change.
#pragma once

#include "engine/tree/node.h"
#include "engine/tree/notification.h"
#include "engine/tree/scene_timer.h"
#include "engine/tree/tween.h"
#include "engine/tree/viewport.h"
#include "sim/mechanics/signal.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string_view>
#include <vector>

namespace razebrook
{

class SceneTree
{
  public:
    static constexpr double PHYSICS_HZ = 60.0;
    static constexpr double PHYSICS_STEP_S = 1.0 / PHYSICS_HZ;
    // A long stall runs at most this many physics steps in one frame and drops the rest.
    static constexpr int MAX_PHYSICS_STEPS_PER_FRAME = 8;
    // Deferred calls that keep deferring more calls stop after this many rounds in one frame.
    static constexpr int MAX_DEFERRED_ROUNDS = 64;

    using SceneFactory = std::function<std::unique_ptr<Node>()>;

    SceneTree();
    ~SceneTree();
    SceneTree(const SceneTree&) = delete;
    SceneTree& operator=(const SceneTree&) = delete;

    // The tree that ran the latest frame (or was made last); nullptr when none exists.
    [[nodiscard]] static SceneTree* current();

    // The window's viewport, named "root"; it is in the tree from the start.
    [[nodiscard]] Viewport* root() const { return _root.get(); }

    // --- the loop --------------------------------------------------------------------------------------
    // Fixed-step mode: every frame lasts exactly 1/60 s and runs exactly one physics step.
    void set_fixed_step(bool fixed) { _fixed_step = fixed; }
    [[nodiscard]] bool fixed_step() const { return _fixed_step; }
    // Runs one frame of `frame_dt` seconds (ignored in fixed-step mode).
    void iterate(double frame_dt);
    [[nodiscard]] std::uint64_t frame_count() const { return _frames; }
    // Physics steps since start: 0 during the first step.
    [[nodiscard]] std::uint64_t physics_frames() const { return _physics_frames; }
    [[nodiscard]] double last_frame_delta() const { return _last_dt; }
    // Frames per second over the last whole second of monotonic time (0 before the first second).
    [[nodiscard]] double frames_per_second() const { return _fps; }
    // The cap the platform loop keeps to outside fixed-step mode; 0 for none.
    void set_max_fps(int fps) { _max_fps = fps; }
    [[nodiscard]] int max_fps() const { return _max_fps; }

    // --- pause -----------------------------------------------------------------------------------------
    void set_paused(bool paused) { _paused = paused; }
    [[nodiscard]] bool is_paused() const { return _paused; }

    // --- deferred work ---------------------------------------------------------------------------------
    // Runs `call` after this frame's process callbacks and timers, before the deferred frees.
    void call_deferred(std::function<void()> call);
    // The same, skipped when `owner` is freed before then.
    void call_deferred(Node* owner, std::function<void()> call);
    // Used by Node::queue_free.
    void queue_delete(Node* node);
    // Thread-safe: posts a callback to run at the start of the next frame on the main loop.
    void post(std::function<void()> call);

    // --- timers and tweens -----------------------------------------------------------------------------
    std::shared_ptr<SceneTimer> create_timer(Node* owner, double seconds, std::function<void()> on_timeout,
                                             bool physics = false);
    std::shared_ptr<Tween> create_tween(Node* owner, bool physics = false);
    [[nodiscard]] std::size_t timer_count() const { return _timers.size(); }
    [[nodiscard]] std::size_t tween_count() const { return _tweens.size(); }

    // --- main scene ------------------------------------------------------------------------------------
    // Makes the main scene now and puts it under the root, after the nodes already there.
    Node* change_main_scene_now(SceneFactory factory);
    // Replaces the main scene at the end of this frame; the new one takes the old one's place among the
    // root's children, so nodes placed under the root keep their order.
    void change_main_scene(SceneFactory factory);
    // Makes the main scene afresh from its factory at the end of this frame.
    void reload_main_scene();
    [[nodiscard]] Node* main_scene() const { return _main.get(); }

    // --- quitting and notifications --------------------------------------------------------------------
    // Ends the run after this frame with `code`; the exit callbacks run when the tree finishes.
    void quit(int code = 0);
    [[nodiscard]] bool quit_requested() const { return _quit; }
    [[nodiscard]] int exit_code() const { return _exit_code; }
    // Takes every node out of the tree (exit callbacks run) and frees them; idempotent.
    void finish();
    [[nodiscard]] bool finished() const { return _finished; }
    // Tells every node in the tree, in tree order.
    void notify(Notification what);
    // A close request arrives at the start of the next frame; with auto-accept on, the run then quits with 0.
    void request_close() { _close_requested = true; }
    void set_auto_accept_quit(bool accept) { _auto_accept_quit = accept; }

    // --- groups ----------------------------------------------------------------------------------------
    // Members of `group` inside the tree, in tree order.
    [[nodiscard]] std::vector<Node*> nodes_in_group(std::string_view group) const;
    [[nodiscard]] Node* first_in_group(std::string_view group) const;
    // Calls `call` on every member, on a snapshot: a member freed by an earlier call is skipped.
    void call_group(std::string_view group, const std::function<void(Node&)>& call);

    // --- input settings --------------------------------------------------------------------------------
    void set_emulate_touch_from_mouse(bool on) { _touch_from_mouse = on; }
    [[nodiscard]] bool emulate_touch_from_mouse() const { return _touch_from_mouse; }
    void set_emulate_mouse_from_touch(bool on) { _mouse_from_touch = on; }
    [[nodiscard]] bool emulate_mouse_from_touch() const { return _mouse_from_touch; }
    // Escape that nothing handled becomes the back request (desktop); on by default.
    void set_escape_is_back(bool on) { _escape_is_back = on; }
    [[nodiscard]] bool escape_is_back() const { return _escape_is_back; }

    // Every node that enters the tree, after its enter callback; every node that left it.
    Signal<Node*> node_added;
    Signal<Node*> node_removed;

  private:
    [[nodiscard]] std::vector<NodeHandle<Node>> tree_order() const;
    void flush_all_input();
    void physics_step();
    void step_timers_and_tweens(bool physics, double dt);
    void run_deferred_calls();
    void run_deferred_frees();
    void apply_scene_change();
    void update_fps();

    struct Deferred
    {
        bool bound = false;
        NodeHandle<Node> owner;
        std::function<void()> call;
    };

    std::unique_ptr<Viewport> _root;
    bool _fixed_step = false;
    bool _paused = false;
    bool _quit = false;
    bool _finished = false;
    bool _close_requested = false;
    bool _auto_accept_quit = true;
    bool _touch_from_mouse = false;
    bool _mouse_from_touch = true;
    bool _escape_is_back = true;
    int _exit_code = 0;
    int _max_fps = 0;
    double _physics_accum = 0.0;
    double _last_dt = 0.0;
    std::uint64_t _frames = 0;
    std::uint64_t _physics_frames = 0;
    double _fps = 0.0;
    std::int64_t _fps_window_start_us = -1;
    std::uint64_t _fps_window_frames = 0;
    std::vector<Deferred> _deferred;
    std::vector<NodeHandle<Node>> _delete_queue;
    std::vector<std::shared_ptr<SceneTimer>> _timers;
    std::vector<std::shared_ptr<Tween>> _tweens;
    NodeHandle<Node> _main;
    SceneFactory _main_factory;
    SceneFactory _pending_factory;
    bool _scene_change_pending = false;
    std::mutex _post_mutex;
    std::vector<std::function<void()>> _posted;
};

} // namespace razebrook

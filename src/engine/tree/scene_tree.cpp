// The main loop's frame, pause, deferred calls and frees, main-scene changes, quitting and groups.
#include "engine/tree/scene_tree.h"

#include "engine/platform/log.h"

#include <algorithm>
#include <chrono>

namespace razebrook
{

namespace
{
// Drives a tree of nodes one frame at a time and owns the work queued between frames. A frame runs
// posted calls, a close request, input, physics steps, node processing, timers and tweens, then
// deferred calls, frees and a scene change, in that order. Callbacks may change the tree at nearly
// every stage, so loops that call into nodes collect handles first and check each one again just
// before using it. Once finish has run, frames and scene changes do nothing.
SceneTree*& current_tree()
{
    static SceneTree* instance = nullptr;
    return instance;
}

std::int64_t monotonic_us()
{
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
} // namespace

// The current tree is set before the root enters, so code reached from the enter and ready steps
// can already find it through current().
SceneTree::SceneTree() : _root(std::make_unique<Viewport>("root"))
{
    current_tree() = this;
    _root->set_process_mode(ProcessMode::PAUSABLE);
    _root->propagate_enter(this);
    _root->propagate_ready();
}

// Nodes are torn down while current() still answers with this tree. The pointer is cleared only if
// it is still this one, since another tree may have become current since.
SceneTree::~SceneTree()
{
    finish();
    _root.reset();
    if (current_tree() == this)
    {
        current_tree() = nullptr;
    }
}

SceneTree* SceneTree::current() { return current_tree(); }

// [SECTION] The frame

std::vector<NodeHandle<Node>> SceneTree::tree_order() const
{
    std::vector<NodeHandle<Node>> order;
    if (_root && _root->is_inside_tree())
    {
        _root->walk(
            [&order](Node& n)
            {
                order.emplace_back(&n);
                return true;
            });
    }
    return order;
}

void SceneTree::iterate(double frame_dt)
{
    // Quitting only sets a flag, so a frame that has begun runs to its end; finish is what turns
    // later calls into no-ops.
    if (_finished)
    {
        return;
    }
    current_tree() = this;
    const double dt = _fixed_step ? PHYSICS_STEP_S : std::max(frame_dt, 0.0);
    _last_dt = dt;

    std::vector<std::function<void()>> posted;
    {
        // The lock covers only the swap. The calls run without it, so one of them may call post()
        // without deadlocking, and what it posts runs next frame.
        std::lock_guard<std::mutex> lock(_post_mutex);
        posted.swap(_posted);
    }
    for (auto& call : posted)
    {
        call();
    }
    if (_close_requested)
    {
        _close_requested = false;
        // Nodes hear of the request before the automatic quit. As quit keeps the first code it is
        // given, a node that quits with its own code here wins over the 0 below.
        notify(Notification::CLOSE_REQUEST);
        if (_auto_accept_quit)
        {
            quit(0);
        }
    }

    flush_all_input();

    // Fixed-step mode runs exactly one physics step per frame. Otherwise real time accumulates and
    // whole steps are taken from it: with an empty accumulator, a 0.04 s frame gives 2 steps of
    // 1/60 s and carries about 0.0067 s over.
    int steps = 1;
    if (!_fixed_step)
    {
        _physics_accum += dt;
        steps = static_cast<int>(_physics_accum / PHYSICS_STEP_S);
        _physics_accum -= static_cast<double>(steps) * PHYSICS_STEP_S;
        if (steps > MAX_PHYSICS_STEPS_PER_FRAME)
        {
            steps = MAX_PHYSICS_STEPS_PER_FRAME;
            // The backlog is dropped along with the extra steps, so one long stall does not make
            // the following frames catch up.
            _physics_accum = 0.0;
        }
    }
    for (int i = 0; i < steps; ++i)
    {
        physics_step();
    }

    for (const auto& h : tree_order())
    {
        Node* n = h.get();
        if (n != nullptr && n->is_inside_tree() && n->can_process())
        {
            n->process(dt);
        }
    }
    step_timers_and_tweens(false, dt);
    // Deferred calls come before frees, so a call bound to a node queued for freeing this frame
    // still reaches it.
    run_deferred_calls();
    run_deferred_frees();
    apply_scene_change();
    ++_frames;
    update_fps();
}

void SceneTree::physics_step()
{
    for (const auto& h : tree_order())
    {
        Node* n = h.get();
        if (n != nullptr && n->is_inside_tree() && n->can_process())
        {
            n->physics_process(PHYSICS_STEP_S);
        }
    }
    step_timers_and_tweens(true, PHYSICS_STEP_S);
    // Events pushed during the step (a replay, a bot) reach the game under the same physics frame.
    flush_all_input();
    ++_physics_frames;
}

void SceneTree::flush_all_input()
{
    // Viewports are gathered before any is flushed, because the walk must not see nodes added or
    // removed and input handlers may do both.
    std::vector<NodeHandle<Viewport>> viewports;
    if (_root)
    {
        _root->walk(
            [&viewports](Node& n)
            {
                if (n.is_viewport())
                {
                    viewports.emplace_back(static_cast<Viewport*>(&n));
                }
                return true;
            });
    }
    for (const auto& h : viewports)
    {
        if (Viewport* vp = h.get(); vp != nullptr && vp->is_inside_tree())
        {
            vp->flush_input();
        }
    }
}

void SceneTree::step_timers_and_tweens(bool physics, double dt)
{
    // Steps run over snapshots: a callback may make new timers and tweens, which start next step.
    const std::vector<std::shared_ptr<SceneTimer>> timers = _timers;
    for (const auto& t : timers)
    {
        if (t->physics() == physics)
        {
            t->step(dt, _fixed_step);
        }
    }
    const std::vector<std::shared_ptr<Tween>> tweens = _tweens;
    for (const auto& t : tweens)
    {
        if (t->physics() == physics)
        {
            t->step(dt, _fixed_step);
        }
    }
    // Finished entries are erased only after both loops, and timers made by callbacks stay because
    // they are still running.
    std::erase_if(_timers, [](const std::shared_ptr<SceneTimer>& t) { return !t->is_running(); });
    std::erase_if(_tweens, [](const std::shared_ptr<Tween>& t) { return !t->is_running(); });
}

void SceneTree::update_fps()
{
    const std::int64_t now = monotonic_us();
    // The first frame only opens the window and is not counted. After that the rate is renewed
    // about once a second: 60 frames over 1200000 us give 50.
    if (_fps_window_start_us < 0)
    {
        _fps_window_start_us = now;
        _fps_window_frames = 0;
        return;
    }
    ++_fps_window_frames;
    const std::int64_t span = now - _fps_window_start_us;
    if (span >= 1000000)
    {
        _fps = static_cast<double>(_fps_window_frames) * 1e6 / static_cast<double>(span);
        _fps_window_start_us = now;
        _fps_window_frames = 0;
    }
}

// [SECTION] Deferred work

void SceneTree::call_deferred(std::function<void()> call)
{
    _deferred.push_back(Deferred{false, {}, std::move(call)});
}

void SceneTree::call_deferred(Node* owner, std::function<void()> call)
{
    // The bound flag tells a call without an owner from one whose owner is gone. A null owner
    // still counts as bound, so such a call is dropped.
    _deferred.push_back(Deferred{true, NodeHandle<Node>(owner), std::move(call)});
}

void SceneTree::post(std::function<void()> call)
{
    std::lock_guard<std::mutex> lock(_post_mutex);
    _posted.push_back(std::move(call));
}

void SceneTree::run_deferred_calls()
{
    // Calls deferred by a batch run in the next round of the same frame, up to the round limit
    // that stops an endless chain from hanging the frame.
    for (int round = 0; !_deferred.empty(); ++round)
    {
        if (round == MAX_DEFERRED_ROUNDS)
        {
            Log::error(format_text("Deferred calls kept deferring more calls for %d rounds; %zu of them wait "
                                   "for the next frame.",
                                   MAX_DEFERRED_ROUNDS, _deferred.size()));
            return;
        }
        std::vector<Deferred> batch;
        batch.swap(_deferred);
        for (auto& d : batch)
        {
            // Checked right before each call, since an earlier call in the batch may have freed
            // the owner.
            if (d.bound && !d.owner.alive())
            {
                continue;
            }
            if (d.call)
            {
                d.call();
            }
        }
    }
}

void SceneTree::queue_delete(Node* node) { _delete_queue.emplace_back(node); }

void SceneTree::run_deferred_frees()
{
    // Freeing a node can queue more frees, so this repeats until the queue stays empty. A node
    // queued twice, or already freed with its parent, resolves to nullptr and is skipped.
    while (!_delete_queue.empty())
    {
        std::vector<NodeHandle<Node>> batch;
        batch.swap(_delete_queue);
        for (const auto& h : batch)
        {
            Node* n = h.get();
            if (n == nullptr)
            {
                continue;
            }
            if (n == _root.get())
            {
                Log::error("queue_free on the tree's root is refused: quit the tree instead.");
                n->_queued_free = false;
                continue;
            }
            Node* parent = n->parent();
            if (parent == nullptr)
            {
                Log::error("'" + n->name() +
                           "' was queued for freeing but no parent owns it: its owner must drop it.");
                continue;
            }
            std::unique_ptr<Node> owned = parent->remove_child(n);
            owned.reset();
        }
    }
}

// [SECTION] Timers and tweens

std::shared_ptr<SceneTimer> SceneTree::create_timer(Node* owner, double seconds,
                                                    std::function<void()> on_timeout, bool physics)
{
    auto timer = std::make_shared<SceneTimer>(owner, seconds, std::move(on_timeout), physics);
    // The caller still gets a valid, stopped timer rather than nullptr, and the tree does not keep
    // it.
    if (owner == nullptr)
    {
        Log::error("A timer was made without a node; it never runs.");
        timer->stop();
        return timer;
    }
    _timers.push_back(timer);
    return timer;
}

std::shared_ptr<Tween> SceneTree::create_tween(Node* owner, bool physics)
{
    auto tween = std::make_shared<Tween>(owner, physics);
    if (owner == nullptr)
    {
        Log::error("A tween was made without a node; it never runs.");
        tween->kill();
        return tween;
    }
    _tweens.push_back(tween);
    return tween;
}

// [SECTION] Main scene

Node* SceneTree::change_main_scene_now(SceneFactory factory)
{
    _main_factory = std::move(factory);
    _pending_factory = _main_factory;
    _scene_change_pending = true;
    apply_scene_change();
    return _main.get();
}

// A later request in the same frame replaces an earlier one. An empty factory removes the current
// scene and puts nothing in its place.
void SceneTree::change_main_scene(SceneFactory factory)
{
    _pending_factory = std::move(factory);
    _scene_change_pending = true;
}

void SceneTree::reload_main_scene()
{
    if (!_main_factory)
    {
        Log::error("reload_main_scene with no main scene set: nothing is reloaded.");
        return;
    }
    _pending_factory = _main_factory;
    _scene_change_pending = true;
}

void SceneTree::apply_scene_change()
{
    if (!_scene_change_pending || _finished)
    {
        return;
    }
    // The request is cleared and its factory moved out before any callback runs, so a change
    // requested during the teardown or by the factory itself is kept for the next apply.
    _scene_change_pending = false;
    SceneFactory factory = std::move(_pending_factory);
    _pending_factory = nullptr;
    std::size_t index = _root->child_count();
    if (Node* old = _main.get(); old != nullptr && old->parent() == _root.get())
    {
        // The new scene takes the old one's place among the root's children: if the old scene was
        // child 1 of 3, the new one is inserted at 1. The old scene is gone before the factory
        // runs, so the two never coexist here.
        index = old->index_in_parent();
        std::unique_ptr<Node> gone = _root->remove_child(old);
        gone.reset();
        // Frees the old scene queued are moot now; anything else queued meanwhile goes too.
        run_deferred_frees();
    }
    _main.reset();
    if (!factory)
    {
        return;
    }
    std::unique_ptr<Node> scene = factory();
    if (!scene)
    {
        Log::error("The main scene's maker returned nothing: the tree runs without a main scene.");
        return;
    }
    _main_factory = factory;
    // The handle is set only after add_child returns, so _main is still null while the new scene
    // is being added.
    _main = NodeHandle<Node>(_root->add_child(std::move(scene), index));
}

// [SECTION] Quitting and notifications

void SceneTree::quit(int code)
{
    if (!_quit)
    {
        _quit = true;
        _exit_code = code;
    }
}

void SceneTree::finish()
{
    if (_finished || !_root)
    {
        return;
    }
    // Set first, so exit callbacks that reach iterate or a scene change find the tree already
    // closed.
    _finished = true;
    _root->propagate_exit();
    while (_root->child_count() > 0)
    {
        std::unique_ptr<Node> last = _root->remove_child(_root->child(_root->child_count() - 1));
        last.reset();
    }
    // Cleared last, which also discards whatever the exit callbacks and destructors queued.
    _timers.clear();
    _tweens.clear();
    _deferred.clear();
    _delete_queue.clear();
}

void SceneTree::notify(Notification what)
{
    for (const auto& h : tree_order())
    {
        Node* n = h.get();
        if (n != nullptr && n->is_inside_tree())
        {
            n->on_notification(what);
        }
    }
}

// [SECTION] Groups

std::vector<Node*> SceneTree::nodes_in_group(std::string_view group) const
{
    std::vector<Node*> members;
    if (_root && _root->is_inside_tree())
    {
        _root->walk(
            [&](Node& n)
            {
                if (n.is_in_group(group))
                {
                    members.push_back(&n);
                }
                return true;
            });
    }
    return members;
}

Node* SceneTree::first_in_group(std::string_view group) const
{
    Node* found = nullptr;
    if (_root && _root->is_inside_tree())
    {
        _root->walk(
            [&](Node& n)
            {
                if (n.is_in_group(group))
                {
                    found = &n;
                    return false;
                }
                return true;
            });
    }
    return found;
}

// Membership is fixed before the first call: nodes that join meanwhile are not called, and those
// freed or taken out of the tree are skipped.
void SceneTree::call_group(std::string_view group, const std::function<void(Node&)>& call)
{
    std::vector<NodeHandle<Node>> members;
    for (Node* n : nodes_in_group(group))
    {
        members.emplace_back(n);
    }
    for (const auto& h : members)
    {
        if (Node* n = h.get(); n != nullptr && n->is_inside_tree())
        {
            call(*n);
        }
    }
}

} // namespace razebrook

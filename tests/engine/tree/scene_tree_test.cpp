// The loop contract: frame order, the physics counter, pause modes, exact timers and tweens in fixed-step
// mode, main-scene reloads that keep the root's own nodes, quitting and notifications.
#include "engine/engine_test_nodes.h"
#include "engine/tree/scene_tree.h"

#include <gtest/gtest.h>

namespace razebrook
{
namespace
{

using test::Journal;
using test::make_journal;
using test::Recorder;

// One fixed frame must produce this exact journal, so any change to the order of phases in
// iterate() shows up here. Physics goes through the whole tree before process starts, parents come
// before their children, and deferred calls and frees wait until timers and tweens are done.
TEST(SceneTreeLoop, RunsPhysicsThenProcessInTreeOrderThenTimersDeferredCallsAndFrees)
{
    SceneTree tree;
    tree.set_fixed_step(true);
    Journal j = make_journal();
    auto* a = tree.root()->add_child(std::make_unique<Recorder>("A", j));
    auto* b = a->add_child(std::make_unique<Recorder>("B", j));
    auto* c = tree.root()->add_child(std::make_unique<Recorder>("C", j));
    for (Recorder* r : {a, b, c})
    {
        r->log_process = true;
    }
    // A runs first in the process phase, so it queues the deferred call and the free as early as
    // it can. "process C" must still appear after it, because queue_free() only marks C and the
    // node leaves at the frame's end.
    a->on_process = [&](Recorder&, double)
    {
        tree.call_deferred([&] { j->push_back("deferred"); });
        c->queue_free();
    };
    // A wait of one tick is due on the very first frame. The tween holds nothing but a callback,
    // which takes no time, so it runs on that frame as well and the two show that timers step
    // before tweens.
    tree.create_timer(a, 1.0 / 60.0, [&] { j->push_back("timer"); });
    tree.create_tween(a)->tween_callback([&] { j->push_back("tween"); });
    // Emptied last, so that only what the frame itself writes is compared.
    j->clear();
    tree.iterate(0.0);
    EXPECT_EQ(*j, (std::vector<std::string>{"physics A", "physics B", "physics C", "process A", "process B",
                                            "process C", "timer", "tween", "deferred", "exit C"}));
    // The callback captures the pointer to C, which was freed at the end of the frame, so it must
    // not run again.
    a->on_process = nullptr;
}

// The first half drives a fixed-step tree, where the time passed in has no effect. The second
// drives trees on real deltas, where time is saved up and spent in steps of 1/60 s.
TEST(SceneTreeLoop, CountsPhysicsFramesFromStartAtSixtyHertz)
{
    SceneTree fixed;
    fixed.set_fixed_step(true);
    std::vector<std::uint64_t> seen;
    struct Counter : Node
    {
        explicit Counter(std::vector<std::uint64_t>* out) : Node("Counter"), _out(out) {}
        void physics_process(double dt) override
        {
            // Exact equality is meant: a step is handed the constant itself, not a measured or
            // summed time.
            EXPECT_EQ(dt, 1.0 / 60.0);
            _out->push_back(tree()->physics_frames());
        }
        // Not owned. The vector belongs to the test and must be there for as long as frames run.
        std::vector<std::uint64_t>* _out;
    };
    fixed.root()->add_child(std::make_unique<Counter>(&seen));
    for (int i = 0; i < 5; ++i)
    {
        fixed.iterate(0.5); // ignored: a fixed frame is one step of 1/60 s
        EXPECT_EQ(fixed.last_frame_delta(), 1.0 / 60.0);
    }
    // The counter goes up after a step, not before it. The first step therefore reads 0 and the
    // fifth reads 4, while the tree reports 5 once the frames are over.
    EXPECT_EQ(seen, (std::vector<std::uint64_t>{0, 1, 2, 3, 4}));
    EXPECT_EQ(fixed.physics_frames(), 5U);
    EXPECT_EQ(fixed.frame_count(), 5U);

    struct Case
    {
        const char* name;
        std::vector<double> frames;
        std::uint64_t steps;
    };
    // A delta of 0.1 s times 60 gives 6 steps. Three half steps make 1.5, so one step runs and
    // half of one stays saved. Two seconds would be 120 steps, but a single frame runs no more
    // than the cap, and the expected value is taken from the constant so that the two change
    // together.
    const Case cases[] = {
        {"a tenth of a second is six steps", {0.1}, 6},
        {"half steps add up", {0.5 / 60.0, 0.5 / 60.0, 0.5 / 60.0}, 1},
        {"a long stall is capped", {2.0}, SceneTree::MAX_PHYSICS_STEPS_PER_FRAME},
        {"no time, no step", {0.0, 0.0}, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Fixed-step mode is left off, and each case has its own tree so that no saved time
        // carries over to the next.
        SceneTree variable;
        for (double dt : c.frames)
        {
            variable.iterate(dt);
        }
        EXPECT_EQ(variable.physics_frames(), c.steps);
    }
}

// Every mode is tried both running and paused, and the node's process call, its timer and its
// tween must agree. A timer or tween follows the mode of the node it is bound to.
TEST(SceneTreePause, EachProcessModeRunsWhenItShould)
{
    struct Case
    {
        ProcessMode mode;
        bool runs_unpaused;
        bool runs_paused;
    };
    const Case cases[] = {
        {ProcessMode::INHERIT, true, false},     {ProcessMode::PAUSABLE, true, false},
        {ProcessMode::WHEN_PAUSED, false, true}, {ProcessMode::ALWAYS, true, true},
        {ProcessMode::DISABLED, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(static_cast<int>(c.mode));
        for (bool paused : {false, true})
        {
            SceneTree tree;
            tree.set_fixed_step(true);
            Journal j = make_journal();
            auto* parent = tree.root()->add_child(std::make_unique<Recorder>("Parent", j));
            // The mode goes on the parent while everything is measured on the child, so each case
            // also tests that a mode is looked up through the ancestors. In the INHERIT case the
            // parent has no mode of its own either, and the outcome must match PAUSABLE.
            parent->set_process_mode(c.mode);
            auto* child = parent->add_child(std::make_unique<Recorder>("Child", j)); // inherits
            child->log_process = true;
            int timer_fired = 0;
            double tweened = 0.0;
            tree.create_timer(child, 1.0 / 60.0, [&] { ++timer_fired; });
            // The tween lasts two ticks, so one frame takes it to exactly 0.5. If it is held back,
            // its callback never runs and tweened stays 0.0.
            tree.create_tween(child)->tween_value(0.0, 1.0, 2.0 / 60.0, Tween::Ease::LINEAR,
                                                  [&](double v) { tweened = v; });
            // Pausing comes after the timer and tween are made, so they must notice a change of
            // state and not just the state they were created in.
            tree.set_paused(paused);
            j->clear();
            tree.iterate(0.0);
            const bool expected = paused ? c.runs_paused : c.runs_unpaused;
            EXPECT_EQ(std::count(j->begin(), j->end(), "process Child") == 1, expected)
                << "paused=" << paused;
            EXPECT_EQ(timer_fired == 1, expected) << "paused=" << paused;
            EXPECT_EQ(tweened == 0.5, expected) << "paused=" << paused;
        }
    }
}

TEST(SceneTreeTimers, FireOnTheExactTickInFixedStepMode)
{
    // Fifteen sums of 1/60 fall short of 0.25 in double; counting ticks does not.
    double summed = 0.0;
    for (int i = 0; i < 15; ++i)
    {
        summed += 1.0 / 60.0;
    }
    // Guards the premise of the test: if the sum did come to 0.25, adding up deltas would pass as
    // well and the 0.25 case would prove nothing.
    ASSERT_NE(summed, 0.25);

    struct Case
    {
        double seconds;
        std::uint64_t fires_on_frame; // 1-based
    };
    // Seconds turn into whole ticks: 0.25 * 60 = 15, 0.1 * 60 = 6 and 1.0 * 60 = 60. A wait of
    // zero still fires in the first frame, and 0.26 * 60 = 15.6 comes out as 16.
    const Case cases[] = {{0.25, 15}, {0.1, 6}, {1.0, 60}, {0.0, 1}, {0.26, 16}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.seconds);
        SceneTree tree;
        tree.set_fixed_step(true);
        Node* owner = tree.root()->add_child(std::make_unique<Node>("Owner"));
        std::uint64_t fired_on = 0;
        // frame_count() counts finished frames, and the current one is not yet among them while
        // its timers run. On the first frame it reads 0, hence the + 1 to get a 1-based number.
        auto timer = tree.create_timer(owner, c.seconds, [&] { fired_on = tree.frame_count() + 1; });
        // Since frames are numbered from 1, a zero means not fired yet. The limit of 70 lies above
        // the longest case, 60, and ends the loop if a timer never fires.
        for (int i = 0; i < 70 && fired_on == 0; ++i)
        {
            tree.iterate(0.0);
        }
        EXPECT_EQ(fired_on, c.fires_on_frame);
        // The test still holds the timer, so a fired timer can be asked for its state even though
        // the tree has dropped it from its own count.
        EXPECT_FALSE(timer->is_running());
        EXPECT_EQ(tree.timer_count(), 0U);
    }
}

// Traces a chain through its frames. The first value step takes 15 ticks and gives 1 to 15 on
// frames 1 to 15. The callback takes no time and runs on frame 15, and the second value step
// starts there too, with 100, then needs 6 more ticks and ends on frame 21.
TEST(SceneTreeTweens, HitTheirExactValuesAtBoundaryFramesInFixedStepMode)
{
    SceneTree tree;
    tree.set_fixed_step(true);
    Node* owner = tree.root()->add_child(std::make_unique<Node>("Owner"));
    std::vector<double> a_values;
    std::vector<double> b_values;
    int finished = 0;
    std::vector<std::uint64_t> called_on;
    auto tween = tree.create_tween(owner);
    // The interval runs beside the second value step. At 0.05 s it is 3 ticks long, which fits
    // within that step's 6, so it does not lengthen the chain.
    tween->tween_value(0.0, 15.0, 0.25, Tween::Ease::LINEAR, [&](double v) { a_values.push_back(v); })
        .tween_callback([&] { called_on.push_back(tree.frame_count() + 1); })
        .tween_value(100.0, 200.0, 0.1, Tween::Ease::LINEAR, [&](double v) { b_values.push_back(v); })
        .parallel()
        .tween_interval(0.05);
    Connection done = tween->finished.connect([&] { ++finished; });
    // Thirty frames go past the end at frame 21, so a value or a finished signal sent too often
    // would be counted.
    for (int i = 0; i < 30; ++i)
    {
        tree.iterate(0.0);
    }
    ASSERT_EQ(a_values.size(), 15U);
    for (std::size_t k = 0; k < a_values.size(); ++k)
    {
        // Going from 0 to 15 in 15 ticks adds exactly 1 per frame. The comparison is exact because
        // progress comes from the tick count, not from summed time.
        EXPECT_EQ(a_values[k], static_cast<double>(k + 1)) << "frame " << (k + 1);
    }
    // The callback and the second step begin on the frame the first ends: no frame is lost between.
    EXPECT_EQ(called_on, (std::vector<std::uint64_t>{15}));
    // Seven values for six ticks: the one at zero elapsed time on frame 15 and one for each of
    // frames 16 to 21. Index 3 is therefore halfway, 3 of 6 ticks, which gives 150.
    ASSERT_EQ(b_values.size(), 7U);
    EXPECT_EQ(b_values.front(), 100.0);
    EXPECT_EQ(b_values.back(), 200.0);
    EXPECT_EQ(b_values[3], 150.0);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(tween->is_running());
    EXPECT_EQ(tree.tween_count(), 0U);
}

// The ends are compared exactly, since a tween's last value must be its target and not something
// close to it. An input past the end, such as 2.0, is held at 1.
TEST(SceneTreeTweens, EaseCurvesMeetTheirEnds)
{
    for (auto curve : {Tween::Ease::LINEAR, Tween::Ease::IN_QUAD, Tween::Ease::OUT_QUAD,
                       Tween::Ease::IN_CUBIC, Tween::Ease::OUT_CUBIC, Tween::Ease::IN_OUT_CUBIC})
    {
        SCOPED_TRACE(static_cast<int>(curve));
        EXPECT_EQ(Tween::ease(curve, 0.0), 0.0);
        EXPECT_EQ(Tween::ease(curve, 1.0), 1.0);
        EXPECT_EQ(Tween::ease(curve, 2.0), 1.0);
    }
    // OUT_CUBIC at 0.5 is 1 - 0.5^3 = 0.875. The first half of IN_OUT_CUBIC is 4t^3, so at 0.25 it
    // is 4 * 0.015625 = 0.0625.
    EXPECT_DOUBLE_EQ(Tween::ease(Tween::Ease::OUT_CUBIC, 0.5), 0.875);
    EXPECT_DOUBLE_EQ(Tween::ease(Tween::Ease::IN_OUT_CUBIC, 0.25), 0.0625);
}

TEST(SceneTreeTweens, AndTimersDieWithTheirNodeWithoutCallingIt)
{
    SceneTree tree;
    tree.set_fixed_step(true);
    Node* owner = tree.root()->add_child(std::make_unique<Node>("Owner"));
    int calls = 0;
    auto tween = tree.create_tween(owner);
    tween->tween_value(0.0, 1.0, 1.0, Tween::Ease::LINEAR, [&](double) { ++calls; });
    auto timer = tree.create_timer(owner, 0.5, [&] { ++calls; });
    tree.iterate(0.0);
    // The one call is the tween's. The timer needs 30 ticks and has had 1.
    EXPECT_EQ(calls, 1);
    owner->queue_free();
    tree.iterate(0.0); // still stepped this frame: the free comes at its end
    // Read from the counter after the last frame in which the owner lived, so that the check is
    // only about calls made after it was freed.
    const int before = calls;
    // Sixty more frames pass both the timer's 30th tick and the tween's 60th, so either of them
    // would have called back if it had outlived its owner.
    for (int i = 0; i < 60; ++i)
    {
        tree.iterate(0.0);
    }
    EXPECT_EQ(calls, before);
    EXPECT_FALSE(tween->is_running());
    EXPECT_FALSE(timer->is_running());
    EXPECT_EQ(tree.tween_count() + tree.timer_count(), 0U);
}

TEST(SceneTreeDeferred, CallsBoundToAFreedNodeAreSkippedAndChainsRunTheSameFrame)
{
    SceneTree tree;
    Node* owner = tree.root()->add_child(std::make_unique<Node>("Owner"));
    std::vector<int> ran;
    // The first argument ties the call to a node. It runs as usual while that node lives and is
    // dropped once the node is gone.
    tree.call_deferred(owner, [&] { ran.push_back(1); });
    // The third call is queued while the queue is being run, yet it must run in the same frame, so
    // the tree has to go on until the queue is empty and cope with it growing meanwhile.
    tree.call_deferred(
        [&]
        {
            ran.push_back(2);
            tree.call_deferred([&] { ran.push_back(3); });
        });
    tree.iterate(0.0);
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
    tree.call_deferred(owner, [&] { ran.push_back(4); });
    // remove_child() hands ownership back to the caller, so the reset destroys the node at once.
    // The queued call now refers to a dead node and iterate() has to skip it, leaving the list at
    // three entries.
    std::unique_ptr<Node> gone = tree.root()->remove_child(owner);
    gone.reset();
    tree.iterate(0.0);
    EXPECT_EQ(ran.size(), 3U);
}

TEST(SceneTreeDeferred, PostedCallbacksFromAnotherThreadRunAtTheNextFrame)
{
    SceneTree tree;
    int ran = 0;
    std::thread worker([&] { tree.post([&] { ++ran; }); });
    // The join makes the post happen before the check and the frame, so reading ran here is no
    // data race. A count of 0 afterwards shows that post() only queues the callback and does not
    // run it on the worker.
    worker.join();
    EXPECT_EQ(ran, 0);
    tree.iterate(0.0);
    EXPECT_EQ(ran, 1);
}

// A stand-in for the "Ads" node: it lives under the root before any main scene.
class Announcer : public Node
{
  public:
    Announcer() : Node("Ads") {}
    // The emitter outlives the main scenes that listen to it, so a connection left behind by an
    // old scene would call into a destroyed object.
    Signal<> ad_closed;
};

// Kept outside the scene because the calls that matter come after the first scene is destroyed,
// when its own members can no longer be read. Only generation 1 adds to it.
int g_old_scene_calls = 0;

// A main scene with two ways of being called back later: a signal of a node outside it and a tween
// bound to itself. Both lambdas hold a bare this, so both must end with the scene. A node named
// "Ads" has to be under the root before on_ready() runs, as the result of the lookup is used
// directly.
class FakeMain : public Node
{
  public:
    explicit FakeMain(int generation) : Node("Main"), _generation(generation) {}
    int heard = 0;
    double faded = 0.0;

  protected:
    void on_ready() override
    {
        auto* ads = dynamic_cast<Announcer*>(tree()->root()->find_child("Ads"));
        // keep() ties the connection to this node's life, so it ends when the scene is destroyed.
        keep(ads->ad_closed.connect(
            [this]
            {
                ++heard;
                if (_generation == 1)
                {
                    ++g_old_scene_calls;
                }
            }));
        // Ten seconds are 600 ticks, far more than the test runs, so each living scene has exactly
        // one tween going.
        tree()->create_tween(this)->tween_value(0.0, 1.0, 10.0, Tween::Ease::LINEAR,
                                                [this](double v)
                                                {
                                                    faded = v;
                                                    if (_generation == 1)
                                                    {
                                                        ++g_old_scene_calls;
                                                    }
                                                });
    }

  private:
    int _generation;
};

TEST(SceneTreeMainScene, ReloadKeepsTheRootsOwnNodesInOrderAndNothingCallsIntoTheOldScene)
{
    SceneTree tree;
    tree.set_fixed_step(true);
    auto* ads = tree.root()->add_child(std::make_unique<Announcer>());
    tree.root()->add_child(std::make_unique<Node>("ReplayPlayer"));
    int generation = 0;
    // The tree uses the same factory again on reload, so the number goes from 1 to 2 and tells the
    // two scenes apart.
    tree.change_main_scene_now([&] { return std::make_unique<FakeMain>(++generation); });
    // Added after the main scene on purpose: the reloaded scene must take the old one's place at
    // index 2 and not end up behind this node.
    tree.root()->add_child(std::make_unique<Node>("FpsCounter"));
    tree.iterate(0.0);
    auto* first = dynamic_cast<FakeMain*>(tree.main_scene());
    ASSERT_NE(first, nullptr);
    ads->ad_closed.emit();
    EXPECT_EQ(first->heard, 1);
    EXPECT_GT(first->faded, 0.0);
    // The handle notices when the node is destroyed, whereas first must not be used after the
    // frame that swaps the scenes.
    NodeHandle<Node> old(first);

    tree.reload_main_scene();
    EXPECT_TRUE(old.alive()); // deferred to the end of the frame
    tree.iterate(0.0);        // the old scene still runs this frame; it goes at the frame's end
    EXPECT_FALSE(old.alive());
    // Cleared only now, because the first scene was rightly called during the frame that ended it.
    // Anything counted from here on would be a call into a destroyed scene.
    g_old_scene_calls = 0;
    auto* second = dynamic_cast<FakeMain*>(tree.main_scene());
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(generation, 2);
    for (int i = 0; i < 5; ++i)
    {
        ads->ad_closed.emit();
        tree.iterate(0.0);
    }
    EXPECT_EQ(g_old_scene_calls, 0);
    EXPECT_EQ(second->heard, 5);
    // Only the new scene's tween is left; the old one went with its node.
    EXPECT_EQ(tree.tween_count(), 1U);
    std::vector<std::string> names;
    for (std::size_t i = 0; i < tree.root()->child_count(); ++i)
    {
        names.push_back(tree.root()->child(i)->name());
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Ads", "ReplayPlayer", "Main", "FpsCounter"}));
}

TEST(SceneTreeQuit, FinishingRunsEveryExitCallbackAndKeepsTheExitCode)
{
    SceneTree tree;
    Journal j = make_journal();
    auto* a = tree.root()->add_child(std::make_unique<Recorder>("A", j));
    a->add_child(std::make_unique<Recorder>("B", j));
    tree.root()->add_child(std::make_unique<Recorder>("C", j));
    // The request comes from inside a frame, which is where game code would make it. The tree only
    // notes it, and the actual teardown is left to finish().
    a->on_process = [&](Recorder&, double) { tree.quit(3); };
    tree.iterate(0.0);
    EXPECT_TRUE(tree.quit_requested());
    tree.quit(5); // the first code stands
    j->clear();
    tree.finish();
    // Teardown runs backwards through the tree: the last sibling goes first and children go before
    // their parent, so a parent is still there while its child leaves.
    EXPECT_EQ(*j, (std::vector<std::string>{"exit C", "exit B", "exit A"}));
    EXPECT_EQ(tree.exit_code(), 3);
    EXPECT_EQ(tree.root()->child_count(), 0U);
    tree.iterate(0.0); // a finished tree runs nothing
    // Still 1 from the single frame before finish(), so the extra iterate() was not even counted.
    EXPECT_EQ(tree.frame_count(), 1U);
}

TEST(SceneTreeNotifications, ReachEveryNodeInTreeOrderAndACloseRequestQuits)
{
    SceneTree tree;
    Journal j = make_journal();
    auto* a = tree.root()->add_child(std::make_unique<Recorder>("A", j));
    a->add_child(std::make_unique<Recorder>("B", j));
    a->set_process_mode(ProcessMode::DISABLED); // notifications reach disabled nodes too
    j->clear();
    tree.notify(Notification::APP_FOCUS_OUT);
    EXPECT_EQ(*j, (std::vector<std::string>{"note focus out A", "note focus out B"}));

    // With automatic quitting off, the request reaches the nodes as a notification and the
    // decision is left to them, so the tree keeps running. With it on, the same request also
    // quits, with exit code 0.
    tree.set_auto_accept_quit(false);
    tree.request_close();
    tree.iterate(0.0);
    EXPECT_EQ(a->notes.back(), Notification::CLOSE_REQUEST);
    EXPECT_FALSE(tree.quit_requested());
    tree.set_auto_accept_quit(true);
    tree.request_close();
    tree.iterate(0.0);
    EXPECT_TRUE(tree.quit_requested());
    EXPECT_EQ(tree.exit_code(), 0);
}

} // namespace
} // namespace razebrook

// Connection order, snapshot iteration and connection lifetime of the simulation's signal type.
#include "sim/mechanics/signal.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace razebrook
{
namespace
{

TEST(Signal, CallsListenersInConnectionOrderWithTheArguments)
{
    Signal<int, const std::string&> signal;
    std::vector<std::pair<char, std::string>> log;
    // The link lasts only as long as its Connection, so the result has to be kept in a variable
    // until the emit is over.
    Connection a = signal.connect([&](int n, const std::string& s)
                                  { log.emplace_back('a', std::to_string(n).append(s)); });
    Connection b = signal.connect([&](int n, const std::string& s)
                                  { log.emplace_back('b', std::to_string(n).append(s)); });
    signal.emit(7, "x");
    const std::vector<std::pair<char, std::string>> expected{{'a', "7x"}, {'b', "7x"}};
    EXPECT_EQ(log, expected);
}

TEST(Signal, DestroyedOrDisconnectedConnectionEndsTheLink)
{
    Signal<> signal;
    int calls = 0;
    {
        Connection scoped = signal.connect([&] { ++calls; });
        signal.emit();
    }
    Connection cut = signal.connect([&] { ++calls; });
    cut.disconnect();
    EXPECT_FALSE(cut.connected());
    signal.emit();
    // The one call comes from scoped, which was still alive for the first emit; cut was
    // disconnected before the second.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(signal.listener_count(), 0U);
}

TEST(Signal, ListenerCutDuringAnEmitIsNotCalledLaterInThatEmit)
{
    Signal<> signal;
    std::vector<int> log;
    // Declared before first because that listener captures it by reference; it gets its link only
    // afterwards, which places it second in the calling order.
    Connection second;
    Connection first = signal.connect(
        [&]
        {
            log.push_back(1);
            second.disconnect();
        });
    second = signal.connect([&] { log.push_back(2); });
    signal.emit();
    EXPECT_EQ(log, (std::vector<int>{1}));
}

TEST(Signal, ListenerConnectedDuringAnEmitIsFirstCalledAtTheNext)
{
    Signal<> signal;
    std::vector<int> log;
    // Keeps the new link alive after the listener returns; a Connection local to the lambda would
    // end it at once.
    std::vector<Connection> added;
    Connection first = signal.connect(
        [&]
        {
            log.push_back(1);
            // Connects a single time, so the second emit adds exactly 1 and 2 to the log.
            if (added.empty())
            {
                added.push_back(signal.connect([&] { log.push_back(2); }));
            }
        });
    signal.emit();
    EXPECT_EQ(log, (std::vector<int>{1}));
    signal.emit();
    EXPECT_EQ(log, (std::vector<int>{1, 1, 2}));
}

TEST(Signal, ReentrantEmitRunsNestedListenersBeforeTheOuterEmitGoesOn)
{
    Signal<int> signal;
    std::vector<int> log;
    Connection a = signal.connect(
        [&](int depth)
        {
            log.push_back(10 + depth);
            // Only the outer call emits again; without this test the recursion would not end.
            if (depth == 0)
            {
                signal.emit(1);
            }
        });
    Connection b = signal.connect([&](int depth) { log.push_back(20 + depth); });
    signal.emit(0);
    // a logs 10 and emits again, the nested emit runs a (11) and b (21) to the end, and only then
    // does the outer emit reach b (20).
    EXPECT_EQ(log, (std::vector<int>{10, 11, 21, 20}));
}

TEST(Signal, ListenerMayDestroyTheSignalDuringAnEmit)
{
    auto owner = std::make_unique<Signal<>>();
    int calls = 0;
    // The signal is destroyed while its own emit is still on the stack, so emit must finish
    // without touching the destroyed object.
    Connection kill = owner->connect([&] { owner.reset(); });
    Connection after = owner->connect([&] { ++calls; });
    owner->emit();
    EXPECT_EQ(owner, nullptr);
    EXPECT_FALSE(after.connected());
    EXPECT_EQ(calls, 0);
}

TEST(Signal, ConnectionOutlivingItsSignalIsHarmless)
{
    Connection survivor;
    {
        Signal<> signal;
        survivor = signal.connect([] {});
        EXPECT_TRUE(survivor.connected());
    }
    EXPECT_FALSE(survivor.connected());
    // With the signal gone there is nothing to unlink, and the call must do nothing.
    survivor.disconnect();
}

TEST(Signal, MovedConnectionKeepsTheLinkAndTheSourceLetsGo)
{
    Signal<> signal;
    int calls = 0;
    Connection a = signal.connect([&] { ++calls; });
    Connection b = std::move(a);
    // a has given its link to b, so disconnecting it must not cut b off.
    a.disconnect();
    signal.emit();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(b.connected());
}

} // namespace
} // namespace razebrook

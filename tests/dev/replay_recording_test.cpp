// The touch recording read from its text and written back: whole recordings, texts that are no array, and the
// fields of an element falling back one by one.
#include "dev/replay_recording.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace razebrook
{
namespace
{

TEST(ReplayRecording, ARecordingWritesInOneLineWithItsKeysInOrderAndReadsBackTheSame)
{
    // The drag's rx is the finger's move since the touch, 271.25 - 270.0 = 1.25.
    const std::vector<ReplayEvent> events = {
        {.f = 3, .i = 1, .x = 270.0, .y = 760.5},
        {.f = 4, .drag = true, .i = 1, .x = 271.25, .y = 760.5, .rx = 1.25},
        {.f = 9, .i = 1, .x = 271.25, .y = 760.5, .p = false},
    };
    const std::string text = ReplayRecording::write(events);
    // The kind of event decides the last keys: a touch carries p, a drag carries rx and ry, even
    // when ry is zero.
    EXPECT_EQ(text, "[{\"f\":3,\"t\":\"touch\",\"i\":1,\"x\":270.0,\"y\":760.5,\"p\":true},"
                    "{\"f\":4,\"t\":\"drag\",\"i\":1,\"x\":271.25,\"y\":760.5,\"rx\":1.25,\"ry\":0.0},"
                    "{\"f\":9,\"t\":\"touch\",\"i\":1,\"x\":271.25,\"y\":760.5,\"p\":false}]");
    const ReplayRecording back = ReplayRecording::read(text);
    EXPECT_TRUE(back.array);
    EXPECT_EQ(back.skipped, 0);
    // The drag was written without p, so it comes back equal only because a missing p reads as
    // pressed.
    EXPECT_EQ(back.events, events);
    EXPECT_EQ(ReplayRecording::write({}), "[]");
}

TEST(ReplayRecording, TextThatIsNoArrayReadsAsNoRecording)
{
    // The array must be the whole text. In the case ending in x, a good event comes before the
    // stray letter and must be dropped with the rest.
    for (const char* text : {"", "{}", "{\"f\":1}", "7", "\"[]\"", "null", "[1,2", "[] []", "[{\"f\":1}] x",
                             "[{\"x\": 1e400}]"}) // the JSON library refuses a number no double holds
    {
        SCOPED_TRACE(text);
        const ReplayRecording r = ReplayRecording::read(text);
        EXPECT_FALSE(r.array);
        EXPECT_TRUE(r.events.empty());
        EXPECT_EQ(r.skipped, 0);
    }
    // An empty array is a recording with no events, which the array flag tells apart from text
    // that is no recording.
    const ReplayRecording empty = ReplayRecording::read(" [ ] ");
    EXPECT_TRUE(empty.array);
    EXPECT_TRUE(empty.events.empty());
}

TEST(ReplayRecording, ElementsThatAreNoObjectAreSkippedAndCounted)
{
    const ReplayRecording r =
        ReplayRecording::read("[7, \"touch\", {\"f\": 5}, [ {\"f\": 6} ], null, true, {}]");
    EXPECT_TRUE(r.array);
    // The five are 7, the string, the inner array, null and true. The object inside the inner
    // array is not picked up as an event.
    EXPECT_EQ(r.skipped, 5);
    ASSERT_EQ(r.events.size(), 2U);
    EXPECT_EQ(r.events[0].f, 5);
    // An empty object still counts as an event, with every field at its default.
    EXPECT_EQ(r.events[1], ReplayEvent{});
}

TEST(ReplayRecording, EachFieldFallsBackToItsDefaultAlone)
{
    struct Case
    {
        const char* element;
        ReplayEvent wanted;
    };
    const ReplayEvent d; // f 0, a touch, finger 0, at (0, 0), pressed
    // Each call changes its own copy of the defaults, so a case names only the fields that should
    // differ.
    auto with = [d](auto change)
    {
        ReplayEvent e = d;
        change(e);
        return e;
    };
    // A frame number may be written 12.0 but not 12.5, and may be negative; values too large for
    // it fall back. Fingers run from 0 to 9. 1e39 fits a double but not a float, and falls back
    // without spoiling the array, unlike 1e400 above. Of a repeated key the last one counts even
    // when it is unusable: p false and then "no" gives the default, pressed. Keys inside a nested
    // object do not reach the event.
    const std::vector<Case> cases = {
        {R"({"f": 12, "i": 3})", with(
                                     [](ReplayEvent& e)
                                     {
                                         e.f = 12;
                                         e.i = 3;
                                     })},
        {R"({"f": 12.0})", with([](ReplayEvent& e) { e.f = 12; })},
        {R"({"f": 12.5, "i": 2})", with([](ReplayEvent& e) { e.i = 2; })},
        {R"({"f": "12"})", d},
        {R"({"f": 1e300})", d},
        {R"({"f": 18446744073709551615})", d},
        {R"({"f": -4})", with([](ReplayEvent& e) { e.f = -4; })},
        {R"({"i": 10})", d},
        {R"({"i": -1})", d},
        {R"({"i": 9})", with([](ReplayEvent& e) { e.i = 9; })},
        {R"({"i": 2.5})", d},
        {R"({"t": "drag"})", with([](ReplayEvent& e) { e.drag = true; })},
        {R"({"t": "DRAG"})", d},
        {R"({"t": 1})", d},
        {R"({"x": 1.5, "y": -2})", with(
                                       [](ReplayEvent& e)
                                       {
                                           e.x = 1.5;
                                           e.y = -2.0;
                                       })},
        {R"({"x": "1.5", "y": true})", d},
        {R"({"x": 1e39, "y": -1e39})", d},
        {R"({"rx": [1], "ry": {"a": 2}, "x": 4})", with([](ReplayEvent& e) { e.x = 4.0; })},
        {R"({"p": false})", with([](ReplayEvent& e) { e.p = false; })},
        {R"({"p": 0})", d},
        {R"({"p": false, "p": "no"})", d},
        {R"({"x": 3, "x": 5})", with([](ReplayEvent& e) { e.x = 5.0; })},
        {R"({"f": 8, "extra": {"f": 9, "i": 4}})", with([](ReplayEvent& e) { e.f = 8; })},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.element);
        const ReplayRecording r = ReplayRecording::read(std::string("[") + c.element + "]");
        ASSERT_TRUE(r.array);
        // A bad field costs only its own value, so the element is not counted as skipped.
        EXPECT_EQ(r.skipped, 0);
        ASSERT_EQ(r.events.size(), 1U);
        EXPECT_EQ(r.events[0], c.wanted);
    }
}

TEST(ReplayRecording, DeepNestingReadsWithoutRunningOutOfStack)
{
    // A reader that called itself for each bracket would go 200000 calls deep here. The whole nest
    // is one element that is no object, so it adds one to skipped, and the event after it must
    // still be found.
    const std::string deep = "[" + std::string(200000, '[') + std::string(200000, ']') + ", {\"f\": 2}]";
    const ReplayRecording r = ReplayRecording::read(deep);
    EXPECT_TRUE(r.array);
    EXPECT_EQ(r.skipped, 1);
    ASSERT_EQ(r.events.size(), 1U);
    EXPECT_EQ(r.events[0].f, 2);
}

} // namespace
} // namespace razebrook

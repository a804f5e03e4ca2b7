// The command-line driver on a bare tree at fixed step, with fake games that implement parts of the developer
// seam: its arguments, the heartbeat, the state seek and its exit codes, the bot thumb, replays and
// recordings, the paths it takes, and the recording written however the run ends.
#include "dev/driver/replay_player.h"
#include "engine/app/engine_app.h"
#include "engine/tree/scene_tree.h"
#include "engine/tree/viewport.h"
#include "temp_user_folder.h"

#include <csignal>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace razebrook
{
namespace
{

namespace fs = std::filesystem;

// The answer a game gives for a thumb that is off the glass. An infinite x is enough, whatever y
// holds.
constexpr double THUMB_UP = std::numeric_limits<double>::infinity();

// A touch as the game heard it: the physics frame, the kind, the finger and where, in viewport pixels.
struct Heard
{
    std::uint64_t frame = 0;
    bool drag = false;
    int index = 0;
    glm::vec2 at{0.0F};
    bool pressed = false;
    glm::vec2 moved{0.0F};

    // Compares floats exactly, so the tests use coordinates that survive the scaling to and from
    // the canvas unchanged.
    bool operator==(const Heard&) const = default;
};

// Hears every touch that reaches the game, after the driver (which sits later in the tree and hears first).
class Ear : public Node
{
  public:
    explicit Ear(std::string name = "Ear") : Node(std::move(name)) {}
    std::vector<Heard> heard;

  protected:
    void input_hook(InputEvent& e) override
    {
        // Mouse events stop here, so a mouse click shows up in heard only when something has
        // turned it into a touch.
        if (!e.is_touch())
        {
            return;
        }
        const Viewport* vp = viewport();
        // Events arrive in canvas units, and the fixture's window shows the canvas at half size,
        // so canvas x 540 is recorded as 270. The movement is a difference between two points and
        // takes the scale alone.
        heard.push_back({tree()->physics_frames(), e.kind == InputKind::DRAG, e.index,
                         vp->from_canvas(e.canvas_position), e.pressed, e.relative * vp->final_scale()});
    }
};

// A game with the seam's state half only: it refuses every state and lists none.
class SeekOnly : public Ear, public DevSeekSeam
{
  public:
    bool dev_seek(std::string_view /*name*/) override { return false; }
};

// A game with the whole seam, each answer set by the test.
class FakeGame : public Ear,
                 public BotDragPixelsSeam,
                 public BotCanDriveSeam,
                 public BotTouchPixelsSeam,
                 public DevSeekSeam,
                 public DevStatesSeam,
                 public DevHeartbeatSeam
{
  public:
    FakeGame() : Ear("Game") {}

    // Answers the relative drag, the second way a bot can steer beside the thumb. The span is kept
    // so a test can check which width the driver passed.
    Vec2 bot_drag_pixels(std::string_view /*policy*/, BotMemory& /*mem*/, double span) const override
    {
        ++calls;
        spans.push_back(span);
        return drag;
    }
    bool bot_can_drive() const override
    {
        ++calls;
        return can_drive;
    }
    Vec2 bot_touch_pixels(std::string_view policy, BotMemory& mem, Vec2 size) override
    {
        ++calls;
        policies.emplace_back(policy);
        // The count climbs only if the driver hands over the same memory each time; a fresh one
        // per call would leave catches at 1.
        mem.catches += 1; // the memory is the driver's, kept between calls
        catches = mem.catches;
        seen_size = size;
        // Without a thumb function the thumb stays up, so a test that sets only drag hears no
        // touches from finger 1.
        return thumb ? thumb(tree()->physics_frames()) : Vec2{THUMB_UP, THUMB_UP};
    }
    bool dev_seek(std::string_view name) override
    {
        ++calls;
        // Noted before the lookup, so refused names are listed too and a second seek of the same
        // state would be seen.
        sought.emplace_back(name);
        for (const DevState& s : states)
        {
            if (s.name == name)
            {
                return true;
            }
        }
        return false;
    }
    DevStates dev_states() const override
    {
        ++calls;
        return states;
    }
    Heartbeat dev_heartbeat() const override
    {
        ++calls;
        return beat;
    }

    Vec2 drag;
    bool can_drive = true;
    // Gives the thumb's place for a physics frame, in viewport pixels, which lets a test script an
    // exact path.
    std::function<Vec2(std::uint64_t)> thumb;
    DevStates states = {
        {"start", "the crane in front of job 1"}, {"flight", "the flight in"}, {"haul", "a haul"}};
    // Printed in this order on a beat line, as t=0.07 swings=3.
    Heartbeat beat = {{"t", 0.07}, {"swings", std::int64_t{3}}};
    // Counts calls to every seam method, the const ones included, hence mutable. Zero proves that
    // the driver left the game alone.
    mutable int calls = 0;
    mutable std::vector<double> spans;
    std::vector<std::string> policies;
    std::vector<std::string> sought;
    int catches = 0;
    Vec2 seen_size;
};

// Holds a temporary user folder, a tree and the driver in it. A test calls start, steps with
// frames and calls end where it checks what a finished run wrote. The members are public because
// some case tables call start through a plain Driver reference, which protected access would not
// allow from a derived test.
class Driver : public ::testing::Test
{
  public:
    Driver() : folder("driver_tests") {}

    // A fresh tree at fixed step on a 540 x 1170 window showing the 1080 x 2340 canvas, with `game` and then
    // the driver under its root.
    template <typename Game = FakeGame> Game* start(std::vector<std::string> args, bool with_game = true)
    {
        // Replaces the tree of an earlier start, so a loop over cases can call this again and
        // again. Pointers to the earlier game and driver are dead from here on.
        tree = std::make_unique<SceneTree>();
        // With the fixed step one iterate is one physics frame, so frames(3) runs frames 0, 1 and
        // 2 and the next call runs frame 3. The frame numbers the tests expect rest on this.
        tree->set_fixed_step(true);
        tree->root()->set_size({540, 1170});
        tree->root()->set_content_scale({Viewport::BASE_WIDTH_PX, Viewport::BASE_HEIGHT_PX});
        // The game must be added before the driver: the later node hears input first, and the
        // driver has to see a touch before the game does.
        Game* game = with_game ? tree->root()->add_child(std::make_unique<Game>()) : nullptr;
        driver = tree->root()->add_child(std::make_unique<ReplayPlayer>(std::move(args)));
        return game;
    }
    void frames(int n)
    {
        // Stops early once a quit is requested, so a test can ask for more frames than the run
        // will last.
        for (int i = 0; i < n && !tree->quit_requested(); ++i)
        {
            tree->iterate(1.0 / 60.0);
        }
    }
    // The run ends: the tree lets go of every node, as the engine does on a quit.
    void end() { tree->finish(); }
    [[nodiscard]] std::vector<std::string> lines_starting(std::string_view start) const
    {
        std::vector<std::string> out;
        for (const std::string& line : folder.lines)
        {
            if (line.starts_with(start))
            {
                out.push_back(line);
            }
        }
        return out;
    }

    // Declared before the tree and therefore destroyed after it, so the folder and its captured
    // lines are still there while the nodes go.
    TempUserFolder folder;
    std::unique_ptr<SceneTree> tree;
    // Owned by the tree. It must not be used after end or a new start, so tests read recorded and
    // replaying before they end the run.
    ReplayPlayer* driver = nullptr;
};

// [SECTION] Arguments

TEST(DriverArgs, ArgumentsAreReadInTheirOrderALaterOneWinsAndBareWordsMatchWhole)
{
    struct Case
    {
        std::vector<std::string> args;
        DriverArgs wanted;
    };
    // Starts from the default arguments and changes one, so a row also checks that the other
    // fields kept their defaults.
    auto with = [](auto change)
    {
        DriverArgs a;
        change(a);
        return a;
    };
    // Some rows show less obvious rules: an empty state= clears an earlier state, an empty record=
    // asks for no recording, and a policy keeps its text after the comma, so the beat=120 inside
    // it does not set the beat.
    const std::vector<Case> cases = {
        {{}, {}},
        {{"replay=a.json", "replay=user://b.json"}, with([](DriverArgs& a) { a.replay = "user://b.json"; })},
        {{"record=user://r.json"}, with([](DriverArgs& a) { a.record = "user://r.json"; })},
        {{"record"}, with([](DriverArgs& a) { a.record = "user://replay.json"; })},
        {{"record", "record=x.json"}, with([](DriverArgs& a) { a.record = "x.json"; })},
        {{"record=x.json", "record"}, with([](DriverArgs& a) { a.record = "user://replay.json"; })},
        {{"records", "recording", "record=", "touchy", "beats", "policy"}, {}},
        {{"policy=operator", "policy=passive"}, with([](DriverArgs& a) { a.policy = "passive"; })},
        {{"policy=operator,beat=120"}, with([](DriverArgs& a) { a.policy = "operator,beat=120"; })},
        {{"state=start", "state="}, {}},
        {{"beat"}, with([](DriverArgs& a) { a.beat = 30; })},
        {{"beat=5", "beat"}, with([](DriverArgs& a) { a.beat = 30; })},
        {{"beat", "beat=5"}, with([](DriverArgs& a) { a.beat = 5; })},
        {{"touch", "visuals=low", "flight", "--", "x"}, with([](DriverArgs& a) { a.touch = true; })},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        EXPECT_EQ(DriverArgs::read(c.args), c.wanted);
    }
}

TEST(DriverArgs, ABeatThatIsNoNumberOrBelowOneIsOneAndAHugeOneSaturates)
{
    // The whole text must be a whole number: 5x, 2.5 and a leading space all fall back to 1.
    // Numbers too large for int64 become its maximum, and too small ones end at 1 like other
    // negatives.
    const std::vector<std::pair<std::string, std::int64_t>> cases = {
        {"5", 5},
        {"1", 1},
        {"0", 1},
        {"-3", 1},
        {"", 1},
        {"x", 1},
        {"5x", 1},
        {"2.5", 1},
        {" 5", 1},
        {"99999999999999999999", std::numeric_limits<std::int64_t>::max()},
        {"-99999999999999999999", 1},
        {"9223372036854775807", std::numeric_limits<std::int64_t>::max()},
    };
    for (const auto& [text, wanted] : cases)
    {
        SCOPED_TRACE(text);
        EXPECT_EQ(DriverArgs::beat_period(text), wanted);
    }
}

TEST(DriverArgs, OnlyPathsInsideTheProjectAndUserFoldersAreTaken)
{
    // Relative paths count as inside and absolute ones do not. Paths that climb out with .. are
    // not in this table; they are turned away when the file is opened or written.
    const std::vector<std::pair<std::string, bool>> cases = {
        {"user://r.json", true},  {"project://tests/r.json", true}, {"r.json", true},
        {"runs/r.json", true},    {"/tmp/r.json", false},           {"/etc/passwd", false},
        {"//host/r.json", false},
    };
    for (const auto& [path, inside] : cases)
    {
        SCOPED_TRACE(path);
        EXPECT_EQ(ReplayPlayer::inside_the_folders(path), inside);
    }
}

// [SECTION] No arguments

TEST_F(Driver, WithoutArgumentsNothingStepsPrintsOrIsWritten)
{
    FakeGame* game = start({});
    // The thumb would press at once if the driver asked for it, so zero calls means it never did.
    game->thumb = [](std::uint64_t) { return Vec2{100.0, 100.0}; };
    frames(40);
    tree->root()->push_input(InputEvent::touch(0, {10.0F, 10.0F}, true));
    frames(2);
    EXPECT_EQ(game->calls, 0);
    end();
    EXPECT_TRUE(folder.lines.empty());
    EXPECT_TRUE(fs::is_empty(folder.base / "user"));
}

// [SECTION] Heartbeat

TEST_F(Driver, TheBeatFramesFollowTheBeatArgumentAndFrameZeroIsOne)
{
    struct Case
    {
        std::string arg;
        std::vector<std::uint64_t> frames;
    };
    const std::vector<Case> cases = {
        {"beat", {0, 30, 60}},
        {"beat=0", {}},
        {"beat=x", {}},
        {"beat=5", {0, 5, 10, 15, 20, 25, 30, 35, 40, 45, 50, 55, 60}},
        {"beat=99999999999999999999", {0}},
    };
    // Taken by copy, because an empty frame list stands for every frame and is filled in below.
    for (Case c : cases)
    {
        SCOPED_TRACE(c.arg);
        if (c.frames.empty()) // every frame
        {
            for (std::uint64_t f = 0; f < 65; ++f)
            {
                c.frames.push_back(f);
            }
        }
        folder.lines.clear();
        start({c.arg});
        // Runs frames 0 to 64, so the last beat of both beat and beat=5 falls on 60. The saturated
        // period never comes round again after frame 0.
        frames(65);
        std::vector<std::string> wanted;
        for (const std::uint64_t f : c.frames)
        {
            wanted.push_back("DEVBEAT f=" + std::to_string(f) + " t=0.07 swings=3");
        }
        EXPECT_EQ(lines_starting("DEVBEAT"), wanted);
        const std::vector<std::string> first = lines_starting("ReplayPlayer: heartbeat");
        ASSERT_EQ(first.size(), 1U);
        EXPECT_EQ(first[0], "ReplayPlayer: heartbeat from dev_heartbeat() every " +
                                std::to_string(DriverArgs::read({c.arg}).beat) + " physics frames");
        EXPECT_TRUE(folder.lines.front().starts_with("ReplayPlayer: heartbeat")); // before the first beat
    }
}

TEST(DriverHeartbeat, ValuesPrintWholeNumbersPlainAndRealsInTheirShortestForm)
{
    // A negative zero prints without its sign. 0.1 + 0.2 needs all its digits to read back as the
    // same double, while the rounded 0.0700001 is the same double as 0.07 and prints as short.
    const std::vector<std::pair<HeartbeatEntry, std::string>> cases = {
        {{"swings", std::int64_t{5}}, "5"},
        {{"down", std::int64_t{-2}}, "-2"},
        {{"t", 0.07}, "0.07"},
        {{"t", std::round(0.0700001 * 100.0) / 100.0}, "0.07"},
        {{"t", 1.0}, "1"},
        {{"theta", -0.0}, "0"},
        {{"theta", -12.3}, "-12.3"},
        {{"slew", 0.1 + 0.2}, "0.30000000000000004"},
    };
    for (const auto& [entry, text] : cases)
    {
        SCOPED_TRACE(text);
        EXPECT_EQ(ReplayPlayer::value_text(entry), text);
    }
}

TEST_F(Driver, WithoutAHeartbeatInTheSceneOneLineSaysSoOnTheFirstBeatFromFrameThree)
{
    // One period beats on each of the 100 frames, the other on 0, 30, 60 and 90. Both must give a
    // single line, so the notice is not repeated on later beats.
    for (const std::string arg : {"beat=1", "beat"})
    {
        SCOPED_TRACE(arg);
        folder.lines.clear();
        start<SeekOnly>({arg});
        frames(100);
        const std::vector<std::string> beats = lines_starting("DEVBEAT");
        ASSERT_EQ(beats.size(), 1U);
        EXPECT_EQ(beats[0],
                  "DEVBEAT none - nothing in the scene implements dev_heartbeat(), so this run can only "
                  "be checked for liveness. See src/game/main.");
        EXPECT_EQ(folder.lines.size(), 1U);
    }
}

// [SECTION] States

TEST_F(Driver, AKnownStateIsSoughtOnceAndTheRunGoesOn)
{
    FakeGame* game = start({"state=flight", "beat=10"});
    frames(40);
    EXPECT_EQ(game->sought, std::vector<std::string>{"flight"});
    EXPECT_FALSE(tree->quit_requested());
    EXPECT_EQ(lines_starting("ReplayPlayer: sought"),
              std::vector<std::string>{"ReplayPlayer: sought state 'flight' on physics frame 0"});
    // Beats on frames 0, 10, 20 and 30. The seek on frame 0 does not cost that frame its beat.
    EXPECT_EQ(lines_starting("DEVBEAT").size(), 4U);
}

TEST_F(Driver, AStateTheGameRefusesEndsTheRunWithOneAndListsTheKnownStates)
{
    struct Case
    {
        std::function<void(Driver&)> start;
        std::string known;
    };
    // Three refusals with different endings: a game that lists states, one whose list is empty and
    // one without the listing seam. Clearing the list after start is early enough, since the seek
    // waits for the first frame.
    const std::vector<Case> cases = {
        {[](Driver& d) { d.start({"state=nope"}); }, "start, flight, haul"},
        {[](Driver& d) { d.start({"state=nope"})->states.clear(); }, "the game's dev_states() is empty"},
        {[](Driver& d) { d.start<SeekOnly>({"state=nope"}); }, "the game publishes no dev_states()"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.known);
        folder.lines.clear();
        c.start(*this);
        frames(10);
        EXPECT_TRUE(tree->quit_requested());
        EXPECT_EQ(tree->exit_code(), 1);
        EXPECT_EQ(folder.lines,
                  std::vector<std::string>{
                      "ReplayPlayer: the game refused state=nope. Known states: " + c.known + "."});
    }
}

TEST_F(Driver, NoSeekInTheSceneByFrameThreeEndsTheRunWithOne)
{
    start({"state=start", "beat=1"}, false);
    // Frames 0 to 2 pass in silence, because a game may still arrive. Frame 3 is the first on
    // which the missing seam ends the run.
    frames(3);
    EXPECT_FALSE(tree->quit_requested());
    EXPECT_TRUE(folder.lines.empty()); // the rest of each step waits for the seek: no beat either
    frames(1);
    EXPECT_TRUE(tree->quit_requested());
    EXPECT_EQ(tree->exit_code(), 1);
    EXPECT_EQ(folder.lines,
              std::vector<std::string>{
                  "ReplayPlayer: state=start was asked for, but nothing in the scene implements "
                  "dev_seek(name). See src/game/main for the contract."});
}

TEST_F(Driver, AGameThatArrivesBeforeFrameThreeIsStillSought)
{
    start({"state=haul"}, false);
    frames(2);
    // Inserted at index 0 to sit before the driver, as start would have placed it. Frames 0 and 1
    // have run, so the seek lands on frame 2, the last before the driver gives up.
    auto* game = tree->root()->add_child(std::make_unique<FakeGame>(), 0);
    frames(5);
    EXPECT_EQ(game->sought, std::vector<std::string>{"haul"});
    EXPECT_FALSE(tree->quit_requested());
    EXPECT_EQ(lines_starting("ReplayPlayer: sought"),
              std::vector<std::string>{"ReplayPlayer: sought state 'haul' on physics frame 2"});
}

// [SECTION] Policy

TEST_F(Driver, TheBotThumbPressesMovesPastTheDeadBandAndLiftsAtItsLastPoint)
{
    FakeGame* game = start({"policy=operator"});
    // Entry 0 is the answer for frame 3. Movement is measured from the last point pushed: 100.5 is
    // 0.5 px from 100.0 and stays silent, then 101.0 is a full pixel away and is pushed, although
    // it is only 0.5 px from the entry before. The step to (101.25, 199.5) is about 0.56 px and
    // passes too.
    const std::vector<Vec2> path = {{100.0, 200.0}, {100.4, 200.2},  {100.5, 200.0},       {101.0, 200.0},
                                    {101.0, 200.0}, {101.25, 199.5}, {THUMB_UP, THUMB_UP}, {THUMB_UP, 5.0}};
    game->thumb = [&path](std::uint64_t f) {
        // f is unsigned, so a frame below 3 would wrap to a huge index, fail the size check and
        // answer with the thumb up.
        return f - 3 < path.size() ? path[f - 3] : Vec2{THUMB_UP, 0.0};
    };
    frames(3 + static_cast<int>(path.size()) + 2);
    const std::vector<Heard> wanted = {
        {3, false, 1, {100.0F, 200.0F}, true, {0.0F, 0.0F}},
        {6, true, 1, {101.0F, 200.0F}, false, {1.0F, 0.0F}},
        {8, true, 1, {101.25F, 199.5F}, false, {0.25F, -0.5F}},
        {9, false, 1, {101.25F, 199.5F}, false, {0.0F, 0.0F}},
    };
    EXPECT_EQ(game->heard, wanted);
    EXPECT_EQ(game->policies.front(), "operator");
    // The 13 frames are 0 to 12 and the bot is asked from frame 3 on, which makes 10 calls: the 8
    // entries and 2 more.
    EXPECT_EQ(game->catches, static_cast<int>(path.size()) + 2); // one memory for the whole run
    // The bot is given the window's size in viewport pixels, not the 1080 x 2340 of the canvas.
    EXPECT_EQ(game->seen_size, (Vec2{540.0, 1170.0}));
    EXPECT_TRUE(folder.lines.empty());
}

TEST_F(Driver, APolicyPushesNothingBeforeFrameThree)
{
    FakeGame* game = start({"policy=operator"});
    game->thumb = [](std::uint64_t) { return Vec2{50.0, 60.0}; };
    game->drag = {5.0, 0.0};
    frames(3);
    EXPECT_TRUE(game->heard.empty());
    EXPECT_EQ(game->calls, 0);
    frames(1);
    // Frame 3 brings two touches, the press of the thumb and the relative drag, since both ways of
    // steering were set.
    EXPECT_EQ(game->heard.size(), 2U);
}

TEST_F(Driver, TheBotLosingTheRightToDriveLiftsTheThumbAtOnce)
{
    FakeGame* game = start({"policy=operator"});
    // Moves a whole pixel each frame, so no frame is lost to the dead band.
    game->thumb = [](std::uint64_t f) { return Vec2{50.0 + static_cast<double>(f), 60.0}; };
    frames(5); // pressed on 3, moved on 4
    game->can_drive = false;
    frames(4);
    ASSERT_EQ(game->heard.size(), 3U);
    // The lift comes at x = 54, the point pushed on frame 4, and not at the 55 the bot would have
    // given for frame 5. Three more frames without the right to drive add nothing.
    EXPECT_EQ(game->heard[2], (Heard{5, false, 1, {54.0F, 60.0F}, false, {0.0F, 0.0F}}));
    EXPECT_FALSE(driver->thumb_down());
    game->can_drive = true;
    frames(1);
    ASSERT_EQ(game->heard.size(), 4U);
    // Regaining control starts with a new press, because the earlier touch was ended by the lift.
    EXPECT_TRUE(game->heard[3].pressed);
}

TEST_F(Driver, ARelativeDragIsHeldToItsBoundOnEachAxis)
{
    struct Case
    {
        Vec2 drag;
        std::vector<glm::vec2> pushed;
    };
    // Each axis is cut to 54 px, a tenth of the 540 px span, without keeping the direction: (100,
    // -80) becomes (54, -54). Infinity is cut in the same way and NaN counts as 0. A drag of
    // 0.0005 px is too small to push.
    const std::vector<Case> cases = {
        {{100.0, -80.0}, {{54.0F, -54.0F}}},
        {{3.0, 4.0}, {{3.0F, 4.0F}}},
        {{0.0005, 0.0}, {}},
        {{0.0, 0.0}, {}},
        {{THUMB_UP, std::numeric_limits<double>::quiet_NaN()}, {{54.0F, 0.0F}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.drag.x);
        FakeGame* game = start({"policy=operator"});
        game->drag = c.drag;
        // Frame 3 is the only one of the four on which a policy drives, so a case yields one drag
        // at most.
        frames(4);
        std::vector<glm::vec2> pushed;
        for (const Heard& h : game->heard)
        {
            EXPECT_EQ(h.index, 0);
            // The drag is reported by finger 0 at mid-width and four fifths of the height, (270,
            // 936), apart from the absolute thumb on finger 1.
            EXPECT_EQ(h.at, glm::vec2(270.0F, 0.8F * 1170.0F));
            pushed.push_back(h.moved);
        }
        EXPECT_EQ(pushed, c.pushed);
        EXPECT_EQ(game->spans.front(), 540.0);
    }
}

TEST_F(Driver, APolicyWithNoBotInTheSceneIsReportedOnce)
{
    start<SeekOnly>({"policy=operator"});
    frames(20);
    EXPECT_EQ(folder.lines,
              std::vector<std::string>{
                  "ReplayPlayer: policy=operator was asked for, but nothing in the scene implements "
                  "bot_drag_pixels(policy, mem, span). See src/game/main for the contract."});
}

// [SECTION] Replay and recording

TEST_F(Driver, ARecordedRunReplaysEachTouchOnTheFrameItWasRecordedOn)
{
    FakeGame* game = start({"policy=operator", "record=user://r.json"});
    // Lifting for frames 12 to 14 puts a lift and a second press into the recording, and the 2.5
    // px steps give it fractional coordinates that have to survive the file.
    game->thumb = [](std::uint64_t f)
    {
        if (f >= 12 && f < 15)
        {
            return Vec2{THUMB_UP, THUMB_UP};
        }
        return Vec2{300.0 + 2.5 * static_cast<double>(f % 7), 1000.0 - static_cast<double>(f)};
    };
    frames(20);
    // Pushed between frames, after 0 to 19 have run, so it is stamped with frame 20 and has to
    // come back on that frame.
    tree->root()->push_input(InputEvent::touch(0, {20.0F, 40.0F}, true)); // a player's finger, recorded too
    tree->root()->push_input(InputEvent::mouse_button(MouseButton::RIGHT, {20.0F, 40.0F}, true)); // never
    frames(2);
    const std::vector<Heard> first = game->heard;
    end();
    ASSERT_GE(first.size(), 10U);
    EXPECT_EQ(lines_starting("ReplayPlayer: wrote"),
              std::vector<std::string>{"ReplayPlayer: wrote " + std::to_string(first.size()) +
                                       " events to user://r.json"});

    folder.lines.clear();
    game = start({"replay=user://r.json", "record=user://again.json"});
    // Three frames more than the recorded 22, so an event replayed too late or twice would show up
    // in the comparison.
    frames(25);
    EXPECT_EQ(game->heard, first);
    end();
    EXPECT_EQ(folder.lines, std::vector<std::string>{"ReplayPlayer: " + std::to_string(first.size()) +
                                                     " events from user://r.json"});
    EXPECT_FALSE(folder.there("again.json")); // a run that replays records nothing
}

TEST_F(Driver, EventsStampedBeforeFrameThreeArePushedAtFrameThree)
{
    // The entries lean on defaults: without t an entry is a touch, without p it is a press, and a
    // missing ry is 0. The events of frames 0 and 2 both come on frame 3, in file order, and the
    // one for frame 5 keeps its frame.
    folder.put("early.json", R"([{"f":0,"i":2,"x":10,"y":20},{"f":2,"t":"drag","i":2,"x":12,"y":20,"rx":2},)"
                             R"({"f":5,"i":2,"x":12,"y":20,"p":false}])");
    FakeGame* game = start({"replay=user://early.json"});
    frames(8);
    const std::vector<Heard> wanted = {
        {3, false, 2, {10.0F, 20.0F}, true, {0.0F, 0.0F}},
        {3, true, 2, {12.0F, 20.0F}, false, {2.0F, 0.0F}},
        {5, false, 2, {12.0F, 20.0F}, false, {0.0F, 0.0F}},
    };
    EXPECT_EQ(game->heard, wanted);
}

TEST_F(Driver, WithAPolicyAndAReplayThePolicyDrivesAndTheRecordingIsNotPushed)
{
    folder.put("r.json", R"([{"f":4,"i":3,"x":10,"y":20}])");
    FakeGame* game = start({"replay=user://r.json", "policy=operator"});
    game->thumb = [](std::uint64_t) { return Vec2{50.0, 60.0}; };
    frames(10);
    // The thumb never moves, so the one event is its press by finger 1. The recorded finger 3 on
    // frame 4 is not heard.
    ASSERT_EQ(game->heard.size(), 1U);
    EXPECT_EQ(game->heard[0].index, 1);
}

TEST_F(Driver, RecordingsThatCannotBeReplayedAreReportedAndAnEmptyOneLetsTheRunRecord)
{
    folder.put("object.json", "{\"f\": 1}");
    folder.put("empty.json", "[]");
    // Two entries are objects and count as events even with most fields missing. The number, the
    // text and the inner array are the three skipped.
    folder.put("odd.json", R"([7, {"f": 4, "i": 1}, "x", [], {"i": 12}])");
    struct Case
    {
        std::string path;
        std::vector<std::string> lines;
        // True where nothing came out of the replay file, so that the run falls back to recording.
        // A replay with even one event switches the recording off.
        bool records;
    };
    const std::vector<Case> cases = {
        {"user://missing.json", {"ReplayPlayer: cannot open user://missing.json"}, true},
        {"user://object.json", {"ReplayPlayer: user://object.json is not a JSON array"}, true},
        {"user://empty.json", {"ReplayPlayer: 0 events from user://empty.json"}, true},
        {"user://odd.json",
         {"ReplayPlayer: 2 events from user://odd.json",
          "ReplayPlayer: 3 entries of user://odd.json skipped"},
         false},
        {"user://../outside.json", {"ReplayPlayer: cannot open user://../outside.json"}, true},
        {"/tmp/r.json", {"ReplayPlayer: /tmp/r.json is outside the project and user folders"}, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.path);
        folder.lines.clear();
        // Clears the file of the case before, which would otherwise make the check for out.json
        // pass or fail wrongly.
        std::filesystem::remove(folder.base / "user" / "out.json");
        start({"replay=" + c.path, "record=user://out.json"});
        frames(4);
        tree->root()->push_input(InputEvent::touch(0, {20.0F, 40.0F}, true));
        frames(1);
        // Asked before end, while the driver still exists.
        EXPECT_EQ(driver->replaying(), !c.records);
        end();
        std::vector<std::string> wanted = c.lines;
        if (c.records)
        {
            wanted.emplace_back("ReplayPlayer: wrote 1 events to user://out.json");
        }
        EXPECT_EQ(folder.lines, wanted);
        EXPECT_EQ(folder.there("out.json"), c.records);
    }
}

TEST_F(Driver, RecordPathsOutsideTheFoldersAreRefusedAtTheStart)
{
    struct Case
    {
        std::string arg;
        std::string line;
    };
    // The first path does point into the user folder, but it is absolute and so refused by its
    // form. The two paths with .. get a different line, from the attempt to write.
    const std::vector<Case> cases = {
        {"record=" + (folder.base / "user" / "abs.json").string(),
         "ReplayPlayer: " + (folder.base / "user" / "abs.json").string() +
             " is outside the project and user folders"},
        {"record=user://../up.json", "ReplayPlayer: cannot write user://../up.json"},
        {"record=../up.json", "ReplayPlayer: cannot write ../up.json"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.arg);
        folder.lines.clear();
        start({c.arg});
        frames(4);
        tree->root()->push_input(InputEvent::touch(0, {20.0F, 40.0F}, true));
        frames(1);
        // A refused path turns recording off altogether: the touch just pushed is not even
        // collected, and no second line follows at the end.
        EXPECT_TRUE(driver->recorded().empty());
        end();
        EXPECT_EQ(folder.lines, std::vector<std::string>{c.line});
    }
    EXPECT_TRUE(fs::is_empty(folder.base / "user"));
}

TEST_F(Driver, ABareRecordWritesReplayJsonInTheUserFolderAndNothingWhenNothingWasTouched)
{
    start({"record"});
    frames(5);
    end();
    // With no events there is no file and no line, so an untouched run leaves nothing behind.
    EXPECT_FALSE(folder.there("replay.json"));
    EXPECT_TRUE(folder.lines.empty());

    start({"record"});
    frames(5);
    tree->root()->push_input(InputEvent::touch(0, {270.0F, 585.0F}, true));
    frames(1);
    end();
    // Five frames have run when the finger goes down, so the stamp is 5. The position is stored in
    // viewport pixels of the 540 x 1170 window, not in canvas units.
    EXPECT_EQ(folder.get("replay.json"),
              "[{\"f\":5,\"t\":\"touch\",\"i\":0,\"x\":270.0,\"y\":585.0,\"p\":true}]");
}

TEST_F(Driver, TheTouchEmulationsTouchesAreRecordedButMouseEventsNever)
{
    for (const bool touch : {false, true})
    {
        SCOPED_TRACE(touch);
        FakeGame* game = touch ? start({"record=user://m.json", "touch"}) : start({"record=user://m.json"});
        frames(3);
        tree->root()->push_input(InputEvent::mouse_button(MouseButton::LEFT, {30.0F, 50.0F}, true));
        // The last argument says that the left button is held, which lets the motion pass as a
        // drag when touch emulation is on.
        tree->root()->push_input(InputEvent::mouse_motion({34.0F, 50.0F}, {4.0F, 0.0F}, 1U));
        frames(1);
        // With touch the press and the motion become two touches, heard and recorded alike.
        // Without it both stay mouse events and count for neither.
        EXPECT_EQ(driver->recorded().size(), touch ? 2U : 0U);
        EXPECT_EQ(game->heard.size(), touch ? 2U : 0U);
        if (touch)
        {
            EXPECT_EQ(driver->recorded()[1].rx, 4.0);
        }
        end();
    }
}

// [SECTION] The end of a run

// A game that ends its run on a chosen frame, by quitting or by a close request from outside.
class EndingGame : public FakeGame
{
  public:
    // Static because the engine builds the game itself through a factory, which leaves the test no
    // object to set. -1 matches no frame.
    static inline int quit_on = -1;
    static inline int sigterm_on = -1;

  protected:
    void physics_process(double /*dt*/) override
    {
        const auto frame = static_cast<int>(tree()->physics_frames());
        if (frame == 4)
        {
            // Gives each run exactly one event, pushed from inside frame 4, so the file to expect
            // is the same however the run ends.
            viewport()->push_input(InputEvent::touch(0, {20.0F, 40.0F}, true));
        }
        if (frame == quit_on)
        {
            tree()->quit(0);
        }
        if (frame == sigterm_on)
        {
            // Raises the signal in the test's own process. SIGTERM would by default end that
            // process, so this relies on the engine's run turning it into a close request.
            std::raise(SIGTERM);
        }
    }
};

TEST_F(Driver, TheRecordingIsWrittenOnAQuitACloseRequestAndAtTheQuitAfterFrame)
{
    struct Case
    {
        const char* name;
        int quit_on;
        int sigterm_on;
    };
    // Both chosen endings fall on frame 8, well before the limit of 30 frames. The third case sets
    // neither and is ended by that limit.
    for (const Case& c : {Case{"quit", 8, -1}, Case{"close request", -1, 8}, Case{"quit-after", -1, -1}})
    {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(folder.base / "user" / "end.json");
        folder.lines.clear();
        // Set in every round, so the ending of the case before does not carry over.
        EndingGame::quit_on = c.quit_on;
        EndingGame::sigterm_on = c.sigterm_on;
        const int code =
            EngineApp::run("driver_test",
                           {"--headless", "--fixed-step", "--quit-after=30",
                            "--user-dir=" + (folder.base / "user").string(), "--", "record=user://end.json"},
                           [](SceneTree& t, const EngineOptions&)
                           {
                               // The game goes in before the driver here too, the order the
                               // fixture's start uses.
                               t.change_main_scene_now([] { return std::make_unique<EndingGame>(); });
                               // Built without an argument list, so the record= after the bare --
                               // in the command line has to reach it through the engine.
                               t.root()->add_child(std::make_unique<ReplayPlayer>());
                               return true;
                           });
        EXPECT_EQ(code, 0);
        EXPECT_EQ(folder.get("end.json"),
                  "[{\"f\":4,\"t\":\"touch\",\"i\":0,\"x\":20.0,\"y\":40.0,\"p\":true}]");
        EXPECT_EQ(lines_starting("ReplayPlayer:"),
                  std::vector<std::string>{"ReplayPlayer: wrote 1 events to user://end.json"});
    }
}

} // namespace
} // namespace razebrook

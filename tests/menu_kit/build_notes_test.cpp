// The testers' notes from the build stamp, and the one frame counter: when it exists, where it sits and what
// it reads for runs of frames.
#include "engine/platform/os.h"
#include "engine/ui/ui_fixture.h"
#include "menu_kit/build_notes.h"
#include "menu_kit/fps_counter.h"
#include "menu_kit/sheet.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace razebrook
{
namespace
{

using Constants = BuildNotes::Constants;
using Lines = std::vector<std::string>;

const char* const BUILT = "Oct 10, 2:41 PM";
const char* const SINCE = "the build you last had";

TEST(BuildNotes, TheNotesFollowTheStampInTheirOrder)
{
    struct Case
    {
        const char* name;
        Constants stamp;
        Lines lines;
    };
    // The lines run in a fixed order: what to try, what is new, then the build time. In the last
    // row a lone string counts as a list of one, a null leaves just the dash, and an object is
    // written out as JSON.
    const Case cases[] = {
        {"one ask and two changes since a build",
         {{"BUILT_AT", BUILT},
          {"CHANGES_SINCE", SINCE},
          {"CHANGES", {"Faster cable", "New lamp"}},
          {"TRY_THIS", {"Topple job 4"}}},
         {"Try this:", "- Topple job 4", "New in this build, since the build you last had:", "- Faster cable",
          "- New lamp", "Built Oct 10, 2:41 PM"}},
        {"nothing to try, one change",
         {{"BUILT_AT", BUILT},
          {"CHANGES_SINCE", SINCE},
          {"CHANGES", {"A"}},
          {"TRY_THIS", Constants::array()}},
         {"Nothing to test this build", "New in this build, since the build you last had:", "- A",
          "Built Oct 10, 2:41 PM"}},
        {"no TRY_THIS at all reads as an empty list",
         {{"BUILT_AT", BUILT}, {"CHANGES_SINCE", SINCE}, {"CHANGES", {"A"}}},
         {"Nothing to test this build", "New in this build, since the build you last had:", "- A",
          "Built Oct 10, 2:41 PM"}},
        {"an empty CHANGES_SINCE",
         {{"BUILT_AT", BUILT}, {"CHANGES_SINCE", ""}, {"CHANGES", {"A"}}},
         {"Nothing to test this build", "New in this build:", "- A", "Built Oct 10, 2:41 PM"}},
        {"no changes since a build",
         {{"BUILT_AT", BUILT}, {"CHANGES_SINCE", SINCE}},
         {"Nothing to test this build", "Nothing new since the build you last had", "Built Oct 10, 2:41 PM"}},
        {"no changes and no since",
         {{"BUILT_AT", BUILT}},
         {"Nothing to test this build", "Built Oct 10, 2:41 PM"}},
        {"entries of any kind become text",
         {{"BUILT_AT", 20261010},
          {"TRY_THIS", {7, 2.5, true, nullptr, {{"a", 1}}}},
          {"CHANGES", "One change"}},
         {"Try this:", "- 7", "- 2.5", "- true", "- ", "- {\"a\":1}", "New in this build:", "- One change",
          "Built 20261010"}},
    };
    for (const Case& c : cases)
    {
        // Names the row in any failure message, since the checks below are the same for all of
        // them.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(BuildNotes::lines(c.stamp, true), c.lines);
        // Every row has a BUILT_AT, and that with the debug flag is enough, even where there is
        // nothing to try and nothing new.
        EXPECT_TRUE(BuildNotes::is_test_build(c.stamp, true));
    }
}

TEST(BuildNotes, OnlyADebugBuildWithABuiltAtIsATestBuild)
{
    // The stamp lacks nothing, so in the first row the debug flag alone is what turns the notes
    // off.
    const Constants full = {{"BUILT_AT", BUILT}, {"TRY_THIS", {"x"}}, {"CHANGES", {"y"}}};
    struct Case
    {
        const char* name;
        Constants stamp;
        bool debug;
    };
    const Case cases[] = {
        {"a release build with a full stamp", full, false},
        {"an empty BUILT_AT", {{"BUILT_AT", ""}, {"TRY_THIS", {"x"}}}, true},
        {"the game's own stamp", {{"HEAD", "abc1234"}, {"VERSION", "0.1.0"}}, true},
        {"a null BUILT_AT", {{"BUILT_AT", nullptr}}, true},
        {"no table at all", Constants(), true},
        {"a list for a table", Constants::array({1, 2}), true},
    };
    // The three entry points must agree: not a test build means no lines and no counter either.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(BuildNotes::is_test_build(c.stamp, c.debug));
        EXPECT_TRUE(BuildNotes::lines(c.stamp, c.debug).empty());
        // A new tree for each row, so a counter attached by one could not be found by the next.
        SceneTree tree;
        EXPECT_EQ(BuildNotes::attach(&tree, c.stamp, c.debug), nullptr);
    }
    // Without a tree there is nothing to hang a counter on, and a full stamp does not change that.
    EXPECT_EQ(BuildNotes::attach(nullptr, full, true), nullptr);
}

TEST(BuildNotes, TheStampComesFromWhatTheProgramSetsAndIsMissingWithout)
{
    // The stamp's source is kept for the whole class, so it is cleared first and again at the end
    // to keep the tests independent of their order.
    BuildNotes::reset_class_state();
    EXPECT_TRUE(BuildNotes::stamp().is_object());
    EXPECT_TRUE(BuildNotes::stamp().empty());
    EXPECT_TRUE(BuildNotes::lines(std::nullopt, true).empty());
    // What is set is a function, not a table. Passing no stamp to lines() falls back to what that
    // function returns.
    BuildNotes::set_stamp([] { return Constants{{"BUILT_AT", BUILT}}; });
    EXPECT_EQ(BuildNotes::lines(std::nullopt, true),
              (Lines{"Nothing to test this build", "Built Oct 10, 2:41 PM"}));
    // Called without arguments, the debug flag comes from the running build, so the expected
    // answer differs between debug and release.
    EXPECT_EQ(BuildNotes::is_test_build(), Os::is_debug_build());
    // Anything but a table counts as an empty one, so callers can look up keys without checking
    // the kind first.
    BuildNotes::set_stamp([] { return Constants("not a table"); });
    EXPECT_TRUE(BuildNotes::stamp().empty());
    BuildNotes::reset_class_state();
    EXPECT_TRUE(BuildNotes::stamp().empty());
}

TEST(BuildNotes, HeadingsAreTheLinesThatBeginWithOne)
{
    // Only the beginning of a line is matched. "- Try this:" holds a heading's text after its dash
    // and is not one, which keeps a tester's entry from being styled as a heading.
    const std::pair<const char*, bool> cases[] = {
        {"Try this:", true},
        {"Nothing to test this build", true},
        {"New in this build:", true},
        {"New in this build, since the build you last had:", true},
        {"Nothing new since the build you last had", false},
        {"Built Oct 10, 2:41 PM", false},
        {"- Try this:", false},
        {"", false},
    };
    for (const auto& [line, heading] : cases)
    {
        SCOPED_TRACE(line);
        EXPECT_EQ(BuildNotes::is_heading(line), heading);
    }
}

// Sheet keeps state for the whole class, so it is cleared on both sides of each test.
class Counter : public test::UiFixture
{
  protected:
    Counter() { Sheet::reset_class_state(); }
    ~Counter() override { Sheet::reset_class_state(); }
    const Constants stamp = {{"BUILT_AT", BUILT}};
};

TEST_F(Counter, AttachingTwiceGivesOneCounterUnderTheRootOnceTheFrameEnds)
{
    FpsCounter* first = BuildNotes::attach(&tree, stamp, true);
    ASSERT_NE(first, nullptr);
    // The second call comes while the counter is still waiting to enter the tree, so attach must
    // find the waiting one and not just search the root's children.
    EXPECT_EQ(BuildNotes::attach(&tree, stamp, true), first);
    EXPECT_EQ(first->parent(), nullptr);
    // The counter has no parent until the tree has run a frame. The attach after this must find it
    // by looking in the tree.
    tree.iterate(0.0);
    EXPECT_EQ(first->parent(), tree.root());
    EXPECT_EQ(BuildNotes::attach(&tree, stamp, true), first);
    EXPECT_EQ(tree.root()->get_node("FpsCounter"), first);
    EXPECT_EQ(first->layer(), 128);
    // Keeps the counter running while the tree is paused.
    EXPECT_EQ(first->process_mode(), ProcessMode::ALWAYS);
    EXPECT_TRUE(first->is_in_group("menu_check_skip"));
    EXPECT_EQ(first->label()->text(), "-- fps");
    EXPECT_EQ(first->label()->font_color(), FpsCounter::OK_INK);
}

TEST_F(Counter, TheBoxSitsInTheTopBandAndNeverTakesThePointer)
{
    FpsCounter* counter = BuildNotes::attach(&tree, stamp, true);
    ASSERT_NE(counter, nullptr);
    tree.iterate(0.0);
    // The box is as wide as its text, so the limits below hold for the fixture's font.
    counter->label()->add_theme_font_override("font", font);
    for (const char* text : {"-- fps", "60 fps | low 60", "120 fps | low 120"})
    {
        SCOPED_TRACE(text);
        counter->label()->set_text(text);
        // Text changes the box's size, so the layout has to run before its rectangle is read.
        layout();
        const Rect2 box = counter->box()->global_rect();
        EXPECT_GE(box.position.x, 96.0F);
        EXPECT_GE(box.position.y, 0.0F);
        EXPECT_LE(box.end().y, 104.0F);
        EXPECT_LE(box.end().x, 432.0F) << "box ends at x " << box.end().x;
        // Asks for the control under the middle of the box and must get none, so touches there
        // pass through to whatever lies below.
        EXPECT_EQ(tree.root()->control_at(box.position + box.size * 0.5F), nullptr);
    }
    EXPECT_EQ(counter->box()->mouse_filter(), Control::MouseFilter::IGNORE);
    EXPECT_EQ(counter->label()->mouse_filter(), Control::MouseFilter::IGNORE);
    EXPECT_GE(counter->label()->font_size(), 45);
}

TEST_F(Counter, TheFirstSheetToEnterATreeAttachesTheCounterOnce)
{
    BuildNotes::set_stamp([] { return Constants{{"BUILT_AT", BUILT}}; });
    // Sheets open and close without animation, so both are done before the single frame below.
    Sheet::set_instant(true);
    Sheet::open(std::make_unique<Sheet>(), *layer)->close();
    Sheet::open(std::make_unique<Sheet>(), *layer)->close();
    tree.iterate(0.0);
    int counters = 0;
    for (std::size_t i = 0; i < tree.root()->child_count(); ++i)
    {
        // Counts by type rather than by name, so a second counter under another name would still
        // be noticed.
        counters += dynamic_cast<FpsCounter*>(tree.root()->child(i)) != nullptr ? 1 : 0;
    }
    EXPECT_EQ(counters, Os::is_debug_build() ? 1 : 0);
}

// A run of equal frames: how many, how long each one lasts in seconds, and the rate the engine
// reports during them.
struct FrameRun
{
    int frames;
    double delta;
    int fps;
};

TEST(FpsCounter, RunsOfFramesReadTheirRateAndTheirSlowestFrame)
{
    // A single frame of 0.05 seconds reads as a low of 1 / 0.05 = 20.
    const double hitch = 0.05;
    struct Case
    {
        const char* name;
        std::vector<FrameRun> runs;
        std::string text;
        bool dipping;
        glm::vec4 ink;
    };
    // The text first changes once half a second has been gathered: 31 frames at 60 are 0.517 s and
    // enough, while 29 are 0.483 s and not. The low comes from the slowest frame of a longer
    // window, so one hitch stays in it until enough later frames have pushed it out.
    const Case cases[] = {
        {"steady 60", {{31, 1.0 / 60.0, 60}}, "60 fps | low 60", false, FpsCounter::OK_INK},
        {"one hitch", {{1, hitch, 59}, {31, 1.0 / 60.0, 59}}, "59 fps | low 20", true, FpsCounter::BAD_INK},
        {"the hitch leaves the window",
         {{1, hitch, 59}, {31, 1.0 / 60.0, 59}, {6 * 31, 1.0 / 60.0, 60}},
         "60 fps | low 60",
         false,
         FpsCounter::OK_INK},
        {"steady 50", {{26, 1.0 / 50.0, 50}}, "50 fps | low 50", true, FpsCounter::DIP_INK},
        {"before the first half second", {{29, 1.0 / 60.0, 60}}, "-- fps", false, FpsCounter::OK_INK},
        // The engine's figure is 0 before its first whole second: no false "0 fps" in red.
        {"the engine's first second", {{31, 1.0 / 60.0, 0}}, "-- fps", false, FpsCounter::OK_INK},
        {"bad deltas are ignored",
         {{5, std::numeric_limits<double>::quiet_NaN(), 60},
          {5, std::numeric_limits<double>::infinity(), 60},
          {5, -1.0, 60},
          {31, 1.0 / 60.0, 60}},
         "60 fps | low 60",
         false,
         FpsCounter::OK_INK},
        {"a huge frame", {{1, 1e308, 60}}, "60 fps | low 0", true, FpsCounter::BAD_INK},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A fresh counter for each row, since both the gathered time and the window carry over
        // from tick to tick.
        FpsCounter counter;
        for (const FrameRun& run : c.runs)
        {
            for (int i = 0; i < run.frames; ++i)
            {
                counter.tick(run.delta, run.fps);
            }
        }
        EXPECT_EQ(counter.label()->text(), c.text);
        // While the counter still shows its waiting text there is no reading to judge, so dipping
        // and ink are skipped. The label's colour is checked in every row.
        if (c.text != FpsCounter::WAITING_TEXT)
        {
            EXPECT_EQ(counter.dipping(), c.dipping);
            EXPECT_EQ(counter.ink(), c.ink);
        }
        EXPECT_EQ(counter.label()->font_color(), c.ink);
    }
}

} // namespace
} // namespace razebrook

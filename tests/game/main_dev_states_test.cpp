// The developer states on a frozen root: the table's order, refused names, the part states, the lean, a
// shot's screen kept through later freezes, the operator on the line, when a bot may drive, the collapse
// loop, and the bot thumb waiting for the ghost in a filmed first minute.
#include "engine/ui/label.h"
#include "game/part_frames.h"
#include "game_root.h"
#include "sim/job.h"
#include "sim/tuning.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace razebrook::test
{
namespace
{

constexpr double TICK = 1.0 / 60.0;

// bot_touch_pixels answers with a point that is not finite when the bot has no thumb to put down;
// both coordinates have to be finite for a touch.
bool finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// Within this namespace the fixture hides the game's own type of the same name, which is why the
// table below is declared as razebrook::DevStates.
class DevStates : public GameRoot
{
};

TEST_F(DevStates, TheTableListsFortyNineStatesThenTheFivePartStatesEachOnceWithALine)
{
    start(Run::FROZEN);
    const razebrook::DevStates states = root->dev_states();
    // An assertion that ends the test, because names is indexed up to 48 and sliced from 49 below.
    ASSERT_EQ(states.size(), 54U);
    std::vector<std::string> names;
    std::set<std::string> seen;
    for (const DevState& s : states)
    {
        names.push_back(s.name);
        seen.insert(s.name);
        EXPECT_FALSE(s.description.empty()) << s.name;
    }
    // A set drops repeats, so 54 names in it means that no state is listed twice.
    EXPECT_EQ(seen.size(), 54U);
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 10),
              (std::vector<std::string>{"start", "flight", "haul", "aim", "trim", "release", "held", "swing",
                                        "impact", "pump"}));
    EXPECT_EQ(names[20], "title_dot");
    EXPECT_EQ(names[31], "title");
    EXPECT_EQ(names[48], "ledger40");
    EXPECT_EQ(std::vector<std::string>(names.begin() + 49, names.end()),
              (std::vector<std::string>{"part_tip", "part_lamp", "part_counterweight", "part_hopper",
                                        "part_brace"}));
}

TEST_F(DevStates, ANameNotListedIsRefusedAndChangesNothing)
{
    start(Run::IN_PLAY);
    // The thumb is put down first to leave a mark: a refused name that rebuilt the yard before
    // giving up would lift it, and the last check would show that.
    root->yard->touch(true);
    for (const char* name : {"nope", "", "START", "part_jib", "yard2", "ledger7"})
    {
        SCOPED_TRACE(name);
        EXPECT_FALSE(root->dev_seek(name));
    }
    EXPECT_FALSE(root->frozen);
    EXPECT_FALSE(root->harnessed());
    EXPECT_TRUE(root->yard->thumb_down);
}

TEST_F(DevStates, ASoughtStateLeavesTheRootHarnessedButUnfrozen)
{
    start(Run::PLAYER);
    ASSERT_TRUE(root->dev_seek("swing"));
    EXPECT_FALSE(root->frozen);
    EXPECT_TRUE(root->harnessed());
    EXPECT_TRUE(root->screens.is_empty());
    EXPECT_EQ(root->yard->swing->swings, 1);
}

TEST_F(DevStates, EveryPartStateFitsItsPartAtItsRungAndLeavesTheOthersAtNought)
{
    const std::vector<std::string> others = {"counterweight", "net", "cab", "lamp"};
    // The root is started again for each rung, so a part fitted by one state cannot be found by
    // the next.
    for (const PartFrames::Rung& r : PartFrames::RUNGS)
    {
        SCOPED_TRACE(r.state);
        start(Run::FROZEN);
        ASSERT_TRUE(root->dev_seek(r.state));
        EXPECT_FALSE(root->frozen);
        // The rung must be the same in the yard, which plays with it, and in the progress, which
        // records it.
        EXPECT_EQ(root->yard->rung(std::string(r.part)), r.rung);
        EXPECT_EQ(root->state.progress->level_of(std::string(r.part)), r.rung);
        for (const std::string& other : others)
        {
            // The part under test may be one of the four others, and it is then the one that
            // should not be at nought.
            if (other != r.part)
            {
                EXPECT_EQ(root->yard->rung(other), 0) << other;
            }
        }
        // The check works both ways: a state listed among the lenses must set one, and a state not
        // listed there must leave none.
        const bool has_lens = std::any_of(PartFrames::LENSES.begin(), PartFrames::LENSES.end(),
                                          [&r](const PartFrames::Lens& l) { return l.state == r.state; });
        EXPECT_EQ(root->dev_lens().has_value(), has_lens);
    }
}

TEST_F(DevStates, LeanOnJobThreeLeansWithoutFalling)
{
    start(Run::FROZEN);
    ASSERT_TRUE(root->dev_seek("lean"));
    EXPECT_EQ(root->yard->job, 3);
    // One broken column is what makes it lean; the building must take that loss and still stand.
    EXPECT_EQ(root->yard->columns_broken(), 1);
    EXPECT_FALSE(root->yard->building->fallen);
    EXPECT_GT(root->yard->building->lean_share(), 0.0);
}

TEST_F(DevStates, TheRecipesWaitsOpenWhatTheyWaitFor)
{
    struct Case
    {
        const char* name;
        // Asked of the root directly after dev_seek, with no tick in between, so the state has to
        // hold at the moment the seek ends.
        std::function<bool(const Main&)> holds;
    };
    const std::vector<Case> cases = {
        {"trim", [](const Main& m) { return m.yard->trimming && m.yard->swing->swings == 0; }},
        {"impact", [](const Main& m) { return m._down() > 0; }},
        {"pump", [](const Main& m) { return m.yard->swing->lifted; }},
        {"fall", [](const Main& m) { return m.yard->building->fallen; }},
        {"result", [](const Main& m) { return m.screens.top() == Main::RESULT && m.result_held(); }},
        {"result0",
         [](const Main& m) { return m.result_info().news.empty() && m.state.progress->found_count() == 0; }},
        // Job 3 is the buried shot's job, though the front-first policy buries the crane only from job 4 on.
        {"buried", [](const Main& m)
         { return m.screens.top() == Main::RESULT && m.yard->job == 3 && m.result_held(); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        start(Run::FROZEN);
        ASSERT_TRUE(root->dev_seek(c.name));
        EXPECT_TRUE(c.holds(*root));
    }
}

TEST_F(DevStates, AShotsScreenIsOpenedAgainByEveryLaterFreeze)
{
    start(Run::FROZEN);
    ASSERT_TRUE(root->dev_seek("ledger12"));
    EXPECT_EQ(root->screens.top(), "ledger");
    EXPECT_EQ(root->state.ledger.size(), 12U);
    // Entries count from 0, so index 2 is job 3, whose haul is written as its quota plus 111.
    EXPECT_EQ(root->state.ledger[2].haul, Tuning::quota_for(3) + 111);
    root->freeze();
    EXPECT_EQ(root->dev_screen(), "ledger");
    // A depth of 1 shows that the freeze opened the screen afresh instead of stacking a second
    // copy on the one already there.
    EXPECT_EQ(root->screens.depth(), 1);
    EXPECT_EQ(root->screens.top(), "ledger");
}

TEST_F(DevStates, TheYardShotsShowTheFirstHiddenPartsRoute)
{
    for (const char* name : {"yard0", "yard3", "yard4", "yard9"})
    {
        SCOPED_TRACE(name);
        start(Run::FROZEN);
        EXPECT_TRUE(root->dev_seek(name));
        EXPECT_EQ(root->screens.top(), "yard");
        EXPECT_EQ(root->state.salvage, 400);
    }
    // Read after the loop, so this speaks only of the last shot, yard9.
    EXPECT_EQ(root->state.progress->level_of("cable"), Tuning::CABLE_MAX_LEVEL);
}

TEST_F(DevStates, DeveloperChromeBootsALooseRootAndChangesNothingVisible)
{
    // Made without the fixture's start, so it is dev_chrome that has to boot it before there is a
    // HUD to read.
    Main loose(std::vector<std::string>{});
    loose.dev_chrome(false);
    EXPECT_TRUE(loose.booted());
    ASSERT_NE(loose.hud(), nullptr);
    const std::string hud = loose.hud()->text();
    loose.dev_chrome(true);
    EXPECT_EQ(loose.hud()->text(), hud);
}

// [SECTION] The bot seam

// A second column goes down about 11.5 s into job 1, so within fourteen seconds the operator breaks two.
TEST_F(DevStates, FourteenSecondsOfTheOperatorOnTheLineBreakATargetAndCountASwing)
{
    start(Run::FROZEN);
    BotMemory mem;
    for (int i = 0; i < 14 * 60; ++i)
    {
        // The bot acts before the tick, so that its touch counts in the same frame; 14 s is 840
        // such pairs.
        root->_bot_step(YardBot::OPERATOR, mem);
        root->advance(TICK, TICK);
    }
    EXPECT_GE(root->_down(), 1);
    EXPECT_GE(root->yard->columns_broken(), 1);
    EXPECT_FALSE(root->yard->building->fallen);
    EXPECT_GE(root->yard->swing->swings, 1);
}

TEST_F(DevStates, ABotMayDriveAFreshlyFrozenYardButNotOnceTheClosingBeatRuns)
{
    start(Run::FROZEN);
    EXPECT_TRUE(root->bot_can_drive());
    // Columns are struck until the building is down. The loop stops there, since the fall is what
    // leads on to the closing beat.
    for (std::size_t i = 0; i < root->yard->targets.size() && !root->yard->building->fallen; ++i)
    {
        if (root->yard->targets[i]->kind == SwingYard::COLUMN)
        {
            root->yard->strike(static_cast<int>(i));
        }
    }
    // The beat starts some time after the fall, so ticks are run until it does, for 20 s at most;
    // the assertion after the loop catches a beat that never came.
    for (int i = 0; i < 20 * 60 && root->interlude() <= 0.0; ++i)
    {
        root->advance(TICK, TICK);
    }
    ASSERT_GT(root->interlude(), 0.0);
    EXPECT_FALSE(root->bot_can_drive());
}

TEST_F(DevStates, InAFilmedFirstMinuteTheBotWaitsForTheGhostsFirstSlide)
{
    start(Run::PLAYER, {"policy=operator", "first_minute"});
    ASSERT_TRUE(root->filming());
    BotMemory mem;
    EXPECT_FALSE(finite(root->bot_touch_pixels(YardBot::OPERATOR, mem, {1080.0, 2340.0})));
    // The count is set by hand, so the bot's wait is tested without playing a whole slide of the
    // ghost.
    root->ghost.demos = 1;
    EXPECT_TRUE(finite(root->bot_touch_pixels(YardBot::OPERATOR, mem, {1080.0, 2340.0})));
}

// [SECTION] The collapse loop

TEST_F(DevStates, TwentySecondsOfTheCollapseLoopBringJob35DownByTurnsAndNeverClearIt)
{
    start(Run::FROZEN);
    std::vector<std::int64_t> kinds;
    Connection fell = root->yard->fell.connect([&kinds](const FallRecord& f) { kinds.push_back(f.kind); });
    bool cleared = false;
    Connection clear = root->yard->cleared.connect([&cleared] { cleared = true; });
    for (int i = 0; i < 20 * 60; ++i)
    {
        // The loop is stepped ahead of the root in each of the 1200 ticks. The job is checked
        // every time, because a building that comes down in ordinary play would in the end bring
        // on the next one.
        root->_step_collapse_loop(TICK);
        root->advance(TICK, TICK);
        EXPECT_EQ(root->yard->job, MainDev::LOOP_JOB);
    }
    // At least three falls are needed in the 20 s, so the building must have been put up again at
    // least twice.
    EXPECT_GT(kinds.size(), 2U);
    EXPECT_NE(std::find(kinds.begin(), kinds.end(), Building::PANCAKE), kinds.end());
    EXPECT_NE(std::find(kinds.begin(), kinds.end(), Building::TOPPLE), kinds.end());
    EXPECT_EQ(kinds.front(), Building::PANCAKE);
    EXPECT_FALSE(cleared);
    EXPECT_FALSE(root->result_held());
    EXPECT_FALSE(root->screens.has(std::string(Main::RESULT)));
    EXPECT_TRUE(folder.logged("COLLAPSE LOOP job 35, a pancake, "));
    EXPECT_TRUE(folder.logged("COLLAPSE LOOP job 35, a topple, "));
}

} // namespace
} // namespace razebrook::test

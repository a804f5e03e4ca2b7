// The game root on fresh user folders: boot and its lines, run modes, the back button, focus, the platform's
// notifications, crash reports, saving into the current slot, the world and the HUD, and the bot seam.
#include "ads_kit/recording_ads.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_server.h"
#include "engine/platform/crash_handler.h"
#include "engine/platform/files.h"
#include "engine/scene_3d/camera_3d.h"
#include "engine/tree/scene_tree.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_layer.h"
#include "engine/ui/color_rect.h"
#include "engine/ui/label.h"
#include "game/build_stamp.h"
#include "game/career_file.h"
#include "game/crash_report.h"
#include "game/main.h"
#include "game/menu_look.h"
#include "game/operator_camera.h"
#include "game/settings.h"
#include "game/shell.h"
#include "game/ui_theme.h"
#include "game/visuals.h"
#include "game/yard_lot.h"
#include "menu_kit/sheet.h"
#include "save_slots/save_slots.h"
#include "save_slots/slot_picker.h"
#include "temp_user_folder.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace razebrook
{
namespace
{

namespace fs = std::filesystem;

// Boots real game roots in a temporary user folder and checks them by their state, their log lines
// and the files they leave. A test starts a root in a bare tree, as the tree's main scene when a
// reload matters, or with the title cleared away for play. It can then reset the class state and
// start again, which acts as a second launch over the same saved files.
class MainRoot : public ::testing::Test
{
  protected:
    // The slot, career and sheet classes keep state that outlives a test, so it is reset before a
    // root can read it.
    MainRoot() : folder("main_tests")
    {
        Files::set_project_root(RAZEBROOK_SOURCE_DIR);
        SaveSlots::reset_class_state();
        CareerFile::reset_class_state();
        Sheet::reset_class_state();
    }
    ~MainRoot() override
    {
        // The tree goes first, so the root is taken down while the class state and the user folder
        // it may use still stand.
        tree.reset();
        SaveSlots::reset_class_state();
        CareerFile::reset_class_state();
    }

    // A root added to a fresh tree, which readies it as the engine's main scene is.
    Main* start(std::vector<std::string> args = {})
    {
        // Assigning the new tree destroys the old one together with its root, so a second start in
        // one test leaves pointers from the first one dangling.
        tree = std::make_unique<SceneTree>();
        root = tree->root()->add_child(std::make_unique<Main>(std::move(args)));
        return root;
    }

    // The root as the tree's main scene, which a slot pick reloads.
    Main* start_as_main(std::vector<std::string> args = {})
    {
        tree = std::make_unique<SceneTree>();
        // The arguments are captured by value and copied into each root, because the tree calls
        // this factory again on a reload, long after this method has returned.
        tree->change_main_scene_now([args] { return std::make_unique<Main>(args); });
        // The static cast holds because the factory makes nothing but Main. After a reload this
        // pointer is stale, and tests must ask the tree for its main scene again.
        root = static_cast<Main*>(tree->main_scene());
        return root;
    }

    // A root with no screen open, as play stands.
    Main* start_in_play()
    {
        start();
        root->screens.clear();
        // Clearing the stack alone does not hide the title's panel; the sync brings the shell in
        // line with the empty stack.
        root->shell()->sync();
        return root;
    }

    // Gives the place of the first log line that holds the part, or -1 when none does, so two
    // results can be compared to check the order of lines.
    [[nodiscard]] int index_of(std::string_view part) const
    {
        for (std::size_t i = 0; i < folder.lines.size(); ++i)
        {
            if (folder.lines[i].find(part) != std::string::npos)
            {
                return static_cast<int>(i);
            }
        }
        return -1;
    }

    // Counts lines, not occurrences: a line that holds the part twice adds one.
    [[nodiscard]] int count_of(std::string_view part) const
    {
        int n = 0;
        for (const std::string& line : folder.lines)
        {
            n += line.find(part) != std::string::npos ? 1 : 0;
        }
        return n;
    }

    // Reads the career back from disk, so a check on it proves what was written and not what the
    // root still has in memory.
    [[nodiscard]] static SaveState saved_career() { return CareerFile::read(Main::save_path()).state; }

    // Declared before the tree, so it is destroyed after it.
    TempUserFolder folder;
    std::unique_ptr<SceneTree> tree;
    // Borrowed: the tree owns the root, and this is valid only as long as that tree keeps it.
    Main* root = nullptr;
};

// [SECTION] Start-up

TEST_F(MainRoot, StartUpPrintsTheStampThenTheSlotAndPushesTheTitleOnlyForAPlayersRun)
{
    struct Case
    {
        std::vector<std::string> args;
        bool title;
    };
    // A plain launch, a recording and a choice of tier count as a player's run. A policy, touch or
    // beat argument skips the title, unless first_minute comes with the policy.
    const Case cases[] = {
        {{}, true},
        {{"record"}, true},
        {{"visuals=low"}, true},
        {{"policy=operator"}, false},
        {{"touch"}, false},
        {{"beat=5"}, false},
        {{"policy=operator", "first_minute"}, true}, // filming shows the start screen
    };
    for (const Case& c : cases)
    {
        // Lines of the pass before would otherwise satisfy the searches below.
        folder.lines.clear();
        SaveSlots::reset_class_state();
        start(c.args);
        const std::string shown = c.args.empty() ? "(none)" : c.args.front();
        // This must hold first: a missing stamp gives -1, which would pass the order check on the
        // next line. A missing slot line fails that check by itself.
        ASSERT_GE(index_of("STAMP "), 0) << shown;
        EXPECT_LT(index_of("STAMP "), index_of("SLOTS slot=1")) << shown;
        EXPECT_TRUE(
            folder.logged("STAMP " + std::string(BuildStamp::HEAD) + " " + std::string(BuildStamp::VERSION)));
        EXPECT_EQ(root->screens.has("title"), c.title) << shown;
        EXPECT_EQ(root->screens.depth(), c.title ? 1 : 0) << shown;
        EXPECT_TRUE(root->booted());
    }
}

TEST_F(MainRoot, AFrozenRootAndADeviceReadingOpenOnTheGameWithNoTitle)
{
    tree = std::make_unique<SceneTree>();
    auto made = std::make_unique<Main>(std::vector<std::string>{});
    // Frozen before it enters the tree, so the root already knows at boot that it must not open
    // the title.
    made->freeze();
    root = tree->root()->add_child(std::move(made));
    EXPECT_TRUE(root->screens.is_empty());
    EXPECT_EQ(root->screens.depth(), 0);

    // The same file that carries the device's tier can mark a reading, and that alone keeps the
    // title away in a run with no arguments.
    folder.put("visuals.json", R"({"tier": "medium", "reading": true})");
    SaveSlots::reset_class_state();
    start();
    EXPECT_TRUE(root->screens.is_empty());
}

TEST_F(MainRoot, TheDevicesTierWinsAndAVisualsArgumentThatIsNoTierIsNamedAndKeepsIt)
{
    folder.put("visuals.json", R"({"tier": "medium"})");
    start();
    EXPECT_EQ(root->visuals_tier, "medium");

    SaveSlots::reset_class_state();
    folder.lines.clear();
    // Both arguments are read: "low" beats the file's "medium", and "ultra" is only named in the
    // log, so the tier stays "low" and does not fall back to the file.
    start({"visuals=low", "visuals=ultra"});
    EXPECT_EQ(root->visuals_tier, "low");
    EXPECT_TRUE(folder.logged("'ultra' is no tier"));
}

TEST_F(MainRoot, StartUpTurnsOnTheRenderTimeMeasurementOfItsViewport)
{
    start();
    EXPECT_TRUE(root->viewport()->render_settings().measure_render_time);
}

TEST_F(MainRoot, TheCareersLevelsSetTheBusesAndTheDevicesTierWinsOverTheCareers)
{
    start();
    root->state.music_volume = 0.25;
    root->state.sfx_volume = 0.5;
    // Silence is the edge case: the logarithm of zero has no finite value, so the bus is expected
    // at a floor of -80 dB.
    root->state.ui_volume = 0.0;
    root->state.reduced_motion = true;
    root->state.visuals = "low";
    ASSERT_TRUE(root->_save());
    // From here a second root reads the levels back from the save, so the checks cover the file as
    // well as the mixer.
    SaveSlots::reset_class_state();
    start();
    const std::shared_ptr<AudioMixer>& mixer = AudioServer::mixer();
    EXPECT_DOUBLE_EQ(mixer->bus_volume_db(mixer->bus_index("Music")), Settings::volume_db(0.25));
    EXPECT_DOUBLE_EQ(mixer->bus_volume_db(mixer->bus_index("SFX")), Settings::volume_db(0.5));
    EXPECT_DOUBLE_EQ(mixer->bus_volume_db(mixer->bus_index("UI")), -80.0);
    EXPECT_DOUBLE_EQ(mixer->bus_volume_db(mixer->bus_index("Master")),
                     Settings::volume_db(root->state.volume));
    // Reduced motion in the career stops the title's movement altogether.
    EXPECT_EQ(root->title_motion, 0.0);
    EXPECT_EQ(root->visuals_tier, "high"); // no device choice: the default still wins at start-up
    root->_apply_settings();               // applies the tier in force again, not the career's
    EXPECT_EQ(root->visuals_tier, "high");
    ASSERT_TRUE(root->apply_visuals("low"));
    // A refused tier returns false and leaves the one in force, so the next line still finds
    // "low".
    EXPECT_FALSE(root->apply_visuals("ultra"));
    EXPECT_EQ(root->visuals_tier, "low");
}

TEST_F(MainRoot, TheShellNamesOnceEachScreenNothingDraws)
{
    start();
    root->shell()->sync();
    // Opened twice on purpose: the warning must come once for a name, not once for each open.
    root->shell()->open("nowhere");
    root->shell()->open("nowhere");
    EXPECT_EQ(count_of("Shell: 'nowhere' is on the screen stack and no panel or sheet draws it - the game is "
                       "paused behind nothing."),
              1);
    EXPECT_EQ(count_of("Shell: 'title' is on the screen stack"), 0); // the start screen draws it
    EXPECT_TRUE(root->shell()->blocking());
    // Both opens pushed the name, so the stack goes from title, nowhere, nowhere to title,
    // nowhere, and the top reads the same after one close.
    root->shell()->close();
    EXPECT_EQ(root->screens.top(), "nowhere");
}

// [SECTION] The back button

TEST_F(MainRoot, BackClosesOneLayerAtATimeThenQuitsAndEveryPressSavesOnce)
{
    start_in_play();
    root->screens.push("pause");
    root->screens.push("settings");
    // Changed in memory only, so finding these values in the file at the end shows that the back
    // presses saved them.
    root->state.best_rubble = 4242;
    root->state.best_site = 7;
    const int before = root->saves_written;
    EXPECT_EQ(root->back_pressed(), "popped");
    EXPECT_EQ(root->screens.names(), (std::vector<std::string>{"pause"}));
    EXPECT_EQ(root->saves_written, before + 1);
    EXPECT_EQ(root->back_pressed(), "popped");
    EXPECT_TRUE(root->screens.is_empty());
    EXPECT_EQ(root->saves_written, before + 2);
    // With the stack empty there is nothing left to close, so the third press asks to quit, and it
    // saves like the two before it.
    EXPECT_EQ(root->back_pressed(), "quit");
    EXPECT_EQ(root->saves_written, before + 3);
    const SaveState back = saved_career();
    EXPECT_EQ(back.best_rubble, 4242);
    EXPECT_EQ(back.best_site, 7);
}

TEST_F(MainRoot, BackOnALoneTitleQuitsAndOnTheResultLeavesForTheTitle)
{
    start();
    // A title with nothing over it is the bottom layer: back answers "quit" and leaves it on the
    // stack.
    EXPECT_EQ(root->back_pressed(), "quit");
    EXPECT_EQ(root->screens.names(), (std::vector<std::string>{"title"}));
    // With the intro on top, the same title is only uncovered and the press counts as a close.
    root->screens.push("intro");
    EXPECT_EQ(root->back_pressed(), "popped");
    EXPECT_EQ(root->screens.names(), (std::vector<std::string>{"title"}));
    root->screens.clear();
    root->screens.push("result");
    // The result is the only screen here, yet back does not quit: it goes and the title takes its
    // place, so the stack is not left empty.
    EXPECT_EQ(root->back_pressed(), "popped");
    EXPECT_EQ(root->screens.top(), "title");
    EXPECT_EQ(root->saves_written, 3);
}

TEST_F(MainRoot, TheBackRequestClosesAScreenSavesAndAnUnrelatedNotificationClosesNothing)
{
    start_in_play();
    root->screens.push("pause");
    // Loss of focus is left out of this list because it does pause and save, as the focus tests
    // show.
    for (Notification other : {Notification::APP_BACKGROUND, Notification::APP_FOREGROUND,
                               Notification::CLOSE_REQUEST, Notification::APP_FOCUS_IN})
    {
        tree->notify(other);
    }
    // A step of zero seconds lets the tree act on what it was sent without moving the game's
    // clock.
    tree->iterate(0.0);
    EXPECT_EQ(root->screens.names(), (std::vector<std::string>{"pause"}));
    EXPECT_EQ(root->saves_written, 0);
    EXPECT_FALSE(tree->quit_requested());
    tree->notify(Notification::BACK_REQUEST);
    tree->iterate(0.0);
    EXPECT_TRUE(root->screens.is_empty());
    EXPECT_EQ(root->saves_written, 1);
    EXPECT_FALSE(tree->quit_requested());
    // The pause has gone, so this second request finds no screen to close. It saves once more and
    // asks the tree to quit.
    tree->notify(Notification::BACK_REQUEST);
    tree->iterate(0.0);
    EXPECT_TRUE(tree->quit_requested());
    EXPECT_EQ(root->saves_written, 2);
}

// [SECTION] Focus

TEST_F(MainRoot, FocusLossPausesAndSavesUnlessAnAdIsUpAndResumingIsOnlyNamed)
{
    // Built by hand and not with start, because the ads node must be in the tree before the root
    // boots: the root looks for it then and hands it the rules once.
    tree = std::make_unique<SceneTree>();
    auto* ads = tree->root()->add_child(std::make_unique<RecordingAds>());
    root = tree->root()->add_child(std::make_unique<Main>(std::vector<std::string>{}));
    ASSERT_EQ(ads->count("set_rules"), 1U);
    EXPECT_EQ(ads->rules.at(0), nlohmann::ordered_json({{"rewarded", false}}));
    root->screens.clear();
    root->shell()->sync();

    // An ad on screen takes the focus itself, so a loss of focus now must neither open the pause,
    // nor save, nor log that the player left.
    ads->emit_ad_opened();
    EXPECT_FALSE(root->pauses_on_focus_loss());
    tree->notify(Notification::APP_FOCUS_OUT);
    EXPECT_TRUE(root->screens.is_empty());
    EXPECT_EQ(root->saves_written, 0);
    EXPECT_FALSE(folder.logged("LIFECYCLE left"));

    ads->emit_ad_closed();
    EXPECT_TRUE(root->pauses_on_focus_loss());
    // The same notification, with the ad closed, now has all three effects.
    tree->notify(Notification::APP_FOCUS_OUT);
    EXPECT_EQ(root->screens.names(), (std::vector<std::string>{"pause"}));
    EXPECT_EQ(root->saves_written, 1);
    EXPECT_TRUE(folder.logged("LIFECYCLE left, run saved"));

    // With the pause up, a second loss of focus pauses nothing more.
    tree->notify(Notification::APP_FOCUS_OUT);
    EXPECT_EQ(root->screens.depth(), 1);
    // Still one line from the first loss: being paused already makes the second one silent as well
    // as harmless to the stack.
    EXPECT_EQ(count_of("LIFECYCLE left"), 1);
    // Coming back only writes a line. The pause stays up until the player closes it.
    tree->notify(Notification::APP_FOCUS_IN);
    EXPECT_EQ(count_of("LIFECYCLE resumed"), 1);
    EXPECT_EQ(root->screens.names(), (std::vector<std::string>{"pause"}));
}

TEST_F(MainRoot, FocusLossThatCannotSaveSaysSoAndAToolDrivenRunNeitherPausesNorNamesIt)
{
    start_in_play();
    // A folder where the save should be: the write fails whoever runs the test.
    fs::create_directories(fs::path(*Files::resolve(Main::save_path())) / "blocked");
    // The failed write must not stop the pause; only the save count and the wording of the log
    // line differ from a good save.
    tree->notify(Notification::APP_FOCUS_OUT);
    EXPECT_EQ(root->screens.top(), "pause");
    EXPECT_EQ(root->saves_written, 0);
    EXPECT_TRUE(folder.logged("LIFECYCLE left, the run could not be saved"));
    EXPECT_FALSE(folder.logged("LIFECYCLE left, run saved"));

    // The lines above hold LIFECYCLE entries from the first root, which would fail the last check.
    folder.lines.clear();
    SaveSlots::reset_class_state();
    start({"policy=operator"});
    tree->notify(Notification::APP_FOCUS_OUT);
    tree->notify(Notification::APP_FOCUS_IN);
    EXPECT_TRUE(root->screens.is_empty());
    EXPECT_FALSE(folder.logged("LIFECYCLE"));
}

// [SECTION] Crash context and reports

TEST_F(MainRoot, TheCrashContextSaysBootBeforeTheYardAndTheTopScreenAndYardAfter)
{
    // A root that never enters a tree does not boot, so the context has to be built without a yard
    // to read from.
    Main unbooted(std::vector<std::string>{});
    const CrashContext before = unbooted._crash_context();
    EXPECT_EQ(before.screen, "boot");
    EXPECT_EQ(before.state, "not yet booted");

    start();
    const CrashContext on_title = root->_crash_context();
    EXPECT_EQ(on_title.screen, "title");
    // Taken from the yard, so the expected text follows whatever building the job has. With six
    // columns it would read "0 of 6 columns out".
    const int columns = root->yard->count(SwingYard::COLUMN);
    EXPECT_EQ(on_title.state,
              "job 1, 0 swings, 0 of " + std::to_string(columns) + " columns out, fallen=false, held=false");
    root->screens.clear();
    EXPECT_EQ(root->_crash_context().screen, "game");
    // Both sides are compared as parsed JSON, so spacing and the order of keys in the text do not
    // matter.
    EXPECT_EQ(nlohmann::json::parse(root->_crash_context_text()),
              nlohmann::json({{"screen", "game"}, {"state", *on_title.state}}));
}

TEST_F(MainRoot, TheEngineCrashReportDescribesTheRunThatCrashed)
{
    // This root stands on the title at job 1, while the record below tells of a pause at job 4;
    // that difference shows which run the report describes.
    start();
    CrashRecord record;
    record.signal = 11;
    record.reason = "SIGSEGV";
    record.header = R"({"build": "v0.9.0 | abcdef0 | release", "device": "Android Pixel 9"})";
    record.context = R"({"screen": "pause", "state": "job 4, 3 swings, 1 of 6 columns out"})";
    // One frame has a source file and line and the other has neither. The first is printed as
    // file, line and function, the second as "?:?" with its module and offset.
    record.frames = {{0x10, "razebrook", 0x10, "Building::strike", "src/sim/building.cpp", 42},
                     {0x20, "libc.so.6", 0x20, "", "", 0}};
    root->report_crash(record);
    const std::string log = CrashReport::read_all();
    EXPECT_NE(log.find("reason:  engine crash\n"), std::string::npos) << log;
    EXPECT_NE(log.find("screen:  pause\n"), std::string::npos) << log;
    EXPECT_NE(log.find("state:   job 4, 3 swings, 1 of 6 columns out\n"), std::string::npos) << log;
    EXPECT_NE(log.find("build:   v0.9.0 | abcdef0 | release\n"), std::string::npos) << log;
    EXPECT_NE(log.find("device:  Android Pixel 9\n"), std::string::npos) << log;
    EXPECT_NE(log.find("src/sim/building.cpp:42  Building::strike"), std::string::npos) << log;
    EXPECT_NE(log.find("?:?  libc.so.6+0x20"), std::string::npos) << log;
    EXPECT_EQ(log.find("screen:  title"), std::string::npos) << log; // not the booting root's

    // A context or header that is no JSON object is unknown, never the new run's.
    CrashRecord garbled;
    // The context is not JSON at all and the header is an array cut short, so both ways of being
    // unreadable are covered.
    garbled.context = "screen=game";
    garbled.header = "[1, 2";
    const CrashReportRecord report = Main::report_of(garbled);
    EXPECT_FALSE(report.screen.has_value());
    EXPECT_FALSE(report.state.has_value());
    EXPECT_FALSE(report.build.has_value());
    // An absent value is written out as "unknown", which keeps the line in the report.
    EXPECT_NE(CrashReport::format(report).find("screen:  unknown"), std::string::npos);
    EXPECT_TRUE(report.stack.empty());
}

TEST_F(MainRoot, TheCrashHeaderCarriesTheBuildLineAndTheDevice)
{
    // Parsed back as JSON because the report takes the build and the device from these same two
    // keys after a crash.
    const nlohmann::json header = nlohmann::json::parse(Main::crash_header());
    EXPECT_EQ(header.at("build"), BuildStamp::line());
    EXPECT_FALSE(header.at("device").get<std::string>().empty());
}

// [SECTION] Saving into the current slot

TEST_F(MainRoot, TheSavePathLiesInTheCurrentSlotsFolder)
{
    start();
    const std::string path = Main::save_path();
    // The start and the end are checked apart: the folder must follow the current slot, while the
    // file name stays the same in every slot.
    EXPECT_TRUE(path.starts_with(SaveSlots::slot_dir(SaveSlots::current()))) << path;
    EXPECT_TRUE(path.ends_with("razebrook.save")) << path;
}

TEST_F(MainRoot, AnErasedCareerIsSavedAndAFreshBootOpensOnJobOneWithNothingFound)
{
    start();
    root->state.job = 6;
    root->state.sites_cleared = 5;
    root->state.salvage = 900;
    root->state.intro_seen = true;
    ASSERT_TRUE(root->state.discover_upgrade("cable"));
    // One upgrade is raised to level 2 and another only found, so the erasing has both a level and
    // a discovery to undo.
    root->state.progress->get_entry("cable")->level = 2;
    ASSERT_TRUE(root->state.discover_upgrade("ball"));
    ASSERT_TRUE(root->_save());
    // Without proof that the old career reached the disk, the fresh boot below would pass even if
    // nothing had been erased.
    ASSERT_EQ(saved_career().job, 6);
    ASSERT_EQ(saved_career().salvage, 900);

    root->erase_progress();
    // The running yard goes back at once, without waiting for the next boot.
    EXPECT_EQ(root->yard->job, 1);
    EXPECT_EQ(root->yard->rung("cable"), 0);

    // Nothing is saved by the test between the erasing and this boot, so job 1 can only come from
    // what erase_progress wrote itself.
    SaveSlots::reset_class_state();
    start();
    EXPECT_EQ(root->state.job, 1);
    EXPECT_EQ(root->yard->job, 1);
    EXPECT_EQ(root->state.progress->found_count(), 0);
    EXPECT_FALSE(root->state.intro_seen);
    EXPECT_TRUE(folder.logged("SLOTS slot=1"));
}

TEST_F(MainRoot, ARootReleasedFromItsHarnessWithNoSaveWritesNothingInAnyFolder)
{
    start();
    root->state.job = 4;
    ASSERT_TRUE(root->_save());
    root->freeze();
    // After this the root no longer counts as harnessed, so no_save alone has to hold the write
    // back.
    root->release_harness();
    EXPECT_FALSE(root->harnessed());
    root->no_save = true;
    // Differs from the saved job 4, so reading 4 at the end shows that the file was left as it
    // was.
    root->state.job = 9;
    EXPECT_FALSE(root->_save()); // an explicit user folder, and still nothing written
    EXPECT_EQ(saved_career().job, 4);
}

TEST_F(MainRoot, ABootLoadsTheCareerAtItsJobAndASecondUnfinishedBootSetsTheSaveAside)
{
    start();
    root->state.job = 4;
    ASSERT_TRUE(root->_save());
    SaveSlots::reset_class_state();
    start();
    EXPECT_EQ(root->yard->job, 4);
    EXPECT_FALSE(folder.there("boot_attempts.flag")); // the load finished

    // Put there by hand, the flag stands for a boot that began and did not finish. The next start
    // is then the second in a row, so the career at job 4 is dropped, job 1 opens and the crash
    // log tells why.
    folder.put("boot_attempts.flag", "1");
    SaveSlots::reset_class_state();
    start();
    EXPECT_EQ(root->state.job, 1);
    EXPECT_NE(CrashReport::read_all().find("save cleared after 2 boots in a row"), std::string::npos);
}

TEST_F(MainRoot, ASaveThatCannotBeWrittenIsReportedAndPlayGoesOn)
{
    start_in_play();
    const fs::path save = *Files::resolve(Main::save_path());
    // A folder at the save's own path makes the write fail under any user, where file permissions
    // might not.
    fs::create_directories(save / "blocked");
    // The slot's summary is noted so it can be shown unchanged: it must not describe a career that
    // never reached the disk.
    const std::string summary_before = folder.get("save_slots/1/slot.json");
    EXPECT_FALSE(root->_save());
    EXPECT_EQ(root->saves_written, 0);
    EXPECT_TRUE(folder.logged("the game could not be saved to " + Main::save_path()));
    const std::string log = CrashReport::read_all();
    EXPECT_NE(log.find("reason:  save failed: " + Main::save_path()), std::string::npos) << log;
    EXPECT_NE(log.find("screen:  game"), std::string::npos) << log;
    EXPECT_EQ(folder.get("save_slots/1/slot.json"), summary_before); // no summary for a failed save

    // Play goes on, and the next save tries again.
    EXPECT_EQ(root->back_pressed(), "quit");
    // Removing the folder frees the path, and the next save works without any other repair.
    fs::remove_all(save);
    EXPECT_TRUE(root->_save());
    // One and not three: the failed save and the failed one on the back press were not counted.
    EXPECT_EQ(root->saves_written, 1);
    EXPECT_NE(folder.get("save_slots/1/slot.json").find("Job 1, 0 stars"), std::string::npos);
}

TEST_F(MainRoot, AFilmedRunPlaysAFreshCareerAndNeverWritesASave)
{
    start();
    root->state.job = 5;
    ASSERT_TRUE(root->_save());
    // Kept as the file's whole content, so the last check notices any rewrite, even one that left
    // the job the same.
    const std::string kept = folder.get("save_slots/1/razebrook.save");
    SaveSlots::reset_class_state();
    start({"policy=operator", "first_minute"});
    // The save on disk says 5, so job 1 shows that the filmed run did not take up the player's
    // career.
    EXPECT_EQ(root->state.job, 1);
    EXPECT_EQ(root->yard->job, 1);
    EXPECT_FALSE(root->_save());
    // Back answers as in any other run, although its save is refused.
    EXPECT_EQ(root->back_pressed(), "quit");
    EXPECT_EQ(root->saves_written, 0);
    EXPECT_EQ(folder.get("save_slots/1/razebrook.save"), kept);
}

TEST_F(MainRoot, AHarnessedRootInThePlayersOwnFolderWritesNoSave)
{
    const fs::path data = folder.base / "xdg";
    fs::create_directories(data);
    // The value is copied into a string at once, because the setenv below may invalidate the
    // pointer that getenv returned.
    const char* old = std::getenv("XDG_DATA_HOME");
    const std::string old_value = old != nullptr ? old : "";
    ::setenv("XDG_DATA_HOME", data.c_str(), 1);
    // Drops the folder chosen by the fixture, so the default one is used. With XDG_DATA_HOME
    // moved, that default lies inside the temporary folder and a stray write would land there.
    Files::reset_user_dir();
    ASSERT_TRUE(Files::user_dir_is_default());
    start();
    root->freeze();
    root->screens.push("pause");
    EXPECT_EQ(root->back_pressed(), "popped");
    EXPECT_FALSE(root->_save());
    EXPECT_EQ(root->saves_written, 0);
    EXPECT_FALSE(fs::exists(data / "razebrook" / "save_slots" / "1" / "razebrook.save"));
    // Taken down before the variable is restored, so nothing the root does on its way out can
    // reach the real user's folder.
    tree.reset();
    // A variable that was not set before must be removed again; setting it to an empty string
    // would not be the same state.
    if (old != nullptr)
    {
        ::setenv("XDG_DATA_HOME", old_value.c_str(), 1);
    }
    else
    {
        ::unsetenv("XDG_DATA_HOME");
    }
    // Names a folder explicitly again, which is the only thing that changes for the second half of
    // the test.
    ASSERT_TRUE(Files::set_user_dir(folder.base / "user"));

    // Given a folder, the same harness saves.
    SaveSlots::reset_class_state();
    start();
    root->freeze();
    EXPECT_TRUE(root->_save());
}

// [SECTION] The slot picker through the root

TEST_F(MainRoot, OpeningTheSlotsSavesAndOpensOnePickerUnderTheUiHoweverOftenItIsAsked)
{
    start_as_main();
    // Sheets open and close without sliding, so the child counts below hold without running frames
    // for the movement.
    Sheet::set_instant(true);
    root->open_slots();
    EXPECT_EQ(root->saves_written, 1);
    ASSERT_TRUE(root->slots_open());
    SlotPicker* picker = root->picker();
    EXPECT_EQ(picker->parent(), root->ui());
    // The six children the HUD always has, and the picker.
    EXPECT_EQ(root->ui()->child_count(), 7U);
    EXPECT_EQ(Sheet::top(), picker);
    // It wears the game's menu look, not the kit's default.
    ASSERT_NE(picker->look, nullptr);
    EXPECT_EQ(picker->look->display_font, UiTheme::display());
    EXPECT_EQ(picker->look->accent, MenuLook::make()->accent);
    // Asked twice more while open: no second picker, no further save, and the same node as before.
    root->open_slots();
    root->open_slots();
    EXPECT_EQ(root->saves_written, 1); // nothing saves while the picker is open
    EXPECT_EQ(root->ui()->child_count(), 7U);
    EXPECT_EQ(root->picker(), picker);

    // Back goes to the picker, which is left without a change: nothing reloads.
    const NodeHandle<Main> same(root);
    EXPECT_EQ(root->back_pressed(), "popped");
    EXPECT_EQ(root->saves_written, 2);
    // The closed picker has left the tree by the end of these steps, which brings the count back
    // to six.
    tree->iterate(0.0);
    tree->iterate(0.0);
    EXPECT_TRUE(same.alive());
    EXPECT_FALSE(root->slots_open());
    EXPECT_EQ(root->picker(), nullptr);
    EXPECT_EQ(root->ui()->child_count(), 6U);
    EXPECT_EQ(root->screens.names(), (std::vector<std::string>{"title"}));
    EXPECT_FALSE(folder.logged("reload_main_scene"));

    // Having left the picker once does not block it: it opens again and saves again.
    root->open_slots();
    EXPECT_TRUE(root->slots_open());
    EXPECT_EQ(root->saves_written, 3);
}

TEST_F(MainRoot, APickIsRecordedAndTheSceneReloadsIntoIt)
{
    start_as_main(); // the sheets slide: the reload comes while the picker is still sliding away
    root->state.job = 5;
    root->open_slots();
    // Thirty steps of a sixtieth make half a second, enough for the picker to slide in before its
    // card is pressed.
    for (int i = 0; i < 30; ++i)
    {
        tree->iterate(1.0 / 60.0);
    }
    const NodeHandle<Main> old(root);
    auto* empty_card = dynamic_cast<Button*>(root->picker()->cards()->find_child("Slot2"));
    ASSERT_NE(empty_card, nullptr);
    empty_card->press(); // an empty card starts a new game there at once
    // The reload waits for the tree's next step: the old root is alive when the press returns, so
    // the button's own call is not cut off under it, and gone after one iteration.
    ASSERT_TRUE(old.alive());
    tree->iterate(0.0);
    EXPECT_FALSE(old.alive());
    // The root member still points at the old scene, so the new one is fetched from the tree.
    auto* fresh = dynamic_cast<Main*>(tree->main_scene());
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(folder.logged("SLOTS slot=2"));
    EXPECT_EQ(SaveSlots::current(), 2);
    EXPECT_TRUE(Main::save_path().starts_with(SaveSlots::slot_dir(2)));
    EXPECT_EQ(fresh->state.job, 1);
    EXPECT_EQ(CareerFile::read(SaveSlots::slot_dir(1) + "/razebrook.save").state.job, 5); // kept on open
    // Another half second, for anything still sliding to finish; no sheet may stay open over the
    // new title.
    for (int i = 0; i < 30; ++i)
    {
        tree->iterate(1.0 / 60.0);
    }
    EXPECT_FALSE(Sheet::any_open());
    EXPECT_TRUE(fresh->screens.has("title"));
}

TEST_F(MainRoot, LeavingThePickerReloadsOnlyWhenTheSlotInUseWasErasedAndAToolsRunNever)
{
    start_as_main();
    Sheet::set_instant(true);
    root->open_slots();
    const NodeHandle<Main> first(root);
    // The flag says whether the slot in use was erased. With false the running game still matches
    // its slot and nothing has to reload.
    root->picker()->dismissed.emit(false);
    tree->iterate(0.0);
    EXPECT_TRUE(first.alive());
    // A pick the store refuses reloads nothing: the game would come back in the old slot.
    root->picker()->chosen.emit(4, false);
    tree->iterate(0.0);
    EXPECT_TRUE(first.alive());
    EXPECT_TRUE(
        folder.logged("the pick of slot 4 could not be kept in the slot store; the game stays in slot 1"));
    // With true the career in memory no longer has a slot behind it, so the root is replaced on
    // the next step.
    root->picker()->dismissed.emit(true);
    tree->iterate(0.0);
    EXPECT_FALSE(first.alive());

    SaveSlots::reset_class_state();
    start_as_main({"policy=operator"});
    root->open_slots();
    const NodeHandle<Main> tool(root);
    // Both signals would reload a player's game, the first by its pick and the second by its flag.
    // A tool's run ignores them, so its root outlives the step.
    root->picker()->chosen.emit(3, false);
    root->picker()->dismissed.emit(true);
    tree->iterate(0.0);
    EXPECT_TRUE(tool.alive());
}

// [SECTION] The world and the HUD

TEST_F(MainRoot, BootBuildsTheWorldAndTheHudUnderTheRoot)
{
    start();
    // Other code and tests reach these nodes by path, so a renamed or moved node shows up here by
    // its path.
    for (const char* path : {"Audio", "Yard", "Yard/Crane", "Yard/Ball", "Yard/Ground", "Yard/Debris",
                             "Yard/Building", "YardLot", "Hud", "Hud/Ui", "Hud/Ui/Thumb", "Hud/Ui/HudLine",
                             "Hud/Ui/Pause", "Hud/Ui/Luff", "Hud/Ui/FoundToast", "Hud/Ui/Shell", "Curtain"})
    {
        EXPECT_NE(root->get_node(path), nullptr) << path;
    }
    EXPECT_EQ(root->child(0)->name(), "Audio");
    EXPECT_FALSE(root->lot()->is_visible());
    auto* hud_layer = root->get_node_as<CanvasLayer>("Hud");
    auto* curtain_layer = root->get_node_as<CanvasLayer>("Curtain");
    ASSERT_NE(hud_layer, nullptr);
    ASSERT_NE(curtain_layer, nullptr);
    EXPECT_EQ(hud_layer->layer(), 1);
    // A higher layer draws over a lower one, so the curtain at 20 covers the HUD at 1.
    EXPECT_EQ(curtain_layer->layer(), 20);
    EXPECT_TRUE(root->camera()->is_current());
}

TEST_F(MainRoot, TheUiHoldsExactlySixChildrenInOrderWithTheirPlacesAndGroups)
{
    start();
    Control* ui = root->ui();
    // Asserted and not just expected, because the loop below would otherwise index past the
    // children.
    ASSERT_EQ(ui->child_count(), 6U);
    const std::vector<std::string> names = {"HudLine", "Thumb", "Pause", "Luff", "FoundToast", "Shell"};
    for (std::size_t i = 0; i < names.size(); ++i)
    {
        EXPECT_EQ(ui->child(i)->name(), names[i]);
    }
    // The holder itself lets touches pass; only the controls inside it that ask for them take
    // them.
    EXPECT_EQ(ui->mouse_filter(), Control::MouseFilter::IGNORE);

    Control* thumb = root->thumb_zone();
    // Anchors of 0 and 1 on both axes stretch the thumb zone over its whole parent, whatever the
    // screen's size.
    EXPECT_EQ(thumb->anchor(Side::LEFT), 0.0F);
    EXPECT_EQ(thumb->anchor(Side::TOP), 0.0F);
    EXPECT_EQ(thumb->anchor(Side::RIGHT), 1.0F);
    EXPECT_EQ(thumb->anchor(Side::BOTTOM), 1.0F);
    EXPECT_EQ(thumb->mouse_filter(), Control::MouseFilter::STOP);
    EXPECT_TRUE(thumb->groups().empty());

    // With both side anchors at 1, the buttons hang from the right edge and keep their distance
    // from it on any width, which is why their side offsets are negative.
    for (Button* b : {root->pause_button(), root->luff_button()})
    {
        EXPECT_EQ(b->anchor(Side::LEFT), 1.0F);
        EXPECT_EQ(b->anchor(Side::RIGHT), 1.0F);
        EXPECT_EQ(b->anchor(Side::TOP), 0.0F);
        EXPECT_GE(b->custom_minimum_size().x, 135.0F);
        EXPECT_GE(b->custom_minimum_size().y, 135.0F);
        EXPECT_TRUE(b->is_in_group("menu_hud"));
        EXPECT_LE(b->offset(Side::RIGHT), -84.0F); // its right edge keeps 84 px from the screen's
    }
    EXPECT_EQ(root->pause_button()->text(), "II");
    EXPECT_EQ(root->luff_button()->text(), "TIP");
    const Button* pause = root->pause_button();
    // From -226 to -90 and from 250 to 386 is 136 by 136 pixels, just over the minimum of 135.
    EXPECT_EQ(glm::vec4(pause->offset(Side::LEFT), pause->offset(Side::TOP), pause->offset(Side::RIGHT),
                        pause->offset(Side::BOTTOM)),
              glm::vec4(-226.0F, 250.0F, -90.0F, 386.0F));
    const Button* luff = root->luff_button();
    // The same column and size as the pause button. Its top at 410 leaves 24 pixels below the
    // pause's bottom at 386.
    EXPECT_EQ(glm::vec4(luff->offset(Side::LEFT), luff->offset(Side::TOP), luff->offset(Side::RIGHT),
                        luff->offset(Side::BOTTOM)),
              glm::vec4(-226.0F, 410.0F, -90.0F, 546.0F));
    EXPECT_FALSE(luff->is_visible());

    Label* hud = root->hud();
    EXPECT_TRUE(hud->is_in_group("menu_hud"));
    EXPECT_EQ(hud->position(), glm::vec2(46.0F, 120.0F));
    EXPECT_EQ(hud->custom_minimum_size().x, 800.0F);
    EXPECT_EQ(hud->mouse_filter(), Control::MouseFilter::IGNORE);
    EXPECT_EQ(hud->outline_size(), 10);
    Label* toast = root->toast();
    EXPECT_TRUE(toast->is_in_group("menu_toast"));
    EXPECT_EQ(toast->position(), glm::vec2(46.0F, 330.0F));
    EXPECT_FALSE(toast->is_visible());
    EXPECT_EQ(toast->mouse_filter(), Control::MouseFilter::IGNORE);

    Shell* shell = root->shell();
    EXPECT_EQ(shell->mouse_filter(), Control::MouseFilter::IGNORE); // play's touches go through
    Control* title = shell->panel(Shell::TITLE);
    EXPECT_TRUE(title->is_visible());
    EXPECT_EQ(title->mouse_filter(), Control::MouseFilter::STOP); // the start screen's presses are its own
    root->screens.clear();
    root->shell()->sync();
    EXPECT_FALSE(title->is_visible());
    EXPECT_EQ(shell->anchor(Side::RIGHT), 1.0F);
    EXPECT_EQ(shell->anchor(Side::BOTTOM), 1.0F);
    ColorRect* curtain = root->curtain();
    // Hidden, clear and deaf to touches: the curtain covers the whole screen and would otherwise
    // sit over play.
    EXPECT_FALSE(curtain->is_visible());
    EXPECT_EQ(curtain->color().a, 0.0F);
    EXPECT_EQ(curtain->mouse_filter(), Control::MouseFilter::IGNORE);
}

TEST_F(MainRoot, PlayControlsShowOnlyWithNoScreenOpenAndHidingDropsTheLine)
{
    start();
    EXPECT_FALSE(root->hud()->is_visible()); // the title is up
    EXPECT_FALSE(root->thumb_zone()->is_visible());
    EXPECT_FALSE(root->pause_button()->is_visible());
    root->screens.clear();
    root->shell()->sync();
    EXPECT_TRUE(root->hud()->is_visible());
    EXPECT_TRUE(root->thumb_zone()->is_visible());
    EXPECT_TRUE(root->pause_button()->is_visible());
    EXPECT_FALSE(root->luff_button()->is_visible());
    EXPECT_FALSE(root->toast()->is_visible());

    // The thumb is held when the pause opens, which is the case that could throw the ball by
    // mistake.
    root->yard->touch(true);
    ASSERT_TRUE(root->yard->thumb_down);
    // Noted before the pause, because letting go in the usual way would add a swing.
    const int swings = root->yard->swing->swings;
    root->shell()->open("pause");
    EXPECT_FALSE(root->hud()->is_visible());
    EXPECT_FALSE(root->yard->thumb_down);
    EXPECT_FALSE(root->yard->held());
    EXPECT_EQ(root->yard->swing->swings, swings); // dropped, not thrown
}

TEST_F(MainRoot, TheCameraStandsOnTheOperatorsPose)
{
    start();
    // The pose depends on the building's floors, so it is worked out from the yard's own building.
    // Equality is exact because the camera is placed there at start and does not ease in.
    const CameraPose pose = OperatorCamera::pose_for(root->yard->building->spec.floors);
    EXPECT_EQ(root->rig().eye, pose.eye);
    EXPECT_EQ(root->rig().focus, pose.focus);
    const Transform3D xf = OperatorCamera::transform(pose.eye, pose.focus);
    EXPECT_EQ(root->camera()->transform().origin, xf.origin);
}

// [SECTION] Run states and the bot seam

TEST_F(MainRoot, AFreshlyFrozenRootCanBeDrivenAndWithTheTitleItCannot)
{
    start();
    // The title is up and takes the presses, so a bot has nothing to drive until freeze clears the
    // stack.
    EXPECT_FALSE(root->bot_can_drive());
    root->freeze();
    EXPECT_TRUE(root->frozen);
    EXPECT_TRUE(root->harnessed());
    EXPECT_TRUE(root->screens.is_empty());
    EXPECT_TRUE(root->bot_can_drive());
    EXPECT_TRUE(root->teaching());
    EXPECT_FALSE(root->in_flight());
    EXPECT_FALSE(root->in_orbit());
    EXPECT_FALSE(root->in_closing_beat());
    EXPECT_FALSE(root->in_intro());
    // Pushed by hand onto the frozen root: the open title alone stops both the bot and the
    // teaching.
    root->screens.push("title");
    EXPECT_FALSE(root->bot_can_drive());
    EXPECT_FALSE(root->teaching());
    root->screens.push("intro");
    EXPECT_TRUE(root->in_intro());
}

TEST_F(MainRoot, FreezeGivesARepeatableStartAtJobOne)
{
    start();
    // These values are moved off their fresh ones, so the checks after freeze show that it cleared
    // them.
    root->state.job = 9;
    root->state.salvage = 500;
    root->state.job_stars = {3, 3, 2};
    root->state.challenge_counts["pillars"] = 4;
    ASSERT_TRUE(root->state.discover_upgrade("ball"));
    root->freeze();
    EXPECT_EQ(root->state.job, 1);
    EXPECT_EQ(root->yard->job, 1);
    EXPECT_EQ(root->state.salvage, 0);
    EXPECT_TRUE(root->state.job_stars.empty());
    EXPECT_TRUE(root->state.challenge_counts.empty());
    EXPECT_EQ(root->state.progress->found_count(), 0);
    // Unlike an erased career, a frozen one counts the intro as seen, so it cannot get in the way
    // of a driven run.
    EXPECT_TRUE(root->state.intro_seen);
    EXPECT_EQ(root->_down(), 0);
}

TEST_F(MainRoot, AbandoningASiteStartsTheJobAgainAndTheMapsChoiceMovesTheYard)
{
    start_in_play();
    root->state.job = 4;
    // Only the yard and its camera move to job 3. The career stays at 4, and the abandoning below
    // must go by the yard's job.
    root->choose_job(3);
    EXPECT_EQ(root->yard->job, 3);
    const CameraPose three = OperatorCamera::pose_for(root->yard->building->spec.floors);
    EXPECT_EQ(root->rig().eye, three.eye);
    EXPECT_EQ(root->state.job, 4); // the career keeps its own job

    root->yard->touch(true);
    // One second of dragging, with the x value going from 0 to 236 in steps of 4, then a release
    // and another second for the swing to count.
    for (int i = 0; i < 60; ++i)
    {
        root->yard->drag(Vec2{4.0 * i, 0.0});
        root->yard->advance(1.0 / 60.0);
    }
    root->yard->lift();
    for (int i = 0; i < 60; ++i)
    {
        root->yard->advance(1.0 / 60.0);
    }
    // Without a counted swing here, the zero after abandon_site would prove nothing.
    ASSERT_GT(root->yard->swing->swings, 0);
    // Job 3 is built anew with no swings and no columns down, and the camera stands on its pose
    // again.
    root->abandon_site();
    EXPECT_EQ(root->yard->job, 3);
    EXPECT_EQ(root->yard->swing->swings, 0);
    EXPECT_EQ(root->_down(), 0);
    EXPECT_FALSE(root->in_closing_beat());
    EXPECT_FALSE(root->in_flight());
    EXPECT_EQ(root->camera()->transform().origin, OperatorCamera::transform(three.eye, three.focus).origin);

    // Zero and a negative number are the two ways below the first job. Each is named in the log
    // and leaves the yard as it was.
    for (const std::int64_t bad : {std::int64_t{0}, std::int64_t{-2}})
    {
        folder.lines.clear();
        root->choose_job(bad);
        EXPECT_EQ(root->yard->job, 3);
        EXPECT_TRUE(
            folder.logged("choose_job: " + std::to_string(bad) + " is no job; the yard stays at job 3."));
    }
}

TEST_F(MainRoot, TheBotLandsInTheThumbZoneAndItsStepsPlayTheYard)
{
    start();
    root->freeze();
    const glm::dvec2 canvas(root->ui()->parent_area_size());
    const glm::dvec2 at = root->bot_landing();
    EXPECT_DOUBLE_EQ(at.x, canvas.x / 2.0);
    // A little under half way down the canvas plus 160 pixels: on a canvas 1000 high that is 450 +
    // 160 = 610.
    EXPECT_DOUBLE_EQ(at.y, 0.45 * canvas.y + 160.0);
    BotMemory mem;
    // With nothing touched yet, the bot asks for no drag at all.
    EXPECT_EQ(root->bot_drag_pixels("operator", mem, 100.0), Vec2{});
    bool touched = false;
    // At most 600 steps of a sixtieth, which is ten seconds of play; the loop ends as soon as the
    // bot has acted.
    for (int i = 0; i < 600 && !touched; ++i)
    {
        root->_bot_step("operator", mem);
        root->yard->advance(1.0 / 60.0);
        // A counted swing is accepted too, for a touch that has already been let go by the time it
        // is looked at.
        touched = root->yard->thumb_down || root->yard->swing->swings > 0;
    }
    EXPECT_TRUE(touched);
}

} // namespace
} // namespace razebrook

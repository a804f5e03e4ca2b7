// The save-slot store on temporary user folders with a stepped clock: migration, boots with choices and
// erases, summaries and their texts, and what junk or failing files do to it.
#include "engine/platform/files.h"
#include "engine/platform/json_text.h"
#include "engine/platform/log.h"
#include "engine/platform/os.h"
#include "save_slots/save_slots.h"
#include "temp_user_folder.h"

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace razebrook
{
namespace
{
namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

// Drives the SaveSlots store through whole game starts and checks both what its calls answer and
// which files are on disk afterwards. A test usually lays out files, calls boot(), saves or
// records a choice or an erase, and calls boot() again to stand for the next start.
// save_slots/index.json holds the slot last played and what the next boot has to carry out, while
// the slot.json in a slot's folder holds that slot's summary. SaveSlots keeps its state in the
// class, so the fixture resets it around each test, and time comes from a clock that tests step by
// hand.
constexpr double NOW_S = 1790000000.0;

// The user folder is a base and the clock a member, so both exist before the constructor body
// resets the store, and both are still there when the destructor body resets it again.
class SaveSlotsTest : public ::testing::Test, public TempUserFolder
{
  protected:
    SaveSlotsTest() : TempUserFolder("test_save_slots"), clock(0, NOW_S, 0)
    {
        SaveSlots::reset_class_state();
    }
    ~SaveSlotsTest() override { SaveSlots::reset_class_state(); }

    // Reads the file itself instead of asking SaveSlots, so a check on it proves what the next
    // start will find on disk.
    [[nodiscard]] Json index() const { return JsonText::parse(get("save_slots/index.json")).value; }
    // A save written the way the game writes it, into the current slot.
    static void play_and_save(const std::string& career)
    {
        // ASSERT_ macros need a function that returns void, and a failure here ends only this
        // helper, not the test that called it. The career text doubles as the summary's title.
        ASSERT_EQ(Files::write_text(SaveSlots::path("razebrook.save"), career), FileStatus::OK);
        ASSERT_TRUE(SaveSlots::saved(Json{{"title", career}}));
    }

    StandInClock clock;
};

// [SECTION] Migration of the pre-slot save

TEST_F(SaveSlotsTest, MigrationMovesTheOldFilesIntoSlotOneAndLeavesDeviceWideFilesWhereTheyAre)
{
    // The length of 24 counts the 23 bytes of the text and the zero byte that closes the literal.
    // With that and the two-byte é in it, a copy that stops at a zero or alters bytes would not
    // compare equal.
    const std::string career = std::string("{\"job\":6,\"bytes\":\"\xc3\xa9\"}\n", 24);
    put("razebrook.save", career);
    put("old_settings.cfg", "volume=3\n");
    put("visuals.json", "{\"tier\":\"low\"}");
    put("running.marker", "1");
    SaveSlots::boot(std::vector<std::string>{"razebrook.save", "old_settings.cfg", "visuals.json",
                                             "running.marker", "never_there.txt"});

    EXPECT_EQ(get("save_slots/1/razebrook.save"), career);
    EXPECT_EQ(get("save_slots/1/old_settings.cfg"), "volume=3\n");
    EXPECT_FALSE(there("razebrook.save"));
    EXPECT_FALSE(there("old_settings.cfg"));
    EXPECT_EQ(get("visuals.json"), "{\"tier\":\"low\"}");
    EXPECT_EQ(get("running.marker"), "1");
    EXPECT_FALSE(there("save_slots/1/visuals.json"));
    EXPECT_FALSE(there("save_slots/1/running.marker"));
    EXPECT_TRUE(logged("SaveSlots: visuals.json is device-wide or not a plain file name, so it stays put"));
    EXPECT_EQ(SaveSlots::current(), 1);
    EXPECT_FALSE(SaveSlots::is_empty(1));
    EXPECT_EQ(Files::read_text(SaveSlots::path("razebrook.save")).text, career);
    // The listed never_there.txt does not exist and two other names were refused, yet the
    // migration counts as done: neither case is a reason to try again.
    EXPECT_EQ(index()["migrated"], true);
    EXPECT_EQ(index()["last"], 1);
    const Json summary = JsonText::parse(get("save_slots/1/slot.json")).value;
    EXPECT_EQ(summary["created"], static_cast<std::int64_t>(NOW_S));
    EXPECT_TRUE(logged("SLOTS slot=1"));

    // Once migrated, a file of a listed name that turns up later is left alone.
    put("razebrook.save", "{\"job\":1}");
    SaveSlots::boot(std::vector<std::string>{"razebrook.save"});
    EXPECT_EQ(get("razebrook.save"), "{\"job\":1}");
    EXPECT_EQ(get("save_slots/1/razebrook.save"), career);
}

TEST_F(SaveSlotsTest, AnIdenticalCopyInSlotOneCountsAsCopiedAndADifferentOneIsNeverReplaced)
{
    // A start cut off after its copy: the same bytes wait in slot 1.
    put("razebrook.save", "{\"job\":4}");
    put("save_slots/1/razebrook.save", "{\"job\":4}");
    SaveSlots::boot(std::vector<std::string>{"razebrook.save"});
    EXPECT_FALSE(there("razebrook.save"));
    EXPECT_EQ(get("save_slots/1/razebrook.save"), "{\"job\":4}");
    EXPECT_EQ(index()["migrated"], true);

    // Slot 1 holds a different career of that name: both stay, and the migration is done.
    fs::remove_all(base / "user");
    fs::create_directories(base / "user");
    // The class state outlives the deleted folder, so it has to be reset too before the second
    // half can count as a first start. The log lines are cleared so that the check for the message
    // reads this half alone.
    SaveSlots::reset_class_state();
    lines.clear();
    put("razebrook.save", "{\"job\":4}");
    put("save_slots/1/razebrook.save", "{\"job\":9}");
    SaveSlots::boot(std::vector<std::string>{"razebrook.save"});
    EXPECT_EQ(get("razebrook.save"), "{\"job\":4}");
    EXPECT_EQ(get("save_slots/1/razebrook.save"), "{\"job\":9}");
    EXPECT_TRUE(logged("SaveSlots: razebrook.save differs from slot 1's copy, so both stay"));
    EXPECT_EQ(index()["migrated"], true);
    lines.clear();
    SaveSlots::boot(std::vector<std::string>{"razebrook.save"});
    EXPECT_FALSE(logged("differs")) << "a finished migration is not tried again";
}

TEST_F(SaveSlotsTest, AMigrationThatCannotReadAFileDeletesNothingAndTriesAgainNextStart)
{
    put("settings.cfg", "a=1");
    fs::create_directories(base / "user" / "razebrook.save"); // not a file the store can read
    SaveSlots::boot(std::vector<std::string>{"settings.cfg", "razebrook.save"});
    // settings.cfg is listed first and could be moved on its own, but the original stays because a
    // later file failed. Originals go only once the whole list has been dealt with.
    EXPECT_EQ(get("settings.cfg"), "a=1");
    EXPECT_TRUE(fs::is_directory(base / "user" / "razebrook.save"));
    EXPECT_FALSE(index().contains("migrated") && index()["migrated"] == true);

    fs::remove(base / "user" / "razebrook.save");
    put("razebrook.save", "{\"job\":2}");
    // If the first try had already copied settings.cfg, the copy in slot 1 has the same bytes and
    // counts as done, so a second try can run over a half-finished one.
    SaveSlots::boot(std::vector<std::string>{"settings.cfg", "razebrook.save"});
    EXPECT_EQ(get("save_slots/1/settings.cfg"), "a=1");
    EXPECT_EQ(get("save_slots/1/razebrook.save"), "{\"job\":2}");
    EXPECT_FALSE(there("settings.cfg"));
    EXPECT_FALSE(there("razebrook.save"));
}

TEST_F(SaveSlotsTest, MigrationNamesNeverReachOutsideTheRootOrTheSlot)
{
    put("keep.txt", "mine");
    put("save_slots/2/razebrook.save", "{\"job\":3}");
    SaveSlots::boot(
        std::vector<std::string>{"", ".", "..", "../keep.txt", "save_slots", "a/b", std::string("x\0y", 3)});
    EXPECT_EQ(get("keep.txt"), "mine");
    EXPECT_EQ(get("save_slots/2/razebrook.save"), "{\"job\":3}");
    // Refused names are settled, not failed: the migration is marked done although none of them
    // was moved. The name with a zero byte needs its explicit length of 3, or the string would end
    // after the x.
    EXPECT_EQ(index()["migrated"], true);
    EXPECT_TRUE(logged("SaveSlots: .. is device-wide or not a plain file name, so it stays put"));
}

TEST_F(SaveSlotsTest, TheGamesListOfOlderFilesComesFromItsSettingsFileAndIsEmptyWithout)
{
    EXPECT_TRUE(SaveSlots::legacy_files().empty());
    fs::create_directories(base / "project" / "src");
    // The stream is a temporary, so it is closed and its text written out by the end of the
    // statement, before the next line reads the file.
    std::ofstream(base / "project" / "src" / "save_slots_setup.cfg") << "LEGACY_FILES = \"razebrook.save\"\n";
    EXPECT_TRUE(SaveSlots::legacy_files().empty()) << "a text is no list";
    std::ofstream(base / "project" / "src" / "save_slots_setup.cfg") << "LEGACY_FILES = [\"a.save\", 3]\n";
    // The number in the list is dropped by itself and the text beside it is kept.
    EXPECT_EQ(SaveSlots::legacy_files(), std::vector<std::string>{"a.save"});
    Files::set_project_root(RAZEBROOK_SOURCE_DIR);
    EXPECT_EQ(SaveSlots::legacy_files(), std::vector<std::string>{"razebrook.save"});
    // The project root is set on Files and not on this fixture, so it goes back to the temporary
    // project. The checks before it are EXPECT, which carry on after a failure, so this line is
    // still reached.
    Files::set_project_root(base / "project");
}

// [SECTION] Boots, choices and erases

TEST_F(SaveSlotsTest, AFreshInstallStartsOnSlotOneWithEverySlotEmpty)
{
    SaveSlots::boot();
    EXPECT_EQ(SaveSlots::current(), 1);
    for (int slot = 1; slot <= SaveSlots::COUNT; ++slot)
    {
        EXPECT_TRUE(SaveSlots::is_empty(slot));
    }
    EXPECT_EQ(SaveSlots::start_line(), "");
    EXPECT_TRUE(SaveSlots::more_row());
    EXPECT_FALSE(SaveSlots::any_filled());
    // A boot that was given no choice hands none over, even though it did settle on a slot.
    EXPECT_FALSE(SaveSlots::take_choice());
}

TEST_F(SaveSlotsTest, AChoiceWaitsForTheNextBootAndIsHandedOverOnce)
{
    SaveSlots::boot();
    play_and_save("{\"job\":5}");
    ASSERT_TRUE(SaveSlots::choose(2, true));
    ASSERT_TRUE(SaveSlots::choose(2, true)); // the picker and the game both record it
    // choose() only records the choice in the index. The current slot must not change before the
    // next boot, because the game still saves on its way out and that save belongs to slot 1.
    EXPECT_EQ(SaveSlots::current(), 1);
    play_and_save("{\"job\":6}"); // the way-out save
    EXPECT_EQ(get("save_slots/1/razebrook.save"), "{\"job\":6}");

    SaveSlots::boot();
    EXPECT_EQ(SaveSlots::current(), 2);
    EXPECT_FALSE(Files::exists(SaveSlots::path("razebrook.save")));
    EXPECT_EQ(SaveSlots::take_choice(), (SlotChoice{2, true}));
    // Taking the choice uses it up, so the game cannot act on the same choice twice in one run.
    EXPECT_FALSE(SaveSlots::take_choice());
    // A boot clears its orders from the index once they are carried out. Were next and next_new
    // left there, the following start would empty slot 2 again.
    for (const char* key : {"erase", "next", "next_new", "next_play"})
    {
        EXPECT_FALSE(index().contains(key)) << key;
    }
    play_and_save("{\"job\":1}");

    // With false the slot's game is carried on, so this boot must find the files as the last save
    // left them, which is job 6 and not job 5.
    ASSERT_TRUE(SaveSlots::choose(1, false));
    SaveSlots::boot();
    EXPECT_EQ(SaveSlots::current(), 1);
    EXPECT_EQ(Files::read_text(SaveSlots::path("razebrook.save")).text, "{\"job\":6}");
    EXPECT_EQ(get("save_slots/2/razebrook.save"), "{\"job\":1}");
    EXPECT_EQ(SaveSlots::take_choice(), (SlotChoice{1, false}));
}

TEST_F(SaveSlotsTest, StartingTheCurrentSlotOverEmptiesItAfterTheWayOutSave)
{
    SaveSlots::boot();
    play_and_save("{\"job\":5}");
    // Slot 2 gets a game of its own first, so that the end of the test can show that starting slot
    // 1 over leaves its neighbour alone.
    ASSERT_TRUE(SaveSlots::choose(2, true));
    SaveSlots::boot();
    play_and_save("{\"job\":2}");
    ASSERT_TRUE(SaveSlots::choose(1, false));
    SaveSlots::boot();

    // Nothing is emptied yet. If the files went now, the save on the next line would put job 7
    // back; the boot does the emptying, after that save.
    ASSERT_TRUE(SaveSlots::choose(1, true));
    play_and_save("{\"job\":7}");
    SaveSlots::boot();
    EXPECT_EQ(SaveSlots::current(), 1);
    EXPECT_FALSE(there("save_slots/1/razebrook.save"));
    // The boot writes a new summary into the emptied slot, so the folder is not bare: slot.json is
    // there with no title and no play time.
    EXPECT_EQ(Files::list_dir("user://save_slots/1"), std::vector<std::string>{"slot.json"});
    const Json fresh = JsonText::parse(get("save_slots/1/slot.json")).value;
    EXPECT_EQ(fresh["title"], "");
    EXPECT_EQ(fresh["play_s"], 0.0);
    EXPECT_EQ(get("save_slots/2/razebrook.save"), "{\"job\":2}");
}

TEST_F(SaveSlotsTest, ErasingAnotherSlotEmptiesItAtOnceAndLeavesDeviceWideFiles)
{
    put("crash.log", "report");
    put("menu_settings.json", "{}");
    SaveSlots::boot();
    play_and_save("{\"job\":1}");
    ASSERT_TRUE(SaveSlots::choose(3, true));
    SaveSlots::boot();
    play_and_save("{\"job\":3}");
    ASSERT_TRUE(SaveSlots::choose(1, false));
    SaveSlots::boot();
    ASSERT_EQ(SaveSlots::current(), 1);
    // Without a game in slot 3 the checks after the erase would pass even if erase() did nothing.
    ASSERT_FALSE(SaveSlots::is_empty(3));
    EXPECT_TRUE(SaveSlots::erase(3));
    EXPECT_TRUE(SaveSlots::is_empty(3));
    // A slot that is not current loses its whole folder at once, with no boot in between, since no
    // later save of this run can land in it.
    EXPECT_FALSE(there("save_slots/3"));
    EXPECT_EQ(get("crash.log"), "report");
    EXPECT_EQ(get("menu_settings.json"), "{}");
}

TEST_F(SaveSlotsTest, ErasingTheCurrentSlotMovesToTheNewestOtherGameAtTheNextBoot)
{
    SaveSlots::boot();
    play_and_save("{\"slot\":1}");
    for (const int slot : {2, 3})
    {
        // The steps give each save its own time: slot 1 at 0, slot 2 at 100, slot 3 at 200, and
        // slot 2 once more at 300. Without them there would be no newest game to tell apart.
        clock.step_seconds(100.0);
        ASSERT_TRUE(SaveSlots::choose(slot, true));
        SaveSlots::boot();
        play_and_save("{\"slot\":" + std::to_string(slot) + "}");
    }
    clock.step_seconds(100.0);
    ASSERT_TRUE(SaveSlots::choose(2, false));
    SaveSlots::boot();
    play_and_save("{\"slot\":2,\"again\":true}"); // slot 2 is now the newest, slot 3 the next

    EXPECT_TRUE(SaveSlots::erase(2));
    EXPECT_TRUE(SaveSlots::is_empty(2));
    // Erasing the current slot only marks it. It reads as empty from now on but stays current, so
    // the way-out save still has a place to go.
    EXPECT_EQ(SaveSlots::current(), 2);
    play_and_save("{\"slot\":2,\"way_out\":true}");
    EXPECT_TRUE(SaveSlots::is_empty(2)) << "a save after the erase does not bring the slot back";
    SaveSlots::boot();
    // With slot 2 gone, slot 3 at 200 is newer than slot 1 at 0. Going by slot number would have
    // given 1, so this proves that time decides.
    EXPECT_EQ(SaveSlots::current(), 3);
    EXPECT_FALSE(there("save_slots/2"));
    // The move to slot 3 was the store's own fallback and not something the player picked, so
    // there is no choice to hand over.
    EXPECT_FALSE(SaveSlots::take_choice());
    EXPECT_EQ(SaveSlots::filled_count(), 2);
}

TEST_F(SaveSlotsTest, ErasingTheOnlyGameStaysOnItsSlotNowEmpty)
{
    SaveSlots::boot();
    play_and_save("{\"job\":2}");
    EXPECT_TRUE(SaveSlots::erase(1));
    SaveSlots::boot();
    // There is no other game to move to, so the boot keeps slot 1 and carries out the erase there.
    EXPECT_EQ(SaveSlots::current(), 1);
    EXPECT_TRUE(SaveSlots::is_empty(1));
    EXPECT_FALSE(SaveSlots::any_filled());
}

TEST_F(SaveSlotsTest, AnErasedCurrentSlotChosenForANewGameStartsFreshWhileAnotherIsFilled)
{
    SaveSlots::boot();
    play_and_save("{\"job\":2}");
    ASSERT_TRUE(SaveSlots::choose(2, true));
    SaveSlots::boot();
    play_and_save("{\"job\":8}");
    EXPECT_TRUE(SaveSlots::erase(2));
    // Without this choice the boot would fall back to the game in slot 1, as it does after a plain
    // erase. A recorded new game wins over that fallback.
    EXPECT_TRUE(SaveSlots::choose(2, true));
    SaveSlots::boot();
    EXPECT_EQ(SaveSlots::current(), 2);
    EXPECT_EQ(Files::list_dir("user://save_slots/2"), std::vector<std::string>{"slot.json"});
    EXPECT_EQ(SaveSlots::take_choice(), (SlotChoice{2, true}));
    EXPECT_EQ(get("save_slots/1/razebrook.save"), "{\"job\":2}");
}

TEST_F(SaveSlotsTest, OperationsThatNeedTheCurrentSlotBootFirst)
{
    // Slot 2 is the one last played; an erase before any boot must only mark it.
    put("save_slots/index.json", "{\"migrated\":true,\"last\":2}");
    put("save_slots/2/razebrook.save", "{\"job\":4}");
    // If erase() ran before the index was read, slot 2 would look like any other slot and lose its
    // files at once. That the save is still there shows that the boot came first.
    EXPECT_TRUE(SaveSlots::erase(2));
    EXPECT_EQ(get("save_slots/2/razebrook.save"), "{\"job\":4}");
    EXPECT_EQ(SaveSlots::current(), 2);
    EXPECT_TRUE(SaveSlots::is_empty(2));
}

TEST_F(SaveSlotsTest, SlotsOutsideOneToThreeAreRefused)
{
    put("save_slots/4/keep.txt", "not a slot's");
    put("save_slots/0/keep.txt", "not a slot's");
    SaveSlots::boot();
    // 0 and 4 lie just outside the range, and both have real folders on disk, so a missing range
    // check would show up as a lost keep.txt.
    for (const int slot : {0, 4, -1, 1000})
    {
        SCOPED_TRACE(slot);
        EXPECT_FALSE(SaveSlots::erase(slot));
        EXPECT_FALSE(SaveSlots::choose(slot, true));
        // The answer is an empty text and not a path, so a caller has to check for it before
        // adding a file name.
        EXPECT_EQ(SaveSlots::slot_dir(slot), "");
        EXPECT_TRUE(SaveSlots::is_empty(slot));
    }
    EXPECT_EQ(get("save_slots/4/keep.txt"), "not a slot's");
    EXPECT_EQ(get("save_slots/0/keep.txt"), "not a slot's");
    EXPECT_FALSE(index().contains("next"));
    EXPECT_EQ(SaveSlots::slot_dir(2), "user://save_slots/2/");
}

TEST_F(SaveSlotsTest, JunkIndexValuesTouchNothingOutsideTheStore)
{
    put("keep.txt", "mine");
    put("save_slots/1/razebrook.save", "{\"job\":1}");
    put("save_slots/2/razebrook.save", "{\"job\":2}");
    put("save_slots/4/keep.txt", "junk folder");
    struct Case
    {
        const char* name;
        const char* index;
        // The slot the boot should settle on. Only the whole real 2.0 is taken as a slot; 2.5, 7
        // and the text "2" are ignored, and the boot ends on slot 1.
        int current;
    };
    const Case cases[] = {
        {"texts for slots",
         R"({"migrated":true,"last":"2","erase":["1","../..","save_slots"],"next":"../.."})", 1},
        {"numbers outside", R"({"migrated":true,"last":7,"erase":[4,0,-1,1e308],"next":-3,"next_new":true})",
         1},
        {"halves and flags",
         R"({"migrated":true,"last":2.5,"erase":[1.5,true,null],"next":2.5,"next_new":true})", 1},
        {"a whole real", R"({"migrated":true,"last":2.0,"erase":{"1":true},"next":[2],"next_new":true})", 2},
        {"not an object", R"([1,2,3])", 1},
        {"broken", R"({"last":2,"erase":[1)", 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        put("save_slots/index.json", c.index);
        // The store would otherwise still hold what it read for the case before this one.
        SaveSlots::reset_class_state();
        // The empty list leaves nothing to migrate in the last two cases, whose index has no
        // usable migrated flag.
        SaveSlots::boot(std::vector<std::string>{});
        EXPECT_EQ(SaveSlots::current(), c.current);
        EXPECT_EQ(get("save_slots/1/razebrook.save"), "{\"job\":1}");
        EXPECT_EQ(get("save_slots/2/razebrook.save"), "{\"job\":2}");
        EXPECT_EQ(get("save_slots/4/keep.txt"), "junk folder");
        EXPECT_EQ(get("keep.txt"), "mine");
        // Several cases pair next_new with a slot that is not valid. The flag alone must neither
        // empty a slot nor turn into a choice.
        EXPECT_FALSE(SaveSlots::take_choice());
    }
}

TEST_F(SaveSlotsTest, AHeldChoiceOfASlotTheBootDidNotSettleOnIsDropped)
{
    put("save_slots/1/razebrook.save", "{\"job\":1}");
    // next_new is false, so this asks to carry on a game in slot 3, which has none. A new game
    // would be allowed there; carrying on is not.
    put("save_slots/index.json", R"({"migrated":true,"last":1,"next":3,"next_new":false,"next_play":true})");
    SaveSlots::boot();
    EXPECT_EQ(SaveSlots::current(), 1) << "slot 3 is empty, so the newest game wins";
    EXPECT_FALSE(SaveSlots::take_choice());
}

// A boot in a child whose files may not grow past a few bytes, so every write of the store fails.
void boot_with_writes_failing()
{
    // The size limit and the ignored signal hold for a whole process, so they are set in a child
    // and the test's own process can still write afterwards.
    const pid_t pid = ::fork();
    if (pid == 0)
    {
        // Growing a file past the limit raises SIGXFSZ, which ends a process by default. Ignored,
        // it leaves the write to fail with an error, which is the case the store has to handle.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{8, RLIM_INFINITY};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        // The result travels as the exit code, since a failed expectation in the child would not
        // reach the parent. Leaving through _exit skips the fixture's clean-up, which would
        // otherwise run in the child too.
        SaveSlots::boot();
        ::_exit(SaveSlots::current() == 1 && !SaveSlots::take_choice() ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    // A child ended by a signal has no exit code, so this has to hold before the code is read.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the boot did not stay on slot 1 without a choice";
}

TEST_F(SaveSlotsTest, ABootWhoseIndexCannotBeWrittenRemovesNothing)
{
    put("save_slots/1/razebrook.save", "{\"job\":1}");
    put("save_slots/2/razebrook.save", "{\"job\":2}");
    put("save_slots/3/razebrook.save", "{\"job\":3}");
    const std::string pending =
        R"({"migrated":true,"last":1,"erase":[3],"next":2,"next_new":true,"next_play":true})";
    put("save_slots/index.json", pending);
    // The child works on its own copy of the class state, so SaveSlots in this process has not
    // booted yet; the two share only the files.
    boot_with_writes_failing();
    EXPECT_EQ(get("save_slots/2/razebrook.save"), "{\"job\":2}");
    // Two removals are pending, the erase of slot 3 and the new game in slot 2, and both have to
    // wait for the index. If files went first and the index then failed, the old orders would
    // still stand at the next start and be carried out again.
    EXPECT_EQ(get("save_slots/3/razebrook.save"), "{\"job\":3}");
    // The old index also survives the failed write whole, not cut to the few bytes the limit
    // allows, so the orders are not lost.
    EXPECT_EQ(get("save_slots/index.json"), pending);

    // Once the index can be written, the same boot goes through.
    SaveSlots::boot();
    EXPECT_EQ(SaveSlots::current(), 2);
    EXPECT_FALSE(there("save_slots/3"));
    EXPECT_FALSE(there("save_slots/2/razebrook.save"));
}

TEST_F(SaveSlotsTest, PathsStayInsideTheCurrentSlot)
{
    SaveSlots::boot();
    EXPECT_EQ(SaveSlots::path("razebrook.save"), "user://save_slots/1/razebrook.save");
    // A step up is allowed as long as the result stays in the slot: a/.. cancels out and leaves
    // replays/b.json.
    EXPECT_EQ(SaveSlots::path("replays/a/../b.json"), "user://save_slots/1/replays/b.json");
    // "a/../../x" goes one folder down and two up, so it ends beside the slot, and
    // "../2/razebrook.save" would reach the neighbour's save. The empty name and "." stand for the
    // slot folder itself and name no file.
    const std::vector<std::string> names = {
        "", ".", "..", "../2/razebrook.save", "a/../../x", "../../etc", std::string("a\0b", 3)};
    for (const std::string& name : names)
    {
        SCOPED_TRACE(name);
        EXPECT_EQ(SaveSlots::path(name), "");
    }
    EXPECT_TRUE(fs::is_directory(base / "user" / "save_slots" / "1"));
}

TEST_F(SaveSlotsTest, AnUnwritableStoreSaysSoAndCarriesOn)
{
    put("save_slots", "a file where the folder should be");
    SaveSlots::boot();
    EXPECT_EQ(SaveSlots::current(), 1);
    EXPECT_TRUE(logged("SaveSlots: could not write user://save_slots/index.json"));
    // A choice that could not be put in the index would be lost at the next start, so choose()
    // reports the failure instead of pretending it was kept.
    EXPECT_FALSE(SaveSlots::choose(2, true));
    EXPECT_FALSE(SaveSlots::saved());
    EXPECT_TRUE(logged("SaveSlots: could not write user://save_slots/1/slot.json"));
    EXPECT_EQ(get("save_slots"), "a file where the folder should be");
}

// [SECTION] Summaries

TEST_F(SaveSlotsTest, SummariesKeepTheTitleAddUpPlayAndStampTheTimes)
{
    SaveSlots::boot();
    SaveSlots::add_play(125.0);
    ASSERT_TRUE(SaveSlots::saved(Json{{"title", "World 2, Level 5"}, {"stars", 3}}));
    clock.step_seconds(3600.0);
    SaveSlots::add_play(60.0);
    // A negative amount, a NaN and an infinity add nothing, so the total is 125 + 60 = 185
    // seconds. One NaN let through would spoil every later sum.
    SaveSlots::add_play(-50.0);
    SaveSlots::add_play(std::nan(""));
    SaveSlots::add_play(HUGE_VAL);
    // Saving without fields keeps the title and the stars of the last save and updates only the
    // play time and the last-played time; created stays at the first save.
    ASSERT_TRUE(SaveSlots::saved());
    const SlotCard card = SaveSlots::summary(1);
    EXPECT_EQ(card.title, "World 2, Level 5");
    EXPECT_EQ(card.play_s, 185.0);
    EXPECT_EQ(card.last_played, static_cast<std::int64_t>(NOW_S) + 3600);
    EXPECT_TRUE(card.current);
    EXPECT_FALSE(card.empty);
    const Json file = JsonText::parse(get("save_slots/1/slot.json")).value;
    EXPECT_EQ(file["created"], static_cast<std::int64_t>(NOW_S));
    EXPECT_EQ(file["stars"], 3);
    // 185 seconds are three whole minutes, and the five left over are dropped.
    EXPECT_EQ(SaveSlots::loss_line(1), "World 2, Level 5, 3 m");
    EXPECT_EQ(SaveSlots::summary(2), (SlotCard{2, true, false, "", 0.0, 0}));
}

TEST_F(SaveSlotsTest, ASummaryThatCannotBeWrittenKeepsThePlayForTheNextSave)
{
    SaveSlots::boot();
    // A folder with something in it under the summary's name can neither be opened for writing nor
    // be replaced by renaming a file onto it.
    fs::create_directories(base / "user" / "save_slots" / "1" / "slot.json" / "in_the_way");
    SaveSlots::add_play(90.0);
    EXPECT_FALSE(SaveSlots::saved(Json{{"title", "Job 2, 1 stars"}}));
    EXPECT_TRUE(logged("SaveSlots: could not write user://save_slots/1/slot.json"));
    fs::remove_all(base / "user" / "save_slots" / "1" / "slot.json");
    SaveSlots::add_play(30.0);
    EXPECT_TRUE(SaveSlots::saved(Json{{"title", "Job 2, 1 stars"}}));
    // The 90 seconds of the failed save are still counted, once: 90 + 30 = 120. Dropping them
    // would give 30.
    EXPECT_EQ(SaveSlots::summary(1).play_s, 120.0);
}

TEST_F(SaveSlotsTest, SummaryFieldsOfTheWrongKindFallBackAloneAndUnknownKeysStay)
{
    put("save_slots/index.json", R"({"migrated":true,"last":1,"picker_seen":{"at":3}})");
    put("save_slots/1/slot.json",
        R"({"title":7,"play_s":"lots","created":"x","last_played":-5,"theme":"red"})");
    SaveSlots::boot();
    // Each bad field falls back by itself, the negative time to 0 as well. The slot is not empty
    // although it has no save file: its slot.json is enough.
    EXPECT_EQ(SaveSlots::summary(1), (SlotCard{1, false, true, "", 0.0, 0}));
    ASSERT_TRUE(SaveSlots::saved());
    const Json file = JsonText::parse(get("save_slots/1/slot.json")).value;
    EXPECT_EQ(file["theme"], "red");
    EXPECT_EQ(file["play_s"], 0.0);
    EXPECT_EQ(file["created"], static_cast<std::int64_t>(NOW_S));
    // The choice and the boot make the store rewrite its index, which is what puts the unknown
    // picker_seen key to the test.
    ASSERT_TRUE(SaveSlots::choose(1, false));
    SaveSlots::boot();
    EXPECT_EQ(index()["picker_seen"], (Json{{"at", 3}}));
}

TEST_F(SaveSlotsTest, TheStartLineNamesTheCurrentSlotOnceTwoHoldAGame)
{
    SaveSlots::boot();
    ASSERT_TRUE(SaveSlots::saved(Json{{"title", "World 2, Level 5"}}));
    EXPECT_EQ(SaveSlots::start_line(), "");
    // more_row() is the other side of start_line(): the row is offered while fewer than two slots
    // hold a game, and the line takes over from then on.
    EXPECT_TRUE(SaveSlots::more_row());
    ASSERT_TRUE(SaveSlots::choose(2, true));
    SaveSlots::boot();
    ASSERT_TRUE(SaveSlots::choose(1, false));
    SaveSlots::boot();
    // Slot 2 was started but never saved to; the summary its boot wrote already counts it as the
    // second game.
    EXPECT_EQ(SaveSlots::start_line(), "Slot 1, World 2, Level 5");
    EXPECT_FALSE(SaveSlots::more_row());
    ASSERT_TRUE(SaveSlots::choose(2, false));
    SaveSlots::boot();
    // Slot 2 has no title yet, so the line ends after the number, without a comma.
    EXPECT_EQ(SaveSlots::start_line(), "Slot 2");
}

// [SECTION] Texts

TEST(SaveSlotsText, PlayTimeReadsInWholeMinutesAndHours)
{
    const std::pair<double, const char*> cases[] = {
        {30.0, "Under a minute"},
        {59.9, "Under a minute"},
        {60.0, "1 m"},
        {720.0, "12 m"},
        {3599.0, "59 m"},
        {3600.0, "1 h 0 m"},
        {11520.0, "3 h 12 m"},
        {-60.0, "Under a minute"},
        {std::nan(""), "Under a minute"},
        {HUGE_VAL, "16666666666666 h 40 m"},
    };
    // Parts of a minute are dropped, never rounded up, so 3599 seconds give 59 m; 11520 are three
    // hours and 720 seconds, or 3 h 12 m. The infinite time comes out as a finite 10^15 minutes.
    for (const auto& [seconds, text] : cases)
    {
        SCOPED_TRACE(seconds);
        EXPECT_EQ(SaveSlots::play_time_text(seconds), text);
    }
}

TEST(SaveSlotsText, LastPlayedCountsDaysInTheLocalTimeZone)
{
    constexpr std::int64_t NOW = 1790000000;
    constexpr std::int64_t DAY = 86400;
    struct Case
    {
        std::int64_t when;
        std::int64_t now;
        // Minutes added to UTC to get local time; 120 puts local clocks two hours ahead.
        int bias;
        const char* text;
    };
    // 1789948800 is midnight UTC on 2026-09-21.
    const Case cases[] = {
        {NOW - 60, NOW, 0, "Today"},
        {NOW - DAY, NOW, 0, "Yesterday"},
        {NOW - 3 * DAY, NOW, 0, "3 days ago"},
        {NOW - 6 * DAY, NOW, 0, "6 days ago"},
        {1789948800 - 10 * DAY, NOW, 0, "Sep 11"},
        {NOW + 500, NOW, 0, "Today"},
        // A minute either side of UTC midnight is one day apart, unless the bias moves both into one day.
        {1789948800 - 60, 1789948800 + 60, 0, "Yesterday"},
        {1789948800 - 60, 1789948800 + 60, 120, "Today"},
        {1789948800 + 60, 1789948800 + 3 * 3600, -120, "Yesterday"},
        {1789948800 - 60 - 7 * DAY, 1789948800 + 60, 60, "Sep 14"},
        {0, NOW, 0, ""},
        {-5, NOW, 0, ""},
        {std::int64_t{1} << 62, NOW, 0, ""},
        {NOW, std::int64_t{1} << 62, 0, ""},
        {NOW - 10 * DAY, NOW, 1 << 30, "Sep 12"},
    };
    // What counts is the number of midnights between the two local times, not the hours. With a
    // bias of -120, 00:01 UTC becomes 22:01 the evening before and 03:00 becomes 01:00, so under
    // three hours apart still reads as Yesterday. Two to six days are counted out, and from seven
    // on the date is shown. The huge bias moves the date by just one day, from Sep 11 to Sep 12,
    // so it is limited before use.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.when) + " " + std::to_string(c.now) + " " + std::to_string(c.bias));
        EXPECT_EQ(SaveSlots::last_played_text(c.when, c.now, c.bias), c.text);
    }
    // This test has no fixture, so it sets up its own clock. It is not passed to the call below,
    // which takes the present time from it when only one argument is given.
    const StandInClock clock(0, static_cast<double>(NOW), 0);
    EXPECT_EQ(SaveSlots::last_played_text(NOW - 2 * DAY), "2 days ago");
}

} // namespace
} // namespace razebrook

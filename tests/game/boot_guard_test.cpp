// The boot guard: a boot that died loading the save sets that save aside at the next start, with a report,
// and a counter that cannot be written never does.
#include "engine/platform/files.h"
#include "engine/platform/os.h"
#include "game/boot_guard.h"
#include "game/crash_report.h"
#include "temp_user_folder.h"

#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>

namespace razebrook
{
namespace
{

// Runs each boot guard test in a user folder of its own with a fixed clock, so the flag file, the
// save and the report on disk can be compared exactly. The tests play out successive starts by
// calling guard_boot or planting the flag file, with clear standing for a load that finished. The
// last test forks, because the limit it sets on file writes would otherwise hold for the whole
// test process.
class BootGuardTest : public ::testing::Test, public TempUserFolder
{
  protected:
    BootGuardTest() : TempUserFolder("test_boot_guard"), clock(0, 1790000000.0) {}
    StandInClock clock;
};

TEST(BootGuardRule, TheSaveIsClearedFromTheSecondUnfinishedBootOn)
{
    const std::pair<int, bool> cases[] = {{0, false}, {1, false}, {2, true}, {7, true}};
    for (const auto& [attempts, clear] : cases)
    {
        EXPECT_EQ(BootGuard::should_clear_save(attempts), clear) << attempts;
    }
}

TEST_F(BootGuardTest, TheCountRisesUntilItIsCleared)
{
    BootGuard::clear();
    EXPECT_EQ(BootGuard::record_attempt().count, 1);
    EXPECT_EQ(BootGuard::record_attempt().count, 2);
    // The count lives in the file as plain decimal text, which lets other tests plant a boot by
    // writing "1".
    EXPECT_EQ(get("boot_attempts.flag"), "2");
    BootGuard::clear();
    EXPECT_FALSE(there("boot_attempts.flag"));
    EXPECT_EQ(BootGuard::record_attempt().count, 1);
    // Text that is no number counts as no earlier boot, so the next attempt is 1, not an error.
    put("boot_attempts.flag", "garbage");
    EXPECT_EQ(BootGuard::record_attempt().count, 1);
}

TEST_F(BootGuardTest, AStartAfterAFinishedLoadKeepsTheSave)
{
    put("save_slots/1/razebrook.save", "{\"job\":5}");
    EXPECT_EQ(BootGuard::guard_boot("user://save_slots/1/razebrook.save"), BootGuard::Outcome::COUNTED);
    // Without this the second guard_boot would count 2, which is where should_clear_save turns
    // true.
    BootGuard::clear(); // the load finished
    EXPECT_EQ(BootGuard::guard_boot("user://save_slots/1/razebrook.save"), BootGuard::Outcome::COUNTED);
    EXPECT_EQ(get("save_slots/1/razebrook.save"), "{\"job\":5}");
    EXPECT_EQ(CrashReport::read_all(), "");
}

TEST_F(BootGuardTest, AStartAfterABootThatDiedLoadingKeepsTheSaveAsideWithAReport)
{
    put("save_slots/1/razebrook.save", "{\"job\":5}");
    // guard_boot raises this 1 to 2 and sets the save aside.
    put("boot_attempts.flag", "1"); // the boot before counted and never cleared
    EXPECT_EQ(BootGuard::guard_boot("user://save_slots/1/razebrook.save"),
              BootGuard::Outcome::SAVE_KEPT_ASIDE);
    EXPECT_FALSE(there("save_slots/1/razebrook.save"));
    // The suffix is the fixture clock's 1790000000 seconds written as UTC, and the text must
    // survive the move unchanged.
    EXPECT_EQ(get("save_slots/1/razebrook.save.bootloop.20260921T141320"), "{\"job\":5}");
    const std::string log = CrashReport::read_all();
    EXPECT_NE(log.find("reason:  save cleared after 2 boots in a row did not finish loading it\n"),
              std::string::npos);
    EXPECT_NE(log.find("screen:  unknown\nstate:   unknown\n"), std::string::npos);
    EXPECT_NE(
        log.find("reason:  save kept aside as user://save_slots/1/razebrook.save.bootloop.20260921T141320 "
                 "(bootloop)"),
        std::string::npos);
}

TEST_F(BootGuardTest, ACounterThatCannotBeWrittenTurnsTheGuardOffForThatBoot)
{
    put("save_slots/1/razebrook.save", "{\"job\":5}");
    put("boot_attempts.flag", "1");
    // A child whose files may not grow at all: the counter reads 1 and can never be written.
    const pid_t pid = ::fork();
    if (pid == 0)
    {
        // The default action of SIGXFSZ ends the process; ignored, it lets the write fail with an
        // error the guard can handle.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{0, RLIM_INFINITY};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        const bool off =
            BootGuard::guard_boot("user://save_slots/1/razebrook.save") == BootGuard::Outcome::GUARD_OFF;
        ::_exit(off && logged("so the boot guard is off for this start") ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    // Exit status has meaning only after a normal exit, not after death by a signal.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(get("save_slots/1/razebrook.save"), "{\"job\":5}");
    // The flag still reads 1, so acting on it would set a save aside at each such start.
    EXPECT_EQ(get("boot_attempts.flag"), "1");
    EXPECT_FALSE(there("crash.log"));
}

} // namespace
} // namespace razebrook

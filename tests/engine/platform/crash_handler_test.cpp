// A forced crash in a child process leaves a side file that the next start folds in and symbolises.
#include "engine/platform/crash_handler.h"
#include "engine/platform/os.h"

#include <csignal>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <stdexcept>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace razebrook
{
namespace
{
namespace fs = std::filesystem;

// Kept out of line so that it has a stack frame of its own, which the symbolised record can be
// searched for by name. 0 raises a real signal; other values end through std::terminate with no
// exception in flight.
[[gnu::noinline]] void crash_deep_inside_the_game(int how)
{
    if (how == 0)
    {
        std::raise(SIGSEGV);
    }
    else
    {
        std::terminate();
    }
}

// Runs `how` in a forked child with the handler armed; returns the child's exit status.
int crash_in_child(const fs::path& side, int how)
{
    // The crash ends the process it happens in, so it is run in a child and the test itself lives
    // on to read the side file.
    const pid_t pid = ::fork();
    if (pid == 0)
    {
        CrashHandler::set_header("v0.1.0 | abc123 | debug\nLinux test-rig");
        CrashHandler::install(side);
        CrashHandler::set_context("screen=play state=job 3, 2 swings");
        // Replaces the context set just before; the test expects the record to hold this later
        // text alone.
        CrashHandler::set_context("screen=game state=job 4, 7 swings, 2 of 12 columns out");
        // Should the crash call ever return, the child leaves with status 0, which fails the
        // callers' check on the exit code.
        crash_deep_inside_the_game(how);
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // This is the raw wait status, so callers unpack it with WIFEXITED and WEXITSTATUS before
    // comparing codes.
    return status;
}

fs::path side_path()
{
    // The process id keeps test runs side by side from sharing a file. Callers build the path
    // before forking, so parent and child agree on it.
    return fs::path(RAZEBROOK_BUILD_DIR) / ("crash_side_" + std::to_string(::getpid()) + ".txt");
}

TEST(CrashHandler, ASignalInAChildLeavesASideFileThatTheNextStartFoldsIn)
{
    const fs::path side = side_path();
    fs::remove(side);
    const int status = crash_in_child(side, 0);
    // The handler must end the process by a normal exit with its own code, not let the signal kill
    // it.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), CrashHandler::EXIT_CODE_BASE + SIGSEGV);
    ASSERT_TRUE(fs::exists(side));

    // Symbolising is asked for in debug builds alone, which is why the crash site is insisted on
    // only there further down.
    const std::optional<CrashRecord> record = CrashHandler::collect(side, Os::is_debug_build());
    ASSERT_TRUE(record.has_value());
    EXPECT_FALSE(fs::exists(side)); // folded in once
    EXPECT_EQ(record->signal, SIGSEGV);
    EXPECT_NE(record->reason.find("SIGSEGV"), std::string::npos);
    EXPECT_EQ(record->header, "v0.1.0 | abc123 | debug\nLinux test-rig");
    EXPECT_EQ(record->context, "screen=game state=job 4, 7 swings, 2 of 12 columns out");
    ASSERT_GT(record->frames.size(), 3U);
    std::size_t in_modules = 0;
    bool found_the_crash_site = false;
    for (const CrashFrame& f : record->frames)
    {
        EXPECT_NE(f.address, 0U);
        in_modules += f.module.empty() ? 0U : 1U;
        if (f.function.find("crash_deep_inside_the_game") != std::string::npos)
        {
            found_the_crash_site = true;
            EXPECT_NE(f.source.find("crash_handler_test.cpp"), std::string::npos);
            EXPECT_GT(f.line, 0);
        }
    }
    // More than half of the frames must name their module: with 9 frames, 9 / 2 is 4, so at least
    // 5 are needed.
    EXPECT_GT(in_modules, record->frames.size() / 2);
    if (Os::is_debug_build())
    {
        EXPECT_TRUE(found_the_crash_site);
    }
    // The first collect removed the file, so a second start finds nothing to report.
    EXPECT_FALSE(CrashHandler::collect(side, true).has_value());
}

TEST(CrashHandler, TerminateTakesTheSamePathWithItsOwnReason)
{
    const fs::path side = side_path();
    fs::remove(side);
    const int status = crash_in_child(side, 1);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), CrashHandler::EXIT_CODE_BASE + SIGABRT);
    const std::optional<CrashRecord> record = CrashHandler::collect(side, false);
    ASSERT_TRUE(record.has_value());
    // The exit code is built from SIGABRT, yet the record's signal stays 0: the reason text is
    // what tells a terminate from a real signal.
    EXPECT_EQ(record->signal, 0);
    // rfind with position 0 can match only at the start, so this is a prefix check.
    EXPECT_EQ(record->reason.rfind("std::terminate", 0), 0U);
    EXPECT_FALSE(record->frames.empty());
    EXPECT_TRUE(record->frames.front().function.empty()); // not symbolised when not asked
}

[[gnu::noinline]] std::vector<CrashFrame> stack_from_a_named_function()
{
    // With 0 passed, the first frame has to be this function and not current_stack itself.
    return CrashHandler::current_stack(0, Os::is_debug_build());
}

TEST(CrashHandler, TheCurrentStackStartsAtItsCaller)
{
    const std::vector<CrashFrame> frames = stack_from_a_named_function();
    ASSERT_GT(frames.size(), 2U);
    EXPECT_FALSE(frames.front().module.empty());
    if (Os::is_debug_build())
    {
        EXPECT_NE(frames.front().function.find("stack_from_a_named_function"), std::string::npos);
        EXPECT_NE(frames.front().source.find("crash_handler_test.cpp"), std::string::npos);
    }
}

TEST(CrashHandler, ADamagedSideFileIsDroppedWithoutARecord)
{
    const fs::path side = side_path();
    // Three kinds of damage: an empty file, a reason that announces 400 bytes with 5 present, and
    // a wrong first line.
    for (const char* text :
         {"", "razebrook-crash 1\nsignal 11\nreason 400\nshort", "something else entirely\n"})
    {
        SCOPED_TRACE(text);
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // collect reads it.
        std::ofstream(side) << text;
        EXPECT_FALSE(CrashHandler::collect(side, false).has_value());
        // A bad file goes as well, or every later start would meet it again.
        EXPECT_FALSE(fs::exists(side));
    }
}

TEST(CrashHandler, AnOversizedOrStrangeSideFileIsReadWithinBounds)
{
    const fs::path side = side_path();
    {
        std::ofstream out(side, std::ios::binary);
        // Each number gives the byte length of the text on the next line: 7 for SIGSEGV, 0 for an
        // empty header.
        out << "razebrook-crash 1\nsignal 11\nreason 7\nSIGSEGV\nheader 0\n\ncontext 0\n\nmodules 0\n\n";
        for (int i = 0; i < 200000; ++i)
        {
            out << "frame " << std::hex << (0x1000 + i) << "\n";
        }
        out << "end\n";
    }
    const std::optional<CrashRecord> record = CrashHandler::collect(side, false);
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ(record->reason, "SIGSEGV");
    ASSERT_EQ(record->frames.size(), CrashHandler::MAX_FRAMES);
    // The first address written is the first one kept, so the cap cuts the tail of the list and
    // not its head.
    EXPECT_EQ(record->frames.front().address, 0x1000U);
    EXPECT_FALSE(fs::exists(side));

    // A pipe where the side file goes must not hold up the start: it is dropped, unread.
    ASSERT_EQ(::mkfifo(side.c_str(), 0600), 0);
    // Opening a pipe that has no writer can block for ever, so a child tries it under an alarm. A
    // block ends in SIGALRM, which makes WIFEXITED false.
    const pid_t pid = ::fork();
    if (pid == 0)
    {
        ::alarm(10);
        ::_exit(CrashHandler::collect(side, false).has_value() ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "collect blocked on a pipe or crashed";
    EXPECT_FALSE(fs::exists(fs::symlink_status(side)));
    fs::remove(side);
}

} // namespace
} // namespace razebrook

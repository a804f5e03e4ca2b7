// Path schemes and the escape guard, whole-file reads and atomic writes, folders and listings.
#include "engine/platform/files.h"

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace razebrook
{
namespace
{
namespace fs = std::filesystem;

// Gives each test a fresh folder tree and points Files at it. The roots are state shared by the
// whole process, so the constructor sets them anew for every test, and a test that changes the
// user folder does not affect the next.
class FilesTest : public ::testing::Test
{
  protected:
    FilesTest()
    {
        // Test name plus process id, so that neither two tests nor two runs side by side work in
        // the same folder.
        base = fs::path(RAZEBROOK_BUILD_DIR) / "test_files" /
               (std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
                std::to_string(::getpid()));
        fs::remove_all(base);
        fs::create_directories(base / "project");
        // Both folders must be there before the roots are set, since set_user_dir refuses a folder
        // that does not exist.
        fs::create_directories(base / "user");
        Files::set_project_root(base / "project");
        EXPECT_TRUE(Files::set_user_dir(base / "user"));
    }
    // Runs even when an ASSERT left the test early. The folder that one test makes read-only gets
    // its write permission back first, because its entries could not be deleted otherwise; in the
    // other tests that chmod finds nothing and its result is ignored.
    ~FilesTest() override
    {
        ::chmod((base / "user" / "locked").c_str(), 0755);
        fs::remove_all(base);
    }
    fs::path base;
};

TEST_F(FilesTest, ResolvesSchemesAndRefusesEscapes)
{
    // Resolved paths start from the canonical root, so the expected ones must too.
    const fs::path project = fs::canonical(base / "project");
    const fs::path user = fs::canonical(base / "user");
    struct Case
    {
        const char* path;
        // Empty means that the path must be refused.
        std::optional<fs::path> expected;
    };
    const Case cases[] = {
        {"project://assets/a.json", project / "assets/a.json"},
        {"project://a/./b/../c", project / "a/c"},
        {"project://", project},
        {"assets/a.json", project / "assets/a.json"},
        {"user://save_slots/1/slot.json", user / "save_slots/1/slot.json"},
        {"user://a//b/", user / "a/b"},
        {"user://a/../b", user / "b"},
        {"user://../elsewhere", std::nullopt},
        {"user://a/../../etc/passwd", std::nullopt},
        {"project://..", std::nullopt},
        {"../outside", std::nullopt},
        {"web://x", std::nullopt},
        {"", std::nullopt},
        {"/tmp/a/../b", fs::path("/tmp/b")},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.path);
        const auto got = Files::resolve(c.path);
        // Stops the test on a mismatch, so both optionals hold a value when they are compared
        // below.
        ASSERT_EQ(got.has_value(), c.expected.has_value());
        if (got)
        {
            EXPECT_EQ(got->lexically_normal(), c.expected->lexically_normal());
        }
    }
    // Reads and writes go through the same guard and report it as a status of its own, distinct
    // from a missing file.
    EXPECT_EQ(Files::read_text("user://../x").status, FileStatus::BAD_PATH);
    EXPECT_EQ(Files::write_text("user://../x", "no"), FileStatus::BAD_PATH);
}

TEST_F(FilesTest, TheUserFolderMustExistAndIsMadeCanonical)
{
    EXPECT_FALSE(Files::set_user_dir(base / "nope"));
    fs::create_directories(base / "real");
    fs::create_symlink(base / "real", base / "link");
    EXPECT_TRUE(Files::set_user_dir(base / "link"));
    // The folder is stored by its real location, not by the link that was given.
    EXPECT_EQ(Files::user_dir(), fs::canonical(base / "real"));
}

TEST_F(FilesTest, TheUserFolderIsTheDefaultUntilOneIsChosenAndAgainAfterAReset)
{
    // The fixture has already chosen a folder, so the default is not in use at this point.
    EXPECT_FALSE(Files::user_dir_is_default());
    EXPECT_FALSE(Files::set_user_dir(base / "nope"));
    EXPECT_FALSE(Files::user_dir_is_default()); // a refused folder changes nothing
    const char* old = std::getenv("XDG_DATA_HOME");
    // Copied because the setenv below may invalidate the pointer that getenv returned.
    const std::string old_value = old != nullptr ? old : "";
    fs::create_directories(base / "xdg");
    ::setenv("XDG_DATA_HOME", (base / "xdg").c_str(), 1);
    // Comes after the variable is changed, so the default is worked out from the test's folder and
    // not from the real data folder of whoever runs the tests.
    Files::reset_user_dir();
    EXPECT_TRUE(Files::user_dir_is_default());
    EXPECT_EQ(Files::user_dir(), base / "xdg" / "razebrook");
    EXPECT_TRUE(Files::user_dir_is_default()); // making the default folder does not choose it
    // An unset variable and an empty one are different things, so a variable that was not there is
    // removed again, not set to "".
    if (old != nullptr)
    {
        ::setenv("XDG_DATA_HOME", old_value.c_str(), 1);
    }
    else
    {
        ::unsetenv("XDG_DATA_HOME");
    }
    EXPECT_TRUE(Files::set_user_dir(base / "user"));
    EXPECT_FALSE(Files::user_dir_is_default());
}

TEST_F(FilesTest, WritesWholeFilesAndReadsThemBack)
{
    // A file that is not there has its own status, so a caller can tell a first start from a
    // failed read.
    EXPECT_EQ(Files::read_text("user://a.txt").status, FileStatus::MISSING);
    // Makes the whole chain of folders in one call. write_text does not do this itself: a write
    // into a missing folder fails.
    ASSERT_EQ(Files::make_dirs("user://deep/er/still"), FileStatus::OK);
    EXPECT_TRUE(Files::is_dir("user://deep/er"));
    ASSERT_EQ(Files::write_text("user://deep/er/a.txt", "first"), FileStatus::OK);
    ASSERT_EQ(Files::write_text("user://deep/er/a.txt", "second, longer"), FileStatus::OK);
    const TextRead read = Files::read_text("user://deep/er/a.txt");
    EXPECT_EQ(read.status, FileStatus::OK);
    EXPECT_EQ(read.text, "second, longer");
    EXPECT_EQ(Files::read_text("user://deep").status, FileStatus::NOT_A_FILE);
    // The listing is sorted, and folders carry a trailing slash to tell them from files.
    EXPECT_EQ(Files::list_dir("user://deep/er"), (std::vector<std::string>{"a.txt", "still/"}));
    EXPECT_EQ(Files::remove("user://deep/er/a.txt"), FileStatus::OK);
    EXPECT_EQ(Files::remove("user://deep/er/a.txt"), FileStatus::MISSING);
    EXPECT_FALSE(Files::exists("user://deep/er/a.txt"));
    EXPECT_EQ(Files::remove_tree("user://deep"), FileStatus::OK);
    EXPECT_FALSE(Files::exists("user://deep"));
    // The root itself may not be removed, though everything below it may.
    EXPECT_EQ(Files::remove_tree("user://"), FileStatus::BAD_PATH);
    EXPECT_TRUE(fs::exists(base / "user"));
}

TEST_F(FilesTest, AWriterThatFailsMidwayLeavesTheOldFileIntact)
{
    ASSERT_EQ(Files::write_text("user://razebrook.save", "{\"job\":6}"), FileStatus::OK);
    // The callback's result decides the outcome: false means the new bytes are thrown away and the
    // target keeps its old content.
    const FileStatus failed = Files::write_with("user://razebrook.save",
                                                [](AtomicFile& f)
                                                {
                                                    f.write("{\"job\":");
                                                    return false; // the disk filled up, say
                                                });
    EXPECT_EQ(failed, FileStatus::UNWRITABLE);
    EXPECT_EQ(Files::read_text("user://razebrook.save").text, "{\"job\":6}");
    EXPECT_EQ(Files::list_dir("user://"), (std::vector<std::string>{"razebrook.save"})); // no temp file left

    // A writer dropped without commit also leaves nothing behind.
    {
        AtomicFile dropped;
        ASSERT_EQ(dropped.open(base / "user" / "razebrook.save"), FileStatus::OK);
        dropped.write("half");
    }
    EXPECT_EQ(Files::read_text("user://razebrook.save").text, "{\"job\":6}");
    EXPECT_EQ(Files::list_dir("user://").size(), 1U);
}

TEST_F(FilesTest, ADiskThatFillsUpMidwayFailsTheWriteEvenWhenTheWriterCarriesOn)
{
    ASSERT_EQ(Files::write_text("user://razebrook.save", "{\"job\":6}"), FileStatus::OK);
    // A child whose files may not grow past 64 bytes: the system refuses the bytes after that.
    const pid_t pid = ::fork();
    if (pid == 0)
    {
        // Growing past the limit raises SIGXFSZ, which would kill the child. With the signal
        // ignored, the system call fails with an error instead, as it does on a full disk.
        std::signal(SIGXFSZ, SIG_IGN);
        // Soft and hard limit, both 64 bytes. They hold for the child alone, so the parent's later
        // writes are not affected.
        const rlimit limit{64, 64};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        const FileStatus status = Files::write_with("user://razebrook.save",
                                                    [](AtomicFile& f)
                                                    {
                                                        for (int i = 0; i < 100; ++i)
                                                        {
                                                            // The first call already passes the limit, 100 bytes
                                                            // against 64. The failure has to be remembered by
                                                            // the writer, because the callback ignores it and
                                                            // reports success.
                                                            f.write(std::string(100, 'x'));
                                                        }
                                                        return true; // never looked at what write said
                                                    });
        ::_exit(status == FileStatus::UNWRITABLE ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    // The child turns its result into an exit code, 0 for the expected UNWRITABLE, as a failed
    // expectation inside it would not reach this process.
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the failed write was reported as written";
    EXPECT_EQ(Files::read_text("user://razebrook.save").text, "{\"job\":6}");
    EXPECT_EQ(Files::list_dir("user://"), (std::vector<std::string>{"razebrook.save"}));
}

TEST_F(FilesTest, AFailedWriteReportsItAndKeepsTheOldFile)
{
    // A missing folder and a folder standing where the file should go fail for every user.
    EXPECT_EQ(Files::write_text("user://no/such/folder/a.txt", "x"), FileStatus::UNWRITABLE);
    ASSERT_EQ(Files::make_dirs("user://in_the_way"), FileStatus::OK);
    ASSERT_EQ(Files::write_text("user://in_the_way/keep.txt", "kept"), FileStatus::OK);
    // The folder in the way holds a file, and neither may be harmed by the attempt.
    EXPECT_EQ(Files::write_text("user://in_the_way", "x"), FileStatus::UNWRITABLE);
    EXPECT_EQ(Files::read_text("user://in_the_way/keep.txt").text, "kept");
    // No temp file may stay behind from the failed writes either.
    EXPECT_EQ(Files::list_dir("user://"), (std::vector<std::string>{"in_the_way/"}));
    if (::geteuid() != 0) // root ignores folder permissions
    {
        ASSERT_EQ(Files::make_dirs("user://locked"), FileStatus::OK);
        // Has to be written before the folder is locked.
        ASSERT_EQ(Files::write_text("user://locked/crash.log", "old"), FileStatus::OK);
        ::chmod((base / "user" / "locked").c_str(), 0555);
        // Mode 0555 takes away the right to create or rename entries in the folder, so the new
        // text cannot be swapped in and the old one must stay readable.
        EXPECT_EQ(Files::write_text("user://locked/crash.log", "new"), FileStatus::UNWRITABLE);
        EXPECT_EQ(Files::read_text("user://locked/crash.log").text, "old");
    }
}

TEST_F(FilesTest, ListsTheProjectsFilesWithoutHiddenEntriesOrBuildTrees)
{
    // The first three must be listed. The others cover a hidden folder, a build tree and a hidden
    // file inside an ordinary folder.
    for (const char* f : {"src/game/main.cpp", "src/menu_kit/sheet.cpp", "assets/credits.md", ".git/HEAD",
                          "build/debug/x.o", "src/.hidden"})
    {
        // The parent folder comes first, since write_text does not create it.
        ASSERT_EQ(Files::make_dirs(std::string("project://") + fs::path(f).parent_path().string()),
                  FileStatus::OK);
        ASSERT_EQ(Files::write_text(std::string("project://") + f, "x"), FileStatus::OK);
    }
    EXPECT_EQ(Files::list_project_files(),
              (std::vector<std::string>{"project://assets/credits.md", "project://src/game/main.cpp",
                                        "project://src/menu_kit/sheet.cpp"}));
    // A start folder narrows the search, but the paths are still given from the project root.
    EXPECT_EQ(Files::list_project_files("project://src/menu_kit"),
              (std::vector<std::string>{"project://src/menu_kit/sheet.cpp"}));
    EXPECT_TRUE(Files::list_project_files("project://nope").empty());
}

// [SECTION] Hostile paths, links, pipes and writers

// Runs `body` in a child killed after `seconds`; its exit code, or -1 when it was killed or crashed.
int in_child_with_timeout(const std::function<int()>& body, unsigned seconds)
{
    const pid_t pid = ::fork();
    if (pid == 0)
    {
        ::alarm(seconds);
        ::_exit(body());
    }
    int status = 0;
    // SIGALRM from the timeout kills the child, so WIFEXITED is false for a body that hung. Exit
    // codes run from 0 to 255, so -1 cannot be mistaken for one.
    if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
    {
        return -1;
    }
    return WEXITSTATUS(status);
}

// Reads with the standard library and not through Files, so a check does not rest on the code
// under test. A file that cannot be opened gives an empty text, which fails a comparison with the
// expected content.
std::string slurp(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST_F(FilesTest, RemoveTreeRefusesEveryRootAndEveryFolderHoldingOneHoweverSpelled)
{
    const std::string user = (base / "user").string();
    const std::string project = (base / "project").string();
    fs::create_directories(base / "user" / "sub");
    fs::create_symlink(base / "user", base / "link_to_user");
    // Looks like an ordinary entry inside the project but leads to the folder that holds both
    // roots.
    fs::create_symlink(base, base / "project" / "link_to_base");
    std::ofstream(base / "user" / "keep.txt") << "kept";
    std::ofstream(base / "project" / "keep.txt") << "kept";
    // Each path ends at a root or at a folder above one. For example, base/user/.. is base itself,
    // whose removal would take both roots along, and user/sub/.. leads back to the user root.
    // Comparing the text of the path with the root would miss these.
    const std::string cases[] = {
        user + "/",
        user + "/.",
        user + "//",
        user + "/./.",
        user + "/sub/..",
        user + "/sub/../",
        project + "/",
        project + "/.",
        base.string(),
        base.string() + "/",
        base.string() + "/user/..",
        (base / "link_to_user").string(),
        (base / "link_to_user").string() + "/",
        "project://link_to_base",
        "user://",
        "user://.",
        "user://sub/..",
        "project://",
        "/",
        "//",
        "/.",
    };
    for (const std::string& path : cases)
    {
        SCOPED_TRACE(path);
        EXPECT_EQ(Files::remove_tree(path), FileStatus::BAD_PATH);
        // Checked after every case and stops at the first loss, so the trace names the path that
        // did the damage.
        ASSERT_EQ(slurp(base / "user" / "keep.txt"), "kept");
        ASSERT_EQ(slurp(base / "project" / "keep.txt"), "kept");
    }
    // A trailing slash alone is no reason to refuse: an ordinary folder below the root is removed.
    EXPECT_EQ(Files::remove_tree(user + "/sub/"), FileStatus::OK);
    EXPECT_FALSE(fs::exists(base / "user" / "sub"));
}

TEST_F(FilesTest, WritersOfOneFileOnThreadsNeverLeaveATornFile)
{
    constexpr int WRITERS = 4;
    constexpr int ROUNDS = 40;
    // Each text names its writer and round and is long enough that a torn mix would show.
    auto text_of = [](int writer, int round)
    {
        return "writer " + std::to_string(writer) + " round " + std::to_string(round) + "\n" +
               std::string(static_cast<std::size_t>(20000 + 1000 * writer + round),
                           static_cast<char>('a' + writer));
    };
    // Reads writer and round from the first line, checks their ranges, then builds that text again
    // and compares every byte.
    auto whole = [&](const std::string& text)
    {
        int writer = -1;
        int round = -1;
        return std::sscanf(text.c_str(), "writer %d round %d", &writer, &round) == 2 && writer >= 0 &&
               writer < WRITERS && round >= 0 && round < ROUNDS && text == text_of(writer, round);
    };
    // The threads count failures here and the main thread checks the totals after the join.
    std::atomic<int> torn{0};
    std::atomic<int> failed{0};
    std::vector<std::thread> threads;
    for (int w = 0; w < WRITERS; ++w)
    {
        // w is copied because the loop goes on changing it. The rest is taken by reference, which
        // holds because all threads are joined before these locals go away.
        threads.emplace_back(
            [&, w]
            {
                for (int r = 0; r < ROUNDS; ++r)
                {
                    // All four threads share one process id and one target, so a temp name made
                    // from those two alone would collide.
                    if (Files::write_text("user://razebrook.save", text_of(w, r)) != FileStatus::OK)
                    {
                        ++failed;
                        continue;
                    }
                    // Another thread may have written since, so the text can be any writer's. It
                    // just has to be complete.
                    const TextRead read = Files::read_text("user://razebrook.save");
                    if (!read.ok() || !whole(read.text))
                    {
                        ++torn;
                    }
                }
            });
    }
    for (std::thread& t : threads)
    {
        t.join();
    }
    EXPECT_EQ(failed.load(), 0);
    EXPECT_EQ(torn.load(), 0);
    // After 160 writes just the target is left, with no temp file beside it.
    EXPECT_EQ(Files::list_dir("user://"), (std::vector<std::string>{"razebrook.save"}));
}

TEST_F(FilesTest, ALinkPlantedAtTheTempNameOrTheTargetIsNeverWrittenThrough)
{
    const fs::path outside = base / "outside.txt";
    const fs::path user = base / "user";
    struct Case
    {
        const char* name;
        fs::path link;       // where the link is planted
        bool outside_exists; // a dangling link must stay dangling
    };
    const std::string pid = std::to_string(::getpid());
    // A link is planted where a writer might open its temp file, or where the finished file goes.
    // Writing through it would change or create a file outside the user folder.
    const Case cases[] = {
        {"at the temp name of the pid-named scheme", user / (".save.json.tmp" + pid), true},
        {"at a temp name of our own pattern", user / ".razebrook-000000000000.tmp", true},
        {"at the target", user / "save.json", true},
        {"dangling, at the target", user / "save.json", false},
        {"dangling, at the temp name", user / (".save.json.tmp" + pid), false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Everything is reset before the link is planted, as the cases share the same names and
        // one case's saved file would stand in the way of the next link.
        fs::remove(outside);
        fs::remove(user / "save.json");
        if (c.outside_exists)
        {
            std::ofstream(outside) << "not yours";
        }
        fs::remove(c.link);
        fs::create_symlink(outside, c.link);
        EXPECT_EQ(Files::write_text("user://save.json", "the save"), FileStatus::OK);
        // In the dangling cases this catches a write that followed the link and so created the
        // outside file.
        EXPECT_EQ(fs::exists(outside), c.outside_exists);
        if (c.outside_exists)
        {
            EXPECT_EQ(slurp(outside), "not yours");
        }
        // symlink_status looks at the entry itself without following it, so a link still standing
        // at the target fails here. The save must have replaced the link.
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(user / "save.json")));
        EXPECT_EQ(Files::read_text("user://save.json").text, "the save");
        fs::remove(c.link);
    }
}

TEST_F(FilesTest, NamesUpToTheSystemsLimitAreWrittenAndLongerOnesFailClearly)
{
    // The longest name allowed here is 255 bytes. A temp name made by adding to the file's own
    // name would already break at 250 with six characters more, so these lengths show that the
    // temp name does not grow with the target's.
    for (const std::size_t length : {std::size_t{200}, std::size_t{245}, std::size_t{250}, std::size_t{255}})
    {
        SCOPED_TRACE(length);
        const std::string path = "user://" + std::string(length, 'n');
        EXPECT_EQ(Files::write_text(path, "long"), FileStatus::OK);
        // The second write covers replacing a file, where the first one created it.
        EXPECT_EQ(Files::write_text(path, "longer"), FileStatus::OK);
        EXPECT_EQ(Files::read_text(path).text, "longer");
        EXPECT_EQ(Files::remove(path), FileStatus::OK);
    }
    EXPECT_EQ(Files::write_text("user://" + std::string(256, 'n'), "x"), FileStatus::NAME_TOO_LONG);
    // The name that was too long must not leave a temp file either.
    EXPECT_TRUE(Files::list_dir("user://").empty());
}

TEST_F(FilesTest, ARewriteKeepsTheFilesPermissions)
{
    // 0444 is the telling one: the file itself may not be written, yet the rewrite succeeds and
    // the new file is read-only again.
    for (const mode_t mode : {mode_t{0600}, mode_t{0640}, mode_t{0444}, mode_t{0755}})
    {
        SCOPED_TRACE(mode);
        const fs::path host = base / "user" / "settings.json";
        ASSERT_EQ(Files::write_text("user://settings.json", "old"), FileStatus::OK);
        ASSERT_EQ(::chmod(host.c_str(), mode), 0);
        ASSERT_EQ(Files::write_text("user://settings.json", "new"), FileStatus::OK);
        // The word struct is needed because stat is also the name of the function called below.
        struct stat after
        {
        };
        ASSERT_EQ(::stat(host.c_str(), &after), 0);
        // Masks off the file type, which shares the field: 0100640 & 07777 gives 0640.
        EXPECT_EQ(after.st_mode & 07777, mode);
        EXPECT_EQ(slurp(host), "new");
        ::chmod(host.c_str(), 0644);
    }
}

TEST_F(FilesTest, ReadTextTakesRegularFilesOnlyAndNeverWaitsOnAPipe)
{
    const fs::path user = base / "user";
    // /dev/zero never ends and /dev/null looks like an empty file, so neither a size check nor a
    // read to the end would turn both away.
    fs::create_symlink("/dev/zero", user / "zero.save");
    fs::create_symlink("/dev/null", user / "null.save");
    // Nobody writes to this pipe, so a plain open for reading would wait without end.
    ASSERT_EQ(::mkfifo((user / "fifo.save").c_str(), 0600), 0);
    fs::create_symlink(user / "fifo.save", user / "link_to_fifo.save");
    fs::create_directories(user / "folder.save");
    fs::create_symlink(user / "folder.save", user / "link_to_folder.save");
    for (const char* path :
         {"user://zero.save", "user://null.save", "user://fifo.save", "user://link_to_fifo.save",
          "user://folder.save", "user://link_to_folder.save", "/dev/zero"})
    {
        SCOPED_TRACE(path);
        // Run in a child so that a read that blocks costs ten seconds and not the whole test run.
        const int got = in_child_with_timeout(
            [path]
            {
                const TextRead read = Files::read_text(path);
                // 100 reports that some text came back, which a refused read must not do.
                // Otherwise the status itself becomes the exit code.
                return read.text.empty() ? static_cast<int>(read.status) : 100;
            },
            10);
        EXPECT_EQ(got, static_cast<int>(FileStatus::NOT_A_FILE)) << "-1: it blocked or crashed";
    }
}

TEST_F(FilesTest, ReadTextRefusesAFileOverTheCallersCap)
{
    // 1000 spaces and the two braces make 1002 bytes, the figure the cases below are built around.
    ASSERT_EQ(Files::write_text("user://big.json", std::string(1000, ' ') + "{}"), FileStatus::OK);
    struct Case
    {
        std::size_t cap;
        FileStatus status;
    };
    // The cap is inclusive: 1002 lets the file through and 1001 does not. A cap of 0 means no
    // bytes allowed, not no limit.
    const Case cases[] = {{1002, FileStatus::OK}, {1001, FileStatus::TOO_LARGE}, {0, FileStatus::TOO_LARGE}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.cap);
        const TextRead read = Files::read_text("user://big.json", c.cap);
        EXPECT_EQ(read.status, c.status);
        // A refused read hands back no text at all, not the part that would have fitted.
        EXPECT_EQ(read.text.size(), c.status == FileStatus::OK ? 1002U : 0U);
    }
    EXPECT_EQ(Files::read_text("user://big.json").status, FileStatus::OK);
    // A file far past the default cap, made sparse so the test costs no disk.
    const fs::path huge = base / "user" / "huge.save";
    std::ofstream(huge) << "x";
    // Growing the file this way adds a hole instead of written data. One byte over the default cap
    // is enough to be refused.
    fs::resize_file(huge, Files::READ_CAP_DEFAULT_BYTES + 1);
    EXPECT_EQ(Files::read_text("user://huge.save").status, FileStatus::TOO_LARGE);
}

TEST_F(FilesTest, APathWithANulOrAMalformedSchemeIsRefused)
{
    using namespace std::string_literals;
    const std::string user = (base / "user").string();
    const std::string cases[] = {
        user + "/a\0b"s,
        "user://a\0b"s,
        "project://save\0.json"s,
        "\0"s,
        "user:/x",
        "user:",
        "user:x",
        "usr://x",
        "user://../..",
        "user://a/../..",
        "USER://x",
        "project:/x",
        "project:",
        "file:///tmp/x",
        "c:/x",
        ":/x",
    };
    for (const std::string& path : cases)
    {
        SCOPED_TRACE(path);
        EXPECT_FALSE(Files::resolve(path).has_value());
        EXPECT_EQ(Files::write_text(path, "x"), FileStatus::BAD_PATH);
        EXPECT_EQ(Files::read_text(path).status, FileStatus::BAD_PATH);
        EXPECT_EQ(Files::make_dirs(path), FileStatus::BAD_PATH);
    }
    // The refused calls must not have left anything behind under another name.
    EXPECT_TRUE(Files::list_dir("project://").empty());
    EXPECT_TRUE(Files::list_dir("user://").empty());
    // This is the file or folder that a path cut at its NUL would have made.
    EXPECT_FALSE(fs::exists(base / "user" / "a"));
    // Colons are fine past the first name and in absolute paths.
    EXPECT_EQ(Files::write_text("user://a:b.json", "x"), FileStatus::OK);
    EXPECT_EQ(Files::write_text(user + "/c:d.json", "x"), FileStatus::OK);
}

TEST_F(FilesTest, TempFilesLeftByACrashedRunAreSweptAndLiveOnesKept)
{
    ASSERT_EQ(Files::make_dirs("user://slot"), FileStatus::OK);
    const fs::path slot = base / "user" / "slot";
    // A run that dies in the middle of a write leaves its temp file.
    const int crashed = in_child_with_timeout(
        [&]() -> int
        {
            // The child leaves through _exit, which runs no destructors, so the writer gets no
            // chance to delete its temp file. That is the state a crash leaves.
            AtomicFile file;
            const bool opened = file.open(slot / "slot.json") == FileStatus::OK && file.write("{\"job\":");
            ::_exit(opened ? 0 : 1);
        },
        10);
    ASSERT_EQ(crashed, 0);
    ASSERT_EQ(Files::list_dir("user://slot").size(), 1U);
    // The name is kept now because opening the next writer in this folder is expected to delete
    // the file.
    const std::string stale = Files::list_dir("user://slot").front();
    // Things that are not ours, or not plain files, stay.
    std::ofstream(slot / ".slot.json.tmp12") << "someone else's";
    std::ofstream(base / "outside.txt") << "not yours";
    // Has the look of a temp name but is a link, so the sweep must leave both the link and its
    // target alone.
    fs::create_symlink(base / "outside.txt", slot / ".razebrook-zzzzzzzzzzzz.tmp");

    AtomicFile live;
    ASSERT_EQ(live.open(slot / "other.json"), FileStatus::OK);
    ASSERT_TRUE(live.write("live"));
    // Opening the live writer was enough to clear the stale file; no sweep has been called by hand
    // yet.
    EXPECT_FALSE(fs::exists(fs::symlink_status(slot / stale)));
    // Another sweep (another run starting now) leaves the live writer's file alone.
    AtomicFile::remove_stale_temps(slot);
    // The commit can succeed only if the sweep just above spared this writer's temp file.
    EXPECT_EQ(live.commit(), FileStatus::OK);
    EXPECT_EQ(Files::read_text("user://slot/other.json").text, "live");
    EXPECT_EQ(Files::list_dir("user://slot"),
              (std::vector<std::string>{".razebrook-zzzzzzzzzzzz.tmp", ".slot.json.tmp12", "other.json"}));
    EXPECT_EQ(slurp(base / "outside.txt"), "not yours");
}

TEST_F(FilesTest, RenameMovesFilesAndFoldersWholeAndNeverReplacesATarget)
{
    ASSERT_EQ(Files::make_dirs("user://a/sub"), FileStatus::OK);
    ASSERT_EQ(Files::write_text("user://a/save", "old career"), FileStatus::OK);
    ASSERT_EQ(Files::write_text("user://a/taken", "someone's"), FileStatus::OK);
    EXPECT_EQ(Files::rename("user://a/save", "user://a/save.kept"), FileStatus::OK);
    EXPECT_FALSE(Files::exists("user://a/save"));
    EXPECT_EQ(Files::read_text("user://a/save.kept").text, "old career");

    // A plain rename call would silently replace the file at the target. Here the move is refused
    // and both files keep their content.
    EXPECT_EQ(Files::rename("user://a/save.kept", "user://a/taken"), FileStatus::EXISTS);
    EXPECT_EQ(Files::read_text("user://a/save.kept").text, "old career");
    EXPECT_EQ(Files::read_text("user://a/taken").text, "someone's");
    // An empty folder at the target counts as taken too.
    ASSERT_EQ(Files::make_dirs("user://a/empty"), FileStatus::OK);
    EXPECT_EQ(Files::rename("user://a/save.kept", "user://a/empty"), FileStatus::EXISTS);

    // MISSING speaks of the source. A target whose folder does not exist gives UNWRITABLE, as a
    // write there would.
    EXPECT_EQ(Files::rename("user://a/nothing", "user://a/other"), FileStatus::MISSING);
    EXPECT_FALSE(Files::exists("user://a/other"));
    EXPECT_EQ(Files::rename("user://a/save.kept", "user://no_folder/x"), FileStatus::UNWRITABLE);

    // A folder moves with what it holds; a link moves itself and its target stays.
    ASSERT_EQ(Files::write_text("user://a/sub/inner.txt", "inner"), FileStatus::OK);
    // The folder changes its name and its parent in one move, from a/sub to b.
    EXPECT_EQ(Files::rename("user://a/sub", "user://b"), FileStatus::OK);
    EXPECT_EQ(Files::read_text("user://b/inner.txt").text, "inner");
    std::ofstream(base / "outside.txt") << "not yours";
    fs::create_symlink(base / "outside.txt", base / "user" / "link");
    // Following the link would have moved the file outside instead, so the checks below look at
    // both.
    EXPECT_EQ(Files::rename("user://link", "user://link.moved"), FileStatus::OK);
    EXPECT_TRUE(fs::is_symlink(base / "user" / "link.moved"));
    EXPECT_EQ(slurp(base / "outside.txt"), "not yours");
}

TEST_F(FilesTest, RenameRefusesEscapesAndRootFolders)
{
    ASSERT_EQ(Files::write_text("user://save", "career"), FileStatus::OK);
    const std::pair<std::string, std::string> cases[] = {
        {"user://save", "user://../save"},
        {"user://../outside.txt", "user://here"},
        {"user://save", "user://"},
        {"user://", "user://moved"},
        {"project://", "user://project"},
        {base.string(), "user://base"},
        {"user://save", ""},
        {"user://save", "usr://save"},
        {"user://save", std::string("user://sa\0ve", 12)},
    };
    for (const auto& [from, to] : cases)
    {
        SCOPED_TRACE(from + " -> " + to);
        EXPECT_EQ(Files::rename(from, to), FileStatus::BAD_PATH);
    }
    // After all the refusals the file is still under its first name, and both roots are in place.
    EXPECT_EQ(Files::read_text("user://save").text, "career");
    EXPECT_TRUE(fs::is_directory(base / "user"));
    EXPECT_TRUE(fs::is_directory(base / "project"));
}

} // namespace
} // namespace razebrook

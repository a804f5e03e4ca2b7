// Path schemes and the escape guard, whole-file reads and atomic writes, folders and listings.
#include "engine/platform/files.h"

#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace razebrook
{
namespace
{
namespace fs = std::filesystem;

class FilesTest : public ::testing::Test
{
  protected:
    FilesTest()
    {
        base = fs::path(RAZEBROOK_BUILD_DIR) / "test_files" /
               (std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
                std::to_string(::getpid()));
        fs::remove_all(base);
        fs::create_directories(base / "project");
        fs::create_directories(base / "user");
        Files::set_project_root(base / "project");
        EXPECT_TRUE(Files::set_user_dir(base / "user"));
    }
    ~FilesTest() override
    {
        ::chmod((base / "user" / "locked").c_str(), 0755);
        fs::remove_all(base);
    }
    fs::path base;
};

TEST_F(FilesTest, ResolvesSchemesAndRefusesEscapes)
{
    const fs::path project = fs::canonical(base / "project");
    const fs::path user = fs::canonical(base / "user");
    struct Case
    {
        const char* path;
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
        ASSERT_EQ(got.has_value(), c.expected.has_value());
        if (got)
        {
            EXPECT_EQ(got->lexically_normal(), c.expected->lexically_normal());
        }
    }
    EXPECT_EQ(Files::read_text("user://../x").status, FileStatus::BAD_PATH);
    EXPECT_EQ(Files::write_text("user://../x", "no"), FileStatus::BAD_PATH);
}

TEST_F(FilesTest, TheUserFolderMustExistAndIsMadeCanonical)
{
    EXPECT_FALSE(Files::set_user_dir(base / "nope"));
    fs::create_directories(base / "real");
    fs::create_symlink(base / "real", base / "link");
    EXPECT_TRUE(Files::set_user_dir(base / "link"));
    EXPECT_EQ(Files::user_dir(), fs::canonical(base / "real"));
}

TEST_F(FilesTest, WritesWholeFilesAndReadsThemBack)
{
    EXPECT_EQ(Files::read_text("user://a.txt").status, FileStatus::MISSING);
    ASSERT_EQ(Files::make_dirs("user://deep/er/still"), FileStatus::OK);
    EXPECT_TRUE(Files::is_dir("user://deep/er"));
    ASSERT_EQ(Files::write_text("user://deep/er/a.txt", "first"), FileStatus::OK);
    ASSERT_EQ(Files::write_text("user://deep/er/a.txt", "second, longer"), FileStatus::OK);
    const TextRead read = Files::read_text("user://deep/er/a.txt");
    EXPECT_EQ(read.status, FileStatus::OK);
    EXPECT_EQ(read.text, "second, longer");
    EXPECT_EQ(Files::read_text("user://deep").status, FileStatus::UNREADABLE);
    EXPECT_EQ(Files::list_dir("user://deep/er"), (std::vector<std::string>{"a.txt", "still/"}));
    EXPECT_EQ(Files::remove("user://deep/er/a.txt"), FileStatus::OK);
    EXPECT_EQ(Files::remove("user://deep/er/a.txt"), FileStatus::MISSING);
    EXPECT_FALSE(Files::exists("user://deep/er/a.txt"));
    EXPECT_EQ(Files::remove_tree("user://deep"), FileStatus::OK);
    EXPECT_FALSE(Files::exists("user://deep"));
    EXPECT_EQ(Files::remove_tree("user://"), FileStatus::BAD_PATH);
    EXPECT_TRUE(fs::exists(base / "user"));
}

TEST_F(FilesTest, AWriterThatFailsMidwayLeavesTheOldFileIntact)
{
    ASSERT_EQ(Files::write_text("user://razebrook.save", "{\"job\":6}"), FileStatus::OK);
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
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{64, 64};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        const FileStatus status = Files::write_with("user://razebrook.save",
                                                    [](AtomicFile& f)
                                                    {
                                                        for (int i = 0; i < 100; ++i)
                                                        {
                                                            f.write(std::string(100, 'x'));
                                                        }
                                                        return true; // never looked at what write said
                                                    });
        ::_exit(status == FileStatus::UNWRITABLE ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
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
    EXPECT_EQ(Files::write_text("user://in_the_way", "x"), FileStatus::UNWRITABLE);
    EXPECT_EQ(Files::read_text("user://in_the_way/keep.txt").text, "kept");
    EXPECT_EQ(Files::list_dir("user://"), (std::vector<std::string>{"in_the_way/"}));
    if (::geteuid() != 0) // root ignores folder permissions
    {
        ASSERT_EQ(Files::make_dirs("user://locked"), FileStatus::OK);
        ASSERT_EQ(Files::write_text("user://locked/crash.log", "old"), FileStatus::OK);
        ::chmod((base / "user" / "locked").c_str(), 0555);
        EXPECT_EQ(Files::write_text("user://locked/crash.log", "new"), FileStatus::UNWRITABLE);
        EXPECT_EQ(Files::read_text("user://locked/crash.log").text, "old");
    }
}

TEST_F(FilesTest, ListsTheProjectsFilesWithoutHiddenEntriesOrBuildTrees)
{
    for (const char* f : {"src/game/main.cpp", "src/menu_kit/sheet.cpp", "assets/credits.md", ".git/HEAD",
                          "build/debug/x.o", "src/.hidden"})
    {
        ASSERT_EQ(Files::make_dirs(std::string("project://") + fs::path(f).parent_path().string()),
                  FileStatus::OK);
        ASSERT_EQ(Files::write_text(std::string("project://") + f, "x"), FileStatus::OK);
    }
    EXPECT_EQ(Files::list_project_files(),
              (std::vector<std::string>{"project://assets/credits.md", "project://src/game/main.cpp",
                                        "project://src/menu_kit/sheet.cpp"}));
    EXPECT_EQ(Files::list_project_files("project://src/menu_kit"),
              (std::vector<std::string>{"project://src/menu_kit/sheet.cpp"}));
    EXPECT_TRUE(Files::list_project_files("project://nope").empty());
}

} // namespace
} // namespace razebrook

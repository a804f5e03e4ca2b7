// The game program run as a process, headless: a player's run on a fresh user folder, and a tool-driven run
// without one, which must leave the player's own folder untouched.
#include "engine/app/engine_app.h"
#include "engine/platform/crash_handler.h"

#include <array>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <regex>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace
{

namespace fs = std::filesystem;

struct GameRun
{
    int code = -1;
    std::vector<std::string> lines; // standard output
};

GameRun run_game(const std::string& env, const std::string& args)
{
    const std::string command =
        env + " " + std::string(RAZEBROOK_BUILD_DIR) + "/razebrook " + args + " 2>/dev/null";
    GameRun r;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr)
    {
        return r;
    }
    std::string text;
    std::array<char, 4096> buffer{};
    while (std::fgets(buffer.data(), static_cast<int>(buffer.size()), pipe) != nullptr)
    {
        text += buffer.data();
    }
    const int status = ::pclose(pipe);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
    {
        r.lines.push_back(line);
    }
    return r;
}

int index_of(const GameRun& r, const std::string& start)
{
    for (std::size_t i = 0; i < r.lines.size(); ++i)
    {
        if (r.lines[i].rfind(start, 0) == 0)
        {
            return static_cast<int>(i);
        }
    }
    return -1;
}

class RazebrookProgram : public ::testing::Test
{
  protected:
    RazebrookProgram()
        : base(fs::path(RAZEBROOK_BUILD_DIR) / "program_tests" /
               (std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
                std::to_string(::getpid())))
    {
        fs::remove_all(base);
        fs::create_directories(base / "user");
        fs::create_directories(base / "xdg");
        fs::create_directories(base / "home");
    }
    ~RazebrookProgram() override { fs::remove_all(base); }

    // The player's folders point into the test's own, so nothing escapes it whatever the run does.
    [[nodiscard]] std::string env() const
    {
        return "env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy XDG_DATA_HOME=" +
               (base / "xdg").string() + " HOME=" + (base / "home").string();
    }

    fs::path base;
};

TEST_F(RazebrookProgram, AHeadlessRunOnAFreshUserFolderBootsAndExitsZero)
{
    const GameRun r = run_game(env(), "--headless --quit-after=30 --user-dir=" + (base / "user").string() +
                                          " --project-dir=" + std::string(RAZEBROOK_SOURCE_DIR));
    EXPECT_EQ(r.code, 0);
    const int stamp = index_of(r, "STAMP ");
    const int slots = index_of(r, "SLOTS slot=1");
    ASSERT_GE(stamp, 0);
    EXPECT_GT(slots, stamp);
    EXPECT_LT(index_of(r, "USER_DIR"), 0);
    EXPECT_TRUE(fs::exists(base / "user" / "save_slots" / "index.json"));
    EXPECT_TRUE(fs::is_empty(base / "xdg"));
}

TEST_F(RazebrookProgram, AToolDrivenRunWithoutAFolderRunsInAFreshOneAndLeavesThePlayersAlone)
{
    const GameRun r =
        run_game(env(), "--headless --quit-after=30 --project-dir=" + std::string(RAZEBROOK_SOURCE_DIR) +
                            " -- policy=operator");
    EXPECT_EQ(r.code, 0);
    const int at = index_of(r, "USER_DIR ");
    ASSERT_EQ(at, 0) << "the folder is named before anything else";
    const fs::path chosen = r.lines[0].substr(std::string("USER_DIR ").size());
    EXPECT_TRUE(fs::exists(chosen / "save_slots" / "index.json"));
    EXPECT_GT(index_of(r, "SLOTS slot=1"), index_of(r, "STAMP "));
    // The player's folder, crash side file included, was never made.
    EXPECT_TRUE(fs::is_empty(base / "xdg"));
    EXPECT_TRUE(fs::is_empty(base / "home"));
    EXPECT_FALSE(fs::exists(chosen / "engine_crash.side"));
    fs::remove_all(chosen);
}

TEST_F(RazebrookProgram, TheDriverBeatsHoldsTheBotThumbAndWritesItsRecordingIntoTheRunsOwnFolder)
{
    const GameRun r = run_game(
        env(), "--headless --fixed-step --quit-after=200 --project-dir=" + std::string(RAZEBROOK_SOURCE_DIR) +
                   " -- policy=operator beat=60 record=user://r.json");
    EXPECT_EQ(r.code, 0);
    ASSERT_EQ(index_of(r, "USER_DIR "), 0);
    const fs::path chosen = r.lines[0].substr(std::string("USER_DIR ").size());
    const int first = index_of(r, "ReplayPlayer: heartbeat from dev_heartbeat() every 60 physics frames");
    ASSERT_GT(first, 0);
    const std::regex beat(R"(DEVBEAT f=(\d+) t=\S+ theta=\S+ slew=\S+ swings=\d+ down=\d+)");
    std::vector<std::string> frames;
    for (const std::string& line : r.lines)
    {
        std::smatch m;
        if (line.starts_with("DEVBEAT"))
        {
            EXPECT_TRUE(std::regex_match(line, m, beat)) << line;
            frames.push_back(m.size() > 1 ? m[1].str() : line);
        }
    }
    EXPECT_EQ(frames, (std::vector<std::string>{"0", "60", "120", "180"}));
    EXPECT_LT(first, index_of(r, "DEVBEAT f=0 "));
    ASSERT_GE(index_of(r, "ReplayPlayer: wrote "), 0);
    std::ifstream in(chosen / "r.json");
    const std::string recording((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The bot's thumb, finger 1, comes down on frame 3, the first the driver pushes on.
    EXPECT_TRUE(recording.starts_with(R"([{"f":3,"t":"touch","i":1,)")) << recording;
    EXPECT_TRUE(fs::is_empty(base / "xdg"));
    fs::remove_all(chosen);
}

TEST_F(RazebrookProgram, AStateTheGameDoesNotBuildEndsTheRunWithOne)
{
    const GameRun r =
        run_game(env(), "--headless --fixed-step --quit-after=60 --user-dir=" + (base / "user").string() +
                            " --project-dir=" + std::string(RAZEBROOK_SOURCE_DIR) + " -- state=nope");
    EXPECT_EQ(r.code, 1);
}

TEST_F(RazebrookProgram, TheNextRunReportsACrashAsTheRunThatCrashedSawIt)
{
    const fs::path user = base / "user";
    const pid_t pid = ::fork();
    if (pid == 0)
    {
        // What a crashing game had handed its handler: the header and its last context.
        razebrook::CrashHandler::set_header(
            R"({"build": "v9.9.9 | cafe123 | release", "device": "Test rig"})");
        razebrook::CrashHandler::set_context(
            R"({"screen": "pause", "state": "job 4, 3 swings, 1 of 6 columns out, fallen=false, held=true"})");
        razebrook::CrashHandler::install(user / razebrook::EngineApp::CRASH_SIDE_FILE);
        std::raise(SIGSEGV);
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(fs::exists(user / razebrook::EngineApp::CRASH_SIDE_FILE));

    const GameRun r = run_game(env(), "--headless --quit-after=10 --user-dir=" + user.string() +
                                          " --project-dir=" + std::string(RAZEBROOK_SOURCE_DIR));
    EXPECT_EQ(r.code, 0);
    std::ifstream in(user / "crash.log");
    const std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(log.find("reason:  engine crash\n"), std::string::npos) << log;
    EXPECT_NE(log.find("screen:  pause\n"), std::string::npos) << log;
    EXPECT_NE(log.find("state:   job 4, 3 swings, 1 of 6 columns out, fallen=false, held=true\n"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("build:   v9.9.9 | cafe123 | release\n"), std::string::npos) << log;
    EXPECT_NE(log.find("device:  Test rig\n"), std::string::npos) << log;
    EXPECT_EQ(log.find("screen:  title"), std::string::npos) << log; // not the booting run's
    EXPECT_FALSE(fs::exists(user / razebrook::EngineApp::CRASH_SIDE_FILE));
}

} // namespace

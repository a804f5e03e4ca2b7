// The game program run as a process, headless: a player's run on a fresh user folder, and a tool-driven run
// without one, which must leave the player's own folder untouched.
#include "engine/app/engine_app.h"
#include "engine/platform/crash_handler.h"

#include <algorithm>
#include <array>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace
{

namespace fs = std::filesystem;

// Starts the built game as a child process through a shell, gathers its output lines and exit
// code, and judges the run by these and by the files it leaves. start_game opens the pipe,
// finish_game drains it and collects the exit code, and run_game does both in turn; the split lets
// several games run side by side. Each test works below a scratch folder of its own, with the home
// and data variables pointed into it. Output is searched by line prefix, and a smaller index means
// an earlier line.
struct GameRun
{
    // Stays -1 for a run that never started or was ended by a signal, so neither an expected 0 nor
    // an expected 1 can match it.
    int code = -1;
    std::vector<std::string> lines; // standard output
};

// The game started with its standard output (and, with `errors`, its error log) read through a pipe.
FILE* start_game(const std::string& env, const std::string& args, bool errors = false)
{
    // Standard error is either merged into the pipe, which a test needs to find an error message,
    // or dropped so that the lines hold standard output alone.
    const std::string command = env + " " + std::string(RAZEBROOK_BUILD_DIR) + "/razebrook " + args +
                                (errors ? " 2>&1" : " 2>/dev/null");
    // popen returns once the child is started, so the game runs on beside the test until
    // finish_game waits for it.
    return ::popen(command.c_str(), "r");
}

// Takes over the pipe: it is closed here and must not be used afterwards. A null pipe gives code
// -1 and no lines.
GameRun finish_game(FILE* pipe)
{
    GameRun r;
    if (pipe == nullptr)
    {
        return r;
    }
    std::string text;
    std::array<char, 4096> buffer{};
    // A call to fgets yields at most 4095 characters, so a longer line arrives in pieces. They are
    // joined first and split into lines only after the end of the output.
    while (std::fgets(buffer.data(), static_cast<int>(buffer.size()), pipe) != nullptr)
    {
        text += buffer.data();
    }
    // Closed only after end of file, because a game still writing to a closed pipe could be ended
    // by a signal instead of its own exit.
    const int status = ::pclose(pipe);
    // pclose returns a wait status, not an exit code: on Linux an exit with 1 comes back as 256,
    // and WEXITSTATUS unpacks it.
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
    {
        r.lines.push_back(line);
    }
    return r;
}

GameRun run_game(const std::string& env, const std::string& args, bool errors = false)
{
    return finish_game(start_game(env, args, errors));
}

// Gives the first line that begins with the text, or -1. Callers compare results as order in time,
// and an absent line then counts as earlier than a present one, so "less than" proves nothing
// until the smaller side is known to be found.
int index_of(const GameRun& r, const std::string& start)
{
    for (std::size_t i = 0; i < r.lines.size(); ++i)
    {
        // Searching backwards from position 0 can match only at the start of the line.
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
    // The test's name and the process id together keep tests, and test processes running at once,
    // out of each other's folders.
    RazebrookProgram()
        : base(fs::path(RAZEBROOK_BUILD_DIR) / "program_tests" /
               (std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
                std::to_string(::getpid())))
    {
        // A folder left by an earlier process with the same id would make the user folder anything
        // but fresh.
        fs::remove_all(base);
        fs::create_directories(base / "user");
        fs::create_directories(base / "xdg");
        fs::create_directories(base / "home");
    }
    // Tests in which the game picks its own folder remove that one themselves.
    ~RazebrookProgram() override { fs::remove_all(base); }

    // The player's folders point into the test's own, so nothing escapes it whatever the run does.
    [[nodiscard]] std::string env() const
    {
        // SDL's offscreen and dummy drivers let the game run without a display or sound card. A
        // shell splits this text, so the paths in it must hold no spaces.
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
    // With the stamp known to be found, this also proves that the slot line exists, since -1 could
    // not be greater.
    EXPECT_GT(slots, stamp);
    // The folder is announced only when the game chose it, and here it was given one.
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
    // Index 0 is required, not just a match, because the path is cut from the first line next.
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
    // The whole line must match, so a missing, extra or reordered field fails.
    const std::regex beat(R"(DEVBEAT f=(\d+) t=\S+ theta=\S+ slew=\S+ swings=\d+ down=\d+)");
    std::vector<std::string> frames;
    for (const std::string& line : r.lines)
    {
        std::smatch m;
        // Lines are picked by the bare word, so a malformed heartbeat fails the match below
        // instead of being passed over.
        if (line.starts_with("DEVBEAT"))
        {
            EXPECT_TRUE(std::regex_match(line, m, beat)) << line;
            // After a failed match there is no group 1. The whole line is kept instead and shows
            // up in the comparison of frames.
            frames.push_back(m.size() > 1 ? m[1].str() : line);
        }
    }
    // With a beat every 60 frames and 200 frames in all, the next one would fall on 240, past the
    // end.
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

// The states a refused seek lists, in the game's order.
std::vector<std::string> known_states(const GameRun& r)
{
    const std::string mark = "Known states: ";
    std::vector<std::string> names;
    for (const std::string& line : r.lines)
    {
        const std::size_t at = line.find(mark);
        // Only the refusal of the name nope counts, and the closing full stop, which is cut off
        // below, shows that the list came through whole.
        if (line.starts_with("ReplayPlayer: the game refused state=nope.") && at != std::string::npos &&
            line.ends_with("."))
        {
            std::string rest = line.substr(at + mark.size());
            rest.pop_back();
            std::istringstream in(rest);
            for (std::string name; std::getline(in, name, ',');)
            {
                // Splitting at commas leaves a space before the later names: "start, part_brace"
                // gives "start" and " part_brace".
                names.push_back(name.starts_with(' ') ? name.substr(1) : name);
            }
        }
    }
    return names;
}

TEST_F(RazebrookProgram, EveryStateARefusedNameListsIsSoughtInAFreshFolderAndExitsZero)
{
    const std::string project = " --project-dir=" + std::string(RAZEBROOK_SOURCE_DIR);
    const GameRun refused =
        run_game(env(),
                 "--headless --fixed-step --quit-after=60 --user-dir=" + (base / "user").string() + project +
                     " -- state=nope",
                 true);
    // The refusal must reach the exit code too, so a script can tell it from a finished run.
    EXPECT_EQ(refused.code, 1);
    const std::vector<std::string> states = known_states(refused);
    // The count is pinned, so adding or dropping a state means changing it here. Stopping on a
    // mismatch also keeps front and back from being called on an empty list.
    ASSERT_EQ(states.size(), 54U);
    EXPECT_EQ(states.front(), "start");
    EXPECT_EQ(states.back(), "part_brace");

    // A few runs at a time, each in a folder of its own.
    constexpr std::size_t AT_ONCE = 6;
    // 54 states make nine rounds of six; the min in the inner loop covers a last round that is not
    // full.
    for (std::size_t from = 0; from < states.size(); from += AT_ONCE)
    {
        std::vector<std::pair<std::string, FILE*>> running;
        for (std::size_t i = from; i < std::min(states.size(), from + AT_ONCE); ++i)
        {
            const fs::path folder = base / ("state_" + states[i]);
            fs::create_directories(folder);
            running.emplace_back(states[i],
                                 start_game(env(), "--headless --fixed-step --quit-after=60 --user-dir=" +
                                                       folder.string() + project + " -- state=" + states[i]));
        }
        // The whole round is started before the first game is read. A game that fills its pipe
        // meanwhile just pauses until its turn.
        for (auto& [name, pipe] : running)
        {
            const GameRun r = finish_game(pipe);
            EXPECT_EQ(r.code, 0) << name;
            EXPECT_GE(index_of(r, "ReplayPlayer: sought state '" + name + "' on physics frame "), 0) << name;
        }
    }
}

// The heartbeat lines of a run: each line's values by key.
std::vector<std::map<std::string, std::string>> beats(const GameRun& r)
{
    std::vector<std::map<std::string, std::string>> out;
    for (const std::string& line : r.lines)
    {
        if (!line.starts_with("DEVBEAT f="))
        {
            continue;
        }
        std::map<std::string, std::string> values;
        // Words are split at white space and then at their first equals sign: "f=60 t=1.0 down=2"
        // gives f, t and down with the values 60, 1.0 and 2.
        std::istringstream in(line.substr(std::string("DEVBEAT ").size()));
        for (std::string pair; in >> pair;)
        {
            const std::size_t eq = pair.find('=');
            // A word without an equals sign becomes a key with an empty value, and a repeated key
            // keeps its last value.
            values[pair.substr(0, eq)] = eq == std::string::npos ? "" : pair.substr(eq + 1);
        }
        out.push_back(values);
    }
    return out;
}

TEST_F(RazebrookProgram, TwoMinutesOfTheOperatorBeatTheBuildingDownJobAfterJob)
{
    const GameRun r = run_game(
        env(), "--headless --fixed-step --quit-after=7200 --user-dir=" + (base / "user").string() +
                   " --project-dir=" + std::string(RAZEBROOK_SOURCE_DIR) + " -- policy=operator beat=60");
    EXPECT_EQ(r.code, 0);
    const auto lines = beats(r);
    // 7200 frames with a beat on every 60th, counted from frame 0, give 120 lines, the last on
    // frame 7140.
    ASSERT_EQ(lines.size(), 120U);
    int next_jobs = 0;
    // Below any clock reading from 0 up, so the first beat is not taken for a change of job.
    double last_t = -1.0;
    long last_down = 0;
    long most_down = 0;
    for (const auto& b : lines)
    {
        // A missing key or a value that is no number throws, which fails the test instead of
        // reading as 0.
        const double t = std::stod(b.at("t"));
        const long down = std::stol(b.at("down"));
        // A change of job is inferred from the clock running backwards between two beats, as from
        // t=41.0 to t=0.5.
        if (t < last_t)
        {
            ++next_jobs; // a new job's yard starts its clock again and stands whole
            EXPECT_EQ(down, 0) << "t=" << t;
        }
        else
        {
            // Within one job the count may stand still or rise, but what is down must not stand up
            // again.
            EXPECT_GE(down, last_down) << "t=" << t;
        }
        most_down = std::max(most_down, down);
        last_t = t;
        last_down = down;
    }
    EXPECT_GE(next_jobs, 2);
    // The checks in the loop would also hold if nothing ever fell, so this asks for some real
    // progress.
    EXPECT_GT(most_down, 0);
}

TEST_F(RazebrookProgram, ARecordedRunAndItsReplayPrintTheSameHeartbeat)
{
    const std::string project = " --project-dir=" + std::string(RAZEBROOK_SOURCE_DIR);
    const std::string frames = " --headless --fixed-step --quit-after=4800";
    fs::create_directories(base / "replayed");
    const GameRun recorded = run_game(env(), frames + " --user-dir=" + (base / "user").string() + project +
                                                 " -- policy=operator beat=30 record=user://r.json");
    EXPECT_EQ(recorded.code, 0);
    ASSERT_TRUE(fs::exists(base / "user" / "r.json"));
    // The replay gets the recording alone, without the first run's saves, so equal heartbeats show
    // that the recording carries what the run depended on.
    fs::copy_file(base / "user" / "r.json", base / "replayed" / "r.json");
    const GameRun replayed = run_game(env(), frames + " --user-dir=" + (base / "replayed").string() +
                                                 project + " -- replay=user://r.json beat=30");
    EXPECT_EQ(replayed.code, 0);
    const auto a = beats(recorded);
    const auto b = beats(replayed);
    // 4800 frames with a beat on every 30th make 160 lines.
    ASSERT_EQ(a.size(), 160U);
    // Values are compared as text, key by key, so a difference in one printed digit counts.
    EXPECT_TRUE(a == b);
    // Two idle runs would agree as well, so the last beat must show that something happened.
    EXPECT_GT(std::stol(a.back().at("swings")) + std::stol(a.back().at("down")), 0);
}

TEST_F(RazebrookProgram, TheNextRunReportsACrashAsTheRunThatCrashedSawIt)
{
    const fs::path user = base / "user";
    const pid_t pid = ::fork();
    // The child must not return into the test framework, or it would run the remaining tests a
    // second time.
    if (pid == 0)
    {
        // What a crashing game had handed its handler: the header and its last context.
        razebrook::CrashHandler::set_header(
            R"({"build": "v9.9.9 | cafe123 | release", "device": "Test rig"})");
        razebrook::CrashHandler::set_context(
            R"({"screen": "pause", "state": "job 4, 3 swings, 1 of 6 columns out, fallen=false, held=true"})");
        // Installed after the header and context are set, so the crash finds both in place.
        razebrook::CrashHandler::install(user / razebrook::EngineApp::CRASH_SIDE_FILE);
        std::raise(SIGSEGV);
        ::_exit(0);
    }
    // The child is waited for before its side file is looked for, since the file is written while
    // it dies.
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(fs::exists(user / razebrook::EngineApp::CRASH_SIDE_FILE));

    // This boot finds the side file in its user folder and turns it into crash.log.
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
    // With the side file gone, a later run has nothing left to report the same crash from.
    EXPECT_FALSE(fs::exists(user / razebrook::EngineApp::CRASH_SIDE_FILE));
}

} // namespace

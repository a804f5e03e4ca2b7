// The sound library's maker as a program: two runs in fresh folders write the same bytes, its WAVs are the
// committed ones, everything it writes meets the library's rules, and the engine loop is whole periods.
#include "game/audio.h"
#include "game/sample_checker.h"
#include "tools/tool_run.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace razebrook
{
namespace
{

namespace fs = std::filesystem;
using test::read_file;
using test::run;
using test::Stream;
using test::ToolRun;

// Gives each test an empty folder under the system's temporary directory. The tests of one process
// share its path, since the name holds just the process id, so it is cleared both before and after
// each test.
class MakeAudioTest : public testing::Test
{
  protected:
    MakeAudioTest()
    {
        base = fs::temp_directory_path() / ("razebrook_make_audio_" + std::to_string(::getpid()));
        fs::remove_all(base);
        fs::create_directories(base);
    }
    ~MakeAudioTest() override
    {
        // Passing an error code makes a failed removal quiet; an exception leaving a destructor
        // would end the whole test program.
        std::error_code ec;
        fs::remove_all(base, ec);
    }

    fs::path base;
};

TEST_F(MakeAudioTest, TwoRunsWriteTheSameLibraryThatMatchesTheCommittedOneAndMeetsItsRules)
{
    const fs::path a = base / "a";
    const fs::path b = base / "b";
    fs::create_directories(a);
    fs::create_directories(b);
    // The error stream is kept from this run so that a failure shows the tool's own message.
    const ToolRun first = run("make_audio", "", a, Stream::ERR);
    ASSERT_EQ(first.code, 0) << first.out;
    ASSERT_EQ(run("make_audio", "", b).code, 0);
    const fs::path committed = fs::path(RAZEBROOK_SOURCE_DIR) / GameAudio::DIR;
    std::vector<std::string> written;
    for (const auto& entry : fs::directory_iterator(a / GameAudio::DIR))
    {
        written.push_back(entry.path().filename().string());
    }
    // The count goes with the loop below: every sound in the table must be there with contents,
    // and an equal number of files leaves no room for others.
    EXPECT_EQ(written.size(), GameAudio::SOUNDS.size()); // nothing but the library, no temp files left
    for (const GameAudio::Sound& s : GameAudio::SOUNDS)
    {
        const std::string file(s.file);
        SCOPED_TRACE(file);
        const std::string bytes = read_file(a / GameAudio::DIR / file);
        ASSERT_FALSE(bytes.empty());
        // The comparison sits inside EXPECT_TRUE because EXPECT_EQ would print both files' raw
        // bytes on a failure.
        EXPECT_TRUE(bytes == read_file(b / GameAudio::DIR / file));
        // Files of other kinds are held to equality between the two runs but not to the committed
        // copy.
        if (file.ends_with(".wav"))
        {
            EXPECT_TRUE(bytes == read_file(committed / file)) << "run build/<preset>/tools/make_audio again";
        }
    }
    for (const fs::path& dir : {a, b})
    {
        const SampleReport report = SampleChecker::check_folder(dir / GameAudio::DIR);
        for (const std::string& p : report.problems)
        {
            ADD_FAILURE() << p;
        }
    }
}

TEST_F(MakeAudioTest, TheEngineLoopHoldsAWholeNumberOfPeriods)
{
    const std::string bytes = read_file(fs::path(RAZEBROOK_SOURCE_DIR) / GameAudio::DIR / "engine.wav");
    // The sizes are unsigned, so a file shorter than the header would wrap the subtraction below
    // to a huge sample count.
    ASSERT_GT(bytes.size(), SampleChecker::HEADER_BYTES);
    std::vector<std::int16_t> s((bytes.size() - SampleChecker::HEADER_BYTES) / 2);
    for (std::size_t i = 0; i < s.size(); ++i)
    {
        // Samples are 16 bits, low byte first. Going through unsigned char stops a byte of 0x80 or
        // more from spreading its sign: 0x34 and 0x12 give 0x1234, while 0xFF and 0xFF give -1.
        const auto lo = static_cast<unsigned char>(bytes[SampleChecker::HEADER_BYTES + 2 * i]);
        const auto hi = static_cast<unsigned char>(bytes[SampleChecker::HEADER_BYTES + 2 * i + 1]);
        s[i] = static_cast<std::int16_t>(static_cast<std::uint16_t>(lo | (hi << 8U)));
    }
    // The shortest period of at least 10 ms that the whole loop repeats exactly.
    std::size_t period = 0;
    for (std::size_t p = 220; p < s.size() && period == 0; ++p)
    {
        // A period must divide the loop's length or the wrap from end to start breaks it. In 1000
        // samples 250 fits four times, while 300 leaves 100 over.
        if (s.size() % p != 0)
        {
            continue;
        }
        // Each sample is compared with the one a period earlier, so if all agree, every period
        // equals the first. One mismatch ends the check and the search goes on to the next length.
        bool repeats = true;
        for (std::size_t i = p; i < s.size() && repeats; ++i)
        {
            repeats = s[i] == s[i - p];
        }
        period = repeats ? p : 0;
    }
    EXPECT_GT(period, 0U);
    EXPECT_GE(s.size() / std::max<std::size_t>(period, 1), 2U);
}

TEST_F(MakeAudioTest, AFolderItCannotWriteEndsItWithCodeOneAndAMessage)
{
    // The temporary stream closes at the end of this statement, so the file is in place before the
    // tool starts.
    std::ofstream(base / "assets") << "a file where the folder should be";
    const ToolRun r = run("make_audio", "", base, Stream::ERR);
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.out.rfind("make_audio: ", 0), 0U) << r.out;
}

} // namespace
} // namespace razebrook

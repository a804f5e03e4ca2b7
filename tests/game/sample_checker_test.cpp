// The sound library's file rules: the committed library passes, and each small breakage of a copy of it is
// caught and named.
#include "engine/audio/audio_stream.h"
#include "game/audio.h"
#include "game/sample_checker.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace razebrook
{
namespace
{

namespace fs = std::filesystem;

// Runs SampleChecker over the committed sound folder, which must raise no problem, and over a
// temporary copy spoiled in one way at a time. Files are changed as bytes in memory: read, edit
// and write move them, put_u16 and put_u32 patch header fields, and shorten_ogg rewrites the end
// of a music stream. Each entry of the breakage table pairs such a change with text that a
// reported problem must hold. The committed folder itself is only read.
const fs::path LIBRARY = fs::path(RAZEBROOK_SOURCE_DIR) / "assets" / "audio";

std::vector<std::uint8_t> read(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    // A file that cannot be opened reads as an empty vector.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write(const fs::path& p, const std::vector<std::uint8_t>& b)
{
    // Truncating matters when the new content is shorter, since the old tail would otherwise stay
    // behind.
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

// Rewrites a file's bytes in place.
void edit(const fs::path& p, const std::function<void(std::vector<std::uint8_t>&)>& change)
{
    std::vector<std::uint8_t> b = read(p);
    change(b);
    write(p, b);
}

// WAV fields are little-endian, low byte first: 0x8000 is stored as 00 80. The caller must make
// sure that both bytes lie within the vector.
void put_u16(std::vector<std::uint8_t>& b, std::size_t at, unsigned v)
{
    b[at] = static_cast<std::uint8_t>(v & 0xFFU);
    b[at + 1] = static_cast<std::uint8_t>((v >> 8U) & 0xFFU);
}

// Four bytes, lowest first: 88200, or 0x00015888, is stored as 88 58 01 00.
void put_u32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v)
{
    for (unsigned i = 0; i < 4; ++i)
    {
        b[at + i] = static_cast<std::uint8_t>((v >> (8U * i)) & 0xFFU);
    }
}

// Ogg's page checksum: CRC-32 with polynomial 0x04C11DB7, no reflection, over the page with its CRC zeroed.
std::uint32_t ogg_crc(const std::uint8_t* p, std::size_t n)
{
    std::uint32_t crc = 0;
    for (std::size_t i = 0; i < n; ++i)
    {
        // The byte enters at the top of the register, because this form of the CRC works from the
        // highest bit down.
        crc ^= static_cast<std::uint32_t>(p[i]) << 24U;
        for (int k = 0; k < 8; ++k)
        {
            // The bit about to be shifted out decides whether the polynomial is mixed in.
            crc = (crc & 0x80000000U) != 0 ? (crc << 1U) ^ 0x04C11DB7U : crc << 1U;
        }
    }
    return crc;
}

// Moves the end of an Ogg stream `frames` earlier: the last page's granule position, which the decoder
// trims the final packet to, with the page's checksum made good again.
void shorten_ogg(const fs::path& p, std::int64_t frames)
{
    std::vector<std::uint8_t> b = read(p);
    std::size_t at = 0;
    std::size_t last = 0;
    // Walks page by page: a 27-byte header whose last byte counts the segments, a table with one
    // length for each, then the body. Two segments of 255 and 10 bytes make a page of 27 + 2 + 265
    // = 294 bytes.
    while (at + 27 <= b.size())
    {
        const std::size_t segments = b[at + 26];
        std::size_t body = 0;
        for (std::size_t s = 0; s < segments; ++s)
        {
            body += b[at + 27 + s];
        }
        last = at;
        at += 27 + segments + body;
    }
    // After the walk, at stands just past the last page and last at its start.
    const std::size_t length = at - last;
    std::int64_t granule = 0;
    // The granule position is eight bytes from offset 6, lowest first, so it is put together from
    // the highest byte down.
    for (int i = 7; i >= 0; --i)
    {
        granule = (granule << 8) | b[last + 6 + static_cast<std::size_t>(i)];
    }
    // Taking off 45 frames, for example, is about 2 ms at 22050 Hz.
    granule -= frames;
    for (std::size_t i = 0; i < 8; ++i)
    {
        b[last + 6 + i] =
            static_cast<std::uint8_t>((static_cast<std::uint64_t>(granule) >> (8U * i)) & 0xFFU);
    }
    // The checksum covers its own field as zeros, so the field is cleared after the granule is
    // changed and before the sum is taken.
    put_u32(b, last + 22, 0);
    put_u32(b, last + 22, ogg_crc(b.data() + last, length));
    write(p, b);
}

// Gives each test its own copy of the library in the temporary folder, named by process id, so
// files can be spoiled freely.
class SampleCheckerTest : public testing::Test
{
  protected:
    SampleCheckerTest()
    {
        dir = fs::temp_directory_path() / ("razebrook_samples_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        // The iterator does not go into subfolders and copy_file wants regular files, so the
        // library has to be a flat folder.
        for (const auto& entry : fs::directory_iterator(LIBRARY))
        {
            fs::copy_file(entry.path(), dir / entry.path().filename());
        }
    }
    ~SampleCheckerTest() override
    {
        // The error code overload reports a failed removal without throwing, which a destructor
        // must not do.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    fs::path dir;
};

TEST(SampleChecker, TheCommittedLibraryMeetsEveryRule)
{
    const SampleReport report = SampleChecker::check_folder(LIBRARY);
    // Each problem becomes a failure of its own, so one run shows them all.
    for (const std::string& p : report.problems)
    {
        ADD_FAILURE() << p;
    }
    // The layers decode to one length, so they stay in phase.
    AudioStream calm;
    AudioStream tense;
    ASSERT_EQ(AudioStream::load((LIBRARY / "music_calm.ogg").string(), calm), AudioStatus::OK);
    ASSERT_EQ(AudioStream::load((LIBRARY / "music_tense.ogg").string(), tense), AudioStatus::OK);
    EXPECT_EQ(calm.frames(), tense.frames());
}

TEST_F(SampleCheckerTest, EachBreakageIsCaughtAndNamed)
{
    struct Case
    {
        const char* name;
        std::function<void(const fs::path&)> spoil;
        const char* names; // text a problem must hold
    };
    // Each change aims at a single rule, so header fields that depend on each other are patched
    // together. In the full-scale case, 0x8000 read as a signed sample is -32768, hence a peak of
    // 32768.
    const Case cases[] = {
        {"a data chunk cut short of its declared length",
         [](const fs::path& d)
         { fs::resize_file(d / "impact_soft.wav", fs::file_size(d / "impact_soft.wav") - 100); },
         "impact_soft.wav declares"},
        {"stereo",
         [](const fs::path& d)
         {
             edit(d / "creak.wav",
                  [](std::vector<std::uint8_t>& b)
                  {
                      // Channels, byte rate and block size change together: 22050 frames of 2
                      // channels at 2 bytes are 88200 bytes a second, in blocks of 4.
                      put_u16(b, 22, 2);
                      put_u32(b, 28, 22050 * 4);
                      put_u16(b, 32, 4);
                  });
         },
         "creak.wav has 2 channels"},
        {"44.1 kHz",
         [](const fs::path& d)
         {
             edit(d / "sting.wav",
                  [](std::vector<std::uint8_t>& b)
                  {
                      // The byte rate follows the new sample rate, so the header stays consistent
                      // and only the rate itself is wrong.
                      put_u32(b, 24, 44100);
                      put_u32(b, 28, 44100 * 2);
                  });
         },
         "sting.wav runs at 44100 Hz"},
        {"full scale",
         [](const fs::path& d)
         { edit(d / "tap.wav", [](std::vector<std::uint8_t>& b) { put_u16(b, 44 + 2 * 50, 0x8000U); }); },
         "tap.wav peaks at 32768"},
        {"nearly silent",
         [](const fs::path& d)
         {
             edit(d / "whoosh.wav",
                  [](std::vector<std::uint8_t>& b)
                  {
                      // The sound is zeroed except for one sample of 3000, which leaves the file a
                      // peak but a mean close to nothing.
                      std::fill(b.begin() + 44, b.end(), 0);
                      put_u16(b, 44, 3000);
                  });
         },
         "whoosh.wav has a mean magnitude"},
        {"a header that is not the plain one",
         [](const fs::path& d) { edit(d / "alarm.wav", [](std::vector<std::uint8_t>& b) { b[36] = 'L'; }); },
         "alarm.wav has no plain 44-byte WAV header"},
        {"a stray extra file", [](const fs::path& d) { fs::copy_file(d / "tap.wav", d / "Tap2.WAV"); },
         "Tap2.WAV is no sample of the library"},
        {"a missing sample", [](const fs::path& d) { fs::remove(d / "crushed.wav"); },
         "crushed.wav is missing"},
        {"a pipe in a sample's place",
         [](const fs::path& d)
         {
             // Opening a pipe that has no writer blocks, so this case would hang if the file type
             // were not looked at before the content.
             fs::remove(d / "escaped.wav");
             ASSERT_EQ(::mkfifo((d / "escaped.wav").c_str(), 0600), 0);
         },
         "escaped.wav is not a regular file"},
        {"music 2 ms apart", [](const fs::path& d) { shorten_ogg(d / "music_tense.ogg", 45); },
         "music layers last"},
        {"music that is no Vorbis",
         [](const fs::path& d) { write(d / "music_calm.ogg", std::vector<std::uint8_t>(4000, 7)); },
         "music_calm.ogg is no Ogg Vorbis file"},
        {"an engine loop too short",
         [](const fs::path& d)
         {
             edit(d / "engine.wav",
                  [](std::vector<std::uint8_t>& b)
                  {
                      // 10000 samples at 22050 Hz last 0.454 s. The RIFF size, 20044 - 8 = 20036,
                      // and the data size, 20000, are corrected as well, so the file is well
                      // formed and merely short.
                      b.resize(44 + 2 * 10000);
                      put_u32(b, 4, static_cast<std::uint32_t>(b.size() - 8));
                      put_u32(b, 40, 2 * 10000);
                  });
         },
         "engine.wav lasts 0.454 s"},
    };
    const std::vector<std::uint8_t> calm = read(dir / "music_calm.ogg");
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each case on a fresh copy.
        fs::remove_all(dir);
        fs::create_directories(dir);
        for (const auto& entry : fs::directory_iterator(LIBRARY))
        {
            fs::copy_file(entry.path(), dir / entry.path().filename());
        }
        c.spoil(dir);
        const SampleReport report = SampleChecker::check_folder(dir);
        EXPECT_FALSE(report.ok());
        // A breakage may raise more than one problem, so the expected text is looked for in all of
        // them.
        const bool named =
            std::any_of(report.problems.begin(), report.problems.end(),
                        [&c](const std::string& p) { return p.find(c.names) != std::string::npos; });
        EXPECT_TRUE(named) << (report.problems.empty() ? std::string("no problem") : report.problems[0]);
    }
}

TEST_F(SampleCheckerTest, OtherFilesBesideTheSamplesAreAllowed)
{
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // check.
    std::ofstream(dir / "README.md") << "made by make_audio";
    fs::create_directory(dir / "drafts");
    EXPECT_TRUE(SampleChecker::check_folder(dir).ok());
    // A folder that does not exist must fail, not pass as one without problems.
    EXPECT_FALSE(SampleChecker::check_folder(dir / "nowhere").ok());
}

} // namespace
} // namespace razebrook

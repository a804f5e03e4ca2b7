// Decoding sound files: WAV PCM16, Ogg Vorbis, and files that are missing or do not decode.
// data/tone440.ogg is one second of a 440 Hz sine at half scale, mono at 22050 Hz, made with `oggenc -q 2`.
#include "engine/audio/audio_stream.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace razebrook
{
namespace
{

// Builds small WAV images in memory, byte by byte, and checks what AudioStream makes of them. The
// put helpers append little-endian numbers and four-letter tags, wav puts them together into a
// whole file, and temp_file writes the bytes to disk for tests that go through load. Good input is
// checked sample by sample, while bad input must give a status and leave the target stream alone.
// The last tests cover a real Ogg file and the loop points of copied streams.
void put_u32(std::vector<std::uint8_t>& b, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
    {
        b.push_back(static_cast<std::uint8_t>((v >> (8U * static_cast<unsigned>(i))) & 0xFFU));
    }
}

void put_u16(std::vector<std::uint8_t>& b, std::uint16_t v)
{
    b.push_back(static_cast<std::uint8_t>(v & 0xFFU));
    b.push_back(static_cast<std::uint8_t>(v >> 8U));
}

// Writes exactly four bytes and no terminator, so `tag` needs at least four characters. That is
// why "fmt " carries a trailing space.
void put_tag(std::vector<std::uint8_t>& b, const char* tag)
{
    // One byte at a time: GCC 12 misreads a ranged insert into an empty vector as an overflow at -O3.
    for (int i = 0; i < 4; ++i)
    {
        b.push_back(static_cast<std::uint8_t>(tag[i]));
    }
}

// `bits` and `format` change only what the header claims. The samples and the size fields stay
// 16-bit, which lets a test declare a kind of file that the decoder must refuse.
std::vector<std::uint8_t> wav(const std::vector<std::int16_t>& samples, int channels, int rate, int bits = 16,
                              int format = 1)
{
    std::vector<std::uint8_t> b;
    const auto data_size = static_cast<std::uint32_t>(samples.size() * 2);
    put_tag(b, "RIFF");
    // The RIFF size leaves out its own tag and size field, 8 bytes in all. Four samples make 8
    // data bytes, a size field of 44 and a file of 52 bytes.
    put_u32(b, 36 + data_size);
    put_tag(b, "WAVE");
    put_tag(b, "fmt ");
    put_u32(b, 16);
    put_u16(b, static_cast<std::uint16_t>(format));
    put_u16(b, static_cast<std::uint16_t>(channels));
    put_u32(b, static_cast<std::uint32_t>(rate));
    put_u32(b, static_cast<std::uint32_t>(rate * channels * 2));
    put_u16(b, static_cast<std::uint16_t>(channels * 2));
    put_u16(b, static_cast<std::uint16_t>(bits));
    put_tag(b, "data");
    put_u32(b, data_size);
    for (const std::int16_t s : samples)
    {
        put_u16(b, static_cast<std::uint16_t>(s));
    }
    return b;
}

// The stream is closed when the function returns, so the bytes are on disk before the caller opens
// the path. A file of the same name is overwritten.
std::string temp_file(const std::string& name, const std::vector<std::uint8_t>& bytes)
{
    const std::filesystem::path p = std::filesystem::temp_directory_path() / ("razebrook_audio_" + name);
    std::ofstream out(p, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return p.string();
}

TEST(AudioStream, Pcm16WavDecodesToExactFrames)
{
    AudioStream s;
    ASSERT_EQ(AudioStream::decode(wav({0, 16384, -32768, 32767}, 1, 22050), s), AudioStatus::OK);
    EXPECT_EQ(s.channels(), 1);
    EXPECT_EQ(s.sample_rate(), 22050);
    ASSERT_EQ(s.frames(), 4);
    // Samples are divided by 32768, so 16384 becomes 0.5 and -32768 exactly -1, while the largest
    // positive value stays just below 1.
    EXPECT_EQ(s.sample(1, 0), 0.5F);
    EXPECT_EQ(s.sample(2, 0), -1.0F);
    EXPECT_FLOAT_EQ(s.sample(3, 0), 32767.0F / 32768.0F);

    // Decodes into the stream already in use, which must be replaced completely. Four interleaved
    // values in two channels make two frames, and sample(1, 1) is the last of them.
    ASSERT_EQ(AudioStream::decode(wav({100, -100, 200, -200}, 2, 44100), s), AudioStatus::OK);
    EXPECT_EQ(s.channels(), 2);
    EXPECT_EQ(s.frames(), 2);
    EXPECT_FLOAT_EQ(s.sample(1, 1), -200.0F / 32768.0F);
}

TEST(AudioStream, FilesThatDoNotDecodeAreReported)
{
    struct Case
    {
        const char* name;
        std::vector<std::uint8_t> bytes;
    };
    std::vector<std::uint8_t> truncated = wav({1, 2, 3}, 1, 22050);
    // The header is 44 bytes long. Cutting at 30 leaves 10 of the 16 bytes that the format chunk
    // announces.
    truncated.resize(30);
    const std::string text = "this is not a sound";
    const Case cases[] = {
        {"text", std::vector<std::uint8_t>(text.begin(), text.end())},
        {"eight_bit", wav({1, 2}, 1, 22050, 8)},
        {"float_format", wav({1, 2}, 1, 22050, 16, 3)},
        {"three_channels", wav({1, 2, 3}, 3, 22050)},
        {"no_frames", wav({}, 1, 22050)},
        {"cut_header", truncated},
        {"empty", {}},
        {"bad_ogg", {'O', 'g', 'g', 'S', 0, 0, 0, 0, 1, 2, 3}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Starts from a valid stream rather than an empty one, so that a failed load which clears
        // or half fills its target is noticed.
        AudioStream s = AudioStream::from_samples({0.25F}, 1, 8000);
        const AudioStream before = s;
        EXPECT_EQ(AudioStream::load(temp_file(c.name, c.bytes), s), AudioStatus::UNDECODABLE);
        EXPECT_EQ(s, before);
    }
    AudioStream s;
    // A path that does not exist has its own status, so callers can tell it from a file that is
    // there but cannot be decoded.
    EXPECT_EQ(AudioStream::load("/nonexistent/razebrook/none.wav", s), AudioStatus::MISSING);
}

TEST(AudioStream, OggVorbisDecodesItsTone)
{
    AudioStream s;
    ASSERT_EQ(AudioStream::load(std::string(RAZEBROOK_TEST_DATA_DIR) + "/engine/audio/data/tone440.ogg", s),
              AudioStatus::OK);
    EXPECT_EQ(s.sample_rate(), 22050);
    EXPECT_EQ(s.channels(), 1);
    EXPECT_NEAR(s.length_s(), 1.0, 0.01);
    // 440 Hz for a second: 880 sign changes.
    int crossings = 0;
    for (std::int64_t i = 1; i < s.frames(); ++i)
    {
        crossings += (s.sample(i - 1, 0) < 0.0F) != (s.sample(i, 0) < 0.0F) ? 1 : 0;
    }
    // Vorbis is lossy, so the decoded wave may cross zero a few times more or less than the pure
    // sine does.
    EXPECT_NEAR(crossings, 880, 8);
}

TEST(AudioStream, LoopedCopiesShareSamplesAndClampTheirPoints)
{
    const AudioStream s = AudioStream::from_samples(std::vector<float>(100, 0.1F), 1, 8000);
    const AudioStream l = s.looped(10, 60);
    EXPECT_TRUE(l.loops());
    EXPECT_EQ(l.loop_begin(), 10);
    EXPECT_EQ(l.loop_end(), 60);
    EXPECT_EQ(l.data(), s.data());
    EXPECT_FALSE(s.loops());
    // A negative end means the end of the stream, and an end beyond the last frame is pulled back
    // to it, so both calls give 100.
    EXPECT_EQ(s.looped(0, -1).loop_end(), 100);
    EXPECT_EQ(s.looped(0, 500).loop_end(), 100);
    EXPECT_EQ(l.unlooped(), s);
}

} // namespace
} // namespace razebrook

// The live device: it opens under the dummy driver and pulls the mix; the disk driver's file holds exactly
// the mix an offline pull makes; with no driver the game runs silent.
#include "engine/audio/audio_device.h"
#include "engine/audio/audio_player.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

namespace razebrook
{
namespace
{

// Runs the audio device against SDL's dummy and disk drivers and against a driver name that does
// not exist. Each test picks the driver through the environment, opens the device on a mixer, and
// plays a short tone through an AudioPlayer on that same mixer. The device pulls the mix on its
// own time, so the tests poll for progress instead of counting on a fixed delay. The disk test
// then compares the recorded samples with a second mixer pulled by hand.
constexpr int RATE = 48000;

// Puts the environment back as the test runner set it.
class AudioDriverScope
{
  public:
    // Must be constructed before the device is opened, because SDL looks at the variable when it
    // picks its driver.
    explicit AudioDriverScope(const char* driver)
    {
        const char* old = std::getenv("SDL_AUDIODRIVER");
        _had = old != nullptr;
        // The value is copied because the pointer from getenv may no longer be valid after the
        // setenv below. The separate flag tells an unset variable from one set to an empty string.
        _old = _had ? old : "";
        setenv("SDL_AUDIODRIVER", driver, 1);
    }
    ~AudioDriverScope()
    {
        if (_had)
        {
            setenv("SDL_AUDIODRIVER", _old.c_str(), 1);
        }
        else
        {
            unsetenv("SDL_AUDIODRIVER");
        }
    }
    AudioDriverScope(const AudioDriverScope&) = delete;
    AudioDriverScope& operator=(const AudioDriverScope&) = delete;

  private:
    bool _had = false;
    std::string _old;
};

// Lasts 0.2 s, or 9600 frames. The 0.25 offset makes the very first sample nonzero, since sin(0)
// is 0, so first_sound finds the true start of the tone. The peak of 0.75 stays below full scale.
AudioStream tone()
{
    std::vector<float> s(RATE / 5);
    for (std::size_t i = 0; i < s.size(); ++i)
    {
        s[i] = static_cast<float>(0.25 + 0.5 * std::sin(2.0 * M_PI * 330.0 * static_cast<double>(i) / RATE));
    }
    return AudioStream::from_samples(std::move(s), 1, RATE);
}

// The condition is tested before the clock, so one that already holds succeeds even with no time
// left.
bool wait_for(const std::function<bool()>& done, double seconds)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done())
    {
        if (std::chrono::steady_clock::now() > until)
        {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// Returns an index into interleaved samples, not a frame number, and the size of the vector when
// all of it is silent.
std::size_t first_sound(const std::vector<float>& samples)
{
    for (std::size_t i = 0; i < samples.size(); ++i)
    {
        if (samples[i] != 0.0F)
        {
            return i;
        }
    }
    return samples.size();
}

TEST(AudioDevice, OpensUnderTheDummyDriverAndPullsTheMix)
{
    AudioDriverScope scope("dummy");
    auto mixer = std::make_shared<AudioMixer>(RATE);
    AudioDevice device;
    ASSERT_TRUE(device.open(mixer));
    EXPECT_EQ(device.driver(), "dummy");
    AudioPlayer p(mixer);
    p.set_stream(tone());
    p.play();
    // Waits for 24000 mixed frames, well beyond the tone's 9600, and for the player to report that
    // it has stopped.
    EXPECT_TRUE(wait_for([&] { return mixer->mixed_frames() > RATE / 2 && !p.is_playing(); }, 10.0));
    device.close();
    EXPECT_FALSE(device.is_open());
}

TEST(AudioDevice, TheDiskDriversFileHoldsTheOfflineMix)
{
    const std::filesystem::path file = std::filesystem::path(RAZEBROOK_BUILD_DIR) / "audio_disk_test.raw";
    // A recording left by an earlier run must not be mistaken for this one.
    std::filesystem::remove(file);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", "1", 1);
    std::vector<float> live;
    {
        AudioDriverScope scope("disk");
        auto mixer = std::make_shared<AudioMixer>(RATE);
        AudioDevice device;
        ASSERT_TRUE(device.open(mixer));
        EXPECT_EQ(device.driver(), "disk");
        AudioPlayer p(mixer);
        p.set_stream(tone());
        p.set_volume_db(-3.0);
        p.play();
        ASSERT_TRUE(wait_for([&] { return !p.is_playing(); }, 20.0));
        // The offline mix below has 1024 frames of silence after the tone. Running on for more
        // than four further buffers gives the recording a tail to compare with it.
        const std::int64_t after = mixer->mixed_frames() + 4 * AudioDevice::BUFFER_FRAMES;
        ASSERT_TRUE(wait_for([&] { return mixer->mixed_frames() > after; }, 20.0));
        // Closing before the file is read stops further writes while the samples are being
        // compared.
        device.close();
    }
    std::ifstream in(file, std::ios::binary);
    ASSERT_TRUE(in.good());
    const std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    live.resize(bytes.size() / sizeof(float));
    std::memcpy(live.data(), bytes.data(), live.size() * sizeof(float));

    auto offline_mixer = std::make_shared<AudioMixer>(RATE);
    AudioPlayer q(offline_mixer);
    q.set_stream(tone());
    q.set_volume_db(-3.0);
    q.play();
    std::vector<float> offline(static_cast<std::size_t>(RATE / 5 + 1024) * AudioMixer::CHANNELS);
    // One call mixes all 10624 frames, while the device pulled them in buffers. The exact
    // comparison below therefore also requires that the mix does not depend on how it is cut up.
    offline_mixer->mix(offline.data(), static_cast<int>(offline.size() / AudioMixer::CHANNELS));

    const std::size_t a = first_sound(live);
    const std::size_t b = first_sound(offline);
    ASSERT_EQ(b, 0U);
    // Guards the loop below from reading past the end of the recording.
    ASSERT_LE(a + offline.size(), live.size());
    // The sound begins on a block boundary of the live mix.
    EXPECT_EQ((a / AudioMixer::CHANNELS) % AudioMixer::BLOCK_FRAMES, 0U);
    for (std::size_t i = 0; i < offline.size(); ++i)
    {
        ASSERT_EQ(live[a + i], offline[i]) << "sample " << i;
    }
}

TEST(AudioDevice, WithNoDriverTheGameRunsSilent)
{
    AudioDriverScope scope("no_such_driver");
    auto mixer = std::make_shared<AudioMixer>(RATE);
    AudioDevice device;
    EXPECT_FALSE(device.open(mixer));
    EXPECT_FALSE(device.is_open());
    EXPECT_EQ(device.driver(), "");
    AudioPlayer p(mixer);
    p.set_stream(tone());
    // No device pulls this mixer, so nothing takes the commands off its queue. The calls must
    // still return rather than wait for room.
    for (int i = 0; i < 10000; ++i)
    {
        p.set_volume_db(-1.0);
    }
    p.play();
    EXPECT_TRUE(p.is_valid());
}

} // namespace
} // namespace razebrook

// The mixer heard offline through the same `mix` the live device pulls: levels through buses in dB, mute,
// pitch, loop points, sample-aligned starts and saturation.
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_player.h"
#include "engine/audio/decibels.h"
#include "engine/platform/log.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace razebrook
{
namespace
{

// Plays known signals through a mixer and checks the samples that come out, with no audio device
// involved. Tests set up buses and AudioPlayers on the fixture's mixer, then call pull, which
// stands in for the device and moves time forward. A player's commands are heard only once frames
// are mixed, so the order of play and pull calls decides when a sound starts. Output is
// interleaved stereo, so the left sample of frame f is at out[f * 2].
constexpr int RATE = 48000;

// Splits the request into calls of at most `chunk` frames, with a shorter last one: 2000 frames
// become six calls of 333 and one of 2. The odd default size makes events fall in the middle of a
// call.
std::vector<float> pull(AudioMixer& mixer, int frames, int chunk = 333)
{
    std::vector<float> out(static_cast<std::size_t>(frames) * AudioMixer::CHANNELS);
    int done = 0;
    while (done < frames)
    {
        const int n = std::min(chunk, frames - done);
        mixer.mix(out.data() + static_cast<std::ptrdiff_t>(done) * AudioMixer::CHANNELS, n);
        done += n;
    }
    return out;
}

// With a constant signal every output sample is the gain times a known value, so a level can be
// read from any one of them.
AudioStream constant(float value, int frames = RATE)
{
    return AudioStream::from_samples(std::vector<float>(static_cast<std::size_t>(frames), value), 1, RATE);
}

AudioStream sine(double hz, int rate, double seconds, double amplitude = 0.5)
{
    std::vector<float> s(static_cast<std::size_t>(seconds * rate));
    for (std::size_t i = 0; i < s.size(); ++i)
    {
        s[i] = static_cast<float>(amplitude * std::sin(2.0 * M_PI * hz * static_cast<double>(i) / rate));
    }
    return AudioStream::from_samples(std::move(s), 1, rate);
}

// Frequency from sign changes of the left channel.
double frequency(const std::vector<float>& out, int rate)
{
    int crossings = 0;
    const std::size_t frames = out.size() / AudioMixer::CHANNELS;
    for (std::size_t i = 1; i < frames; ++i)
    {
        crossings += (out[(i - 1) * 2] < 0.0F) != (out[i * 2] < 0.0F) ? 1 : 0;
    }
    // A sine changes sign twice per cycle. For example, 1000 changes in 24000 frames at 48000 Hz
    // are 500 cycles in 0.5 s, or 1000 Hz.
    return crossings / 2.0 / (static_cast<double>(frames) / rate);
}

class AudioMixerTest : public testing::Test
{
  protected:
    std::shared_ptr<AudioMixer> mixer = std::make_shared<AudioMixer>(RATE);
};

TEST_F(AudioMixerTest, LevelsFollowPlayerAndBusVolumesInDecibelsAndMute)
{
    struct Case
    {
        const char* name;
        double player_db;
        double bus_db;
        double master_db;
        bool bus_mute;
        bool master_mute;
        double level;
    };
    // Levels are the 0.5 input times the linear gain. In "gains add in dB", -3, -6 and -9 sum to
    // -18 dB, about 0.063. The +6 dB case reaches about 0.998, just below the point where
    // saturation would hide the gain.
    const Case cases[] = {
        {"unity", 0.0, 0.0, 0.0, false, false, 0.5},
        {"player -6 dB", -6.0, 0.0, 0.0, false, false, 0.5 * db_to_linear(-6.0)},
        {"bus -12 dB", 0.0, -12.0, 0.0, false, false, 0.5 * db_to_linear(-12.0)},
        {"gains add in dB", -3.0, -6.0, -9.0, false, false, 0.5 * db_to_linear(-18.0)},
        {"bus +6 dB", 0.0, 6.0, 0.0, false, false, 0.5 * db_to_linear(6.0)},
        {"bus muted", 0.0, 0.0, 0.0, true, false, 0.0},
        {"master muted", 0.0, 0.0, 0.0, false, true, 0.0},
        {"-60 dB floor", 0.0, -60.0, 0.0, false, false, 0.0005},
    };
    const int sfx = mixer->add_bus("SFX");
    ASSERT_EQ(mixer->bus_index("SFX"), sfx);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each case sets both volumes and both mutes, so nothing carries over from the case
        // before. Bus 0 is the master.
        mixer->set_bus_volume_db(sfx, c.bus_db);
        mixer->set_bus_volume_db(0, c.master_db);
        mixer->set_bus_mute(sfx, c.bus_mute);
        mixer->set_bus_mute(0, c.master_mute);
        // Lives for one case only. Its destruction silences the voice, so the next case does not
        // hear two players at once.
        AudioPlayer p(mixer);
        p.set_stream(constant(0.5F).looped());
        p.set_bus("SFX");
        p.set_volume_db(c.player_db);
        p.play();
        const std::vector<float> out = pull(*mixer, 2000);
        // The odd step lands on even and odd indices in turn, so both channels are checked.
        for (std::size_t i = 0; i < out.size(); i += 97)
        {
            ASSERT_NEAR(out[i], c.level, 1e-6);
        }
        EXPECT_EQ(mixer->bus_volume_db(sfx), c.bus_db);
        EXPECT_EQ(mixer->is_bus_mute(sfx), c.bus_mute);
    }
}

TEST_F(AudioMixerTest, UnknownBusesAreReportedAndPlayOnTheMaster)
{
    EXPECT_EQ(mixer->bus_index("Music"), -1);
    // A bus whose parent is unknown is refused and must leave no trace: the later add_bus("Music")
    // still gets index 1.
    EXPECT_EQ(mixer->add_bus("Music", "Nowhere"), -1);
    AudioPlayer p(mixer);
    p.set_bus("Nowhere");
    EXPECT_EQ(p.bus(), "Master");
    mixer->add_bus("Music");
    // Adding an existing name returns the bus already there, so the count stays at two, the master
    // included.
    EXPECT_EQ(mixer->add_bus("Music"), 1);
    EXPECT_EQ(mixer->bus_count(), 2);
}

TEST_F(AudioMixerTest, PitchChangesTheFrequencyAndStreamRatesAreResampled)
{
    struct Case
    {
        int stream_rate;
        double pitch;
        double heard_hz;
    };
    const Case cases[] = {{RATE, 1.0, 1000.0},
                          {RATE, 2.0, 2000.0},
                          {RATE, 0.5, 500.0},
                          {22050, 1.0, 1000.0},
                          {22050, 1.28, 1280.0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.stream_rate << " Hz at pitch " << c.pitch);
        AudioPlayer p(mixer);
        // Two seconds are enough for every case: half a second of output at pitch 2 uses up one
        // second of the stream, so the end is never reached.
        p.set_stream(sine(1000.0, c.stream_rate, 2.0));
        p.set_pitch(c.pitch);
        p.play();
        EXPECT_NEAR(frequency(pull(*mixer, RATE / 2), RATE), c.heard_hz, c.heard_hz * 0.01);
        p.stop();
    }
}

TEST_F(AudioMixerTest, LoopPointsRepeatExactly)
{
    std::vector<float> ramp(1000);
    for (std::size_t i = 0; i < ramp.size(); ++i)
    {
        ramp[i] = static_cast<float>(i) / 1000.0F;
    }
    const AudioStream s = AudioStream::from_samples(ramp, 1, RATE).looped(100, 300);
    AudioPlayer p(mixer);
    p.set_stream(s);
    p.play();
    const std::vector<float> out = pull(*mixer, 5000);
    for (std::size_t f = 0; f < 5000; ++f)
    {
        // The loop end is exclusive. Frames 0 to 299 play once, then 100 to 299 repeat: output
        // frame 300 is ramp frame 100, frame 499 is 299, and frame 500 is 100 again.
        const std::size_t frame = f < 300 ? f : 100 + (f - 300) % 200;
        ASSERT_EQ(out[f * 2], ramp[frame]) << "frame " << f;
        ASSERT_EQ(out[f * 2 + 1], ramp[frame]);
    }
    EXPECT_TRUE(p.is_playing());
}

TEST_F(AudioMixerTest, ALoopStepLongerThanTheLoopWrapsInsteadOfSpinning)
{
    std::vector<float> ramp(1000);
    for (std::size_t i = 0; i < ramp.size(); ++i)
    {
        ramp[i] = static_cast<float>(i) / 1000.0F;
    }
    // The loop is 200 frames long, so even a step of 450 jumps over it more than twice. Wrapping
    // by repeated subtraction would take billions of rounds at 1e12, and 1e300 does not fit any
    // integer type.
    for (const double pitch : {450.0, 1e12, 1e300})
    {
        SCOPED_TRACE(pitch);
        AudioPlayer p(mixer);
        p.set_stream(AudioStream::from_samples(ramp, 1, RATE).looped(100, 300));
        p.set_pitch(pitch);
        p.play();
        const std::vector<float> out = pull(*mixer, 2000);
        for (std::size_t f = 0; f < 2000; ++f)
        {
            ASSERT_TRUE(std::isfinite(out[f * 2])) << "frame " << f;
            // The ramp rises, so frame 299 holds the largest value that may be heard. Anything
            // above it was read from beyond the loop end.
            ASSERT_LE(out[f * 2], ramp[299]) << "frame " << f;
        }
        EXPECT_TRUE(p.is_playing());
        p.stop();
    }
}

TEST_F(AudioMixerTest, AOneShotEndsAndReportsStopped)
{
    AudioPlayer p(mixer);
    p.set_stream(constant(0.25F, 1000));
    p.play();
    EXPECT_TRUE(p.is_playing()); // asked, not yet mixed
    // With calls of 333 frames the 1000-frame sound ends one frame into the fourth call, so the
    // rest of that call has to be filled with silence.
    const std::vector<float> out = pull(*mixer, 1500);
    EXPECT_EQ(out[999 * 2], 0.25F);
    EXPECT_EQ(out[1000 * 2], 0.0F);
    EXPECT_FALSE(p.is_playing());
}

TEST_F(AudioMixerTest, PlayersStartedTogetherStaySampleAligned)
{
    std::vector<float> noise(RATE);
    std::uint32_t x = 12345;
    for (float& v : noise)
    {
        // The unsigned arithmetic wraps by definition, so the noise is the same on every run. The
        // top 24 bits fit a float exactly and give values from -0.5 up to just under 0.5. Negating
        // them is exact too, so the two players can cancel to exactly zero.
        x = x * 1664525U + 1013904223U;
        v = static_cast<float>(x >> 8U) / 16777216.0F - 0.5F;
    }
    std::vector<float> inverted(noise);
    for (float& v : inverted)
    {
        v = -v;
    }
    AudioPlayer a(mixer);
    AudioPlayer b(mixer);
    a.set_stream(AudioStream::from_samples(noise, 1, RATE));
    b.set_stream(AudioStream::from_samples(inverted, 1, RATE));
    // Moves the mixer on, so that the players do not start at its very first frame.
    pull(*mixer, 77);

    // The audio side runs between the two plays, yet both start at the same sample.
    mixer->begin_batch();
    // Inside the batch this start is held back until end_batch. If it took effect at once, the 100
    // frames pulled next would contain the noise of one player alone.
    a.play();
    const std::vector<float> between = pull(*mixer, 100);
    b.play();
    mixer->end_batch();
    std::vector<float> out = pull(*mixer, RATE / 2, 129);
    for (const float v : between)
    {
        ASSERT_EQ(v, 0.0F);
    }
    for (const float v : out)
    {
        ASSERT_EQ(v, 0.0F);
    }
    // Silence would also result if neither player had started. Still playing after 24000 of its
    // 48000 frames shows that the zeros come from cancelling.
    EXPECT_TRUE(a.is_playing());

    // Both players are still running here, so this also checks that a restart puts them back at
    // the same sample.
    AudioPlayer::play_together({&a, &b});
    out = pull(*mixer, 5000, 1000);
    for (const float v : out)
    {
        ASSERT_EQ(v, 0.0F);
    }

    // Started one block apart they do not cancel.
    a.play();
    pull(*mixer, AudioMixer::BLOCK_FRAMES);
    b.play();
    out = pull(*mixer, 2000);
    double energy = 0.0;
    for (const float v : out)
    {
        energy += static_cast<double>(v) * static_cast<double>(v);
    }
    // The offset noises no longer match. Each adds a variance of about 1/12, so the 4000 samples
    // should sum to several hundred, far above the limit.
    EXPECT_GT(energy, 1.0);
}

TEST_F(AudioMixerTest, TheOutputSaturatesAtFullScale)
{
    AudioPlayer a(mixer);
    AudioPlayer b(mixer);
    a.set_stream(constant(0.8F).looped());
    b.set_stream(constant(0.8F).looped());
    AudioPlayer::play_together({&a, &b});
    std::vector<float> out = pull(*mixer, 1000);
    // The sum of 1.6 is held at 1.0. The second half does the same for -1.6, with the streams
    // replaced while the players are running.
    EXPECT_EQ(out[500], 1.0F);
    a.set_stream(constant(-0.8F).looped());
    b.set_stream(constant(-0.8F).looped());
    AudioPlayer::play_together({&a, &b});
    out = pull(*mixer, 1000);
    EXPECT_EQ(out[500], -1.0F);
}

TEST_F(AudioMixerTest, ReleasedVoicesAreSilencedAndReused)
{
    {
        AudioPlayer p(mixer);
        p.set_stream(constant(0.5F).looped());
        p.play();
        pull(*mixer, 300);
    }
    const std::vector<float> out = pull(*mixer, 300);
    // Index 400 is frame 200, which leaves the release a little time to take effect after the pull
    // begins.
    EXPECT_EQ(out[400], 0.0F);
    AudioPlayer again(mixer);
    EXPECT_TRUE(again.is_valid());
    EXPECT_FALSE(again.is_playing());
}

TEST_F(AudioMixerTest, CommandsWaitWithoutLossWhenTheRingIsFull)
{
    AudioPlayer p(mixer);
    p.set_stream(constant(0.5F).looped());
    // Nothing is mixed during this loop, so the ring cannot hold all the commands and the rest
    // have to wait, together with the volume change and the play that follow.
    for (std::size_t i = 0; i < AudioMixer::RING_SIZE + 100; ++i)
    {
        p.set_volume_db(-40.0);
    }
    p.set_volume_db(-6.0);
    p.play();
    std::vector<float> out = pull(*mixer, AudioMixer::BLOCK_FRAMES);
    // The first pull makes room in the ring, flush hands over the commands that were waiting, and
    // the second pull acts on them. If the last volume change were lost or overtaken, the level
    // would be 0.005 instead of about 0.25.
    mixer->flush();
    out = pull(*mixer, 1000);
    EXPECT_NEAR(out[100], 0.5 * db_to_linear(-6.0), 1e-6);
}

TEST_F(AudioMixerTest, LevelsWithNoFiniteGainAreRefusedAndTheOldLevelStays)
{
    std::vector<std::string> errors;
    // The sink holds a reference to the local `errors`, so it must be taken down before this test
    // returns. Use EXPECT rather than ASSERT in between, because a failing ASSERT returns early
    // and skips the reset at the end.
    Log::set_sink(
        [&errors](Log::Stream stream, std::string_view line)
        {
            if (stream == Log::Stream::ERR)
            {
                errors.emplace_back(line);
            }
        });
    const int sfx = mixer->add_bus("SFX");
    mixer->set_bus_volume_db(sfx, -6.0);
    AudioPlayer p(mixer);
    p.set_stream(constant(0.5F).looped());
    p.set_bus("SFX");
    p.set_volume_db(-6.0);
    p.play();
    // 1e308 is a finite number of decibels, but its linear gain overflows to infinity, so testing
    // the input alone is not enough. Minus infinity is refused as well, although it would stand
    // for a gain of zero.
    const double bad[] = {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                          -std::numeric_limits<double>::infinity(), 1e308};
    for (const double db : bad)
    {
        SCOPED_TRACE(db);
        errors.clear();
        p.set_volume_db(db);
        EXPECT_EQ(p.volume_db(), -6.0);
        EXPECT_EQ(errors.size(), 1U);
        mixer->set_bus_volume_db(sfx, db);
        EXPECT_EQ(mixer->bus_volume_db(sfx), -6.0);
        EXPECT_EQ(errors.size(), 2U);
        const std::vector<float> out = pull(*mixer, 1000);
        // The player and the bus both keep their -6 dB, together -12 dB, or about 0.126. This
        // shows that the refused value did not reach the mix either.
        EXPECT_NEAR(out[999], 0.5 * db_to_linear(-12.0), 1e-6);
    }
    Log::set_sink({});
}

} // namespace
} // namespace razebrook

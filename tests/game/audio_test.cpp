// The game's sound node on a private mixer pulled offline: the pure mixes against their stated figures, the
// players' buses, streams, levels and pitches after each operation, the loops, the stall, the hush, a
// library that does not load, and the mix heard bus by bus.
#include "engine/audio/audio_mixer.h"
#include "engine/audio/decibels.h"
#include "engine/platform/files.h"
#include "engine/platform/log.h"
#include "engine/tree/scene_tree.h"
#include "engine/tree/viewport.h"
#include "game/audio.h"
#include "sim/mechanics/mech_juice.h"

#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace razebrook
{
namespace
{

namespace fs = std::filesystem;

// Runs the GameAudio node without a sound device: tests call its operations, read back its
// players' buses, streams, levels and pitches, and pull blocks from the mixer to hear the result.
// The static mix functions are checked on their own first, and the node tests then expect the same
// figures in decibels. A node test calls start() before it touches audio. The fixture collects
// error lines, and its replica generator repeats the node's random stream, so it has to draw in
// the order the node drew. Faulty libraries are tried on a temporary copy.
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double INF = std::numeric_limits<double>::infinity();

// Mixes the given number of frames at once and returns the samples, CHANNELS for each frame.
// Pulling also moves the players on, so tests use it to let time pass: at the fixture's 48000 Hz,
// 4800 frames are a tenth of a second.
std::vector<float> pull(AudioMixer& mixer, int frames)
{
    std::vector<float> out(static_cast<std::size_t>(frames) * AudioMixer::CHANNELS);
    mixer.mix(out.data(), frames);
    return out;
}

// Returns the largest absolute sample, or 0 for an empty or wholly silent block, so silence can be
// tested with an exact comparison.
double peak(const std::vector<float>& out)
{
    double m = 0.0;
    for (const float v : out)
    {
        m = std::max(m, static_cast<double>(std::abs(v)));
    }
    return m;
}

// Turns a linear gain into decibels: 0.5 gives about -6.02. A gain of 0 would give minus infinity,
// so tests for silence state the floor of -80 themselves.
double db(double gain) { return 20.0 * std::log10(gain); }

class GameAudioTest : public testing::Test
{
  protected:
    GameAudioTest()
    {
        // The project root and the log sink are set through static functions and would outlast the
        // test, so the old root is kept here for the destructor to put back.
        _old_root = Files::project_root();
        Files::set_project_root(RAZEBROOK_SOURCE_DIR);
        Log::set_sink(
            [this](Log::Stream stream, std::string_view line)
            {
                // Only the error stream is kept, so a test can ask for an exact number of error
                // lines.
                if (stream == Log::Stream::ERR)
                {
                    errors.emplace_back(line);
                }
            });
    }
    ~GameAudioTest() override
    {
        // The order matters: the tree goes first, while the sink and the project root are still in
        // place, and the sink is cleared before the members go, because its lambda writes into
        // errors through this.
        tree.reset();
        Log::set_sink({});
        Files::set_project_root(_old_root);
        if (!_copy.empty())
        {
            // With an error code, a failed clean-up cannot throw out of the destructor.
            std::error_code ec;
            fs::remove_all(_copy, ec);
        }
    }

    // Adds the node to a tree, which starts it as the game's root does.
    void start()
    {
        // Replacing the tree destroys the one before together with its node, so a test may start
        // again, but pointers taken from the old node are then stale.
        tree = std::make_unique<SceneTree>();
        audio = tree->root()->add_child(std::make_unique<GameAudio>(mixer));
    }

    // A copy of the committed library in a project folder of its own; returns its audio folder.
    fs::path copy_library()
    {
        // The process id keeps test processes that run side by side apart. The folder is emptied
        // first and filled from the source folder, not from the current project root, so a file
        // spoiled by one case never reaches the next.
        _copy = fs::temp_directory_path() / ("razebrook_game_audio_" + std::to_string(::getpid()));
        fs::remove_all(_copy);
        const fs::path dir = _copy / "assets" / "audio";
        fs::create_directories(dir);
        for (const GameAudio::Sound& s : GameAudio::SOUNDS)
        {
            fs::copy_file(fs::path(RAZEBROOK_SOURCE_DIR) / "assets" / "audio" / std::string(s.file),
                          dir / std::string(s.file));
        }
        Files::set_project_root(_copy);
        return dir;
    }

    // Dereferences what the node returns, so it is only for a library that loaded: after a failed
    // load loop_player() gives null.
    const AudioPlayer& loop(GameAudio::Loop which) const { return *audio->loop_player(which); }
    const AudioStream& sample(const char* name) const { return *audio->sample(name); }

    // What the node's own stream will draw next, for pitches before the jitter.
    SimRng replica{GameAudio::SEED};
    std::shared_ptr<AudioMixer> mixer = std::make_shared<AudioMixer>(48000);
    std::unique_ptr<SceneTree> tree;
    // Owned by the tree and set by start().
    GameAudio* audio = nullptr;
    std::vector<std::string> errors;

  private:
    fs::path _old_root;
    // Stays empty unless copy_library() ran, which tells the destructor whether there is a folder
    // to remove.
    fs::path _copy;
};

// [SECTION] The pure mixes

TEST(GameAudioMix, HitMixKnocksUnderTheScaleAndCracksOnlyAsTheBlowHardens)
{
    struct Case
    {
        const char* name;
        double speed;
        double crack;
        double knock;
        double pitch;
    };
    // The rows fit one hardness h, 0 at the least hit speed and 1 at the full one: crack is h,
    // knock is 0.55 + 0.45 h and pitch is 0.92 + 0.22 h. At 7.1 m/s h is 0.25, which gives 0.6625
    // and 0.975. A speed that is not finite counts as no blow, not as the hardest one.
    const Case cases[] = {
        {"half the least hit speed", GameAudio::HIT_MIN_SPEED / 2.0, 0.0, 0.55, 0.92},
        {"the least hit speed", GameAudio::HIT_MIN_SPEED, 0.0, 0.55, 0.92},
        {"7.1 m/s", 7.1, 0.25, 0.6625, 0.975},
        {"the full hit speed", GameAudio::HIT_FULL_SPEED, 1.0, 1.0, 1.14},
        {"60 m/s is no louder", 60.0, 1.0, 1.0, 1.14},
        {"NaN counts as 0", NaN, 0.0, 0.55, 0.92},
        {"infinity counts as 0", INF, 0.0, 0.55, 0.92},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const GameAudio::HitMix m = GameAudio::hit_mix(c.speed);
        EXPECT_NEAR(m.crack, c.crack, 1e-9);
        EXPECT_NEAR(m.knock, c.knock, 1e-9);
        EXPECT_NEAR(m.pitch, c.pitch, 1e-9);
    }
    EXPECT_NEAR(db(GameAudio::hit_mix(GameAudio::HIT_MIN_SPEED).knock), -5.19, 0.005);
    // Raises the speed in steps of 0.05 m/s to show that the crack never drops between the table's
    // points either.
    double last = 0.0;
    for (double v = 0.0; v <= 60.0; v += 0.05)
    {
        const double crack = GameAudio::hit_mix(v).crack;
        ASSERT_GE(crack, last) << v;
        last = crack;
    }
}

TEST(GameAudioMix, ImpactMixWeighsEachMaterialsLayersByTheBlowsEnergy)
{
    const double full = GameAudio::CRUNCH_FULL_ENERGY;
    EXPECT_NEAR(full, 14580.0, 1e-9);
    const GameAudio::ImpactMix block = GameAudio::impact_mix(full, GameAudio::MATERIAL_BLOCK);
    EXPECT_NEAR(block.glass, 0.15, 1e-12);
    EXPECT_NEAR(block.brick, 1.0, 1e-12);
    EXPECT_NEAR(block.concrete, 0.35, 1e-12);
    EXPECT_NEAR(block.pitch, 1.1, 1e-12);
    for (int material = GameAudio::MATERIAL_GLASS; material <= GameAudio::MATERIAL_CONCRETE; ++material)
    {
        SCOPED_TRACE(material);
        auto layers = [material](double energy)
        {
            const GameAudio::ImpactMix m = GameAudio::impact_mix(energy, material);
            return std::array<double, 3>{m.glass, m.brick, m.concrete};
        };
        const std::array<double, 3> at_full = layers(full);
        // The material number doubles as the index of its own layer in the array that layers()
        // returns. At full energy that layer has to reach 0.9, and no other may exceed it.
        const auto own = static_cast<std::size_t>(material);
        EXPECT_GE(at_full[own], 0.9);
        for (std::size_t l = 0; l < 3; ++l)
        {
            EXPECT_LE(at_full[l], at_full[own]);
            // Energy beyond the full amount must not lift a layer above a gain of 1.
            EXPECT_LE(layers(1.5 * full)[l], 1.0);
            EXPECT_EQ(layers(0.0)[l], 0.0);
            EXPECT_EQ(layers(NaN)[l], 0.0);
        }
        std::array<double, 3> last{};
        // Climbs to twice the full energy in steps of a fiftieth of it, which covers the rising
        // part and the part past full.
        for (double e = 0.0; e <= 2.0 * full; e += full / 50.0)
        {
            const std::array<double, 3> now = layers(e);
            for (std::size_t l = 0; l < 3; ++l)
            {
                ASSERT_GE(now[l], last[l]) << e;
            }
            last = now;
        }
    }
    // Just below the valid range, just above it and far off: an unknown material gets no layers,
    // rather than those of a neighbour.
    for (const int bad : {-1, 3, 1000})
    {
        const GameAudio::ImpactMix m = GameAudio::impact_mix(full, bad);
        EXPECT_EQ(m.glass + m.brick + m.concrete, 0.0) << bad;
    }
}

TEST(GameAudioMix, BedsAndTensionFollowLoadSpeedAndLean)
{
    // The load on the cable while the ball hangs still. The cable rows are stated in multiples of
    // it.
    const double weight = HaulPendulum::BALL_MASS * HaulPendulum::GRAVITY;
    struct Case
    {
        const char* name;
        GameAudio::BedMix mix;
        double gain;
        double pitch;
    };
    // The cable's gain grows with the load above the resting weight: at 1.8 weights it is 0.8 /
    // 1.5 = 0.5333, and the pitch 0.85 + 0.5 * 0.5333 = 1.1167. The whoosh at 3 m/s is 0.4 of the
    // way up: pitch 0.8 + 0.6 * 0.4 = 1.04, gain 0.4 squared = 0.16. The groan's gain is the lean
    // over 0.6, and 0 after a fall. A mass that is not finite gives the full cable gain, not
    // silence.
    const Case cases[] = {
        {"cable at the ball's weight", GameAudio::cable_mix(weight, HaulPendulum::BALL_MASS), 0.0, 0.85},
        {"cable at 1.8 weights", GameAudio::cable_mix(1.8 * weight, HaulPendulum::BALL_MASS), 0.5333, 1.1167},
        {"cable at 2.4 weights", GameAudio::cable_mix(2.4 * weight, HaulPendulum::BALL_MASS), 0.9333, 1.3167},
        {"cable with a NaN tension", GameAudio::cable_mix(NaN, HaulPendulum::BALL_MASS), 0.0, 0.85},
        {"cable with an infinite mass", GameAudio::cable_mix(2.4 * weight, INF), 1.0, 1.35},
        {"whoosh at 0.5 m/s", GameAudio::whoosh_mix(0.5), 0.0, 0.8},
        {"whoosh at 3 m/s", GameAudio::whoosh_mix(3.0), 0.16, 1.04},
        {"whoosh at 6 m/s", GameAudio::whoosh_mix(6.0), 1.0, 1.4},
        {"whoosh at NaN", GameAudio::whoosh_mix(NaN), 0.0, 0.8},
        {"groan at 0.5 standing", GameAudio::groan_mix(0.5, false), 0.5 / 0.6, 0.9 + 0.2 * 0.5 / 0.6},
        {"groan at 0.5 fallen", GameAudio::groan_mix(0.5, true), 0.0, 1.0},
        {"groan at NaN", GameAudio::groan_mix(NaN, false), 0.0, 0.9},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The table is rounded to four decimals, such as 0.5333 for 0.53333, so the tolerance is
        // half a unit of the last one.
        EXPECT_NEAR(c.mix.gain, c.gain, 5e-5);
        EXPECT_NEAR(c.mix.pitch, c.pitch, 5e-5);
    }
    EXPECT_GT(GameAudio::groan_mix(0.5, false).gain, GameAudio::groan_mix(0.1, false).gain);
    EXPECT_EQ(GameAudio::tension_for(0.0, false), 0.0);
    EXPECT_GT(GameAudio::tension_for(0.4, false), GameAudio::tension_for(0.1, false));
    // A fall gives the full tension even with no lean, and a lean far out of range is held at 1.
    EXPECT_EQ(GameAudio::tension_for(0.0, true), 1.0);
    EXPECT_EQ(GameAudio::tension_for(NaN, false), 0.0);
    EXPECT_EQ(GameAudio::tension_for(9.0, false), 1.0);
    // Levels stop at -80 dB: a gain of 0.0001 would by itself make -16 - 80 = -96. Half gain makes
    // -16 - 6.02 = -22.02.
    EXPECT_EQ(GameAudio::level_db(-16.0, 0.0001), -80.0);
    EXPECT_EQ(GameAudio::level_db(-16.0, NaN), -80.0);
    EXPECT_NEAR(GameAudio::level_db(-16.0, 0.5), -22.02, 0.005);
}

// [SECTION] The node

TEST_F(GameAudioTest, LoadingBuildsEveryPlayerOnItsBusWithItsStreamAndLevel)
{
    start();
    ASSERT_TRUE(audio->loaded());
    EXPECT_TRUE(errors.empty());
    for (const char* bus : {"Music", "SFX", "UI"})
    {
        // Index 0 would not do: that bus carries the others, as the muting test further down
        // shows.
        EXPECT_GE(mixer->bus_index(bus), 1) << bus;
    }
    struct Case
    {
        GameAudio::Loop which;
        const char* sample;
        const char* bus;
        double db;
    };
    // Four of the loops start at -80 dB and are playing all the same, so bringing one in takes a
    // change of level and no start.
    const Case cases[] = {
        {GameAudio::ENGINE, "engine", "SFX", -14.0},
        {GameAudio::ROOM_TONE, "room_tone", "SFX", -26.0},
        {GameAudio::MUSIC_CALM, "music_calm", "Music", -16.0},
        {GameAudio::MUSIC_TENSE, "music_tense", "Music", -80.0},
        {GameAudio::CABLE_BED, "cable_creak", "SFX", -80.0},
        {GameAudio::WHOOSH_BED, "whoosh", "SFX", -80.0},
        {GameAudio::GROAN_BED, "lean_groan", "SFX", -80.0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.sample);
        const AudioPlayer& p = loop(c.which);
        EXPECT_EQ(p.bus(), c.bus);
        EXPECT_EQ(p.volume_db(), c.db);
        EXPECT_TRUE(p.stream().loops());
        EXPECT_EQ(p.stream().data(), sample(c.sample).data());
        EXPECT_TRUE(p.is_playing());
        // The stored sample never loops, so its one-shots end.
        EXPECT_FALSE(sample(c.sample).loops());
    }
    for (int i = 0; i < GameAudio::VOICES; ++i)
    {
        EXPECT_EQ(audio->voice(i)->bus(), "SFX");
    }
    // One past the last voice is answered with null and does not wrap round to voice 0.
    EXPECT_EQ(audio->voice(GameAudio::VOICES), nullptr);
    for (int i = 0; i < GameAudio::TAP_VOICES; ++i)
    {
        EXPECT_EQ(audio->tap_voice(i)->bus(), "UI");
        EXPECT_EQ(audio->tap_voice(i)->stream(), sample("tap"));
        EXPECT_EQ(audio->tap_voice(i)->volume_db(), 0.0);
    }
}

TEST_F(GameAudioTest, EveryLoopedWavEndsOnItsLastRealFrameAndTheMusicLoopsWhole)
{
    start();
    ASSERT_TRUE(audio->loaded());
    for (const GameAudio::Loop which : {GameAudio::ENGINE, GameAudio::ROOM_TONE, GameAudio::CABLE_BED,
                                        GameAudio::WHOOSH_BED, GameAudio::GROAN_BED})
    {
        SCOPED_TRACE(which);
        const AudioStream& s = loop(which).stream();
        EXPECT_EQ(s.sample_rate(), 22050);
        EXPECT_EQ(GameAudio::last_frame(s), s.frames() - 1);
        // The loop end is exclusive: the loop's last frame is the stream's last real frame.
        EXPECT_LE(s.loop_end() - 1, s.frames() - 1);
        // The loop may end up to 7 frames short of the stream and no more: with 22050 frames,
        // loop_end() may be anything from 22043 to 22050.
        EXPECT_GE(s.loop_end() - 1, s.frames() - 1 - 7);
        EXPECT_EQ(s.loop_begin(), 0);
    }
    for (const GameAudio::Loop which : {GameAudio::MUSIC_CALM, GameAudio::MUSIC_TENSE})
    {
        const AudioStream& s = loop(which).stream();
        EXPECT_TRUE(s.loops());
        // The music gets no such slack, since two layers that looped at different points would
        // drift apart.
        EXPECT_EQ(s.loop_end(), s.frames());
    }
}

TEST_F(GameAudioTest, DriveSetsTheEnginesPitchAndLevelFromTheThrottle)
{
    start();
    struct Case
    {
        double throttle;
        double pitch;
        double db;
    };
    // The throttle counts by size and is held at 1, so -2.0 gives the figures of 1.0. For a
    // throttle t the pitch is 0.72 + 0.56 t and the level -17 + 6 t, which makes 1.0 and -14 at
    // 0.5. A value that is not finite counts as 0.
    const Case cases[] = {
        {0.0, 0.72, -17.0}, {0.5, 1.0, -14.0},  {-2.0, 1.28, -11.0},
        {1.0, 1.28, -11.0}, {NaN, 0.72, -17.0}, {INF, 0.72, -17.0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.throttle);
        audio->drive(c.throttle);
        EXPECT_NEAR(loop(GameAudio::ENGINE).pitch(), c.pitch, 1e-12);
        EXPECT_NEAR(loop(GameAudio::ENGINE).volume_db(), c.db, 1e-12);
    }
}

TEST_F(GameAudioTest, EventsPlayTheirSamplesAtTheirLevelsAndJitteredPitches)
{
    start();
    struct Shot
    {
        const char* sample;
        double db;
        double pitch; // before the jitter
    };
    struct Case
    {
        const char* name;
        std::function<void(GameAudio&)> call;
        std::vector<Shot> shots;
    };
    // The knock's gain at 7.1 m/s is 0.6625, about -3.58 dB.
    const double hit_knock = 0.55 + 0.45 * 0.25;
    // Shots stand in the order in which they take voices. A layer with no gain takes none, so
    // glass lists two shots and a NaN speed lists none. A crunch level is -3.5 plus the layer's
    // gain in decibels: glass on blockwork, at 0.15, makes -3.5 - 16.48 = -19.98. The last row
    // asks for a pitch of 0.001 but lists 0.0, so that the max() in the check below settles on
    // 0.05.
    const Case cases[] = {
        {"crunch on blockwork at 5.4 m/s",
         [](GameAudio& a) { a.crunch(5.4, GameAudio::MATERIAL_BLOCK); },
         {{"crunch_glass", -19.98, 1.1}, {"crunch_brick", -3.5, 1.1}, {"crunch_concrete", -12.62, 1.1}}},
        {"crunch on blockwork faster still",
         [](GameAudio& a) { a.crunch(9.0, GameAudio::MATERIAL_BLOCK); },
         {{"crunch_glass", -19.98, 1.1}, {"crunch_brick", -3.5, 1.1}, {"crunch_concrete", -12.62, 1.1}}},
        {"crunch on glass at 5.4 m/s",
         [](GameAudio& a) { a.crunch(5.4, GameAudio::MATERIAL_GLASS); },
         {{"crunch_glass", -3.5, 1.1}, {"crunch_brick", -17.48, 1.1}}},
        {"crunch at a NaN speed is silent",
         [](GameAudio& a) { a.crunch(NaN, GameAudio::MATERIAL_BLOCK); },
         {}},
        {"a knock at the least hit speed",
         [](GameAudio& a) { a.hit(GameAudio::HIT_MIN_SPEED); },
         {{"impact_soft", -5.19, 0.92}}},
        {"a hit at 7.1 m/s",
         [](GameAudio& a) { a.hit(7.1); },
         {{"impact_soft", db(hit_knock), 0.975}, {"impact_hard", db(0.25), 0.975}}},
        {"a hit at a NaN speed knocks like a slow one",
         [](GameAudio& a) { a.hit(NaN); },
         {{"impact_soft", -5.19, 0.92}}},
        {"the fall",
         [](GameAudio& a) { a.fell(); },
         {{"collapse", -4.0, 1.0}, {"rumble", -8.0, 1.0}, {"sting", -12.0, 1.0}}},
        {"a column breaks", [](GameAudio& a) { a.broke(true); }, {{"column_fail", 0.0, 1.0}}},
        {"a bay breaks", [](GameAudio& a) { a.broke(false); }, {{"column_fail", -7.0, 1.35}}},
        {"the slab lands", [](GameAudio& a) { a.slab_landed(); }, {{"slab_land", -2.0, 1.0}}},
        {"the crew escapes", [](GameAudio& a) { a.escaped(); }, {{"escaped", 0.0, 1.0}}},
        {"a creak", [](GameAudio& a) { a.creak(7); }, {{"creak", -13.0, MechJuice::pitch_for(7, 41)}}},
        {"a named sample", [](GameAudio& a) { a.play("alarm", -3.0, 0.8); }, {{"alarm", -3.0, 0.8}}},
        {"a tiny pitch is held at 0.05",
         [](GameAudio& a) { a.play("tap", 0.0, 0.001); },
         {{"tap", 0.0, 0.0}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The first shot lands on this voice and the others on those after it, wrapping round at
        // VOICES.
        const int first = audio->next_voice();
        c.call(*audio);
        EXPECT_EQ(audio->next_voice(), (first + static_cast<int>(c.shots.size())) % GameAudio::VOICES);
        for (std::size_t i = 0; i < c.shots.size(); ++i)
        {
            const Shot& s = c.shots[i];
            SCOPED_TRACE(s.sample);
            const AudioPlayer& v = *audio->voice((first + static_cast<int>(i)) % GameAudio::VOICES);
            EXPECT_EQ(v.stream(), sample(s.sample));
            EXPECT_NEAR(v.volume_db(), s.db, 0.005);
            // Has to run once for each shot, in order: the node draws one number for every voice
            // it starts, and one draw too many or too few would put all later pitches out.
            const double r = replica.range_f(-GameAudio::JITTER, GameAudio::JITTER);
            EXPECT_NEAR(v.pitch(), std::max(0.05, s.pitch * (1.0 + r)), 1e-12);
            EXPECT_TRUE(v.is_playing());
        }
    }
    EXPECT_TRUE(errors.empty());
}

// A wrong name, level, pitch or material is logged and takes no voice, whereas the NaN speeds in
// the test above pass without an error line.
TEST_F(GameAudioTest, FaultyOneShotsPlayNothingAndSayWhyOnce)
{
    start();
    struct Case
    {
        const char* name;
        std::function<void(GameAudio&)> call;
        const char* line_begins;
    };
    const Case cases[] = {
        {"a name not in the library", [](GameAudio& a) { a.play("impact_sfot"); },
         "GameAudio.play('impact_sfot'): not a sound in SOUNDS."},
        {"a NaN level", [](GameAudio& a) { a.play("tap", NaN); },
         "GameAudio.play('tap'): the level or pitch"},
        {"an infinite level", [](GameAudio& a) { a.play("tap", -INF); },
         "GameAudio.play('tap'): the level or pitch"},
        {"a NaN pitch", [](GameAudio& a) { a.play("tap", 0.0, NaN); },
         "GameAudio.play('tap'): the level or pitch"},
        {"a material past concrete", [](GameAudio& a) { a.crunch(5.4, 3); }, "GameAudio.crunch: material 3"},
        {"a material below glass", [](GameAudio& a) { a.crunch(5.4, -1); }, "GameAudio.crunch: material -1"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Emptied for each case, so the single line counted below belongs to this call alone.
        errors.clear();
        const int first = audio->next_voice();
        c.call(*audio);
        EXPECT_EQ(audio->next_voice(), first);
        ASSERT_EQ(errors.size(), 1U);
        // Searching backwards from position 0 can match only at the very start, which makes this a
        // prefix test; the rest of the message is left free.
        EXPECT_EQ(errors[0].rfind(c.line_begins, 0), 0U) << errors[0];
        EXPECT_FALSE(audio->voice(first)->is_playing());
    }
}

TEST_F(GameAudioTest, VoicesTakeTurnsAndTheEleventhCutsOffTheFirst)
{
    start();
    for (int i = 0; i < GameAudio::VOICES; ++i)
    {
        audio->play("collapse");
    }
    EXPECT_EQ(audio->next_voice(), 0);
    // The turn has come back to voice 0, so this play replaces the collapse there, while voice 1
    // keeps its own.
    audio->play("tap");
    EXPECT_EQ(audio->next_voice(), 1);
    EXPECT_EQ(audio->voice(0)->stream(), sample("tap"));
    EXPECT_EQ(audio->voice(1)->stream(), sample("collapse"));
    // Taps alternate between their own two voices and share the node's stream.
    for (int i = 0; i < 4; ++i)
    {
        audio->tap();
    }
    // Skips the draws already spent: one for each of the VOICES collapses and one for the tap that
    // went through the shared voices.
    for (int i = 0; i < GameAudio::VOICES + 1; ++i)
    {
        replica.next();
    }
    for (int i = 0; i < 4; ++i)
    {
        const double r = replica.range_f(-GameAudio::TAP_JITTER, GameAudio::TAP_JITTER);
        // The last two taps overwrote the pitches of the first two on the same pair of voices, so
        // only these can still be read. The earlier draws are made just to keep the replica in
        // step.
        if (i >= 2)
        {
            EXPECT_NEAR(audio->tap_voice(i % 2)->pitch(), 1.0 + r, 1e-12) << i;
        }
    }
    EXPECT_NE(audio->tap_voice(0)->pitch(), audio->tap_voice(1)->pitch());
}

TEST_F(GameAudioTest, RideSetsTheBedsAndTheMusicFromTheSwingAndTheLean)
{
    start();
    HaulPendulum swing;
    const double weight = swing.mass * HaulPendulum::GRAVITY;
    swing.tension = 1.8 * weight;
    swing.phi = 0.0;
    swing.phi_rate = 0.0;
    swing.omega = 3.0 / swing.length; // 3 m/s at the ball
    ASSERT_NEAR(swing.speed(), 3.0, 1e-12);
    // The gains are 0.5333 for the cable, 0.16 for the whoosh and 0.3 / 0.6 = 0.5 for the groan.
    // On their bases of -12, -12 and -9 dB they come to about -17.46, -27.92 and -15.02.
    audio->ride(swing, 0.3, false);
    EXPECT_NEAR(loop(GameAudio::CABLE_BED).volume_db(), -12.0 + db(0.8 / 1.5), 1e-9);
    EXPECT_NEAR(loop(GameAudio::CABLE_BED).pitch(), 0.85 + 0.5 * 0.8 / 1.5, 1e-9);
    EXPECT_NEAR(loop(GameAudio::WHOOSH_BED).volume_db(), -12.0 + db(0.16), 1e-9);
    EXPECT_NEAR(loop(GameAudio::WHOOSH_BED).pitch(), 1.04, 1e-9);
    EXPECT_NEAR(loop(GameAudio::GROAN_BED).volume_db(), -9.0 + db(0.5), 1e-9);
    EXPECT_NEAR(loop(GameAudio::GROAN_BED).pitch(), 1.0, 1e-9);
    // Tension 0.5: a cross-fade in linear gain.
    EXPECT_NEAR(loop(GameAudio::MUSIC_CALM).volume_db(), -22.02, 0.005);
    // The tense layer's own base is -14.5, which half gain lowers to -20.52.
    EXPECT_NEAR(loop(GameAudio::MUSIC_TENSE).volume_db(), -20.52, 0.005);

    // Same swing and lean, but fallen: the groan and the calm layer drop to the floor and the
    // tense layer stands at its full level.
    audio->ride(swing, 0.3, true);
    EXPECT_EQ(loop(GameAudio::GROAN_BED).volume_db(), -80.0);
    EXPECT_EQ(loop(GameAudio::MUSIC_CALM).volume_db(), -80.0);
    EXPECT_NEAR(loop(GameAudio::MUSIC_TENSE).volume_db(), -14.5, 1e-12);

    // Readings that are no finite number count as 0.
    swing.tension = NaN;
    swing.omega = NaN;
    audio->ride(swing, NaN, false);
    EXPECT_EQ(loop(GameAudio::CABLE_BED).volume_db(), -80.0);
    EXPECT_EQ(loop(GameAudio::WHOOSH_BED).volume_db(), -80.0);
    EXPECT_EQ(loop(GameAudio::GROAN_BED).volume_db(), -80.0);
    EXPECT_NEAR(loop(GameAudio::MUSIC_CALM).volume_db(), -16.0, 1e-12);
    EXPECT_EQ(loop(GameAudio::MUSIC_TENSE).volume_db(), -80.0);
    swing.tension = 2.4 * weight;
    // A mass that counts as 0 leaves no resting weight to set against the tension, so the cable
    // sounds at its full -12 dB instead of falling silent.
    swing.mass = NaN;
    audio->ride(swing, 0.0, false);
    EXPECT_EQ(loop(GameAudio::CABLE_BED).volume_db(), -12.0);
    EXPECT_TRUE(errors.empty());
}

TEST_F(GameAudioTest, TheWinchStallSoundsOnceOnTheFirstFrameOfEachStallUnderAHeldLine)
{
    start();
    HaulPendulum swing;
    struct Frame
    {
        bool stalled;
        bool holding;
        bool sounds;
    };
    // The sound marks the frame on which stalled and holding first become true together. Staying
    // so is quiet, and letting go of the line during a stall arms it again, as frames 6 and 7
    // show, counted from 0.
    const Frame frames[] = {
        {false, true, false}, {true, true, true},    {true, true, false},  {true, true, false},
        {false, true, false}, {true, true, true},    {true, false, false}, {true, true, true},
        {true, false, false}, {false, false, false}, {true, true, true},
    };
    int i = 0;
    for (const Frame& f : frames)
    {
        SCOPED_TRACE(i++);
        swing.stalled = f.stalled;
        swing.holding = f.holding;
        // With no lean, no fall and no other call, a moved voice counter can only come from the
        // stall.
        const int before = audio->next_voice();
        audio->ride(swing, 0.0, false);
        EXPECT_EQ(audio->next_voice() != before, f.sounds);
        if (f.sounds)
        {
            EXPECT_EQ(audio->voice(before)->stream(), sample("winch_stall"));
            EXPECT_EQ(audio->voice(before)->volume_db(), -6.0);
        }
    }
}

TEST_F(GameAudioTest, HushStopsTheVoicesCalmsTheMusicSilencesTheBedsAndForgetsTheStall)
{
    start();
    HaulPendulum swing;
    swing.tension = 2.0 * swing.mass * HaulPendulum::GRAVITY;
    swing.omega = 1.0;
    swing.stalled = true;
    swing.holding = true;
    // This and the next two calls give the hush something to undo: a stall sound and the fall's
    // three shots on the voices, raised beds and music, and an engine at full throttle.
    audio->ride(swing, 0.5, false);
    audio->fell();
    audio->drive(1.0);
    audio->hush();
    // Lets the mixer run once after the hush before the voices are asked whether they still play.
    pull(*mixer, 512);
    for (int i = 0; i < GameAudio::VOICES; ++i)
    {
        EXPECT_FALSE(audio->voice(i)->is_playing()) << i;
    }
    EXPECT_EQ(loop(GameAudio::MUSIC_CALM).volume_db(), -16.0);
    EXPECT_EQ(loop(GameAudio::MUSIC_TENSE).volume_db(), -80.0);
    for (const GameAudio::Loop bed : {GameAudio::CABLE_BED, GameAudio::WHOOSH_BED, GameAudio::GROAN_BED})
    {
        EXPECT_EQ(loop(bed).volume_db(), -80.0) << bed;
    }
    // The loops keep running, at their levels.
    EXPECT_EQ(loop(GameAudio::ENGINE).volume_db(), -11.0);
    for (int w = 0; w < GameAudio::LOOP_COUNT; ++w)
    {
        EXPECT_TRUE(audio->loop_player(static_cast<GameAudio::Loop>(w))->is_playing()) << w;
    }
    // The stall that went on through the hush sounds again.
    const int before = audio->next_voice();
    // The swing is still stalled and held, so without the hush this would be a later frame of the
    // same stall and nothing would sound.
    audio->ride(swing, 0.5, false);
    EXPECT_EQ(audio->voice(before)->stream(), sample("winch_stall"));
}

TEST_F(GameAudioTest, ALibraryThatDoesNotLoadSaysSoOnceAndSilencesEveryOperation)
{
    struct Case
    {
        const char* name;
        const char* file;
        std::function<void(const fs::path&)> spoil;
        const char* line;
    };
    // The spoiled files separate the two messages: a file that is not there is missing, and
    // anything that is there but cannot be read as sound does not decode.
    const Case cases[] = {
        {"a removed sample", "engine.wav", [](const fs::path& p) { fs::remove(p); },
         "GameAudio: assets/audio/engine.wav is missing."},
        {"a corrupt music layer", "music_tense.ogg",
         [](const fs::path& p)
         { std::ofstream(p, std::ios::binary | std::ios::trunc) << "OggS but nothing more"; },
         "GameAudio: assets/audio/music_tense.ogg does not decode."},
        {"a WAV cut inside its header", "tap.wav", [](const fs::path& p) { fs::resize_file(p, 30); },
         "GameAudio: assets/audio/tap.wav does not decode."},
        {"a folder in a sample's place", "sting.wav",
         [](const fs::path& p)
         {
             fs::remove(p);
             fs::create_directory(p);
         },
         "GameAudio: assets/audio/sting.wav does not decode."},
        {"a pipe in a sample's place", "rumble.wav",
         [](const fs::path& p)
         {
             fs::remove(p);
             // Opening a pipe for reading normally waits until something opens it for writing, so
             // a loader that simply opened it would hang the test instead of failing it.
             ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0);
         },
         "GameAudio: assets/audio/rumble.wav does not decode."},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const fs::path dir = copy_library();
        c.spoil(dir / c.file);
        errors.clear();
        // A new mixer for each case, so nothing from the case before can be heard in the silence
        // check at the end.
        mixer = std::make_shared<AudioMixer>(48000);
        start();
        ASSERT_EQ(errors.size(), 1U);
        EXPECT_EQ(errors[0].rfind(c.line, 0), 0U) << errors[0];
        EXPECT_NE(errors[0].find("run build/<preset>/tools/make_audio from the repository's root"),
                  std::string::npos)
            << errors[0];
        EXPECT_FALSE(audio->loaded());
        HaulPendulum swing;
        swing.stalled = true;
        swing.holding = true;
        // From here to hush() every call must do nothing and log nothing. That includes the
        // unknown name and material 7, which a loaded node would report, so the count of errors
        // stays at the one line from loading.
        audio->play("tap");
        audio->play("nonsense");
        audio->tap();
        audio->hit(9.0);
        audio->crunch(5.4, 7);
        audio->crunch(5.4, GameAudio::MATERIAL_CONCRETE);
        audio->ride(swing, 0.5, false);
        audio->drive(1.0);
        audio->fell();
        audio->creak(3);
        audio->broke(true);
        audio->slab_landed();
        audio->escaped();
        audio->hush();
        EXPECT_EQ(errors.size(), 1U);
        // No players exist after a failed load, so code that asks for one has to expect null.
        EXPECT_EQ(audio->voice(0), nullptr);
        EXPECT_EQ(audio->tap_voice(0), nullptr);
        EXPECT_EQ(audio->loop_player(GameAudio::ENGINE), nullptr);
        EXPECT_EQ(peak(pull(*mixer, 4800)), 0.0);
    }
}

// [SECTION] The mix heard offline

TEST_F(GameAudioTest, EachPlayerSoundsOnItsBusAndMutingTheBusSilencesIt)
{
    start();
    struct Case
    {
        const char* bus;
        std::function<void(GameAudio&)> sound;
    };
    // The Music row has nothing to trigger, because the calm layer has been playing since start().
    const Case cases[] = {
        {"SFX", [](GameAudio& a) { a.drive(1.0); }},
        {"SFX", [](GameAudio& a) { a.play("impact_hard"); }},
        {"Music", [](GameAudio&) {}},
        {"UI", [](GameAudio& a) { a.tap(); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.bus);
        for (const char* bus : {"Music", "SFX", "UI"})
        {
            // This also opens the case's own bus again, which an earlier case may have left muted.
            mixer->set_bus_mute(mixer->bus_index(bus), std::string(bus) != c.bus);
        }
        // Levels ramp across one block: let the change settle before listening.
        pull(*mixer, AudioMixer::BLOCK_FRAMES);
        c.sound(*audio);
        EXPECT_GT(peak(pull(*mixer, 2048)), 0.003);
        mixer->set_bus_mute(mixer->bus_index(c.bus), true);
        pull(*mixer, AudioMixer::BLOCK_FRAMES);
        // Triggered a second time, so that the silence comes from the mute and not from a short
        // sound having run out.
        c.sound(*audio);
        EXPECT_EQ(peak(pull(*mixer, 2048)), 0.0);
    }
    for (const char* bus : {"Music", "SFX", "UI"})
    {
        mixer->set_bus_mute(mixer->bus_index(bus), false);
    }
    // Only bus 0 is muted now. Silence while the three others are open shows that they all run
    // through it.
    mixer->set_bus_mute(0, true);
    pull(*mixer, AudioMixer::BLOCK_FRAMES);
    audio->tap();
    audio->fell();
    EXPECT_EQ(peak(pull(*mixer, 2048)), 0.0);
}

TEST_F(GameAudioTest, TheTwoMusicLayersRunInStep)
{
    start();
    const AudioPlayer& calm = loop(GameAudio::MUSIC_CALM);
    const AudioPlayer& tense = loop(GameAudio::MUSIC_TENSE);
    // Layers of different lengths would part at the first loop, so this is settled before any
    // positions are compared.
    ASSERT_EQ(calm.stream().frames(), tense.stream().frames());
    for (int block = 0; block < 40; ++block)
    {
        // The changing size puts the block edges in different places each time. The 40 blocks add
        // up to 220860 frames, about 4.6 seconds at 48000 Hz.
        pull(*mixer, 4800 + 37 * block);
        ASSERT_EQ(calm.position_s(), tense.position_s()) << block;
    }
    // Two players standing still at 0 would pass the comparison as well, so this makes sure that
    // they moved.
    EXPECT_GT(calm.position_s(), 1.0);
    // Past a whole loop too.
    pull(*mixer, static_cast<int>(calm.stream().length_s() * 48000.0));
    EXPECT_EQ(calm.position_s(), tense.position_s());
    EXPECT_TRUE(calm.is_playing());
    EXPECT_TRUE(tense.is_playing());
}

} // namespace
} // namespace razebrook

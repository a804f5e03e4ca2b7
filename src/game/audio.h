// The game's one sound node: a fixed library of samples, ten effect voices and two tap voices, the crane's
// engine loop, a room tone, three beds that ride the swing and two music layers cross-faded by the lean.
// It only reads what it is given; when any sample fails to load the whole node stays silent.
#pragma once

#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_player.h"
#include "engine/audio/audio_stream.h"
#include "engine/tree/node.h"
#include "sim/haul_pendulum.h"
#include "sim/rng.h"
#include "sim/tuning.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace razebrook
{

class GameAudio : public Node
{
  public:
    enum Kind
    {
        ONE_SHOT,
        LOOP,
        LIBRARY_ONLY, // kept in the library; no event of the game plays it
    };
    struct Sound
    {
        std::string_view name;
        std::string_view file;
        Kind kind = ONE_SHOT;
    };

    static constexpr std::string_view DIR = "assets/audio/";
    static constexpr std::array<Sound, 23> SOUNDS = {{
        {"impact_soft", "impact_soft.wav", ONE_SHOT},
        {"impact_hard", "impact_hard.wav", ONE_SHOT},
        {"column_fail", "column_fail.wav", ONE_SHOT},
        {"slab_land", "slab_land.wav", ONE_SHOT},
        {"collapse", "collapse.wav", ONE_SHOT},
        {"alarm", "alarm.wav", LIBRARY_ONLY},
        {"escaped", "escaped.wav", ONE_SHOT},
        {"crushed", "crushed.wav", LIBRARY_ONLY},
        {"engine", "engine.wav", LOOP},
        {"room_tone", "room_tone.wav", LOOP},
        {"creak", "creak.wav", ONE_SHOT},
        {"music_calm", "music_calm.ogg", LOOP},
        {"music_tense", "music_tense.ogg", LOOP},
        {"tap", "tap.wav", ONE_SHOT},
        {"cable_creak", "cable_creak.wav", LOOP},
        {"whoosh", "whoosh.wav", LOOP},
        {"lean_groan", "lean_groan.wav", LOOP},
        {"crunch_glass", "crunch_glass.wav", ONE_SHOT},
        {"crunch_brick", "crunch_brick.wav", ONE_SHOT},
        {"crunch_concrete", "crunch_concrete.wav", ONE_SHOT},
        {"rumble", "rumble.wav", ONE_SHOT},
        {"winch_stall", "winch_stall.wav", ONE_SHOT},
        {"sting", "sting.wav", ONE_SHOT},
    }};
    static constexpr std::array<std::string_view, 4> BUSES = {"Master", "Music", "SFX", "UI"};
    // Told to the developer whenever the library does not load: the samples are made here, not fetched.
    static constexpr const char* ADVICE =
        "The sound library is generated and kept with the project, not "
        "fetched: run build/<preset>/tools/make_audio from the repository's "
        "root.";

    static constexpr int VOICES = 10;
    static constexpr int TAP_VOICES = 2;
    static constexpr std::int64_t SEED = 20260914;
    static constexpr double JITTER = 0.1;
    static constexpr double TAP_JITTER = 0.04;
    static constexpr int MATERIAL_GLASS = 0;
    static constexpr int MATERIAL_BLOCK = 1;
    static constexpr int MATERIAL_CONCRETE = 2;
    // Per material, the weights of the glass, brick and concrete crunch layers.
    static constexpr std::array<std::array<double, 3>, 3> CRUNCH_WEIGHTS = {{
        {1.0, 0.2, 0.0},
        {0.15, 1.0, 0.35},
        {0.0, 0.3, 1.0},
    }};
    // The standard ball at 5.4 m/s, the speed the game's feedback counts as a full blow, J.
    static constexpr double CRUNCH_FULL_ENERGY = 0.5 * HaulPendulum::BALL_MASS * 5.4 * 5.4;
    static constexpr double CRUNCH_TRIM_DB = -3.5;
    static constexpr double CABLE_FULL_LOAD = 2.5; // ball weights
    static constexpr double WHOOSH_FROM = 1.0;     // m/s
    static constexpr double WHOOSH_FULL = 6.0;     // m/s
    static constexpr double LEAN_TENSE = 0.6;      // lean share
    static constexpr double BED_CABLE_DB = -12.0;
    static constexpr double BED_WHOOSH_DB = -12.0;
    static constexpr double BED_GROAN_DB = -9.0;
    static constexpr double ENGINE_IDLE_PITCH = 0.72;
    static constexpr double ENGINE_FULL_PITCH = 1.28;
    static constexpr double ENGINE_IDLE_DB = -17.0;
    static constexpr double ENGINE_THROTTLE_DB = 6.0;
    static constexpr double ENGINE_LOAD_DB = -14.0;
    static constexpr double ROOM_TONE_DB = -26.0;
    static constexpr double MUSIC_CALM_DB = -16.0;
    static constexpr double MUSIC_TENSE_DB = -14.5;
    static constexpr double SILENT_DB = -80.0;
    static constexpr double SILENT_AMOUNT = 0.0001;
    static constexpr double LAYER_FLOOR = 0.02; // a crack or crunch layer at or under this gain is not played
    static constexpr double HIT_MIN_SPEED = Tuning::HIT_MIN_SPEED;
    static constexpr double HIT_FULL_SPEED = Tuning::HIT_FULL_SPEED;
    static constexpr std::int64_t CREAK_SEED = 41;

    // The looping players, for `loop_player`.
    enum Loop
    {
        ENGINE,
        ROOM_TONE,
        MUSIC_CALM,
        MUSIC_TENSE,
        CABLE_BED,
        WHOOSH_BED,
        GROAN_BED,
        LOOP_COUNT,
    };

    struct HitMix
    {
        double crack = 0.0;
        double knock = 0.0;
        double pitch = 1.0;
    };
    struct ImpactMix
    {
        double glass = 0.0;
        double brick = 0.0;
        double concrete = 0.0;
        double pitch = 1.0;
    };
    struct BedMix
    {
        double gain = 0.0;
        double pitch = 1.0;
    };

    // The game passes `AudioServer::mixer()`; tests pass a private mixer and pull it offline.
    explicit GameAudio(std::shared_ptr<AudioMixer> mixer, std::string name = "Audio");
    ~GameAudio() override;

    // Loads every sample and builds the players; false (one error line, no players) when a sample is
    // missing or does not decode.
    bool load_library();
    // The index of a WAV stream's last frame at its own rate.
    [[nodiscard]] static std::int64_t last_frame(const AudioStream& wav);

    // A one-shot on the next effect voice; level in dB, pitch a factor, jittered by up to JITTER.
    void play(std::string_view name, double volume_db = 0.0, double pitch = 1.0);
    // The interface click on the next tap voice.
    void tap();
    // The knock of every blow and, for a hard one, the crack; speed in m/s on the hit scale.
    void hit(double speed);
    // The material's crunch layers for the ball's speed at the blow, m/s.
    void crunch(double speed, int material);
    // Once per play frame: the beds, the winch stall and the music's tension.
    void ride(const HaulPendulum& swing, double lean_share, bool fallen);
    // The engine's pitch and level for a throttle (its absolute value, clamped to 0..1).
    void drive(double throttle);
    void fell();
    void creak(std::int64_t index);
    void broke(bool is_column);
    void slab_landed();
    void escaped();
    // Stops the effect voices, calms the music and silences the beds; the loops keep running.
    void hush();

    // Pure mixes: linear gains 0..1 and a pitch. Inputs that are no finite number count as 0.
    [[nodiscard]] static HitMix hit_mix(double speed);
    [[nodiscard]] static ImpactMix impact_mix(double energy, int material);
    [[nodiscard]] static BedMix cable_mix(double tension, double mass);
    [[nodiscard]] static BedMix whoosh_mix(double speed);
    [[nodiscard]] static BedMix groan_mix(double lean_share, bool fallen);
    [[nodiscard]] static double tension_for(double lean_share, bool fallen);
    // A part's level at an amount: SILENT_DB at or under SILENT_AMOUNT, else base + 20 log10(amount).
    [[nodiscard]] static double level_db(double base_db, double amount);

    // Readings for the game's checks and the tests: nullptr until the library has loaded.
    [[nodiscard]] bool loaded() const { return _loaded; }
    [[nodiscard]] const AudioPlayer* voice(int index) const;
    [[nodiscard]] const AudioPlayer* tap_voice(int index) const;
    [[nodiscard]] const AudioPlayer* loop_player(Loop which) const;
    [[nodiscard]] int next_voice() const { return _next_voice; }
    [[nodiscard]] const AudioStream* sample(std::string_view name) const;
    [[nodiscard]] const std::shared_ptr<AudioMixer>& mixer() const { return _mixer; }

  protected:
    void on_ready() override;

  private:
    struct Players;

    // A looping copy: an Ogg stream loops whole, a WAV from frame 0 through its last real frame.
    [[nodiscard]] static AudioStream looping(const Sound& sound, const AudioStream& stream);
    void set_tension(double tension);
    void set_bed(AudioPlayer& bed, double base_db, const BedMix& mix);

    std::shared_ptr<AudioMixer> _mixer;
    std::map<std::string, AudioStream, std::less<>> _streams;
    std::unique_ptr<Players> _players;
    int _next_voice = 0;
    int _next_tap = 0;
    bool _was_stalled = false;
    SimRng _rng{SEED};
    bool _loaded = false;
};

} // namespace razebrook

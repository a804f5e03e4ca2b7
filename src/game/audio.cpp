// The sound node: loading the library, one-shots with jitter, the pure mixes and the per-frame ride.
#include "game/audio.h"

#include "engine/audio/decibels.h"
#include "engine/platform/files.h"
#include "engine/platform/log.h"
#include "sim/mechanics/mech_juice.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <span>

namespace razebrook
{

namespace
{

// Far above any sample of the library; a file this large is not one of ours.
constexpr std::size_t SAMPLE_CAP_BYTES = std::size_t{32} << 20U;

// std::clamp passes NaN straight through, so the mixes filter their inputs with this first.
// Infinity becomes 0 as well, not full strength.
double finite_or_zero(double v) { return std::isfinite(v) ? v : 0.0; }

// Case-sensitive, and it decides how looping() picks the loop's range.
bool is_ogg(std::string_view file) { return file.ends_with(".ogg"); }

} // namespace

// The player pools, built as a whole by load_library and left null when loading fails. voices and
// taps are reused in rotation, while loops is indexed by the Loop value, so its order must match
// that enum.
struct GameAudio::Players
{
    std::vector<AudioPlayer> voices;
    std::vector<AudioPlayer> taps;
    std::vector<AudioPlayer> loops; // by Loop
};

GameAudio::GameAudio(std::shared_ptr<AudioMixer> mixer, std::string name)
    : Node(std::move(name)), _mixer(std::move(mixer))
{
}

// Defaulted here, where Players is complete, because a unique_ptr cannot destroy a type that is
// only declared.
GameAudio::~GameAudio() = default;

void GameAudio::on_ready()
{
    // The fixed seed makes the pitch jitter repeat for the same sequence of sounds.
    _rng = SimRng(SEED);
    if (!load_library())
    {
        return;
    }
    // One batch, so the two music layers share their first sample and stay in step loop after loop.
    Players& p = *_players;
    AudioPlayer::play_together({&p.loops[ENGINE], &p.loops[ROOM_TONE], &p.loops[MUSIC_CALM],
                                &p.loops[MUSIC_TENSE], &p.loops[CABLE_BED], &p.loops[WHOOSH_BED],
                                &p.loops[GROAN_BED]});
}

// Clears the old state first and sets _loaded only at the end, so a failed load leaves no players
// and no samples. The playing methods test _loaded and then do nothing. The loops are built here
// but started by on_ready.
bool GameAudio::load_library()
{
    _loaded = false;
    _players.reset();
    _streams.clear();
    _was_stalled = false;
    if (!_mixer)
    {
        Log::error("GameAudio: there is no mixer, so the game runs silent.");
        return false;
    }
    // The project's layout beside the master; the root sets their levels from the settings.
    for (std::size_t i = 1; i < BUSES.size(); ++i)
    {
        _mixer->add_bus(std::string(BUSES[i]));
    }
    for (const Sound& s : SOUNDS)
    {
        const std::string path = std::string(DIR) + std::string(s.file);
        const TextRead read = Files::read_text(path, SAMPLE_CAP_BYTES);
        if (read.status == FileStatus::MISSING)
        {
            Log::error(format_text("GameAudio: %s is missing. %s", path.c_str(), ADVICE));
            // Samples read before the missing one are dropped too, so the library is either whole
            // or empty.
            _streams.clear();
            return false;
        }
        AudioStream stream;
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(read.text.data());
        if (!read.ok() || AudioStream::decode(std::span(bytes, read.text.size()), stream) != AudioStatus::OK)
        {
            Log::error(format_text("GameAudio: %s does not decode. %s", path.c_str(), ADVICE));
            _streams.clear();
            return false;
        }
        _streams.emplace(std::string(s.name), std::move(stream));
    }
    auto players = std::make_unique<Players>();
    auto make = [this](const std::string& bus, const AudioStream* stream, double db)
    {
        AudioPlayer p(_mixer);
        p.set_bus(bus);
        // SFX voices are made without a stream because play() gives them one each time; taps and
        // loops get theirs now.
        if (stream != nullptr)
        {
            p.set_stream(*stream);
        }
        p.set_volume_db(db);
        return p;
    };
    for (int i = 0; i < VOICES; ++i)
    {
        players->voices.push_back(make("SFX", nullptr, 0.0));
    }
    for (int i = 0; i < TAP_VOICES; ++i)
    {
        players->taps.push_back(make("UI", sample("tap"), 0.0));
    }
    struct LoopSetup
    {
        std::string_view sample;
        std::string_view bus;
        double db;
    };
    // By Loop; the tense layer and the beds start silent.
    static constexpr std::array<LoopSetup, LOOP_COUNT> LOOPS = {{
        {"engine", "SFX", ENGINE_LOAD_DB},
        {"room_tone", "SFX", ROOM_TONE_DB},
        {"music_calm", "Music", MUSIC_CALM_DB},
        {"music_tense", "Music", SILENT_DB},
        {"cable_creak", "SFX", SILENT_DB},
        {"whoosh", "SFX", SILENT_DB},
        {"lean_groan", "SFX", SILENT_DB},
    }};
    for (const LoopSetup& l : LOOPS)
    {
        // A loop's sample must also be listed in SOUNDS, since both this iterator and the sample
        // pointer are dereferenced below.
        const auto sound =
            std::find_if(SOUNDS.begin(), SOUNDS.end(), [&l](const Sound& s) { return s.name == l.sample; });
        const AudioStream stream = looping(*sound, *sample(l.sample));
        players->loops.push_back(make(std::string(l.bus), &stream, l.db));
    }
    // Must come before set_tension, which reaches the loops through _players.
    _players = std::move(players);
    _next_voice = 0;
    _next_tap = 0;
    _loaded = true;
    set_tension(0.0);
    return true;
}

std::int64_t GameAudio::last_frame(const AudioStream& wav)
{
    // At the stream's own rate: the loop end is exclusive, so the loop runs through this frame.
    return std::llround(wav.length_s() * static_cast<double>(wav.sample_rate())) - 1;
}

AudioStream GameAudio::looping(const Sound& sound, const AudioStream& stream)
{
    if (is_ogg(sound.file))
    {
        return stream.looped();
    }
    // The end is exclusive, hence the + 1: half a second at 44100 Hz has last frame 22049 and
    // loops over 0 to 22050.
    return stream.looped(0, last_frame(stream) + 1);
}

// Plays a one-shot on the next voice in rotation, with random pitch jitter on top of the given
// pitch. An unknown name is logged and uses up no random number; a rejected level or pitch has
// already drawn one.
void GameAudio::play(std::string_view name, double volume_db, double pitch)
{
    if (!_loaded)
    {
        return;
    }
    const AudioStream* stream = sample(name);
    if (stream == nullptr)
    {
        Log::error(format_text("GameAudio.play('%.*s'): not a sound in SOUNDS. A typo here is silence, which "
                               "nothing reports.",
                               static_cast<int>(name.size()), name.data()));
        return;
    }
    const double r = _rng.range_f(-JITTER, JITTER);
    // The floor keeps a zero or negative pitch playable. It also turns a NaN pitch into 0.05,
    // because 0.05 < NaN is false, which is why the check below tests pitch itself as well as the
    // product.
    const double jittered = std::max(0.05, pitch * (1.0 + r));
    // A level whose gain overflows (1e308 dB) counts as no number too.
    if (!std::isfinite(volume_db) || !std::isfinite(pitch) || !std::isfinite(db_to_linear(volume_db)) ||
        !std::isfinite(jittered))
    {
        Log::error(
            format_text("GameAudio.play('%.*s'): the level or pitch is no finite number, so nothing plays.",
                        static_cast<int>(name.size()), name.data()));
        return;
    }
    AudioPlayer& v = _players->voices[static_cast<std::size_t>(_next_voice)];
    // The next voice is taken even if it is still sounding, so when more than VOICES sounds
    // overlap, the one started longest ago gives way.
    _next_voice = (_next_voice + 1) % VOICES;
    v.set_stream(*stream);
    v.set_volume_db(volume_db);
    v.set_pitch(jittered);
    v.play();
}

// Taps have their own pool with the stream already set, so interface clicks do not use up the
// voices of play(), and hush() does not stop them.
void GameAudio::tap()
{
    if (!_loaded)
    {
        return;
    }
    AudioPlayer& v = _players->taps[static_cast<std::size_t>(_next_tap)];
    _next_tap = (_next_tap + 1) % TAP_VOICES;
    v.set_pitch(1.0 + _rng.range_f(-TAP_JITTER, TAP_JITTER));
    v.play();
}

GameAudio::HitMix GameAudio::hit_mix(double speed)
{
    // The lower bound on the divisor guards against the two speeds being set equal.
    const double t = std::clamp(
        (finite_or_zero(speed) - HIT_MIN_SPEED) / std::max(0.001, HIT_FULL_SPEED - HIT_MIN_SPEED), 0.0, 1.0);
    const double w = t * t;
    // Halfway between the two speeds t = 0.5 and w = 0.25, so the three values are 0.25, 0.6625
    // and 0.975. Squaring keeps light hits soft.
    return HitMix{w, 0.55 + 0.45 * w, 0.92 + 0.22 * w};
}

// Plays one or two layers, each on its own voice and with its own jitter. Linear gains become
// decibels here: 0.25 is about -12 dB.
void GameAudio::hit(double speed)
{
    if (!_loaded)
    {
        return;
    }
    const HitMix m = hit_mix(speed);
    play("impact_soft", 20.0 * std::log10(std::max(0.001, m.knock)), m.pitch);
    // Skips a layer too faint to matter, which saves a voice and keeps a zero gain out of log10.
    if (m.crack > LAYER_FLOOR)
    {
        play("impact_hard", 20.0 * std::log10(m.crack), m.pitch);
    }
}

GameAudio::ImpactMix GameAudio::impact_mix(double energy, int material)
{
    const double x = std::clamp(finite_or_zero(energy) / CRUNCH_FULL_ENERGY, 0.0, 1.0);
    ImpactMix m;
    m.pitch = 0.9 + 0.2 * x;
    // Checked before the material is used as an index. Outside the range only the pitch is set and
    // the gains keep their defaults.
    if (material < MATERIAL_GLASS || material > MATERIAL_CONCRETE)
    {
        return m;
    }
    const std::array<double, 3>& w = CRUNCH_WEIGHTS[static_cast<std::size_t>(material)];
    m.glass = w[0] * x;
    m.brick = w[1] * x;
    m.concrete = w[2] * x;
    return m;
}

void GameAudio::crunch(double speed, int material)
{
    // Tested before the material, so a silent game does not log bad materials either.
    if (!_loaded)
    {
        return;
    }
    if (material < MATERIAL_GLASS || material > MATERIAL_CONCRETE)
    {
        Log::error(
            format_text("GameAudio.crunch: material %d is none of glass, block or concrete, so nothing "
                        "plays.",
                        material));
        return;
    }
    const double v = finite_or_zero(speed);
    // The standard ball's energy, whatever ball is fitted: the crunch tells the blow's speed.
    const ImpactMix m = impact_mix(0.5 * HaulPendulum::BALL_MASS * v * v, material);
    const std::array<std::pair<std::string_view, double>, 3> layers = {{
        {"crunch_glass", m.glass},
        {"crunch_brick", m.brick},
        {"crunch_concrete", m.concrete},
    }};
    for (const auto& [name, gain] : layers)
    {
        if (gain > LAYER_FLOOR)
        {
            play(name, 20.0 * std::log10(gain) + CRUNCH_TRIM_DB, m.pitch);
        }
    }
}

GameAudio::BedMix GameAudio::cable_mix(double tension, double mass)
{
    // Load is tension over the ball's weight, so a ball hanging still gives 1 and no creak. The
    // lower bound of 1 avoids dividing by a zero mass.
    const double load = finite_or_zero(tension) / std::max(1.0, finite_or_zero(mass) * HaulPendulum::GRAVITY);
    const double gain = std::clamp((load - 1.0) / (CABLE_FULL_LOAD - 1.0), 0.0, 1.0);
    // Halfway from load 1 to CABLE_FULL_LOAD the gain is 0.5 and the pitch 0.85 + 0.25 = 1.1.
    return BedMix{gain, 0.85 + 0.5 * gain};
}

GameAudio::BedMix GameAudio::whoosh_mix(double speed)
{
    const double t =
        std::clamp((finite_or_zero(speed) - WHOOSH_FROM) / (WHOOSH_FULL - WHOOSH_FROM), 0.0, 1.0);
    // The gain is squared while the pitch rises evenly: t = 0.5 gives gain 0.25 and pitch 1.1.
    return BedMix{t * t, 0.8 + 0.6 * t};
}

GameAudio::BedMix GameAudio::groan_mix(double lean_share, bool fallen)
{
    // After the fall the groan stops, whereas tension_for goes to full. Before it, both follow the
    // same ramp up to LEAN_TENSE.
    if (fallen)
    {
        return BedMix{0.0, 1.0};
    }
    const double t = std::clamp(finite_or_zero(lean_share) / LEAN_TENSE, 0.0, 1.0);
    return BedMix{t, 0.9 + 0.2 * t};
}

double GameAudio::tension_for(double lean_share, bool fallen)
{
    return fallen ? 1.0 : std::clamp(finite_or_zero(lean_share) / LEAN_TENSE, 0.0, 1.0);
}

double GameAudio::level_db(double base_db, double amount)
{
    // NaN fails the comparison below as well, and reads as silence.
    if (!(amount > SILENT_AMOUNT))
    {
        return SILENT_DB;
    }
    // An amount of 1 leaves the base level, and 0.5 lowers it by about 6 dB.
    return base_db + 20.0 * std::log10(amount);
}

void GameAudio::set_bed(AudioPlayer& bed, double base_db, const BedMix& mix)
{
    bed.set_volume_db(level_db(base_db, mix.gain));
    bed.set_pitch(mix.pitch);
}

// Crossfades the music by volume alone, so both layers keep running in step. At 0.5 each sits
// about 6 dB under its own base level. It needs _players, so callers check _loaded or have just
// built them.
void GameAudio::set_tension(double tension)
{
    std::vector<AudioPlayer>& loops = _players->loops;
    loops[MUSIC_CALM].set_volume_db(level_db(MUSIC_CALM_DB, 1.0 - tension));
    loops[MUSIC_TENSE].set_volume_db(level_db(MUSIC_TENSE_DB, tension));
}

void GameAudio::ride(const HaulPendulum& swing, double lean_share, bool fallen)
{
    if (!_loaded)
    {
        return;
    }
    std::vector<AudioPlayer>& loops = _players->loops;
    set_bed(loops[CABLE_BED], BED_CABLE_DB, cable_mix(swing.tension, swing.mass));
    set_bed(loops[WHOOSH_BED], BED_WHOOSH_DB, whoosh_mix(swing.speed()));
    set_bed(loops[GROAN_BED], BED_GROAN_DB, groan_mix(lean_share, fallen));
    // One shot on a stall's first frame under a held line.
    const bool stalled = swing.stalled && swing.holding;
    // Sounds on the change only. Letting go and holding again during the same stall counts as a
    // new start and plays it once more.
    if (stalled && !_was_stalled)
    {
        play("winch_stall", -6.0);
    }
    _was_stalled = stalled;
    set_tension(tension_for(lean_share, fallen));
}

void GameAudio::drive(double throttle)
{
    if (!_loaded)
    {
        return;
    }
    // The absolute value makes reverse sound like forward, and a throttle that is not finite reads
    // as idle.
    const double t = std::clamp(std::abs(finite_or_zero(throttle)), 0.0, 1.0);
    AudioPlayer& engine = _players->loops[ENGINE];
    engine.set_pitch(ENGINE_IDLE_PITCH + (ENGINE_FULL_PITCH - ENGINE_IDLE_PITCH) * t);
    engine.set_volume_db(ENGINE_IDLE_DB + ENGINE_THROTTLE_DB * t);
}

// Three sounds at once take three voices. Like the other event methods below, it leaves the
// _loaded test to play().
void GameAudio::fell()
{
    play("collapse", -4.0);
    play("rumble", -8.0);
    play("sting", -12.0);
}

// play() adds its own jitter on top of the pitch derived from the index.
void GameAudio::creak(std::int64_t index) { play("creak", -13.0, MechJuice::pitch_for(index, CREAK_SEED)); }

void GameAudio::broke(bool is_column)
{
    if (is_column)
    {
        play("column_fail", 0.0, 1.0);
    }
    else
    {
        // The same sample stands for other parts, quieter and 1.35 times higher than for a column.
        play("column_fail", -7.0, 1.35);
    }
}

void GameAudio::slab_landed() { play("slab_land", -2.0); }

void GameAudio::escaped() { play("escaped", 0.0); }

// Stops the one-shots but only turns down the beds, which keep running so ride() can raise them
// again. The engine and room tone keep their levels.
void GameAudio::hush()
{
    if (!_loaded)
    {
        return;
    }
    for (AudioPlayer& v : _players->voices)
    {
        v.stop();
    }
    set_tension(0.0);
    std::vector<AudioPlayer>& loops = _players->loops;
    for (const Loop bed : {CABLE_BED, WHOOSH_BED, GROAN_BED})
    {
        loops[bed].set_volume_db(SILENT_DB);
    }
    // A stall still going on when ride() is next called will sound as a new one.
    _was_stalled = false;
}

// Null before a successful load or for an index out of range. The pointer does not outlive the
// next load_library, which discards the players.
const AudioPlayer* GameAudio::voice(int index) const
{
    return _players && index >= 0 && index < VOICES ? &_players->voices[static_cast<std::size_t>(index)]
                                                    : nullptr;
}

const AudioPlayer* GameAudio::tap_voice(int index) const
{
    return _players && index >= 0 && index < TAP_VOICES ? &_players->taps[static_cast<std::size_t>(index)]
                                                        : nullptr;
}

const AudioPlayer* GameAudio::loop_player(Loop which) const
{
    return _players && which >= 0 && which < LOOP_COUNT ? &_players->loops[static_cast<std::size_t>(which)]
                                                        : nullptr;
}

// Returns a pointer into _streams, good until load_library clears them, or null for an unknown
// name.
const AudioStream* GameAudio::sample(std::string_view name) const
{
    const auto it = _streams.find(name);
    return it == _streams.end() ? nullptr : &it->second;
}

} // namespace razebrook

// Game-side player state mirrored into mixer commands.
#include "engine/audio/audio_player.h"

#include "engine/audio/decibels.h"
#include "engine/platform/log.h"

#include <algorithm>
#include <cmath>

namespace razebrook
{

// Keeps a player's stream, bus, level and pitch on the game side and mirrors changes as commands
// to one mixer voice, taken at construction and given back on release. Without a valid voice the
// commands are dropped, though stream, level and pitch are still remembered. Queries weigh what
// was last asked against what the audio side reports. A move hands the voice over and sets the
// source's index to -1, so it is given back once.
AudioPlayer::AudioPlayer(std::shared_ptr<AudioMixer> mixer) : _mixer(std::move(mixer))
{
    if (_mixer)
    {
        _voice = _mixer->acquire_voice();
    }
}

AudioPlayer::~AudioPlayer() { release(); }

AudioPlayer::AudioPlayer(AudioPlayer&& other) noexcept
    : _mixer(std::move(other._mixer)), _voice(other._voice), _stream(std::move(other._stream)),
      _bus(std::move(other._bus)), _volume_db(other._volume_db), _pitch(other._pitch),
      _playing_intent(other._playing_intent), _last_serial(other._last_serial)
{
    other._voice = -1;
}

AudioPlayer& AudioPlayer::operator=(AudioPlayer&& other) noexcept
{
    if (this != &other)
    {
        // Must come before the mixer is replaced, because the old voice belongs to the old mixer.
        release();
        _mixer = std::move(other._mixer);
        _voice = other._voice;
        _stream = std::move(other._stream);
        _bus = std::move(other._bus);
        _volume_db = other._volume_db;
        _pitch = other._pitch;
        _playing_intent = other._playing_intent;
        _last_serial = other._last_serial;
        other._voice = -1;
    }
    return *this;
}

void AudioPlayer::release()
{
    if (_mixer && _voice >= 0)
    {
        _mixer->release_voice(_voice);
    }
    // Makes a second release do nothing.
    _voice = -1;
}

void AudioPlayer::send_to_voice(AudioCommand c)
{
    if (!is_valid())
    {
        return;
    }
    c.target = _voice;
    // The serial is kept so is_playing can tell whether the audio side has caught up with this
    // command.
    _last_serial = _mixer->send(std::move(c));
}

void AudioPlayer::set_stream(AudioStream stream)
{
    _stream = std::move(stream);
    // Matches the mixer, where a new stream stops the voice.
    _playing_intent = false;
    send_to_voice({.type = AudioCommand::Type::VOICE_STREAM, .stream = _stream});
}

void AudioPlayer::set_bus(const std::string& name)
{
    if (!_mixer)
    {
        return;
    }
    int bus = _mixer->bus_index(name);
    if (bus < 0)
    {
        Log::error(
            format_text("AudioPlayer: there is no bus %s; the player plays on the master.", name.c_str()));
        // Index 0 is the master, which the mixer creates itself.
        bus = 0;
    }
    _bus = _mixer->bus_name(bus);
    send_to_voice({.type = AudioCommand::Type::VOICE_BUS, .other = bus});
}

void AudioPlayer::set_volume_db(double db)
{
    // A NaN or infinite level (or one so high its gain overflows) would poison the voice's gain and every
    // later ramp from it.
    if (!std::isfinite(db) || !std::isfinite(db_to_linear(db)))
    {
        Log::error(format_text("AudioPlayer: a level of %g dB gives no finite gain; the player keeps %g dB.",
                               db, _volume_db));
        return;
    }
    _volume_db = db;
    send_to_voice({.type = AudioCommand::Type::VOICE_VOLUME, .value = db});
}

void AudioPlayer::set_pitch(double pitch)
{
    // NaN would pass through std::max, so values that are not finite become 1.0 first; a pitch of
    // -2 becomes 0.01.
    _pitch = std::isfinite(pitch) ? std::max(pitch, 0.01) : 1.0;
    send_to_voice({.type = AudioCommand::Type::VOICE_PITCH, .value = _pitch});
}

void AudioPlayer::play(double from_s)
{
    if (!is_valid())
    {
        return;
    }
    // An empty stream will not play on the audio side either, so the intent agrees with the later
    // report.
    _playing_intent = !_stream.is_empty();
    // Seconds become stream frames, not mixer frames: 1.5 s at 44100 Hz is frame 66150. A negative
    // start counts as 0.
    send_to_voice(
        {.type = AudioCommand::Type::VOICE_PLAY,
         .frame = std::llround(std::max(from_s, 0.0) * static_cast<double>(_stream.sample_rate()))});
}

void AudioPlayer::stop()
{
    _playing_intent = false;
    send_to_voice({.type = AudioCommand::Type::VOICE_STOP});
}

bool AudioPlayer::is_playing() const
{
    if (!is_valid())
    {
        return false;
    }
    // Until the audio side has seen the last command, answer what was asked.
    if (!_mixer->voice_applied(_voice, _last_serial))
    {
        return _playing_intent;
    }
    return _mixer->voice_playing(_voice);
}

double AudioPlayer::position_s() const
{
    // Also guards the division below against a stream without a rate.
    if (!is_valid() || _stream.sample_rate() <= 0)
    {
        return 0.0;
    }
    // The audio side stores the frame once per block, so the position moves in small steps.
    return static_cast<double>(_mixer->voice_frame(_voice)) / static_cast<double>(_stream.sample_rate());
}

void AudioPlayer::play_together(std::initializer_list<AudioPlayer*> players)
{
    AudioMixer* mixer = nullptr;
    for (AudioPlayer* p : players)
    {
        if (p != nullptr && p->_mixer)
        {
            // The batch is opened on the first mixer found, so players meant to start aligned must
            // share it.
            mixer = p->_mixer.get();
            break;
        }
    }
    if (mixer == nullptr)
    {
        return;
    }
    mixer->begin_batch();
    for (AudioPlayer* p : players)
    {
        if (p != nullptr)
        {
            p->play();
        }
    }
    // Publishes the queued play commands together; until here the audio side sees none of them.
    mixer->end_batch();
}

} // namespace razebrook

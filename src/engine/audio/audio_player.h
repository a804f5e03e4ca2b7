// A player on the game thread: a stream, a bus, a volume in dB and a pitch, started and stopped by commands
// to the mixer's voice it holds. Getters answer what the game last set; `is_playing` what the mix does.
#pragma once

#include "engine/audio/audio_mixer.h"

#include <initializer_list>
#include <memory>
#include <string>

namespace razebrook
{

class AudioPlayer
{
  public:
    explicit AudioPlayer(std::shared_ptr<AudioMixer> mixer);
    ~AudioPlayer();
    AudioPlayer(const AudioPlayer&) = delete;
    AudioPlayer& operator=(const AudioPlayer&) = delete;
    AudioPlayer(AudioPlayer&& other) noexcept;
    AudioPlayer& operator=(AudioPlayer&& other) noexcept;

    // False when the mixer had no free voice: such a player does nothing.
    [[nodiscard]] bool is_valid() const { return _voice >= 0; }

    // A new stream stops the player.
    void set_stream(AudioStream stream);
    [[nodiscard]] const AudioStream& stream() const { return _stream; }
    // An unknown bus name logs once and plays on the master.
    void set_bus(const std::string& name);
    [[nodiscard]] const std::string& bus() const { return _bus; }
    // A level that is no finite number, or whose gain is none (1e308 dB), is refused with a log line; the
    // player keeps its level.
    void set_volume_db(double db);
    [[nodiscard]] double volume_db() const { return _volume_db; }
    // Playback speed factor (a pitch of 2 plays an octave up, twice as fast); at least 0.01.
    void set_pitch(double pitch);
    [[nodiscard]] double pitch() const { return _pitch; }

    // Starts from `from_s` seconds into the stream.
    void play(double from_s = 0.0);
    void stop();
    [[nodiscard]] bool is_playing() const;
    // Where the voice is in its stream, seconds (as of the last mixed block).
    [[nodiscard]] double position_s() const;

    // Starts every player at the same sample.
    static void play_together(std::initializer_list<AudioPlayer*> players);

  private:
    void release();
    // Sends `c` to this player's voice, when it has one.
    void send_to_voice(AudioCommand c);

    std::shared_ptr<AudioMixer> _mixer;
    int _voice = -1;
    AudioStream _stream;
    std::string _bus = AudioMixer::MASTER;
    double _volume_db = 0.0;
    double _pitch = 1.0;
    bool _playing_intent = false;
    std::uint64_t _last_serial = 0;
};

} // namespace razebrook

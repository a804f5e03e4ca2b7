// Decoded sound: float frames shared between copies, the stream's rate, and an optional forward loop.
// Decodes WAV (16-bit PCM) and Ogg Vorbis; a file that is there but does not decode is an error.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace razebrook
{

enum class [[nodiscard]] AudioStatus{
    OK,
    MISSING,     // no file at the path
    UNDECODABLE, // the file is there but is no WAV PCM16 or Ogg Vorbis sound
};

[[nodiscard]] const char* audio_status_name(AudioStatus status);

class AudioStream
{
  public:
    AudioStream() = default;
    // Interleaved samples in -1..1, `channels` 1 or 2.
    [[nodiscard]] static AudioStream from_samples(std::vector<float> samples, int channels, int sample_rate);

    // Reads a WAV or Ogg Vorbis file by content; `out` is left as it was unless the status is OK.
    static AudioStatus load(const std::string& path, AudioStream& out);
    static AudioStatus decode(std::span<const std::uint8_t> bytes, AudioStream& out);
    static AudioStatus decode_wav(std::span<const std::uint8_t> bytes, AudioStream& out);
    static AudioStatus decode_ogg(std::span<const std::uint8_t> bytes, AudioStream& out);

    [[nodiscard]] bool is_empty() const { return _frames == 0; }
    [[nodiscard]] int channels() const { return _channels; }
    [[nodiscard]] int sample_rate() const { return _rate; }
    [[nodiscard]] std::int64_t frames() const { return _frames; }
    [[nodiscard]] double length_s() const
    {
        return _rate > 0 ? static_cast<double>(_frames) / static_cast<double>(_rate) : 0.0;
    }
    // Sample of `channel` at frame `frame` (0 outside the stream).
    [[nodiscard]] float sample(std::int64_t frame, int channel) const;
    [[nodiscard]] const float* data() const { return _samples ? _samples->data() : nullptr; }

    // A copy (sharing the samples) that loops forward: on reaching `end_frame` playback goes on at
    // `begin_frame`, so frames begin..end-1 repeat. An end of -1 or past the stream means the stream's end.
    [[nodiscard]] AudioStream looped(std::int64_t begin_frame = 0, std::int64_t end_frame = -1) const;
    [[nodiscard]] AudioStream unlooped() const;
    [[nodiscard]] bool loops() const { return _loop; }
    [[nodiscard]] std::int64_t loop_begin() const { return _loop_begin; }
    [[nodiscard]] std::int64_t loop_end() const { return _loop_end; }

    // Same samples, rate and loop.
    bool operator==(const AudioStream& other) const
    {
        return _samples == other._samples && _channels == other._channels && _rate == other._rate &&
               _frames == other._frames && _loop == other._loop && _loop_begin == other._loop_begin &&
               _loop_end == other._loop_end;
    }

  private:
    std::shared_ptr<const std::vector<float>> _samples;
    int _channels = 1;
    int _rate = 44100;
    std::int64_t _frames = 0;
    bool _loop = false;
    std::int64_t _loop_begin = 0;
    std::int64_t _loop_end = 0;
};

} // namespace razebrook

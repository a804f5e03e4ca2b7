// WAV and Ogg Vorbis decoding into shared float frames.
#include "engine/audio/audio_stream.h"

#include "engine/audio/le_bytes.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

namespace razebrook
{

// Turns a sound file's bytes into float frames that copies of a stream share. `load` reads the
// whole file and `decode` picks a decoder by the first four bytes; both decoders scale 16-bit
// samples to floats and finish in `from_samples`, which sets the channels, rate and frame count.
// `out` is assigned only once everything has decoded. `looped` and `unlooped` change the loop
// range on a copy and leave the samples alone.
const char* audio_status_name(AudioStatus status)
{
    switch (status)
    {
    case AudioStatus::OK:
        return "ok";
    case AudioStatus::MISSING:
        return "missing";
    case AudioStatus::UNDECODABLE:
        return "undecodable";
    }
    return "unknown";
}

// Cuts the samples to whole frames, so `sample` can index any frame below `_frames`: 5 samples in
// 2 channels give 2 frames and the fifth is dropped. The vector is const once shared, so no copy
// of the stream can change another's sound.
AudioStream AudioStream::from_samples(std::vector<float> samples, int channels, int sample_rate)
{
    AudioStream s;
    s._channels = std::clamp(channels, 1, 2);
    s._rate = std::max(sample_rate, 1);
    s._frames = static_cast<std::int64_t>(samples.size() / static_cast<std::size_t>(s._channels));
    samples.resize(static_cast<std::size_t>(s._frames) * static_cast<std::size_t>(s._channels));
    s._samples = std::make_shared<const std::vector<float>>(std::move(samples));
    return s;
}

AudioStatus AudioStream::load(const std::string& path, AudioStream& out)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
    {
        return AudioStatus::MISSING;
    }
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                          std::istreambuf_iterator<char>()};
    return decode(bytes, out);
}

AudioStatus AudioStream::decode(std::span<const std::uint8_t> bytes, AudioStream& out)
{
    if (has_tag(bytes, 0, "RIFF"))
    {
        return decode_wav(bytes, out);
    }
    if (has_tag(bytes, 0, "OggS"))
    {
        return decode_ogg(bytes, out);
    }
    return AudioStatus::UNDECODABLE;
}

AudioStatus AudioStream::decode_wav(std::span<const std::uint8_t> bytes, AudioStream& out)
{
    if (bytes.size() < 12 || !has_tag(bytes, 0, "RIFF") || !has_tag(bytes, 8, "WAVE"))
    {
        return AudioStatus::UNDECODABLE;
    }
    int channels = 0;
    int rate = 0;
    bool have_format = false;
    std::size_t at = 12;
    while (at + 8 <= bytes.size())
    {
        const std::uint32_t size = read_u32_le(bytes, at + 4);
        const std::size_t body = at + 8;
        // The chunk's stated size may run past the bytes, so reads are checked against what is
        // left.
        const std::size_t available = bytes.size() - body;
        if (has_tag(bytes, at, "fmt "))
        {
            if (size < 16 || available < 16)
            {
                return AudioStatus::UNDECODABLE;
            }
            const std::uint16_t format = read_u16_le(bytes, body);
            channels = read_u16_le(bytes, body + 2);
            // A rate above INT32_MAX turns negative here and is refused by the check below.
            rate = static_cast<int>(read_u32_le(bytes, body + 4));
            const std::uint16_t bits = read_u16_le(bytes, body + 14);
            // Only plain 16-bit PCM (1), or the extensible form (0xFFFE) carrying it.
            if ((format != 1 && format != 0xFFFE) || bits != 16 || channels < 1 || channels > 2 || rate <= 0)
            {
                return AudioStatus::UNDECODABLE;
            }
            have_format = true;
        }
        else if (has_tag(bytes, at, "data"))
        {
            if (!have_format)
            {
                return AudioStatus::UNDECODABLE;
            }
            // A short last chunk (a cut-off file) keeps the whole frames it has.
            const std::size_t length = std::min<std::size_t>(size, available);
            // With 2 channels a frame is 4 bytes: 10 bytes hold 2 frames and the last 2 bytes are
            // left out.
            const std::size_t frame_bytes = 2U * static_cast<std::size_t>(channels);
            const std::size_t frames = length / frame_bytes;
            if (frames == 0)
            {
                return AudioStatus::UNDECODABLE;
            }
            std::vector<float> samples(frames * static_cast<std::size_t>(channels));
            for (std::size_t i = 0; i < samples.size(); ++i)
            {
                // The cast to signed 16 bits restores the sign: 0x8000 becomes -32768 and then
                // -1.0.
                const auto v = static_cast<std::int16_t>(read_u16_le(bytes, body + 2 * i));
                samples[i] = static_cast<float>(v) / 32768.0F;
            }
            out = from_samples(std::move(samples), channels, rate);
            return AudioStatus::OK;
        }
        // Chunks are padded to an even size.
        const std::size_t next = body + static_cast<std::size_t>(size) + (size & 1U);
        // Each step must move forward; an offset that wrapped around would send the walk back over
        // earlier bytes.
        if (next <= at)
        {
            break;
        }
        at = next;
    }
    return AudioStatus::UNDECODABLE;
}

AudioStatus AudioStream::decode_ogg(std::span<const std::uint8_t> bytes, AudioStream& out)
{
    // stb_vorbis takes the length as an int, so a larger input is refused before the cast.
    if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT32_MAX))
    {
        return AudioStatus::UNDECODABLE;
    }
    int channels = 0;
    int rate = 0;
    short* decoded = nullptr;
    const int frames =
        stb_vorbis_decode_memory(bytes.data(), static_cast<int>(bytes.size()), &channels, &rate, &decoded);
    if (frames <= 0 || decoded == nullptr || channels < 1 || rate <= 0)
    {
        // Freeing null does nothing, so this serves both a failed decode and a decoded sound that
        // is refused.
        std::free(decoded);
        return AudioStatus::UNDECODABLE;
    }
    // Keep at most two channels: the mixer plays mono and stereo.
    const int kept = std::min(channels, 2);
    std::vector<float> samples(static_cast<std::size_t>(frames) * static_cast<std::size_t>(kept));
    for (std::size_t f = 0; f < static_cast<std::size_t>(frames); ++f)
    {
        for (std::size_t c = 0; c < static_cast<std::size_t>(kept); ++c)
        {
            // The source steps by all its channels, the copy by those kept: with 6 channels, frame
            // 1 is read from index 6 and written at index 2.
            samples[f * static_cast<std::size_t>(kept) + c] =
                static_cast<float>(decoded[f * static_cast<std::size_t>(channels) + c]) / 32768.0F;
        }
    }
    std::free(decoded);
    out = from_samples(std::move(samples), kept, rate);
    return AudioStatus::OK;
}

float AudioStream::sample(std::int64_t frame, int channel) const
{
    if (!_samples || frame < 0 || frame >= _frames)
    {
        return 0.0F;
    }
    // Asking a mono stream for channel 1 gives channel 0, so both sides get the same sample.
    const int c = std::min(channel, _channels - 1);
    return (*_samples)[static_cast<std::size_t>(frame) * static_cast<std::size_t>(_channels) +
                       static_cast<std::size_t>(c)];
}

// The begin is held at least one frame before the end: on 100 frames, `looped(150)` gets begin 99
// and end 100 and repeats frame 99. An empty stream or an end of 0 leaves no range, and the copy
// does not loop.
AudioStream AudioStream::looped(std::int64_t begin_frame, std::int64_t end_frame) const
{
    AudioStream s = *this;
    s._loop_end = (end_frame < 0 || end_frame > _frames) ? _frames : end_frame;
    s._loop_begin = std::clamp<std::int64_t>(begin_frame, 0, std::max<std::int64_t>(s._loop_end - 1, 0));
    s._loop = s._loop_end > s._loop_begin;
    return s;
}

// The bounds go back to 0 as well because `operator==` compares them; otherwise the result would
// differ from the same stream never looped.
AudioStream AudioStream::unlooped() const
{
    AudioStream s = *this;
    s._loop = false;
    s._loop_begin = 0;
    s._loop_end = 0;
    return s;
}

} // namespace razebrook

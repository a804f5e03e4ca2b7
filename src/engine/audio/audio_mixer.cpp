// Mixing: commands applied at block starts, voices resampled by linear interpolation with pitch and forward
// loops, gains through the bus chain ramped across a block, and the sum saturated to -1..1.
#include "engine/audio/audio_mixer.h"

#include "engine/audio/decibels.h"
#include "engine/platform/log.h"

#include <algorithm>
#include <cmath>

namespace razebrook
{

namespace
{

// Commands waiting while the audio side does not drain (no device): beyond this the oldest are dropped.
constexpr std::size_t OVERFLOW_CAP = 65536;
// Splits sound between a game side, which keeps names, levels and voice slots and queues numbered
// commands, and an audio side, which owns the voices and buses those commands change. Commands
// pass through the ring, or wait in an overflow queue while it is full, and are drained before
// each block is mixed. Atomics per voice report back its state and the last serial applied. The
// game-side members have no lock, so those calls must come from one thread.
constexpr double MIN_PITCH = 0.01;

} // namespace

// The master exists on both sides from the start as index 0, with no command sent. Its send stays
// -1, which ends each gain chain. Rates below 8000 are raised to 8000.
AudioMixer::AudioMixer(int mix_rate_hz) : _rate(std::max(mix_rate_hz, 8000))
{
    _bus_names.emplace_back(MASTER);
    _bus_mirror.emplace_back();
    _buses[0].used = true;
}

// A name already taken returns its index and leaves its routing alone. The target must exist
// before the new bus, so a bus sends to a lower index than its own and the routing cannot form a
// loop.
int AudioMixer::add_bus(const std::string& name, const std::string& send_to)
{
    const int existing = bus_index(name);
    if (existing >= 0)
    {
        return existing;
    }
    const int target = bus_index(send_to);
    if (target < 0 || bus_count() >= MAX_BUSES)
    {
        Log::error(format_text("AudioMixer: bus %s was not added (no bus %s, or no room); it stays silent.",
                               name.c_str(), send_to.c_str()));
        return -1;
    }
    const int index = bus_count();
    _bus_names.push_back(name);
    _bus_mirror.emplace_back();
    AudioCommand c;
    c.type = AudioCommand::Type::BUS_ADD;
    c.target = index;
    c.other = target;
    send(std::move(c));
    return index;
}

int AudioMixer::bus_index(const std::string& name) const
{
    for (std::size_t i = 0; i < _bus_names.size(); ++i)
    {
        if (_bus_names[i] == name)
        {
            return static_cast<int>(i);
        }
    }
    return -1;
}

const std::string& AudioMixer::bus_name(int index) const
{
    static const std::string none;
    return index >= 0 && index < bus_count() ? _bus_names[static_cast<std::size_t>(index)] : none;
}

void AudioMixer::set_bus_volume_db(int bus, double db)
{
    if (bus < 0 || bus >= bus_count())
    {
        return;
    }
    // A NaN or infinite level (or one so high its gain overflows) would poison the bus chain's gain for
    // every voice under it.
    if (!std::isfinite(db) || !std::isfinite(db_to_linear(db)))
    {
        Log::error(
            format_text("AudioMixer: a level of %g dB for bus %s gives no finite gain; the bus keeps %g dB.",
                        db, bus_name(bus).c_str(), bus_volume_db(bus)));
        return;
    }
    // The mirror lets the game read the level back without touching the audio side's bus.
    _bus_mirror[static_cast<std::size_t>(bus)].volume_db = db;
    AudioCommand c;
    c.type = AudioCommand::Type::BUS_VOLUME;
    c.target = bus;
    c.value = db;
    send(std::move(c));
}

double AudioMixer::bus_volume_db(int bus) const
{
    return bus >= 0 && bus < bus_count() ? _bus_mirror[static_cast<std::size_t>(bus)].volume_db : 0.0;
}

void AudioMixer::set_bus_mute(int bus, bool mute)
{
    if (bus < 0 || bus >= bus_count())
    {
        return;
    }
    _bus_mirror[static_cast<std::size_t>(bus)].mute = mute;
    AudioCommand c;
    c.type = AudioCommand::Type::BUS_MUTE;
    c.target = bus;
    c.value = mute ? 1.0 : 0.0;
    send(std::move(c));
}

bool AudioMixer::is_bus_mute(int bus) const
{
    return bus >= 0 && bus < bus_count() && _bus_mirror[static_cast<std::size_t>(bus)].mute;
}

int AudioMixer::acquire_voice()
{
    for (int i = 0; i < MAX_VOICES; ++i)
    {
        const auto u = static_cast<std::size_t>(i);
        // A slot is free only when both sides have let go: the game cleared its own flag and the
        // audio side has applied the release. A released slot therefore stays unavailable until
        // the next mix.
        if (!_voice_taken[u] && _feedback[u].released.load(std::memory_order_acquire))
        {
            _voice_taken[u] = true;
            // Cleared now so that, after the next release, the slot waits for the audio side
            // again.
            _feedback[u].released.store(false, std::memory_order_relaxed);
            return i;
        }
    }
    Log::error(format_text("AudioMixer: all %d voices are taken; a new player stays silent.", MAX_VOICES));
    return -1;
}

void AudioMixer::release_voice(int voice)
{
    if (voice < 0 || voice >= MAX_VOICES)
    {
        return;
    }
    _voice_taken[static_cast<std::size_t>(voice)] = false;
    AudioCommand c;
    c.type = AudioCommand::Type::VOICE_RELEASE;
    c.target = voice;
    send(std::move(c));
}

std::uint64_t AudioMixer::send(AudioCommand command)
{
    command.serial = ++_serial;
    // Copied out first, because the command is moved away below.
    const std::uint64_t serial = command.serial;
    // Keep order: once something waits in the overflow, everything after it waits too.
    if (!_overflow.empty() || !_ring.push(std::move(command)))
    {
        // Reusing the command here relies on a failed push leaving it unmoved.
        _overflow.push_back(std::move(command));
        // Each send past the cap drops one command from the front, so the queue's size stays
        // bounded; the log line appears once.
        if (_overflow.size() > OVERFLOW_CAP)
        {
            _overflow.pop_front();
            if (!_warned_overflow)
            {
                Log::error("AudioMixer: nothing is mixing, so the oldest sound commands are dropped.");
                _warned_overflow = true;
            }
        }
    }
    flush();
    return serial;
}

void AudioMixer::end_batch()
{
    // Batches nest: an inner end only lowers the depth, and the flush publishes when the outermost
    // one brings it to zero. An end without a begin is ignored.
    if (_batch_depth > 0)
    {
        --_batch_depth;
        flush();
    }
}

void AudioMixer::flush()
{
    // Inside a batch nothing becomes visible until the batch ends.
    if (_batch_depth > 0)
    {
        return;
    }
    while (!_overflow.empty() && _ring.push(std::move(_overflow.front())))
    {
        // The front is removed only after the ring took it, so a full ring leaves the rest waiting
        // in order.
        _overflow.pop_front();
    }
    _ring.publish();
}

bool AudioMixer::voice_applied(int voice, std::uint64_t serial) const
{
    // Serials rise across the whole mixer, so a voice that applied 42 has also passed its command
    // 40.
    return voice >= 0 && voice < MAX_VOICES &&
           _feedback[static_cast<std::size_t>(voice)].applied.load(std::memory_order_acquire) >= serial;
}

bool AudioMixer::voice_playing(int voice) const
{
    return voice >= 0 && voice < MAX_VOICES &&
           _feedback[static_cast<std::size_t>(voice)].playing.load(std::memory_order_acquire);
}

std::int64_t AudioMixer::voice_frame(int voice) const
{
    return voice >= 0 && voice < MAX_VOICES
               ? _feedback[static_cast<std::size_t>(voice)].frame.load(std::memory_order_relaxed)
               : 0;
}

void AudioMixer::apply(AudioCommand& c)
{
    using Type = AudioCommand::Type;
    // Bus commands return before the voice part, since their target is a bus index and has no
    // feedback slot.
    if (c.type == Type::BUS_ADD || c.type == Type::BUS_VOLUME || c.type == Type::BUS_MUTE)
    {
        if (c.target < 0 || c.target >= MAX_BUSES)
        {
            return;
        }
        Bus& bus = _buses[static_cast<std::size_t>(c.target)];
        if (c.type == Type::BUS_ADD)
        {
            bus = Bus{};
            bus.used = true;
            bus.send = c.other;
        }
        else if (c.type == Type::BUS_VOLUME)
        {
            bus.gain = db_to_linear(c.value);
        }
        else
        {
            bus.mute = c.value != 0.0;
        }
        return;
    }
    if (c.target < 0 || c.target >= MAX_VOICES)
    {
        return;
    }
    const auto slot = static_cast<std::size_t>(c.target);
    Voice& v = _voices[slot];
    VoiceFeedback& fb = _feedback[slot];
    switch (c.type)
    {
    case Type::VOICE_STREAM:
        v.stream = std::move(c.stream);
        // A new stream stops the voice and rewinds it; it sounds again only after a play command.
        v.playing = false;
        v.position = 0.0;
        break;
    case Type::VOICE_BUS:
        v.bus = c.other;
        break;
    case Type::VOICE_VOLUME:
        v.gain = db_to_linear(c.value);
        break;
    case Type::VOICE_PITCH:
        // A zero or negative pitch would hold the position still or run it back before the first
        // frame.
        v.pitch = std::max(c.value, MIN_PITCH);
        break;
    case Type::VOICE_PLAY:
        v.position = static_cast<double>(std::max<std::int64_t>(c.frame, 0));
        // Starting at or past the end does not play: frame 48000 of a 48000-frame stream is
        // already over.
        v.playing = !v.stream.is_empty() && v.position < static_cast<double>(v.stream.frames());
        // Start at the full level: no ramp from silence, so voices started together match sample for sample.
        v.last_gain = v.gain * chain_gain(v.bus);
        break;
    case Type::VOICE_STOP:
        v.playing = false;
        break;
    case Type::VOICE_RELEASE:
        v = Voice{};
        fb.playing.store(false, std::memory_order_relaxed);
        fb.frame.store(0, std::memory_order_relaxed);
        fb.applied.store(c.serial, std::memory_order_release);
        // Stored last with release order, so a game thread that sees the slot free also sees the
        // cleared state above.
        fb.released.store(true, std::memory_order_release);
        return;
    default:
        break;
    }
    fb.playing.store(v.playing, std::memory_order_relaxed);
    // Published after the playing flag, so whoever reads this serial with acquire order sees a
    // flag at least that new.
    fb.applied.store(c.serial, std::memory_order_release);
}

// Multiplies the gains from a bus up to the master: 0.5 into a master at 0.5 gives 0.25. One muted
// or unused bus on the way silences the whole chain.
double AudioMixer::chain_gain(int bus) const
{
    double gain = 1.0;
    // The chain always ends at the master; the depth bound guards against a loop.
    for (int depth = 0; bus >= 0 && bus < MAX_BUSES && depth < MAX_BUSES; ++depth)
    {
        const Bus& b = _buses[static_cast<std::size_t>(bus)];
        if (!b.used || b.mute)
        {
            return 0.0;
        }
        gain *= b.gain;
        bus = b.send;
    }
    return gain;
}

// Cuts the request into blocks and applies waiting commands before each: 600 frames become 256,
// 256 and 88. A command thus takes effect at a block start, not in the middle of one.
void AudioMixer::mix(float* out, int frames)
{
    int done = 0;
    while (done < frames)
    {
        _ring.drain([this](AudioCommand& c) { apply(c); });
        const int n = std::min(BLOCK_FRAMES, frames - done);
        mix_block(out + static_cast<std::ptrdiff_t>(done) * CHANNELS, n);
        done += n;
        _mixed.fetch_add(n, std::memory_order_relaxed);
    }
}

void AudioMixer::mix_block(float* out, int frames)
{
    std::fill(out, out + static_cast<std::ptrdiff_t>(frames) * CHANNELS, 0.0F);
    for (std::size_t slot = 0; slot < _voices.size(); ++slot)
    {
        Voice& v = _voices[slot];
        if (!v.playing)
        {
            continue;
        }
        const AudioStream& s = v.stream;
        const double target = v.gain * chain_gain(v.bus);
        // Stream frames to advance per output frame: a 44100 Hz stream at pitch 1 in a 48000 Hz
        // mixer moves 0.91875.
        const double step = v.pitch * static_cast<double>(s.sample_rate()) / static_cast<double>(_rate);
        const bool loop = s.loops();
        const auto loop_begin = static_cast<double>(s.loop_begin());
        const auto loop_end = static_cast<double>(s.loop_end());
        const std::int64_t end = s.frames();
        const bool stereo = s.channels() == 2;
        for (int f = 0; f < frames; ++f)
        {
            // Counting from f + 1 makes the block's last frame reach the target exactly. A volume
            // or mute change is thus spread over the block instead of jumping, which would click.
            const double g = v.last_gain + (target - v.last_gain) * static_cast<double>(f + 1) /
                                               static_cast<double>(frames);
            const auto i = static_cast<std::int64_t>(v.position);
            const double t = v.position - static_cast<double>(i);
            std::int64_t next = i + 1;
            // The last frame of a loop blends into the loop's first, so the seam is smooth.
            // Without a loop the final frame blends with itself rather than reading past the end.
            if (loop && next >= s.loop_end())
            {
                next = s.loop_begin();
            }
            else if (next >= end)
            {
                next = i;
            }
            for (int c = 0; c < CHANNELS; ++c)
            {
                // A mono stream feeds its single channel to both sides.
                const int sc = stereo ? c : 0;
                const double a = s.sample(i, sc);
                const double b = s.sample(next, sc);
                // With a = 0.2, b = 0.6 and t = 0.25 the sample is 0.3 before gain. It is added,
                // since voices share the buffer.
                out[f * CHANNELS + c] += static_cast<float>((a + (b - a) * t) * g);
            }
            v.position += step;
            if (loop && v.position >= loop_end)
            {
                const double span = loop_end - loop_begin;
                // Keeps the fraction past the end, so the loop does not drift: in a loop from 100
                // to 500, position 500.5 becomes 100.5.
                v.position -= span;
                if (v.position >= loop_end)
                {
                    // A step longer than the loop (an absurd pitch) wraps in one go: subtracting a span
                    // from a huge position changes nothing and would spin here on the audio thread.
                    v.position = loop_begin + std::fmod(v.position - loop_begin, span);
                }
            }
            else if (v.position >= static_cast<double>(end))
            {
                v.playing = false;
                // The rest of the block gets nothing from this voice.
                break;
            }
        }
        // The next block's ramp starts where this one ended.
        v.last_gain = target;
        VoiceFeedback& fb = _feedback[slot];
        fb.frame.store(static_cast<std::int64_t>(v.position), std::memory_order_relaxed);
        fb.playing.store(v.playing, std::memory_order_release);
    }
    // Clamped after the sum, so loud voices of opposite sign can still cancel out first.
    for (int i = 0; i < frames * CHANNELS; ++i)
    {
        out[i] = std::clamp(out[i], -1.0F, 1.0F);
    }
}

} // namespace razebrook

// The one mixer: named buses and player voices on the audio side, fed by commands from the game thread
// through a lock-free ring and applied at block boundaries. The live device's callback and offline tests pull
// from the same `mix`, so a test hears exactly what the device would play.
#pragma once

#include "engine/audio/audio_stream.h"
#include "engine/audio/command_ring.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace razebrook
{

struct AudioCommand
{
    enum class Type
    {
        NONE,
        VOICE_STREAM,
        VOICE_BUS,
        VOICE_VOLUME,
        VOICE_PITCH,
        VOICE_PLAY,
        VOICE_STOP,
        VOICE_RELEASE,
        BUS_ADD,
        BUS_VOLUME,
        BUS_MUTE,
    };
    Type type = Type::NONE;
    int target = 0; // voice slot or bus index
    int other = 0;  // VOICE_BUS and BUS_ADD: the bus (sent to)
    double value = 0.0;
    std::int64_t frame = 0;
    std::uint64_t serial = 0;
    AudioStream stream{};
};

class AudioMixer
{
  public:
    static constexpr int CHANNELS = 2;
    static constexpr int BLOCK_FRAMES = 256;
    static constexpr int MAX_VOICES = 256;
    static constexpr int MAX_BUSES = 32;
    static constexpr std::size_t RING_SIZE = 4096;
    static constexpr const char* MASTER = "Master";

    explicit AudioMixer(int mix_rate_hz = 48000);
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    [[nodiscard]] int mix_rate() const { return _rate; }

    // --- game thread: buses -----------------------------------------------------------------------------
    // Adds a bus that sends into `send_to` (the master by default); returns its index, or the existing
    // index when the name is taken, or -1 when there is no room or `send_to` is unknown.
    int add_bus(const std::string& name, const std::string& send_to = MASTER);
    // -1 when the layout has no such bus.
    [[nodiscard]] int bus_index(const std::string& name) const;
    [[nodiscard]] int bus_count() const { return static_cast<int>(_bus_names.size()); }
    [[nodiscard]] const std::string& bus_name(int index) const;
    // A level that is no finite number, or whose gain is none (1e308 dB), is refused with a log line; the bus
    // keeps its level.
    void set_bus_volume_db(int bus, double db);
    [[nodiscard]] double bus_volume_db(int bus) const;
    void set_bus_mute(int bus, bool mute);
    [[nodiscard]] bool is_bus_mute(int bus) const;

    // --- game thread: voices (used through AudioPlayer) ---------------------------------------------------
    // A free voice slot, or -1 when all are taken.
    [[nodiscard]] int acquire_voice();
    void release_voice(int voice);
    // Queues a command and returns its serial; it reaches the audio side at the next publish.
    std::uint64_t send(AudioCommand command);
    // Whether the audio side has applied every command of this voice up to `serial`.
    [[nodiscard]] bool voice_applied(int voice, std::uint64_t serial) const;
    [[nodiscard]] bool voice_playing(int voice) const;
    [[nodiscard]] std::int64_t voice_frame(int voice) const;

    // Commands sent between `begin_batch` and the matching `end_batch` become visible together, so they
    // take effect at the same sample (players started together stay aligned).
    void begin_batch() { ++_batch_depth; }
    void end_batch();
    // Moves commands that waited for room in the ring into it; the main loop calls this once a frame.
    void flush();

    // --- audio thread ------------------------------------------------------------------------------------
    // Fills `frames` interleaved stereo frames; applies the commands published so far at each block start.
    void mix(float* out, int frames);
    // Frames mixed since the mixer was made.
    [[nodiscard]] std::int64_t mixed_frames() const { return _mixed.load(std::memory_order_relaxed); }

  private:
    struct Voice
    {
        AudioStream stream;
        int bus = 0;
        double gain = 1.0;
        double pitch = 1.0;
        double position = 0.0;
        double last_gain = 0.0;
        bool playing = false;
    };
    struct Bus
    {
        double gain = 1.0;
        bool mute = false;
        int send = -1;
        bool used = false;
    };
    struct VoiceFeedback
    {
        std::atomic<bool> playing{false};
        std::atomic<std::int64_t> frame{0};
        std::atomic<std::uint64_t> applied{0};
        std::atomic<bool> released{true};
    };
    struct BusMirror
    {
        double volume_db = 0.0;
        bool mute = false;
    };

    void apply(AudioCommand& command);
    void mix_block(float* out, int frames);
    [[nodiscard]] double chain_gain(int bus) const;

    const int _rate;
    // game side
    std::vector<std::string> _bus_names;
    std::vector<BusMirror> _bus_mirror;
    std::array<bool, MAX_VOICES> _voice_taken{};
    std::uint64_t _serial = 0;
    int _batch_depth = 0;
    std::deque<AudioCommand> _overflow;
    bool _warned_overflow = false;
    // shared
    CommandRing<AudioCommand, RING_SIZE> _ring;
    std::array<VoiceFeedback, MAX_VOICES> _feedback;
    std::atomic<std::int64_t> _mixed{0};
    // audio side
    std::array<Voice, MAX_VOICES> _voices;
    std::array<Bus, MAX_BUSES> _buses;
};

} // namespace razebrook

// The live sound device: an SDL audio device whose callback pulls from the mixer. When no device opens (no
// sound card, no driver) the game runs silent.
#pragma once

#include "engine/audio/audio_mixer.h"

#include <cstdint>
#include <memory>
#include <string>

namespace razebrook
{

class AudioDevice
{
  public:
    static constexpr int BUFFER_FRAMES = 512;

    AudioDevice() = default;
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    // Opens the default device at the mixer's rate, 32-bit float stereo, and starts pulling. False (logged)
    // when there is none: nothing is mixed and nothing sounds.
    [[nodiscard]] bool open(std::shared_ptr<AudioMixer> mixer);
    void close();
    [[nodiscard]] bool is_open() const { return _device != 0; }
    // The SDL driver in use ("dummy", "disk", "pulseaudio", ...), empty when closed.
    [[nodiscard]] std::string driver() const;

  private:
    static void callback(void* user, std::uint8_t* stream, int length);

    std::shared_ptr<AudioMixer> _mixer;
    std::uint32_t _device = 0;
    bool _subsystem = false;
};

} // namespace razebrook

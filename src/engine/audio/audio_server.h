// The process's sound: one mixer for the whole run, fed by the live device while one is open. With no
// device the mixer still takes commands and nothing sounds, so the game runs the same, silent.
#pragma once

#include "engine/audio/audio_device.h"
#include "engine/audio/audio_mixer.h"

#include <memory>

namespace razebrook
{

class AudioServer
{
  public:
    static constexpr int MIX_RATE_HZ = 48000;

    // The process's mixer, made at first use.
    [[nodiscard]] static const std::shared_ptr<AudioMixer>& mixer();
    // Opens the default device for the mixer; false (logged) when there is none.
    static bool start();
    static void stop();
    [[nodiscard]] static bool has_device();
    // Once a frame: hands over commands that waited for room.
    static void flush();
};

} // namespace razebrook

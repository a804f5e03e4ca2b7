// The process-wide mixer and device.
#include "engine/audio/audio_server.h"

namespace razebrook
{

namespace
{

// Builds the device and the mixer on first use as function-local statics and forwards the other
// calls to them; starting with the device already open changes nothing, and `flush` needs no
// device.
AudioDevice& device()
{
    static AudioDevice d;
    return d;
}

} // namespace

const std::shared_ptr<AudioMixer>& AudioServer::mixer()
{
    static const std::shared_ptr<AudioMixer> m = std::make_shared<AudioMixer>(MIX_RATE_HZ);
    return m;
}

bool AudioServer::start()
{
    if (device().is_open())
    {
        return true;
    }
    return device().open(mixer());
}

void AudioServer::stop() { device().close(); }

bool AudioServer::has_device() { return device().is_open(); }

void AudioServer::flush() { mixer()->flush(); }

} // namespace razebrook

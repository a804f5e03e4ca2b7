// SDL audio device glue: the callback runs on SDL's audio thread and only calls the mixer.
#include "engine/audio/audio_device.h"

#include "engine/platform/log.h"

#include <SDL.h>

namespace razebrook
{

// Opens SDL's default audio output and lets SDL's thread pull samples from the mixer. Opening
// closes any earlier device, starts the audio subsystem, takes a share of the mixer, then opens
// and unpauses the device; closing undoes these in reverse. SDL holds the mixer as a raw pointer,
// so the share kept here must last until the device is closed.
AudioDevice::~AudioDevice() { close(); }

bool AudioDevice::open(std::shared_ptr<AudioMixer> mixer)
{
    close();
    if (!mixer)
    {
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
    {
        Log::info(format_text("AudioDevice: no audio (%s); the game runs silent.", SDL_GetError()));
        return false;
    }
    _subsystem = true;
    _mixer = std::move(mixer);
    SDL_AudioSpec want{};
    want.freq = _mixer->mix_rate();
    want.format = AUDIO_F32SYS;
    want.channels = static_cast<Uint8>(AudioMixer::CHANNELS);
    want.samples = static_cast<Uint16>(BUFFER_FRAMES);
    want.callback = &AudioDevice::callback;
    want.userdata = _mixer.get();
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts, so the mixer always runs at its own rate and format.
    _device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (_device == 0)
    {
        Log::info(format_text("AudioDevice: no audio device (%s); the game runs silent.", SDL_GetError()));
        close();
        return false;
    }
    // SDL opens a device paused; the callback starts pulling only after this.
    SDL_PauseAudioDevice(_device, 0);
    return true;
}

void AudioDevice::close()
{
    if (_device != 0)
    {
        // No callback runs once this returns, so the mixer can be let go below.
        SDL_CloseAudioDevice(_device);
        _device = 0;
    }
    if (_subsystem)
    {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        _subsystem = false;
    }
    _mixer.reset();
}

std::string AudioDevice::driver() const
{
    const char* name = is_open() ? SDL_GetCurrentAudioDriver() : nullptr;
    return name != nullptr ? name : "";
}

void AudioDevice::callback(void* user, std::uint8_t* stream, int length)
{
    auto* mixer = static_cast<AudioMixer*>(user);
    // SDL gives the length in bytes. A stereo float frame takes 8, so 4096 bytes are 512 frames.
    const int frames = length / static_cast<int>(sizeof(float) * AudioMixer::CHANNELS);
    mixer->mix(reinterpret_cast<float*>(stream), frames);
}

} // namespace razebrook

// The game root's settings: the career's levels on the audio buses, reduced motion, the graphics tier in
// force, the settings sheet's operations, and the two small feedback calls, the interface tap and vibration.
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_server.h"
#include "engine/platform/log.h"
#include "engine/platform/os.h"
#include "engine/platform/vibration.h"
#include "engine/tree/scene_tree.h"
#include "game/audio.h"
#include "game/main.h"
#include "game/settings.h"
#include "game/visuals.h"
#include "sim/tuning.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace razebrook
{

void Main::_apply_settings()
{
    if (const std::shared_ptr<AudioMixer>& mixer = AudioServer::mixer())
    {
        const std::array<std::pair<const char*, double>, 4> levels = {{{"Master", state.volume},
                                                                       {"Music", state.music_volume},
                                                                       {"SFX", state.sfx_volume},
                                                                       {"UI", state.ui_volume}}};
        for (const auto& [bus, level] : levels)
        {
            const int index = mixer->bus_index(bus);
            if (index >= 0)
            {
                mixer->set_bus_volume_db(index, Settings::volume_db(level));
            }
        }
    }
    title_motion = state.reduced_motion ? 0.0 : 1.0;
    // The tier in force, not the career's: at start-up the device's choice or "visuals=" wins over the
    // career's, and a slider moved later must not switch it back.
    if (Visuals::is_tier(visuals_tier))
    {
        (void)apply_visuals(visuals_tier);
    }
}

bool Main::apply_visuals(std::string_view tier, Viewport* target)
{
    Viewport* vp = target != nullptr ? target : viewport();
    if (!Visuals::apply(tier, tree(), vp, _sun, _env))
    {
        return false;
    }
    if (_reading_uncapped && tree() != nullptr)
    {
        tree()->set_max_fps(0);
    }
    visuals_tier = std::string(tier);
    return true;
}

bool Main::choose_visuals(std::string_view tier)
{
    if (!apply_visuals(tier))
    {
        return false;
    }
    if (!Visuals::save_choice(tier))
    {
        Log::error(format_text("choose_visuals: the device's tier file could not be written; '%s' holds for "
                               "this career only.",
                               std::string(tier).c_str()));
    }
    state.visuals = std::string(tier);
    (void)_save();
    return true;
}

void Main::choose_bus_volume(std::string_view bus_name, double linear)
{
    double* level = nullptr;
    if (bus_name == "Music")
    {
        level = &state.music_volume;
    }
    else if (bus_name == "SFX")
    {
        level = &state.sfx_volume;
    }
    else if (bus_name == "UI")
    {
        level = &state.ui_volume;
    }
    if (level == nullptr)
    {
        Log::error(
            format_text("choose_bus_volume: '%s' is not a bus with a slider", std::string(bus_name).c_str()));
        return;
    }
    // A level that is no finite number would reach the save as null: it is refused like the engine refuses
    // such decibels.
    if (!std::isfinite(linear))
    {
        Log::error(format_text("choose_bus_volume: %f is no level; the '%s' level stays %.2f.", linear,
                               std::string(bus_name).c_str(), *level));
        return;
    }
    *level = std::clamp(linear, 0.0, 1.0);
    _apply_settings();
}

void Main::choose_volume(double linear)
{
    if (!std::isfinite(linear))
    {
        Log::error(
            format_text("choose_volume: %f is no level; the master level stays %.2f.", linear, state.volume));
        return;
    }
    state.volume = std::clamp(linear, 0.0, 1.0);
    _apply_settings();
    (void)_save();
    if (state.volume > 0.0 && _audio != nullptr)
    {
        _audio->hit(Tuning::HIT_FULL_SPEED);
    }
}

void Main::choose_haptics(bool on)
{
    state.haptics = on;
    (void)_save();
    if (on)
    {
        buzz(HAPTICS_ON_BUZZ_MS);
    }
}

void Main::choose_reduced_motion(bool on)
{
    state.reduced_motion = on;
    _apply_settings();
    (void)_save();
}

void Main::tap()
{
    if (_audio != nullptr)
    {
        _audio->tap();
    }
}

void Main::buzz(int ms)
{
    if (ms <= 0 || !state.haptics || !Os::has_feature("mobile"))
    {
        return;
    }
    Vibration::device().vibrate(ms);
}

} // namespace razebrook

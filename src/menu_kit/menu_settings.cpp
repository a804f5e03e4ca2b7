// The menu settings file and the bus levels.
#include "menu_kit/menu_settings.h"

#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_server.h"
#include "engine/platform/files.h"
#include "engine/platform/json_text.h"
#include "engine/platform/log.h"
#include "menu_kit/menu_settings_reader.h"

#include <algorithm>
#include <cmath>

namespace razebrook
{

// Loads and saves the menu's values at `path` and turns two of them into bus volumes. Reads pass
// through MenuSettingsReader, so a loaded dictionary holds the four known keys whatever the file
// held. No values are cached here: the caller keeps the dictionary and passes it back to save or
// apply it.
const nlohmann::ordered_json MenuSettings::DEFAULTS = MenuSettingsReader::to_values(MenuSettingsRecord{});

nlohmann::ordered_json MenuSettings::load_values()
{
    const TextRead read = Files::read_text(path, READ_CAP_BYTES);
    if (!read.ok())
    {
        return DEFAULTS;
    }
    return MenuSettingsReader::to_values(MenuSettingsReader::parse(read.text));
}

FileStatus MenuSettings::save_values(const nlohmann::ordered_json& values)
{
    const FileStatus status = JsonText::write(path, values);
    // In place but not yet synced still counts as written.
    if (status != FileStatus::OK && status != FileStatus::UNSYNCED)
    {
        Log::error(format_text("menu kit: could not write %s", path.c_str()));
    }
    return status;
}

bool MenuSettings::vibration(const nlohmann::ordered_json& values)
{
    // The literal repeats VIBRATION_DEFAULT, so change both together; otherwise a dictionary
    // without the key reads differently from a loaded one.
    return MenuSettingsReader::flag(values, "vibration", true);
}

bool MenuSettings::calm_motion(const nlohmann::ordered_json& values)
{
    return MenuSettingsReader::flag(values, "calm_motion", false);
}

void MenuSettings::apply_audio(const nlohmann::ordered_json& values)
{
    // The server's mixer must exist by now, since it is dereferenced here.
    apply_audio(values, *AudioServer::mixer());
}

void MenuSettings::apply_audio(const nlohmann::ordered_json& values, AudioMixer& mixer)
{
    struct Bus
    {
        const char* name;
        const char* key;
        double fallback;
    };
    const Bus buses[] = {{MUSIC_BUS, "music", MenuSettingsRecord::MUSIC_DEFAULT},
                         {SOUND_BUS, "sound", MenuSettingsRecord::SOUND_DEFAULT}};
    for (const auto& [bus_name, key, fallback] : buses)
    {
        const int bus = mixer.bus_index(bus_name);
        if (bus < 0)
        {
            continue; // the game's layout has no such bus
        }
        const double level = MenuSettingsReader::level(values, key, fallback);
        mixer.set_bus_mute(bus, level <= SILENT_LEVEL);
        // The floor keeps log10 away from zero, where it would give minus infinity. A level of 0.5
        // gives about -6 dB; a level of 0 is muted and set to -60 dB.
        mixer.set_bus_volume_db(bus, 20.0 * std::log10(std::max(level, SILENT_LEVEL)));
    }
}

} // namespace razebrook

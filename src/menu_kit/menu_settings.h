// The settings of a game with no settings store of its own, kept device-wide in one small JSON file, and
// the audio bus levels set from them.
#pragma once

#include "engine/platform/file_status.h"

#include <nlohmann/json.hpp>
#include <string>

namespace razebrook
{

class AudioMixer;

class MenuSettings
{
  public:
    static constexpr const char* DEFAULT_PATH = "user://menu_settings.json";
    static constexpr const char* MUSIC_BUS = "Music";
    static constexpr const char* SOUND_BUS = "Sound";
    // A level at or under this mutes its bus; the volume never goes below its decibels (-60 dB).
    static constexpr double SILENT_LEVEL = 0.001;
    // Far above any settings file; a larger one reads as the defaults.
    static constexpr std::size_t READ_CAP_BYTES = std::size_t{1} << 20U;

    // "music" 0.8, "sound" 0.8, "vibration" true, "calm_motion" false.
    static const nlohmann::ordered_json DEFAULTS;
    // Where the file is; tests and tools point it elsewhere.
    static inline std::string path = DEFAULT_PATH;

    // The defaults overlaid with the file's keys (a known key of the wrong kind keeps its default, other
    // keys stay as stored); a missing, unreadable or non-object file gives the defaults.
    [[nodiscard]] static nlohmann::ordered_json load_values();
    // Writes the whole dictionary atomically; on failure logs "menu kit: could not write <path>" and the
    // values stay only in memory.
    static FileStatus save_values(const nlohmann::ordered_json& values);
    [[nodiscard]] static bool vibration(const nlohmann::ordered_json& values);
    [[nodiscard]] static bool calm_motion(const nlohmann::ordered_json& values);
    // Sets the "Music" bus from "music" and the "Sound" bus from "sound" (0.8 when absent, held to 0..1):
    // muted at or under SILENT_LEVEL, 20 log10(level) dB. A bus the layout lacks is skipped.
    static void apply_audio(const nlohmann::ordered_json& values);
    static void apply_audio(const nlohmann::ordered_json& values, AudioMixer& mixer);
};

} // namespace razebrook

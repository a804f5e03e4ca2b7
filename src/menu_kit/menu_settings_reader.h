// Reading "menu_settings.json": a pure function from the file's text to the values it holds, each known key
// falling back to its default alone and every other key kept as stored. It includes nothing of the engine,
// so the fuzz target builds it by itself.
#pragma once

#include <nlohmann/json.hpp>
#include <string_view>

namespace razebrook
{

struct MenuSettingsRecord
{
    static constexpr double MUSIC_DEFAULT = 0.8;
    static constexpr double SOUND_DEFAULT = 0.8;
    static constexpr bool VIBRATION_DEFAULT = true;
    static constexpr bool CALM_MOTION_DEFAULT = false;

    double music = MUSIC_DEFAULT; // 0 to 1
    double sound = SOUND_DEFAULT; // 0 to 1
    bool vibration = VIBRATION_DEFAULT;
    bool calm_motion = CALM_MOTION_DEFAULT;
    // Keys the kit does not know (the game's own row), as stored, in the file's order.
    nlohmann::ordered_json others = nlohmann::ordered_json::object();

    bool operator==(const MenuSettingsRecord&) const = default;
};

class MenuSettingsReader
{
  public:
    // Values nested deeper than this are left out, so nothing kept can run a recursive writer out of stack.
    static constexpr int DEPTH_MAX = 64;

    // The file's text read: anything that is not a JSON object gives the defaults. Never throws.
    [[nodiscard]] static MenuSettingsRecord parse(std::string_view text);
    // The same rules over a values dictionary: a known key of the wrong kind (a level that is no finite
    // number, a switch that is no bool) reads as its default; a level is held to 0 to 1.
    [[nodiscard]] static MenuSettingsRecord from_values(const nlohmann::ordered_json& values);
    // The dictionary form: the four known keys in their order, then the others.
    [[nodiscard]] static nlohmann::ordered_json to_values(const MenuSettingsRecord& record);

    // One level read by those rules (`fallback` when missing or not a finite number).
    [[nodiscard]] static double level(const nlohmann::ordered_json& values, const char* key, double fallback);
    // One switch read by those rules (`fallback` when missing or not a bool).
    [[nodiscard]] static bool flag(const nlohmann::ordered_json& values, const char* key, bool fallback);
};

} // namespace razebrook

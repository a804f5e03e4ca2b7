// The menu settings file's reading rules.
#include "menu_kit/menu_settings_reader.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace razebrook
{

namespace
{

// Turns settings text into a record and a record back into a dictionary. Text is parsed, stripped
// of values nested too deep, then read key by key, so one bad value costs only its own key. Known
// keys are checked and the rest are carried along untouched, which lets a load and save keep them.
constexpr const char* KNOWN[] = {"music", "sound", "vibration", "calm_motion"};

bool known(const std::string& key)
{
    return std::any_of(std::begin(KNOWN), std::end(KNOWN), [&key](const char* k) { return key == k; });
}

} // namespace

double MenuSettingsReader::level(const nlohmann::ordered_json& values, const char* key, double fallback)
{
    if (!values.is_object())
    {
        return fallback;
    }
    const auto it = values.find(key);
    if (it == values.end() || !it->is_number())
    {
        return fallback;
    }
    const double v = it->get<double>();
    // Finiteness is tested first because clamp would pass a NaN through. So 1.7 reads as 1.0 and
    // -0.2 as 0.0, while infinity takes the fallback, not 1.0.
    return std::isfinite(v) ? std::clamp(v, 0.0, 1.0) : fallback;
}

bool MenuSettingsReader::flag(const nlohmann::ordered_json& values, const char* key, bool fallback)
{
    if (!values.is_object())
    {
        return fallback;
    }
    const auto it = values.find(key);
    // No conversion is made: a stored 1 or "true" is not a bool and gives the fallback.
    return it != values.end() && it->is_boolean() ? it->get<bool>() : fallback;
}

MenuSettingsRecord MenuSettingsReader::from_values(const nlohmann::ordered_json& values)
{
    MenuSettingsRecord r;
    if (!values.is_object())
    {
        return r;
    }
    r.music = level(values, "music", MenuSettingsRecord::MUSIC_DEFAULT);
    r.sound = level(values, "sound", MenuSettingsRecord::SOUND_DEFAULT);
    r.vibration = flag(values, "vibration", MenuSettingsRecord::VIBRATION_DEFAULT);
    r.calm_motion = flag(values, "calm_motion", MenuSettingsRecord::CALM_MOTION_DEFAULT);
    for (auto it = values.begin(); it != values.end(); ++it)
    {
        // A key read above but absent from KNOWN would also land in `others`, and to_values would
        // then write its raw value over the checked one.
        if (!known(it.key()))
        {
            r.others[it.key()] = it.value();
        }
    }
    return r;
}

MenuSettingsRecord MenuSettingsReader::parse(std::string_view text)
{
    // Values deeper than the limit are skipped as they are read, so a hostile file never builds them, and
    // the top-level key that held them is dropped whole rather than kept cut short.
    std::string top_key;
    std::vector<std::string> too_deep;
    const nlohmann::ordered_json::parser_callback_t shallow =
        [&](int depth, nlohmann::ordered_json::parse_event_t event, nlohmann::ordered_json& parsed)
    {
        // Depth 1 marks the keys of the outermost object; keys further down leave top_key alone,
        // so it names the entry being read.
        if (event == nlohmann::ordered_json::parse_event_t::key && depth == 1 && parsed.is_string())
        {
            top_key = parsed.get<std::string>();
        }
        if (depth <= DEPTH_MAX)
        {
            return true;
        }
        // The events of one entry arrive together, so comparing with the last name is enough to
        // list it once per run.
        if (too_deep.empty() || too_deep.back() != top_key)
        {
            too_deep.push_back(top_key);
        }
        return false;
    };
    nlohmann::ordered_json document = nlohmann::ordered_json::parse(text, shallow, false);
    // With exceptions turned off by the last argument of parse, broken syntax comes back as a
    // discarded value.
    if (document.is_discarded() || !document.is_object())
    {
        return MenuSettingsRecord{};
    }
    for (const std::string& key : too_deep)
    {
        // A known key dropped here then reads as its default.
        document.erase(key);
    }
    return from_values(document);
}

nlohmann::ordered_json MenuSettingsReader::to_values(const MenuSettingsRecord& record)
{
    nlohmann::ordered_json values = nlohmann::ordered_json::object();
    values["music"] = record.music;
    values["sound"] = record.sound;
    values["vibration"] = record.vibration;
    values["calm_motion"] = record.calm_motion;
    // The others go last, after the known keys, so their own order is kept.
    if (record.others.is_object())
    {
        for (auto it = record.others.begin(); it != record.others.end(); ++it)
        {
            values[it.key()] = it.value();
        }
    }
    return values;
}

} // namespace razebrook

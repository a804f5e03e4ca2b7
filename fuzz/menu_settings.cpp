// libFuzzer target for the menu settings reader: any bytes must read into sound values without a crash, a
// sanitizer report or an exception, nothing kept may nest deeper than the reader allows, and the values'
// text must settle from the second write on.
#include "menu_kit/menu_settings_reader.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <utility>
#include <vector>

namespace
{

using razebrook::MenuSettingsReader;
using razebrook::MenuSettingsRecord;

void require(bool holds, const char* what)
{
    if (!holds)
    {
        std::fprintf(stderr, "menu settings reader broke an invariant: %s\n", what);
        std::abort();
    }
}

// The deepest nesting of a value, walked without recursion.
int depth_of(const nlohmann::ordered_json& value)
{
    int deepest = 0;
    std::vector<std::pair<const nlohmann::ordered_json*, int>> todo = {{&value, 1}};
    while (!todo.empty())
    {
        const auto [at, depth] = todo.back();
        todo.pop_back();
        deepest = std::max(deepest, depth);
        if (at->is_structured())
        {
            for (const auto& child : *at)
            {
                todo.emplace_back(&child, depth + 1);
            }
        }
    }
    return deepest;
}

void require_sound(const MenuSettingsRecord& r)
{
    require(std::isfinite(r.music) && r.music >= 0.0 && r.music <= 1.0, "music is a level from 0 to 1");
    require(std::isfinite(r.sound) && r.sound >= 0.0 && r.sound <= 1.0, "sound is a level from 0 to 1");
    require(r.others.is_object(), "the other keys form an object");
    for (const char* known : {"music", "sound", "vibration", "calm_motion"})
    {
        require(!r.others.contains(known), "no known key is kept among the others");
    }
    require(depth_of(r.others) <= MenuSettingsReader::DEPTH_MAX + 1, "nothing kept nests too deep");
}

std::string text_of(const MenuSettingsRecord& r)
{
    // Bad UTF-8 never survives the parser, but the writer is told to replace it all the same.
    return MenuSettingsReader::to_values(r).dump(-1, ' ', false,
                                                 nlohmann::ordered_json::error_handler_t::replace);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const MenuSettingsRecord first = MenuSettingsReader::parse(text);
    require_sound(first);
    require(MenuSettingsReader::from_values(MenuSettingsReader::to_values(first)) == first,
            "the dictionary form reads back as the same record");
    const MenuSettingsRecord again = MenuSettingsReader::parse(text_of(first));
    require_sound(again);
    const std::string second = text_of(again);
    require(text_of(MenuSettingsReader::parse(second)) == second, "the second write is a fixed point");
    return 0;
}

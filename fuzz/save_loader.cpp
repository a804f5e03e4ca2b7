// libFuzzer target for the save loader: any bytes must load without a crash, a sanitizer report or an
// exception.
#include "sim/save_json.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace
{

// Every reading rule on one value; the results only have to exist.
void read_every_way(const nlohmann::json& value)
{
    using razebrook::SaveJson;
    static_cast<void>(SaveJson::read_whole(value));
    static_cast<void>(SaveJson::read_real(value));
    static_cast<void>(SaveJson::number_whole(value));
    static_cast<void>(SaveJson::boolean(value));
    if (const auto* text = value.get_ptr<const nlohmann::json::string_t*>())
    {
        static_cast<void>(SaveJson::text_number(*text));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const nlohmann::json document = razebrook::SaveJson::parse(text);
    if (!document.is_object())
    {
        return 0;
    }
    for (const auto& [key, value] : document.items())
    {
        read_every_way(value);
        if (value.is_array() || value.is_object())
        {
            for (const auto& element : value)
            {
                read_every_way(element);
            }
        }
    }
    return 0;
}

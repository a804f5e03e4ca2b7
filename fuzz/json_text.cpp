// libFuzzer target for the engine's JSON text: any bytes either read as MALFORMED (or another status) or as a
// value that is written back, compact and pretty, reads again as the same value and writes the same text.
#include "engine/platform/json_text.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace
{

using razebrook::JsonKind;
using razebrook::JsonRead;
using razebrook::JsonText;

void require(bool holds, const char* what)
{
    if (!holds)
    {
        std::fprintf(stderr, "JSON text broke an invariant: %s\n", what);
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const JsonRead read = JsonText::parse(text, JsonKind::ANY);
    if (!read.ok())
    {
        require(read.value.is_null(), "a failed read holds no value");
        return 0;
    }
    for (const int indent : {-1, 2})
    {
        const std::string written = JsonText::dump(read.value, indent);
        const JsonRead back = JsonText::parse(written, JsonKind::ANY);
        require(back.ok(), "what was read and written reads again");
        require(back.value == read.value, "what was written reads as the same value");
        require(JsonText::dump(back.value, indent) == written, "writing settles after one round");
    }
    return 0;
}

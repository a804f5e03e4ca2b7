// libFuzzer target for the visual-tier choice file's reader: any bytes must read without a crash, a sanitizer
// report or an exception, into a choice whose tier is empty or a tier, and reading is settled (the same text
// reads the same twice).
#include "game/visuals_choice.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const razebrook::VisualsChoice c = razebrook::VisualsChoice::read(text);
    if (!c.tier.empty() && !razebrook::VisualsChoice::is_tier(c.tier))
    {
        std::fprintf(stderr, "visuals choice reader gave a tier that is none: %s\n", c.tier.c_str());
        std::abort();
    }
    if (!c.object && (!c.tier.empty() || c.reading || !c.reading_state.empty()))
    {
        std::fprintf(stderr, "visuals choice reader kept fields of a text that is no object\n");
        std::abort();
    }
    if (!(razebrook::VisualsChoice::read(text) == c))
    {
        std::fprintf(stderr, "visuals choice reader read the same text two ways\n");
        std::abort();
    }
    return 0;
}

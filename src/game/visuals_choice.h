// The device's visual-tier choice file read from its text: a pure function with no engine under it, so the
// fuzz target links it alone. Each field falls back alone; text that is no JSON object gives every default.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace razebrook
{

struct VisualsChoice
{
    // The tiers, rising in cost.
    static constexpr std::array<std::string_view, 3> ORDER = {"low", "medium", "high"};

    std::string tier;          // a tier's name, or empty when the file names none
    bool reading = false;      // true only for the boolean true
    std::string reading_state; // empty unless a string
    bool object = false;       // the text parsed as one JSON object

    [[nodiscard]] static bool is_tier(std::string_view name);
    [[nodiscard]] static VisualsChoice read(std::string_view text);

    bool operator==(const VisualsChoice&) const = default;
};

} // namespace razebrook

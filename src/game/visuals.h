// The three visual tiers and what each asks of the renderer, the device's tier choice kept in the user
// folder, and device readings: telling a reading run from a player's, measuring render times, the report
// line the device tooling parses, and judging a reading against the frame budgets.
#pragma once

#include "game/visuals_choice.h"

#include <array>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace razebrook
{

class DirectionalLight3D;
class Environment;
class SceneTree;
class Viewport;

class Visuals
{
  public:
    Visuals() = delete;

    // One row of the tier table. "lights" says whether the tier affords real strip lights; apply leaves it.
    struct Tier
    {
        std::string_view name;
        int fps = 60;
        double scale = 1.0;
        int msaa = 0; // 0 off, 1 two samples
        bool shadows = false;
        bool effects = false;
        int shadow_atlas = 1024; // px
        bool lights = false;
        bool operator==(const Tier&) const = default;
    };

    struct Judgement
    {
        std::string tier;
        double gpu_ms = 0.0;
        double budget_ms = 0.0;
        bool within = false;
        double floor_ms = 0.0;
        bool floor_ok = true;
        double duty = 0.0;
        bool soak_owed = false;
        bool operator==(const Judgement&) const = default;
    };

    struct Times
    {
        double gpu = 0.0; // ms
        double cpu = 0.0; // ms
        bool operator==(const Times&) const = default;
    };

    static constexpr std::array<std::string_view, 3> ORDER = VisualsChoice::ORDER;
    static constexpr std::string_view DEFAULT = "high";
    static constexpr std::array<Tier, 3> TIERS = {{
        {"low", 60, 0.7, 0, false, false, 1024, false},
        {"medium", 60, 0.85, 1, true, true, 2048, true},
        {"high", 60, 1.0, 1, true, true, 4096, true},
    }};
    static constexpr int MSAA_SAMPLES_ON = 2;

    static constexpr double FLOOR_RATIO = 4.3;
    static constexpr double FRAME_MS_60 = 16.7;
    static constexpr std::array<std::pair<std::string_view, double>, 3> BUDGET_MS = {
        {{"low", 3.0}, {"medium", 8.3}, {"high", 8.3}}};
    static constexpr double SOAK_FREE_DUTY = 0.5;
    static constexpr double REPORT_SECONDS = 10.0;
    static constexpr const char* PATH = "user://visuals.json";
    // Far above any choice file; a bigger one reads as no choice.
    static constexpr std::size_t READ_CAP_BYTES = std::size_t{1} << 20U;

    [[nodiscard]] static bool is_tier(std::string_view name);
    // The tier's row; none for a name that is no tier.
    [[nodiscard]] static std::optional<Tier> settings(std::string_view tier);
    [[nodiscard]] static nlohmann::ordered_json to_dict(std::string_view tier);
    // d's "tier" when it is a string naming a tier, else empty.
    [[nodiscard]] static std::string from_dict(const nlohmann::ordered_json& d);
    // Only the boolean true.
    [[nodiscard]] static bool reading_from_dict(const nlohmann::ordered_json& d);
    // The choice file says a reading is under way (whatever the build).
    [[nodiscard]] static bool is_reading();
    // None for a name that is no tier.
    [[nodiscard]] static std::optional<Judgement> judge(std::string_view tier, double gpu_ms, double fps);
    [[nodiscard]] static std::string report_line(std::string_view tier, double gpu_ms, double cpu_ms,
                                                 double fps);
    // Frame cap, 3D scale, multisampling, shadow map, sun shadows and glow; false and no change for a name
    // that is no tier. Every pointer may be null.
    static bool apply(std::string_view tier, SceneTree* tree, Viewport* viewport, DirectionalLight3D* sun,
                      Environment* env);
    // The device's tier: DEFAULT when the file is missing, unreadable or names none.
    [[nodiscard]] static std::string load_choice();
    // Writes {"tier": tier} over the whole file; false for no tier or a file that cannot be written.
    [[nodiscard]] static bool save_choice(std::string_view tier);
    // The file read through the pure reader; every default when it is missing or unreadable.
    [[nodiscard]] static VisualsChoice read_choice();
    // The viewport's last measured render times; zero without one.
    [[nodiscard]] static Times measure(const Viewport* viewport);
};

} // namespace razebrook

// Visual tiers: the table, applying a row, the choice file and the readings' judgement.
#include "game/visuals.h"

#include "engine/draw/environment.h"
#include "engine/platform/files.h"
#include "engine/platform/json_text.h"
#include "engine/platform/log.h"
#include "engine/scene_3d/directional_light_3d.h"
#include "engine/tree/scene_tree.h"
#include "engine/tree/viewport.h"

namespace razebrook
{

// A name counts as a tier when TIERS holds a row for it, so whatever passes here also gets a row
// from settings.
bool Visuals::is_tier(std::string_view name) { return settings(name).has_value(); }

// The match is exact and case-sensitive: "low" finds its row, "Low" finds none.
std::optional<Visuals::Tier> Visuals::settings(std::string_view tier)
{
    for (const Tier& row : TIERS)
    {
        if (row.name == tier)
        {
            return row;
        }
    }
    return std::nullopt;
}

nlohmann::ordered_json Visuals::to_dict(std::string_view tier)
{
    nlohmann::ordered_json d = nlohmann::ordered_json::object();
    d["tier"] = std::string(tier);
    return d;
}

// The object goes back to text and through the file's own reader, so a dictionary and a file with
// the same content are judged by the same rules.
std::string Visuals::from_dict(const nlohmann::ordered_json& d)
{
    return VisualsChoice::read(JsonText::dump(d)).tier;
}

bool Visuals::reading_from_dict(const nlohmann::ordered_json& d)
{
    return VisualsChoice::read(JsonText::dump(d)).reading;
}

VisualsChoice Visuals::read_choice()
{
    // A read that fails or passes the cap ends as a default choice, with object false and an empty
    // tier.
    const TextRead text = Files::read_text(PATH, READ_CAP_BYTES);
    return text.ok() ? VisualsChoice::read(text.text) : VisualsChoice{};
}

bool Visuals::is_reading()
{
    const VisualsChoice c = read_choice();
    return c.object && c.reading;
}

std::optional<Visuals::Judgement> Visuals::judge(std::string_view tier, double gpu_ms, double fps)
{
    if (!is_tier(tier))
    {
        return std::nullopt;
    }
    Judgement j;
    j.tier = std::string(tier);
    j.gpu_ms = gpu_ms;
    // BUDGET_MS needs an entry for each row of TIERS: a tier without one would keep a budget of 0
    // and fail on any positive time.
    for (const auto& [name, budget] : BUDGET_MS)
    {
        if (name == tier)
        {
            j.budget_ms = budget;
        }
    }
    j.within = gpu_ms <= j.budget_ms;
    const bool low = tier == "low";
    // The floor estimate applies to "low" alone. A reading of 3.0 ms gives 12.9 ms and fits in
    // 16.7; 3.9 ms gives 16.77 and does not.
    j.floor_ms = low ? gpu_ms * FLOOR_RATIO : 0.0;
    j.floor_ok = low ? gpu_ms * FLOOR_RATIO <= FRAME_MS_60 : true;
    // Duty is the share of a second the GPU works: 8.3 ms at 60 fps is 0.498, which owes no soak,
    // while 10 ms at 60 is 0.6 and does.
    j.duty = gpu_ms * fps / 1000.0;
    j.soak_owed = j.duty > SOAK_FREE_DUTY + 0.0001;
    return j;
}

std::string Visuals::report_line(std::string_view tier, double gpu_ms, double cpu_ms, double fps)
{
    // The view may not end in a null, and %s needs one, hence the copy.
    const std::string name(tier);
    return format_text("VISUALS tier=%s gpu=%.2f cpu=%.2f fps=%.0f", name.c_str(), gpu_ms, cpu_ms, fps);
}

bool Visuals::apply(std::string_view tier, SceneTree* tree, Viewport* viewport, DirectionalLight3D* sun,
                    Environment* env)
{
    const std::optional<Tier> row = settings(tier);
    if (!row)
    {
        return false;
    }
    if (tree != nullptr)
    {
        tree->set_max_fps(row->fps);
    }
    if (viewport != nullptr)
    {
        RenderSettings& s = viewport->render_settings();
        s.scale_3d = static_cast<float>(row->scale);
        // The table's msaa is a switch, not a sample count: 1 becomes two samples.
        s.msaa_samples = row->msaa == 0 ? 0 : MSAA_SAMPLES_ON;
        // The renderer has one shadow map, the sun's: the tier's atlas size is its side.
        s.shadow_atlas_px = row->shadow_atlas;
    }
    if (sun != nullptr)
    {
        sun->shadow_enabled = row->shadows;
    }
    if (env != nullptr)
    {
        // There is no ambient occlusion to switch off.
        env->glow_enabled = row->effects;
    }
    return true;
}

std::string Visuals::load_choice()
{
    const VisualsChoice c = read_choice();
    // The reader has already emptied a tier it does not know, so empty is the one case left to
    // replace.
    return c.tier.empty() ? std::string(DEFAULT) : c.tier;
}

bool Visuals::save_choice(std::string_view tier)
{
    // An unknown name stops before the write, leaving the old file alone. A successful save also
    // drops any "reading" key, so is_reading turns false.
    return is_tier(tier) && JsonText::write(PATH, to_dict(tier)) == FileStatus::OK;
}

Visuals::Times Visuals::measure(const Viewport* viewport)
{
    if (viewport == nullptr)
    {
        return {};
    }
    return {viewport->render_stats().gpu_ms, viewport->render_stats().cpu_ms};
}

} // namespace razebrook

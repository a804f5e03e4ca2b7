// The floor probe's states and the one switch each makes.
#include "game/floor_probe.h"

#include "engine/draw/environment.h"
#include "engine/platform/log.h"
#include "engine/platform/os.h"
#include "engine/scene_3d/camera_3d.h"
#include "engine/scene_3d/directional_light_3d.h"
#include "engine/tree/viewport.h"
#include "engine/ui/canvas_layer.h"
#include "game/daylight.h"
#include "game/visuals.h"

namespace razebrook
{

std::string FloorProbe::reading_state()
{
    if (!Os::has_feature("debug"))
    {
        return {};
    }
    const VisualsChoice c = Visuals::read_choice();
    // The state counts only when the choice is an object and a reading is on; otherwise the empty
    // string matches no entry in COSTS and apply changes nothing.
    return c.object && c.reading ? c.reading_state : std::string();
}

std::string_view FloorProbe::cost_of(std::string_view state)
{
    for (const auto& [name, text] : COSTS)
    {
        if (name == state)
        {
            return text;
        }
    }
    return {};
}

// Call it after Daylight::set_up_world on the same environment: that sets the background,
// fog_enabled and the tone mapping again and would undo the switch.
void FloorProbe::apply(Node* root, Viewport* viewport, Environment* env, DirectionalLight3D* sun,
                       Camera3D* camera)
{
    apply_state(reading_state(), root, viewport, env, sun, camera);
}

bool FloorProbe::apply_state(std::string_view state, Node* root, Viewport* viewport, Environment* env,
                             DirectionalLight3D* sun, Camera3D* camera)
{
    const std::string_view text = cost_of(state);
    // An unknown or empty state stops here, before anything is printed or changed.
    if (text.empty())
    {
        return false;
    }
    // Copied into strings because %s needs a terminating null, which a string_view does not
    // promise.
    const std::string name(state);
    const std::string said(text);
    Log::info(format_text("FLOOR %s: %s", name.c_str(), said.c_str()));
    // Each branch also needs its target. With a null one, the state is still printed and true
    // returned, but nothing is switched. "floor_base" matches no branch on purpose: it is the
    // baseline the others are compared with.
    if ((state == "floor_scale50" || state == "floor_scale100") && viewport != nullptr)
    {
        viewport->render_settings().scale_3d = state == "floor_scale50" ? 0.5F : 1.0F;
    }
    else if (state == "floor_nosky" && env != nullptr)
    {
        Daylight::set_flat_sky(*env);
    }
    else if (state == "floor_nofog" && env != nullptr)
    {
        env->fog_enabled = false;
    }
    else if (state == "floor_nosun" && sun != nullptr)
    {
        // A hidden sun gives no light.
        sun->set_visible(false);
    }
    else if (state == "floor_notonemap" && env != nullptr)
    {
        env->tonemap = Environment::Tonemap::LINEAR;
    }
    else if (state == "floor_nohud" && root != nullptr)
    {
        for (std::size_t i = 0; i < root->child_count(); ++i)
        {
            // Only the root's direct children are looked at; the cast gives null for other kinds
            // of node, which stay visible.
            if (auto* layer = dynamic_cast<CanvasLayer*>(root->child(i)))
            {
                layer->set_visible(false);
            }
        }
    }
    else if (state == "floor_nothing3d" && camera != nullptr)
    {
        camera->set_cull_mask(0);
    }
    return true;
}

} // namespace razebrook

// The tree walk behind build_frame.
#include "engine/app/viewport_frame.h"

#include "engine/scene_3d/camera_3d.h"
#include "engine/scene_3d/directional_light_3d.h"
#include "engine/scene_3d/label_3d.h"
#include "engine/scene_3d/mesh_instance_3d.h"
#include "engine/scene_3d/multi_mesh_instance_3d.h"
#include "engine/scene_3d/omni_light_3d.h"
#include "engine/scene_3d/world_environment.h"
#include "engine/tree/viewport.h"
#include "engine/ui/canvas_painter.h"

namespace razebrook
{

namespace
{

// Turns a viewport's tree into one RenderFrame: size and camera first, then a depth-first walk
// that collects 3D draws, lights and the environment, then the settings and the 2D draws. Drawing
// and the world-to-screen query build their lens through the same function, so a projected point
// matches the drawn picture. The supplier of 2D draws is one process-wide function held in a local
// static, made on first use and shared by all viewports.
CanvasSource& canvas_source()
{
    static CanvasSource source;
    return source;
}

// Appends to the same frame through the whole recursion, so draws land in tree order with a parent
// before its children.
void gather(Node& node, RenderFrame& frame)
{
    for (std::size_t i = 0; i < node.child_count(); ++i)
    {
        Node* c = node.child(i);
        if (c == nullptr || dynamic_cast<Viewport*>(c) != nullptr)
        {
            continue;
        }
        if (auto* n3 = dynamic_cast<Node3D*>(c))
        {
            if (!n3->is_visible())
            {
                // Leaves out the recursion at the end of the loop as well, so a hidden node hides
                // everything below it.
                continue;
            }
            if (auto* mi = dynamic_cast<MeshInstance3D*>(c))
            {
                // A node without a mesh adds no draw, but its children are still walked.
                if (mi->mesh())
                {
                    frame.meshes.push_back(MeshDraw{mi->mesh(), mi->material_override(),
                                                    mi->global_transform().to_mat4(), mi->cast_shadow(),
                                                    mi->layers()});
                }
            }
            else if (auto* mm = dynamic_cast<MultiMeshInstance3D*>(c))
            {
                if (mm->multimesh())
                {
                    frame.multimeshes.push_back(MultiMeshDraw{mm->multimesh(), mm->material_override(),
                                                              mm->global_transform().to_mat4(),
                                                              mm->cast_shadow(), mm->layers()});
                }
            }
            else if (auto* label = dynamic_cast<Label3D*>(c))
            {
                frame.texts.push_back(
                    TextDraw{label->text_resource(), label->global_transform().to_mat4(), label->layers()});
            }
            else if (auto* sun = dynamic_cast<DirectionalLight3D*>(c))
            {
                // The frame holds one sun, one point light and one environment. The first of each
                // in tree order wins and later ones are ignored, so moving nodes in the tree can
                // change the lighting.
                if (!frame.sun)
                {
                    frame.sun = sun->light();
                }
            }
            else if (auto* omni = dynamic_cast<OmniLight3D*>(c))
            {
                if (!frame.point_light)
                {
                    frame.point_light = omni->light();
                }
            }
        }
        else if (auto* env = dynamic_cast<WorldEnvironment*>(c))
        {
            if (!frame.environment)
            {
                frame.environment = env->environment_resource();
            }
        }
        gather(*c, frame);
    }
}

} // namespace

std::optional<CameraView> camera_view(const Viewport& viewport)
{
    const Camera3D* cam = viewport.current_camera();
    // A camera that is hidden, or sits under a hidden parent, counts as no camera.
    if (cam == nullptr || !cam->is_visible_in_tree())
    {
        return std::nullopt;
    }
    CameraView view =
        CameraView::perspective(cam->global_transform().to_mat4(), cam->fov_deg(), cam->keep_width(),
                                cam->near_plane(), cam->far_plane(), viewport.size());
    view.cull_mask = cam->cull_mask();
    return view;
}

std::optional<glm::vec2> world_to_screen(const Viewport& viewport, glm::vec3 point)
{
    const std::optional<CameraView> view = camera_view(viewport);
    if (!view)
    {
        return std::nullopt;
    }
    return view->world_to_screen(point);
}

// Replaces the source for later frames; passing an empty function brings back the UI's painter.
void set_canvas_source(CanvasSource source) { canvas_source() = std::move(source); }

RenderFrame build_frame(Viewport& viewport)
{
    RenderFrame frame;
    // Keeps both sides at least one pixel: a 0 by 720 viewport gives a 1 by 720 frame.
    frame.size = glm::max(viewport.size(), glm::ivec2(1));
    frame.camera = camera_view(viewport);
    gather(viewport, frame);
    const RenderSettings& s = viewport.render_settings();
    frame.settings.scale_3d = s.scale_3d;
    frame.settings.msaa_samples = s.msaa_samples;
    frame.settings.shadow_size_px = s.shadow_atlas_px;
    frame.settings.measure_render_time = s.measure_render_time;
    frame.settings.clear_color =
        glm::vec4(s.clear_color[0], s.clear_color[1], s.clear_color[2], s.clear_color[3]);
    // Calling an empty std::function throws, so it is tested first.
    if (canvas_source())
    {
        frame.canvas = canvas_source()(viewport);
    }
    else
    {
        frame.canvas = CanvasPainter::canvas_draws(viewport);
    }
    return frame;
}

} // namespace razebrook

// What a frame draws, worked out on the CPU: the shadow splits and their casters, and the 3D pass's opaque
// and blended items after culling against the camera and the light. The GL renderer draws a plan; the
// null renderer only counts one, so both report the same objects and draws for the same scene.
#pragma once

#include "engine/draw/render_frame.h"

#include <array>
#include <vector>

namespace razebrook
{

struct PlanItem
{
    enum class Kind
    {
        MESH,
        MULTIMESH,
        TEXT,
    };
    Kind kind = Kind::MESH;
    int draw = 0;    // index into the frame's list of that kind
    int surface = 0; // mesh surface
    const Material* material = nullptr;
    // Instanced layers: the indices of the instances that survived culling, in drawing order. Meshes: empty
    // for one draw, else a batch of the frame's mesh draws listed here (`draw` is the first), which share
    // mesh, surface, material, layers and shadow flag and go to the GPU as one instanced draw.
    std::vector<int> instances;
    // Distance from the lens, for sorting: the nearest instance of an opaque layer, the farthest of a
    // blended one.
    float depth = 0.0F;
    std::int64_t triangles = 0;
};

struct ShadowSplit
{
    glm::mat4 view_projection{1.0F};
    float far_m = 0.0F;       // the split covers view depths up to here
    float texel_world = 0.0F; // world size of one shadow texel
    std::vector<PlanItem> casters;
};

struct FramePlan
{
    bool has_3d = false;
    std::vector<PlanItem> opaque;  // front to back
    std::vector<PlanItem> blended; // back to front
    std::vector<ShadowSplit> splits;
    int shadow_tile_px = 0;
};

// The material a surface is drawn with: the draw's override, else the surface's own, else the default.
[[nodiscard]] const Material* resolve_material(const Material* override_material, const MeshSurface& surface);
[[nodiscard]] const StandardMaterial& default_material();

// Merges the mesh items that share mesh, surface, material, layers and shadow flag into batches, in the
// order their first items came; a blended batch draws its meshes far to near and sorts by the farthest.
void batch_meshes(const RenderFrame& frame, std::vector<PlanItem>& items);

// Plans a frame; `shadow_size_px` of the frame's settings sets the tile size (0 turns shadows off).
[[nodiscard]] FramePlan plan_frame(const RenderFrame& frame);
// The counters the frame would report, without drawing: 3D and shadow draws from the plan, 2D draws from
// the draw lists' batches, plus the background pass.
[[nodiscard]] FrameStats count_frame(const RenderFrame& frame, const FramePlan& plan);

} // namespace razebrook

// One viewport's frame as the renderer receives it: the camera, the lights and environment, the 3D draws
// (meshes, instanced layers, 3D texts), the 2D draw lists in layer order, and the viewport's settings.
// The node walker fills it from the scene tree; tests can fill it by hand. Nothing here needs a context.
#pragma once

#include "engine/draw/camera_view.h"
#include "engine/draw/environment.h"
#include "engine/draw/lights.h"
#include "engine/draw/material.h"
#include "engine/draw/mesh.h"
#include "engine/draw/multimesh.h"

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <vector>

namespace razebrook
{

class DrawList;
class Text3D;

struct MeshDraw
{
    std::shared_ptr<Mesh> mesh;
    // Replaces every surface's own material when set.
    std::shared_ptr<Material> material_override;
    glm::mat4 transform{1.0F};
    bool cast_shadow = true;
    std::uint32_t layers = 1;
};

struct MultiMeshDraw
{
    std::shared_ptr<MultiMesh> multimesh;
    std::shared_ptr<Material> material_override;
    glm::mat4 transform{1.0F};
    bool cast_shadow = true;
    std::uint32_t layers = 1;
};

struct TextDraw
{
    std::shared_ptr<Text3D> text;
    glm::mat4 transform{1.0F};
    std::uint32_t layers = 1;
};

struct CanvasDraw
{
    std::shared_ptr<const DrawList> list;
    // Canvas pixels to viewport pixels (content scaling and the layer's offset), as a 2D affine matrix.
    glm::mat3 transform{1.0F};
    int layer = 0;
};

struct FrameSettings
{
    float scale_3d = 1.0F; // the 3D picture is drawn at this share of the viewport's size, then scaled
    int msaa_samples = 0;  // 0 for none; clamped to what the device offers
    int shadow_size_px = 2048;
    bool measure_render_time = false;
    glm::vec4 clear_color{0.0F, 0.0F, 0.0F, 1.0F}; // sRGB, used where no camera draws 3D

    bool operator==(const FrameSettings&) const = default;
};

struct RenderFrame
{
    glm::ivec2 size{1, 1};
    // No camera: no 3D at all, only the clear colour and the 2D layers.
    std::optional<CameraView> camera;
    std::shared_ptr<Environment> environment;
    std::optional<DirectionalLight> sun;
    std::optional<PointLight> point_light;
    std::vector<MeshDraw> meshes;
    std::vector<MultiMeshDraw> multimeshes;
    std::vector<TextDraw> texts;
    std::vector<CanvasDraw> canvas; // drawn in the order of `layer`, equal layers in list order
    FrameSettings settings;
};

// Program builds by kind. GL ES links whole programs ahead of drawing, so:
//   canvas         2D draw-list and screen copy programs
//   mesh           depth-only programs of the shadow pass
//   surface        lit and unlit material programs of the 3D pass (every feature variant, the sky, 3D text)
//   draw           always 0: GL ES builds no pipeline objects at draw time
//   specialization always 0: GLSL ES 3.00 has no specialisation constants; variants count under surface
struct CompileCounts
{
    std::int64_t canvas = 0;
    std::int64_t mesh = 0;
    std::int64_t surface = 0;
    std::int64_t draw = 0;
    std::int64_t specialization = 0;

    [[nodiscard]] std::int64_t total() const { return canvas + mesh + surface + draw + specialization; }
    bool operator==(const CompileCounts&) const = default;
};

// What one frame cost. Draw calls and primitives (triangles) add up every pass (shadow, 3D, 2D); objects
// count the 3D draws (a mesh surface, an instanced layer, a text) with something in view in the 3D pass.
struct FrameStats
{
    std::int64_t draw_calls = 0;
    std::int64_t objects = 0;
    std::int64_t primitives = 0;
    std::int64_t shadow_draw_calls = 0;
    std::int64_t visible_instances = 0;
    CompileCounts compilations; // made during this frame
    double cpu_ms = 0.0;
    double gpu_ms = 0.0; // timer queries where present, else the wall time until the frame finished

    bool operator==(const FrameStats&) const = default;
};

} // namespace razebrook

// From a viewport's world to the renderer's frame: its current camera as a CameraView, the world-to-screen
// query through it, and the walk that gathers meshes, instanced layers, 3D texts, the lights and the
// environment of its own world (nested viewports are drawn on their own). No GL context needed.
#pragma once

#include "engine/draw/render_frame.h"

#include <functional>
#include <optional>
#include <vector>

namespace razebrook
{

class Viewport;

// The lens of the viewport's current camera at the viewport's size; none without a camera.
[[nodiscard]] std::optional<CameraView> camera_view(const Viewport& viewport);
// Viewport pixel of a world point through the current camera (y down); none without a camera or behind it.
[[nodiscard]] std::optional<glm::vec2> world_to_screen(const Viewport& viewport, glm::vec3 point);

// Where the 2D layers of a viewport come from; without one, the UI's canvas painter.
using CanvasSource = std::function<std::vector<CanvasDraw>(Viewport&)>;
void set_canvas_source(CanvasSource source);

[[nodiscard]] RenderFrame build_frame(Viewport& viewport);

} // namespace razebrook

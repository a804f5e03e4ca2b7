// Turns a viewport's 2D items into one draw list per canvas layer, in drawing order: layers by their order,
// items by z index then tree order, each item in its own bracket (clip of its clipping ancestors, its
// position, its inherited and own modulation). Runs the control layout first. No GL context needed.
#pragma once

#include "engine/draw/draw_list.h"
#include "engine/draw/render_frame.h"

#include <vector>

namespace razebrook
{

class Viewport;

struct LayerDrawList
{
    int layer = 0;
    DrawList list;
};

class CanvasPainter
{
  public:
    // Layers in drawing order (lowest first); layers with nothing drawn are left out.
    [[nodiscard]] static std::vector<LayerDrawList> paint(Viewport& viewport);
    // The same lists as a frame's 2D draws, each with the viewport's content scaling (canvas pixels to
    // viewport pixels).
    [[nodiscard]] static std::vector<CanvasDraw> canvas_draws(Viewport& viewport);
    [[nodiscard]] static glm::mat3 canvas_to_viewport(const Viewport& viewport);
};

} // namespace razebrook

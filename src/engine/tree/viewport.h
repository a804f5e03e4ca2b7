// A viewport: a node that holds a world of its own, with a size in pixels, its current camera, UI content
// scaling, a screen DPI, its own input queue and pipeline, render settings and counters. The window is the
// tree's root viewport; a viewport node of any size can hold a whole main scene.
// The tree needs neither cameras nor controls, so the members that do are defined beside them: the current
// camera in scene_3d/camera_3d.cpp, the canvas layers and the controls' input stage in
// ui/viewport_controls.cpp.
#pragma once

#include "engine/input/input_event.h"
#include "engine/tree/node.h"
#include "engine/tree/rect2.h"
#include "engine/tree/render_settings.h"

#include <deque>
#include <map>
#include <optional>
#include <vector>

namespace razebrook
{

class Camera3D;
class CanvasLayer;
class Control;

class Viewport : public Node
{
  public:
    // The portrait design canvas.
    static constexpr float BASE_WIDTH_PX = 1080.0F;
    static constexpr float BASE_HEIGHT_PX = 2340.0F;

    Viewport() : Node("Viewport") {}
    explicit Viewport(std::string name, glm::ivec2 size = {540, 1170}) : Node(std::move(name)), _size(size) {}

    [[nodiscard]] Viewport* viewport() const override { return const_cast<Viewport*>(this); }

    void set_size(glm::ivec2 size) { _size = size; }
    [[nodiscard]] glm::ivec2 size() const { return _size; }

    // UI content scaling: the canvas is `base` pixels, scaled to fit the viewport with its aspect kept
    // (centred, with bars on the long side).
    void set_content_scale(glm::vec2 base) { _content_base = base; }
    void disable_content_scale() { _content_base.reset(); }
    [[nodiscard]] bool content_scaled() const { return _content_base.has_value(); }
    // Viewport pixels per canvas pixel (1 without content scaling).
    [[nodiscard]] float final_scale() const;
    // Where the canvas's top-left corner falls, in viewport pixels.
    [[nodiscard]] glm::vec2 canvas_offset() const;
    // The part of the canvas that can be seen, in canvas pixels.
    [[nodiscard]] Rect2 visible_rect() const;
    [[nodiscard]] glm::vec2 to_canvas(glm::vec2 viewport_px) const;
    [[nodiscard]] glm::vec2 from_canvas(glm::vec2 canvas_px) const;

    // Screen dots per inch; none when the platform does not say (the offscreen driver does not).
    void set_dpi(std::optional<float> dpi) { _dpi = dpi; }
    [[nodiscard]] std::optional<float> dpi() const { return _dpi; }

    [[nodiscard]] Camera3D* current_camera() const;
    void set_current_camera(Camera3D* camera);

    // Canvas layers of this viewport's world, by layer order (tree order among equals).
    [[nodiscard]] std::vector<CanvasLayer*> canvas_layers();

    // --- input -----------------------------------------------------------------------------------------
    // Queues an event given in this viewport's pixels, as the device would send it. Queued events are
    // dispatched at the start of the frame and after each physics step.
    void push_input(const InputEvent& event) { _queue.push_back(event); }
    [[nodiscard]] std::size_t queued_input() const { return _queue.size(); }
    // Dispatches everything queued so far; events queued meanwhile wait for the next flush.
    void flush_input();
    // Runs one event (viewport pixels) through emulation and the stages now.
    void dispatch(const InputEvent& event);
    [[nodiscard]] Control* focus_owner() const;
    void set_focus_owner(Control* control);
    // The control that holds pointer `pointer_id` (a finger index or MOUSE_POINTER), or nullptr.
    [[nodiscard]] Control* pointer_owner(int pointer_id) const;
    // The topmost control at a canvas point that takes pointer events (higher layers, then higher z
    // indices, then later in the tree).
    [[nodiscard]] Control* control_at(glm::vec2 canvas_point);
    // The control under the mouse at its last motion, or nullptr.
    [[nodiscard]] Control* hovered_control() const;

    // The controls' part of the pipeline: laying them out before anything is hit-tested, and their stage
    // between the raw hooks and unhandled input. Every control turns it on as it is made; until then input
    // goes from the raw hooks straight to unhandled input.
    static void enable_control_stage();

    // --- rendering seam --------------------------------------------------------------------------------
    [[nodiscard]] RenderSettings& render_settings() { return _render_settings; }
    [[nodiscard]] const RenderSettings& render_settings() const { return _render_settings; }
    [[nodiscard]] const RenderStats& render_stats() const { return _render_stats; }
    void set_render_stats(const RenderStats& stats) { _render_stats = stats; }

  protected:
    [[nodiscard]] bool is_viewport() const override { return true; }

  private:
    struct ControlStage
    {
        void (*layout)(Viewport&);
        void (*handle)(Viewport&, InputEvent&);
    };
    static inline ControlStage _control_stage{};

    void run_stages(InputEvent& event);
    void gui_stage(InputEvent& event);
    Control* deliver(Control* target, InputEvent& event, bool use_filter);
    [[nodiscard]] std::vector<NodeHandle<Node>> input_order();
    [[nodiscard]] bool owns(const Node* node) const;

    glm::ivec2 _size{540, 1170};
    std::optional<glm::vec2> _content_base;
    std::optional<float> _dpi;
    mutable NodeHandle<Camera3D> _camera;
    std::deque<InputEvent> _queue;
    void move_focus(InputEvent& event);
    void update_hover(const InputEvent& event);

    NodeHandle<Control> _focus;
    NodeHandle<Control> _hover;
    std::map<int, NodeHandle<Control>> _captures;
    bool _mouse_left_down = false;
    std::uint32_t _mouse_buttons = 0;
    RenderSettings _render_settings;
    RenderStats _render_stats;
};

} // namespace razebrook

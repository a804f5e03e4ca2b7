// The viewport's content scaling and its input pipeline: emulation, then the raw hooks, the controls' stage,
// then unhandled input, each stage able to consume. The controls' stage itself is in
// ui/viewport_controls.cpp.
#include "engine/tree/viewport.h"

#include "engine/tree/scene_tree.h"

#include <algorithm>
#include <functional>

namespace razebrook
{

// [SECTION] Content scaling

float Viewport::final_scale() const
{
    // A missing base or an empty size gives 1, which also keeps to_canvas() and dispatch() from
    // dividing by zero. The smaller ratio wins so that the whole canvas fits.
    if (!_content_base || _content_base->x <= 0.0F || _content_base->y <= 0.0F || _size.x <= 0 ||
        _size.y <= 0)
    {
        return 1.0F;
    }
    return std::min(static_cast<float>(_size.x) / _content_base->x,
                    static_cast<float>(_size.y) / _content_base->y);
}

glm::vec2 Viewport::canvas_offset() const
{
    if (!_content_base)
    {
        return glm::vec2(0.0F);
    }
    // Half of the space left over goes on each side. A 1080x1170 viewport with a 1080x2340 base
    // has scale 0.5, so the canvas covers 540x1170 and starts at (270, 0).
    return (glm::vec2(_size) - *_content_base * final_scale()) * 0.5F;
}

Rect2 Viewport::visible_rect() const
{
    if (_content_base)
    {
        return Rect2{glm::vec2(0.0F), *_content_base};
    }
    return Rect2{glm::vec2(0.0F), glm::vec2(_size)};
}

glm::vec2 Viewport::to_canvas(glm::vec2 viewport_px) const
{
    // The inverse of from_canvas(): the offset is in viewport pixels, so it comes off before the
    // division.
    return (viewport_px - canvas_offset()) / final_scale();
}

glm::vec2 Viewport::from_canvas(glm::vec2 canvas_px) const
{
    return canvas_px * final_scale() + canvas_offset();
}

// [SECTION] Ownership

bool Viewport::owns(const Node* node) const { return node != nullptr && node->viewport() == this; }

// [SECTION] Input

void Viewport::flush_input()
{
    // Handlers may call push_input() while the batch runs. Swapping it into a local keeps the loop
    // off a deque whose iterators a push would invalidate.
    std::deque<InputEvent> batch;
    batch.swap(_queue);
    for (const InputEvent& e : batch)
    {
        dispatch(e);
    }
}

void Viewport::dispatch(const InputEvent& device_event)
{
    // A handler may free this viewport, so the handle is tested before each event's stages run.
    NodeHandle<Node> self(this);
    // Hits and focus moves read the controls' rectangles, so lay them out first.
    if (_control_stage.layout != nullptr)
    {
        _control_stage.layout(*this);
    }
    InputEvent event = device_event;
    // The stages work on a copy with a cleared mark, so the caller's event does not show whether
    // it was consumed.
    event.handled = false;
    if (event.is_pointer())
    {
        // From here on, both positions are in canvas pixels. The relative motion is a difference,
        // so it is scaled but not offset: at scale 0.5, 10 viewport pixels become 20.
        event.canvas_position = to_canvas(event.position);
        event.position = event.canvas_position;
        event.relative /= final_scale();
    }
    if (event.kind == InputKind::MOUSE_BUTTON && event.button != MouseButton::NONE)
    {
        // Button value 1 takes bit 0 and value 3 takes bit 2. The mask is updated before the
        // stages, so it holds even when the event is consumed.
        const std::uint32_t bit = 1U << (static_cast<std::uint32_t>(event.button) - 1U);
        _mouse_buttons = event.pressed ? (_mouse_buttons | bit) : (_mouse_buttons & ~bit);
    }

    std::vector<InputEvent> events{event};
    const SceneTree* tree = this->tree();
    const bool touch_from_mouse = tree != nullptr && tree->emulate_touch_from_mouse();
    const bool mouse_from_touch = tree != nullptr && tree->emulate_mouse_from_touch();
    // An event already marked as emulated gets no counterpart. The left-button state is kept so
    // that later motion becomes a drag only while the button is down.
    if (!event.emulated && touch_from_mouse && event.kind == InputKind::MOUSE_BUTTON &&
        event.button == MouseButton::LEFT)
    {
        InputEvent t = InputEvent::touch(0, event.position, event.pressed);
        t.canvas_position = event.canvas_position;
        t.emulated = true;
        _mouse_left_down = event.pressed;
        events.push_back(t);
    }
    else if (!event.emulated && touch_from_mouse && event.kind == InputKind::MOUSE_MOTION && _mouse_left_down)
    {
        InputEvent d = InputEvent::drag(0, event.position, event.relative);
        d.canvas_position = event.canvas_position;
        d.emulated = true;
        events.push_back(d);
    }
    else if (!event.emulated && mouse_from_touch && event.is_touch() && event.index == 0)
    {
        // Only finger 0 drives the mouse: its touch becomes a left press or release, its drag a
        // motion with the left button held.
        InputEvent m = event.kind == InputKind::TOUCH
                           ? InputEvent::mouse_button(MouseButton::LEFT, event.position, event.pressed)
                           : InputEvent::mouse_motion(event.position, event.relative, 1U);
        m.canvas_position = event.canvas_position;
        m.emulated = true;
        events.push_back(m);
    }
    // The device's event runs first, then its emulated counterpart. Each carries its own handled
    // mark, so consuming the first does not stop the second.
    for (InputEvent& e : events)
    {
        if (!self)
        {
            return;
        }
        run_stages(e);
    }
}

std::vector<NodeHandle<Node>> Viewport::input_order()
{
    // The topmost nodes (later in the tree) hear input first.
    std::vector<NodeHandle<Node>> order;
    std::function<void(Node&)> collect = [&](Node& n)
    {
        for (std::size_t i = 0; i < n.child_count(); ++i)
        {
            Node* c = n.child(i);
            order.emplace_back(c);
            // A nested viewport is listed itself, but its descendants are left to its own
            // pipeline.
            if (!c->is_viewport())
            {
                collect(*c);
            }
        }
    };
    collect(*this);
    // Reversing the parent-first walk puts children before parents and later siblings first: A
    // with child A1, then B, is heard as B, A1, A.
    std::reverse(order.begin(), order.end());
    return order;
}

void Viewport::run_stages(InputEvent& event)
{
    NodeHandle<Node> self(this);
    SceneTree* tree = this->tree();
    // Both passes share this snapshot, so nodes added by a hook do not hear the current event.
    // Each entry is checked again at its turn, since an earlier hook may have freed, removed or
    // paused it.
    const std::vector<NodeHandle<Node>> order = input_order();
    for (const auto& h : order)
    {
        Node* n = h.get();
        if (n != nullptr && n->is_inside_tree() && n->can_process())
        {
            n->input_hook(event);
            if (event.handled)
            {
                return;
            }
        }
    }
    if (!self)
    {
        return;
    }
    if (_control_stage.handle != nullptr)
    {
        _control_stage.handle(*this, event);
    }
    // The control stage can consume the event or free the viewport, and either ends the pipeline
    // here.
    if (event.handled || !self)
    {
        return;
    }
    for (const auto& h : order)
    {
        Node* n = h.get();
        if (n != nullptr && n->is_inside_tree() && n->can_process())
        {
            n->unhandled_input(event);
            if (event.handled)
            {
                return;
            }
        }
    }
    // Escape left to nobody is the desktop's back button.
    if (tree != nullptr && event.kind == InputKind::KEY && event.pressed && !event.echo &&
        event.key == Key::ESCAPE && tree->escape_is_back())
    {
        // Key repeats are excluded, so holding Escape sends one request. It goes to the whole
        // tree, not just this viewport's nodes.
        tree->notify(Notification::BACK_REQUEST);
    }
}

} // namespace razebrook

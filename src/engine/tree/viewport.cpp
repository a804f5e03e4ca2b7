// The viewport's content scaling and its input pipeline: emulation, then the raw hooks, the controls
// (hit-testing, mouse filter, pointer capture), then unhandled input, each stage able to consume.
#include "engine/tree/viewport.h"

#include "engine/scene_3d/camera_3d.h"
#include "engine/tree/scene_tree.h"
#include "engine/ui/canvas_layer.h"
#include "engine/ui/control.h"

#include <algorithm>

namespace razebrook
{

// [SECTION] Content scaling

float Viewport::final_scale() const
{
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
    return (viewport_px - canvas_offset()) / final_scale();
}

glm::vec2 Viewport::from_canvas(glm::vec2 canvas_px) const
{
    return canvas_px * final_scale() + canvas_offset();
}

// [SECTION] Camera and layers

bool Viewport::owns(const Node* node) const { return node != nullptr && node->viewport() == this; }

Camera3D* Viewport::current_camera() const
{
    Camera3D* cam = _camera.get();
    if (cam != nullptr && cam->is_inside_tree() == is_inside_tree() && owns(cam))
    {
        return cam;
    }
    // The current camera left: the first camera of this world takes over.
    Camera3D* found = nullptr;
    const_cast<Viewport*>(this)->walk(
        [&](Node& n)
        {
            if (&n != this && n.is_viewport())
            {
                return true;
            }
            if (auto* c = dynamic_cast<Camera3D*>(&n); c != nullptr && owns(c))
            {
                found = c;
                return false;
            }
            return true;
        });
    _camera = NodeHandle<Camera3D>(found);
    return found;
}

void Viewport::set_current_camera(Camera3D* camera) { _camera = NodeHandle<Camera3D>(camera); }

std::vector<CanvasLayer*> Viewport::canvas_layers()
{
    std::vector<CanvasLayer*> layers;
    walk(
        [&](Node& n)
        {
            if (auto* layer = dynamic_cast<CanvasLayer*>(&n); layer != nullptr && owns(layer))
            {
                layers.push_back(layer);
            }
            return true;
        });
    std::stable_sort(layers.begin(), layers.end(),
                     [](const CanvasLayer* a, const CanvasLayer* b) { return a->layer() < b->layer(); });
    return layers;
}

// [SECTION] Input

Control* Viewport::focus_owner() const
{
    Control* c = _focus.get();
    return c != nullptr && owns(c) ? c : nullptr;
}

void Viewport::set_focus_owner(Control* control)
{
    Control* old = focus_owner();
    _focus = NodeHandle<Control>(control);
    if (old != nullptr && old != control)
    {
        old->on_focus_exit();
    }
}

Control* Viewport::hovered_control() const
{
    Control* c = _hover.get();
    return c != nullptr && owns(c) && c->is_visible_in_tree() ? c : nullptr;
}

void Viewport::update_hover(const InputEvent& event)
{
    if (event.kind != InputKind::MOUSE_MOTION)
    {
        return;
    }
    // The control under the mouse, also while another holds the pointer, so a held button shows when the
    // mouse has left it.
    Control* now = control_at(event.canvas_position);
    Control* was = hovered_control();
    _hover = NodeHandle<Control>(now);
    if (was != nullptr && was != now)
    {
        was->on_mouse_exit();
    }
}

void Viewport::move_focus(InputEvent& event)
{
    // A direction or focus step that the focused control left alone moves focus the ordinary way.
    if (event.kind != InputKind::KEY || !event.pressed)
    {
        return;
    }
    Control* focus = focus_owner();
    if (focus == nullptr)
    {
        return;
    }
    for (const Action a :
         {Action::FOCUS_PREV, Action::FOCUS_NEXT, Action::UP, Action::DOWN, Action::LEFT, Action::RIGHT})
    {
        if (event.is_action_pressed(a))
        {
            if (Control* next = focus->focus_neighbor(a))
            {
                next->grab_focus();
            }
            event.handled = true;
            return;
        }
    }
}

Control* Viewport::pointer_owner(int pointer_id) const
{
    auto it = _captures.find(pointer_id);
    if (it == _captures.end())
    {
        return nullptr;
    }
    Control* c = it->second.get();
    return c != nullptr && owns(c) && c->is_visible_in_tree() ? c : nullptr;
}

void Viewport::flush_input()
{
    std::deque<InputEvent> batch;
    batch.swap(_queue);
    for (const InputEvent& e : batch)
    {
        dispatch(e);
    }
}

void Viewport::dispatch(const InputEvent& device_event)
{
    NodeHandle<Node> self(this);
    // Hits and focus moves read the controls' rectangles, so lay them out first.
    Control::layout_tree(*this);
    InputEvent event = device_event;
    event.handled = false;
    if (event.is_pointer())
    {
        event.canvas_position = to_canvas(event.position);
        event.position = event.canvas_position;
        event.relative /= final_scale();
    }
    if (event.kind == InputKind::MOUSE_BUTTON && event.button != MouseButton::NONE)
    {
        const std::uint32_t bit = 1U << (static_cast<std::uint32_t>(event.button) - 1U);
        _mouse_buttons = event.pressed ? (_mouse_buttons | bit) : (_mouse_buttons & ~bit);
    }

    std::vector<InputEvent> events{event};
    const SceneTree* tree = this->tree();
    const bool touch_from_mouse = tree != nullptr && tree->emulate_touch_from_mouse();
    const bool mouse_from_touch = tree != nullptr && tree->emulate_mouse_from_touch();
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
        InputEvent m = event.kind == InputKind::TOUCH
                           ? InputEvent::mouse_button(MouseButton::LEFT, event.position, event.pressed)
                           : InputEvent::mouse_motion(event.position, event.relative, 1U);
        m.canvas_position = event.canvas_position;
        m.emulated = true;
        events.push_back(m);
    }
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
            if (!c->is_viewport())
            {
                collect(*c);
            }
        }
    };
    collect(*this);
    std::reverse(order.begin(), order.end());
    return order;
}

void Viewport::run_stages(InputEvent& event)
{
    NodeHandle<Node> self(this);
    SceneTree* tree = this->tree();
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
    gui_stage(event);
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
        tree->notify(Notification::BACK_REQUEST);
    }
}

Control* Viewport::deliver(Control* target, InputEvent& event, bool use_filter)
{
    for (Control* c = target; c != nullptr; c = dynamic_cast<Control*>(c->parent()))
    {
        if (use_filter && c->mouse_filter() == Control::MouseFilter::IGNORE)
        {
            continue;
        }
        if (!c->can_process())
        {
            continue;
        }
        NodeHandle<Control> alive(c);
        InputEvent local = event;
        local.position = event.canvas_position - c->global_position();
        c->gui_event.emit(local);
        if (alive && !local.handled)
        {
            c->gui_input(local);
        }
        // The wheel goes on up past controls that stop the pointer but do not scroll, so a list scrolls
        // from over its rows.
        const bool stops = use_filter && c->mouse_filter() == Control::MouseFilter::STOP &&
                           event.kind != InputKind::MOUSE_WHEEL;
        if (local.handled || stops)
        {
            event.handled = true;
            return alive.get();
        }
        if (!alive)
        {
            return nullptr;
        }
    }
    return nullptr;
}

namespace
{
Rect2 intersection(const Rect2& a, const Rect2& b)
{
    const glm::vec2 lo = glm::max(a.position, b.position);
    const glm::vec2 hi = glm::min(a.end(), b.end());
    return Rect2{lo, glm::max(hi - lo, glm::vec2(0.0F))};
}
} // namespace

Control* Viewport::control_at(glm::vec2 canvas_point)
{
    struct Hit
    {
        int layer;
        int z;
        Control* control;
    };
    std::vector<Hit> hits;
    std::function<void(Node&, int, bool, Rect2)> collect = [&](Node& n, int layer, bool clipped, Rect2 clip)
    {
        for (std::size_t i = 0; i < n.child_count(); ++i)
        {
            Node* c = n.child(i);
            if (c->is_viewport())
            {
                continue;
            }
            int child_layer = layer;
            bool child_clipped = clipped;
            Rect2 child_clip = clip;
            if (auto* cl = dynamic_cast<CanvasLayer*>(c))
            {
                if (!cl->is_visible())
                {
                    continue;
                }
                child_layer = cl->layer();
                child_clipped = false;
            }
            else if (auto* item = dynamic_cast<CanvasItem*>(c))
            {
                if (!item->is_visible())
                {
                    continue;
                }
                if (auto* control = dynamic_cast<Control*>(c))
                {
                    const Rect2 r = control->global_rect();
                    if ((!clipped || clip.has_point(canvas_point)) && control->can_process() &&
                        control->mouse_filter() != Control::MouseFilter::IGNORE &&
                        control->has_point(canvas_point - r.position))
                    {
                        hits.push_back(Hit{child_layer, control->effective_z_index(), control});
                    }
                    if (control->clip_contents())
                    {
                        child_clip = clipped ? intersection(clip, r) : r;
                        child_clipped = true;
                    }
                }
            }
            collect(*c, child_layer, child_clipped, child_clip);
        }
    };
    collect(*this, 0, false, Rect2{});
    std::stable_sort(hits.begin(), hits.end(),
                     [](const Hit& a, const Hit& b)
                     { return a.layer != b.layer ? a.layer < b.layer : a.z < b.z; });
    return hits.empty() ? nullptr : hits.back().control;
}

void Viewport::gui_stage(InputEvent& event)
{
    if (event.kind == InputKind::KEY)
    {
        if (Control* focus = focus_owner(); focus != nullptr && focus->is_visible_in_tree())
        {
            deliver(focus, event, false);
            if (!event.handled)
            {
                move_focus(event);
            }
        }
        return;
    }
    update_hover(event);
    const int pid = event.pointer_id();
    const bool ends_capture =
        (event.kind == InputKind::TOUCH && !event.pressed) ||
        (event.kind == InputKind::MOUSE_BUTTON && !event.pressed && _mouse_buttons == 0);
    if (Control* owner = pointer_owner(pid))
    {
        // A captured pointer goes to its owner wherever it is, until it lets go.
        InputEvent local = event;
        deliver(owner, local, true);
        event.handled = true;
        if (ends_capture)
        {
            _captures.erase(pid);
        }
        return;
    }
    _captures.erase(pid);
    Control* target = control_at(event.canvas_position);
    if (target == nullptr)
    {
        return;
    }
    Control* consumer = deliver(target, event, true);
    if (consumer != nullptr && event.is_press())
    {
        _captures[pid] = NodeHandle<Control>(consumer);
    }
}

} // namespace razebrook

// The viewport's canvas side: its canvas layers and the controls' input stage (hit-testing, mouse filter,
// pointer capture, focus and hover), which the tree's input pipeline runs between the raw hooks and
// unhandled input.
#include "engine/tree/viewport.h"
#include "engine/ui/canvas_layer.h"
#include "engine/ui/control.h"

#include <algorithm>
#include <functional>

namespace razebrook
{

// Routes input events to controls and keeps the viewport's focus, hover and pointer captures.
// gui_stage is the entry: keys go to the focused control and then to move_focus, while pointer
// events update hover and go to the capturing control or to the one control_at finds. deliver
// carries an event from its target up through parent controls until one handles or stops it, and a
// press that finds a consumer captures that pointer. Focus, hover and captures are held as node
// handles and checked again on each read, since handlers may remove controls.
void Viewport::enable_control_stage()
{
    // Once per process; the first control made turns it on for every viewport.
    static const bool enabled = []
    {
        _control_stage.layout = [](Viewport& viewport) { Control::layout_tree(viewport); };
        _control_stage.handle = [](Viewport& viewport, InputEvent& event) { viewport.gui_stage(event); };
        return true;
    }();
    (void)enabled;
}

// [SECTION] Canvas layers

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
    // A stable sort keeps layers with equal numbers in the order the walk met them.
    std::stable_sort(layers.begin(), layers.end(),
                     [](const CanvasLayer* a, const CanvasLayer* b) { return a->layer() < b->layer(); });
    return layers;
}

// [SECTION] The controls' input stage

Control* Viewport::focus_owner() const
{
    Control* c = _focus.get();
    // A control that has moved to another viewport counts as no focus here, though the handle
    // itself is left as it was.
    return c != nullptr && owns(c) ? c : nullptr;
}

void Viewport::set_focus_owner(Control* control)
{
    Control* old = focus_owner();
    // Replaced before the old control is told, so focus_owner() already gives the new one inside
    // on_focus_exit. Passing null clears focus.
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
    // Stored before the exit call, so a handler that asks for the hovered control sees the new
    // one.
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
        // The first matching action in the list wins and the loop returns, so a key bound to
        // several of them moves focus only once.
        if (event.is_action_pressed(a))
        {
            if (Control* next = focus->focus_neighbor(a))
            {
                next->grab_focus();
            }
            // Handled even with no neighbour that way, so a direction key at the edge of a menu
            // does not fall through to later input stages.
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

// Returns the control that handled or stopped the event, or null if none did or if that control
// was destroyed by its own handler. Pointer events use the mouse filter; keys pass use_filter as
// false, so IGNORE and STOP have no effect on them.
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
        // Each control gets a fresh copy because the position is relative to that control. Of a
        // handler's changes only the handled flag is carried back to the event.
        InputEvent local = event;
        local.position = event.canvas_position - c->global_position();
        c->gui_event.emit(local);
        // Signal listeners run first: they can handle the event or destroy the control, and either
        // one skips gui_input.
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
        // A destroyed control must not be asked for its parent by the loop step, so the climb ends
        // here.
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
    // Rectangles that do not meet would give a negative size: 0 to 10 against 20 to 30 gives 10 -
    // 20 = -10, raised to 0.
    return Rect2{lo, glm::max(hi - lo, glm::vec2(0.0F))};
}
} // namespace

// Gathers the controls under the point in tree order, then takes the topmost. A child is tested
// even when its parent misses the point or ignores the mouse, so it can be hit outside its parent
// unless a clip cuts it off.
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
                // A canvas layer starts without a clip, so a popup layer inside a clipped list can
                // be hit outside that list.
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
                    // Only clips from ancestors count here; a control's own clip applies to its
                    // children.
                    if ((!clipped || clip.has_point(canvas_point)) && control->can_process() &&
                        control->mouse_filter() != Control::MouseFilter::IGNORE &&
                        control->has_point(canvas_point - r.position))
                    {
                        hits.push_back(Hit{child_layer, control->effective_z_index(), control});
                    }
                    if (control->clip_contents())
                    {
                        // Nested clips shrink to their common part, while a first clip is taken as
                        // it is, since the passed rectangle means nothing until clipped is true.
                        child_clip = clipped ? intersection(clip, r) : r;
                        child_clipped = true;
                    }
                }
            }
            collect(*c, child_layer, child_clipped, child_clip);
        }
    };
    collect(*this, 0, false, Rect2{});
    // The last hit wins. Layer outranks z, so layer 1 with z 0 beats layer 0 with z 5; on a full
    // tie the stable sort leaves the later node in the tree on top.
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
    // A mouse capture lasts until the last button is up: releasing the right button while the left
    // is held keeps it. A touch ends with its own release.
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
    // Reached only when there is no usable owner, so this drops an entry whose control is gone,
    // hidden or in another viewport.
    _captures.erase(pid);
    Control* target = control_at(event.canvas_position);
    if (target == nullptr)
    {
        return;
    }
    Control* consumer = deliver(target, event, true);
    // The capture goes to the control that consumed the press, which may be an ancestor of the one
    // hit. A consumer destroyed by its handler comes back as null and captures nothing.
    if (consumer != nullptr && event.is_press())
    {
        _captures[pid] = NodeHandle<Control>(consumer);
    }
}

} // namespace razebrook

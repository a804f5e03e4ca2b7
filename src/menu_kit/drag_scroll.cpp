// The drag-scroll gesture, the slop, the button under a point and the content's pointer transparency.
#include "menu_kit/drag_scroll.h"

#include "engine/tree/scene_tree.h"
#include "engine/tree/viewport.h"
#include "engine/ui/scroll_bar.h"

#include <algorithm>
#include <cmath>

namespace razebrook
{

DragScroll* DragScroll::attach(ScrollContainer& target)
{
    if (DragScroll* existing = target.meta_object<DragScroll>(META_KEY))
    {
        return existing;
    }
    DragScroll* made = target.set_meta_object(META_KEY, std::make_unique<DragScroll>(target));
    made->_gui = target.gui_event.connect([made](InputEvent& e) { made->on_input(e); });
    made->pass_all();
    made->_entered = target.tree_entered.connect([made] { made->listen(); });
    made->_exiting = target.tree_exiting.connect([made] { made->stop_listening(); });
    if (target.is_inside_tree())
    {
        made->listen();
    }
    return made;
}

bool DragScroll::attached(const Node* target) { return target != nullptr && target->has_meta(META_KEY); }

DragScroll::DragScroll(ScrollContainer& list) : scroll(&list) {}

// [SECTION] Pointer transparency

void DragScroll::pass(Node& node)
{
    // Scroll bars keep their own dragging.
    if (auto* c = dynamic_cast<Control*>(&node); c != nullptr && dynamic_cast<ScrollBar*>(c) == nullptr)
    {
        c->set_mouse_filter(Control::MouseFilter::IGNORE);
    }
}

void DragScroll::pass_all()
{
    scroll->walk(
        [this](Node& n)
        {
            if (&n == scroll)
            {
                return true;
            }
            pass(n);
            return true;
        });
}

void DragScroll::listen()
{
    pass_all();
    if (SceneTree* tree = scroll->tree())
    {
        // Rows an owner adds or refills later are covered too.
        _node_added = tree->node_added.connect(
            [this](Node* n)
            {
                if (n != nullptr && scroll->is_ancestor_of(n))
                {
                    pass(*n);
                }
            });
    }
}

void DragScroll::stop_listening() { _node_added.disconnect(); }

// [SECTION] The slop and the button under a point

float DragScroll::drag_start() const
{
    float screen_per_dp = px_per_dp;
    if (!(screen_per_dp > 0.0F))
    {
        // The screen's figure: the list's viewport's, or the running tree's window when the list is away.
        const Viewport* vp = scroll->viewport();
        if (vp == nullptr && SceneTree::current() != nullptr)
        {
            vp = SceneTree::current()->root();
        }
        const std::optional<float> dpi = vp != nullptr ? vp->dpi() : std::nullopt;
        if (!dpi || !(*dpi > 0.0F) || !std::isfinite(*dpi))
        {
            // No figure from the screen: a dp is the design canvas's own.
            return std::max(DRAG_FLOOR, TAP_SLOP_DP * CANVAS_PX_PER_DP);
        }
        screen_per_dp = *dpi / 160.0F;
    }
    float scale = 1.0F;
    if (scroll->is_inside_tree() && scroll->viewport() != nullptr)
    {
        scale = scroll->viewport()->final_scale();
    }
    if (!std::isfinite(scale))
    {
        scale = 1.0F;
    }
    const float slop = TAP_SLOP_DP * screen_per_dp / std::max(scale, MIN_SCALE);
    return std::isfinite(slop) ? std::max(DRAG_FLOOR, slop) : DRAG_FLOOR;
}

namespace
{
void deepest(Node& node, glm::vec2 point, BaseButton*& found)
{
    for (std::size_t i = 0; i < node.child_count(); ++i)
    {
        Node* child = node.child(i);
        auto* item = dynamic_cast<CanvasItem*>(child);
        if (item == nullptr || dynamic_cast<ScrollBar*>(child) != nullptr || !item->is_visible_in_tree())
        {
            continue;
        }
        if (auto* b = dynamic_cast<BaseButton*>(child);
            b != nullptr && !b->is_disabled() && b->global_rect().has_point(point))
        {
            found = b;
        }
        deepest(*child, point, found);
    }
}
} // namespace

BaseButton* DragScroll::button_at(glm::vec2 point) const
{
    if (!scroll->global_rect().has_point(point))
    {
        return nullptr;
    }
    BaseButton* found = nullptr;
    deepest(*scroll, point, found);
    return found;
}

// [SECTION] The gesture

void DragScroll::start(const std::string& kind, glm::vec2 at)
{
    // A second press of the same kind (a second finger) starts again from it; the button the first one
    // tinted is let go, and keeps its tint until the release.
    _ptr = kind;
    _from = at;
    _slop = drag_start();
    _start_scroll = scroll->scroll_vertical();
    _dragging = false;
    BaseButton* under = button_at(scroll->global_position() + at);
    _button = NodeHandle<BaseButton>(under);
    if (under != nullptr)
    {
        under->set_self_modulate(PRESSED_TINT);
        _tinted.emplace_back(under);
    }
}

void DragScroll::unpress()
{
    if (BaseButton* b = _button.get())
    {
        b->set_self_modulate(glm::vec4(1.0F));
    }
    _button.reset();
}

void DragScroll::whiten_all()
{
    for (const auto& h : _tinted)
    {
        if (BaseButton* b = h.get())
        {
            b->set_self_modulate(glm::vec4(1.0F));
        }
    }
    _tinted.clear();
}

void DragScroll::on_input(InputEvent& event)
{
    std::string kind;
    bool down = false;
    bool up = false;
    switch (event.kind)
    {
    case InputKind::TOUCH:
        kind = "touch";
        down = event.pressed;
        up = !event.pressed;
        break;
    case InputKind::DRAG:
        kind = "touch";
        break;
    case InputKind::MOUSE_BUTTON:
        if (event.button != MouseButton::LEFT)
        {
            return; // the wheel and the other buttons stay the list's own
        }
        kind = "mouse";
        down = event.pressed;
        up = !event.pressed;
        break;
    case InputKind::MOUSE_MOTION:
        if (_ptr.empty())
        {
            return;
        }
        kind = "mouse";
        break;
    default:
        return;
    }
    event.handled = true;
    if (!_ptr.empty() && kind != _ptr)
    {
        return; // the other pointer kind (mouse events made from the same finger) waits for the end
    }
    if (down)
    {
        start(kind, event.position);
        return;
    }
    if (_ptr.empty())
    {
        return;
    }
    // A release beyond the slop is a drag even with no motion before it; so is a point that is no number,
    // which must not press anything.
    if (!_dragging && !(glm::length(event.position - _from) <= _slop))
    {
        _dragging = true;
        unpress();
    }
    if (_dragging)
    {
        const double travel = static_cast<double>(event.position.y) - static_cast<double>(_from.y);
        const double wanted = static_cast<double>(_start_scroll) - travel;
        if (std::isfinite(wanted))
        {
            scroll->set_scroll_vertical(static_cast<int>(std::lround(std::clamp(wanted, -1e9, 1e9))));
        }
    }
    if (up)
    {
        BaseButton* tapped = _dragging ? nullptr : _button.get();
        NodeHandle<BaseButton> tapped_handle(tapped);
        unpress();
        whiten_all();
        _ptr.clear();
        _dragging = false;
        if (BaseButton* b = tapped_handle.get(); b != nullptr && !b->is_disabled())
        {
            b->press(); // a toggle flips first, then `pressed`
        }
    }
}

} // namespace razebrook

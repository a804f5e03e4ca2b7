// Scroll container layout, clamping, wheel and touch scrolling and focus following.
#include "engine/ui/scroll_container.h"

#include "engine/tree/viewport.h"
#include "engine/ui/scroll_bar.h"

#include <algorithm>
#include <cmath>

namespace razebrook
{

// Shows one content control through a clipped view by placing it shifted by whole-pixel offsets.
// The wheel, touch drags and the bar only change those offsets; the content moves when
// layout_children() next runs. That pass also clamps the offsets, decides whether the bar shows
// and hands the bar its new span and value.
ScrollContainer::ScrollContainer(std::string name) : Container(std::move(name))
{
    set_mouse_filter(MouseFilter::STOP);
    set_clip_contents(true);
    // The bar exists from construction on, so view_rect() and the layout use `_bar` without a null
    // check.
    _bar = add_child(std::make_unique<ScrollBar>("_v_scroll"));
    // Over the content, which is added after it.
    _bar->set_z_index(1);
    _bar->hide();
    // The bar works in floats, while the offset is kept in whole pixels.
    keep(_bar->scrolled.connect([this](float v) { _scroll_v = static_cast<int>(std::lround(v)); }));
}

Control* ScrollContainer::content() const
{
    for (std::size_t i = 0; i < child_count(); ++i)
    {
        auto* c = dynamic_cast<Control*>(child(i));
        // Children that are not controls are passed over. layout_children() places only the first
        // match.
        if (c != nullptr && c != _bar)
        {
            return c;
        }
    }
    return nullptr;
}

Rect2 ScrollContainer::view_rect() const
{
    const StyleBox s = theme_style("panel");
    Rect2 r{{s.content_margin.left, s.content_margin.top},
            glm::max(size() - s.minimum_size(), glm::vec2(0.0F))};
    // Depends on the bar's current visibility, so layout_children() must settle that before asking
    // for the view.
    if (_bar->is_visible())
    {
        r.size.x = std::max(r.size.x - _bar->combined_minimum_size().x, 0.0F);
    }
    return r;
}

glm::vec2 ScrollContainer::content_size() const
{
    const Control* c = content();
    return c == nullptr ? glm::vec2(0.0F) : c->size();
}

int ScrollContainer::max_scroll_vertical() const
{
    // Rounded up so that the last fraction of a pixel can be reached: content 500.4 high in a 200
    // view scrolls to 301. The content's size is the one it was last placed with.
    return std::max(static_cast<int>(std::ceil(content_size().y - view_rect().size.y)), 0);
}

int ScrollContainer::max_scroll_horizontal() const
{
    return std::max(static_cast<int>(std::ceil(content_size().x - view_rect().size.x)), 0);
}

void ScrollContainer::set_scroll_vertical(int px) { _scroll_v = std::clamp(px, 0, max_scroll_vertical()); }

void ScrollContainer::set_scroll_horizontal(int px)
{
    _scroll_h = std::clamp(px, 0, max_scroll_horizontal());
}

glm::vec2 ScrollContainer::minimum_size() const
{
    // Along a scrolling axis the content needs no room; across it, it does.
    glm::vec2 least = theme_style("panel").minimum_size();
    if (const Control* c = content())
    {
        const glm::vec2 m = c->combined_minimum_size();
        if (!_horizontal)
        {
            least.x += m.x;
        }
        if (!_vertical)
        {
            least.y += m.y;
        }
    }
    return least;
}

void ScrollContainer::layout_children()
{
    Control* c = content();
    const StyleBox s = theme_style("panel");
    const Rect2 outer{{s.content_margin.left, s.content_margin.top},
                      glm::max(size() - s.minimum_size(), glm::vec2(0.0F))};
    const glm::vec2 least = c != nullptr ? c->combined_minimum_size() : glm::vec2(0.0F);
    // The bar shows while the content is taller than the view.
    const bool overflow = _vertical && least.y > outer.size.y;
    _bar->set_visible(overflow);
    const Rect2 view = view_rect();
    if (c != nullptr)
    {
        glm::vec2 csize = least;
        // Without horizontal scrolling the width is exactly the view's. With it, a filling or
        // expanding content grows to the view but keeps its minimum if that is larger.
        if (!_horizontal || (c->h_size_flags() & SIZE_EXPAND) != 0U || (c->h_size_flags() & SIZE_FILL) != 0U)
        {
            csize.x = _horizontal ? std::max(least.x, view.size.x) : view.size.x;
        }
        if (!_vertical || (c->v_size_flags() & SIZE_EXPAND) != 0U)
        {
            csize.y = _vertical ? std::max(least.y, view.size.y) : view.size.y;
        }
        // Gives the content its new size before the clamps below, which read that size. The final
        // position follows once the offsets are settled.
        c->place(Rect2{view.position, csize});
        _scroll_v = std::clamp(_scroll_v, 0, max_scroll_vertical());
        _scroll_h = std::clamp(_scroll_h, 0, max_scroll_horizontal());
        if (_follow_focus)
        {
            const Viewport* vp = viewport();
            Control* focus = vp != nullptr ? vp->focus_owner() : nullptr;
            // Reacts only when the focus has changed; otherwise each layout would pull the view
            // back and the user could not scroll away from the focused control.
            if (focus != nullptr && focus->id() != _last_focus && c->is_ancestor_of(focus))
            {
                ensure_visible(*focus);
            }
            // Recorded even when the focus is outside the content, so coming back to the same
            // control counts as a change. An id stays harmless to compare after its node is gone.
            _last_focus = focus != nullptr ? focus->id() : NodeId{};
        }
        // A larger offset moves the content up and left: with the view at y 4, an offset of 50
        // puts it at y -46.
        c->place(Rect2{
            view.position - glm::vec2(static_cast<float>(_scroll_h), static_cast<float>(_scroll_v)), csize});
    }
    const float bar_w = _bar->combined_minimum_size().x;
    _bar->place(Rect2{{outer.end().x - bar_w, outer.position.y}, {bar_w, outer.size.y}});
    // The span goes in before the value, which is clamped to it. Neither call emits, so the offset
    // is not written back from here.
    _bar->set_span(content_size().y, view.size.y);
    _bar->set_value(static_cast<float>(_scroll_v));
}

void ScrollContainer::ensure_visible(const Control& control)
{
    const Control* c = content();
    if (c == nullptr)
    {
        return;
    }
    // The control's place inside the content, independent of the current offset.
    const glm::vec2 in_content = control.global_position() - c->global_position();
    const Rect2 view = view_rect();
    const float top = in_content.y;
    const float bottom = top + control.size().y;
    const auto v = static_cast<float>(_scroll_v);
    if (top < v)
    {
        _scroll_v = static_cast<int>(std::floor(top));
    }
    else if (bottom > v + view.size.y)
    {
        // Moves just far enough: a control from 250 to 290 in a 200 px view gives offset 90. For
        // one taller than the view the minimum picks its top, so its start is what shows.
        _scroll_v = static_cast<int>(std::ceil(std::min(top, bottom - view.size.y)));
    }
    _scroll_v = std::clamp(_scroll_v, 0, max_scroll_vertical());
}

void ScrollContainer::gui_input(InputEvent& event)
{
    if (event.kind == InputKind::MOUSE_WHEEL && _vertical)
    {
        const int before = _scroll_v;
        set_scroll_vertical(_scroll_v - static_cast<int>(std::lround(event.wheel.y * WHEEL_STEP_PX)));
        // At the end of the range the wheel is still consumed; it is left unhandled only when
        // there was nothing to scroll.
        event.handled = _scroll_v != before || max_scroll_vertical() > 0;
        return;
    }
    if (event.kind == InputKind::TOUCH)
    {
        if (event.pressed)
        {
            _touching = true;
            _touch_dragging = false;
            _touch_from = event.position;
            // Drags are computed from the offset and position at touch down, not step by step.
            _touch_start_scroll = glm::vec2(static_cast<float>(_scroll_h), static_cast<float>(_scroll_v));
        }
        else
        {
            _touching = false;
            _touch_dragging = false;
        }
        event.handled = true;
        return;
    }
    if (event.kind == InputKind::DRAG && _touching)
    {
        const glm::vec2 travel = event.position - _touch_from;
        // Once past the dead zone the drag stays active, even if the finger returns close to its
        // start. The whole travel then counts, including the first pixels.
        if (!_touch_dragging && glm::length(travel) > TOUCH_DEADZONE_PX)
        {
            _touch_dragging = true;
        }
        if (_touch_dragging)
        {
            if (_vertical)
            {
                // Content follows the finger: starting at offset 100, a finger 30 px further up
                // gives 130.
                set_scroll_vertical(static_cast<int>(std::lround(_touch_start_scroll.y - travel.y)));
            }
            if (_horizontal)
            {
                set_scroll_horizontal(static_cast<int>(std::lround(_touch_start_scroll.x - travel.x)));
            }
        }
        event.handled = true;
    }
}

void ScrollContainer::draw(DrawList& list) { theme_style("panel").draw(list, glm::vec2(0.0F), size()); }

} // namespace razebrook

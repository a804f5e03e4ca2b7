// Scroll bar geometry, dragging and painting.
#include "engine/ui/scroll_bar.h"

#include <algorithm>

namespace razebrook
{

// Maps a value between 0 and total minus page onto a grabber in a track, and maps drags back onto
// the value. User input goes through move_to(), which emits `scrolled`; set_span() and set_value()
// stay silent, so an owner can push its state in without an echo. Set the span first, because the
// value is clamped to it.
void ScrollBar::set_span(float total, float page)
{
    _total = std::max(total, 0.0F);
    _page = std::max(page, 0.0F);
    _value = std::clamp(_value, 0.0F, max_value());
}

glm::vec2 ScrollBar::minimum_size() const { return glm::vec2(theme_constant("width"), 0.0F); }

Rect2 ScrollBar::grabber_rect() const
{
    const StyleBox track = theme_style("scroll");
    const Sides& m = track.content_margin;
    const float length = std::max(size().y - m.top - m.bottom, 0.0F);
    const float share = _total > 0.0F ? std::min(_page / _total, 1.0F) : 1.0F;
    // At least as long as the bar is wide, but no longer than the track. With a 200 px track, page
    // 100 of total 400 gives a 50 px grabber and 150 px of travel.
    const float grab = std::max(length * share, std::min(length, size().x));
    const float travel = length - grab;
    const float t = max_value() > 0.0F ? _value / max_value() : 0.0F;
    return Rect2{{m.left, m.top + travel * t}, {std::max(size().x - m.left - m.right, 0.0F), grab}};
}

void ScrollBar::move_to(float value)
{
    const float before = _value;
    set_value(value);
    // Compared after clamping, so paging on at either end emits nothing.
    if (_value != before)
    {
        scrolled.emit(_value);
    }
}

void ScrollBar::gui_input(InputEvent& event)
{
    if (event.kind == InputKind::MOUSE_BUTTON && event.button == MouseButton::LEFT)
    {
        event.handled = true;
        if (!event.pressed)
        {
            _dragging = false;
            return;
        }
        const Rect2 g = grabber_rect();
        if (g.has_point(event.position))
        {
            _dragging = true;
            _drag_from_y = event.position.y;
            // Motion is measured from this fixed start, not from the previous event, so errors do
            // not add up.
            _drag_from_value = _value;
        }
        else
        {
            // A press on the track pages toward it.
            move_to(_value + (event.position.y < g.position.y ? -_page : _page));
        }
        return;
    }
    if (event.kind == InputKind::MOUSE_MOTION && _dragging)
    {
        event.handled = true;
        const Rect2 g = grabber_rect();
        const StyleBox track = theme_style("scroll");
        const float travel = size().y - track.minimum_size().y - g.size.y;
        // No travel means the grabber fills the track, and the division below would be by zero.
        if (travel > 0.0F)
        {
            move_to(_drag_from_value + (event.position.y - _drag_from_y) / travel * max_value());
        }
    }
}

void ScrollBar::draw(DrawList& list)
{
    theme_style("scroll").draw(list, glm::vec2(0.0F), size());
    const Rect2 g = grabber_rect();
    theme_style(_dragging ? "grabber_highlight" : "grabber").draw(list, g.position, g.size);
}

} // namespace razebrook

// Slider input, value snapping and painting.
#include "engine/ui/slider.h"

#include "engine/draw/draw_list.h"
#include "engine/draw/texture.h"

#include <algorithm>
#include <cmath>

namespace razebrook
{

// Keeps a value inside a range, on a step grid, and converts between it and the grabber's position
// along the track. Pointer and key input both go through set_value(), which snaps first and emits
// only on a real change. grabber_center() and value_at() are inverses and must use the same
// half-grabber inset.
HSlider::HSlider(std::string name) : Control(std::move(name)) { set_focusable(true); }

void HSlider::set_range(double min_value, double max_value, double step)
{
    _min = min_value;
    // A maximum below the minimum collapses the range to one point, and a negative step becomes 0,
    // which turns snapping off. The value is then fitted to the new range without a signal.
    _max = std::max(max_value, min_value);
    _step = std::max(step, 0.0);
    _value = snapped(_value);
}

double HSlider::snapped(double value) const
{
    double v = std::clamp(value, _min, _max);
    if (_step > 0.0)
    {
        // Steps count from the minimum, not from zero. For 0..1 by 0.05, 0.36 is 7.2 steps,
        // rounded to 7, and 7 / 20 gives 0.35.
        const double n = std::round((v - _min) / _step);
        // A step of 1/k (0.05 = 1/20) divides, so 7 steps give the double nearest 0.35 itself, as the
        // settings file then shows it; other steps multiply.
        const double inverse = 1.0 / _step;
        const double k = std::round(inverse);
        v = std::abs(inverse - k) < 1e-9 ? _min + n / k : _min + n * _step;
        // Rounding can step past the maximum when the step does not divide the range: 0..1 by 0.6
        // takes 1.0 to 1.2, brought back to 1.0.
        v = std::clamp(v, _min, _max);
    }
    return v;
}

void HSlider::set_value_no_signal(double value) { _value = snapped(value); }

void HSlider::set_value(double value)
{
    const double v = snapped(value);
    if (v == _value)
    {
        return;
    }
    _value = v;
    value_changed.emit(v);
}

// An empty range gives 0 instead of dividing by zero.
double HSlider::ratio() const { return _max > _min ? (_value - _min) / (_max - _min) : 0.0; }

std::string HSlider::grabber_icon_name() const
{
    if (!_editable)
    {
        return "grabber_disabled";
    }
    return (is_hovered() || _dragging) ? "grabber_highlight" : "grabber";
}

glm::vec2 HSlider::grabber_size() const
{
    if (const auto icon = theme_icon(grabber_icon_name()))
    {
        return glm::vec2(static_cast<float>(icon->image().width()),
                         static_cast<float>(icon->image().height()));
    }
    const float s = theme_constant("grabber_size");
    return glm::vec2(s);
}

glm::vec2 HSlider::grabber_center() const
{
    const float half = grabber_size().x * 0.5F;
    const float travel = std::max(size().x - 2.0F * half, 0.0F);
    // The centre stays half a grabber away from both ends: width 200, grabber 20 and ratio 0.25
    // give 10 + 180 * 0.25 = 55.
    return glm::vec2(half + travel * static_cast<float>(ratio()), size().y * 0.5F);
}

double HSlider::value_at(float x) const
{
    const float half = grabber_size().x * 0.5F;
    // At least 1, since it is a divisor below.
    const float travel = std::max(size().x - 2.0F * half, 1.0F);
    const double t = std::clamp(static_cast<double>((x - half) / travel), 0.0, 1.0);
    return _min + t * (_max - _min);
}

glm::vec2 HSlider::minimum_size() const
{
    const StyleBox track = theme_style("slider");
    return glm::max(grabber_size(), track.minimum_size());
}

void HSlider::gui_input(InputEvent& event)
{
    if (event.kind == InputKind::MOUSE_BUTTON && event.button == MouseButton::LEFT)
    {
        event.handled = true;
        if (!_editable)
        {
            return;
        }
        if (event.pressed)
        {
            _dragging = true;
            // Stored before the press moves the value, so a single click that changes it reports
            // true in `drag_ended`.
            _drag_start_value = _value;
            grab_focus();
            drag_started.emit();
            set_value(value_at(event.position.x));
        }
        else if (_dragging)
        {
            // Cleared before the signal, so handlers already see is_dragging() as false.
            _dragging = false;
            drag_ended.emit(_value != _drag_start_value);
        }
        return;
    }
    if (event.kind == InputKind::MOUSE_MOTION && _dragging)
    {
        event.handled = true;
        set_value(value_at(event.position.x));
        return;
    }
    if (event.kind == InputKind::KEY && event.pressed && _editable && has_focus())
    {
        // Without a step, a key press moves a sixteenth of the range: 0.5 on 0..8.
        const double by = _step > 0.0 ? _step : (_max - _min) / 16.0;
        if (event.is_action_pressed(Action::LEFT))
        {
            set_value(_value - by);
            event.handled = true;
        }
        else if (event.is_action_pressed(Action::RIGHT))
        {
            set_value(_value + by);
            event.handled = true;
        }
    }
}

void HSlider::draw(DrawList& list)
{
    const StyleBox track = theme_style("slider");
    // A track style without vertical content margins is still drawn one pixel high.
    const float h = std::max(track.minimum_size().y, 1.0F);
    const glm::vec2 at(0.0F, std::round((size().y - h) * 0.5F));
    track.draw(list, at, glm::vec2(size().x, h));
    const glm::vec2 c = grabber_center();
    const StyleBox fill = theme_style(is_hovered() ? "grabber_area_highlight" : "grabber_area");
    if (c.x > 0.0F)
    {
        fill.draw(list, at, glm::vec2(c.x, h));
    }
    const glm::vec2 g = grabber_size();
    if (const auto icon = theme_icon(grabber_icon_name()))
    {
        DrawTexture tex;
        tex.texture = icon;
        tex.position = glm::round(c - g * 0.5F);
        tex.size = g;
        list.add(std::move(tex));
    }
    else
    {
        glm::vec4 color = theme_color("grabber_color");
        if (!_editable)
        {
            color.a *= 0.45F;
        }
        list.circle(c, g.x * 0.5F, color, 32, true);
    }
    if (has_focus())
    {
        theme_style("focus").draw(list, glm::vec2(0.0F), size());
    }
}

} // namespace razebrook

// A vertical scroll bar: a track ("scroll") and a grabber ("grabber", "grabber_highlight" while dragged)
// sized by the page against the whole range; dragging the grabber or pressing the track moves the value.
#pragma once

#include "engine/ui/control.h"

#include <algorithm>

namespace razebrook
{

class ScrollBar : public Control
{
  public:
    explicit ScrollBar(std::string name = "VScrollBar") : Control(std::move(name)) {}

    // `page` of `total` is in view; the value runs from 0 to total - page.
    void set_span(float total, float page);
    [[nodiscard]] float total() const { return _total; }
    [[nodiscard]] float page() const { return _page; }
    [[nodiscard]] float max_value() const { return std::max(_total - _page, 0.0F); }
    void set_value(float value) { _value = std::clamp(value, 0.0F, max_value()); }
    [[nodiscard]] float value() const { return _value; }
    // The grabber's rectangle, local coordinates.
    [[nodiscard]] Rect2 grabber_rect() const;

    [[nodiscard]] std::string theme_type() const override { return "ScrollBar"; }
    [[nodiscard]] glm::vec2 minimum_size() const override;
    void draw(DrawList& list) override;
    [[nodiscard]] bool draws_something() const override { return true; }

    // The user moved the bar; carries the new value.
    Signal<float> scrolled;

  protected:
    void gui_input(InputEvent& event) override;

  private:
    void move_to(float value);

    float _total = 0.0F;
    float _page = 0.0F;
    float _value = 0.0F;
    bool _dragging = false;
    float _drag_from_y = 0.0F;
    float _drag_from_value = 0.0F;
};

} // namespace razebrook

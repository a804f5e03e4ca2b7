// A horizontal slider over a range with a step: dragged or clicked along its track, stepped by the left and
// right keys while focused. The track ("slider") and its filled part ("grabber_area", or
// "grabber_area_highlight" while hovered) are style boxes; the grabber is an image per state ("grabber",
// "grabber_highlight", "grabber_disabled"), or a disc when there is none.
#pragma once

#include "engine/ui/control.h"

namespace razebrook
{

class HSlider : public Control
{
  public:
    explicit HSlider(std::string name = "HSlider");

    void set_range(double min_value, double max_value, double step);
    [[nodiscard]] double min_value() const { return _min; }
    [[nodiscard]] double max_value() const { return _max; }
    [[nodiscard]] double step() const { return _step; }
    // Snapped to the step and clamped to the range; emits `value_changed` when it changes.
    void set_value(double value);
    void set_value_no_signal(double value);
    [[nodiscard]] double value() const { return _value; }
    // 0 at the minimum, 1 at the maximum.
    [[nodiscard]] double ratio() const;
    void set_editable(bool editable) { _editable = editable; }
    [[nodiscard]] bool is_editable() const { return _editable; }
    [[nodiscard]] bool is_dragging() const { return _dragging; }

    // The grabber's image name for the current state.
    [[nodiscard]] std::string grabber_icon_name() const;
    [[nodiscard]] glm::vec2 grabber_size() const;
    // Where the grabber's centre sits, local coordinates.
    [[nodiscard]] glm::vec2 grabber_center() const;

    [[nodiscard]] std::string theme_type() const override { return "HSlider"; }
    [[nodiscard]] glm::vec2 minimum_size() const override;
    void draw(DrawList& list) override;
    [[nodiscard]] bool draws_something() const override { return true; }

    Signal<double> value_changed;
    Signal<> drag_started;
    Signal<bool> drag_ended; // whether the value changed during the drag

  protected:
    void gui_input(InputEvent& event) override;

  private:
    [[nodiscard]] double value_at(float x) const;
    [[nodiscard]] double snapped(double value) const;

    double _min = 0.0;
    double _max = 1.0;
    double _step = 0.01;
    double _value = 0.0;
    double _drag_start_value = 0.0;
    bool _editable = true;
    bool _dragging = false;
};

} // namespace razebrook

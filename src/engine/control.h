// Base of the user-interface controls: a rectangle that takes pointer events by hit-testing, with a mouse
// filter, pointer capture and keyboard focus. Buttons, labels and layout build on it.
#pragma once

#include "engine/canvas_item.h"
#include "engine/input_event.h"
#include "engine/rect2.h"

namespace razebrook
{

class Control : public CanvasItem
{
  public:
    // STOP: takes the pointer events over it and stops them. PASS: sees them, and what it leaves
    // unhandled goes on to its parent control. IGNORE: pointer events go through it.
    enum class MouseFilter
    {
        STOP,
        PASS,
        IGNORE,
    };

    Control() : CanvasItem("Control") {}
    explicit Control(std::string name) : CanvasItem(std::move(name)) {}

    void set_size(glm::vec2 size) { _size = size; }
    [[nodiscard]] glm::vec2 size() const { return _size; }
    void set_rect(const Rect2& rect)
    {
        set_position(rect.position);
        _size = rect.size;
    }
    [[nodiscard]] Rect2 rect() const { return Rect2{position(), _size}; }
    // The rectangle on the canvas of its layer.
    [[nodiscard]] Rect2 global_rect() const { return Rect2{global_position(), _size}; }

    void set_mouse_filter(MouseFilter filter) { _mouse_filter = filter; }
    [[nodiscard]] MouseFilter mouse_filter() const { return _mouse_filter; }
    // A control that clips also limits hits on its descendants to its own rectangle.
    void set_clip_contents(bool clip) { _clip_contents = clip; }
    [[nodiscard]] bool clip_contents() const { return _clip_contents; }
    // Whether a point in local coordinates counts as on the control (its rectangle by default).
    [[nodiscard]] virtual bool has_point(glm::vec2 local) const;

    void set_focusable(bool focusable) { _focusable = focusable; }
    [[nodiscard]] bool is_focusable() const { return _focusable; }
    void grab_focus();
    void release_focus();
    [[nodiscard]] bool has_focus() const;

    // Emitted for every event the GUI hands this control, before `gui_input`, with local coordinates.
    Signal<InputEvent&> gui_event;

  protected:
    friend class Viewport;
    // The control's own handling; set `event.handled` to consume it.
    virtual void gui_input(InputEvent& /*event*/) {}

  private:
    glm::vec2 _size{0.0F};
    MouseFilter _mouse_filter = MouseFilter::STOP;
    bool _clip_contents = false;
    bool _focusable = false;
};

} // namespace razebrook

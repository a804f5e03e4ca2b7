// What every button shares: pressed on release of a left-button press (touches arrive as emulated mouse
// presses) that began on it, or by Enter or Space while focused; toggle mode; disabled state; the draw
// state that picks its per-state style and ink.
#pragma once

#include "engine/ui/control.h"

namespace razebrook
{

class BaseButton : public Control
{
  public:
    enum class DrawState
    {
        NORMAL,
        HOVER,
        PRESSED,
        HOVER_PRESSED,
        DISABLED,
    };

    explicit BaseButton(std::string name = "BaseButton");

    // A disabled button still takes the pointer (nothing under it is pressed) but does nothing.
    void set_disabled(bool disabled);
    [[nodiscard]] bool is_disabled() const { return _disabled; }
    void set_toggle_mode(bool toggle) { _toggle_mode = toggle; }
    [[nodiscard]] bool is_toggle_mode() const { return _toggle_mode; }
    // The toggle state; setting it emits `toggled` when it changes.
    void set_pressed(bool on);
    // Sets the toggle state without a signal.
    void set_pressed_no_signal(bool on) { _toggled_on = on; }
    [[nodiscard]] bool is_pressed() const { return _toggled_on; }
    // Held down by the pointer right now.
    [[nodiscard]] bool is_pressing() const { return _pressing; }
    [[nodiscard]] DrawState draw_state() const;

    // What a completed press does: flips a toggle, then emits `pressed`.
    void press();

    Signal<> pressed;
    Signal<> button_down;
    Signal<> button_up;
    Signal<bool> toggled;

  protected:
    void gui_input(InputEvent& event) override;
    void on_mouse_exit() override { _inside = false; }
    void on_focus_exit() override {}

  private:
    bool _disabled = false;
    bool _toggle_mode = false;
    bool _toggled_on = false;
    bool _pressing = false;
    bool _inside = false;
};

} // namespace razebrook

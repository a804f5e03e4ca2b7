// Button press handling.
#include "engine/ui/base_button.h"

namespace razebrook
{

BaseButton::BaseButton(std::string name) : Control(std::move(name)) { set_focusable(true); }

void BaseButton::set_disabled(bool disabled)
{
    _disabled = disabled;
    if (disabled)
    {
        // Forgetting the press means a release that comes after the button is enabled again does
        // not count as a click.
        _pressing = false;
    }
}

void BaseButton::set_pressed(bool on)
{
    // Setting the same state emits nothing, so handlers that mirror two buttons into each other
    // come to rest.
    if (_toggled_on == on)
    {
        return;
    }
    _toggled_on = on;
    toggled.emit(on);
}

BaseButton::DrawState BaseButton::draw_state() const
{
    if (_disabled)
    {
        return DrawState::DISABLED;
    }
    const bool hover = is_hovered();
    // Dragging off a held button draws it as released, though the press itself goes on.
    const bool down = (_pressing && _inside) || (_toggle_mode && _toggled_on);
    if (down)
    {
        return hover ? DrawState::HOVER_PRESSED : DrawState::PRESSED;
    }
    return hover ? DrawState::HOVER : DrawState::NORMAL;
}

void BaseButton::press()
{
    if (_disabled)
    {
        return;
    }
    if (_toggle_mode)
    {
        // The state flips before either signal, so handlers of `pressed` read the new value.
        _toggled_on = !_toggled_on;
        toggled.emit(_toggled_on);
    }
    pressed.emit();
}

void BaseButton::gui_input(InputEvent& event)
{
    if (event.kind == InputKind::MOUSE_BUTTON && event.button == MouseButton::LEFT)
    {
        // A disabled button still consumes the click, so it does not reach unhandled input.
        event.handled = true;
        if (_disabled)
        {
            return;
        }
        if (event.pressed)
        {
            _pressing = true;
            _inside = true;
            if (is_focusable())
            {
                grab_focus();
            }
            button_down.emit();
            return;
        }
        if (!_pressing)
        {
            return;
        }
        // button_up comes first and is emitted even for a release outside, which cancels the
        // press.
        _pressing = false;
        button_up.emit();
        if (has_point(event.position))
        {
            press();
        }
        return;
    }
    if (event.kind == InputKind::MOUSE_MOTION && _pressing)
    {
        _inside = has_point(event.position);
        event.handled = true;
        return;
    }
    if (event.kind == InputKind::KEY && event.pressed && !event.echo &&
        (event.key == Key::ENTER || event.key == Key::SPACE) && has_focus())
    {
        // Keys act on the way down, without button_down or button_up.
        event.handled = true;
        press();
    }
}

} // namespace razebrook

// Makers of input events and the action map behind `is_action`.
#include "engine/input/input_event.h"

#include "engine/input/input_map.h"

#include <algorithm>

namespace razebrook
{

// Builds events by setting only the fields their kind uses, leaving the others at their defaults,
// and answers action queries from one process-wide table of key bindings. The queries on an event
// go through the map's match, and the pressed and released forms add a test of the event's pressed
// flag. Because the table is shared, a changed binding affects the next query on any event,
// including events made earlier.
InputEvent InputEvent::touch(int index, glm::vec2 position, bool pressed)
{
    InputEvent e;
    e.kind = InputKind::TOUCH;
    e.index = index;
    e.position = position;
    e.pressed = pressed;
    return e;
}

InputEvent InputEvent::drag(int index, glm::vec2 position, glm::vec2 relative)
{
    InputEvent e;
    e.kind = InputKind::DRAG;
    e.index = index;
    e.position = position;
    e.relative = relative;
    return e;
}

InputEvent InputEvent::mouse_button(MouseButton button, glm::vec2 position, bool pressed)
{
    InputEvent e;
    e.kind = InputKind::MOUSE_BUTTON;
    e.button = button;
    e.position = position;
    e.pressed = pressed;
    return e;
}

InputEvent InputEvent::mouse_motion(glm::vec2 position, glm::vec2 relative, std::uint32_t mask)
{
    InputEvent e;
    e.kind = InputKind::MOUSE_MOTION;
    e.position = position;
    e.relative = relative;
    e.button_mask = mask;
    return e;
}

InputEvent InputEvent::mouse_wheel(glm::vec2 position, glm::vec2 steps)
{
    InputEvent e;
    e.kind = InputKind::MOUSE_WHEEL;
    e.position = position;
    e.wheel = steps;
    return e;
}

InputEvent InputEvent::key_event(Key key, bool pressed, KeyMods mods)
{
    InputEvent e;
    e.kind = InputKind::KEY;
    e.key = key;
    e.pressed = pressed;
    e.mods = mods;
    return e;
}

bool InputEvent::is_action(Action action) const { return InputMap::matches(*this, action); }

// Only key events can match, so a pressed touch or mouse button answers false here.
bool InputEvent::is_action_pressed(Action action) const
{
    return pressed && InputMap::matches(*this, action);
}

bool InputEvent::is_action_released(Action action) const
{
    return !pressed && InputMap::matches(*this, action);
}

namespace
{
std::vector<InputMap::Binding> default_bindings()
{
    return {
        {Action::CANCEL, Key::ESCAPE, false},  {Action::CANCEL, Key::BACK, false},
        {Action::UP, Key::UP, false},          {Action::DOWN, Key::DOWN, false},
        {Action::LEFT, Key::LEFT, false},      {Action::RIGHT, Key::RIGHT, false},
        {Action::FOCUS_NEXT, Key::TAB, false}, {Action::FOCUS_PREV, Key::TAB, true},
    };
}

// Function-local so that the defaults are in place at first use, even when that comes from another
// static's initialiser.
std::vector<InputMap::Binding>& table()
{
    static std::vector<InputMap::Binding> instance = default_bindings();
    return instance;
}
} // namespace

void InputMap::reset_to_defaults() { table() = default_bindings(); }

void InputMap::bind(Action action, Key key, bool shift)
{
    const Binding b{action, key, shift};
    // Binding the same action, key and shift twice keeps one entry.
    if (std::find(table().begin(), table().end(), b) == table().end())
    {
        table().push_back(b);
    }
}

void InputMap::unbind_all(Action action)
{
    std::erase_if(table(), [action](const Binding& b) { return b.action == action; });
}

bool InputMap::matches(const InputEvent& event, Action action)
{
    if (event.kind != InputKind::KEY)
    {
        return false;
    }
    // The most specific binding of a key wins: Shift+Tab is focus-previous, not focus-next.
    const Binding* best = nullptr;
    // With Shift held, both default Tab bindings pass the filter and the Shift one becomes best;
    // without it, that one is skipped and the plain one wins. Shift+Up still finds the plain Up
    // binding.
    for (const Binding& b : table())
    {
        if (b.key != event.key || (b.shift && !event.mods.shift))
        {
            continue;
        }
        if (best == nullptr || (b.shift && !best->shift))
        {
            best = &b;
        }
    }
    if (best == nullptr)
    {
        return false;
    }
    // Several actions may share the most specific binding level.
    for (const Binding& b : table())
    {
        // Requiring best's shift value keeps the weaker binding out: for Shift+Tab, FOCUS_NEXT has
        // shift false against true and fails.
        if (b.key == event.key && b.shift == best->shift && b.action == action)
        {
            return true;
        }
    }
    return false;
}

// This is the live table, so iterators into it must not be kept across a later bind, unbind or
// reset.
const std::vector<InputMap::Binding>& InputMap::bindings() { return table(); }

} // namespace razebrook

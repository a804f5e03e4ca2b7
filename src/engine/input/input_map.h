// The action map: which keys stand for cancel, the four directions and focus next / previous.
#pragma once

#include "engine/input/input_event.h"

#include <vector>

namespace razebrook
{

class InputMap
{
  public:
    struct Binding
    {
        Action action = Action::CANCEL;
        Key key = Key::UNKNOWN;
        bool shift = false; // the binding needs Shift held (Shift+Tab); others ignore Shift

        bool operator==(const Binding&) const = default;
    };

    // Escape and the phone's back key cancel; arrows move; Tab and Shift+Tab move focus.
    static void reset_to_defaults();
    static void bind(Action action, Key key, bool shift = false);
    static void unbind_all(Action action);
    [[nodiscard]] static bool matches(const InputEvent& event, Action action);
    [[nodiscard]] static const std::vector<Binding>& bindings();
};

} // namespace razebrook

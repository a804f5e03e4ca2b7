// Our own input event, one type for touches, the mouse and keys. Events are values: each stage of the
// input pipeline gets the event in its own coordinates and marks it handled to stop it.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>

namespace razebrook
{

enum class InputKind
{
    TOUCH,        // a finger pressed or released
    DRAG,         // a finger moved while down
    MOUSE_BUTTON, // a mouse button pressed or released
    MOUSE_MOTION, // the mouse moved
    MOUSE_WHEEL,  // the wheel turned
    KEY,          // a key pressed or released
};

enum class MouseButton
{
    NONE,
    LEFT,
    RIGHT,
    MIDDLE,
};

// Key codes: printable keys carry their lower-case ASCII code, the others sit above 0x1000.
enum class Key : std::int32_t
{
    UNKNOWN = 0,
    BACKSPACE = 8,
    TAB = 9,
    ENTER = 13,
    ESCAPE = 27,
    SPACE = 32,
    UP = 0x1000,
    DOWN,
    LEFT,
    RIGHT,
    BACK, // the phone's back key
    HOME,
    END,
    PAGE_UP,
    PAGE_DOWN,
    DELETE,
    SHIFT,
    CTRL,
    ALT,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
};

// The action map's actions (the menu kit's cancel, directions and focus moves).
enum class Action
{
    CANCEL,
    UP,
    DOWN,
    LEFT,
    RIGHT,
    FOCUS_NEXT,
    FOCUS_PREV,
};

struct KeyMods
{
    bool shift = false;
    bool ctrl = false;
    bool alt = false;

    bool operator==(const KeyMods&) const = default;
};

struct InputEvent
{
    static constexpr int MOUSE_POINTER = -1; // pointer id of the mouse; fingers use their index

    InputKind kind = InputKind::TOUCH;
    int index = 0;            // finger index of TOUCH and DRAG (0 for the first finger down)
    bool pressed = false;     // TOUCH, MOUSE_BUTTON, KEY
    glm::vec2 position{0.0F}; // where, in the coordinates of whoever receives the event
    glm::vec2 relative{0.0F}; // movement since the last event of that pointer (DRAG, MOUSE_MOTION)
    glm::vec2 wheel{0.0F};    // MOUSE_WHEEL: steps, +y away from the user
    MouseButton button = MouseButton::NONE;
    std::uint32_t button_mask = 0; // MOUSE_MOTION: buttons held, bit (button - 1)
    Key key = Key::UNKNOWN;
    KeyMods mods;
    bool echo = false;               // KEY: repeated while held
    bool emulated = false;           // made by touch-from-mouse or mouse-from-touch emulation
    bool handled = false;            // set by a stage that consumed the event
    glm::vec2 canvas_position{0.0F}; // the position on the viewport's canvas, kept as the event travels

    [[nodiscard]] static InputEvent touch(int index, glm::vec2 position, bool pressed);
    [[nodiscard]] static InputEvent drag(int index, glm::vec2 position, glm::vec2 relative);
    [[nodiscard]] static InputEvent mouse_button(MouseButton button, glm::vec2 position, bool pressed);
    [[nodiscard]] static InputEvent mouse_motion(glm::vec2 position, glm::vec2 relative,
                                                 std::uint32_t mask = 0);
    [[nodiscard]] static InputEvent mouse_wheel(glm::vec2 position, glm::vec2 steps);
    [[nodiscard]] static InputEvent key_event(Key key, bool pressed, KeyMods mods = {});

    [[nodiscard]] bool is_pointer() const { return kind != InputKind::KEY; }
    [[nodiscard]] bool is_touch() const { return kind == InputKind::TOUCH || kind == InputKind::DRAG; }
    [[nodiscard]] bool is_mouse() const
    {
        return kind == InputKind::MOUSE_BUTTON || kind == InputKind::MOUSE_MOTION ||
               kind == InputKind::MOUSE_WHEEL;
    }
    // A press of a pointer: a finger down or a mouse button down.
    [[nodiscard]] bool is_press() const
    {
        return pressed && (kind == InputKind::TOUCH || kind == InputKind::MOUSE_BUTTON);
    }
    [[nodiscard]] bool is_release() const
    {
        return !pressed && (kind == InputKind::TOUCH || kind == InputKind::MOUSE_BUTTON);
    }
    [[nodiscard]] int pointer_id() const { return is_touch() ? index : MOUSE_POINTER; }
    // Whether the action map binds this key event to `action` (pressed or released).
    [[nodiscard]] bool is_action(Action action) const;
    [[nodiscard]] bool is_action_pressed(Action action) const;
    [[nodiscard]] bool is_action_released(Action action) const;
};

} // namespace razebrook

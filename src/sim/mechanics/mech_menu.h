// A list of rows driven by a direction pad: up and down move the focus, left and right change the focused
// row's variant, and a held direction repeats. Rows can be disabled and carry a description.
#pragma once

#include "sim/mechanics/mech_value.h"
#include "sim/mechanics/signal.h"

#include <array>
#include <cstdint>
#include <deque>
#include <string>
#include <utility>
#include <vector>

namespace razebrook
{

class MechMenu
{
  public:
    static constexpr std::int64_t DIR_NONE = 0;
    static constexpr std::int64_t DIR_UP = 1;
    static constexpr std::int64_t DIR_DOWN = 2;
    static constexpr std::int64_t DIR_LEFT = 3;
    static constexpr std::int64_t DIR_RIGHT = 4;
    // Hold time (s) before the first repeat, and between repeats after it.
    static constexpr double REPEAT_DELAY = 0.5;
    static constexpr double REPEAT_INTERVAL = 0.1;

    class Row
    {
      public:
        // A variant count below 1 is held at 1.
        explicit Row(std::string row_id, std::int64_t variants = 1, bool is_enabled = true,
                     std::string text = "");

        [[nodiscard]] std::int64_t variant_count() const { return _variant_count; }
        // 0..variant_count() - 1; only the menu moves it.
        [[nodiscard]] std::int64_t variant() const { return _variant; }

        std::string id;
        // A disabled row still takes the focus; only confirm() refuses it.
        bool enabled = true;
        std::string description;

      private:
        friend class MechMenu;
        std::int64_t _variant_count = 1;
        std::int64_t _variant = 0;
    };

    // The saved form, {"focus": index, "variants": {row id: variant}}; a repeated id keeps its first place
    // with the later row's variant, as a dictionary would.
    struct Dict
    {
        std::int64_t focus = 0;
        std::vector<std::pair<std::string, std::int64_t>> variants;
        bool operator==(const Dict&) const = default;
        [[nodiscard]] MechValue to_value() const;
    };

    // Developer read-out; id and variant are "" and 0 without rows.
    struct State
    {
        std::int64_t rows = 0;
        std::int64_t focus = 0;
        std::string id;
        std::int64_t variant = 0;
        bool can_left = false;
        bool can_right = false;
        bool can_confirm = false;
        bool dots = false;
        bool operator==(const State&) const = default;
    };

    MechMenu() = default;

    // [SECTION] Rows
    // Appends a row; the reference stays valid for the menu's life (rows are never removed).
    Row& add(Row row);
    Row& add_simple(std::string id, std::int64_t variants = 1, bool enabled = true,
                    std::string description = "");
    [[nodiscard]] const std::deque<Row>& rows() const { return _rows; }
    [[nodiscard]] std::int64_t focus() const { return _focus; }
    // The focused row, or null without rows.
    [[nodiscard]] const Row* focused() const;
    // The focused row's description, or "".
    [[nodiscard]] std::string description() const;

    // [SECTION] The pad
    // Holds a direction and steps once at once; a direction that is none of the four holds nothing.
    void press(std::int64_t direction);
    void release();
    // Grows the hold by dt (s, clamped by step_dt) and makes the repeats due: one at REPEAT_DELAY and one
    // every REPEAT_INTERVAL after.
    void advance(double dt);
    [[nodiscard]] std::int64_t held() const { return _held; }

    [[nodiscard]] bool can_go_left() const;
    [[nodiscard]] bool can_go_right() const;
    [[nodiscard]] bool can_confirm() const;
    [[nodiscard]] bool show_dots() const;
    // [variant count, variant] of a focused row with more than one variant, else [0, 0].
    [[nodiscard]] std::array<std::int64_t, 2> dots() const;
    // The focused row's id, with confirmed, when it is enabled; "" and no signal otherwise.
    std::string confirm();
    void close();
    // Clamps index to the rows and emits focus_changed when the focus moves; nothing without rows.
    void set_focus(std::int64_t index);

    [[nodiscard]] State state() const;

    // [SECTION] Dictionary form
    [[nodiscard]] Dict to_dict() const;
    // Restores the focus and the variants of the rows whose ids it names, each clamped to its range, and
    // emits nothing. False and no change when data is no dictionary, "focus" or "variants" is missing,
    // "variants" is no dictionary, or "focus" or any variant is no finite number. Values are truncated and
    // saturated before the clamp, so 1e30 focuses the last row.
    bool apply(const MechValue& data);

    // Up from the first row goes to the last and down from the last to the first; else the ends hold.
    bool wrap_rows = true;

    // (row index)
    Signal<std::int64_t> focus_changed;
    // (row index, variant)
    Signal<std::int64_t, std::int64_t> variant_changed;
    // (row id, variant)
    Signal<std::string, std::int64_t> confirmed;
    Signal<> closed;

  private:
    void step(std::int64_t direction);
    // Repeats due for the present hold; 0 before REPEAT_DELAY.
    [[nodiscard]] std::int64_t repeats_due() const;
    [[nodiscard]] Row* focused_row();

    std::deque<Row> _rows;
    std::int64_t _focus = 0;
    std::int64_t _held = DIR_NONE;
    double _held_s = 0.0;
    std::int64_t _repeats = 0;
};

} // namespace razebrook

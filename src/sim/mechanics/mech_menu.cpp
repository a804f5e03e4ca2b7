// The d-pad menu: focus and variant steps, key repeat from the held time, and the validated restore.
#include "sim/mechanics/mech_menu.h"

#include "sim/mechanics/mech_read.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace razebrook
{

// Turns pad input into focus and variant changes over a list of rows and reports them through
// signals. A press steps at once and starts a hold; advance() lengthens that hold and makes the
// repeats it owes through the same step(). The queries and confirm() read the row under one shared
// focus index, which step(), set_focus() and apply() keep inside the list. For saving, to_dict()
// and apply() carry the focus and variants out and back, and apply() checks its data before it
// writes.
MechMenu::Row::Row(std::string row_id, std::int64_t variants, bool is_enabled, std::string text)
    : id(std::move(row_id)), enabled(is_enabled), description(std::move(text)),
      _variant_count(std::max<std::int64_t>(variants, 1))
{
}

MechValue MechMenu::Dict::to_value() const
{
    MechValue rows = MechValue::dict({});
    for (const auto& [id, variant] : variants)
    {
        rows.set(id, variant);
    }
    return MechValue::dict({{"focus", focus}, {"variants", std::move(rows)}});
}

// [SECTION] Rows

MechMenu::Row& MechMenu::add(Row row)
{
    // The returned reference survives later additions because a deque's push_back does not move
    // its elements. The first row added takes the focus without a signal, since _focus already
    // rests at 0.
    _rows.push_back(std::move(row));
    return _rows.back();
}

MechMenu::Row& MechMenu::add_simple(std::string id, std::int64_t variants, bool enabled,
                                    std::string description)
{
    return add(Row(std::move(id), variants, enabled, std::move(description)));
}

const MechMenu::Row* MechMenu::focused() const
{
    if (_rows.empty())
    {
        return nullptr;
    }
    return &_rows[static_cast<std::size_t>(std::clamp<std::int64_t>(_focus, 0, std::ssize(_rows) - 1))];
}

// Casting const away is sound because this method is non-const, so the row it reaches is not a
// const object.
MechMenu::Row* MechMenu::focused_row() { return const_cast<Row*>(std::as_const(*this).focused()); }

std::string MechMenu::description() const
{
    const Row* row = focused();
    return row == nullptr ? std::string() : row->description;
}

// [SECTION] The pad

void MechMenu::step(std::int64_t direction)
{
    const auto count = std::ssize(_rows);
    if (count == 0)
    {
        return;
    }
    if (direction == DIR_UP || direction == DIR_DOWN)
    {
        std::int64_t next = _focus + (direction == DIR_UP ? -1 : 1);
        // With 3 rows, up from row 0 gives -1; -1 % 3 is still -1 in C++, so 3 is added before the
        // second modulo and the result is 2. Down from row 2 gives 3, which becomes 0.
        next = wrap_rows ? (next % count + count) % count : std::clamp<std::int64_t>(next, 0, count - 1);
        if (next != _focus)
        {
            _focus = next;
            focus_changed.emit(_focus);
        }
        return;
    }
    if (direction != DIR_LEFT && direction != DIR_RIGHT)
    {
        return;
    }
    Row* row = focused_row();
    if (row->_variant_count <= 1)
    {
        return;
    }
    // Variants stop at both ends whatever wrap_rows says; a step held by the clamp leaves next
    // unchanged and emits nothing.
    const std::int64_t next = std::clamp<std::int64_t>(row->_variant + (direction == DIR_LEFT ? -1 : 1), 0,
                                                       row->_variant_count - 1);
    if (next != row->_variant)
    {
        row->_variant = next;
        variant_changed.emit(_focus, next);
    }
}

void MechMenu::press(std::int64_t direction)
{
    if (direction < DIR_UP || direction > DIR_RIGHT)
    {
        release();
        return;
    }
    _held = direction;
    _held_s = 0.0;
    _repeats = 0;
    // The step comes last so that a listener which calls press() or release() during it has the
    // final say over the hold.
    step(direction);
}

void MechMenu::release()
{
    _held = DIR_NONE;
    _held_s = 0.0;
    _repeats = 0;
}

std::int64_t MechMenu::repeats_due() const
{
    if (_held_s < REPEAT_DELAY)
    {
        return 0;
    }
    // Counts the repeats owed since the press, not those still outstanding; advance() compares the
    // result with _repeats. A hold of 0.75 s gives floor(0.25 / 0.1) = 2, plus the one at the
    // delay itself, so 3: at 0.5, 0.6 and 0.7 s.
    const std::int64_t whole = MechValue::saturate(std::floor((_held_s - REPEAT_DELAY) / REPEAT_INTERVAL));
    // Capping at one below the maximum leaves room for the + 1 without overflow.
    return std::min(whole, std::numeric_limits<std::int64_t>::max() - 1) + 1;
}

void MechMenu::advance(double dt)
{
    if (_held == DIR_NONE)
    {
        return;
    }
    _held_s += step_dt(dt);
    // The count is taken before each step and the hold read again after it, so a listener that presses
    // another direction or releases during a step starts its own hold instead of inheriting these repeats.
    while (_held != DIR_NONE && _repeats < repeats_due())
    {
        ++_repeats;
        step(_held);
    }
}

bool MechMenu::can_go_left() const
{
    const Row* row = focused();
    return row != nullptr && row->_variant_count > 1 && row->_variant > 0;
}

bool MechMenu::can_go_right() const
{
    const Row* row = focused();
    // Matches the clamp in step(): true only when a step right would change the variant.
    return row != nullptr && row->_variant_count > 1 && row->_variant < row->_variant_count - 1;
}

bool MechMenu::can_confirm() const
{
    const Row* row = focused();
    return row != nullptr && row->enabled;
}

bool MechMenu::show_dots() const
{
    const Row* row = focused();
    return row != nullptr && row->_variant_count > 1;
}

std::array<std::int64_t, 2> MechMenu::dots() const
{
    if (!show_dots())
    {
        return {0, 0};
    }
    const Row* row = focused();
    return {row->_variant_count, row->_variant};
}

std::string MechMenu::confirm()
{
    if (!can_confirm())
    {
        return "";
    }
    const Row* row = focused();
    // Copied first: a listener may add rows or change this one.
    std::string id = row->id;
    confirmed.emit(id, row->_variant);
    return id;
}

void MechMenu::close() { closed.emit(); }

void MechMenu::set_focus(std::int64_t index)
{
    if (_rows.empty())
    {
        return;
    }
    // An index past either end is clamped even when wrap_rows is set, so -1 means the first row,
    // not the last.
    const std::int64_t next = std::clamp<std::int64_t>(index, 0, std::ssize(_rows) - 1);
    if (next != _focus)
    {
        _focus = next;
        focus_changed.emit(_focus);
    }
}

MechMenu::State MechMenu::state() const
{
    const Row* row = focused();
    return State{std::ssize(_rows),
                 _focus,
                 row == nullptr ? std::string() : row->id,
                 row == nullptr ? 0 : row->_variant,
                 can_go_left(),
                 can_go_right(),
                 can_confirm(),
                 show_dots()};
}

// [SECTION] Dictionary form

MechMenu::Dict MechMenu::to_dict() const
{
    Dict d;
    d.focus = _focus;
    for (const Row& row : _rows)
    {
        const auto same = [&](const auto& entry) { return entry.first == row.id; };
        const auto at = std::find_if(d.variants.begin(), d.variants.end(), same);
        if (at == d.variants.end())
        {
            d.variants.emplace_back(row.id, row._variant);
        }
        else
        {
            // Rows a = 1, b = 0, a = 2 are saved as a = 2, b = 0.
            at->second = row._variant;
        }
    }
    return d;
}

bool MechMenu::apply(const MechValue& data)
{
    const std::optional<double> focus = read_finite_real(data.find("focus"));
    const MechValue* variants = data.find("variants");
    if (!focus || variants == nullptr || !variants->is_dict())
    {
        return false;
    }
    // Checks the whole dictionary before the first write, so a bad entry cannot leave a
    // half-restored menu. An entry whose id matches no row is checked too and can refuse the
    // restore.
    for (const auto& entry : variants->as_dict())
    {
        if (!read_finite_real(entry.second))
        {
            return false;
        }
    }
    for (Row& row : _rows)
    {
        // A row whose id was not saved keeps its present variant.
        if (const MechValue* saved = variants->find(row.id))
        {
            row._variant = std::clamp<std::int64_t>(MechValue::saturate(*read_finite_real(*saved)), 0,
                                                    row._variant_count - 1);
        }
    }
    // Without rows this gives 0 instead of -1, because std::clamp needs an upper bound no lower
    // than its lower one.
    const std::int64_t last = std::max<std::int64_t>(std::ssize(_rows) - 1, 0);
    _focus = std::clamp<std::int64_t>(MechValue::saturate(*focus), 0, last);
    return true;
}

} // namespace razebrook

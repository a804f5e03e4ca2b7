// The slot picker's logic with no control: which mode it is in, which confirm strip is open, which slot
// should hold keyboard focus, and the outcome each tap or back press leads to. Every pick is written into
// the store as the choice for the next start before the outcome is returned.
#pragma once

#include "save_slots/slot_store.h"

#include <string>

namespace razebrook
{

// The confirm strip that asks on a card before it overwrites or erases.
struct SlotStrip
{
    enum class Kind
    {
        NONE,
        OVERWRITE,
        ERASE,
    };
    Kind kind = Kind::NONE;
    int slot = 0;

    bool operator==(const SlotStrip&) const = default;
    [[nodiscard]] bool is_open() const { return kind != Kind::NONE; }
};

// What an operation that can end the picker leads to: nothing (the picker stays open), a slot to play
// (`is_new`: it starts over), or leaving (`changed`: the slot in use was erased meanwhile).
struct SlotResult
{
    enum class Action
    {
        NONE,
        PLAY,
        CLOSE,
    };
    Action action = Action::NONE;
    int slot = 0;
    bool is_new = false;
    bool changed = false;

    bool operator==(const SlotResult&) const = default;

    [[nodiscard]] static SlotResult play(int slot, bool is_new)
    {
        return {Action::PLAY, slot, is_new, false};
    }
    [[nodiscard]] static SlotResult leave(bool changed) { return {Action::CLOSE, 0, false, changed}; }
};

class SlotFlow
{
  public:
    enum class Mode
    {
        PLAY, // a tap on a filled card continues that slot
        NEW,  // the player asked for a new game; a tap says where it goes
    };

    // The store must outlive the flow.
    explicit SlotFlow(SlotStore& store) : _store(store) {}

    // PLAY mode, no strip, focus on the slot in use, nothing erased.
    void open();
    // NEW mode, no strip, focus on the first empty slot (the one in use when none is empty).
    void press_new();
    // The lowest empty slot, 0 when none is.
    [[nodiscard]] int first_empty();
    // An empty slot is picked as a new game at once; a filled one is continued in PLAY mode and asked about
    // (the overwrite strip) in NEW mode.
    [[nodiscard]] SlotResult tap_card(int slot);
    // Opens the erase strip for a filled slot; for an empty one, which has nothing to erase, closes any
    // strip.
    void tap_erase(int slot);
    // Carries out the open strip: an overwrite picks its slot as a new game; an erase empties its slot and
    // keeps the picker open.
    [[nodiscard]] SlotResult confirm();
    void cancel();
    // With a strip open, closes it (back never confirms); otherwise leaves, as `close`.
    [[nodiscard]] SlotResult back();
    [[nodiscard]] SlotResult close();

    // The open strip's question; empty without one.
    [[nodiscard]] std::string strip_text() const;
    // The header: what went wrong with the last step, else the mode's words.
    [[nodiscard]] std::string header_text() const;

    [[nodiscard]] Mode mode() const { return _mode; }
    [[nodiscard]] const SlotStrip& strip() const { return _strip; }
    [[nodiscard]] int focus() const { return _focus; }
    [[nodiscard]] bool erased_current() const { return _erased_current; }
    [[nodiscard]] SlotStore& store() const { return _store; }

  private:
    // Records the pick in the store; nothing when it could not be kept (the header then says so).
    [[nodiscard]] SlotResult pick(int slot, bool is_new);
    // A slot number a card can have; anything else is logged and changes nothing.
    [[nodiscard]] static bool is_card(int slot, const char* operation);

    SlotStore& _store;
    Mode _mode = Mode::PLAY;
    SlotStrip _strip;
    int _focus = 1;
    bool _erased_current = false;
    std::string _notice; // what the last step could not do, shown in the header until the next
};

} // namespace razebrook

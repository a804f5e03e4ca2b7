// The slot picker's modes, strips, focus and outcomes.
#include "save_slots/slot_flow.h"

#include "engine/platform/log.h"

namespace razebrook
{

namespace
{
constexpr const char* PICK_FAILED = "Could not save your pick. Try again.";
}

void SlotFlow::open()
{
    _notice.clear();
    _mode = Mode::PLAY;
    _strip = {};
    // Focus starts on the slot in use, and the erased flag starts afresh, so close() reports only
    // erasures made since this call.
    _focus = _store.current();
    _erased_current = false;
}

void SlotFlow::press_new()
{
    _notice.clear();
    _mode = Mode::NEW;
    _strip = {};
    const int empty = first_empty();
    _focus = empty > 0 ? empty : _store.current();
}

int SlotFlow::first_empty()
{
    for (int slot = 1; slot <= SaveSlots::COUNT; ++slot)
    {
        if (_store.summary(slot).empty)
        {
            return slot;
        }
    }
    return 0;
}

SlotResult SlotFlow::tap_card(int slot)
{
    if (!is_card(slot, "tap_card"))
    {
        return {};
    }
    _notice.clear();
    // A tap on any card drops the open question first, so a strip never stays behind on another
    // card.
    _strip = {};
    _focus = slot;
    // Emptiness is tested before the mode because an empty slot starts a new game in both modes. A
    // filled slot in NEW mode writes nothing to the store until confirm().
    if (_store.summary(slot).empty)
    {
        return pick(slot, true);
    }
    if (_mode == Mode::PLAY)
    {
        return pick(slot, false);
    }
    _strip = {SlotStrip::Kind::OVERWRITE, slot};
    return {};
}

void SlotFlow::tap_erase(int slot)
{
    if (!is_card(slot, "tap_erase"))
    {
        return;
    }
    _notice.clear();
    _focus = slot;
    _strip = _store.summary(slot).empty ? SlotStrip{} : SlotStrip{SlotStrip::Kind::ERASE, slot};
}

SlotResult SlotFlow::confirm()
{
    if (!_strip.is_open())
    {
        return {};
    }
    _notice.clear();
    // The strip is copied and then closed before acting, so a second confirm() finds nothing open,
    // and a failed step leaves no strip behind.
    const SlotStrip asked = _strip;
    _strip = {};
    if (asked.kind == SlotStrip::Kind::OVERWRITE)
    {
        return pick(asked.slot, true);
    }
    // This is asked before the erase, so that it tells which slot was in use when the player
    // confirmed.
    const bool was_current = asked.slot == _store.current();
    if (!_store.erase(asked.slot))
    {
        // The card stays filled and nothing counts as erased; the player may try again.
        _notice = "Could not erase slot " + std::to_string(asked.slot) + ".";
        return {};
    }
    // Once true it stays true: erasing the slot in use and then another slot still makes close()
    // report a change.
    _erased_current = _erased_current || was_current;
    return {};
}

void SlotFlow::cancel()
{
    _notice.clear();
    _strip = {};
}

SlotResult SlotFlow::back()
{
    if (_strip.is_open())
    {
        cancel();
        return {};
    }
    return close();
}

SlotResult SlotFlow::close()
{
    _notice.clear();
    _strip = {};
    // The flag is passed on but not cleared here; open() resets it.
    return SlotResult::leave(_erased_current);
}

std::string SlotFlow::strip_text() const
{
    if (!_strip.is_open())
    {
        return {};
    }
    const std::string slot = std::to_string(_strip.slot);
    if (_strip.kind == SlotStrip::Kind::ERASE)
    {
        return "Erase slot " + slot + "? " + _store.loss_line(_strip.slot);
    }
    // Titles come from files: joined as text, never used as a format.
    const SlotCard card = _store.summary(_strip.slot);
    const std::string played = _store.play_time_text(card.play_s);
    // Without a title the sentence is built around the play time alone, which avoids an empty gap
    // before the brackets.
    if (card.title.empty())
    {
        return "Start over in slot " + slot + "? This replaces " + played + " of play.";
    }
    return "Start over in slot " + slot + "? This replaces " + card.title + " (" + played + ").";
}

std::string SlotFlow::header_text() const
{
    // A failure takes the place of the mode's words until the next step clears the notice.
    if (!_notice.empty())
    {
        return _notice;
    }
    return _mode == Mode::NEW ? "New game: pick a slot" : "Save slots";
}

SlotResult SlotFlow::pick(int slot, bool is_new)
{
    // The store is written first and the result built after, so a PLAY result means the choice was
    // accepted. On failure the picker stays open with the notice in its header.
    if (!_store.choose(slot, is_new))
    {
        // Reporting the pick anyway would reload the game into the slot it was already in.
        _notice = PICK_FAILED;
        return {};
    }
    return SlotResult::play(slot, is_new);
}

bool SlotFlow::is_card(int slot, const char* operation)
{
    if (slot >= 1 && slot <= SaveSlots::COUNT)
    {
        return true;
    }
    Log::error(format_text("SlotFlow: %s was given slot %d, which has no card, so nothing changed", operation,
                           slot));
    return false;
}

} // namespace razebrook

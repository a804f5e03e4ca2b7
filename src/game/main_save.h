// The root's companion for the career save in the current slot and for the slot picker: loads the save at
// boot, writes it whole at every save and brings the slot's summary up to date after each. A change of slot
// is never made in place: the choice goes into the slot store and the whole main scene reloads into it.
#pragma once

namespace razebrook
{

class Main;

class MainSave
{
  public:
    explicit MainSave(Main& root) : m(root) {}

    // Reads the career from the current slot; a missing or unusable save leaves the career as it is.
    void load_save();
    // Writes the career into the current slot; whether it wrote. Skipped while filming, and for a harnessed
    // root in the player's own folder; a failure is logged and reported and the career stays in memory.
    bool save();
    // Saves and opens the slot picker over the HUD's root control; nothing while one is open.
    void open_slots();
    // The picker's pick: records it in the slot store and reloads into it. A pick the store cannot keep is
    // logged and reloads nothing, so the game never comes back in the old slot as if it were the new one.
    void on_slot_chosen(int slot, bool is_new);
    // The picker was left: reloads only when the slot in use was erased meanwhile.
    void on_slots_closed(bool changed);
    // Reloads the main scene when the root is in the tree and no tool drives the run.
    void reload_for_slot();

    Main& m;
};

} // namespace razebrook

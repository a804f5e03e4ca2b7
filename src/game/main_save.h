// The root's companion for the career save in the current slot: loads it at boot, writes it whole at every
// save and brings the slot's summary up to date after each.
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
    // Saves and would open the slot picker; the picker is not part of this version.
    void open_slots();

    Main& m;
};

} // namespace razebrook

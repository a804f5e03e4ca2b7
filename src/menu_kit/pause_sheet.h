// The pause menu: a large Resume over a row of small Restart, Settings and Home buttons. It can pause the
// whole tree while open, opens the settings sheet over itself through a factory, and reports the player's
// choice by signals; it knows nothing of the game.
#pragma once

#include "menu_kit/menu_words.h"
#include "menu_kit/sheet.h"

namespace razebrook
{

class PauseSheet : public Sheet
{
  public:
    PauseSheet();

    // Takes the title from the words again, pauses the tree when asked, then opens as every sheet does.
    void open(Done done = {}) override;
    using Sheet::open;
    // The X, the cancel action, the back request and Resume: runs the tree again, emits `resumed`, closes.
    void back() override;

    bool has_restart = false;
    // Makes the sheet the Settings button opens; empty: Settings only emits `settings_pressed`.
    Factory settings_sheet_factory;
    bool pauses_tree = true;
    Words words = {{"title", "Paused"},
                   {"resume", "Resume"},
                   {"restart", "Restart"},
                   {"settings", "Settings"},
                   {"home", "Home"}};
    Button* resume_button = nullptr; // made at the build

    Signal<> resumed;
    Signal<> restart_pressed;
    Signal<> home_pressed;
    Signal<> settings_pressed;

  protected:
    void build_content(VBoxContainer& column) override;

  private:
    void open_settings();
    // Restart and Home: every sheet closes at once and the tree runs before the signal, so its handlers
    // find no sheet open.
    void leave(Signal<>& signal);
};

} // namespace razebrook

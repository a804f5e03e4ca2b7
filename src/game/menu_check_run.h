// The developer run that judges every screen and sheet of the game with the menu screen checker: each
// developer state that shows one, and the slot picker with its cards and with an erase strip, each on a fresh
// main scene on the phone canvas, the layout settled first. Every finding is printed as
// "menu_check: <state>: <line>"; the run's exit code is 1 on any finding.
#pragma once

#include "menu_kit/menu_check.h"

#include <array>
#include <cstdio>
#include <functional>
#include <string_view>

namespace razebrook
{

class Main;
class SceneTree;

class MenuCheckRun
{
  public:
    // A developer state and the screen id it is judged as; empty lets the sheet on top name itself.
    struct Stop
    {
        std::string_view state;
        std::string_view screen;
    };
    static constexpr std::array<Stop, 12> STOPS = {{
        {"title", "start"},
        {"intro", "intro"},
        {"swing", "play"},
        {"pause", ""},
        {"settings", ""},
        {"result", ""},
        {"buried", ""},
        {"more", ""},
        {"more_games", ""},
        {"map", ""},
        {"yard", ""},
        {"ledger40", ""},
    }};
    // The picker is opened on the title, as the More page's row opens it.
    static constexpr std::string_view PICKER_FROM = "title";
    static constexpr std::string_view SLOTS = "slots";             // the picker with its cards
    static constexpr std::string_view SLOTS_ERASE = "slots_erase"; // and with slot 1's erase strip open
    static constexpr std::string_view ERASE_BIN = "Slot1/Row/Erase1";
    static constexpr std::string_view ERASE_STRIP = "Confirm1";
    // Frames of 1/60 s after a state is built: the slides end (0.22 s) and the capitals are written.
    static constexpr int SETTLE_FRAMES = 30;
    static constexpr double FRAME_S = 1.0 / 60.0;

    static constexpr int PASSED = 0;
    static constexpr int FOUND = 1;

    // Makes a fresh main scene for the next screen; nullptr when it is no game root.
    using FreshRoot = std::function<Main*()>;

    MenuCheckRun(SceneTree& tree, FreshRoot fresh_root, std::FILE* out = stdout);

    // Puts the tree on the phone canvas and judges every stop and the picker twice; the exit code.
    int run();
    // Prints each line as a finding of `state`; how many it printed.
    int report(std::string_view state, const MenuCheck::Lines& lines);
    // Judges the screen shown under the tree's root as `screen` and reports it under `label`.
    void judge(std::string_view label, std::string_view screen);
    // PASSED, after "menu_check: %d screens, no findings", when nothing was reported; else FOUND.
    int verdict();

    [[nodiscard]] int screens() const { return _screens; }
    [[nodiscard]] int findings() const { return _findings; }

  private:
    // A fresh root at the named state, settled; nullptr (reported) when it could not be built.
    Main* at_state(std::string_view label, std::string_view state);
    void settle();
    void judge_picker();

    SceneTree& _tree;
    FreshRoot _fresh_root;
    std::FILE* _out;
    int _screens = 0;
    int _findings = 0;
};

} // namespace razebrook

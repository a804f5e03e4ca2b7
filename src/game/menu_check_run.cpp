/*
 * Steps a scene tree through a fixed list of developer states and has the menu checker judge what
 * each one shows. Each stop asks for a fresh root, seeks the state, lets the frames and layout
 * settle, and only then is checked. Findings and failed set-ups go through the same report and the
 * same count, so a screen that cannot be reached fails the run instead of being passed over. The
 * exit code rests on that count alone.
 */
#include "game/menu_check_run.h"

#include "engine/tree/scene_tree.h"
#include "engine/tree/viewport.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/control.h"
#include "game/main.h"
#include "save_slots/slot_picker.h"

#include <string>
#include <utility>

namespace razebrook
{

MenuCheckRun::MenuCheckRun(SceneTree& tree, FreshRoot fresh_root, std::FILE* out)
    : _tree(tree), _fresh_root(std::move(fresh_root)), _out(out)
{
}

int MenuCheckRun::run()
{
    // The canvas and the fixed step are set before the first root is made, so every stop is built
    // and stepped under the same conditions.
    MenuCheck::phone_canvas(_tree);
    _tree.set_fixed_step(true);
    for (const Stop& stop : STOPS)
    {
        if (at_state(stop.state, stop.state) != nullptr)
        {
            judge(stop.state, stop.screen);
        }
    }
    judge_picker();
    return verdict();
}

int MenuCheckRun::report(std::string_view state, const MenuCheck::Lines& lines)
{
    // A string_view need not end in a null, so the state is printed with its length.
    for (const std::string& line : lines)
    {
        // The line is text from the screen's own words: an argument, never the format.
        std::fprintf(_out, "menu_check: %.*s: %s\n", static_cast<int>(state.size()), state.data(),
                     line.c_str());
    }
    std::fflush(_out);
    _findings += static_cast<int>(lines.size());
    return static_cast<int>(lines.size());
}

int MenuCheckRun::verdict()
{
    if (_findings > 0)
    {
        return FOUND;
    }
    // Counts screens judged, not states: a full run gives 12 stops and 2 picker views, 14 in all.
    std::fprintf(_out, "menu_check: %d screens, no findings\n", _screens);
    std::fflush(_out);
    return PASSED;
}

// The label is what findings are printed under and the state is what is sought; they differ for
// the picker, which is labelled "slots" but starts from "title".
Main* MenuCheckRun::at_state(std::string_view label, std::string_view state)
{
    Main* root = _fresh_root ? _fresh_root() : nullptr;
    if (root == nullptr)
    {
        (void)report(label, {"no game root could be made"});
        return nullptr;
    }
    if (!root->dev_seek(state))
    {
        (void)report(label, {"the developer state '" + std::string(state) + "' was refused"});
        return nullptr;
    }
    settle();
    return root;
}

void MenuCheckRun::settle()
{
    // Thirty frames of 1/60 s make half a second. The layout pass comes after them so that the
    // check reads settled sizes.
    for (int i = 0; i < SETTLE_FRAMES; ++i)
    {
        _tree.iterate(FRAME_S);
    }
    Control::layout_tree(*_tree.root());
}

void MenuCheckRun::judge(std::string_view label, std::string_view screen)
{
    ++_screens;
    (void)report(label, MenuCheck::check(*_tree.root(), std::string(screen)));
}

// Both views use one root, and each step needs the one before it, so the first failure is reported
// and ends the sequence.
void MenuCheckRun::judge_picker()
{
    Main* root = at_state(SLOTS, PICKER_FROM);
    if (root == nullptr)
    {
        return;
    }
    root->open_slots();
    settle();
    SlotPicker* picker = root->picker();
    if (picker == nullptr)
    {
        (void)report(SLOTS, {"open_slots() opened no slot picker"});
        return;
    }
    judge(SLOTS, "");
    auto* bin = picker->cards()->get_node_as<Button>(ERASE_BIN);
    if (bin == nullptr)
    {
        (void)report(SLOTS_ERASE, {"the picker has no " + std::string(ERASE_BIN)});
        return;
    }
    // The press is followed by another settle, so the strip is looked for and judged only after
    // the frames have run.
    bin->press();
    settle();
    if (picker->cards()->find_child(ERASE_STRIP) == nullptr)
    {
        (void)report(SLOTS_ERASE, {"slot 1's bin opened no erase strip"});
        return;
    }
    judge(SLOTS_ERASE, "");
}

} // namespace razebrook

// The shell's stand-in: the stack's bookkeeping without panels or sheets.
#include "game/stand_in_shell.h"

#include "ads_kit/ads_port.h"
#include "engine/platform/log.h"
#include "engine/tree/scene_tree.h"
#include "game/main.h"

namespace razebrook
{

// Keeps the play controls and this control's own mouse filter matched to the root's screen stack,
// and turns presses into calls on the root. start_play, open and close each change the root first
// and call sync last, because sync reads the state they leave behind. gui_input looks at the top
// screen again on each event, so it keeps no screen state of its own.
StandInShell::StandInShell(Main& game) : Control("Shell"), _game(game)
{
    set_anchors_preset(Preset::FULL_RECT);
    set_mouse_filter(MouseFilter::IGNORE);
}

void StandInShell::sync()
{
    const std::string top = _game.screens.top();
    // insert gives second as true only for a name not yet in the set, so a screen is logged once
    // however often sync runs or the screen is reopened.
    if (!top.empty() && _named.insert(top).second)
    {
        Log::error(format_text(
            "Shell: '%s' is on the screen stack and no panel or sheet draws it - the game is paused behind "
            "nothing.",
            top.c_str()));
    }
    _game.set_gameplay_ui_visible(top.empty() && !_game.in_closing_beat() && !_game.in_flight());
    set_mouse_filter(_answers_presses() ? MouseFilter::STOP : MouseFilter::IGNORE);
}

bool StandInShell::_answers_presses() const
{
    const std::string top = _game.screens.top();
    return top == Main::TITLE || top == Main::INTRO || top == Main::RESULT;
}

void StandInShell::gui_input(InputEvent& event)
{
    if (!_answers_presses() || !event.is_pointer())
    {
        return;
    }
    event.handled = true;
    const bool left = event.kind == InputKind::TOUCH || event.button == MouseButton::LEFT;
    // A touch can arrive again as an emulated mouse press. Acting on both would answer one tap
    // twice, the second time perhaps on a different top screen.
    if (event.emulated || !event.is_press() || !left)
    {
        return; // a touch's mouse twin, a release, a motion: taken, nothing more
    }
    const std::string top = _game.screens.top();
    if (top == Main::TITLE)
    {
        _game.press_play();
    }
    else if (top == Main::INTRO)
    {
        _game.skip_intro();
    }
    else
    {
        _game.dismiss_result(false);
    }
}

void StandInShell::start_play()
{
    // The last sync reads both the stack and in_flight(), so both steps come before it.
    _game.screens.clear();
    _game.begin_flight();
    sync();
}

void StandInShell::open(const std::string& screen)
{
    _game.screens.push(screen);
    sync();
}

void StandInShell::close()
{
    (void)_game.back_pressed();
    sync();
}

bool StandInShell::blocking() const { return !_game.screens.is_empty(); }

AdsPort* StandInShell::_ads(const SceneTree* tree)
{
    return tree == nullptr ? nullptr : AdsPort::find(*tree);
}

} // namespace razebrook

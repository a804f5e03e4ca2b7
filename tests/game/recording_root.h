// A root for the shell's tests: it records every call the shell and its sheets make, in order, and answers
// them as the game's root does in the simplest way, so the shell can be tested without the whole game.
#pragma once

#include "game/root_port.h"
#include "game/shell.h"

#include <string>
#include <vector>

namespace razebrook::test
{

// Answers the shell through the RootPort interface: actions are noted by name in call order, taps
// and saves are counted, and questions are answered from plain fields a test can set. Some actions
// also change the screen stack and call back into the shell, which then starts play or syncs with
// the new top screen. The shell pointer must be set by the test for that; while it is null, the
// calls are still recorded.
class RecordingRoot : public RootPort
{
  public:
    RecordingRoot()
    {
        // With the intro marked as seen, press_play goes straight into play; a test of the intro
        // has to clear this.
        state.intro_seen = true;
        yard = std::make_unique<SwingYard>(state.job, 0.0, state.loadout());
    }

    void tap() override { ++taps; }
    void press_play() override
    {
        calls.emplace_back("press_play");
        if (state.intro_seen && shell != nullptr)
        {
            shell->start_play();
            return;
        }
        // The screen is pushed before the sync, so the shell finds the intro on top.
        screens.push(std::string(Shell::INTRO));
        if (shell != nullptr)
        {
            shell->sync();
        }
    }
    void begin_flight(bool retry) override
    {
        calls.emplace_back(retry ? "begin_flight(retry)" : "begin_flight");
        // Stays set until the test clears it; abandon_site and dismiss_result leave it alone.
        flight = true;
    }
    std::string back_pressed() override
    {
        calls.emplace_back("back_pressed");
        // Going back counts as a save even when the answer is to quit.
        ++saves;
        // The last title screen is never popped. From title and settings, the first call pops
        // settings and the second answers "quit".
        if (screens.is_empty() || (screens.depth() == 1 && screens.top() == Shell::TITLE))
        {
            return "quit";
        }
        (void)screens.pop();
        return "popped";
    }
    [[nodiscard]] bool in_closing_beat() const override { return closing_beat; }
    [[nodiscard]] bool in_flight() const override { return flight; }
    [[nodiscard]] bool in_intro() const override { return screens.top() == Shell::INTRO; }
    [[nodiscard]] std::string intro_line() const override { return intro_text; }
    [[nodiscard]] double intro_alpha() const override { return intro_opacity; }
    void skip_intro() override
    {
        calls.emplace_back("skip_intro");
        // The call is recorded in any case, but it has an effect only with the intro on top.
        if (in_intro() && shell != nullptr)
        {
            state.intro_seen = true;
            shell->start_play();
        }
    }
    void set_gameplay_ui_visible(bool on) override { play_controls = on; }
    [[nodiscard]] std::string status_line() const override { return "Job 1, Mill Row Works"; }
    void abandon_site() override { calls.emplace_back("abandon_site"); }
    void dismiss_result(bool home) override
    {
        calls.emplace_back(home ? "dismiss_result(home)" : "dismiss_result");
        // Only a result on top is popped, so a second dismissal cannot take the screen beneath;
        // the sync follows either way.
        if (screens.top() == Shell::RESULT)
        {
            (void)screens.pop();
        }
        if (shell != nullptr)
        {
            shell->sync();
        }
    }
    [[nodiscard]] ResultWords result_info() const override { return result; }
    bool _save() override
    {
        ++saves;
        return true;
    }

    // The names of the calls in order (taps only counted).
    std::vector<std::string> calls;
    ResultWords result;
    // Borrowed, not owned.
    Shell* shell = nullptr;
    int taps = 0;
    int saves = 0;
    bool flight = false;
    bool closing_beat = false;
    bool play_controls = false;
    std::string intro_text = "THE FAMILY FIRM'S\nLAST CRANE.";
    double intro_opacity = 0.5;
};

} // namespace razebrook::test

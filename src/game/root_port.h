// What the shell, its sheet factories and the game's own sheets may use of the main scene's root: the
// fields they read and the operations they call. `Main` is the one real root; tests put a recording one in
// its place.
#pragma once

#include "game/result_words.h"
#include "game/screen_stack.h"
#include "sim/save_state.h"
#include "sim/swing_yard.h"

#include <memory>
#include <string>

namespace razebrook
{

class RootPort
{
  public:
    RootPort() = default;
    virtual ~RootPort() = default;
    RootPort(const RootPort&) = delete;
    RootPort& operator=(const RootPort&) = delete;
    RootPort(RootPort&&) = delete;
    RootPort& operator=(RootPort&&) = delete;

    // The interface click of every button under the shell.
    virtual void tap() = 0;
    // PLAY: the intro on a new career, else the shell's start_play.
    virtual void press_play() = 0;
    // Starts the camera's flight in (the first flight's length, or the retry's).
    virtual void begin_flight(bool retry) = 0;
    // One layer back, saving first: "quit" or "popped".
    virtual std::string back_pressed() = 0;
    [[nodiscard]] virtual bool in_closing_beat() const = 0;
    [[nodiscard]] virtual bool in_flight() const = 0;
    [[nodiscard]] virtual bool in_intro() const = 0;
    [[nodiscard]] virtual std::string intro_line() const = 0;
    [[nodiscard]] virtual double intro_alpha() const = 0;
    // Finishes the intro once it has run for its guard time.
    virtual void skip_intro() = 0;
    // Shows or hides the play controls; hiding takes the thumb away.
    virtual void set_gameplay_ui_visible(bool on) = 0;
    // "Job %d, %s": the career's job and its client.
    [[nodiscard]] virtual std::string status_line() const = 0;
    // Leaves the job being played: a fresh yard of the same job, the interlude, result and flight cleared.
    virtual void abandon_site() = 0;
    // Leaves the result card (Next, Retry, or Home and back with `home`): the fade to black.
    virtual void dismiss_result(bool home) = 0;
    // The result words held from the clear until the fade ends.
    [[nodiscard]] virtual ResultWords result_info() const = 0;
    // Whether it wrote the career.
    virtual bool _save() = 0;

    // Fields the shell and the sheets read (and the stack, which they change).
    ScreenStack screens;
    SaveState state;
    std::unique_ptr<SwingYard> yard;
    std::string visuals_tier;
    double title_motion = 1.0;
};

} // namespace razebrook

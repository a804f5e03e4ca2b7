// What the shell, its sheet factories and the game's own sheets may use of the main scene's root: the
// fields they read and the operations they call. `Main` is the one real root; tests put a recording one in
// its place.
#pragma once

#include "game/result_words.h"
#include "game/screen_stack.h"
#include "sim/save_state.h"
#include "sim/swing_yard.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace razebrook
{

class YardLot;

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

    // The settings sheet's rows: each applies at once; all but the level saves.
    virtual bool choose_visuals(std::string_view tier) = 0;
    virtual void choose_bus_volume(std::string_view bus_name, double linear) = 0;
    virtual void choose_haptics(bool on) = 0;
    virtual void choose_reduced_motion(bool on) = 0;
    // The More page's rows: the slot picker (saving first), and a new career from job 1.
    virtual void open_slots() = 0;
    virtual void erase_progress() = 0;
    // The map's Play: a fresh yard at job `n`.
    virtual void choose_job(std::int64_t n) = 0;
    // The yard shop: the lot's racks from the career's parts, and a part's next rung bought when affordable.
    virtual void restock_yard() = 0;
    virtual bool buy_upgrade(const std::string& id) = 0;
    // The parts yard behind the shop (the root's child "YardLot"), or nullptr.
    [[nodiscard]] virtual YardLot* lot() const = 0;

    // Fields the shell and the sheets read (and the stack, which they change).
    ScreenStack screens;
    SaveState state;
    std::unique_ptr<SwingYard> yard;
    std::string visuals_tier;
    double title_motion = 1.0;
};

} // namespace razebrook

// The game root's run flow: the per-frame step, the play tick that harnesses step through `advance`, and
// the run's states kept in clocks: the intro, the flight in, the closing beat, the result and the fades.
#include "ads_kit/ads_port.h"
#include "engine/platform/log.h"
#include "engine/tree/scene_tree.h"
#include "engine/tree/viewport.h"
#include "game/audio.h"
#include "game/main.h"
#include "game/shell.h"
#include "game/visuals.h"
#include "game/yard_view.h"
#include "save_slots/save_slots.h"

#include <algorithm>
#include <cmath>

namespace razebrook
{

// [SECTION] The per-frame step

void Main::_frame(double dt)
{
    // Runs ahead of the frozen and boot checks, so the measuring goes on while the game itself
    // stands still.
    if (_report_visuals)
    {
        _step_report(dt);
    }
    if (frozen || !_booted || _shell == nullptr)
    {
        return;
    }
    // While a screen blocks, the yard is never advanced from here: a scene tick may draw it, but
    // only the play tick moves it.
    if (_shell->blocking())
    {
        if (_audio != nullptr)
        {
            _audio->drive(0.0);
        }
        const std::string top = screens.top();
        // Only over these four screens does the picture behind go on being drawn; under another
        // blocking screen it stays as it was.
        if (top == TITLE || top == INTRO || top == RESULT || top == YARD)
        {
            _scene_tick(dt);
        }
        advance_intro(dt);
        if (_first_minute)
        {
            _step_film(dt);
        }
        return;
    }
    if (!_announced_playing)
    {
        _announced_playing = true;
        const int standing = yard->standing(SwingYard::INFILL) + yard->standing(SwingYard::COLUMN);
        Log::info(format_text("PLAYING job %lld, %d standing", static_cast<long long>(yard->job), standing));
    }
    if (_collapse_loop)
    {
        _step_collapse_loop(dt);
    }
    _play_tick(dt);
    // Capped, so one long stalled frame adds no more than PLAY_FRAME_MOST_S. It sits here and not
    // in the play tick, so ticks run through `advance` add no play time.
    SaveSlots::add_play(std::min(dt, PLAY_FRAME_MOST_S));
}

void Main::_scene_tick(double dt)
{
    _scene_time += dt;
    _step_unfade(dt);
    if (screens.top() == RESULT)
    {
        // Counted from zero, set as the card opens; `_step_film` reads it to decide how long a
        // filmed result stays up.
        _result_age += dt;
    }
    _view->draw(*yard, dt);
    _step_camera(dt);
    _sync(dt);
}

// One tick of play in one of three states, tested in this order: leaving the result, flying in,
// playing. The first two return early, so the yard, the hit-stop and the closing beat stand still
// until they end.
void Main::_play_tick(double dt)
{
    _step_unfade(dt);
    if (_leaving > 0.0)
    {
        _leaving -= dt;
        if (_leaving <= 0.0)
        {
            // Resets the yard and may begin a flight, so the camera step below already works with
            // the new state.
            _finish_leaving();
        }
        _step_camera(dt);
        _sync(dt);
        return;
    }
    if (in_flight())
    {
        _scene_time += dt;
        _survey -= dt;
        if (_survey <= 0.0)
        {
            _survey = 0.0;
            _home = true;
            _shell->sync(); // the play controls show again
        }
        _view->draw(*yard, dt);
        _sync(dt);
        return;
    }
    // A hit-stop holds only the yard; shake, closing beat, ghost, view and camera run on. The tick
    // that uses it up still holds: 0.04 s at 0.016 s a tick gives 0.024, 0.008, then -0.008, so
    // three ticks are held and the remainder is dropped.
    if (_hitstop > 0.0)
    {
        _hitstop -= dt;
    }
    else
    {
        yard->trim_slows = !state.reduced_motion;
        yard->advance(dt); // the feedback runs inside, from the yard's signals
    }
    _shake = std::max(0.0, _shake - SHAKE_DECAY_PER_S * dt);
    // Can reset the yard when the beat ends, so keep nothing read from the yard before this line
    // for use after it.
    _step_interlude(dt);
    _follow_thumb();
    ghost.step(dt, *yard, teaching());
    _view->aimed = yard->held() ? yard->aimed() : -1;
    _view->draw(*yard, dt);
    _ease_dolly(dt);
    _step_camera(dt);
    if (_audio != nullptr)
    {
        _audio->drive(yard->held() ? yard->swing->haul : 0.0);
        _audio->ride(*yard->swing, yard->building->lean_share(), yard->building->fallen);
    }
    _sync(dt);
}

// Runs play ticks directly, past the frozen and blocking checks of `_frame`. The count is rounded
// and at least one: 1.0 s at 0.25 gives 4 ticks, while 0.1 s at 0.25 rounds to 0 and still runs
// one.
void Main::advance(double seconds, double step)
{
    _ensure_booted();
    // Written as a negated comparison so that a NaN step is refused too.
    if (!(step > 0.0) || !std::isfinite(step) || !std::isfinite(seconds))
    {
        Log::error(
            format_text("Main: advance(%g, %g) needs finite seconds and a step above 0 - no tick was run.",
                        seconds, step));
        return;
    }
    const double ticks = std::round(seconds / step);
    // The cap is applied while the count is still a double, because casting one too large for an
    // int is undefined.
    int n = ticks >= 1.0 ? static_cast<int>(std::min(ticks, static_cast<double>(ADVANCE_MOST_TICKS))) : 1;
    if (ticks > ADVANCE_MOST_TICKS)
    {
        Log::error(format_text("Main: advance(%g, %g) asks for %.0f ticks - only %d were run.", seconds, step,
                               ticks, ADVANCE_MOST_TICKS));
    }
    for (; n > 0; --n)
    {
        _play_tick(step);
    }
}

// [SECTION] Fades and the closing beat

void Main::_step_unfade(double dt)
{
    // The hold counts calls, not seconds, so a single long frame after the yard's reset cannot eat
    // into the fade itself.
    if (_unfade_hold > 0)
    {
        --_unfade_hold; // the curtain stays fully black
        return;
    }
    _unfade = std::max(0.0, _unfade - dt);
}

// Zero means no beat is running. The end is acted on once, in the tick that takes the clock to
// zero or below.
void Main::_step_interlude(double dt)
{
    if (_interlude <= 0.0)
    {
        return;
    }
    _interlude -= dt;
    if (_interlude > 0.0)
    {
        return;
    }
    _interlude = 0.0;
    // A filmed run gets its card even when a tool drives it; a harnessed one never does.
    if (!_harnessed && (_first_minute || !_driven_by_a_tool()))
    {
        _show_result();
        return;
    }
    // Harnesses and tools go straight on to the next job: no card, flight or fade.
    _result.reset();
    _reset_yard();
    _camera_home();
    _shell->sync();
}

void Main::_show_result()
{
    _result_age = 0.0;
    screens.push(std::string(RESULT));
    _shell->sync();
    if (_result && !_result->lost && _result->stars >= 2)
    {
        if (AdsPort* ads = Shell::_ads(tree()))
        {
            ads->good_moment();
        }
    }
}

void Main::dismiss_result(bool home)
{
    // A second call while leaving is ignored, so it can neither restart the clock nor change where
    // the player goes.
    if (!_result || _leaving > 0.0)
    {
        return;
    }
    if (screens.top() == RESULT)
    {
        (void)screens.pop();
    }
    // The result and the yard are kept until this clock runs out in the play tick, which then
    // calls `_finish_leaving`.
    _leaving = LEAVE_SECONDS;
    _leave_home = home;
    _shell->sync();
    if (_run_ended)
    {
        // Cleared before the break is taken, so one ended run counts one break, whether or not
        // there is an ads port.
        _run_ended = false;
        ++ad_breaks;
        if (AdsPort* ads = Shell::_ads(tree()))
        {
            (void)ads->at_break();
        }
    }
}

void Main::_finish_leaving()
{
    _leaving = 0.0;
    _result.reset();
    _reset_yard();
    // Set after the reset, so the new yard first appears behind a black curtain that holds, then
    // fades.
    _unfade = UNFADE_SECONDS;
    _unfade_hold = UNFADE_HOLD_FRAMES;
    if (_leave_home)
    {
        screens.push(std::string(TITLE));
    }
    else
    {
        begin_flight(true);
    }
    _shell->sync();
}

// [SECTION] PLAY, the intro and the flight in

void Main::press_play()
{
    // With the intro already seen, or on a filmed run, play starts at once. Otherwise the intro
    // goes on top of the start screen, and `finish_intro` starts play later.
    if (state.intro_seen || _first_minute || _shell == nullptr)
    {
        if (_shell != nullptr)
        {
            _shell->start_play();
        }
        return;
    }
    _intro = 0.0;
    screens.push(std::string(INTRO));
    _shell->sync();
}

void Main::begin_flight(bool retry)
{
    // The flight leaves from wherever the rig is now, so a caller wanting another start must place
    // the rig first, as `_fly_from_the_start_screen` does.
    _flight_from = CameraShot{_rig.eye, _rig.focus};
    _flight_len = retry ? CameraRig::FLIGHT_RETRY : CameraRig::FLIGHT_FIRST;
    _survey = _flight_len;
    _home = false;
    if (state.reduced_motion)
    {
        _survey = 0.0; // a cut, not a flight
        _home = true;
    }
}

void Main::skip_flight()
{
    if (!in_flight())
    {
        return;
    }
    // Leaves the same state as a flight that ran out, and also drops what is left of the curtain.
    _survey = 0.0;
    _home = true;
    _unfade = 0.0;
    _unfade_hold = 0;
    _shell->sync();
}

void Main::_fly_from_the_start_screen()
{
    const CameraShot title = _title_pose();
    _rig.place(title.eye, title.focus);
    begin_flight(false);
}

std::string Main::intro_line() const
{
    // Clamped, so a clock at or past the end keeps the last line instead of reading beyond the
    // array; 1.5 beats in gives index 1.
    const auto beat = static_cast<std::size_t>(
        std::clamp(std::floor(_intro / INTRO_BEAT_S), 0.0, static_cast<double>(INTRO_LINES.size() - 1)));
    return std::string(INTRO_LINES[beat]);
}

double Main::intro_alpha() const
{
    // Takes the distance to the nearer end of the beat, so each line fades in and out alike. With
    // a beat of 3 s and a fade of 0.5 s, 0.25 s in gives 0.5, and 2.9 s in gives 0.2.
    const double at = std::fmod(_intro, INTRO_BEAT_S);
    return std::clamp(std::min(at, INTRO_BEAT_S - at) / INTRO_FADE_S, 0.0, 1.0);
}

void Main::advance_intro(double dt)
{
    if (!in_intro())
    {
        return;
    }
    _intro += dt;
    if (_intro >= INTRO_BEAT_S * static_cast<double>(INTRO_LINES.size()))
    {
        finish_intro();
    }
}

void Main::skip_intro()
{
    // The guard keeps a tap that follows hard on PLAY from skipping the intro unseen.
    if (in_intro() && _intro >= INTRO_SKIP_GUARD_S)
    {
        finish_intro();
    }
}

void Main::finish_intro()
{
    if (!in_intro())
    {
        return;
    }
    // Set before the save so that it is stored, and `press_play` passes the intro by from then on.
    state.intro_seen = true;
    (void)_save();
    _shell->start_play(); // the start screen under the intro goes too
}

// [SECTION] Landing the flight by a tap

void Main::unhandled_input(InputEvent& event)
{
    const bool press = event.kind == InputKind::TOUCH ||
                       (event.kind == InputKind::MOUSE_BUTTON && event.button == MouseButton::LEFT);
    // Emulated events are passed over, so one tap seen as both touch and mouse counts once.
    if (!in_flight() || event.emulated || !press || !event.pressed)
    {
        return;
    }
    event.handled = true;
    // Time flown is the length less what remains. For a 3 s flight and a 0.5 s guard, a press with
    // 2.6 s left is consumed without landing, and one with 2.4 s left lands.
    if (_survey > _flight_len - FLIGHT_SKIP_GUARD_S)
    {
        return; // too early to be a wish to land
    }
    // The rest of this tap belongs to the landing: its release and the platform's twin of it reach no
    // control that the landing shows again.
    const SceneTree* t = tree();
    if (event.is_touch())
    {
        _swallow_touch = event.index;
        // Only finger 0 is expected to have a mouse twin, so a tap by another finger leaves the
        // mouse alone.
        _swallow_mouse = t != nullptr && t->emulate_mouse_from_touch() && event.index == 0;
    }
    else
    {
        _swallow_mouse = true;
        _swallow_touch = t != nullptr && t->emulate_touch_from_mouse() ? 0 : -1;
    }
    skip_flight();
}

void Main::input_hook(InputEvent& event)
{
    if (event.is_touch() && event.index == _swallow_touch)
    {
        event.handled = true;
        // Moves of the swallowed finger are consumed as well, but only its release ends the
        // swallowing; otherwise the next tap with that index would be lost.
        if (event.kind == InputKind::TOUCH && !event.pressed)
        {
            _swallow_touch = -1;
        }
        return;
    }
    if (_swallow_mouse && (event.kind == InputKind::MOUSE_BUTTON || event.kind == InputKind::MOUSE_MOTION))
    {
        event.handled = true;
        if (event.kind == InputKind::MOUSE_BUTTON && !event.pressed)
        {
            _swallow_mouse = false;
        }
    }
}

// [SECTION] Filmed runs and the performance report

void Main::_step_film(double dt)
{
    // `_tour` goes from 0 (plain play) to 1 (back at the title after a result), 2 (yard screen
    // open) and 3 (done). At 3 the title matches neither branch and the film rests there. The
    // clock is zeroed at each change, so every stage is timed from its own start.
    const std::string top = screens.top();
    if (top == TITLE)
    {
        _film_clock += dt;
        if (_tour == 1 && _film_clock >= FILM_TITLE_S)
        {
            _tour = 2;
            _film_clock = 0.0;
            _shell->open(std::string(YARD));
        }
        else if (_tour == 0 && _film_clock >= FILM_TITLE_S)
        {
            _film_clock = 0.0;
            _shell->start_play();
        }
    }
    else if (top == YARD && _tour == 2)
    {
        _film_clock += dt;
        if (_film_clock >= FILM_TITLE_S)
        {
            _tour = 3;
            _film_clock = 0.0;
            _shell->close();
        }
    }
    else if (top == RESULT && _result_age >= FILM_RESULT_S)
    {
        _film_clock = 0.0;
        if (_tour_wanted && _tour == 0)
        {
            _tour = 1;
        }
        dismiss_result(_tour_wanted);
    }
}

void Main::_step_report(double dt)
{
    _visuals_clock += dt;
    // Only frames in the last VISUALS_WINDOW seconds of each period are summed, so the averages
    // describe that window and not the whole period.
    if (_visuals_clock >= Visuals::REPORT_SECONDS - VISUALS_WINDOW)
    {
        const Visuals::Times times = Visuals::measure(viewport());
        _visuals_gpu += times.gpu;
        _visuals_cpu += times.cpu;
        ++_visuals_frames;
    }
    if (_visuals_clock < Visuals::REPORT_SECONDS)
    {
        return;
    }
    _visuals_clock = 0.0;
    const double frames = std::max(1, _visuals_frames);
    const double fps = tree() != nullptr ? tree()->frames_per_second() : 0.0;
    Log::info(Visuals::report_line(visuals_tier, _visuals_gpu / frames, _visuals_cpu / frames, fps));
    RenderStats stats;
    if (const Viewport* vp = viewport())
    {
        stats = vp->render_stats();
    }
    Log::info(format_text("RENDER draws=%lld objects=%lld prims=%lld",
                          static_cast<long long>(stats.draw_calls), static_cast<long long>(stats.objects),
                          static_cast<long long>(stats.primitives)));
    _visuals_gpu = 0.0;
    _visuals_cpu = 0.0;
    _visuals_frames = 0;
}

} // namespace razebrook

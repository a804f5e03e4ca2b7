// The game root: boot, run modes, lifecycle, the back button, the world and the HUD, and the run's states.
#include "game/main.h"

#include "ads_kit/ads_port.h"
#include "engine/app/engine_app.h"
#include "engine/audio/audio_server.h"
#include "engine/platform/json_text.h"
#include "engine/platform/log.h"
#include "engine/platform/os.h"
#include "engine/scene_3d/camera_3d.h"
#include "engine/scene_3d/directional_light_3d.h"
#include "engine/scene_3d/world_environment.h"
#include "engine/tree/scene_tree.h"
#include "engine/tree/viewport.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_layer.h"
#include "engine/ui/color_rect.h"
#include "engine/ui/label.h"
#include "game/audio.h"
#include "game/boot_guard.h"
#include "game/build_stamp.h"
#include "game/building_view.h"
#include "game/daylight.h"
#include "game/floor_probe.h"
#include "game/hud_line.h"
#include "game/operator_camera.h"
#include "game/part_frames.h"
#include "game/run_modes.h"
#include "game/shell.h"
#include "game/ui_theme.h"
#include "game/visuals.h"
#include "game/yard_lot.h"
#include "game/yard_view.h"
#include "menu_kit/sheet.h"
#include "save_slots/save_slots.h"
#include "save_slots/slot_picker.h"
#include "sim/job.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace razebrook
{

namespace
{
// Anything that is not a letter ends a word, so an apostrophe or a digit also makes the next
// letter a capital: "o'NEILL & sons" becomes "O'Neill & Sons".
std::string capitalised_words(std::string text)
{
    bool start = true;
    for (char& c : text)
    {
        // The cast is needed because a negative char passed to std::isalpha or std::toupper is
        // undefined behaviour.
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalpha(byte) != 0)
        {
            c = static_cast<char>(start ? std::toupper(byte) : std::tolower(byte));
            start = false;
        }
        else
        {
            start = true;
        }
    }
    return text;
}

// A missing key, a value that is not a string and an empty string all give the same empty result,
// which report_of then treats as no value.
std::string json_field(const nlohmann::json& d, const char* key)
{
    const auto it = d.find(key);
    return it != d.end() && it->is_string() ? it->get<std::string>() : std::string();
}
} // namespace

Main::Main() : Main(Os::user_args()) {}

// The helpers are handed a Main that is still being built. The yard and the scene nodes do not
// exist until _ensure_booted makes them, so nothing may reach for them through these references
// before that.
Main::Main(std::vector<std::string> args)
    : Node("Main"), _args(std::move(args)), _saves(*this), _thumbs(*this), _camera(*this), _feedback(*this),
      _dev(*this)
{
    visuals_tier = std::string(Visuals::DEFAULT);
}

Main::~Main() = default;

// [SECTION] Boot and lifecycle

void Main::on_ready()
{
    Log::info(format_text("STAMP %s %s", std::string(BuildStamp::HEAD).c_str(),
                          std::string(BuildStamp::VERSION).c_str()));
    // Must come before anything that reads `state` or uses _shell, since both the save and the
    // shell are set up in there. It does nothing if a call from outside has already booted the
    // game.
    _ensure_booted();
    // The career's tier first; the device's choice or "visuals=" below wins over it.
    if (Visuals::is_tier(state.visuals))
    {
        visuals_tier = state.visuals;
    }
    _apply_settings();
    const bool tool = _driven_by_a_tool();
    if (!_harnessed && !tool && !Visuals::is_reading())
    {
        screens.push(std::string(TITLE));
    }
    if (tool && RunModes::has(_args, "flight"))
    {
        _fly_from_the_start_screen();
    }
    _tour_wanted = RunModes::tour_wanted(_args);
    _first_minute = RunModes::filming(_args);
    if (_first_minute)
    {
        state = SaveState(); // a filmed run plays a fresh career that is never kept
        // _job is a copy taken at boot, so it has to be set back along with the state; otherwise
        // _reset_yard would rebuild the saved career's site.
        _job = 1;
        _reset_yard();
        screens.push(std::string(TITLE));
    }
    _shell->sync();
    // The two flags are tested first, so a harnessed or tool-driven run never asks SaveSlots for
    // the choice.
    if (!_harnessed && !tool && SaveSlots::take_choice())
    {
        press_play(); // the slot picker handed over a slot chosen to play
    }
    if (AdsPort* ads = Shell::_ads(tree()))
    {
        // pauses_on_focus_loss reads this flag, so focus lost to an ad that is up does not push
        // the pause screen.
        _ad_links.push_back(ads->ad_opened.connect([this] { _ad_up = true; }));
        _ad_links.push_back(ads->ad_closed.connect([this] { _ad_up = false; }));
        ads->set_rules({{"rewarded", false}});
    }
    _reading_uncapped = Os::is_debug_build() && Visuals::is_reading();
    _collapse_loop = _reading_uncapped;
    // Starts from the device's choice and lets each valid argument replace it, so the last valid
    // one wins. An unknown word is logged and leaves the tier as it stood.
    std::string tier = Visuals::load_choice();
    for (const std::string& wanted : RunModes::visuals_args(_args))
    {
        if (Visuals::is_tier(wanted))
        {
            tier = wanted;
        }
        else
        {
            Log::info(format_text("VISUALS '%s' is no tier (low, medium or high); the tier stays %s",
                                  wanted.c_str(), tier.c_str()));
        }
    }
    (void)apply_visuals(tier);
    FloorProbe::apply(this, viewport(), _env, _sun, _cam);
    PartFrames::boot(*this);
    if (Viewport* vp = viewport())
    {
        vp->render_settings().measure_render_time = true; // the tiers are judged by the GPU's time
    }
    _report_visuals = RunModes::reports_visuals(_args, Os::has_feature("mobile"));
}

// Safe to call repeatedly, and called at the top of entry points such as back_pressed, choose_job
// and freeze, so these work even before on_ready has run.
void Main::_ensure_booted()
{
    if (_booted)
    {
        return;
    }
    // Set before the work starts, so a call that comes back here during boot returns at once
    // instead of building everything twice.
    _booted = true;
    // Comes first because save_path asks SaveSlots for the path. The boot guard then brackets the
    // load: it is set before the save is read and cleared after, so a load that kills the process
    // leaves it uncleared.
    SaveSlots::boot();
    (void)BootGuard::guard_boot(save_path());
    _load_save();
    BootGuard::clear();
    _job = state.job;
    // Made after the load, since it takes the saved job and loadout, and before the signal
    // connections and the view's reset, which need a yard.
    yard = std::make_unique<SwingYard>(_job, 0.0, state.loadout());
    _audio = add_child(std::make_unique<GameAudio>(AudioServer::mixer(), "Audio"));
    _build_world();
    _build_hud();
    // The shell hangs under _ui, so _build_hud must have run.
    _shell = _ui->add_child(std::make_unique<Shell>(*this));
    // These connections belong to this one yard object. Later jobs go through yard->restart in
    // _reset_yard, which keeps them; putting a new SwingYard in its place would leave the feedback
    // and the win handling unconnected.
    keep(yard->struck.connect([this](int kind, int index, double speed, bool broke)
                              { _feedback.on_struck(kind, index, speed, broke); }));
    keep(yard->knocked.connect([this](int kind, int index, double speed)
                               { _feedback.on_knocked(kind, index, speed); }));
    keep(yard->clanged.connect([this](double speed) { _feedback.on_clanged(speed); }));
    keep(yard->tracks_changed.connect([this](bool lifted) { _feedback.on_tracks_changed(lifted); }));
    keep(yard->cascaded.connect([this](std::int64_t index, std::int64_t chain)
                                { _feedback.on_cascaded(index, chain); }));
    keep(yard->fell.connect([this](const FallRecord& f) { _feedback.on_fell(f); }));
    keep(yard->landed.connect([this](const FallRecord& f) { _feedback.on_landed(f); }));
    keep(yard->cleared.connect([this] { _on_cleared(); }));
    keep(yard->reported.connect([this](const std::string& event) { _on_reported(event); }));
    _view->reset(*yard);
    _view->draw(*yard, 0.0);
    _camera_home();
    _sync();
}

bool Main::_driven_by_a_tool() const { return RunModes::driven_by_a_tool(_args); }

// Answers "popped" when the press was used up inside the game and "quit" when the app should
// close. It does not quit by itself: on_notification acts on the answer and syncs the shell.
std::string Main::back_pressed()
{
    // The save comes before any branch, so progress is written whichever way the press goes.
    _ensure_booted();
    (void)_save();
    // An open slot picker takes the press ahead of the screen stack, which stays as it is.
    if (slots_open())
    {
        picker()->back();
        return "popped";
    }
    // An empty stack means play with no screen over it, and from there back leaves the app.
    if (screens.is_empty())
    {
        return "quit";
    }
    // The title quits only when it is the sole screen; with others beneath it, it is popped like
    // any other.
    if (screens.depth() == 1 && screens.top() == TITLE)
    {
        return "quit";
    }
    if (screens.top() == RESULT)
    {
        if (result_held())
        {
            dismiss_result(true); // the fade ends on the start screen
            return "popped";
        }
        // A card with no words behind it leaves for the start screen at once.
        (void)screens.pop();
        // The title takes the card's place, so the next back press finds it alone on the stack and
        // quits.
        screens.push(std::string(TITLE));
        return "popped";
    }
    (void)screens.pop();
    return "popped";
}

// Each condition rules out a pause that would be wrong or pointless: nothing booted yet, a shell
// that is already blocking, a frozen or tool-driven run, or an ad that took the focus itself.
bool Main::pauses_on_focus_loss() const
{
    return _booted && _shell != nullptr && !_shell->blocking() && !frozen && !_driven_by_a_tool() && !_ad_up;
}

void Main::_focus_lost()
{
    // Done before the pause check, so a held thumb is let go even in runs that do not pause.
    _release_thumb();
    _swallow_touch = -1; // a tap cut short by the loss sends no release
    _swallow_mouse = false;
    if (pauses_on_focus_loss())
    {
        screens.push(std::string(PAUSE));
        _shell->sync();
        // The save happens inside this expression, so the log line tells its real outcome;
        // removing the log would remove the save with it.
        Log::info(_save() ? "LIFECYCLE left, run saved" : "LIFECYCLE left, the run could not be saved");
    }
    // Outside the pause check, so the sound stops on each focus loss, whether or not the pause
    // screen came up.
    if (_audio != nullptr)
    {
        _audio->hush();
    }
}

void Main::on_notification(Notification what)
{
    switch (what)
    {
    case Notification::CRASH:
        report_crash(EngineApp::previous_crash());
        break;
    case Notification::APP_FOCUS_OUT:
        _focus_lost();
        break;
    case Notification::APP_FOCUS_IN:
        if (_booted && !_driven_by_a_tool())
        {
            Log::info("LIFECYCLE resumed");
        }
        break;
    case Notification::BACK_REQUEST:
    {
        // An open sheet that claims the back button handles the press itself; going on would make
        // one press act twice.
        if (Sheet::owns_back())
        {
            break;
        }
        const std::string answer = back_pressed();
        if (answer == "popped" && _shell != nullptr)
        {
            // back_pressed has only changed the stack, so the shell must be synced for the new top
            // screen to show.
            _shell->sync();
        }
        else if (answer == "quit" && is_inside_tree())
        {
            tree()->quit(0);
        }
        break;
    }
    default:
        break; // the close request too: every change was saved when it was made
    }
}

void Main::process(double dt)
{
    // Written before the frame runs, so a crash inside _frame is reported with the state the frame
    // began with.
    CrashHandler::set_context(_crash_context_text());
    _frame(dt);
}

// Runs on every frame through process, so it has to cope with a yard that does not exist yet. An
// empty stack is reported as the screen "game", and the state reads like "job 3, 2 swings, 1 of 8
// columns out, fallen=false, held=true".
CrashContext Main::_crash_context() const
{
    if (!yard)
    {
        return {"boot", "not yet booted"};
    }
    const std::string top = screens.top();
    const bool fallen = yard->building && yard->building->fallen;
    const int swings = yard->swing ? yard->swing->swings : 0;
    return {top.empty() ? std::string("game") : top,
            format_text("job %lld, %d swings, %d of %d columns out, fallen=%s, held=%s",
                        static_cast<long long>(yard->job), swings, yard->columns_broken(),
                        yard->count(SwingYard::COLUMN), fallen ? "true" : "false",
                        yard->held() ? "true" : "false")};
}

// The key names are a contract with report_of, which reads "screen" and "state" back from the
// crash record; rename them in both places or the report loses them.
std::string Main::_crash_context_text() const
{
    const CrashContext c = _crash_context();
    nlohmann::ordered_json d;
    d["screen"] = c.screen.value_or("");
    d["state"] = c.state.value_or("");
    return d.dump();
}

// Holds what stays fixed for the whole run. report_of reads "build" and "device" back under these
// same names.
std::string Main::crash_header()
{
    nlohmann::ordered_json d;
    d["build"] = BuildStamp::line();
    d["device"] = Os::name() + " " + Os::device_model();
    return d.dump();
}

CrashReportRecord Main::report_of(const CrashRecord& record)
{
    // The capture fills the report with this process's details, so the stack is cleared and the
    // fields below are overwritten with those of the run that crashed.
    CrashReportRecord report = CrashReport::capture("engine crash");
    report.stack.clear();
    // The run that crashed is described, not this boot: its screen and state, its build and its frames.
    const nlohmann::json context = nlohmann::json::parse(record.context, nullptr, false);
    // With exceptions off, broken or cut-short text parses to a discarded value. That is no
    // object, so `take` answers nullopt instead of throwing while a crash is being reported.
    const nlohmann::json header = nlohmann::json::parse(record.header, nullptr, false);
    const auto take = [](const nlohmann::json& d, const char* key) -> std::optional<std::string>
    {
        if (!d.is_object())
        {
            return std::nullopt;
        }
        std::string value = json_field(d, key);
        return value.empty() ? std::nullopt : std::optional<std::string>(value);
    };
    // Assigned even when `take` finds nothing, so a missing value shows as missing and not as this
    // boot's own screen or build.
    report.screen = take(context, "screen");
    report.state = take(context, "state");
    report.build = take(header, "build");
    report.device = take(header, "device");
    for (const CrashFrame& frame : record.frames)
    {
        ReportFrame out;
        // The line number is copied only along with a source file, as it means nothing without
        // one.
        if (!frame.source.empty())
        {
            out.source = frame.source;
            out.line = frame.line;
        }
        if (!frame.function.empty())
        {
            out.function = frame.function;
        }
        else if (!frame.module.empty())
        {
            // A frame with no symbol is named by module and offset, such as "libgame.so+0x1f40",
            // which can be looked up later. A frame with neither is still pushed, so the depth of
            // the stack is kept.
            out.function =
                format_text("%s+0x%llx", frame.module.c_str(), static_cast<unsigned long long>(frame.offset));
        }
        report.stack.push_back(std::move(out));
    }
    return report;
}

// Without a record there is no trace of the earlier run to describe, so the report falls back on
// the present screen and state.
void Main::report_crash(const std::optional<CrashRecord>& record)
{
    if (!record)
    {
        (void)CrashReport::write(CrashReport::capture("engine crash", _crash_context()));
        return;
    }
    (void)CrashReport::write(report_of(*record));
}

// [SECTION] Saving

std::string Main::save_path() { return SaveSlots::path(SAVE_FILE); }

void Main::_load_save() { _saves.load_save(); }

bool Main::_save() { return _saves.save(); }

std::string Main::slot_title() const
{
    return format_text("Job %lld, %lld stars", static_cast<long long>(state.job),
                       static_cast<long long>(state.total_stars()));
}

std::string Main::status_line() const
{
    return format_text("Job %lld, %s", static_cast<long long>(state.job),
                       capitalised_words(Job::describe(state.job).client).c_str());
}

void Main::open_slots() { _saves.open_slots(); }

SlotPicker* Main::picker() const { return _picker.get(); }

// A picker already queued for deletion counts as closed, although its pointer is still valid for
// the moment. A true answer also means picker() is not null, which back_pressed relies on.
bool Main::slots_open() const
{
    const SlotPicker* open = _picker.get();
    return open != nullptr && !open->is_queued_for_deletion();
}

void Main::erase_progress()
{
    _ensure_booted();
    state.erase_progress();
    (void)_save();
    // The erased state's job is copied over before the yard is rebuilt, because _reset_yard works
    // from _job and not from `state`.
    _job = state.job;
    _reset_yard();
    _shell->sync();
}

// Puts the same job's site up afresh and ends the closing beat's interlude and result. The career
// in `state` is neither changed nor saved here.
void Main::abandon_site()
{
    _ensure_booted();
    _reset_yard();
    _interlude = 0.0;
    _result.reset();
    _survey = 0.0;
    _camera_home();
    if (_audio != nullptr)
    {
        _audio->hush();
    }
    _sync();
}

// Changes _job, the site the yard stands at, and leaves state.job, the career's own position,
// alone. The two can therefore differ while another job is being played.
void Main::choose_job(std::int64_t n)
{
    _ensure_booted();
    // Checked before anything is touched, so a refused number leaves the yard, the camera and the
    // result as they were. There is no upper limit here.
    if (n < 1)
    {
        Log::error(format_text("choose_job: %lld is no job; the yard stays at job %lld.",
                               static_cast<long long>(n), static_cast<long long>(_job)));
        return;
    }
    _job = n;
    _reset_yard();
    _result.reset();
    _survey = 0.0;
    _camera_home();
    _sync();
}

void Main::restock_yard()
{
    if (_lot != nullptr && state.progress)
    {
        _lot->stock(*state.progress);
    }
}

bool Main::buy_upgrade(const std::string& id)
{
    // A refused purchase returns before the save and the buzz, so neither can happen for an
    // upgrade that was not bought.
    if (!state.buy_upgrade(id))
    {
        return false;
    }
    (void)_save();
    buzz(UPGRADE_BUZZ_MS);
    return true;
}

// [SECTION] Run states

bool Main::in_closing_beat() const { return _interlude > 0.0 || _result.has_value() || _leaving > 0.0; }

bool Main::teaching() const
{
    // Both job numbers must be 1: a later career that goes back to the first site has a higher
    // state.job and gets no lesson. The rest ends the teaching once the building falls or while
    // play is covered by a flight, an orbit, a closing beat or a screen.
    return yard && yard->job == 1 && state.job == 1 && !(yard->building && yard->building->fallen) &&
           !in_orbit() && !in_closing_beat() && !in_flight() && screens.is_empty();
}

void Main::_release_thumb() { _thumbs.release_thumb(true); }

// The shared way back to a standing site. It clears what belongs to one attempt, such as aim,
// pull, shake and ghost, but not _interlude, _result or _survey; a caller that must end those too
// does it itself, as abandon_site and freeze do.
void Main::_reset_yard()
{
    // Released while the old attempt is still in place; the aim and pull fields cleared below then
    // start from zero.
    _release_thumb();
    yard->restart(_job, 0.0, state.loadout());
    // Follows the restart, since the view is reset from the yard as it now stands.
    _view->reset(*yard);
    _hitstop = 0.0;
    _shake = 0.0;
    _scene_time = 0.0;
    _announced_playing = false;
    _aim_yaw = 0.0;
    _pull = 0.0;
    _last_thumb = glm::dvec2(0.0);
    _push = glm::dvec3(0.0);
    _push_v = glm::dvec3(0.0);
    _was_down = false;
    _orbit = -1.0;
    _dolly = 0.0;
    ghost.reset();
}

int Main::_down() const
{
    if (!yard)
    {
        return 0;
    }
    // Counts by subtraction: with 30 targets, 18 infill and 8 columns still standing, 4 are down.
    // A target of any other kind would be counted as down, so a new kind needs its own term here.
    return static_cast<int>(yard->targets.size()) - yard->standing(SwingYard::INFILL) -
           yard->standing(SwingYard::COLUMN);
}

SceneBox Main::_box() const { return BuildingView::box(yard->building->spec); }

void Main::_camera_home()
{
    const CameraPose pose = _camera.operator_pose();
    _rig.place(pose.eye, pose.focus);
    _home = true;
}

// Turns the two fade timers into the black cover's opacity. As _leaving falls from LEAVE_SECONDS
// to zero the screen darkens, and as _unfade falls from UNFADE_SECONDS to zero it clears; half the
// time left gives 0.5 either way.
void Main::_write_curtain()
{
    if (_curtain == nullptr)
    {
        return;
    }
    double alpha = 0.0;
    // Leaving wins when both timers run. Once it reaches zero the screen stays black only if
    // _unfade is already above zero, so that must be set no later than the same moment.
    if (_leaving > 0.0)
    {
        alpha = 1.0 - _leaving / LEAVE_SECONDS;
    }
    else if (_unfade > 0.0)
    {
        alpha = _unfade / UNFADE_SECONDS;
    }
    alpha = std::clamp(alpha, 0.0, 1.0);
    _curtain->set_color({0.0F, 0.0F, 0.0F, static_cast<float>(alpha)});
    // Hidden outright at zero, so a fully clear rectangle is not drawn over each frame.
    _curtain->set_visible(alpha > 0.0);
}

// Brings the camera, the HUD and the curtain in line with the present state. Methods that change
// the game outside a frame, such as choose_job and freeze, call it last so the change shows.
void Main::_sync(double dt)
{
    if (_grab >= 0 || ghost.showing() || _ghost_drawn)
    {
        _redraw_thumb(); // a vanished ghost is wiped once
    }
    _write_camera();
    _write_hud(dt);
    _write_curtain();
}

void Main::_redraw_thumb()
{
    if (_thumb != nullptr)
    {
        _thumb->queue_redraw();
    }
}

void Main::_sync_shell()
{
    if (_shell != nullptr)
    {
        _shell->sync();
    }
}

// [SECTION] Developer seam

void Main::freeze(int /*start_level*/)
{
    _ensure_booted();
    frozen = true;
    _job = 1;
    // The career is overwritten in memory, and this method makes no save of it.
    state.job = 1;
    state.job_stars.clear();
    state.progress = SaveState().progress;
    state.salvage = 0;
    state.challenge_counts.clear();
    state.intro_seen = true;
    _toast_left = 0.0;
    _reset_yard();
    // _reset_yard leaves the closing beat, the fades and the survey alone, so they are cleared by
    // hand here; a left-over timer would otherwise make in_closing_beat true and stop the bot from
    // driving.
    _interlude = 0.0;
    _result.reset();
    _leaving = 0.0;
    _unfade = 0.0;
    _unfade_hold = 0;
    _survey = 0.0;
    _dev_lens.reset();
    _run_ended = false;
    // A fixed seed restarts the shake's random sequence, so repeated frozen runs do not differ by
    // what was drawn before.
    _camera.seed_shake(MainCamera::HARNESS_SHAKE_SEED);
    _camera_home();
    if (_audio != nullptr)
    {
        _audio->hush();
    }
    // on_ready tests this flag, so a Main frozen before it is ready gets no title screen and takes
    // no slot choice.
    _harnessed = true;
    screens.clear();
    if (!_dev_screen.empty())
    {
        screens.push(_dev_screen);
    }
    _shell->sync();
    // Drawn with no time passing, so the picture matches the reset yard before the first frame
    // runs.
    _view->draw(*yard, 0.0);
    _sync();
}

void Main::dev_chrome(bool /*on*/)
{
    _ensure_booted();
    _sync();
}

// Gives the point where a driven thumb should first touch, worked out from the zone's anchors so
// that it follows any screen size. Without a zone it is the origin.
glm::dvec2 Main::bot_landing() const
{
    if (_thumb == nullptr)
    {
        return glm::dvec2(0.0);
    }
    // The zone's anchors over the canvas it is laid out on (the whole screen).
    const glm::dvec2 canvas = _ui != nullptr ? glm::dvec2(_ui->parent_area_size()) : OperatorCamera::SCREEN;
    // An edge is its anchor times the canvas size plus its offset. With the anchors 0 and 1 and no
    // offsets, as _build_hud sets them, a canvas 1080 wide gives edges at 0 and 1080 and a landing
    // x of 540.
    const double left = static_cast<double>(_thumb->anchor(Side::LEFT)) * canvas.x +
                        static_cast<double>(_thumb->offset(Side::LEFT));
    const double right = static_cast<double>(_thumb->anchor(Side::RIGHT)) * canvas.x +
                         static_cast<double>(_thumb->offset(Side::RIGHT));
    const double top = static_cast<double>(_thumb->anchor(Side::TOP)) * canvas.y +
                       static_cast<double>(_thumb->offset(Side::TOP));
    const double bottom = static_cast<double>(_thumb->anchor(Side::BOTTOM)) * canvas.y +
                          static_cast<double>(_thumb->offset(Side::BOTTOM));
    return {(left + right) / 2.0, top + THUMB_ZONE_TOP * (bottom - top) + THUMB_LANDING_DROP_PX};
}

bool Main::bot_can_drive() const
{
    return yard && !in_closing_beat() && !in_flight() && !in_orbit() && screens.is_empty();
}

Vec2 Main::bot_drag_pixels(std::string_view /*policy*/, BotMemory& /*mem*/, double /*span*/) const
{
    return Vec2{}; // the driver finds the game by this, then drives through the thumb
}

void Main::_bot_step(std::string_view policy, BotMemory& mem)
{
    // The bot sits out an orbit, except while the yard still has a thumb down, so a press begun
    // earlier goes on being driven.
    if (!yard || (in_orbit() && !yard->thumb_down))
    {
        return;
    }
    YardBot::step(policy, *yard, mem);
}

Vec2 Main::bot_touch_pixels(std::string_view policy, BotMemory& mem, Vec2 size)
{
    return _dev.bot_touch_pixels(policy, mem, size);
}

Heartbeat Main::dev_heartbeat() const { return _dev.dev_heartbeat(); }

DevStates Main::dev_states() const { return _dev.dev_states(); }

bool Main::dev_seek(std::string_view name) { return _dev.dev_seek(name); }

void Main::_step_collapse_loop(double dt) { _dev.step_collapse_loop(dt); }

// [SECTION] The world and the HUD

void Main::_build_world()
{
    auto* holder = add_child(std::make_unique<WorldEnvironment>("WorldEnvironment"));
    // Points inside the WorldEnvironment node, which the tree owns, so it is valid for as long as
    // that node lives.
    _env = &holder->environment();
    _sun = add_child(std::make_unique<DirectionalLight3D>("Sun"));
    Daylight::set_up_world(*_env, *_sun, Daylight::load_sky());
    _cam = add_child(std::make_unique<Camera3D>("Camera"));
    _cam->set_keep_width(true);
    _cam->set_fov_deg(static_cast<float>(OperatorCamera::FOV));
    _cam->set_far(static_cast<float>(CAMERA_FAR_M));
    _cam->make_current();
    _view = add_child(std::make_unique<YardView>());
    _lot = add_child(std::make_unique<YardLot>());
    _lot->set_visible(false);
}

void Main::_build_hud()
{
    auto* hud_layer = add_child(std::make_unique<CanvasLayer>("Hud", HUD_LAYER));
    _ui = hud_layer->add_child(std::make_unique<Control>("Ui"));
    _ui->set_anchors_preset(Control::Preset::FULL_RECT);
    // The full-screen parent ignores the mouse, so it does not take presses meant for play; the
    // thumb zone and the buttons handle their own.
    _ui->set_mouse_filter(Control::MouseFilter::IGNORE);

    auto hud = UiTheme::label(UiTheme::text_semi(), HUD_FONT_PX, UiTheme::WHITE, 0);
    hud->set_name("HudLine");
    hud->set_outline(HUD_OUTLINE_PX, HUD_OUTLINE);
    hud->set_autowrap(true);
    hud->set_custom_minimum_size({HUD_MIN_WIDTH_PX, 0.0F});
    hud->set_position(HUD_AT);
    hud->set_mouse_filter(Control::MouseFilter::IGNORE);
    hud->add_to_group("menu_hud");
    _hud = _ui->add_child(std::move(hud));

    _thumb = _ui->add_child(std::make_unique<ThumbZone>());
    _thumb->set_anchors(0.0F, THUMB_ZONE_ANCHOR_TOP, 1.0F, 1.0F);
    _thumb->set_offsets(0.0F, 0.0F, 0.0F, 0.0F);
    _thumb->set_mouse_filter(Control::MouseFilter::STOP);
    // The zone holds no drawing logic: _redraw_thumb queues a redraw and the painting is then done
    // by _thumbs.
    _thumb->painter = [this](DrawList& list) { _thumbs.draw_thumb(list); };
    keep(_thumb->gui_event.connect([this](InputEvent& event) { _on_thumb_input(event); }));

    const auto corner_button = [this](const char* name, const char* caption, glm::vec4 offsets)
    {
        auto button = UiTheme::button(caption);
        button->set_name(name);
        button->set_custom_minimum_size({HUD_BUTTON_MIN_PX, HUD_BUTTON_MIN_PX});
        // Left and right both anchor at 1, top and bottom at 0, so the four offsets are pixels
        // measured from the canvas's top right corner, with negative x going inwards.
        button->set_anchors(1.0F, 0.0F, 1.0F, 0.0F);
        button->set_offsets(offsets.x, offsets.y, offsets.z, offsets.w);
        button->add_to_group("menu_hud");
        return _ui->add_child(std::move(button));
    };
    _pause = corner_button("Pause", "II", PAUSE_OFFSETS);
    // The handler uses _shell, which is made only after the HUD. That works because it is looked
    // up when the button is pressed, not when the handler is connected.
    keep(_pause->pressed.connect(
        [this]
        {
            tap();
            _shell->open(std::string(PAUSE));
        }));
    _luff = corner_button("Luff", "TIP", LUFF_OFFSETS);
    _luff->set_visible(false);
    keep(_luff->pressed.connect(
        [this]
        {
            tap();
            (void)yard->cycle_luff();
        }));

    auto toast = UiTheme::label(UiTheme::text_semi(), TOAST_FONT_PX, UiTheme::AMBER, 0);
    toast->set_name("FoundToast");
    toast->set_outline(HUD_OUTLINE_PX, HUD_OUTLINE);
    toast->set_position(TOAST_AT);
    // A find's words wrap inside the canvas, below however many lines the HUD line takes.
    toast->set_autowrap(true);
    toast->set_custom_minimum_size({HudLine::TOAST_WRAP_PX, 0.0F});
    toast->set_mouse_filter(Control::MouseFilter::IGNORE);
    toast->set_visible(false);
    toast->add_to_group("menu_toast");
    _toast = _ui->add_child(std::move(toast));

    // On a layer of its own, so its drawing order is set by CURTAIN_LAYER and not by its place
    // among the HUD's controls.
    auto* curtain_layer = add_child(std::make_unique<CanvasLayer>("Curtain", CURTAIN_LAYER));
    _curtain = curtain_layer->add_child(std::make_unique<ColorRect>("Curtain", glm::vec4(0.0F)));
    _curtain->set_anchors_preset(Control::Preset::FULL_RECT);
    // Even when black the curtain lets presses through, so blocking input during a fade has to be
    // done elsewhere.
    _curtain->set_mouse_filter(Control::MouseFilter::IGNORE);
    // Starts hidden; _write_curtain shows it as soon as a fade gives it some opacity.
    _curtain->set_visible(false);
}

} // namespace razebrook

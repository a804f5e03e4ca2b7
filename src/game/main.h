// The root of the one main scene: it owns the career, the one swing yard of the app's run, the sound node,
// the 3D world, the HUD, the curtain and the shell; it boots, knows its run modes, answers the platform's
// notifications and the back button, and is the one object that screens, drivers and tools talk to.
#pragma once

#include "dev/dev_seam.h"
#include "dev/yard_bot.h"
#include "engine/platform/crash_handler.h"
#include "engine/tree/node.h"
#include "engine/tree/node_id.h"
#include "game/camera_rig.h"
#include "game/crash_report.h"
#include "game/ghost_thumb.h"
#include "game/main_camera.h"
#include "game/main_dev.h"
#include "game/main_feedback.h"
#include "game/main_save.h"
#include "game/main_thumb.h"
#include "game/result_words.h"
#include "game/root_port.h"
#include "game/scene_box.h"
#include "game/screen_stack.h"
#include "sim/save_state.h"
#include "sim/score_record.h"
#include "sim/swing_yard.h"

#include <array>
#include <glm/glm.hpp>
#include <memory>
#include <numbers>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace razebrook
{

class Button;
class Camera3D;
class ColorRect;
class Control;
class DirectionalLight3D;
class Environment;
class GameAudio;
class Label;
class Shell;
class SlotPicker;
class Tween;
class Viewport;
class YardLot;
class YardView;

class Main : public Node,
             public RootPort,
             public BotDragPixelsSeam,
             public BotCanDriveSeam,
             public BotTouchPixelsSeam,
             public DevSeekSeam,
             public DevStatesSeam,
             public DevHeartbeatSeam
{
  public:
    static constexpr std::string_view SAVE_FILE = "razebrook.save";
    static constexpr float THUMB_ZONE_ANCHOR_TOP = 0.0F;
    static constexpr double THUMB_ZONE_TOP = ThumbZone::THUMB_ZONE_TOP;
    static constexpr double THUMB_LANDING_DROP_PX = 160.0; // below the zone's share where a bot's thumb lands
    static constexpr int DEV_GUARD_STEPS = MainDev::DEV_GUARD_STEPS;
    static constexpr int LOOP_JOB = MainDev::LOOP_JOB;
    static constexpr glm::dvec3 REAR_EYE{5.5, 3.4, 12.5};
    static constexpr glm::dvec3 REAR_FOCUS{0.0, 2.2, 3.0};
    static constexpr std::string_view TITLE = "title";
    static constexpr std::string_view INTRO = "intro";
    static constexpr std::string_view RESULT = "result";
    static constexpr std::string_view PAUSE = "pause";
    static constexpr std::string_view YARD = "yard";

    // The run's clocks.
    static constexpr double FLIGHT_SECONDS = CameraRig::FLIGHT_FIRST;
    static constexpr double FLIGHT_SKIP_GUARD_S = 0.2;
    static constexpr double INTERLUDE_SECONDS = 1.4; // the closing beat after a clear
    static constexpr double FULL_HIT_SPEED = MainFeedback::FULL_HIT_SPEED;
    static constexpr double LEAVE_SECONDS = 0.22;
    static constexpr int UNFADE_HOLD_FRAMES = 3;
    static constexpr double UNFADE_SECONDS = 0.35;
    static constexpr std::array<std::string_view, 3> INTRO_LINES = {"THE FAMILY FIRM'S\nLAST CRANE.",
                                                                    "THE CITY HAS CONDEMNED\nMILL ROW.",
                                                                    "ONE CONTRACT.\nTHEN THE NEXT."};
    static constexpr double INTRO_BEAT_S = 5.0;
    static constexpr double INTRO_FADE_S = 0.7;
    static constexpr double INTRO_SKIP_GUARD_S = 0.2;
    static constexpr double FILM_TITLE_S = 3.0;
    static constexpr double FILM_RESULT_S = 6.0;
    static constexpr double VISUALS_WINDOW = 3.0;
    static constexpr double SHAKE_DECAY_PER_S = 2.5;
    // The longest frame that counts as play time: a stall is not played.
    static constexpr double PLAY_FRAME_MOST_S = 0.25;
    // The most ticks one `advance` runs: 600 s at 1/60 s.
    static constexpr int ADVANCE_MOST_TICKS = 36000;

    // The camera's follow, kick and dolly.
    static constexpr double YAW_PER_PX = 0.06 * std::numbers::pi / 180.0; // rad
    static constexpr double PULL_PER_PX = 0.004;
    static constexpr double PUSH_OMEGA = 12.0;                          // per s
    static constexpr double PUSH_KICK = 0.3 * PUSH_OMEGA * 2.718281828; // m/s: a 0.3 m peak
    static constexpr double DOLLY_MOST = 1.0;                           // m
    static constexpr double DOLLY_RATE = 0.4;                           // m/s

    // The world and the HUD.
    static constexpr double CAMERA_FAR_M = 200.0;
    static constexpr int HUD_LAYER = 1;
    static constexpr int CURTAIN_LAYER = 20; // above every other layer the game makes
    static constexpr int HUD_FONT_PX = 54;
    static constexpr int TOAST_FONT_PX = 45;
    static constexpr int HUD_OUTLINE_PX = 10;
    static constexpr glm::vec4 HUD_OUTLINE{0.0F, 0.0F, 0.0F, 0.8F};
    static constexpr float HUD_MIN_WIDTH_PX = 800.0F;
    static constexpr glm::vec2 HUD_AT{46.0F, 120.0F};
    static constexpr glm::vec2 TOAST_AT{46.0F, 330.0F};
    static constexpr float HUD_BUTTON_MIN_PX = 136.0F;
    // Offsets from the top-right anchor: left, top, right, bottom.
    static constexpr glm::vec4 PAUSE_OFFSETS{-226.0F, 250.0F, -90.0F, 386.0F};
    static constexpr glm::vec4 LUFF_OFFSETS{-226.0F, 410.0F, -90.0F, 546.0F};

    // The arguments are the user arguments of the command line (the engine's by default).
    Main();
    explicit Main(std::vector<std::string> args);
    ~Main() override;

    // [SECTION] Boot and lifecycle
    void _ensure_booted();
    // "quit" or "popped"; every press saves first.
    std::string back_pressed() override;
    [[nodiscard]] bool pauses_on_focus_loss() const;
    [[nodiscard]] CrashContext _crash_context() const;
    // The crash context as the JSON text the crash handler keeps.
    [[nodiscard]] std::string _crash_context_text() const;
    // A report of the previous run's crash from its record: its context, frames and header.
    void report_crash(const std::optional<CrashRecord>& record);
    [[nodiscard]] static CrashReportRecord report_of(const CrashRecord& record);
    // The crash handler's header: the build line and the device.
    [[nodiscard]] static std::string crash_header();
    [[nodiscard]] bool _driven_by_a_tool() const;
    [[nodiscard]] bool filming() const { return _first_minute; }
    [[nodiscard]] bool booted() const { return _booted; }
    [[nodiscard]] bool harnessed() const { return _harnessed; }
    // A frozen root that goes on as a player's run would (its clear leads to the result card); only a tool
    // that also sets `no_save` may do so.
    void release_harness() { _harnessed = false; }
    // The slot picker exists and is not being freed.
    [[nodiscard]] bool slots_open() const;

    // [SECTION] Saving
    [[nodiscard]] static std::string save_path();
    void _load_save();
    // Whether it wrote the save.
    bool _save() override;
    [[nodiscard]] std::string slot_title() const;
    [[nodiscard]] std::string status_line() const override;
    void open_slots() override;
    void erase_progress() override;
    void restock_yard() override;
    // The pause sheet's Restart and Home: the same job from its start, with the camera home and the sound
    // hushed.
    void abandon_site() override;
    // The district map's choice: the yard at job `n` (from 1); anything lower is refused and logged.
    void choose_job(std::int64_t n) override;
    bool buy_upgrade(const std::string& id) override;

    // [SECTION] Settings and feedback
    static constexpr int HAPTICS_ON_BUZZ_MS = 40;
    static constexpr int UPGRADE_BUZZ_MS = 60;
    // The career's bus levels and reduced motion, and the tier in force again.
    void _apply_settings();
    // Applies a tier without storing it; false and no change for a name that is no tier.
    bool apply_visuals(std::string_view tier, Viewport* viewport = nullptr);
    // The Graphics row: applies the tier, keeps it device-wide and in the career, and saves.
    bool choose_visuals(std::string_view tier) override;
    // The Music ("Music") and Sound ("SFX", "UI") sliders: the level 0..1 applied, not saved.
    void choose_bus_volume(std::string_view bus_name, double linear) override;
    // The master level 0..1: applied, saved and, above silence, sounded with a full-speed impact.
    void choose_volume(double linear);
    void choose_haptics(bool on) override;
    void choose_reduced_motion(bool on) override;
    // The interface click.
    void tap() override;
    // A vibration of `ms` milliseconds, when haptics are on and the device is a handheld.
    void buzz(int ms);

    // [SECTION] Run states
    [[nodiscard]] bool in_flight() const override { return _survey > 0.0; }
    [[nodiscard]] bool in_orbit() const { return _orbit >= 0.0; }
    [[nodiscard]] bool in_closing_beat() const override;
    [[nodiscard]] bool in_intro() const override { return screens.top() == INTRO; }
    [[nodiscard]] bool teaching() const;
    // The held result words; empty ones when none is held.
    [[nodiscard]] ResultWords result_info() const override { return _result.value_or(ResultWords{}); }
    [[nodiscard]] bool result_held() const { return _result.has_value(); }
    // The score of the last clear.
    [[nodiscard]] const ScoreRecord& last_score() const { return _score; }
    void press_play() override;
    void begin_flight(bool retry = false) override;
    void skip_flight();
    [[nodiscard]] std::string intro_line() const override;
    [[nodiscard]] double intro_alpha() const override;
    void advance_intro(double dt);
    void skip_intro() override;
    void finish_intro();
    void dismiss_result(bool home) override;
    // Runs the play tick `seconds` / `step` times (at least once), whatever is open and whether frozen.
    void advance(double seconds, double step = 1.0 / 60.0);
    void _show_result();
    void _fly_from_the_start_screen();
    void _reset_yard();
    void _release_thumb();
    void _on_thumb_input(InputEvent& event) { _thumbs.on_thumb_input(event); }
    void _on_cleared() { _feedback.on_cleared(); }
    [[nodiscard]] CameraShot _title_pose() const { return _camera.title_pose(); }
    [[nodiscard]] CameraPose _operator_pose() const { return _camera.operator_pose(); }
    void _ease_dolly(double dt) { _camera.ease_dolly(dt); }
    void _follow_thumb() { _camera.follow_thumb(); }
    void _push_toward(glm::dvec3 at) { _camera.push_toward(at); }
    void _step_camera(double dt) { _camera.step_camera(dt); }
    void _write_camera() { _camera.write_camera(); }
    [[nodiscard]] int _down() const;
    [[nodiscard]] SceneBox _box() const;
    // Writes the frame: the thumb zone when it changed, the camera, the HUD (its toast's clock moved on by
    // dt) and the curtain.
    void _sync(double dt = 0.0);
    // The shell's sync, when there is a shell.
    void _sync_shell();

    // [SECTION] HUD line, play controls and found toast
    // Shows or hides the HUD line, the thumb zone, the pause and tip buttons and the found toast together;
    // hiding drops a held line without a throw.
    void set_gameplay_ui_visible(bool on) override;
    // Writes the HUD line, the tip button's state and the found toast's time for a frame of dt seconds.
    void _write_hud(double dt);
    // The yard reported an event: claims it, and shows and saves what it found.
    void _on_reported(const std::string& event);
    // The found toast's place under the HUD line as it is laid out now.
    [[nodiscard]] glm::vec2 toast_place() const;

    // [SECTION] Developer seam
    void freeze(int start_level = 1);
    void dev_chrome(bool on);
    [[nodiscard]] glm::dvec2 bot_landing() const;
    [[nodiscard]] bool bot_can_drive() const override;
    [[nodiscard]] Vec2 bot_drag_pixels(std::string_view policy, BotMemory& mem, double span) const override;
    void _bot_step(std::string_view policy, BotMemory& mem);
    [[nodiscard]] Vec2 bot_touch_pixels(std::string_view policy, BotMemory& mem, Vec2 size) override;
    [[nodiscard]] Heartbeat dev_heartbeat() const override;
    [[nodiscard]] DevStates dev_states() const override;
    // Boots when needed and builds the named developer state; false when it is unknown or its recipe failed.
    bool dev_seek(std::string_view name) override;
    void _step_collapse_loop(double dt);
    // The screen a developer shot opened; every freeze opens it again.
    [[nodiscard]] const std::string& dev_screen() const { return _dev_screen; }
    [[nodiscard]] const std::optional<CameraShot>& dev_lens() const { return _dev_lens; }
    // The developer lens the camera takes instead of its own pose; none gives the camera its own back.
    void set_dev_lens(std::optional<CameraShot> lens) { _dev_lens = lens; }
    [[nodiscard]] bool collapse_loop_on() const { return _collapse_loop; }
    // The collapse loop's record; empty before its first building.
    [[nodiscard]] const std::optional<CollapseLoop>& collapse_loop() const { return _loop; }
    [[nodiscard]] std::optional<CollapseLoop>& collapse_loop() { return _loop; }
    // A policy name outside the bots' list was asked for.
    [[nodiscard]] bool bot_policy_refused() const { return _bot_policy_refused; }

    // [SECTION] Parts, for the shell, the companions and tests
    [[nodiscard]] Shell* shell() const { return _shell; }
    [[nodiscard]] SlotPicker* picker() const;
    [[nodiscard]] Control* ui() const { return _ui; }
    [[nodiscard]] Label* hud() const { return _hud; }
    [[nodiscard]] Control* thumb_zone() const { return _thumb; }
    [[nodiscard]] Button* pause_button() const { return _pause; }
    [[nodiscard]] Button* luff_button() const { return _luff; }
    [[nodiscard]] Label* toast() const { return _toast; }
    [[nodiscard]] ColorRect* curtain() const { return _curtain; }
    [[nodiscard]] YardView* view() const { return _view; }
    [[nodiscard]] YardLot* lot() const override { return _lot; }
    [[nodiscard]] Camera3D* camera() const { return _cam; }
    [[nodiscard]] DirectionalLight3D* sun() const { return _sun; }
    [[nodiscard]] Environment* environment() const { return _env; }
    [[nodiscard]] GameAudio* audio() const { return _audio; }
    [[nodiscard]] const CameraRig& rig() const { return _rig; }
    [[nodiscard]] MainThumb& thumbs() { return _thumbs; }
    [[nodiscard]] MainCamera& camera_driver() { return _camera; }
    [[nodiscard]] MainFeedback& feedback() { return _feedback; }
    [[nodiscard]] int grab() const { return _grab; }
    [[nodiscard]] double aim_yaw() const { return _aim_yaw; }
    [[nodiscard]] double pull() const { return _pull; }
    [[nodiscard]] double dolly() const { return _dolly; }
    [[nodiscard]] glm::dvec3 push() const { return _push; }
    [[nodiscard]] bool camera_home() const { return _home; }
    [[nodiscard]] double orbit_side() const { return _orbit_side; }
    [[nodiscard]] double intro_clock() const { return _intro; }
    [[nodiscard]] double flight_left() const { return _survey; }
    // The result card's words for a played job's score (the feedback's).
    [[nodiscard]] ResultWords _result_words(std::int64_t played, const ScoreRecord& score) const
    {
        return _feedback.result_words(played, score);
    }
    // The claims of the latest clear (finds, earned tops, challenges): the result's news reads the first.
    [[nodiscard]] const std::vector<SaveState::Row>& claimed() const { return _claimed; }
    [[nodiscard]] std::vector<SaveState::Row>& claimed() { return _claimed; }
    [[nodiscard]] double hitstop() const { return _hitstop; }
    [[nodiscard]] double shake() const { return _shake; }
    [[nodiscard]] double interlude() const { return _interlude; }
    [[nodiscard]] double toast_left() const { return _toast_left; }

    // [SECTION] Fields shared with the companions (the yard, the career, the stack, the tier in force and the
    // title's motion are the root port's)
    int saves_written = 0;
    int ad_breaks = 0;
    bool frozen = false;
    bool bot_quiet = false;
    // No save is written at all, in any folder: a tool that plays the career as a player would.
    bool no_save = false;
    GhostThumb ghost;

  protected:
    void on_ready() override;
    void process(double dt) override;
    void on_notification(Notification what) override;
    void input_hook(InputEvent& event) override;
    void unhandled_input(InputEvent& event) override;

  private:
    friend class MainCamera;
    friend class MainFeedback;
    friend class MainSave;
    friend class MainThumb;

    // One tick of play: the yard, the camera, the sound and the frame.
    void _play_tick(double dt);
    // A frame under one of the screens that keep the scene alive.
    void _scene_tick(double dt);
    void _step_unfade(double dt);
    void _step_interlude(double dt);
    void _finish_leaving();
    void _step_film(double dt);
    void _step_report(double dt);
    void _redraw_thumb();
    friend class MainDev;
    friend class PartFrames;

    void _build_world();
    void _build_hud();
    void _write_curtain();
    // The per-frame step.
    void _frame(double dt);
    void _focus_lost();
    void _camera_home();

    std::vector<std::string> _args;
    MainSave _saves;
    MainThumb _thumbs;
    MainCamera _camera;
    MainFeedback _feedback;
    MainDev _dev;

    GameAudio* _audio = nullptr;
    Shell* _shell = nullptr;
    CameraRig _rig;
    Environment* _env = nullptr;
    DirectionalLight3D* _sun = nullptr;
    Camera3D* _cam = nullptr;
    YardView* _view = nullptr;
    YardLot* _lot = nullptr;
    Control* _ui = nullptr;
    Label* _hud = nullptr;
    ThumbZone* _thumb = nullptr;
    Button* _pause = nullptr;
    Button* _luff = nullptr;
    Label* _toast = nullptr;
    ColorRect* _curtain = nullptr;
    NodeHandle<SlotPicker> _picker; // the open slot picker; empty once it is freed

    std::int64_t _job = 1;
    ScoreRecord _score;                   // the last clear's score
    std::vector<SaveState::Row> _claimed; // finds, feats and challenges claimed at the last clear
    bool _run_ended = false;
    bool _ad_up = false;
    bool _booted = false;
    bool _harnessed = false;
    bool _first_minute = false;
    bool _tour_wanted = false;
    bool _collapse_loop = false;
    std::optional<CollapseLoop> _loop;
    bool _reading_uncapped = false;
    bool _report_visuals = false;
    bool _bot_policy_refused = false;
    std::string _dev_screen;
    std::optional<ResultWords> _result; // the result words, held from the clear until the fade ends

    // Run clocks.
    double _survey = 0.0;
    double _flight_len = FLIGHT_SECONDS;
    CameraShot _flight_from;
    double _interlude = 0.0;
    double _result_age = 0.0;
    double _leaving = 0.0;
    bool _leave_home = false;
    double _intro = 0.0;
    double _film_clock = 0.0;
    int _tour = 0;
    double _visuals_clock = 0.0;
    double _visuals_gpu = 0.0;
    double _visuals_cpu = 0.0;
    int _visuals_frames = 0;
    double _unfade = 0.0;
    int _unfade_hold = 0;
    double _hitstop = 0.0;
    double _shake = 0.0;
    double _scene_time = 0.0;
    double _toast_left = 0.0;
    bool _announced_playing = false;
    // Camera state, reset with the yard.
    double _aim_yaw = 0.0;
    double _pull = 0.0;
    glm::dvec2 _last_thumb{0.0};
    bool _was_down = false;
    glm::dvec3 _push{0.0};
    glm::dvec3 _push_v{0.0};
    double _orbit = -1.0;
    double _orbit_side = -1.0;
    bool _home = true;
    double _dolly = 0.0;
    std::optional<CameraShot> _dev_lens;
    // The thumb.
    int _grab = -1;
    glm::dvec2 _grab_at{0.0};
    glm::dvec2 _grab_now{0.0};
    bool _ghost_drawn = false;
    // The rest of a tap that landed the flight, kept from every control: its finger and its mouse twin.
    int _swallow_touch = -1;
    bool _swallow_mouse = false;

    std::vector<Connection> _ad_links;
    std::array<std::shared_ptr<Tween>, 2> _fades; // the play controls' fades in: the HUD line's, the thumb's
};

} // namespace razebrook

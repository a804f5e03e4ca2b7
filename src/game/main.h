// The root of the one main scene: it owns the career, the one swing yard of the app's run, the sound node,
// the 3D world, the HUD, the curtain and the shell; it boots, knows its run modes, answers the platform's
// notifications and the back button, and is the one object that screens, drivers and tools talk to.
#pragma once

#include "dev/yard_bot.h"
#include "engine/platform/crash_handler.h"
#include "engine/tree/node.h"
#include "engine/tree/node_id.h"
#include "game/camera_rig.h"
#include "game/crash_report.h"
#include "game/main_feedback.h"
#include "game/main_save.h"
#include "game/result_words.h"
#include "game/scene_box.h"
#include "game/screen_stack.h"
#include "sim/save_state.h"
#include "sim/score_record.h"
#include "sim/swing_yard.h"

#include <glm/glm.hpp>
#include <memory>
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
class SlotPicker;
class StandInShell;
class Tween;
class Viewport;
class YardLot;
class YardView;

class Main : public Node
{
  public:
    static constexpr std::string_view SAVE_FILE = "razebrook.save";
    static constexpr float THUMB_ZONE_ANCHOR_TOP = 0.0F;
    static constexpr double THUMB_ZONE_TOP = 0.45;
    static constexpr double THUMB_LANDING_DROP_PX = 160.0; // below the zone's share where a bot's thumb lands
    static constexpr int DEV_GUARD_STEPS = 1200;
    static constexpr int LOOP_JOB = 35;
    static constexpr glm::dvec3 REAR_EYE{5.5, 3.4, 12.5};
    static constexpr glm::dvec3 REAR_FOCUS{0.0, 2.2, 3.0};
    static constexpr std::string_view TITLE = "title";
    static constexpr std::string_view INTRO = "intro";
    static constexpr std::string_view RESULT = "result";
    static constexpr std::string_view PAUSE = "pause";
    static constexpr double INTERLUDE_SECONDS = 1.4; // the closing beat after a clear
    static constexpr double FULL_HIT_SPEED = MainFeedback::FULL_HIT_SPEED;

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
    std::string back_pressed();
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
    // The slot picker exists and is not being freed.
    [[nodiscard]] bool slots_open() const;

    // [SECTION] Saving
    [[nodiscard]] static std::string save_path();
    void _load_save();
    // Whether it wrote the save.
    bool _save();
    [[nodiscard]] std::string slot_title() const;
    [[nodiscard]] std::string status_line() const;
    void open_slots();
    void erase_progress();
    void restock_yard();
    // The pause sheet's Restart and Home: the same job from its start, with the camera home and the sound
    // hushed.
    void abandon_site();
    // The district map's choice: the yard at job `n` (from 1); anything lower is refused and logged.
    void choose_job(std::int64_t n);
    bool buy_upgrade(const std::string& id);

    // [SECTION] Settings and feedback
    static constexpr int HAPTICS_ON_BUZZ_MS = 40;
    static constexpr int UPGRADE_BUZZ_MS = 60;
    // The career's bus levels and reduced motion, and the tier in force again.
    void _apply_settings();
    // Applies a tier without storing it; false and no change for a name that is no tier.
    bool apply_visuals(std::string_view tier, Viewport* viewport = nullptr);
    // The Graphics row: applies the tier, keeps it device-wide and in the career, and saves.
    bool choose_visuals(std::string_view tier);
    // The Music ("Music") and Sound ("SFX", "UI") sliders: the level 0..1 applied, not saved.
    void choose_bus_volume(std::string_view bus_name, double linear);
    // The master level 0..1: applied, saved and, above silence, sounded with a full-speed impact.
    void choose_volume(double linear);
    void choose_haptics(bool on);
    void choose_reduced_motion(bool on);
    // The interface click.
    void tap();
    // A vibration of `ms` milliseconds, when haptics are on and the device is a handheld.
    void buzz(int ms);

    // [SECTION] Run states
    [[nodiscard]] bool in_flight() const { return _survey > 0.0; }
    [[nodiscard]] bool in_orbit() const { return _orbit >= 0.0; }
    [[nodiscard]] bool in_closing_beat() const;
    [[nodiscard]] bool in_intro() const { return screens.top() == INTRO; }
    [[nodiscard]] bool teaching() const;
    void _reset_yard();
    void _release_thumb();
    [[nodiscard]] int _down() const;
    [[nodiscard]] SceneBox _box() const;
    void _sync();
    // The shell's sync, when there is a shell.
    void _sync_shell();

    // [SECTION] HUD line, play controls and found toast
    // Shows or hides the HUD line, the thumb zone, the pause and tip buttons and the found toast together;
    // hiding drops a held line without a throw.
    void set_gameplay_ui_visible(bool on);
    // Writes the HUD line, the tip button's state and the found toast's time for a frame of dt seconds.
    void _write_hud(double dt);
    // The yard reported an event: claims it, and shows and saves what it found.
    void _on_reported(const std::string& event);
    // The found toast's place under the HUD line as it is laid out now.
    [[nodiscard]] glm::vec2 toast_place() const;
    // The camera's kick toward a world point.
    void _push_toward(glm::dvec3 at);

    // [SECTION] Developer seam
    void freeze(int start_level = 1);
    void dev_chrome(bool on);
    [[nodiscard]] glm::dvec2 bot_landing() const;
    [[nodiscard]] bool bot_can_drive() const;
    [[nodiscard]] glm::dvec2 bot_drag_pixels(std::string_view policy, BotMemory& mem, double span) const;
    void _bot_step(std::string_view policy, BotMemory& mem);

    // [SECTION] Parts, for the shell, the companions and tests
    [[nodiscard]] StandInShell* shell() const { return _shell; }
    [[nodiscard]] SlotPicker* picker() const;
    [[nodiscard]] Control* ui() const { return _ui; }
    [[nodiscard]] Label* hud() const { return _hud; }
    [[nodiscard]] Control* thumb_zone() const { return _thumb; }
    [[nodiscard]] Button* pause_button() const { return _pause; }
    [[nodiscard]] Button* luff_button() const { return _luff; }
    [[nodiscard]] Label* toast() const { return _toast; }
    [[nodiscard]] ColorRect* curtain() const { return _curtain; }
    [[nodiscard]] YardView* view() const { return _view; }
    [[nodiscard]] YardLot* lot() const { return _lot; }
    [[nodiscard]] Camera3D* camera() const { return _cam; }
    [[nodiscard]] DirectionalLight3D* sun() const { return _sun; }
    [[nodiscard]] Environment* environment() const { return _env; }
    [[nodiscard]] GameAudio* audio() const { return _audio; }
    [[nodiscard]] const CameraRig& rig() const { return _rig; }
    [[nodiscard]] MainFeedback& feedback() { return _feedback; }
    [[nodiscard]] const std::optional<ResultWords>& result_info() const { return _result; }
    [[nodiscard]] const ScoreRecord& score() const { return _score; }
    // The claims of the latest clear (finds, earned tops, challenges): the result's news reads the first.
    [[nodiscard]] const std::vector<SaveState::Row>& claimed() const { return _claimed; }
    [[nodiscard]] std::vector<SaveState::Row>& claimed() { return _claimed; }
    [[nodiscard]] double hitstop() const { return _hitstop; }
    [[nodiscard]] double shake() const { return _shake; }
    [[nodiscard]] double interlude() const { return _interlude; }
    [[nodiscard]] int orbit_side() const { return _orbit_side; }
    [[nodiscard]] double toast_left() const { return _toast_left; }

    // [SECTION] Fields shared with the companions
    std::unique_ptr<SwingYard> yard;
    SaveState state;
    ScreenStack screens;
    int saves_written = 0;
    int ad_breaks = 0;
    std::string visuals_tier;
    double title_motion = 1.0;
    bool frozen = false;
    bool bot_quiet = false;

  protected:
    void on_ready() override;
    void process(double dt) override;
    void on_notification(Notification what) override;

  private:
    friend class MainSave;
    friend class MainFeedback;

    void _build_world();
    void _build_hud();
    void _write_camera();
    void _write_curtain();
    void _focus_lost();
    void _camera_home();

    std::vector<std::string> _args;
    MainSave _saves;
    MainFeedback _feedback;

    GameAudio* _audio = nullptr;
    StandInShell* _shell = nullptr;
    CameraRig _rig;
    Environment* _env = nullptr;
    DirectionalLight3D* _sun = nullptr;
    Camera3D* _cam = nullptr;
    YardView* _view = nullptr;
    YardLot* _lot = nullptr;
    Control* _ui = nullptr;
    Label* _hud = nullptr;
    Control* _thumb = nullptr;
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
    bool _reading_uncapped = false;
    bool _report_visuals = false;
    std::string _dev_screen;
    std::optional<ResultWords> _result; // the result words, held from the clear until the fade ends

    // Run clocks.
    double _survey = 0.0;
    double _interlude = 0.0;
    double _leaving = 0.0;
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
    double _push = 0.0;
    double _push_v = 0.0;
    double _orbit = -1.0;
    int _orbit_side = -1;
    bool _home = true;
    double _dolly = 0.0;
    bool _dev_lens = false;

    std::vector<Connection> _ad_links;
    std::vector<std::shared_ptr<Tween>> _fades; // the play controls' fades in
};

} // namespace razebrook

// The social clip runner: plays the game for a short portrait film from a developer state, or from a
// bot-played job started so that the building falls a chosen number of seconds in, under the phone lens and
// optionally a developer lens. It writes no file: the film is the window's picture. The root stays frozen
// and every frame of film is one bot step and one 1/60 s tick.
#pragma once

#include "dev/yard_bot.h"
#include "engine/tree/node.h"
#include "game/camera_rig.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace razebrook
{

class Main;

// What the arguments ask for; what is not given keeps its default.
struct ClipSettings
{
    int frames = 600;
    std::string state = "swing";
    std::string bot;      // empty: no bot
    std::string lens;     // "street", "facade", "ball"; anything else keeps the game's camera
    double lead = 0.0;    // s before the fall the film starts; 0 seeks the state instead
    std::int64_t job = 0; // the lead-in's job; 0 leaves job 1 as the freeze does
    bool music = true;    // false mutes the "Music" bus every frame
    double fill = 0.62;   // street lens: share of the frame's height the building fills
    double eye_h = 1.6;   // street lens: eye height above the building's base, m
    double side = 4.0;    // street lens: eye offset along +x from the building's centre, m
    bool hud = false;     // keep the HUD and toasts visible

    bool operator==(const ClipSettings&) const = default;
};

struct ClipSettingsRead
{
    bool ok = false;
    ClipSettings settings;
    std::string refusal; // the line for the error output; empty when ok
};

class SocialClip : public Node
{
  public:
    static constexpr double HALF_TAN_V = 0.5543 * 1920.0 / 1080.0;
    static constexpr double TICK_S = 1.0 / 60.0;
    static constexpr double TICKS_PER_S = 60.0;
    static constexpr int MOST_LEAD_STEPS = 20000;
    static constexpr std::string_view HIGH_TIER = "high";
    static constexpr std::string_view MUSIC_BUS = "Music";
    // The developer lenses' offsets, m.
    static constexpr glm::dvec3 FACADE_EYE{3.0, 0.6, 8.5};
    static constexpr glm::dvec3 FACADE_FOCUS{-0.5, 0.0, 0.0};
    static constexpr double FACADE_AT_SHARE = 0.4;
    static constexpr glm::dvec3 BALL_EYE{0.7, 0.6, 2.4};
    static constexpr glm::dvec3 BALL_FOCUS{-0.2, 0.3, -4.0};

    // Exit codes.
    static constexpr int DONE = 0;
    static constexpr int FAILED = 1;

    // Each argument against the forms in their order; the first that fits decides, a later one of the same
    // form replaces an earlier. Arguments of no form are left to the game. A fill or frame count of 0 or
    // less, or a number that does not read, is refused.
    [[nodiscard]] static ClipSettingsRead read(const std::vector<std::string>& args);
    // The phone lens's vertical field, degrees (about 89.16).
    [[nodiscard]] static double phone_fov_deg();

    SocialClip(Main& root, ClipSettings settings);

    // The start-up: freeze, tier, chrome, phone lens, then the lead-in or the seek. The exit code to end
    // with now, or none to play the film.
    [[nodiscard]] std::optional<int> start();
    // One frame of film; true once the last frame has played.
    bool frame();

    [[nodiscard]] int frames_played() const { return _count; }
    [[nodiscard]] const ClipSettings& settings() const { return _settings; }
    // The steps of the lead-in run before the fall and where the film started; -1 without a lead-in.
    [[nodiscard]] int fall_step() const { return _fall_step; }
    [[nodiscard]] int film_start_step() const { return _start_step; }
    // The lens set this frame; none under the game's own camera.
    [[nodiscard]] std::optional<CameraShot> lens_now() const;

  protected:
    void process(double dt) override;

  private:
    void _fresh_job();
    void _step();
    // The steps of the lead-in's first pass until the fall; none when it never fell.
    [[nodiscard]] std::optional<int> _steps_to_fall();
    void _hide_hud();
    void _phone_lens();
    void _set_lens();

    Main& m;
    ClipSettings _settings;
    BotMemory _mem;
    std::optional<CameraShot> _street;
    int _count = 0;
    int _fall_step = -1;
    int _start_step = -1;
    bool _started = false;
    bool _fall_told = false;
};

} // namespace razebrook

/*
 * Plays a stretch of the game at a fixed tick for filming, with an optional bot at the controls
 * and a chosen camera. Arguments are first read into settings; the node then does its setup in its
 * first process call and advances one tick per call until the frame count is reached, when it
 * quits the tree. Setup either seeks to a named state or, when a lead is given, rehearses the job
 * to find the step at which the building falls, then replays it to shortly before that. The lens
 * and the hidden HUD are applied again on each frame.
 */
#include "game/social_clip.h"

#include "dev/probe_text.h"
#include "engine/audio/audio_server.h"
#include "engine/platform/log.h"
#include "engine/scene_3d/camera_3d.h"
#include "engine/tree/scene_tree.h"
#include "engine/ui/canvas_item.h"
#include "engine/ui/canvas_layer.h"
#include "game/main.h"
#include "game/yard_view.h"
#include "sim/save_state.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace razebrook
{
// Reads the arguments in order; a later one overrides an earlier one of the same form, and unknown
// ones are ignored. The first bad value ends the reading with a refusal line and ok still false,
// so the settings count only when ok is true.
ClipSettingsRead SocialClip::read(const std::vector<std::string>& args)
{
    ClipSettingsRead r;
    ClipSettings& s = r.settings;
    const auto refuse = [&r](std::string line)
    {
        r.refusal = std::move(line);
        return r;
    };
    for (const std::string& whole : args)
    {
        const std::string_view arg = whole;
        const auto value_of = [&arg](std::string_view form) { return arg.substr(form.size()); };
        const auto is = [&arg](std::string_view form) { return arg.starts_with(form); };
        if (is("job="))
        {
            // Beyond the career's last job no yard is set up.
            const auto job = ProbeText::whole(value_of("job="));
            // Zero and negative numbers within the range are accepted, but _fresh_job acts only on
            // a job above 0, so they leave the game's current job in place.
            if (!job || *job < -SaveState::JOB_MAX || *job > SaveState::JOB_MAX)
            {
                return refuse("social_clip: '" + whole + "' needs a whole job number up to " +
                              std::to_string(SaveState::JOB_MAX));
            }
            s.job = *job;
        }
        else if (arg == "music=0")
        {
            s.music = false;
        }
        else if (is("fill=") || is("eye_h=") || is("side=") || is("lead="))
        {
            // The form keeps its equals sign, so "fill=0.8" splits into "fill=" and "0.8", and the
            // comparisons below must include the sign too.
            const std::string_view form = arg.substr(0, arg.find('=') + 1);
            const auto value = ProbeText::real(value_of(form));
            if (!value)
            {
                return refuse("social_clip: '" + whole + "' needs a number");
            }
            if (form == "fill=")
            {
                // start divides by fill to place the street camera: zero has no distance, and a
                // negative share would put the eye behind the building's face.
                if (*value <= 0.0)
                {
                    return refuse("social_clip: fill must be above 0");
                }
                s.fill = *value;
            }
            else if (form == "eye_h=")
            {
                s.eye_h = *value;
            }
            else if (form == "side=")
            {
                s.side = *value;
            }
            else
            {
                s.lead = *value;
            }
        }
        else if (is("state="))
        {
            s.state = std::string(value_of("state="));
        }
        else if (is("frames="))
        {
            const std::string_view text = value_of("frames=");
            // Read as a real number first so that each mistake gets its own message: "abc" needs a
            // number, "0.5" must be above 0, and "2.5" needs a whole number.
            const auto value = ProbeText::real(text);
            if (!value)
            {
                return refuse("social_clip: '" + whole + "' needs a number");
            }
            if (*value < 1.0)
            {
                return refuse("social_clip: frames must be above 0");
            }
            const auto frames = ProbeText::whole(text);
            // The upper bound keeps the cast to int below from overflowing.
            if (!frames || *frames < 1 || *frames > std::numeric_limits<int>::max())
            {
                return refuse("social_clip: '" + whole + "' needs a whole number of frames");
            }
            s.frames = static_cast<int>(*frames);
        }
        else if (is("bot="))
        {
            s.bot = std::string(value_of("bot="));
        }
        else if (is("lens="))
        {
            s.lens = std::string(value_of("lens="));
        }
        else if (arg == "hud=1")
        {
            s.hud = true;
        }
    }
    // Checked after the loop, so only the last bot given is judged. An empty name passes and means
    // that no bot plays.
    if (!s.bot.empty() && std::find(YardBot::ALL.begin(), YardBot::ALL.end(), s.bot) == YardBot::ALL.end())
    {
        return refuse("social_clip: bot '" + s.bot + "' is no policy");
    }
    r.ok = true;
    return r;
}

// HALF_TAN_V is the tangent of half the view's angle, so the arctangent is doubled and turned into
// degrees: a tangent of 1 would give 90.
double SocialClip::phone_fov_deg() { return 2.0 * std::atan(HALF_TAN_V) * 180.0 / std::numbers::pi; }

SocialClip::SocialClip(Main& root, ClipSettings settings)
    : Node("SocialClip"), m(root), _settings(std::move(settings))
{
}

// One call makes one frame, whatever time has really passed. Setup and the first frame share a
// call, so a film of 300 frames takes 300 calls. If setup fails, its exit code is used and no
// frame is made in that call.
void SocialClip::process(double /*dt*/)
{
    if (!_started)
    {
        _started = true;
        if (const std::optional<int> code = start())
        {
            tree()->quit(*code);
            return;
        }
    }
    if (frame())
    {
        tree()->quit(DONE);
    }
}

// Returns an exit code if the film can't be made, and nullopt when it is ready to run.
std::optional<int> SocialClip::start()
{
    m.freeze();
    m.apply_visuals(HIGH_TIER);
    m.dev_chrome(false);
    _phone_lens();
    if (_settings.lead > 0.0)
    {
        // The rehearsal plays the whole job up to the fall, and the replay below then repeats its
        // first steps. Both begin with _fresh_job and use the same fixed tick and bot, which is
        // what lets the step found here serve the second run.
        const std::optional<int> fall = _steps_to_fall();
        if (!fall)
        {
            Log::error("social_clip: the bot never brought the building down");
            return FAILED;
        }
        _fall_step = *fall;
        const int lead_ticks = static_cast<int>(std::trunc(_settings.lead * TICKS_PER_S));
        // The lead is cut to the steps there are. With the fall at step 500, a lead of 120 ticks
        // starts the film at 380, and one of 600 ticks starts it at 0.
        _start_step = std::max(0, _fall_step - std::min(lead_ticks, _fall_step));
        _fresh_job();
        for (int steps = 0; steps < _start_step; ++steps)
        {
            _step();
        }
        Log::info(format_text("social_clip: the building falls %.2f s into the film (step %d)",
                              static_cast<double>(_fall_step - _start_step) / TICKS_PER_S, _fall_step));
    }
    else
    {
        if (!m.dev_seek(_settings.state))
        {
            Log::error("social_clip: '" + _settings.state + "' refused");
            return FAILED;
        }
        m.frozen = true; // the film moves only by its own ticks
    }
    m.ghost.turn_done = true;
    _hide_hud();
    if (_settings.lens == "street" && m.yard)
    {
        const SceneBox box = m._box();
        // At distance d the view is d * 2 * HALF_TAN_V high, so this is the distance at which the
        // building takes up the share fill of it. A height of 12, a fill of 0.6 and a tangent of
        // 0.5 give 20: the view is 20 high there, and 12 is 0.6 of it.
        const double distance = box.size.y / (_settings.fill * 2.0 * HALF_TAN_V);
        const glm::dvec3 centre = box.center();
        const double base = box.position.y;
        const double face = box.end().z;
        // Worked out once, before filming, so the street camera stays put while the building comes
        // down; the facade and ball lenses are worked out again on each frame. The distance is
        // measured from the front face, not the centre.
        _street = CameraShot{{centre.x + _settings.side, base + _settings.eye_h, face + distance},
                             {centre.x, base + box.size.y / 2.0, face}};
    }
    _set_lens();
    return std::nullopt;
}

// Makes one frame and returns true once the requested number is reached. The tick comes before the
// lens, so a camera that follows the ball is placed from where the ball is after the step.
bool SocialClip::frame()
{
    ++_count;
    _hide_hud();
    m.ghost.turn_done = true;
    // Looked at before this frame's tick, so it reports a fall from an earlier step, and the flag
    // keeps it to one line.
    if (!_fall_told && m.yard && m.yard->building && m.yard->building->fallen)
    {
        _fall_told = true;
        Log::info(
            format_text("social_clip: the building fell at %.2f s", static_cast<double>(_count) / 60.0));
    }
    if (!_settings.music)
    {
        const int bus = AudioServer::mixer()->bus_index(std::string(MUSIC_BUS));
        if (bus >= 0)
        {
            AudioServer::mixer()->set_bus_mute(bus, true);
        }
    }
    _step();
    _phone_lens();
    _set_lens();
    return _count >= _settings.frames;
}

std::optional<CameraShot> SocialClip::lens_now() const { return m.dev_lens(); }

// Puts the run back to its start. The bot's memory is cleared as well: it is handed to the bot at
// each step, so leftovers from the rehearsal could make the replay play differently.
void SocialClip::_fresh_job()
{
    m.freeze();
    if (_settings.job > 0)
    {
        m.state.job = _settings.job;
        m.choose_job(_settings.job);
    }
    _mem = BotMemory{};
}

// The bot acts before the game advances, so its input counts in the same tick. Rehearsal, replay
// and film all go through here, which keeps their steps alike.
void SocialClip::_step()
{
    if (!_settings.bot.empty())
    {
        m._bot_step(_settings.bot, _mem);
    }
    m.advance(TICK_S);
}

// Returns how many steps were taken, the one that brought the building down included, so the count
// starts at 1. MOST_LEAD_STEPS bounds the search; nullopt means it ran out. The boot comes first
// because the loop reads the yard directly.
std::optional<int> SocialClip::_steps_to_fall()
{
    m._ensure_booted();
    _fresh_job();
    for (int steps = 1; steps <= MOST_LEAD_STEPS; ++steps)
    {
        _step();
        if (m.yard->building->fallen)
        {
            return steps;
        }
    }
    return std::nullopt;
}

// Called on each frame, so a HUD or toast node that joins its group or is shown again during the
// film is hidden too. Items and layers are tried in turn, as each has its own visibility.
void SocialClip::_hide_hud()
{
    if (_settings.hud || m.tree() == nullptr)
    {
        return;
    }
    for (const std::string_view group : {std::string_view("menu_hud"), std::string_view("menu_toast")})
    {
        for (Node* node : m.tree()->nodes_in_group(group))
        {
            if (auto* item = dynamic_cast<CanvasItem*>(node))
            {
                item->set_visible(false);
            }
            else if (auto* layer = dynamic_cast<CanvasLayer*>(node))
            {
                layer->set_visible(false);
            }
        }
    }
}

// Uses the same HALF_TAN_V as the street distance, so the share asked for with fill holds only
// while this angle is on the camera.
void SocialClip::_phone_lens()
{
    if (Camera3D* cam = m.camera())
    {
        cam->set_keep_width(false);
        cam->set_fov_deg(static_cast<float>(phone_fov_deg()));
    }
}

// Picks the camera by the lens name. An unknown name, or facade or ball without a yard, returns
// early and sets no lens; otherwise the camera is written at once, so the new shot applies to this
// frame.
void SocialClip::_set_lens()
{
    const std::string& lens = _settings.lens;
    if (lens == "street")
    {
        m.set_dev_lens(_street);
    }
    else if (lens == "facade" && m.yard)
    {
        const SceneBox box = m._box();
        const glm::dvec3 centre = box.center();
        // The height aimed at is a share of the building's current box, measured from its base: a
        // share of 0.5 on a box 20 high would aim 10 above it.
        const double at = box.position.y + FACADE_AT_SHARE * box.size.y;
        const double face = box.end().z;
        m.set_dev_lens(CameraShot{{centre.x + FACADE_EYE.x, at + FACADE_EYE.y, face + FACADE_EYE.z},
                                  {centre.x + FACADE_FOCUS.x, at, face}});
    }
    else if (lens == "ball" && m.yard)
    {
        const glm::dvec3 ball = YardView::ball_world(*m.yard);
        m.set_dev_lens(CameraShot{ball + BALL_EYE, ball + BALL_FOCUS});
    }
    else
    {
        return;
    }
    m._write_camera();
}

} // namespace razebrook

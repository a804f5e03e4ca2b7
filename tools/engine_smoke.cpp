// engine_smoke: runs a tiny scene through the whole engine loop and checks that frames, physics steps,
// injected touches and draw counts came out as they should. Engine options as usual, for example
//   engine_smoke --headless --fixed-step --quit-after=120
// Exits 0 when everything added up, 1 with a line saying what did not.
#include "engine/app/engine_app.h"
#include "engine/app/renderer.h"
#include "engine/platform/log.h"
#include "engine/scene_3d/camera_3d.h"
#include "engine/scene_3d/mesh_instance_3d.h"
#include "engine/tree/scene_tree.h"
#include "engine/ui/canvas_layer.h"
#include "engine/ui/control.h"

#include <cmath>

namespace razebrook
{
namespace
{

// smoke_main keeps one Tally on its stack, and SmokeScene writes into it through a raw pointer
// while EngineApp::run_main drives the tree. on_ready builds the crates, the touch zone, the tween
// and the timer once; process then turns the ring, injects touches and samples the draw count
// frame by frame. The numbers are judged after run_main has returned, in an else-if chain, so a
// run reports the first mismatch and no later one.
struct Tally
{
    std::int64_t frames = 0;
    std::int64_t physics = 0;
    std::int64_t touches = 0;
    std::int64_t timers = 0;
    // Overwritten in each process call, so it holds the latest reading and not a sum.
    std::int64_t draws = 0;
    double tweened = 0.0;
    bool exited = false;
};

class Crate : public MeshInstance3D
{
  public:
    Crate() : MeshInstance3D("Crate", Mesh::box()) {}
};

class SmokeScene : public Node
{
  public:
    static constexpr int CRATES = 8;
    // process injects on frames 1, 31, 61 and so on; smoke_main derives the expected number of
    // touches from the same constant.
    static constexpr int TOUCH_EVERY_FRAMES = 30;

    explicit SmokeScene(Tally* tally) : Node("Smoke"), _tally(tally) {}

  protected:
    void on_ready() override
    {
        auto* cam = add_child(std::make_unique<Camera3D>("Camera"));
        cam->set_position({0, 4, 12});
        cam->look_at({0, 0, 0});
        cam->make_current();
        _ring = NodeHandle<Node3D>(add_child(std::make_unique<Node3D>("Ring")));
        for (int i = 0; i < CRATES; ++i)
        {
            // Eight crates stand 45 degrees apart on a circle of radius 3: i = 2 gives a quarter
            // turn and a position of about (0, 0, 3).
            const float a = static_cast<float>(i) * 6.2831853F / CRATES;
            _ring->add_child(std::make_unique<Crate>())
                ->set_position({3.0F * std::cos(a), 0, 3.0F * std::sin(a)});
        }
        auto* layer = add_child(std::make_unique<CanvasLayer>("Hud", 1));
        auto* zone = layer->add_child(std::make_unique<Control>("ThumbZone"));
        // The zone spans the whole base size, so the point process touches, at half the width and
        // 70% of the height, falls inside it.
        zone->set_size({Viewport::BASE_WIDTH_PX, Viewport::BASE_HEIGHT_PX});
        keep(zone->gui_event.connect(
            [this](InputEvent& e)
            {
                // The release that follows each injected press is left out, and so are events
                // marked as emulated; otherwise one touch could count twice.
                if (e.kind == InputKind::TOUCH && e.pressed && !e.emulated)
                {
                    ++_tally->touches;
                }
            }));
        viewport()->set_content_scale({Viewport::BASE_WIDTH_PX, Viewport::BASE_HEIGHT_PX});
        // The tween takes 0.5 s and the timer 0.25 s; smoke_main expects both to be done once 30
        // fixed frames have run.
        tree()->create_tween(this)->tween_value(0.0, 1.0, 0.5, Tween::Ease::OUT_CUBIC,
                                                [this](double v) { _tally->tweened = v; });
        tree()->create_timer(this, 0.25, [this] { ++_tally->timers; });
    }
    void process(double dt) override
    {
        ++_tally->frames;
        // glm takes the three vectors as columns, which makes this a rotation about the Y axis; at
        // angle 0 it is the identity.
        _ring->set_basis(glm::mat3(glm::vec3(std::cos(_angle), 0, -std::sin(_angle)), glm::vec3(0, 1, 0),
                                   glm::vec3(std::sin(_angle), 0, std::cos(_angle))));
        // Advanced after the basis is set, so the first frame shows the ring unturned.
        _angle += static_cast<float>(dt);
        // frames was already raised above, so the remainder 1 is met on the very first frame and a
        // run of one frame still injects a touch.
        if (_tally->frames % TOUCH_EVERY_FRAMES == 1)
        {
            const glm::vec2 at = glm::vec2(viewport()->size()) * glm::vec2(0.5F, 0.7F);
            viewport()->push_input(InputEvent::touch(0, at, true));
            viewport()->push_input(InputEvent::touch(0, at, false));
        }
        // smoke_main judges this reading only when more than one frame has run.
        _tally->draws = viewport()->render_stats().draw_calls;
    }
    void physics_process(double) override { ++_tally->physics; }
    void on_exit_tree() override { _tally->exited = true; }

  private:
    Tally* _tally;
    NodeHandle<Node3D> _ring;
    float _angle = 0.0F;
};

int smoke_main(int argc, char** argv)
{
    Tally tally;
    bool fixed = false;
    const int code = EngineApp::run_main(argc, argv,
                                         [&](SceneTree& tree, const EngineOptions& options)
                                         {
                                             // The options are at hand only inside this callback,
                                             // so the flag is copied out for the checks after the
                                             // run.
                                             fixed = options.fixed_step;
                                             tree.change_main_scene_now(
                                                 [&] { return std::make_unique<SmokeScene>(&tally); });
                                             return true;
                                         });
    // A failure of the engine itself goes straight to the caller, before the tally is looked at.
    if (code != 0)
    {
        return code;
    }
    if (tally.frames == 0)
    {
        return 0; // --help, or --quit-after=0
    }
    std::string wrong;
    // Division rounded up: 1 to 30 frames want 1 touch, 31 want 2, and 120 want (120 + 29) / 30 =
    // 4.
    const std::int64_t touches_wanted =
        (tally.frames + SmokeScene::TOUCH_EVERY_FRAMES - 1) / SmokeScene::TOUCH_EVERY_FRAMES;
    if (!tally.exited)
    {
        wrong = "the scene's exit callback did not run";
    }
    else if (fixed && tally.physics != tally.frames)
    {
        wrong = format_text("%lld physics steps in %lld fixed frames", static_cast<long long>(tally.physics),
                            static_cast<long long>(tally.frames));
    }
    else if (tally.frames > 1 && tally.draws < SmokeScene::CRATES)
    {
        wrong = format_text("only %lld draws counted for %d crates", static_cast<long long>(tally.draws),
                            SmokeScene::CRATES);
    }
    else if (tally.touches + 1 < touches_wanted)
    {
        // One missing touch is tolerated: in 120 frames 4 are wanted, so 3 still pass and 2 lead
        // here.
        wrong = format_text("%lld of %lld injected touches arrived", static_cast<long long>(tally.touches),
                            static_cast<long long>(touches_wanted));
    }
    else if (fixed && tally.frames >= 30 && (tally.tweened != 1.0 || tally.timers != 1))
    {
        // The comparison with 1.0 is exact, so the tween has to deliver its end value itself and
        // not something close to it, and the timer has to fire exactly once.
        wrong = "the tween or the timer did not finish on time";
    }
    if (!wrong.empty())
    {
        Log::error("engine_smoke: " + wrong + ".");
        return 1;
    }
    Log::info(format_text("engine_smoke: %lld frames, %lld physics steps, %lld touches, %lld draws a frame",
                          static_cast<long long>(tally.frames), static_cast<long long>(tally.physics),
                          static_cast<long long>(tally.touches), static_cast<long long>(tally.draws)));
    return 0;
}

} // namespace
} // namespace razebrook

int main(int argc, char** argv) { return razebrook::smoke_main(argc, argv); }

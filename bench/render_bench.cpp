// Frame time of the GL ES renderer on the phone-sized view: 3,000 instanced boxes lit by the sun with a
// two-split 2048-pixel shadow pass, at 540 x 1170, read back once the frame has finished; and the yard's
// own frame of the last campaign job in mid-collapse under the same light, timed against the boxes.
#include "dev/yard_bot.h"
#include "engine/app/viewport_frame.h"
#include "engine/render/gl_context.h"
#include "engine/render/gl_renderer.h"
#include "engine/scene_3d/camera_3d.h"
#include "engine/scene_3d/directional_light_3d.h"
#include "engine/scene_3d/world_environment.h"
#include "engine/tree/scene_tree.h"
#include "engine/tree/viewport.h"
#include "game/camera_rig.h"
#include "game/yard_view.h"
#include "sim/swing_yard.h"
#include "sim/tuning.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <glm/gtc/matrix_transform.hpp>

namespace
{

using namespace razebrook;

// Both benchmarks hand a prepared RenderFrame to a GlRenderer and read the picture back, so the
// time covers a finished frame and not just the issuing of commands. One frame is written out by
// hand; the other is gathered by build_frame from a live scene tree that has been stepped to a
// chosen moment. The two share view size, air, sun and shadow settings through the constants and
// helpers here, which is what lets their times be compared. Each benchmark makes the GL context
// before the renderer, so the renderer is destroyed first.
constexpr glm::ivec2 PHONE{540, 1170};

std::unique_ptr<GlContext> make_context(benchmark::State& state)
{
    // The final 0 leaves a value already in the environment alone, so a run can pick another
    // driver from outside. Both variables have to be set before the context is created.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("MESA_GLES_VERSION_OVERRIDE", "3.0", 0);
    std::string error;
    auto context = GlContext::create_offscreen(&error);
    if (!context)
    {
        // This marks the run as failed but does not leave the function: the null context is still
        // returned, and the caller must test it before making a renderer.
        state.SkipWithError(("no GL ES context: " + error).c_str());
    }
    return context;
}

// The box frame's air and light: the yard's frame takes the same.
std::shared_ptr<Environment> box_environment()
{
    auto env = std::make_shared<Environment>();
    env->background_color = glm::vec3(0.55F, 0.62F, 0.7F);
    env->ambient_color = glm::vec3(0.6F, 0.62F, 0.66F);
    env->ambient_energy = 0.6F;
    env->fog_enabled = true;
    env->fog_begin_m = 26.0F;
    env->fog_end_m = 100.0F;
    env->tonemap = Environment::Tonemap::FILMIC;
    env->tonemap_white = 1.4F;
    return env;
}

// Rounded figures, not quite unit length (the squares add up to about 0.9998), so box_frame
// normalizes them.
constexpr glm::vec3 SUN_DIR{0.715F, -0.614F, -0.334F};
constexpr float SUN_ENERGY = 1.8F;
constexpr float SHADOW_TO_M = 45.0F;
constexpr int SHADOW_PX = 2048;

// With splits at 0 the shadow pass is off, yet the split count is still held at 1, so the sun
// never carries a count of zero.
RenderFrame box_frame(int splits)
{
    const glm::ivec2 size = PHONE;
    RenderFrame frame;
    frame.size = size;
    // lookAt gives the world-to-view matrix; its inverse is the camera's own placement in the
    // world.
    const glm::mat4 eye =
        glm::inverse(glm::lookAt(glm::vec3(-8, 6, 6.05F), glm::vec3(0, -4.07F, -7.81F), glm::vec3(0, 1, 0)));
    frame.camera = CameraView::perspective(eye, 58.0F, true, 0.05F, 200.0F, size);
    frame.environment = box_environment();
    DirectionalLight sun;
    sun.direction = glm::normalize(SUN_DIR);
    sun.energy = SUN_ENERGY;
    sun.shadow = splits > 0;
    sun.shadow_splits = std::max(splits, 1);
    sun.shadow_max_distance_m = SHADOW_TO_M;
    frame.sun = sun;
    frame.settings.shadow_size_px = SHADOW_PX;
    // A building's worth of pieces: 3,000 boxes stacked in a block in front of the lens.
    auto boxes = std::make_shared<MultiMesh>(Mesh::box(), 3000, true);
    for (int i = 0; i < 3000; ++i)
    {
        // Twenty across, fifteen up and ten deep. For i = 1234: x = 14, y = 61 % 15 = 1 and z = 4,
        // which puts the box at (2.4, 0.6, -12.4).
        const int x = i % 20;
        const int y = (i / 20) % 15;
        const int z = i / 300;
        boxes->set_instance_transform(
            i, glm::scale(glm::translate(glm::mat4(1.0F), glm::vec3(-6.0F + static_cast<float>(x) * 0.6F,
                                                                    static_cast<float>(y) * 0.6F,
                                                                    -10.0F - static_cast<float>(z) * 0.6F)),
                          glm::vec3(0.5F)));
        // Green runs from 0.5 to 0.68 in ten steps. As 10 divides the row length of 20, the shade
        // depends on x alone.
        boxes->set_instance_color(i, glm::vec4(0.7F, 0.5F + 0.02F * static_cast<float>(i % 10), 0.4F, 1.0F));
    }
    auto material = std::make_shared<StandardMaterial>();
    material->roughness = 0.9F;
    frame.multimeshes.push_back(MultiMeshDraw{boxes, material, glm::mat4(1.0F), true, 1});
    frame.meshes.push_back(MeshDraw{Mesh::plane(glm::vec2(200.0F)), material, glm::mat4(1.0F), true, 1});
    return frame;
}

void BM_InstancedBoxesWithShadows(benchmark::State& state)
{
    auto context = make_context(state);
    if (!context)
    {
        return;
    }
    GlRenderer renderer;
    const RenderFrame frame = box_frame(static_cast<int>(state.range(0)));
    FrameStats stats;
    for (auto _ : state)
    {
        stats = renderer.render(1, frame);
        benchmark::DoNotOptimize(renderer.read_back(1).width());
    }
    // The counters describe the last frame rendered, not a sum over the iterations.
    state.counters["draws"] = static_cast<double>(stats.draw_calls);
    state.counters["instances"] = static_cast<double>(stats.visible_instances);
    state.counters["prims"] = static_cast<double>(stats.primitives);
    state.counters["shadow_draws"] = static_cast<double>(stats.shadow_draw_calls);
}

// Argument: shadow splits (0 for no shadow pass; the game's sun uses 2).
BENCHMARK(BM_InstancedBoxesWithShadows)->Arg(2)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// The last campaign job brought down, every crane part at its top rung, half way through the fall, with
// the debris and dust pools full and the lens on the collapse orbit. Run from the project folder, where the
// crane models are.
struct YardScene
{
    SceneTree tree;
    SwingYard yard{35, 0.0, top_loadout()};
    // Borrowed: the tree owns the view through add_child.
    YardView* view = nullptr;
    // Stays false if the constructor gives up early; the scene then has no camera, so test this
    // before building a frame.
    bool fallen = false;

    static SwingYard::Loadout top_loadout()
    {
        SwingYard::Loadout parts;
        for (const std::string_view id : Tuning::PART_IDS)
        {
            parts[std::string(id)] = static_cast<int>(Tuning::part_max_level(id));
        }
        return parts;
    }

    YardScene()
    {
        Viewport* root = tree.root();
        root->set_size(PHONE);
        root->render_settings().shadow_atlas_px = SHADOW_PX;
        auto* env = root->add_child(std::make_unique<WorldEnvironment>("Env"));
        env->set_environment(box_environment());
        auto* sun = root->add_child(std::make_unique<DirectionalLight3D>("Sun"));
        sun->look_at(SUN_DIR);
        sun->energy = SUN_ENERGY;
        sun->shadow_enabled = true;
        sun->shadow_splits = 2;
        sun->shadow_max_distance_m = SHADOW_TO_M;
        view = root->add_child(std::make_unique<YardView>());
        view->reset(yard);
        std::optional<FallRecord> fall;
        // The handler writes into the local above by reference; the fall's length and direction
        // reach the code below only this way.
        const Connection link = yard.fell.connect([&fall](const FallRecord& f) { fall = f; });
        // The pancake order is tried first, then the topple order. Once the building is down, the
        // test before each blow lets the rest of both loops run out without striking.
        for (const int kind : {static_cast<int>(Building::PANCAKE), static_cast<int>(Building::TOPPLE)})
        {
            for (const int column : YardBot::order_to(*yard.building, kind))
            {
                if (!yard.building->fallen)
                {
                    yard.strike(yard.target_of(SwingYard::COLUMN, column));
                    step();
                }
            }
        }
        // Taken from the record and not from the building's own flag, because the code below
        // dereferences the record.
        fallen = fall.has_value();
        if (!fallen)
        {
            return;
        }
        // Whole frames are stepped, so the stop is the first one at or past half way: a 3 s fall
        // stops once fall_time reaches 1.5 s.
        while (yard.building->fall_time < fall->seconds * 0.5)
        {
            step();
        }
        const SceneBox box = BuildingView::box(yard.building->spec);
        const glm::dvec3 middle = box.center();
        // Set off after the last step, so no further yard time passes between the bursts and the
        // picture.
        view->burst(middle, {0.0, 0.5, 1.0}, YardDebris::DEBRIS_POOL, 3.0, YardDebris::CONCRETE);
        view->dust(middle, YardDebris::DUST_POOL, 1.2);
        // A zero time step redraws the view with the bursts in it while the yard stays at its
        // half-way moment.
        view->draw(yard, 0.0);
        // Only a fall clearly towards negative x takes side 1: dir.x = -0.8 gives 1, while -0.5
        // itself and 0.3 give -1.
        const double side = fall->dir.x < -0.5 ? 1.0 : -1.0;
        const CameraShot shot = CameraRig::collapse(box, yard.building->fall_time, false, side,
                                                    BuildingView::fall_box(*fall), fall->seconds);
        auto* camera = root->add_child(std::make_unique<Camera3D>("Camera"));
        camera->set_fov_deg(static_cast<float>(OperatorCamera::FOV));
        camera->set_keep_width(true);
        camera->set_far(static_cast<float>(OperatorCamera::FAR_M));
        camera->set_transform(OperatorCamera::transform(shot.eye, shot.focus));
        camera->make_current();
    }

    // The yard moves before it is drawn, so the view shows the state this step has just reached.
    void step()
    {
        yard.advance(1.0 / 60.0);
        view->draw(yard, 1.0 / 60.0);
    }
};

// Returns the mean milliseconds of one render with its read-back. reps must be above zero, as it
// divides the total, and stats keeps the last pass only. Callers hold to one key per frame, 1 for
// the boxes and 2 for the yard, so the warm-up and the timed passes use the same one.
double frame_ms(GlRenderer& renderer, std::uint64_t key, const RenderFrame& frame, int reps,
                FrameStats* stats)
{
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < reps; ++i)
    {
        *stats = renderer.render(key, frame);
        benchmark::DoNotOptimize(renderer.read_back(key).width());
    }
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() / reps;
}

void BM_YardFrameMidCollapse(benchmark::State& state)
{
    auto context = make_context(state);
    if (!context)
    {
        return;
    }
    GlRenderer renderer;
    YardScene scene;
    if (!scene.fallen)
    {
        state.SkipWithError("job 35 did not come down");
        return;
    }
    // Gathered once, so every round renders the same picture and the gathering is not timed.
    const RenderFrame yard = build_frame(*scene.tree.root());
    const RenderFrame boxes = box_frame(2);
    FrameStats box_stats;
    FrameStats stats;
    // Warm both: programs built and meshes uploaded before anything is timed.
    frame_ms(renderer, 1, boxes, 2, &box_stats);
    frame_ms(renderer, 2, yard, 2, &stats);
    double boxes_ms = 0.0;
    double yard_ms = 0.0;
    int rounds = 0;
    // The frames take turns within each iteration, so a slow spell of the machine tends to fall on
    // both. The benchmark's own time is their sum; the counters below split it.
    for (auto _ : state)
    {
        boxes_ms += frame_ms(renderer, 1, boxes, 1, &box_stats);
        yard_ms += frame_ms(renderer, 2, yard, 1, &stats);
        ++rounds;
    }
    state.counters["boxes_ms"] = boxes_ms / rounds;
    state.counters["yard_ms"] = yard_ms / rounds;
    // 300 ms of boxes against 450 ms of yard gives 1.5; the floor keeps the divisor above zero.
    state.counters["ratio"] = yard_ms / std::max(boxes_ms, 1e-9);
    // Shadow draws are taken off here, so this and the next counter add up to draw_calls; the box
    // benchmark reports draw_calls whole.
    state.counters["draws"] = static_cast<double>(stats.draw_calls - stats.shadow_draw_calls);
    state.counters["shadow_draws"] = static_cast<double>(stats.shadow_draw_calls);
    state.counters["instances"] = static_cast<double>(stats.visible_instances);
}

BENCHMARK(BM_YardFrameMidCollapse)->Unit(benchmark::kMillisecond)->MinTime(3.0);

} // namespace

// The CPU side of one frame of the whole game root: one play tick through `advance(1/60)`, then the frame
// gathered from its viewport and planned for the renderer (layout included; no GL), on job 1 half a second
// after the operator's first throw and on job 35 half a second after its building began to fall.
#include "dev/yard_bot.h"
#include "engine/app/viewport_frame.h"
#include "engine/platform/files.h"
#include "engine/platform/log.h"
#include "engine/render/frame_plan.h"
#include "engine/tree/scene_tree.h"
#include "engine/tree/viewport.h"
#include "game/main.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <memory>
#include <unistd.h>

namespace
{

using namespace razebrook;

constexpr double TICK = 1.0 / 60.0;
constexpr int MOST_TICKS = 7200;
// Each run times one second of frames, so the state timed stays the one set up.
constexpr int FRAMES_TIMED = 60;

struct Stage
{
    std::unique_ptr<SceneTree> tree;
    Main* root = nullptr;
    std::filesystem::path folder;

    Stage()
    {
        folder = std::filesystem::temp_directory_path() / ("root_frame_bench_" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        (void)Files::set_user_dir(folder); // never the player's own save
        Log::set_sink([](Log::Stream, std::string_view) {});
        tree = std::make_unique<SceneTree>();
        tree->root()->set_size({540, 1170});
        tree->root()->set_content_scale({1080.0F, 2340.0F});
        root = tree->root()->add_child(std::make_unique<Main>(std::vector<std::string>{}));
        root->freeze();
    }
    ~Stage()
    {
        tree.reset();
        Log::set_sink({});
        std::filesystem::remove_all(folder);
    }
    Stage(const Stage&) = delete;
    Stage& operator=(const Stage&) = delete;
};

void run_frames(benchmark::State& state, Stage& stage)
{
    for (auto _ : state)
    {
        stage.root->advance(TICK);
        const RenderFrame frame = build_frame(*stage.tree->root());
        const FramePlan plan = plan_frame(frame);
        benchmark::DoNotOptimize(plan);
    }
}

void BM_RootFrameMidSwing(benchmark::State& state)
{
    Stage stage;
    BotMemory mem;
    int ticks = 0;
    while (stage.root->yard->swing->locked && ticks < MOST_TICKS)
    {
        stage.root->_bot_step(YardBot::OPERATOR, mem);
        stage.root->advance(TICK);
        ++ticks;
    }
    if (stage.root->yard->swing->locked)
    {
        state.SkipWithError("the operator never threw on job 1");
        return;
    }
    stage.root->advance(0.5);
    run_frames(state, stage);
}
BENCHMARK(BM_RootFrameMidSwing)->Unit(benchmark::kMillisecond)->Iterations(FRAMES_TIMED)->Repetitions(5);

void BM_RootFrameMidCollapse(benchmark::State& state)
{
    Stage stage;
    stage.root->choose_job(35);
    for (std::size_t i = 0; i < stage.root->yard->targets.size() && !stage.root->yard->building->fallen; ++i)
    {
        stage.root->yard->strike(static_cast<int>(i));
    }
    if (!stage.root->yard->building->fallen)
    {
        state.SkipWithError("job 35 did not fall");
        return;
    }
    stage.root->advance(0.5);
    run_frames(state, stage);
}
BENCHMARK(BM_RootFrameMidCollapse)->Unit(benchmark::kMillisecond)->Iterations(FRAMES_TIMED)->Repetitions(5);

} // namespace

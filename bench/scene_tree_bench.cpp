// How long one frame of the scene tree takes with a game-sized tree: process and physics callbacks,
// a handful of tweens and timers, and the null renderer's draw count.
#include "engine/app/renderer.h"
#include "engine/scene_3d/visual_instance_3d.h"
#include "engine/tree/scene_tree.h"

#include <benchmark/benchmark.h>

namespace razebrook
{
namespace
{

class Spinner : public VisualInstance3D
{
  public:
    Spinner() : VisualInstance3D("Spinner") {}

  protected:
    void process(double dt) override { set_position(position() + glm::vec3(static_cast<float>(dt), 0, 0)); }
};

void build(SceneTree& tree, int nodes)
{
    Node* main = tree.change_main_scene_now([] { return std::make_unique<Node3D>("Main"); });
    for (int i = 0; i < nodes / 10; ++i)
    {
        auto* group = main->add_child(std::make_unique<Node3D>("Group"));
        for (int k = 0; k < 9; ++k)
        {
            group->add_child(std::make_unique<Spinner>());
        }
        group->add_to_group("menu_hud");
    }
}

void BM_SceneTreeFrame(benchmark::State& state)
{
    SceneTree tree;
    tree.set_fixed_step(true);
    build(tree, static_cast<int>(state.range(0)));
    NullRenderer renderer;
    for (auto _ : state)
    {
        tree.create_tween(tree.main_scene())->tween_value(0, 1, 0.2, Tween::Ease::LINEAR, [](double) {});
        tree.iterate(0.0);
        benchmark::DoNotOptimize(renderer.render(*tree.root()));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SceneTreeFrame)->Arg(200)->Arg(2000);

void BM_GroupLookup(benchmark::State& state)
{
    SceneTree tree;
    build(tree, 2000);
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(tree.nodes_in_group("menu_hud"));
    }
}
BENCHMARK(BM_GroupLookup);

} // namespace
} // namespace razebrook

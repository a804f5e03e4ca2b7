// Frame time of the GL ES renderer on the phone-sized view: 3,000 instanced boxes lit by the sun with a
// two-split 2048-pixel shadow pass, at 540 x 1170, read back once the frame has finished.
#include "engine/render/gl_context.h"
#include "engine/render/gl_renderer.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <glm/gtc/matrix_transform.hpp>

namespace
{

using namespace razebrook;

void BM_InstancedBoxesWithShadows(benchmark::State& state)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("MESA_GLES_VERSION_OVERRIDE", "3.0", 0);
    std::string error;
    auto context = GlContext::create_offscreen(&error);
    if (!context)
    {
        state.SkipWithError(("no GL ES context: " + error).c_str());
        return;
    }
    GlRenderer renderer;
    const glm::ivec2 size{540, 1170};
    RenderFrame frame;
    frame.size = size;
    const glm::mat4 eye =
        glm::inverse(glm::lookAt(glm::vec3(-8, 6, 6.05F), glm::vec3(0, -4.07F, -7.81F), glm::vec3(0, 1, 0)));
    frame.camera = CameraView::perspective(eye, 58.0F, true, 0.05F, 200.0F, size);
    auto env = std::make_shared<Environment>();
    env->background_color = glm::vec3(0.55F, 0.62F, 0.7F);
    env->ambient_color = glm::vec3(0.6F, 0.62F, 0.66F);
    env->ambient_energy = 0.6F;
    env->fog_enabled = true;
    env->fog_begin_m = 26.0F;
    env->fog_end_m = 100.0F;
    env->tonemap = Environment::Tonemap::FILMIC;
    env->tonemap_white = 1.4F;
    frame.environment = env;
    DirectionalLight sun;
    sun.direction = glm::normalize(glm::vec3(0.715F, -0.614F, -0.334F));
    sun.energy = 1.8F;
    sun.shadow = state.range(0) > 0;
    sun.shadow_splits = static_cast<int>(std::max<std::int64_t>(state.range(0), 1));
    sun.shadow_max_distance_m = 45.0F;
    frame.sun = sun;
    frame.settings.shadow_size_px = 2048;
    // A building's worth of pieces: 3,000 boxes stacked in a block in front of the lens.
    auto boxes = std::make_shared<MultiMesh>(Mesh::box(), 3000, true);
    for (int i = 0; i < 3000; ++i)
    {
        const int x = i % 20;
        const int y = (i / 20) % 15;
        const int z = i / 300;
        boxes->set_instance_transform(
            i, glm::scale(glm::translate(glm::mat4(1.0F), glm::vec3(-6.0F + static_cast<float>(x) * 0.6F,
                                                                    static_cast<float>(y) * 0.6F,
                                                                    -10.0F - static_cast<float>(z) * 0.6F)),
                          glm::vec3(0.5F)));
        boxes->set_instance_color(i, glm::vec4(0.7F, 0.5F + 0.02F * static_cast<float>(i % 10), 0.4F, 1.0F));
    }
    auto material = std::make_shared<StandardMaterial>();
    material->roughness = 0.9F;
    frame.multimeshes.push_back(MultiMeshDraw{boxes, material, glm::mat4(1.0F), true, 1});
    frame.meshes.push_back(MeshDraw{Mesh::plane(glm::vec2(200.0F)), material, glm::mat4(1.0F), true, 1});
    FrameStats stats;
    for (auto _ : state)
    {
        stats = renderer.render(1, frame);
        benchmark::DoNotOptimize(renderer.read_back(1).width());
    }
    state.counters["draws"] = static_cast<double>(stats.draw_calls);
    state.counters["instances"] = static_cast<double>(stats.visible_instances);
    state.counters["prims"] = static_cast<double>(stats.primitives);
    state.counters["shadow_draws"] = static_cast<double>(stats.shadow_draw_calls);
}

// Argument: shadow splits (0 for no shadow pass; the game's sun uses 2).
BENCHMARK(BM_InstancedBoxesWithShadows)->Arg(2)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->MinTime(3.0);

} // namespace

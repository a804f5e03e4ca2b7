// Building and laying out the ledger sheet for a career of 500 buildings over the whole game root: the sheet
// must be ready within two frames (33 ms) of its opening. The counter "frames" is the mean time over 16.7 ms.
#include "engine/platform/files.h"
#include "engine/platform/log.h"
#include "engine/tree/scene_tree.h"
#include "engine/tree/viewport.h"
#include "engine/ui/control.h"
#include "game/ledger_sheet.h"
#include "game/main.h"
#include "game/menu_look.h"
#include "game/shell.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <filesystem>
#include <memory>
#include <unistd.h>

namespace
{

using namespace razebrook;

constexpr int ENTRIES = 500;
constexpr double FRAME_MS = 1000.0 / 60.0;

void BM_LedgerOf500Buildings(benchmark::State& state)
{
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("ledger_bench_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    (void)Files::set_user_dir(folder); // never the player's own save
    Log::set_sink([](Log::Stream, std::string_view) {});
    Sheet::set_instant(true);
    auto tree = std::make_unique<SceneTree>();
    tree->root()->set_size({540, 1170});
    tree->root()->set_content_scale({1080.0F, 2340.0F});
    Main* root = tree->root()->add_child(std::make_unique<Main>(std::vector<std::string>{}));
    tree->iterate(1.0 / 60.0);
    for (int i = 1; i <= ENTRIES; ++i)
    {
        root->state.ledger.push_back({i, 1000 + 37 * i});
    }
    root->state.sites_cleared = ENTRIES;
    const std::shared_ptr<MenuTheme> look = MenuLook::make();
    double total_ms = 0.0;
    for (auto _ : state)
    {
        const auto from = std::chrono::steady_clock::now();
        auto sheet = std::make_unique<LedgerSheet>(*root);
        sheet->look = look;
        Sheet* open = Sheet::open(std::move(sheet), *root->shell());
        Control::layout_tree(*tree->root());
        total_ms +=
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - from).count();
        state.PauseTiming();
        open->parent()->remove_child(open).reset();
        Sheet::reset_class_state();
        Sheet::set_instant(true);
        state.ResumeTiming();
    }
    state.counters["frames"] = total_ms / static_cast<double>(state.iterations()) / FRAME_MS;
    tree.reset();
    Log::set_sink({});
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_LedgerOf500Buildings)->Unit(benchmark::kMillisecond);

} // namespace

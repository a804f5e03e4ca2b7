// Cost of laying out and painting a settings sheet's worth of controls (a title, seven rows of a label with a
// slider or switch, a primary button) in a scrolling column, and of one tap through the input pipeline.
#include "engine/draw/font.h"
#include "engine/platform/files.h"
#include "engine/tree/scene_tree.h"
#include "engine/tree/viewport.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_layer.h"
#include "engine/ui/canvas_painter.h"
#include "engine/ui/check_button.h"
#include "engine/ui/label.h"
#include "engine/ui/panel_container.h"
#include "engine/ui/scroll_container.h"
#include "engine/ui/slider.h"
#include "engine/ui/theme.h"

#include <benchmark/benchmark.h>
#include <string>

namespace
{

using namespace razebrook;

// Builds the controls once per benchmark run and then either paints them or taps the button, so
// neither loop times the construction. The constructor ends with a layout pass because the tap
// benchmark reads the button's rectangle before it sends its first event. The tree owns the
// controls through add_child, and primary only points into it, so the pointer is good for as long
// as the Sheet and its button live.
struct Sheet
{
    SceneTree tree;
    Button* primary = nullptr;

    Sheet()
    {
        tree.root()->set_size({1080, 2340});
        auto theme = std::make_shared<Theme>();
        theme->set_default_font(Font::load((Files::project_root() / Theme::FALLBACK_FONT_PATH).string()));
        auto* layer = tree.root()->add_child(std::make_unique<CanvasLayer>("Menu", 1));
        auto* panel = layer->add_child(std::make_unique<PanelContainer>("Panel"));
        panel->set_theme(theme);
        panel->set_anchors_preset(Control::Preset::BOTTOM_WIDE);
        auto* scroll = panel->add_child(std::make_unique<ScrollContainer>("List"));
        scroll->set_custom_minimum_size({0, 1600});
        // Timed, never touched: no finger drags this list, and its rows hold sliders besides.
        scroll->set_meta("no_drag_scroll", std::string("a benchmark's list that no finger touches"));
        auto* column = scroll->add_child(std::make_unique<VBoxContainer>("Column"));
        auto* title = column->add_child(std::make_unique<Label>("Title", "Settings"));
        title->set_font_size(68);
        for (int i = 0; i < 7; ++i)
        {
            auto* row = column->add_child(std::make_unique<HBoxContainer>("Row"));
            // Seven rows ask for 7 x 135 = 945 and the button for 202, which leaves 453 of the
            // list's 1600 for the title and any gaps.
            row->set_custom_minimum_size({0, 135});
            auto* name = row->add_child(std::make_unique<Label>("Name", "Calm motion " + std::to_string(i)));
            name->set_font_size(45);
            name->set_h_size_flags(Control::SIZE_EXPAND_FILL);
            // Rows 0, 2, 4 and 6 get a slider and rows 1, 3 and 5 a switch, so both kinds of
            // control are in the timed tree.
            if (i % 2 == 0)
            {
                row->add_child(std::make_unique<HSlider>("Level"))
                    ->set_h_size_flags(Control::SIZE_EXPAND_FILL);
            }
            else
            {
                row->add_child(std::make_unique<CheckButton>("Switch"));
            }
        }
        primary = column->add_child(std::make_unique<Button>("Resume", "Resume"));
        primary->set_custom_minimum_size({0, 202});
        Control::layout_tree(*tree.root());
    }
};

void BM_UiLayoutAndPaint(benchmark::State& state)
{
    Sheet sheet;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(CanvasPainter::paint(*sheet.tree.root()));
    }
}
BENCHMARK(BM_UiLayoutAndPaint)->Unit(benchmark::kMicrosecond);

void BM_UiTap(benchmark::State& state)
{
    Sheet sheet;
    // Taken once, before the loop, and relies on the layout already done by the constructor.
    const glm::vec2 at = sheet.primary->global_rect().center();
    for (auto _ : state)
    {
        // A press and a release of finger 0 at one point make up the tap. Without the release, the
        // next iteration would press a finger that is still down.
        sheet.tree.root()->dispatch(InputEvent::touch(0, at, true));
        sheet.tree.root()->dispatch(InputEvent::touch(0, at, false));
    }
}
BENCHMARK(BM_UiTap)->Unit(benchmark::kMicrosecond);

} // namespace

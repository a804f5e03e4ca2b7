// The frame counter's nodes and its half-second steps.
#include "menu_kit/fps_counter.h"

#include "engine/tree/scene_tree.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace razebrook
{

namespace
{
// 3.0 s in steps of 0.5 s keeps 6 finished steps.
constexpr std::size_t WINDOW_STEPS = static_cast<std::size_t>(FpsCounter::WINDOW_S / FpsCounter::STEP_S);
}

FpsCounter::FpsCounter() : CanvasLayer("FpsCounter", LAYER)
{
    // Counts on while the tree is paused; the menu screen checker leaves it out.
    set_process_mode(ProcessMode::ALWAYS);
    add_to_group("menu_check_skip");
    _box = add_child(std::make_unique<PanelContainer>("Box"));
    _box->set_position({left_px, top_px});
    _box->set_mouse_filter(Control::MouseFilter::IGNORE);
    StyleBox style = StyleBox::flat(glm::vec4(0.0F, 0.0F, 0.0F, 0.6F));
    style.corner_radius = Corners::all(12.0F);
    style.content_margin = Sides{14.0F, 4.0F, 14.0F, 4.0F};
    _box->add_theme_style_override("panel", style);
    _label = _box->add_child(std::make_unique<Label>("Fps", WAITING_TEXT));
    _label->set_mouse_filter(Control::MouseFilter::IGNORE);
    _label->set_font_size(TEXT_PX);
    _label->set_font_color(OK_INK);
    _label->set_outline(4, glm::vec4(0.0F, 0.0F, 0.0F, 1.0F));
}

void FpsCounter::process(double dt)
{
    const double fps = tree() != nullptr ? tree()->frames_per_second() : 0.0;
    // The clamp comes before the rounding so that the value fits an int. No tree or a figure that
    // is not finite becomes 0, which tick treats as not measured yet.
    tick(dt, std::isfinite(fps) ? static_cast<int>(std::lround(std::clamp(fps, 0.0, 1e6))) : 0);
}

void FpsCounter::tick(double delta, int fps)
{
    if (!std::isfinite(delta) || delta < 0.0)
    {
        return;
    }
    _bucket_worst = std::max(_bucket_worst, delta);
    _bucket_s += delta;
    // The step closes on the first frame that reaches 0.5 s. One frame of 2 s therefore closes one
    // step, not four.
    if (_bucket_s < STEP_S)
    {
        return;
    }
    _worst.push_back(_bucket_worst);
    while (_worst.size() > WINDOW_STEPS)
    {
        _worst.erase(_worst.begin());
    }
    _bucket_worst = 0.0;
    _bucket_s = 0.0;
    // The step's worst frame is already stored by now, so slow frames from before the first
    // measured rate still count in later figures.
    if (fps <= 0)
    {
        return; // no whole second measured yet: "0 fps" would be a false alarm
    }
    const double slowest = *std::max_element(_worst.begin(), _worst.end());
    _fps = fps;
    const double slowest_rate = slowest > 0.0 ? 1.0 / slowest : static_cast<double>(fps);
    // The low figure never exceeds the rate. At 60 fps with a slowest frame of 0.025 s the text is
    // "60 fps | low 40".
    _low = slowest_rate >= static_cast<double>(fps) ? fps : static_cast<int>(std::lround(slowest_rate));
    char text[64];
    std::snprintf(text, sizeof text, "%d fps | low %d", _fps, _low);
    // The ink depends on nothing but the two figures in the text, so an unchanged text needs no
    // new colour either.
    if (_label->text() != text)
    {
        _label->set_text(text);
        _label->set_font_color(ink());
    }
}

glm::vec4 FpsCounter::ink() const
{
    // The lower of the two figures decides: 29 is red, 30 to 54 amber, 55 and up green.
    const int w = worst();
    if (w < BAD_FPS)
    {
        return BAD_INK;
    }
    return w < DIP_FPS ? DIP_INK : OK_INK;
}

} // namespace razebrook

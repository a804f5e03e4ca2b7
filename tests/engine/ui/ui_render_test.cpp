// A panel with a button, a label, a slider and a switch, laid out headless, painted into draw lists and
// drawn by the GL renderer off screen; the picture goes into the build folder and its pixels are checked.
#include "engine/render/render_test_util.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_painter.h"
#include "engine/ui/check_button.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "engine/ui/slider.h"
#include "ui_fixture.h"

namespace razebrook
{
namespace
{

class UiRender : public test::UiFixture
{
};

bool near(glm::vec4 got, glm::vec3 want, float tolerance = 0.12F)
{
    return glm::length(glm::vec3(got) - want) < tolerance;
}

TEST_F(UiRender, APanelWithAButtonLabelSliderAndSwitchDrawsWhereLaidOut)
{
    GlRenderer* renderer = test::shared_renderer();
    ASSERT_NE(renderer, nullptr);
    // The canvas is 1080 wide; the picture a quarter of it (content scaling 0.25).
    tree.root()->set_size({270, 585});
    tree.root()->set_content_scale({1080, 2340});

    const glm::vec3 panel_ink(0.10F, 0.12F, 0.40F);
    const glm::vec3 button_ink(0.80F, 0.10F, 0.10F);
    const glm::vec3 track_ink(0.35F, 0.35F, 0.35F);
    const glm::vec3 fill_ink(0.10F, 0.80F, 0.20F);
    const glm::vec3 grabber_ink(1.00F, 0.90F, 0.10F);
    const glm::vec3 on_ink(0.20F, 0.60F, 1.00F);
    const glm::vec3 knob_ink(1.00F, 1.00F, 1.00F);

    auto* panel = add_root(std::make_unique<Panel>("Panel"));
    StyleBox panel_style = StyleBox::flat(glm::vec4(panel_ink, 1.0F));
    panel_style.corner_radius = Corners{45, 45, 0, 0};
    panel->add_theme_style_override("panel", panel_style);
    panel->set_anchors_preset(Control::Preset::BOTTOM_WIDE);
    panel->set_offsets(0, -1400, 0, 0);

    auto* button = panel->add_child(std::make_unique<Button>("Play", "Play"));
    StyleBox button_style = StyleBox::flat(glm::vec4(button_ink, 1.0F));
    button_style.corner_radius = Corners::all(45);
    for (const char* state : {"normal", "hover", "pressed"})
    {
        button->add_theme_style_override(state, button_style);
    }
    button->add_theme_font_size_override("font_size", 56);
    button->set_rect(Rect2{{96, 100}, {888, 202}});

    auto* label = panel->add_child(std::make_unique<Label>("Caption", "Music"));
    label->set_font_size(80);
    label->set_rect(Rect2{{96, 400}, {400, 135}});
    label->set_vertical_alignment(Label::VAlign::CENTER);

    auto* slider = panel->add_child(std::make_unique<HSlider>("Music"));
    StyleBox track = StyleBox::flat(glm::vec4(track_ink, 1.0F));
    track.content_margin = Sides{0, 16, 0, 16};
    StyleBox fill = track;
    fill.bg_color = glm::vec4(fill_ink, 1.0F);
    slider->add_theme_style_override("slider", track);
    slider->add_theme_style_override("grabber_area", fill);
    slider->add_theme_style_override("grabber_area_highlight", fill);
    slider->add_theme_constant_override("grabber_size", 72);
    slider->add_theme_color_override("grabber_color", glm::vec4(grabber_ink, 1.0F));
    slider->set_range(0.0, 1.0, 0.05);
    slider->set_value(0.5);
    slider->set_rect(Rect2{{96, 650}, {888, 135}});

    auto* toggle = panel->add_child(std::make_unique<CheckButton>("Vibration"));
    toggle->add_theme_constant_override("switch_width", 200);
    toggle->add_theme_constant_override("switch_height", 100);
    toggle->add_theme_color_override("switch_on", glm::vec4(on_ink, 1.0F));
    toggle->add_theme_color_override("knob", glm::vec4(knob_ink, 1.0F));
    toggle->set_pressed(true);
    toggle->set_rect(Rect2{{96, 900}, {300, 135}});

    RenderFrame frame;
    frame.size = tree.root()->size();
    frame.canvas = CanvasPainter::canvas_draws(*tree.root());
    ASSERT_FALSE(frame.canvas.empty());
    renderer->render(20, frame);
    const Image image = renderer->read_back(20);
    test::save_picture(image, "ui_panel");
    ASSERT_EQ(image.width(), 270);

    // Canvas point to picture pixel.
    const auto at = [&image](float x, float y)
    { return image.pixel(static_cast<int>(x / 4), static_cast<int>(y / 4)); };
    const float top = 2340 - 1400;
    EXPECT_TRUE(near(at(20, top + 600), panel_ink));        // the panel
    EXPECT_TRUE(near(at(540, top - 100), glm::vec3(0.0F))); // above it, the clear colour
    EXPECT_TRUE(near(at(4, top + 2), glm::vec3(0.0F)));     // its rounded corner
    EXPECT_TRUE(near(at(150, top + 200), button_ink));      // the button's fill beside its text
    // The button's text, in the default ink, sits at its centre.
    const Image button_pixels =
        image.cropped((96 + 300) / 4, static_cast<int>(top + 100) / 4, 288 / 4, 202 / 4);
    EXPECT_GT(test::count_pixels(button_pixels, [](glm::vec4 c) { return c.g > 0.6F && c.b > 0.6F; }), 20);
    // The label's words: light pixels inside its text box, none right of it.
    const Rect2 box = label->text_rect();
    const Image words = image.cropped(static_cast<int>((96 + box.position.x) / 4),
                                      static_cast<int>((top + 400 + box.position.y) / 4),
                                      static_cast<int>(box.size.x / 4), static_cast<int>(box.size.y / 4));
    EXPECT_GT(test::count_pixels(words, [](glm::vec4 c) { return c.r > 0.7F; }), 30);
    EXPECT_TRUE(near(at(96 + box.end().x + 40, top + 467), panel_ink));
    // The slider: filled left of the grabber, bare track right of it, the grabber at the middle.
    const glm::vec2 g = slider->grabber_center() + glm::vec2(96, top + 650);
    EXPECT_TRUE(near(at(g.x - 200, g.y), fill_ink));
    EXPECT_TRUE(near(at(g.x + 200, g.y), track_ink));
    EXPECT_TRUE(near(at(g.x, g.y), grabber_ink));
    EXPECT_NEAR(g.x, 540.0F, 1.0F);
    // The switch, on: its track near the left end, its knob near the right end.
    const glm::vec2 sw = toggle->global_position() + glm::vec2(300 - 200, (135 - 100) / 2.0F);
    EXPECT_TRUE(near(at(sw.x + 30, sw.y + 50), on_ink));
    EXPECT_TRUE(near(at(sw.x + 150, sw.y + 50), knob_ink));
}

} // namespace
} // namespace razebrook

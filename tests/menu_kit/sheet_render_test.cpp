// A sheet in the default look over a bright backdrop, drawn off screen by the GL renderer: the picture goes
// into the build folder and its pixels are checked where the scrim, the panel, the primary button and the X
// must be.
#include "engine/render/render_test_util.h"
#include "engine/ui/canvas_painter.h"
#include "engine/ui/ui_fixture.h"
#include "menu_kit/sheet.h"

namespace razebrook
{
namespace
{

class SettingsLike : public Sheet
{
  public:
    SettingsLike() { title_words = "Settings"; }
    Button* primary = nullptr;
    CheckButton* on = nullptr;
    CheckButton* off = nullptr;

  protected:
    void build_content(VBoxContainer& column) override
    {
        primary = column.add_child(look->primary("Resume"));
        column.add_child(look->row_button("Credits", ">"));
        column.add_child(look->row_button("Privacy"));
        for (const bool pressed : {true, false})
        {
            auto* toggle =
                column.add_child(std::make_unique<CheckButton>("Switch", pressed ? "Vibration" : "Music"));
            look->style_switch(*toggle);
            toggle->set_pressed(pressed);
            (pressed ? on : off) = toggle;
        }
        auto* slider = column.add_child(std::make_unique<HSlider>("Volume"));
        look->style_slider(*slider);
        slider->set_value(0.6);
    }
};

bool near(glm::vec4 got, glm::vec3 want, float tolerance = 0.04F)
{
    return glm::length(glm::vec3(got) - want) < tolerance;
}

class SheetRender : public test::UiFixture
{
};

TEST_F(SheetRender, ASheetInTheDefaultLookDarkensTheBackdropAndDrawsItsPanelButtonAndX)
{
    GlRenderer* renderer = test::shared_renderer();
    ASSERT_NE(renderer, nullptr);
    Sheet::reset_class_state();
    Sheet::set_instant(true);
    // Half the canvas: 540 x 1170 pixels.
    tree.root()->set_size({540, 1170});
    tree.root()->set_content_scale({1080, 2340});
    const glm::vec3 backdrop(0.9F, 0.75F, 0.6F);
    auto* under = add_root(std::make_unique<ColorRect>("Backdrop", glm::vec4(backdrop, 1.0F)));
    under->set_anchors_preset(Control::Preset::FULL_RECT);
    auto* sheet = static_cast<SettingsLike*>(Sheet::open(std::make_unique<SettingsLike>(), *layer));
    layout();

    RenderFrame frame;
    frame.size = tree.root()->size();
    frame.canvas = CanvasPainter::canvas_draws(*tree.root());
    renderer->render(21, frame);
    const Image image = renderer->read_back(21);
    test::save_picture(image, "menu_sheet");
    ASSERT_EQ(image.width(), 540);
    const auto at = [&image](glm::vec2 canvas) {
        return test::mean_around(image, static_cast<int>(canvas.x / 2.0F), static_cast<int>(canvas.y / 2.0F),
                                 1);
    };
    const MenuTheme& look = *sheet->look;

    // Above the panel, away from the X: the backdrop under 80% black.
    const Rect2 panel = sheet->panel()->global_rect();
    ASSERT_GT(panel.position.y, 400.0F);
    EXPECT_TRUE(near(at({300.0F, 300.0F}), backdrop * 0.2F)) << "scrim over the backdrop";
    // The panel's surface at its centre height, in its side margin, and in the gap under the title.
    const float middle_y = panel.position.y + panel.size.y * 0.5F;
    EXPECT_TRUE(near(at({48.0F, middle_y}), glm::vec3(look.surface)));
    EXPECT_TRUE(
        near(at({540.0F, sheet->primary->global_rect().position.y - 20.0F}), glm::vec3(look.surface)));
    // The primary button's accent on its centre line, above its words.
    const Rect2 primary = sheet->primary->global_rect();
    EXPECT_TRUE(near(at({primary.position.x + primary.size.x * 0.5F, primary.position.y + 24.0F}),
                     glm::vec3(look.accent)));
    EXPECT_TRUE(near(at({primary.position.x + 60.0F, primary.position.y + primary.size.y * 0.5F}),
                     glm::vec3(look.accent)));
    // The X: its disc below the cross, the cross's ink at the centre, the scrim in the box's corner.
    const Rect2 x = sheet->close_button()->global_rect();
    const glm::vec2 x_centre = x.position + x.size * 0.5F;
    EXPECT_TRUE(near(at(x_centre + glm::vec2(0.0F, 45.0F)), glm::vec3(look.raised)));
    EXPECT_TRUE(near(at(x_centre), glm::vec3(look.text), 0.15F));
    EXPECT_TRUE(near(at(x.position + glm::vec2(6.0F, 6.0F)), backdrop * 0.2F));
    // The switches: the on one's knob in the ink on the accent, the off one's knob muted.
    const auto knob = [](const CheckButton& t, bool right)
    {
        const Rect2 r = t.global_rect();
        return glm::vec2(r.end().x - 135.0F + (right ? 97.0F : 38.0F), r.position.y + r.size.y * 0.5F);
    };
    EXPECT_TRUE(near(at(knob(*sheet->on, true)), glm::vec3(look.on_accent), 0.08F));
    EXPECT_TRUE(near(at(knob(*sheet->on, false)), glm::vec3(look.accent), 0.08F));
    EXPECT_TRUE(near(at(knob(*sheet->off, false)), glm::vec3(look.muted), 0.08F));
    EXPECT_TRUE(near(at(knob(*sheet->off, true)), glm::vec3(look.raised), 0.08F));
    Sheet::reset_class_state();
}

} // namespace
} // namespace razebrook

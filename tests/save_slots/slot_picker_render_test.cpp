// The slot picker drawn off screen by the GL renderer, with its cards and with an erase strip open: the
// pictures go into the build folder, and their pixels show the panel reaching the bottom edge and the accent
// ring around the card of the slot in use.
#include "engine/platform/os.h"
#include "engine/render/render_test_util.h"
#include "engine/ui/canvas_painter.h"
#include "engine/ui/ui_fixture.h"
#include "save_slots/slot_picker.h"
#include "slot_store_fixture.h"

#include <optional>

namespace razebrook
{
namespace
{

constexpr double NOW_S = 1790000000.0;
constexpr std::int64_t NOW = 1790000000;

bool near(glm::vec4 got, glm::vec3 want, float tolerance = 0.04F)
{
    return glm::length(glm::vec3(got) - want) < tolerance;
}

class SlotPickerRender : public test::UiFixture
{
  protected:
    SlotPickerRender()
    {
        Sheet::reset_class_state();
        Sheet::set_instant(true);
        // Half the canvas: 540 x 1170 pixels.
        tree.root()->set_size({540, 1170});
        tree.root()->set_content_scale({1080, 2340});
    }
    ~SlotPickerRender() override
    {
        Sheet::reset_class_state();
        disk.reset();
    }

    Image draw(std::uint64_t id)
    {
        Control::layout_tree(*tree.root());
        RenderFrame frame;
        frame.size = tree.root()->size();
        frame.canvas = CanvasPainter::canvas_draws(*tree.root());
        GlRenderer* renderer = test::shared_renderer();
        renderer->render(id, frame);
        return renderer->read_back(id);
    }
    // The mean colour at a canvas point.
    static glm::vec4 at(const Image& image, glm::vec2 canvas, int radius = 0)
    {
        return test::mean_around(image, static_cast<int>(canvas.x / 2.0F), static_cast<int>(canvas.y / 2.0F),
                                 radius);
    }

    StandInClock clock{0, NOW_S, 0};
    std::optional<test::StoreOnDisk> disk;
};

TEST_F(SlotPickerRender, ThePickerReachesTheBottomEdgeAndRingsTheCardOfTheSlotInUse)
{
    ASSERT_NE(test::shared_renderer(), nullptr);
    disk.emplace("test_slot_picker_render",
                 std::vector<test::FilledSlot>{{1, "Job 6, 11 stars", 1500.0, NOW - 3600},
                                               {2, "Job 2, 4 stars", 300.0, NOW - 5 * 86400}},
                 1);
    const glm::vec3 backdrop(0.9F, 0.75F, 0.6F);
    auto* under = add_root(std::make_unique<ColorRect>("Backdrop", glm::vec4(backdrop, 1.0F)));
    under->set_anchors_preset(Control::Preset::FULL_RECT);
    auto* picker = static_cast<SlotPicker*>(Sheet::open(std::make_unique<SlotPicker>(), *layer));
    const MenuTheme& look = *picker->look;

    for (const bool strip : {false, true})
    {
        SCOPED_TRACE(strip ? "with a strip" : "cards");
        if (strip)
        {
            picker->cards()->get_node_as<Button>("Slot2/Row/Erase2")->press();
        }
        const Image image = draw(strip ? 41 : 40);
        test::save_picture(image, strip ? "slot_picker_strip" : "slot_picker");
        ASSERT_EQ(image.height(), 1170);

        // The panel's surface in the last two pixel rows, across the width.
        for (int y = image.height() - 2; y < image.height(); ++y)
        {
            for (const int x : {4, 135, 270, 405, 535})
            {
                EXPECT_TRUE(near(image.pixel(x, y), glm::vec3(look.surface))) << x << ", " << y;
            }
        }
        // The accent ring on every side of the card of the slot in use, the raised fill inside it.
        const Rect2 current = picker->cards()->get_node_as<Control>("Slot1")->global_rect();
        const glm::vec2 mid = current.position + current.size * 0.5F;
        const float border = MenuTheme::BUTTON_BORDER_PX * 0.5F;
        for (const glm::vec2 edge :
             {glm::vec2(current.position.x + border, mid.y + 60.0F),
              glm::vec2(current.end().x - border, mid.y), glm::vec2(mid.x, current.position.y + border),
              glm::vec2(mid.x, current.end().y - border)})
        {
            EXPECT_TRUE(near(at(image, edge), glm::vec3(look.accent), 0.08F)) << edge.x << ", " << edge.y;
        }
        EXPECT_TRUE(near(at(image, {mid.x, current.position.y + 24.0F}, 1), glm::vec3(look.raised)));
        // Above the panel: the backdrop under the scrim.
        EXPECT_TRUE(near(at(image, {300.0F, 300.0F}, 1), backdrop * 0.2F));
        if (strip)
        {
            // The strip in the raised colour, its danger button in red.
            const auto* danger = picker->cards()->get_node_as<Control>("Confirm2/Column/Buttons/Danger");
            ASSERT_NE(danger, nullptr);
            const Rect2 d = danger->global_rect();
            EXPECT_TRUE(near(at(image, d.position + glm::vec2(30.0F, 20.0F), 1), glm::vec3(look.danger)));
            const Rect2 s = picker->cards()->get_node_as<Control>("Confirm2")->global_rect();
            EXPECT_TRUE(near(at(image, s.position + glm::vec2(60.0F, 12.0F), 1), glm::vec3(look.raised)));
        }
        else
        {
            // The card of another slot has no ring.
            const Rect2 other = picker->cards()->get_node_as<Control>("Slot2")->global_rect();
            EXPECT_TRUE(near(at(image, {other.position.x + other.size.x * 0.5F, other.position.y + border}),
                             glm::vec3(look.raised), 0.08F));
        }
    }
}

} // namespace
} // namespace razebrook

// Each of the kit's sheets in the default look over a bright backdrop, drawn off screen by the GL renderer:
// the pictures go into the build folder, and their pixels show the panel down to the bottom edge, the scrim
// over the backdrop above it, and the accent or danger fill of each sheet's main button.
#include "engine/platform/files.h"
#include "engine/render/render_test_util.h"
#include "engine/ui/canvas_painter.h"
#include "engine/ui/ui_fixture.h"
#include "menu_kit/confirm_sheet.h"
#include "menu_kit/menu_settings.h"
#include "menu_kit/more_games_sheet.h"
#include "menu_kit/more_page.h"
#include "menu_kit/pause_sheet.h"
#include "menu_kit/result_card.h"
#include "menu_kit/settings_sheet.h"
#include "menu_kit/text_page.h"

#include <functional>

namespace razebrook
{
namespace
{

// Opens each of the kit's sheets in turn over a plain bright backdrop, renders the tree and
// compares a few pixels with the theme's colours. A table of cases supplies a factory for each
// sheet and, where one is checked, the name of its main button. One loop opens, lays out, draws,
// saves and samples each sheet, then closes it before the next. Colours are compared by their
// distance in RGB, with alpha left out. Class-wide sheet state and the settings path are changed
// along the way and put back at the end.
bool near(glm::vec4 got, glm::vec3 want, float tolerance = 0.04F)
{
    return glm::length(glm::vec3(got) - want) < tolerance;
}

// `make` is a factory and not a finished sheet, so each one is built inside the loop, after the
// class state is reset, and its ownership passes to Sheet::open. A null `button` skips the fill
// check.
struct Case
{
    const char* name;
    std::function<std::unique_ptr<Sheet>()> make;
    const char* button; // the button whose fill is checked, or none
    bool danger;        // its fill is the danger colour, not the accent
};

class KitSheetRender : public test::UiFixture
{
};

TEST_F(KitSheetRender, EachSheetShowsItsPanelToTheBottomEdgeUnderTheScrimWithItsMainButtonFilled)
{
    GlRenderer* renderer = test::shared_renderer();
    ASSERT_NE(renderer, nullptr);
    const auto user = std::filesystem::path(RAZEBROOK_BUILD_DIR) / "test_menu_kit_render";
    std::filesystem::create_directories(user);
    ASSERT_TRUE(Files::set_user_dir(user));
    // Points the menu settings at a file of this test's own inside the folder set above, away from
    // the default path.
    MenuSettings::path = "user://render_menu_settings.json";
    Image icon(128, 128);
    icon.fill(glm::vec4(0.2F, 0.6F, 0.9F, 1.0F));
    ASSERT_EQ(icon.save_png((user / "icon.png").string()), ImageStatus::OK);
    const Case cases[] = {
        {"pause",
         []
         {
             auto s = std::make_unique<PauseSheet>();
             s->has_restart = true;
             // Leaves the tree running, as the same tree goes on to serve the sheets after this
             // one.
             s->pauses_tree = false;
             return s;
         },
         "Resume", false},
        {"confirm",
         []
         {
             auto s = std::make_unique<ConfirmSheet>();
             s->question = "Erase all progress? This cannot be undone.";
             return s;
         },
         "Yes", true},
        {"settings",
         []
         {
             auto s = std::make_unique<SettingsSheet>();
             s->graphics_choices = {"Low", "Medium", "High"};
             s->graphics_value = "Medium";
             s->saves = false;
             return s;
         },
         nullptr, false},
        {"result_won",
         []
         {
             auto s = std::make_unique<ResultCard>();
             s->title_words = "Job 4 clear";
             s->numbers = {{"Pay", 1200}, {"Swings", 7}};
             s->extra_words = "Yard";
             return s;
         },
         "Next", false},
        {"result_lost",
         []
         {
             auto s = std::make_unique<ResultCard>();
             // The lost card uses the same class as the won one; only this flag and the words
             // differ, and no main button is looked for.
             s->won = false;
             s->title_words = "Out of swings";
             s->why = "The building still stands.";
             return s;
         },
         nullptr, false},
        {"more",
         []
         {
             auto s = std::make_unique<MorePage>();
             s->rows = {"save_slots", "erase", "whats_new", "credits", "privacy_policy"};
             s->version_line = "v0.1.0 | abc1234 | debug";
             return s;
         },
         nullptr, false},
        {"text",
         []
         {
             auto s = std::make_unique<TextPage>();
             s->title_words = "What's new";
             s->text = "Cranes now lean into the wind, and the dust settles slower after a fall.";
             return s;
         },
         nullptr, false},
        {"more_games",
         []
         {
             auto s = std::make_unique<MoreGamesSheet>();
             s->games = {
                 GameEntry{"kiln", "Kiln", "Fire the pots.", "com.example.kiln", "user://icon.png", ""}};
             return s;
         },
         nullptr, false},
    };
    // Half the canvas: 540 x 1170 pixels.
    tree.root()->set_size({540, 1170});
    // Sheets are laid out in 1080 x 2340 canvas units but drawn at half that, so canvas positions
    // have to be halved before they are used as pixels.
    tree.root()->set_content_scale({1080, 2340});
    const glm::vec3 backdrop(0.9F, 0.75F, 0.6F);
    auto* under = add_root(std::make_unique<ColorRect>("Backdrop", glm::vec4(backdrop, 1.0F)));
    under->set_anchors_preset(Control::Preset::FULL_RECT);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Sheet::reset_class_state();
        // Opened instantly, the panel is in its final place for the one frame that is drawn, with
        // no slide to wait for.
        Sheet::set_instant(true);
        Sheet* sheet = Sheet::open(c.make(), *layer);
        layout();
        layout();
        RenderFrame frame;
        frame.size = tree.root()->size();
        frame.canvas = CanvasPainter::canvas_draws(*tree.root());
        renderer->render(22, frame);
        const Image image = renderer->read_back(22);
        // Saved before the pixels are checked, so a failing case still leaves its picture to look
        // at.
        test::save_picture(image, std::string("menu_kit_") + c.name);
        ASSERT_EQ(image.height(), 1170);
        // Takes a canvas point, halves it to a pixel and averages around it. Canvas (300, 50) is
        // read at pixel (150, 25).
        const auto at = [&image](glm::vec2 canvas) {
            return test::mean_around(image, static_cast<int>(canvas.x / 2.0F),
                                     static_cast<int>(canvas.y / 2.0F), 1);
        };
        // The colours come from the sheet's own theme, so a change to the theme's palette does not
        // call for new numbers here.
        const MenuTheme& look = *sheet->look;
        // The panel's surface in the last two pixel rows, in the side margin and the middle.
        for (const int y : {image.height() - 2, image.height() - 1})
        {
            for (const int x : {20, 270, 520})
            {
                EXPECT_TRUE(near(image.pixel(x, y), glm::vec3(look.surface))) << x << ", " << y;
            }
        }
        // Above the panel, away from the X: the backdrop under the scrim.
        const Rect2 panel = sheet->panel()->global_rect();
        // A tall sheet is sampled at a fixed height near the top of the screen; the others 40
        // canvas units above wherever their panel begins.
        const float above = sheet->tall ? 50.0F : panel.position.y - 40.0F;
        // A panel reaching nearly to the top would put the sample off the picture, so that fails
        // here and not as a wrong colour.
        ASSERT_GT(above, 0.0F);
        // The scrim lets a fifth of the backdrop through: (0.9, 0.75, 0.6) becomes (0.18, 0.15,
        // 0.12). The bright backdrop keeps that well apart from its unshaded colour.
        EXPECT_TRUE(near(at({300.0F, above}), backdrop * 0.2F)) << "at y " << above;
        if (c.button != nullptr)
        {
            Control* button = nullptr;
            sheet->walk(
                [&](Node& n)
                {
                    if (n.name() == c.button)
                    {
                        button = dynamic_cast<Control*>(&n);
                    }
                    // Returning false ends the walk at the first match. A node of that name that
                    // is no Control leaves `button` null, and the search goes on.
                    return button == nullptr;
                });
            ASSERT_NE(button, nullptr);
            const Rect2 r = button->global_rect();
            const glm::vec3 fill(c.danger ? look.danger : look.accent);
            // Both samples keep away from the button's centre, one near the top edge and one near
            // the left, since a label drawn there would mix its colour into the mean.
            EXPECT_TRUE(near(at({r.position.x + r.size.x * 0.5F, r.position.y + 24.0F}), fill));
            EXPECT_TRUE(near(at({r.position.x + 60.0F, r.position.y + r.size.y * 0.5F}), fill));
        }
        Sheet::close_all();
        // Gives the tree a frame after closing, before the next sheet opens on the same layer.
        tree.iterate(0.0);
    }
    // The sheet state and the settings path are static and outlive the fixture, so later tests in
    // the same process would otherwise inherit them.
    Sheet::reset_class_state();
    MenuSettings::path = MenuSettings::DEFAULT_PATH;
    std::filesystem::remove_all(user);
}

} // namespace
} // namespace razebrook

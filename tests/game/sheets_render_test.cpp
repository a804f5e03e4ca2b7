// The settings sheet, the More page, the yard shop over the parts yard, the district map and a forty-entry
// ledger drawn off screen over the whole game: the pictures go into <build>/render_tests/, and the chosen
// row of the shop and of the map wears the look's accent ring while the rows beside it wear none.
#include "engine/app/gl_scene_renderer.h"
#include "engine/render/render_test_util.h"
#include "engine/ui/label.h"
#include "engine/ui/slider.h"
#include "game/ledger_sheet.h"
#include "game/map_sheet.h"
#include "game/shell.h"
#include "game/yard_sheet.h"
#include "game_root.h"
#include "menu_kit/more_page.h"
#include "menu_kit/settings_sheet.h"

namespace razebrook
{
namespace
{

constexpr glm::ivec2 SIZE{540, 1170}; // half the design canvas each way

bool near(glm::vec4 got, glm::vec4 want, float tolerance = 0.08F)
{
    return glm::length(glm::vec3(got) - glm::vec3(want)) < tolerance;
}

class SheetsRender : public test::GameRoot
{
  protected:
    Main* boot()
    {
        EXPECT_NE(test::shared_renderer(), nullptr); // the off-screen context comes first
        renderer = std::make_unique<GlSceneRenderer>();
        start();
        tree->root()->set_size(SIZE);
        tree->root()->set_content_scale({1080.0F, 2340.0F});
        return root;
    }
    Sheet* opened(const std::string& name)
    {
        root->shell()->open(name);
        frames(60);
        return root->shell()->sheet_for(name);
    }
    Image draw(const std::string& name)
    {
        Control::layout_tree(*tree->root());
        renderer->render(*tree->root());
        Image image = renderer->read_back(*tree->root());
        test::save_picture(image, "sheets_" + name);
        return image;
    }
    // The pixel halfway down a control's left edge, inside its border, in the half-size picture.
    static glm::vec4 left_edge(const Image& image, const Control& c)
    {
        const Rect2 r = c.global_rect();
        return test::mean_around(image, static_cast<int>((r.position.x + 3.0F) / 2.0F),
                                 static_cast<int>((r.position.y + r.size.y / 2.0F) / 2.0F), 0);
    }
    static glm::vec4 centre(const Image& image, const Control& c)
    {
        const Rect2 r = c.global_rect();
        return test::mean_around(image, static_cast<int>((r.position.x + r.size.x / 2.0F) / 2.0F),
                                 static_cast<int>((r.position.y + r.size.y / 2.0F) / 2.0F), 1);
    }

    std::unique_ptr<GlSceneRenderer> renderer;
};

TEST_F(SheetsRender, TheShopOverThePartsYardRingsTheChosenPartsRow)
{
    boot();
    for (const char* id : {"cable", "ball", "counterweight"})
    {
        ASSERT_TRUE(root->state.discover_upgrade(id));
    }
    auto* yard = dynamic_cast<YardSheet*>(opened("yard"));
    ASSERT_NE(yard, nullptr);
    yard->select("ball");
    frames(200); // the camera's turn to the lot settles
    const Image image = draw("shop");
    ASSERT_EQ(image.width(), SIZE.x);
    const glm::vec4 accent = yard->look->accent;
    EXPECT_TRUE(near(left_edge(image, *static_cast<Control*>(yard->rows_box->child(1))), accent));
    EXPECT_FALSE(near(left_edge(image, *static_cast<Control*>(yard->rows_box->child(0))), accent));
    EXPECT_FALSE(near(left_edge(image, *static_cast<Control*>(yard->rows_box->child(2))), accent));
    // The clear scrim lets the scene show above the panel: the top strip is neither the panel's fill nor
    // dark.
    const glm::vec4 above = test::mean_around(image, SIZE.x / 4, SIZE.y / 20, 2);
    EXPECT_FALSE(near(above, yard->look->surface, 0.1F));
    EXPECT_GT(above.r + above.g + above.b, 0.9F);
}

TEST_F(SheetsRender, TheMapRingsTheCareersDistrict)
{
    boot();
    root->state.job_stars = {3, 3, 3};
    root->state.job = 9;
    auto* map = dynamic_cast<MapSheet*>(opened("map"));
    ASSERT_NE(map, nullptr);
    const Image image = draw("map");
    const glm::vec4 accent = map->look->accent;
    EXPECT_TRUE(near(left_edge(image, *map->rows[1]), accent));
    EXPECT_FALSE(near(left_edge(image, *map->rows[0]), accent));
    EXPECT_FALSE(near(left_edge(image, *map->rows[2]), accent));
}

TEST_F(SheetsRender, TheLedgerOfFortyBuildingsOpensOnTheNewestUnderItsAccentTotal)
{
    boot();
    for (int i = 1; i <= 40; ++i)
    {
        root->state.ledger.push_back({i, 900 + 10 * i});
    }
    root->state.sites_cleared = 40;
    auto* ledger = dynamic_cast<LedgerSheet*>(opened("ledger"));
    ASSERT_NE(ledger, nullptr);
    const Image image = draw("ledger");
    EXPECT_EQ(ledger->scroll->scroll_vertical(), ledger->scroll->max_scroll_vertical());
    EXPECT_GT(ledger->scroll->max_scroll_vertical(), 0);
    // Some of the total's pixels are drawn in the accent.
    const Rect2 r = ledger->total_label->global_rect();
    int inked = 0;
    for (int y = static_cast<int>(r.position.y / 2.0F);
         y < static_cast<int>((r.position.y + r.size.y) / 2.0F); ++y)
    {
        for (int x = static_cast<int>(r.position.x / 2.0F);
             x < static_cast<int>((r.position.x + r.size.x) / 2.0F); ++x)
        {
            inked += near(image.pixel(x, y), ledger->look->accent, 0.12F) ? 1 : 0;
        }
    }
    EXPECT_GT(inked, 20);
}

TEST_F(SheetsRender, TheSettingsAndTheMorePageDrawOverTheScene)
{
    boot();
    auto* settings = dynamic_cast<SettingsSheet*>(opened("settings"));
    ASSERT_NE(settings, nullptr);
    const Image shown = draw("settings");
    HSlider* music = nullptr;
    settings->walk(
        [&](Node& n)
        {
            music = music == nullptr ? dynamic_cast<HSlider*>(&n) : music;
            return true;
        });
    ASSERT_NE(music, nullptr);
    // A full level fills the track in the accent.
    const Rect2 track = music->global_rect();
    EXPECT_TRUE(
        near(test::mean_around(shown, static_cast<int>((track.position.x + track.size.x * 0.1F) / 2.0F),
                               static_cast<int>((track.position.y + track.size.y / 2.0F) / 2.0F), 0),
             settings->look->accent, 0.15F));
    EXPECT_TRUE(near(centre(shown, *settings->panel()), settings->look->surface, 0.12F) ||
                near(centre(shown, *settings->panel()), settings->look->raised, 0.12F));

    root->shell()->open_more_for_a_shot();
    frames(60);
    auto* more = dynamic_cast<MorePage*>(Sheet::top());
    ASSERT_NE(more, nullptr);
    const Image page = draw("more");
    Control* rows = more->list;
    ASSERT_NE(rows, nullptr);
    EXPECT_TRUE(near(centre(page, *static_cast<Control*>(rows->child(0))), more->look->raised, 0.1F));
}

} // namespace
} // namespace razebrook

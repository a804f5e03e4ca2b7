// The theme's faces, sizes and factories: what each made control carries, how the strips and the scrim sit
// and take touches, and the button's own colours held to the contrast rule.
#include "engine/draw/font.h"
#include "engine/draw/texture.h"
#include "engine/platform/files.h"
#include "engine/platform/log.h"
#include "engine/ui/theme.h"
#include "game/contrast.h"
#include "game/ui_theme.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace razebrook
{
namespace
{

namespace fs = std::filesystem;

std::string lower(std::string s)
{
    // tolower is undefined for a negative char, so each one goes through unsigned char first.
    std::transform(s.begin(), s.end(), s.begin(),
                   [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); });
    return s;
}

// The project root is process-wide, so it is saved before being pointed at the source tree and put
// back by the destructor, which runs even when an ASSERT ends a test early. The test with an empty
// root leans on this to undo its own change.
class UiThemeTest : public testing::Test
{
  protected:
    UiThemeTest()
    {
        _old_root = Files::project_root();
        Files::set_project_root(RAZEBROOK_SOURCE_DIR);
    }
    ~UiThemeTest() override { Files::set_project_root(_old_root); }

  private:
    fs::path _old_root;
};

// These checks need only constants, and GoogleTest wants one fixture per suite name, hence a
// separate suite without the fixture.
TEST(UiThemeSizes, StandInOrderAndKeepTheTouchFloor)
{
    EXPECT_GT(UiTheme::SIZE_TITLE, UiTheme::SIZE_READOUT);
    EXPECT_GT(UiTheme::SIZE_READOUT, UiTheme::SIZE_BANNER);
    EXPECT_GT(UiTheme::SIZE_BANNER, UiTheme::SIZE_SUMMARY);
    EXPECT_GT(UiTheme::SIZE_SUMMARY, UiTheme::SIZE_HUD);
    EXPECT_GT(UiTheme::SIZE_HUD, UiTheme::SIZE_STAMP);
    EXPECT_GT(UiTheme::SIZE_STAMP, 20);
    EXPECT_GE(UiTheme::SIZE_BODY, 14.0 * UiTheme::S26_ULTRA_PX_PER_DP);
    EXPECT_EQ(UiTheme::MIN_TOUCH_PX, 135.0);
}

TEST_F(UiThemeTest, AllPathsNameTheFourFilesOfTheFontsSourceListInOrder)
{
    std::ifstream in(fs::path(RAZEBROOK_SOURCE_DIR) / "assets/fonts/SOURCE.md");
    std::vector<std::string> listed;
    std::string line;
    while (std::getline(in, line))
    {
        if (line.rfind("| `", 0) == 0)
        {
            // Takes the name between the two backticks of a table row. For a name such as A.ttf
            // the text starts at 3 and the closing tick is at 8, so 8 - 3 = 5 characters are
            // taken.
            listed.push_back("assets/fonts/" + line.substr(3, line.find('`', 3) - 3));
        }
    }
    const std::array<std::string, 4> paths = UiTheme::all_paths();
    std::vector<std::string> sorted_paths(paths.begin(), paths.end());
    std::sort(sorted_paths.begin(), sorted_paths.end());
    std::sort(listed.begin(), listed.end());
    // Both lists are sorted, so the order of the rows in the file is free; the order of all_paths
    // itself is held by the four checks below. A file that cannot be opened leaves listed empty
    // and fails here.
    EXPECT_EQ(sorted_paths, listed);
    EXPECT_EQ(paths[0], UiTheme::DISPLAY_PATH);
    EXPECT_EQ(paths[1], UiTheme::DISPLAY_SEMI_PATH);
    EXPECT_EQ(paths[2], UiTheme::TEXT_PATH);
    EXPECT_EQ(paths[3], UiTheme::TEXT_SEMI_PATH);
}

TEST_F(UiThemeTest, TheFacesLoadOnceAreSharedAndAreOswaldAndBarlow)
{
    struct Case
    {
        std::shared_ptr<const Font> (*face)();
        const char* path;
        const char* family;
    };
    const Case cases[] = {
        {UiTheme::display, UiTheme::DISPLAY_PATH, "oswald"},
        {UiTheme::display_semi, UiTheme::DISPLAY_SEMI_PATH, "oswald"},
        {UiTheme::text, UiTheme::TEXT_PATH, "barlow"},
        {UiTheme::text_semi, UiTheme::TEXT_SEMI_PATH, "barlow"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.path);
        const std::shared_ptr<const Font> f = c.face();
        ASSERT_NE(f, nullptr);
        EXPECT_NE(lower(f->family_name()).find(c.family), std::string::npos) << f->family_name();
        EXPECT_EQ(c.face(), f);
        EXPECT_EQ(fs::path(f->path()), fs::path(RAZEBROOK_SOURCE_DIR) / c.path);
    }
    EXPECT_NE(UiTheme::display(), UiTheme::text());
}

TEST_F(UiThemeTest, AFaceThatDoesNotLoadSaysSoOnceAndFallsBackToTheEnginesFace)
{
    // The process id keeps two runs at the same time from sharing the folder, and one from
    // deleting it under the other.
    const fs::path empty = fs::temp_directory_path() / ("razebrook_no_fonts_" + std::to_string(::getpid()));
    fs::create_directories(empty);
    const std::shared_ptr<const Font> fallback = Theme::fallback().default_font();
    // From here no font file can be found. A face already loaded under the source root must not be
    // handed out again, or neither the fallback nor the error would show.
    Files::set_project_root(empty);
    std::vector<std::string> errors;
    Log::set_sink([&errors](Log::Stream, std::string_view l) { errors.emplace_back(l); });
    EXPECT_EQ(UiTheme::display(), fallback);
    // The repeat shows that the failure is remembered: the same fallback comes back, with no
    // second error line.
    EXPECT_EQ(UiTheme::display(), fallback);
    // The sink refers to the local errors, so it is emptied before the ASSERT below can leave the
    // function.
    Log::set_sink({});
    ASSERT_EQ(errors.size(), 1U);
    EXPECT_NE(errors[0].find(UiTheme::DISPLAY_PATH), std::string::npos);
    // A label in a face that is none still carries its size and colour, and lays out nothing.
    const std::unique_ptr<Label> l = UiTheme::label(nullptr, UiTheme::SIZE_HUD, UiTheme::WHITE);
    EXPECT_EQ(l->font_size(), UiTheme::SIZE_HUD);
    fs::remove_all(empty);
}

TEST_F(UiThemeTest, ALabelCarriesItsFaceSizeColourAndOutline)
{
    const std::unique_ptr<Label> l = UiTheme::label(UiTheme::display(), UiTheme::SIZE_HUD, UiTheme::AMBER);
    EXPECT_EQ(l->theme_font(), UiTheme::display());
    EXPECT_EQ(l->font_size(), 40);
    EXPECT_EQ(l->font_color(), UiTheme::AMBER);
    // 14 is the outline when none is asked for; the 0 passed for the plain label turns it off.
    EXPECT_EQ(l->outline_size(), 14);
    EXPECT_EQ(l->theme_color("font_outline_color"), glm::vec4(0.0F, 0.0F, 0.0F, 0.9F));
    const std::unique_ptr<Label> plain =
        UiTheme::label(UiTheme::text_semi(), UiTheme::SIZE_BODY, UiTheme::WHITE, 0);
    EXPECT_EQ(plain->outline_size(), 0);
    EXPECT_EQ(plain->theme_font(), UiTheme::text_semi());
}

TEST_F(UiThemeTest, AButtonHasTheGamesFaceLooksPerStateAndTheTouchFloor)
{
    const std::unique_ptr<Button> b = UiTheme::button("PLAY");
    EXPECT_EQ(b->text(), "PLAY");
    EXPECT_EQ(b->theme_font(), UiTheme::display_semi());
    EXPECT_EQ(b->font_size(), UiTheme::SIZE_BUTTON);
    const glm::vec2 least = b->combined_minimum_size();
    EXPECT_GE(least.y, 135.0F);
    EXPECT_GT(least.x, 300.0F);
    EXPECT_EQ(least, glm::vec2(520.0F, 135.0F));
    struct Look
    {
        const char* state;
        glm::vec4 background;
    };
    // Focus shares the hover box and disabled the normal one; all five must have the same border,
    // corners and side margins.
    const Look looks[] = {
        {"normal", UiTheme::BUTTON_NORMAL},   {"pressed", UiTheme::BUTTON_PRESSED},
        {"hover", UiTheme::BUTTON_HOVER},     {"focus", UiTheme::BUTTON_HOVER},
        {"disabled", UiTheme::BUTTON_NORMAL},
    };
    for (const Look& l : looks)
    {
        SCOPED_TRACE(l.state);
        const StyleBox box = b->style(l.state);
        EXPECT_TRUE(box.is_flat());
        EXPECT_EQ(box.bg_color, l.background);
        EXPECT_EQ(box.border_width, Sides::all(3.0F));
        EXPECT_EQ(box.border_color, UiTheme::AMBER);
        EXPECT_EQ(box.corner_radius, Corners::all(6.0F));
        EXPECT_EQ(box.content_margin.left, 28.0F);
        EXPECT_EQ(box.content_margin.right, 28.0F);
    }
    EXPECT_EQ(b->theme_color("font_color"), UiTheme::WHITE);
    for (const char* c :
         {"font_hover_color", "font_pressed_color", "font_hover_pressed_color", "font_focus_color"})
    {
        EXPECT_EQ(b->theme_color(c), UiTheme::AMBER) << c;
    }
    EXPECT_EQ(b->theme_color("font_disabled_color"), UiTheme::DIM);
    // Every ink the button can show clears the floor on every box it can show it on.
    for (const char* ink : {"font_color", "font_hover_color", "font_pressed_color",
                            "font_hover_pressed_color", "font_focus_color"})
    {
        // Each ink is tried on each box, 15 pairs, not just on the box of its own state. The focus
        // box needs no turn of its own, as it has the hover colour, and the disabled ink is held
        // only to its own box.
        for (const char* state : {"normal", "pressed", "hover"})
        {
            EXPECT_GT(Contrast::ratio(b->theme_color(ink), b->style(state).bg_color), Contrast::AA_NORMAL)
                << ink << " on " << state;
        }
    }
    EXPECT_GT(Contrast::ratio(b->theme_color("font_disabled_color"), b->style("disabled").bg_color),
              Contrast::AA_NORMAL);
}

TEST_F(UiThemeTest, TheSquarePauseAndTipButtonsFitTheirCaptions)
{
    for (const char* caption : {"II", "TIP"})
    {
        SCOPED_TRACE(caption);
        const std::unique_ptr<Button> b = UiTheme::button(caption);
        // This takes the place of the default 520 by 135. The side margins use 28 + 28 = 56 px,
        // which leaves 80 px for the caption; a wider one would push the button out of square.
        b->set_custom_minimum_size(glm::vec2(136.0F, 136.0F));
        EXPECT_EQ(b->combined_minimum_size(), glm::vec2(136.0F, 136.0F));
        EXPECT_LE(b->text_width() + 56.0F, 136.0F);
    }
}

TEST_F(UiThemeTest, ShadeStripsSitAtTheirEdgeFadeInwardAndLetTouchesThrough)
{
    for (const bool from_top : {true, false})
    {
        SCOPED_TRACE(from_top ? "top" : "bottom");
        auto parent = std::make_unique<Control>();
        parent->set_size(glm::vec2(1080.0F, 2340.0F));
        TextureRect* strip = parent->add_child(UiTheme::shade(from_top, 900.0F, 0.62F));
        // The strip's rect is read only after this pass has placed it in the parent.
        Control::layout_tree(*parent);
        EXPECT_EQ(strip->mouse_filter(), Control::MouseFilter::IGNORE);
        EXPECT_EQ(strip->rect().size, glm::vec2(1080.0F, 900.0F));
        // The lower strip starts at 2340 - 900 = 1440, so it ends on the parent's bottom edge.
        EXPECT_EQ(strip->rect().position.y, from_top ? 0.0F : 2340.0F - 900.0F);
        const Image& image = strip->texture()->image();
        ASSERT_EQ(image.width(), 4);
        ASSERT_EQ(image.height(), 256);
        // Row 0 is the top of the image, so the dark end is row 0 for the top strip and row 255
        // for the bottom one.
        const glm::vec4 edge = image.pixel(1, from_top ? 0 : 255);
        const glm::vec4 inner = image.pixel(1, from_top ? 255 : 0);
        // One step of an 8-bit channel is allowed: 0.62 * 255 = 158.1 would be kept as 158, which
        // reads back as 0.6196.
        EXPECT_NEAR(edge.a, 0.62F, 1.0F / 255.0F);
        EXPECT_EQ(inner.a, 0.0F);
        EXPECT_NEAR(edge.r, 0.02F, 1.0F / 255.0F);
        EXPECT_NEAR(edge.b, 0.03F, 1.0F / 255.0F);
        for (int y = 1; y < 256; ++y)
        {
            const float a = image.pixel(0, y).a;
            const float before = image.pixel(0, y - 1).a;
            // Walking down the image, the top strip may only stay level or get fainter and the
            // bottom one only stay level or get stronger, so no band breaks the fade.
            ASSERT_TRUE(from_top ? a <= before : a >= before) << y;
        }
    }
}

TEST_F(UiThemeTest, TheScrimCoversItsParentAndStopsTouches)
{
    auto parent = std::make_unique<Control>();
    parent->set_size(glm::vec2(1080.0F, 2340.0F));
    ColorRect* scrim = parent->add_child(UiTheme::scrim());
    Control::layout_tree(*parent);
    EXPECT_EQ(scrim->rect().size, glm::vec2(1080.0F, 2340.0F));
    // The strips use IGNORE; the scrim has to hold touches back from what lies beneath it.
    EXPECT_EQ(scrim->mouse_filter(), Control::MouseFilter::STOP);
    EXPECT_GT(scrim->color().a, 0.5F);
    EXPECT_EQ(scrim->color(), glm::vec4(0.02F, 0.02F, 0.03F, 0.78F));
}

} // namespace
} // namespace razebrook

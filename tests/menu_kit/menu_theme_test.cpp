// The menu look: ink contrast, corner radii, the drawn switch and grabber images, the builders' focus rings
// and the rows' and labels' fonts and placing.
#include "engine/draw/font.h"
#include "engine/draw/texture.h"
#include "engine/ui/box_container.h"
#include "engine/ui/ui_fixture.h"
#include "menu_kit/menu_theme.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>

namespace razebrook
{
namespace
{

// Builds controls with a MenuTheme and reads back what they were given: styles, inks, fonts,
// minimum sizes and drawn icons. Tests set fields of the look, such as accent, button_style or
// display_font, and then call a builder, so a change has to come before the control that should
// show it. Icon colours are sampled with pixel_is, which turns float channels into clamped 0 to
// 255 steps here before comparing. Only the row test needs a laid-out tree; the others read the
// controls directly.
int byte_of(float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0F, 1.0F) * 255.0F)); }

// Pixel (x, y) of `image` equals `want` within one step per channel.
::testing::AssertionResult pixel_is(const Image& image, int x, int y, glm::vec4 want)
{
    const glm::vec4 got = image.pixel(x, y);
    for (int c = 0; c < 4; ++c)
    {
        // One step of slack absorbs rounding: a wanted 0.5 becomes 128, and a pixel stored as 127
        // still passes.
        if (std::abs(byte_of(got[c]) - byte_of(want[c])) > 1)
        {
            // Returning the result instead of asserting here makes EXPECT_TRUE report the caller's
            // line along with its SCOPED_TRACE name.
            return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") channel " << c << " is "
                                                 << byte_of(got[c]) << ", wants " << byte_of(want[c]);
        }
    }
    return ::testing::AssertionSuccess();
}

// Replaces the alpha and leaves the colour channels alone; it doesn't multiply by the alpha
// already there.
glm::vec4 faded(glm::vec4 c, float alpha) { return glm::vec4(glm::vec3(c), alpha); }

TEST(MenuTheme, InkOnAFillIsWhiteOnBothRedsAndDarkOnTheAccent)
{
    const glm::vec4 dark = rgb_hex(0x16130c);
    struct Case
    {
        const char* name;
        glm::vec4 fill;
        glm::vec4 ink;
    };
    // The ink depends on the fill alone, as ink_on is called without a look. The two different
    // reds show that white isn't tied to one exact danger colour, and black and white cover the
    // extremes.
    const Case cases[] = {
        {"the kit's danger", rgb_hex(0xc62f35), glm::vec4(1.0F)},
        {"the game's danger", glm::vec4(0.78F, 0.2F, 0.16F, 1.0F), glm::vec4(1.0F)},
        {"the accent", rgb_hex(0xf2c14e), dark},
        {"black", glm::vec4(0, 0, 0, 1), glm::vec4(1.0F)},
        {"white", glm::vec4(1.0F), dark},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MenuTheme::ink_on(c.fill), c.ink);
    }
}

TEST(MenuTheme, CornerRadiusInDpIsDrawnInWholeCanvasPixels)
{
    MenuTheme look;
    EXPECT_EQ(look.corner_px(), 45.0F);
    EXPECT_EQ(look.primary("Play")->style("normal").corner_radius, Corners::all(45.0F));
    // A sheet rounds only two corners by default; passing false rounds all four.
    EXPECT_EQ(look.sheet_style().corner_radius, (Corners{45.0F, 45.0F, 0.0F, 0.0F}));
    EXPECT_EQ(look.sheet_style(false).corner_radius, Corners::all(45.0F));
    // The radius is read when it is asked for, so changing the field affects the next corner_px
    // call and the next button built. 4 comes out as 11, a whole pixel count.
    look.corner_radius = 4.0F;
    EXPECT_EQ(look.corner_px(), 11.0F);
    EXPECT_EQ(look.small("Quit")->style("pressed").corner_radius, Corners::all(11.0F));
    // A radius that is not a number must become 0, since NaN would otherwise carry on through any
    // arithmetic done with it.
    look.corner_radius = std::nanf("");
    EXPECT_EQ(look.corner_px(), 0.0F);
}

TEST(MenuTheme, SwitchImagesShowTheKnobAndTrackInTheirColoursOnEitherSide)
{
    MenuTheme look;
    CheckButton toggle;
    look.style_switch(toggle);
    const float dim = MenuTheme::DISABLED_INK_ALPHA;
    // The two sample points lie on the middle line, 38 px from either end of a 135 px image (135 -
    // 38 = 97). One falls on the knob and the other on the track.
    struct Case
    {
        const char* icon;
        glm::vec4 at_97; // the right knob place
        glm::vec4 at_38; // the left one
    };
    // Each mirrored image swaps the two colours of its plain twin. The disabled ones keep the same
    // colours and change only the alpha.
    const Case cases[] = {
        {"checked", look.on_accent, look.accent},
        {"checked_mirrored", look.accent, look.on_accent},
        {"unchecked", look.raised, look.muted},
        {"unchecked_mirrored", look.muted, look.raised},
        {"checked_disabled", faded(look.on_accent, dim), faded(look.accent, dim)},
        {"checked_disabled_mirrored", faded(look.accent, dim), faded(look.on_accent, dim)},
        {"unchecked_disabled", faded(look.raised, dim), faded(look.muted, dim)},
        {"unchecked_disabled_mirrored", faded(look.muted, dim), faded(look.raised, dim)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.icon);
        const auto icon = toggle.theme_icon(c.icon);
        ASSERT_NE(icon, nullptr);
        const Image& image = icon->image();
        EXPECT_EQ(image.width(), 135);
        EXPECT_EQ(image.height(), 76);
        EXPECT_TRUE(pixel_is(image, 97, 38, c.at_97));
        EXPECT_TRUE(pixel_is(image, 38, 38, c.at_38));
        // Outside the rounded ends nothing is drawn.
        EXPECT_EQ(image.pixel(0, 0).a, 0.0F);
        EXPECT_EQ(image.pixel(134, 75).a, 0.0F);
    }
    // The switch's row keeps the touch floor; the images are drawn untinted with no background.
    toggle.set_theme(nullptr);
    EXPECT_GE(toggle.combined_minimum_size().y, MenuTheme::CONTROL_PX);
    EXPECT_GE(toggle.combined_minimum_size().x, 202.5F);
    EXPECT_EQ(toggle.style("normal").kind, StyleBox::Kind::EMPTY);
    EXPECT_EQ(toggle.style("pressed").kind, StyleBox::Kind::EMPTY);
    // A new toggle is off, enabled and not mirrored, so of the eight images it picks the plain
    // "unchecked".
    EXPECT_EQ(toggle.switch_icon_name(), "unchecked");
}

TEST(MenuTheme, GrabberImagesAreAccentDiscsWithARimAndAFadedRimlessDiscWhenDisabled)
{
    MenuTheme look;
    HSlider slider;
    look.style_slider(slider);
    struct Case
    {
        const char* icon;
        glm::vec4 centre;
        glm::vec4 rim; // at (36, 2), inside the 4 px rim
    };
    // The disabled disc expects one colour at both the centre and the rim, which is how the
    // missing rim is detected. The enabled ones must differ there.
    const Case cases[] = {
        {"grabber", look.accent, look.on_accent},
        {"grabber_highlight", MenuTheme::lightened(look.accent, 0.15F), look.on_accent},
        {"grabber_disabled", faded(look.muted, MenuTheme::DISABLED_INK_ALPHA),
         faded(look.muted, MenuTheme::DISABLED_INK_ALPHA)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.icon);
        const auto icon = slider.theme_icon(c.icon);
        ASSERT_NE(icon, nullptr);
        EXPECT_GE(icon->image().width(), 67.5F);
        EXPECT_TRUE(pixel_is(icon->image(), 36, 36, c.centre));
        EXPECT_TRUE(pixel_is(icon->image(), 36, 2, c.rim));
        // The image's corner lies outside the disc and has to stay fully clear, or a square would
        // show around the grabber.
        EXPECT_EQ(icon->image().pixel(0, 0).a, 0.0F);
    }
    EXPECT_GE(slider.combined_minimum_size().x, 270.0F);
    EXPECT_GE(slider.combined_minimum_size().y, 135.0F);
    EXPECT_EQ(slider.theme_style("slider").corner_radius, Corners::all(8.0F));
    // The filled part of the track stays the plain accent while highlighted; only the grabber
    // itself is lightened.
    EXPECT_EQ(slider.theme_style("grabber_area").bg_color, look.accent);
    EXPECT_EQ(slider.theme_style("grabber_area_highlight").bg_color, look.accent);
}

// A ring here is a flat box with no centre, so the control's face stays visible, a border, and a
// margin of exactly 6 on all sides that pushes it outside the control. Only the left and top
// borders are looked at.
bool is_ring(const StyleBox& s)
{
    return s.is_flat() && !s.draw_center && s.border_width.left > 0.0F && s.border_width.top > 0.0F &&
           s.expand_margin == Sides::all(6.0F);
}

TEST(MenuTheme, EveryBuilderFocusesWithARingOutsideTheControl)
{
    MenuTheme look;
    // Makes small() build the outline kind for this look. The filled kind therefore needs a look
    // of its own in the list below.
    look.button_style = MenuTheme::ButtonStyle::OUTLINE;
    // Each entry is a function, so its control is made inside the loop under its own trace name.
    // Sliders and switches are styled rather than built by the look, so their lambdas create the
    // control first to fit the same shape.
    const std::pair<const char*, std::function<std::unique_ptr<Control>()>> builders[] = {
        {"primary", [&] { return look.primary("Play"); }},
        {"danger_primary", [&] { return look.danger_primary("Erase"); }},
        {"small outline", [&] { return look.small("Back"); }},
        {"small filled",
         [&]
         {
             // This look is gone once the lambda returns, so the button must not depend on it when
             // its styles are read later.
             MenuTheme filled;
             return filled.small("Back");
         }},
        {"small_danger", [&] { return look.small_danger("Erase"); }},
        {"card", [&] { return look.card(300.0F, true); }},
        {"row_button", [&] { return look.row_button("Music", ">"); }},
        {"close_button", [&] { return look.close_button(); }},
        {"slider",
         [&]
         {
             auto s = std::make_unique<HSlider>();
             look.style_slider(*s);
             return s;
         }},
        {"switch",
         [&]
         {
             auto s = std::make_unique<CheckButton>();
             look.style_switch(*s);
             return s;
         }},
    };
    for (const auto& [name, make] : builders)
    {
        SCOPED_TRACE(name);
        const std::unique_ptr<Control> c = make();
        EXPECT_TRUE(is_ring(c->theme_style("focus")));
        // A ring is of no use on a control that can't take focus, so both are checked together.
        EXPECT_TRUE(c->is_focusable());
        EXPECT_GE(c->combined_minimum_size().y, MenuTheme::CONTROL_PX);
    }
    EXPECT_EQ(look.focus_ring().border_color, look.accent);
    // The ring has the same radius as the close button's own disc, so it follows the round edge.
    EXPECT_EQ(look.close_button()->style("focus").corner_radius, Corners::all(67.0F));
    // A dark accent would vanish on the panels: the ring takes the body ink.
    look.accent = glm::vec4(0.2F, 0.1F, 0.3F, 1.0F);
    EXPECT_EQ(look.focus_ring().border_color, look.text);
}

TEST(MenuTheme, ButtonsArePaintedPerStateWithTheirInks)
{
    MenuTheme look;
    const auto primary = look.primary("Play");
    // The group marks a menu's main button. danger_primary carries it too, while the cards of the
    // other-games sheet must not.
    EXPECT_TRUE(primary->is_in_group("menu_primary"));
    EXPECT_EQ(primary->style("normal").bg_color, look.accent);
    EXPECT_EQ(primary->style("pressed").bg_color, MenuTheme::lightened(look.accent, 0.1F));
    EXPECT_TRUE(primary->style("normal").border_width.is_zero());
    // The side margins are 32 and the top and bottom ones 0, so the height comes from the minimum
    // size and not from padding.
    EXPECT_EQ(primary->style("normal").content_margin, (Sides{32.0F, 0.0F, 32.0F, 0.0F}));
    EXPECT_EQ(primary->theme_color("font_color"), look.on_accent);
    // The disabled ink multiplies the alpha, so an opaque ink ends at 0.45 and an already faint
    // one would get fainter still.
    EXPECT_EQ(primary->theme_color("font_disabled_color").a, look.on_accent.a * 0.45F);
    EXPECT_EQ(primary->font_size(), 56);
    EXPECT_GE(primary->combined_minimum_size().y, 202.0F);

    const auto danger = look.danger_primary("Erase");
    EXPECT_TRUE(danger->is_in_group("menu_primary"));
    EXPECT_EQ(danger->style("hover").bg_color, look.danger);
    EXPECT_EQ(danger->theme_color("font_color"), glm::vec4(1.0F));

    // Built before button_style changes below, so this one is filled and the later call with the
    // same arguments gives the outline.
    const auto filled = look.small("Back");
    EXPECT_EQ(filled->style("normal").bg_color, look.raised);
    EXPECT_EQ(filled->h_size_flags(), Control::SIZE_SHRINK_CENTER);
    EXPECT_GE(filled->combined_minimum_size().x, 270.0F);
    look.button_style = MenuTheme::ButtonStyle::OUTLINE;
    const auto outline = look.small("Back");
    EXPECT_EQ(outline->style("normal").bg_color.a, 0.0F);
    EXPECT_EQ(outline->style("pressed").bg_color.a, 0.0F); // a clear fill stays clear when pressed
    EXPECT_EQ(outline->style("normal").border_width, Sides::all(4.0F));
    EXPECT_EQ(outline->style("normal").border_color, look.muted);
    EXPECT_EQ(outline->theme_color("font_color"), look.text);

    // The flag passed to card() is what adds the accent border; without it there is no border at
    // all.
    EXPECT_EQ(look.card(300.0F, true)->style("normal").border_color, look.accent);
    EXPECT_TRUE(look.card(10.0F)->style("normal").border_width.is_zero());
    // A requested height of 10 is raised to 135, and NaN ends there too instead of reaching the
    // layout.
    EXPECT_EQ(look.card(10.0F)->combined_minimum_size().y, 135.0F);
    EXPECT_EQ(look.card(std::nanf(""))->combined_minimum_size().y, 135.0F);

    const auto x = look.close_button();
    EXPECT_TRUE(x->is_in_group("menu_close"));
    EXPECT_EQ(x->tooltip(), "Close");
    EXPECT_EQ(x->style("pressed").bg_color, look.raised); // the disc in every state
    EXPECT_EQ(x->style("pressed").corner_radius, Corners::all(67.0F));
    auto* cross = x->find_first<MenuTheme::CrossGlyph>();
    ASSERT_NE(cross, nullptr);
    EXPECT_EQ(cross->color, look.text);
    // The cross is a child control lying over the button, so it has to let the pointer through or
    // it would take the button's taps.
    EXPECT_EQ(cross->mouse_filter(), Control::MouseFilter::IGNORE);
    cross->set_size({135.0F, 135.0F});
    // At 135 px the arm is 0.18 of the side, 24.3, and the line width is 0.28 of the arm, 6.804.
    EXPECT_NEAR(cross->arm_px(), 24.3F, 1e-4F);
    EXPECT_NEAR(cross->width_px(), 6.804F, 1e-4F);
    cross->set_size({20.0F, 40.0F});
    // By the same ratios even the longer side, 40, gives an arm of 7.2 and a line of about 2 px,
    // so the width is held at 5.
    EXPECT_EQ(cross->width_px(), 5.0F);
}

// Positions exist only after a layout pass, so the row test uses the UI fixture's tree instead of
// free-standing controls.
class MenuThemeLayout : public test::UiFixture
{
};

TEST_F(MenuThemeLayout, ARowShowsItsValueAtTheRightInMutedInkOnlyWithWords)
{
    MenuTheme look;
    auto* column = add_root(std::make_unique<VBoxContainer>("Column"));
    // A row filling this column runs from x = 96 to 984, so its name should start at 136 and its
    // ">" end at 944.
    column->set_rect(Rect2{{96, 400}, {888, 600}});
    Button* bare = column->add_child(look.row_button("Music"));
    Button* more = column->add_child(look.row_button("Credits", ">"));
    layout();
    // The value label exists in a row without words too and is only hidden, so a lookup by path
    // works for both rows.
    auto* bare_value = bare->get_node_as<Label>("Words/Value");
    auto* more_value = more->get_node_as<Label>("Words/Value");
    auto* more_name = more->get_node_as<Label>("Words/Name");
    ASSERT_NE(bare_value, nullptr);
    ASSERT_NE(more_value, nullptr);
    ASSERT_NE(more_name, nullptr);
    EXPECT_FALSE(bare_value->is_visible());
    EXPECT_TRUE(more_value->is_visible());
    EXPECT_EQ(more_value->text(), ">");
    EXPECT_EQ(more_value->font_color(), look.muted);
    EXPECT_EQ(more_value->horizontal_alignment(), Label::HAlign::RIGHT);
    EXPECT_TRUE(more_name->is_in_group("menu_row_label"));
    EXPECT_EQ(more_name->font_color(), look.text);
    // The ">" ends 40 px in from the row's right edge; the name starts 40 px in from its left.
    const Rect2 row = more->global_rect();
    // The label is right-aligned and may be wider than its text, so the end of the drawn text is
    // measured rather than the label's own edge.
    const float value_right = more_value->global_position().x + more_value->text_rect().end().x;
    EXPECT_NEAR(value_right, row.end().x - 40.0F, 1.0F);
    EXPECT_NEAR(more_name->global_position().x, row.position.x + 40.0F, 0.5F);
    EXPECT_GE(row.size.y, 135.0F);
    // Taps go to the row, not its words.
    EXPECT_EQ(tree.root()->control_at(row.position + row.size * 0.5F), more);
}

TEST(MenuTheme, LabelsTakeTheDisplayFontFromTitleSizeUpOnlyWhenThereIsOne)
{
    MenuTheme look;
    look.text_font = test::project_font("assets/fonts/Barlow/Barlow-Regular.ttf");
    const auto display = test::project_font("assets/fonts/Oswald/Oswald-Bold.ttf");
    ASSERT_NE(look.text_font, nullptr);
    ASSERT_NE(display, nullptr);
    // Without a display font even a title-sized label falls back to the text font.
    EXPECT_EQ(look.label("Settings", 68)->theme_font(), look.text_font);
    EXPECT_EQ(look.primary("Play")->theme_font(), look.text_font);
    look.display_font = display;
    // 68 is the first size that takes the display font; 67 still gets the text font.
    EXPECT_EQ(look.label("Settings", 68)->theme_font(), display);
    EXPECT_EQ(look.label("Music", 67)->theme_font(), look.text_font);
    // The main button takes the display font although its text size is 56, below the label
    // threshold, so buttons don't follow the size rule. Small buttons keep the text font.
    EXPECT_EQ(look.primary("Play")->theme_font(), display);
    EXPECT_EQ(look.small("Back")->theme_font(), look.text_font);
    const auto title = look.label("Settings", 68);
    EXPECT_EQ(title->font_size(), 68);
    EXPECT_EQ(title->vertical_alignment(), Label::VAlign::CENTER);
    EXPECT_EQ(title->mouse_filter(), Control::MouseFilter::IGNORE);
    const auto caption = look.caption("Saved");
    EXPECT_TRUE(caption->is_in_group("menu_caption"));
    EXPECT_EQ(caption->font_size(), 40);
    EXPECT_EQ(caption->font_color(), look.muted);
    // With no font in the look at all, labels keep the theme's.
    MenuTheme bare;
    auto plain = bare.label("Music");
    // A look without fonts must not pick up the display font set on the other look, so nothing may
    // be shared between the two.
    EXPECT_FALSE(plain->theme_font() == display);
}

TEST(MenuTheme, ThePanelStyleIsAnOpaqueSurfaceWithTheSheetsMargins)
{
    MenuTheme look;
    // The see-through surface is deliberate: the sheet has to force the alpha to 1, or what lies
    // behind would show through its text.
    look.surface.a = 0.3F;
    const StyleBox s = look.sheet_style();
    EXPECT_EQ(s.bg_color.a, 1.0F);
    EXPECT_EQ(s.content_margin, (Sides{96.0F, 48.0F, 96.0F, 138.0F}));
}

} // namespace
} // namespace razebrook

// Styles and themes as data: per-state boxes and inks read back, the lookup order of overrides, themes and
// the fallback, and style boxes painted into draw lists.
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "ui_fixture.h"

namespace razebrook
{
namespace
{

// Checks that a control looks up each style item separately: in its own overrides, then in its
// ancestors' themes, nearest first, then in the fallback theme. One test follows a button's boxes
// and inks by state, one moves a label through that chain, and one paints boxes straight into a
// draw list without a control. The fixture's theme holds only a default font, so other items come
// from the fallback until a test sets them.
class Styles : public test::UiFixture
{
};

StyleBox flat_button(glm::vec4 fill, float border)
{
    StyleBox s = StyleBox::flat(fill);
    s.corner_radius = Corners::all(45.0F);
    s.border_width = Sides::all(border);
    s.border_color = glm::vec4(0.68F, 0.7F, 0.74F, 1.0F);
    s.content_margin = Sides{32, 0, 32, 0};
    return s;
}

TEST_F(Styles, PerStateBoxesAndInksReadBackAsSet)
{
    auto* b = add_root(std::make_unique<Button>("Small", "Home"));
    const StyleBox normal = flat_button({0.15F, 0.16F, 0.2F, 1.0F}, 4.0F);
    // Differs from normal in the fill alone, so the inequality below shows that the fill counts
    // when boxes are compared.
    StyleBox pressed = normal;
    pressed.bg_color = glm::vec4(0.235F, 0.244F, 0.28F, 1.0F);
    b->add_theme_style_override("normal", normal);
    b->add_theme_style_override("hover", normal);
    b->add_theme_style_override("pressed", pressed);
    b->add_theme_color_override("font_color", {0.96F, 0.96F, 0.96F, 1.0F});
    b->add_theme_color_override("font_disabled_color", {0.96F, 0.96F, 0.96F, 0.45F});
    EXPECT_EQ(b->style("normal"), normal);
    EXPECT_EQ(b->style("pressed"), pressed);
    EXPECT_NE(b->style("pressed"), normal);
    EXPECT_TRUE(b->style("normal").fills_center(0.9F));
    EXPECT_EQ(b->style("normal").corner_radius.bottom_left, 45.0F);
    EXPECT_EQ(b->current_style(), normal);
    EXPECT_EQ(b->current_font_color(), glm::vec4(0.96F, 0.96F, 0.96F, 1.0F));
    b->set_disabled(true);
    // The two inks differ only in alpha, so alpha is enough to tell which one was picked.
    EXPECT_EQ(b->current_font_color().a, 0.45F);
    // A copy is independent of the control.
    StyleBox copy = b->style("normal");
    copy.bg_color = glm::vec4(1.0F);
    EXPECT_EQ(b->style("normal"), normal);
}

TEST_F(Styles, OverridesWinOverAncestorThemesOverTheFallback)
{
    auto* panel = add_root(std::make_unique<Panel>("Panel"));
    auto* middle = panel->add_child(std::make_unique<Control>("Middle"));
    auto* label = middle->add_child(std::make_unique<Label>("L", "Text"));
    EXPECT_EQ(label->font_size(), Theme::FALLBACK_FONT_SIZE_PX);
    EXPECT_EQ(label->theme_font(), font); // the fixture theme's default font
    // The panel was given this same theme object, so a change made after the label was built shows
    // at the next read.
    theme->set_font_size("Label", "font_size", 45);
    theme->set_color("Label", "font_color", {0.5F, 0.5F, 0.5F, 1.0F});
    EXPECT_EQ(label->font_size(), 45);
    auto inner = std::make_shared<Theme>();
    inner->set_font_size("Label", "font_size", 40);
    // The inner theme has a font size but no colour: its 40 hides the outer 45, while the colour
    // lookup goes on to the outer theme.
    middle->set_theme(inner);
    EXPECT_EQ(label->font_size(), 40);
    EXPECT_EQ(label->font_color(), glm::vec4(0.5F, 0.5F, 0.5F, 1.0F)); // from the outer theme
    label->set_font_size(68);
    EXPECT_EQ(label->font_size(), 68);
    // Nothing anywhere: the fallback theme's item.
    EXPECT_EQ(label->theme_constant("outline_size"), 0.0F);
    label->set_outline(4, {0, 0, 0, 1});
    EXPECT_EQ(label->outline_size(), 4);
}

TEST_F(Styles, AFlatBoxPaintsOneRectangleWithItsCornersBorderAndExpandMargins)
{
    DrawList list;
    StyleBox s = StyleBox::flat({0.08F, 0.09F, 0.11F, 1.0F});
    s.corner_radius = Corners{45, 45, 0, 0};
    s.border_width = Sides::all(4);
    s.expand_margin = Sides{6, 6, 6, 6};
    s.draw(list, {10, 20}, {100, 50});
    ASSERT_EQ(list.size(), 1U);
    const DrawRect& r = std::get<DrawRect>(list.commands()[0]);
    // The command keeps the plain position; the expand margin of 6 travels in its own field and is
    // not added in beforehand.
    EXPECT_EQ(r.position, glm::vec2(10, 20));
    EXPECT_EQ(r.radius, (Corners{45, 45, 0, 0}));
    EXPECT_EQ(r.border, Sides::all(4));
    EXPECT_EQ(r.expand, Sides::all(6));
    EXPECT_EQ(r.fill, s.bg_color);
    // Empty boxes, and flat boxes with nothing visible, draw nothing.
    list.clear();
    StyleBox::empty().draw(list, {0, 0}, {10, 10});
    StyleBox clear = StyleBox::flat(glm::vec4(0.0F));
    clear.draw(list, {0, 0}, {10, 10});
    EXPECT_TRUE(list.empty());
    // Border and expand margin do not count towards the minimum size, and s was given no content
    // margin.
    EXPECT_EQ(s.minimum_size(), glm::vec2(0.0F));
}

} // namespace
} // namespace razebrook

// Layout with no GL context: anchors and offsets, grow directions, minimum sizes, boxes, margins and panels,
// and labels measured with the real font.
#include "engine/draw/texture.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/margin_container.h"
#include "engine/ui/panel_container.h"
#include "engine/ui/texture_rect.h"
#include "ui_fixture.h"

#include <cmath>

namespace razebrook
{
namespace
{

class Layout : public test::UiFixture
{
};

// The advance sum of a word, measured straight from the font.
float advances(const Font& font, const std::u32string& text, int size)
{
    float w = 0.0F;
    for (const char32_t c : text)
    {
        // A plain sum, with nothing added for pairs of letters. The tests compare labels with it
        // to within 0.001, so a label has to measure its text in the same way.
        w += font.advance(c, size);
    }
    return w;
}

// Each edge is the anchor times the parent's size plus the offset, with the root at 1080 by 2340.
// For the top right square the left edge is 1080 - 226 = 854 and the right one 1080 - 90 = 990,
// which makes it 136 wide.
TEST_F(Layout, AnchorsAndOffsetsPlaceControlsInTheirParent)
{
    struct Case
    {
        const char* name;
        // Both vectors are given as left, top, right, bottom.
        glm::vec4 anchors;
        glm::vec4 offsets;
        Rect2 expected;
    };
    const Case cases[] = {
        {"full rect", {0, 0, 1, 1}, {0, 0, 0, 0}, {{0, 0}, {1080, 2340}}},
        {"inset", {0, 0, 1, 1}, {96, 104, -84, -90}, {{96, 104}, {900, 2146}}},
        {"top right square", {1, 0, 1, 0}, {-226, 250, -90, 386}, {{854, 250}, {136, 136}}},
        {"bottom wide strip", {0, 1, 1, 1}, {0, -300, 0, 0}, {{0, 2040}, {1080, 300}}},
        {"centred", {0.5F, 0.5F, 0.5F, 0.5F}, {-100, -50, 100, 50}, {{440, 1120}, {200, 100}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto* ctl = add_root(std::make_unique<Control>("C"));
        ctl->set_anchors(c.anchors.x, c.anchors.y, c.anchors.z, c.anchors.w);
        ctl->set_offsets(c.offsets.x, c.offsets.y, c.offsets.z, c.offsets.w);
        layout();
        EXPECT_EQ(ctl->rect(), c.expected);
        // A queued free takes effect at the end of a frame, so one is run here to keep this
        // control out of the next case.
        ctl->queue_free();
        tree.iterate(0.0);
    }
}

TEST_F(Layout, AnchoredChildrenFollowTheirParentsSize)
{
    auto* panel = add_root(std::make_unique<Control>("Panel"));
    panel->set_rect(Rect2{{100, 100}, {400, 300}});
    auto* child = panel->add_child(std::make_unique<Control>("Child"));
    child->set_anchors_preset(Control::Preset::FULL_RECT);
    child->set_offsets(10, 10, -10, -10);
    layout();
    // rect() is relative to the parent, 400 - 20 by 300 - 20, while global_rect() adds the panel's
    // own position of 100.
    EXPECT_EQ(child->rect(), (Rect2{{10, 10}, {380, 280}}));
    EXPECT_EQ(child->global_rect().position, glm::vec2(110, 110));
    panel->set_size({600, 300});
    layout();
    EXPECT_EQ(child->size(), glm::vec2(580, 280));
}

// The offsets leave 100 by 50 but the minimum is 200 by 80, so the control has to grow by 100
// across and 30 up. END keeps the left edge at 500, BEGIN keeps the right edge at 600 and starts
// at 400, and BOTH splits the extra and starts at 450.
TEST_F(Layout, MinimumSizesGrowInTheirGrowDirection)
{
    struct Case
    {
        Control::GrowDirection grow;
        float left;
        float width;
    };
    const Case cases[] = {
        {Control::GrowDirection::END, 500, 200},
        {Control::GrowDirection::BEGIN, 400, 200},
        {Control::GrowDirection::BOTH, 450, 200},
    };
    for (const Case& c : cases)
    {
        auto* ctl = add_root(std::make_unique<Control>("C"));
        ctl->set_offsets(500, 0, 600, 50);
        ctl->set_custom_minimum_size({200, 80});
        ctl->set_grow_horizontal(c.grow);
        ctl->set_grow_vertical(Control::GrowDirection::BEGIN);
        layout();
        EXPECT_EQ(ctl->position().x, c.left);
        EXPECT_EQ(ctl->size().x, c.width);
        // Upward: the bottom edge stays at 50.
        EXPECT_EQ(ctl->rect().end().y, 50.0F);
        EXPECT_EQ(ctl->size().y, 80.0F);
        ctl->queue_free();
        tree.iterate(0.0);
    }
}

TEST_F(Layout, ABottomPanelGrowsUpwardToFitItsContent)
{
    auto* panel = add_root(std::make_unique<PanelContainer>("Panel"));
    StyleBox style = StyleBox::flat(glm::vec4(0.1F, 0.1F, 0.1F, 1.0F));
    // Left, top, right, bottom. The bottom margin is the largest, and the column's rectangle below
    // shows that it starts after the left and top ones only.
    style.content_margin = Sides{96, 48, 96, 138};
    panel->add_theme_style_override("panel", style);
    panel->set_anchors_preset(Control::Preset::BOTTOM_WIDE);
    auto* column = panel->add_child(std::make_unique<VBoxContainer>("Column"));
    column->set_separation(48);
    for (int i = 0; i < 3; ++i)
    {
        column->add_child(std::make_unique<Control>("Row"))->set_custom_minimum_size({0, 135});
    }
    layout();
    const float content = 3 * 135 + 2 * 48;
    // The rows and gaps make 405 + 96 = 501, and the margins bring the height to 687. As the
    // bottom edge stays at 2340, the panel's top moves up to 1653.
    EXPECT_EQ(panel->size(), glm::vec2(1080, content + 48 + 138));
    EXPECT_EQ(panel->rect().end().y, 2340.0F);
    EXPECT_EQ(column->rect(), (Rect2{{96, 48}, {888, content}}));
    // find_first() begins with the node itself, so here it only gives the row its type. The third
    // row starts after two rows and two gaps, at 366.
    EXPECT_EQ(column->child(2)->find_first<Control>()->position().y, 2 * (135.0F + 48.0F));
}

TEST_F(Layout, BoxesShareExtraRoomByStretchRatioAndShrinkTheOthers)
{
    auto* row = add_root(std::make_unique<HBoxContainer>("Row"));
    row->set_separation(24);
    row->set_rect(Rect2{{0, 0}, {1000, 200}});
    auto* label = row->add_child(std::make_unique<Control>("Label"));
    label->set_h_size_flags(Control::SIZE_EXPAND_FILL);
    auto* slider = row->add_child(std::make_unique<Control>("Slider"));
    slider->set_h_size_flags(Control::SIZE_EXPAND_FILL);
    slider->set_stretch_ratio(1.4F);
    auto* fixed = row->add_child(std::make_unique<Control>("Fixed"));
    fixed->set_custom_minimum_size({100, 50});
    fixed->set_v_size_flags(Control::SIZE_SHRINK_CENTER);
    layout();
    // What is left after two gaps and the fixed child is 852, shared in the ratio 1 to 1.4: 355
    // for the label and 497 for the slider. The fixed child then starts at 355 + 24 + 497 + 24 =
    // 900.
    const float shared = 1000 - 2 * 24 - 100;
    EXPECT_NEAR(label->size().x, shared / 2.4F, 1e-3);
    EXPECT_NEAR(slider->size().x, shared * 1.4F / 2.4F, 1e-3);
    EXPECT_NEAR(fixed->position().x, 900, 1e-3);
    EXPECT_EQ(fixed->size(), glm::vec2(100, 50));
    // Shrunk and centred across the row, (200 - 50) / 2 = 75, while the label fills the full
    // height.
    EXPECT_EQ(fixed->position().y, 75.0F);
    EXPECT_EQ(label->size().y, 200.0F);
}

TEST_F(Layout, BoxesWithoutExpandingChildrenAlignTheirRun)
{
    struct Case
    {
        BoxContainer::Alignment alignment;
        float first_x;
    };
    // The run is 205 + 24 + 205 = 434 wide, which leaves 646 of the 1080 free. CENTER puts half of
    // that, 323, in front and END puts all of it there.
    for (const Case& c : {Case{BoxContainer::Alignment::BEGIN, 0}, Case{BoxContainer::Alignment::CENTER, 323},
                          Case{BoxContainer::Alignment::END, 646}})
    {
        auto* row = add_root(std::make_unique<HBoxContainer>("Row"));
        row->set_separation(24);
        row->set_alignment(c.alignment);
        row->set_rect(Rect2{{0, 0}, {1080, 135}});
        for (int i = 0; i < 2; ++i)
        {
            row->add_child(std::make_unique<Control>("B"))->set_custom_minimum_size({205, 135});
        }
        layout();
        EXPECT_EQ(static_cast<Control*>(row->child(0))->position().x, c.first_x);
        // The gap does not change with the alignment: the second child is 205 + 24 = 229 further
        // on in every case.
        EXPECT_EQ(static_cast<Control*>(row->child(1))->position().x, c.first_x + 229);
        row->queue_free();
        tree.iterate(0.0);
    }
}

TEST_F(Layout, MarginsInsetTheirChild)
{
    auto* margins = add_root(std::make_unique<MarginContainer>("M"));
    margins->set_margins(40, 0, 40, 0);
    margins->set_rect(Rect2{{0, 0}, {888, 135}});
    auto* inner = margins->add_child(std::make_unique<Control>("Inner"));
    inner->set_custom_minimum_size({10, 60});
    layout();
    // The child fills the space between the margins, 888 - 80 = 808, and the full height, although
    // it asks for less. In the other direction, the container's minimum is the child's 10 by 60
    // plus the margins.
    EXPECT_EQ(inner->rect(), (Rect2{{40, 0}, {808, 135}}));
    EXPECT_EQ(margins->combined_minimum_size(), glm::vec2(90, 60));
}

TEST_F(Layout, LabelsWrapAtWordsByTheFontsOwnAdvances)
{
    // advances() is given the font by reference, so the test stops here if the fixture could not
    // load one.
    ASSERT_TRUE(font);
    auto* label = add_root(std::make_unique<Label>("L", "Erase all progress? This cannot be undone."));
    label->set_font_size(45);
    label->set_autowrap(true);
    const float erase_all = advances(*font, U"Erase all progress?", 45);
    const float with_this = advances(*font, U"Erase all progress? This", 45);
    // A width that holds the first three words but not the fourth.
    label->set_rect(Rect2{{0, 0}, {std::floor((erase_all + with_this) / 2.0F), 10}});
    layout();
    const TextLayout t = label->layout();
    ASSERT_GE(t.lines.size(), 2U);
    // The count is that of the three words and the two spaces between them. The space at which the
    // line breaks belongs to neither line, which is why the next one begins with T.
    EXPECT_EQ(t.lines[0].glyphs.size(), std::u32string(U"Erase all progress?").size());
    EXPECT_NEAR(t.lines[0].width, erase_all, 1e-3);
    EXPECT_EQ(t.lines[1].glyphs.front().codepoint, U'T');
    const Font::Metrics m = font->metrics(45);
    EXPECT_FLOAT_EQ(label->line_height(), m.ascent + m.descent);
    EXPECT_EQ(label->line_count(), static_cast<int>(t.lines.size()));
    // Its height follows the lines; it asks for no width.
    EXPECT_EQ(label->size().y, std::ceil(static_cast<float>(label->line_count()) * label->line_height()));
    // A wrapped label can be made narrower at the cost of more lines, so it leaves the width to
    // its parent.
    EXPECT_EQ(label->combined_minimum_size().x, 0.0F);
    // Wider, it takes one line.
    label->set_size({2000, 10});
    layout();
    EXPECT_EQ(label->line_count(), 1);
}

TEST_F(Layout, LabelLineLimitsCutWithAnEllipsis)
{
    auto* label = add_root(
        std::make_unique<Label>("Line", "A pitch that runs on and on over many words to fill lines"));
    label->set_font_size(40);
    label->set_autowrap(true);
    label->set_ellipsis(true);
    label->set_max_lines_visible(2);
    label->set_rect(Rect2{{0, 0}, {300, 10}});
    layout();
    const TextLayout t = label->layout();
    // total_lines counts the lines the text would need, so it stays above the limit and shows that
    // something was left out.
    EXPECT_GT(t.total_lines, 2);
    EXPECT_EQ(label->visible_line_count(), 2);
    EXPECT_TRUE(t.cut);
    EXPECT_EQ(t.lines[1].glyphs.back().codepoint, U'\u2026');
    // The ellipsis counts towards the width: words or letters must give way to it, so that it does
    // not stick out past 300.
    EXPECT_LE(t.lines[1].width, 300.0F);
    EXPECT_EQ(label->size().y, std::ceil(2.0F * label->line_height()));

    // One line without wrapping: cut at the label's width.
    auto* name = add_root(std::make_unique<Label>("Name", "A game with a very long store name indeed"));
    name->set_font_size(45);
    name->set_ellipsis(true);
    name->set_rect(Rect2{{0, 0}, {250, 60}});
    layout();
    EXPECT_EQ(name->line_count(), 1);
    EXPECT_LE(name->layout().width(), 250.0F);
    // A label that may be cut has no need of its text's width, so a long name cannot push its
    // container wider.
    EXPECT_EQ(name->combined_minimum_size().x, 0.0F);
}

TEST_F(Layout, ALabelsTextBoxFollowsItsAlignment)
{
    auto* label = add_root(std::make_unique<Label>("L", "Play"));
    label->set_font_size(56);
    label->set_rect(Rect2{{0, 0}, {800, 202}});
    label->set_horizontal_alignment(Label::HAlign::CENTER);
    label->set_vertical_alignment(Label::VAlign::CENTER);
    layout();
    const float w = advances(*font, U"Play", 56);
    // text_rect() is the box of the text itself, not of the control. Centred in 800 by 202, it has
    // equal room on both sides and its middle at 101.
    const Rect2 box = label->text_rect();
    EXPECT_NEAR(box.size.x, w, 1e-3);
    EXPECT_NEAR(box.size.y, label->line_height(), 1e-3);
    EXPECT_NEAR(box.position.x, (800 - w) / 2, 1e-3);
    EXPECT_NEAR(box.center().y, 101, 1e-3);
    // Unwrapped, it asks for its text's width.
    EXPECT_EQ(label->combined_minimum_size().x, std::ceil(w));
}

TEST_F(Layout, AButtonAsksForItsTextAndItsStylesMargins)
{
    auto* button = add_root(std::make_unique<Button>("B", "Resume"));
    button->add_theme_font_size_override("font_size", 56);
    StyleBox normal = StyleBox::flat(glm::vec4(1.0F));
    normal.content_margin = Sides{32, 0, 32, 0};
    button->add_theme_style_override("normal", normal);
    button->set_custom_minimum_size({0, 202});
    layout();
    const float w = advances(*font, U"Resume", 56);
    EXPECT_NEAR(button->text_width(), w, 1e-3);
    // The text width is rounded up and the two side margins of 32 are added. The height comes from
    // the custom minimum, which is larger than the text.
    EXPECT_EQ(button->size(), glm::vec2(std::ceil(w) + 64, 202));
    // An icon adds its width and the gap before the text.
    button->set_icon(std::make_shared<Texture>(Image(48, 48)));
    button->add_theme_constant_override("h_separation", 10);
    // Asking for nothing leaves the size to the minimum, which now includes the icon's 48 and the
    // separation of 10.
    button->set_size({0, 0});
    layout();
    EXPECT_EQ(button->size().x, std::ceil(w) + 64 + 48 + 10);
}

TEST_F(Layout, TextureRectsAskForTheirTextureOrFitItWithItsAspectKept)
{
    auto* icon = add_root(std::make_unique<TextureRect>("Icon"));
    icon->set_texture(std::make_shared<Texture>(Image(200, 100)));
    layout();
    EXPECT_EQ(icon->size(), glm::vec2(200, 100));
    // From here on the texture no longer sets the minimum, so the size has to be given by hand.
    icon->set_ignore_texture_size(true);
    icon->set_stretch(TextureRect::Stretch::KEEP_ASPECT_CENTERED);
    icon->set_custom_minimum_size({112, 112});
    icon->set_size({112, 112});
    layout();
    EXPECT_EQ(icon->size(), glm::vec2(112, 112));
    // A 200 by 100 texture in a square of 112 is scaled by 0.56 to 112 by 56. The spare height of
    // 56 is split evenly, which puts the top at 28.
    EXPECT_EQ(icon->drawn_rect(), (Rect2{{0, 28}, {112, 56}}));
}

} // namespace
} // namespace razebrook

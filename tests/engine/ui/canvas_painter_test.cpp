// Draw lists of a viewport's 2D items: custom drawing in local coordinates, layers in order, z order,
// visibility, inherited and own modulation, labels as glyph runs.
#include "engine/ui/canvas_painter.h"
#include "engine/ui/color_rect.h"
#include "engine/ui/label.h"
#include "ui_fixture.h"

namespace razebrook
{
namespace
{

// A control that draws an X of two anti-aliased lines, as the menus' close glyph does.
class Cross : public Control
{
  public:
    Cross() : Control("Cross") {}
    void draw(DrawList& list) override
    {
        const glm::vec2 c = size() * 0.5F;
        // For a side of 135 the half extent is 0.18 * 135 = 24.3 and the stroke is 0.28 * 24.3 =
        // 6.804. The floor of 5 takes over when the shorter side is below about 99, so small
        // crosses stay visible.
        const float w = 0.18F * std::min(size().x, size().y);
        const float width = std::max(0.28F * w, 5.0F);
        list.line(c + glm::vec2(-w, -w), c + glm::vec2(w, w), glm::vec4(1.0F), width, true);
        list.line(c + glm::vec2(-w, w), c + glm::vec2(w, -w), glm::vec4(1.0F), width, true);
    }
};

class Painting : public test::UiFixture
{
};

// The control draws in its own coordinates and the painter supplies the position, so the test
// checks both the local points and the one transform around them.
TEST_F(Painting, CustomDrawingAppendsToTheLayersListAtTheItemsPlace)
{
    auto* holder = add_root(std::make_unique<Control>("Holder"));
    holder->set_rect(Rect2{{800, 100}, {200, 200}});
    auto* cross = holder->add_child(std::make_unique<Cross>());
    cross->set_rect(Rect2{{59, 20}, {135, 135}});
    const std::vector<LayerDrawList> lists = CanvasPainter::paint(*tree.root());
    ASSERT_EQ(lists.size(), 1U);
    EXPECT_EQ(lists[0].layer, 1);
    const auto lines = lists[0].list.all_of<DrawPolyline>();
    ASSERT_EQ(lines.size(), 2U);
    EXPECT_NEAR(lines[0]->width, 6.804F, 1e-4);
    EXPECT_TRUE(lines[0]->anti_aliased);
    // The control's centre is at 67.5, so the first stroke starts at 67.5 - 24.3 = 43.2, with no
    // trace of the holder's offset.
    EXPECT_NEAR(lines[0]->points[0].x, 67.5F - 24.3F, 1e-4);
    const auto moves = lists[0].list.all_of<DrawTransformPush>();
    ASSERT_EQ(moves.size(), 1U);
    // The offset is the global one, 800 + 59 and 100 + 20. There is one push, not two, so the
    // holder, which draws nothing, adds none.
    EXPECT_EQ(moves[0]->transform.translation, glm::vec2(859, 120));
    // Each push needs its pop, or the offset would leak into the items drawn later in the same
    // list.
    EXPECT_EQ(lists[0].list.open_transforms(), 0);
}

TEST_F(Painting, LayersComeInOrderAndItemsByZThenTree)
{
    // The layers are added in the wrong order, 128 before -1, so only sorting by number gives the
    // expected result. Items put in with add_root() come out on layer 1.
    auto* top = tree.root()->add_child(std::make_unique<CanvasLayer>("Top", 128));
    auto* low = tree.root()->add_child(std::make_unique<CanvasLayer>("Low", -1));
    top->add_child(std::make_unique<ColorRect>("T", glm::vec4(1, 0, 0, 1)))->set_size({10, 10});
    low->add_child(std::make_unique<ColorRect>("L", glm::vec4(0, 1, 0, 1)))->set_size({10, 10});
    auto* a = add_root(std::make_unique<ColorRect>("A", glm::vec4(0, 0, 1, 1)));
    auto* b = add_root(std::make_unique<ColorRect>("B", glm::vec4(1, 1, 0, 1)));
    a->set_size({10, 10});
    b->set_size({10, 10});
    // A comes first in the tree and would be painted first. The higher z index moves it behind B
    // in the list, which means on top of it on screen.
    a->set_z_index(2);
    const std::vector<LayerDrawList> lists = CanvasPainter::paint(*tree.root());
    ASSERT_EQ(lists.size(), 3U);
    EXPECT_EQ(lists[0].layer, -1);
    EXPECT_EQ(lists[1].layer, 1);
    EXPECT_EQ(lists[2].layer, 128);
    const auto rects = lists[1].list.all_of<DrawRect>();
    ASSERT_EQ(rects.size(), 2U);
    EXPECT_EQ(rects[0]->fill, glm::vec4(1, 1, 0, 1)); // B first: A is raised
    EXPECT_EQ(rects[1]->fill, glm::vec4(0, 0, 1, 1));
    // A hidden layer gives no list at all, not an empty one, so two remain and index 1 is still
    // layer 1. Hiding B leaves A's rectangle alone there.
    top->set_visible(false);
    b->hide();
    const std::vector<LayerDrawList> fewer = CanvasPainter::paint(*tree.root());
    ASSERT_EQ(fewer.size(), 2U);
    EXPECT_EQ(fewer[1].list.all_of<DrawRect>().size(), 1U);
}

TEST_F(Painting, ModulateIsInheritedAndSelfModulateIsNot)
{
    auto* parent = add_root(std::make_unique<ColorRect>("P", glm::vec4(1.0F)));
    parent->set_size({100, 100});
    auto* child = parent->add_child(std::make_unique<ColorRect>("C", glm::vec4(1.0F)));
    child->set_size({10, 10});
    parent->set_modulate({1, 1, 1, 0.5F});
    parent->set_self_modulate({0.82F, 0.8F, 0.76F, 1.0F});
    const std::vector<LayerDrawList> lists = CanvasPainter::paint(*tree.root());
    const auto rects = lists[0].list.all_of<DrawRect>();
    ASSERT_EQ(rects.size(), 2U);
    // The parent multiplies its fill by both tints: the colour comes from its self modulate and
    // the alpha of 0.5 from its modulate. The child gets only the 0.5, so it stays white.
    EXPECT_EQ(rects[0]->fill, glm::vec4(0.82F, 0.8F, 0.76F, 0.5F));
    EXPECT_EQ(rects[1]->fill, glm::vec4(1, 1, 1, 0.5F));
}

TEST_F(Painting, LabelsDrawOneOutlinedGlyphRunPerLine)
{
    auto* label = add_root(std::make_unique<Label>("L", "Two\nlines"));
    label->set_font_size(40);
    label->set_outline(4, {0, 0, 0, 1});
    label->set_font_color({1.0F, 0.86F, 0.42F, 1.0F});
    const std::vector<LayerDrawList> lists = CanvasPainter::paint(*tree.root());
    const auto runs = lists[0].list.all_of<DrawGlyphRun>();
    // The line break starts a new run and leaves no glyph of its own: the first run has the three
    // letters of "Two" and the second begins with the l of "lines".
    ASSERT_EQ(runs.size(), 2U);
    EXPECT_EQ(runs[0]->font, font);
    EXPECT_EQ(runs[0]->size_px, 40);
    EXPECT_EQ(runs[0]->outline_px, 4);
    EXPECT_EQ(runs[0]->color, glm::vec4(1.0F, 0.86F, 0.42F, 1.0F));
    EXPECT_EQ(runs[0]->glyphs.size(), 3U);
    EXPECT_EQ(runs[1]->glyphs[0].codepoint, U'l');
    // Lines are set apart by a whole number of pixels, so the line height is rounded before the
    // two origins are compared.
    EXPECT_FLOAT_EQ(runs[1]->origin.y - runs[0]->origin.y, std::round(label->line_height()));
    // Pen positions count from the run's origin, so the second glyph sits exactly one advance of T
    // to the right.
    EXPECT_FLOAT_EQ(runs[0]->glyphs[1].pen.x, font->advance(U'T', 40));
}

} // namespace
} // namespace razebrook

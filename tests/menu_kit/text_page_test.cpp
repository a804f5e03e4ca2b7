// The text page: one wrapped label at the top of a drag-scrolled list that a long text overflows.
#include "kit_fixture.h"
#include "menu_kit/drag_scroll.h"
#include "menu_kit/text_page.h"

namespace razebrook
{
namespace
{

// Opens one page with far more text than fits, checks how its label and list are laid out, and
// then sends a finger drag through the fixture. The layout has to come first, because a drag moves
// nothing until the list has room to scroll.
class TextPages : public test::KitFixture
{
};

TEST_F(TextPages, ALongTextWrapsFromTheTopAndScrollsByDrag)
{
    Sheet::set_instant(true);
    auto made = std::make_unique<TextPage>();
    made->title_words = "Credits";
    for (int i = 0; i < 120; ++i)
    {
        made->text += "Sound of the crane's winch recorded in the yard at dawn. ";
    }
    TextPage* page = open(std::move(made));
    layout();
    layout();
    EXPECT_EQ(page->screen, "more");
    EXPECT_TRUE(page->tall);
    EXPECT_TRUE(DragScroll::attached(page->scroll));
    EXPECT_TRUE(page->words_label->autowrap());
    EXPECT_EQ(page->words_label->vertical_alignment(), Label::VAlign::TOP);
    EXPECT_EQ(page->words_label->font_size(), MenuTheme::BODY_PX);
    EXPECT_NEAR(page->words_label->size().x, page->scroll->size().x, 40.0F);
    EXPECT_GT(page->scroll->max_scroll_vertical(), 500);
    const glm::vec2 from = centre_of(*page->scroll);
    send(InputEvent::touch(0, from, true));
    send(InputEvent::drag(0, from - glm::vec2(0.0F, 200.0F), glm::vec2(0.0F, -200.0F)));
    send(InputEvent::touch(0, from - glm::vec2(0.0F, 200.0F), false));
    // The finger ends 200 above where it went down, so the list moves from 0 to 200; the range of
    // over 500 checked earlier means its end cannot cut that short.
    EXPECT_EQ(page->scroll->scroll_vertical(), 200);
}

} // namespace
} // namespace razebrook

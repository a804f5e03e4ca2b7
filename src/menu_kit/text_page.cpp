// The text page's scrolling label.
#include "menu_kit/text_page.h"

#include "menu_kit/drag_scroll.h"

namespace razebrook
{

TextPage::TextPage()
{
    set_name("TextPage");
    tall = true;
    screen = "more";
}

void TextPage::build_content(VBoxContainer& column)
{
    scroll = column.add_child(std::make_unique<ScrollContainer>("Scroll"));
    scroll->set_v_size_flags(SIZE_EXPAND_FILL);
    scroll->set_horizontal_enabled(false);
    DragScroll::attach(*scroll);
    words_label = scroll->add_child(look->label(text, MenuTheme::BODY_PX, look->text));
    words_label->set_name("Text");
    words_label->set_autowrap(true);
    words_label->set_vertical_alignment(Label::VAlign::TOP);
    words_label->set_h_size_flags(SIZE_FILL);
}

} // namespace razebrook

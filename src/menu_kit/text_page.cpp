// The text page's scrolling label.
#include "menu_kit/text_page.h"

#include "menu_kit/sheet_lists.h"

namespace razebrook
{

// Shows one text as a wrapped label in a drag-scrolling tall sheet; the text is read once, while
// the content is built, so it must be set before the sheet opens.
TextPage::TextPage()
{
    set_name("TextPage");
    tall = true;
    screen = "more";
}

void TextPage::build_content(VBoxContainer& column)
{
    scroll = add_drag_scroll(column, false);
    words_label = scroll->add_child(look->label(text, MenuTheme::BODY_PX, look->text));
    words_label->set_name("Text");
    words_label->set_autowrap(true);
    words_label->set_vertical_alignment(Label::VAlign::TOP);
    words_label->set_h_size_flags(SIZE_FILL);
}

} // namespace razebrook

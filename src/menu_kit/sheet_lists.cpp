// Scroll containers and row lists for the kit's tall sheets.
#include "menu_kit/sheet_lists.h"

#include "menu_kit/drag_scroll.h"
#include "menu_kit/menu_theme.h"

namespace razebrook
{

// Lays out the scrolling part of a tall sheet: add_drag_scroll puts a vertical scroll container
// into the sheet's column, and add_rows then puts the row list inside it. The parents own the new
// nodes; the returned pointers only borrow them.
ScrollContainer* add_drag_scroll(VBoxContainer& column, bool follow_focus)
{
    auto* scroll = column.add_child(std::make_unique<ScrollContainer>("Scroll"));
    scroll->set_v_size_flags(Control::SIZE_EXPAND_FILL);
    scroll->set_horizontal_enabled(false);
    scroll->set_follow_focus(follow_focus);
    DragScroll::attach(*scroll);
    return scroll;
}

VBoxContainer* add_rows(ScrollContainer& scroll)
{
    auto* rows = scroll.add_child(std::make_unique<VBoxContainer>("List"));
    rows->set_h_size_flags(Control::SIZE_FILL);
    rows->set_separation(MenuTheme::GAP_PX);
    return rows;
}

} // namespace razebrook

// The scrolling lists of the kit's tall sheets, each given drag scrolling where it is made.
#pragma once

#include "engine/ui/box_container.h"
#include "engine/ui/scroll_container.h"

namespace razebrook
{

// A vertical scroll container filling the rest of `column`, with drag scrolling; it follows keyboard
// focus into view when asked.
ScrollContainer* add_drag_scroll(VBoxContainer& column, bool follow_focus);

// A list of rows inside `scroll`, filling its width with the kit's gap between rows.
VBoxContainer* add_rows(ScrollContainer& scroll);

} // namespace razebrook

// The ledger's total, its entries and the scroll to the newest.
#include "game/ledger_sheet.h"

#include "engine/tree/scene_tree.h"
#include "engine/tree/viewport.h"
#include "engine/ui/label.h"
#include "game/root_port.h"
#include "game/shell.h"
#include "menu_kit/drag_scroll.h"

#include <limits>

namespace razebrook
{

// Shows the ledger as a total above a scrolling column of entries, opened at the bottom.
// build_content takes its text lines from Shell::ledger_lines, builds the labels and containers,
// then defers the scroll until they can be laid out. The sheet holds the root by reference, so the
// root must outlive it.
LedgerSheet::LedgerSheet(RootPort& root) : game(root)
{
    screen = "ledger";
    title_words = "Ledger";
    tall = true;
}

void LedgerSheet::build_content(VBoxContainer& column)
{
    const std::vector<std::string> lines = Shell::ledger_lines(game.state.ledger, game.state.sites_cleared);
    // The first line is the total and the rest are entries. With no lines the total is blank and
    // the loop below adds nothing.
    total_label = column.add_child(
        look->label(lines.empty() ? std::string() : lines.front(), MenuTheme::BODY_PX, look->accent));
    total_label->set_name("Total");

    scroll = column.add_child(std::make_unique<ScrollContainer>("Scroll"));
    scroll->set_v_size_flags(SIZE_EXPAND_FILL);
    scroll->set_horizontal_enabled(false);
    DragScroll::attach(*scroll);

    list = scroll->add_child(std::make_unique<VBoxContainer>("Rows"));
    list->set_h_size_flags(SIZE_FILL);
    list->set_separation(MenuTheme::GAP_PX);
    for (std::size_t i = 1; i < lines.size(); ++i)
    {
        const std::string& line = lines[i];
        const std::size_t cut = line.find('\n');
        auto* entry = list->add_child(std::make_unique<VBoxContainer>("Entry" + std::to_string(i)));
        entry->set_h_size_flags(SIZE_FILL);
        // Text up to the first line break is the heading. Without a break cut is npos, and substr
        // takes the whole line.
        Label* head = entry->add_child(look->label(line.substr(0, cut), MenuTheme::BODY_PX, look->text));
        head->set_autowrap(true);
        head->set_h_size_flags(SIZE_FILL);
        // A break at the very end adds no caption: "Mill\n" has its break at 4 and size 5, so
        // nothing follows it.
        if (cut != std::string::npos && cut + 1 < line.size())
        {
            Label* rest = entry->add_child(look->caption(line.substr(cut + 1)));
            rest->set_autowrap(true);
            rest->set_h_size_flags(SIZE_FILL);
        }
    }

    // After this frame, once laid out, the newest building (at the bottom) shows; a sheet freed by then is
    // skipped.
    if (SceneTree* t = tree())
    {
        t->call_deferred(this,
                         [this]
                         {
                             if (Viewport* vp = viewport())
                             {
                                 // Layout has to come before the scroll, so that the new rows have
                                 // their heights when the bottom is asked for.
                                 Control::layout_tree(*vp);
                             }
                             scroll->set_scroll_vertical(std::numeric_limits<int>::max());
                         });
    }
}

} // namespace razebrook

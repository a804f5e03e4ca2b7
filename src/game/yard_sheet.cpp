// The yard shop's rows, description, Buy button and rack picking.
#include "game/yard_sheet.h"

#include "engine/app/viewport_frame.h"
#include "engine/platform/log.h"
#include "engine/scene_3d/camera_3d.h"
#include "engine/tree/scene_tree.h"
#include "engine/tree/viewport.h"
#include "engine/ui/label.h"
#include "game/game_sheets.h"
#include "game/root_port.h"
#include "sim/challenges.h"
#include "sim/tuning.h"
#include "sim/util.h"
#include "sim/yard_shelf.h"

#include <limits>

namespace razebrook
{

// Runs the yard shop's panel, with refresh() as the hub that redraws it from the career's state. A
// press on a row or a tap on a rack ends in select(), and a press on Buy in buy_step(); both go
// through refresh(), which also restocks the racks so that they follow the same progress as the
// rows. The choice itself is kept only as the part id in `selected`, which refresh() corrects when
// that part is no longer on the shelf. Taps on the yard travel from input_hook() through
// projection() to the lot's pick().
YardSheet::YardSheet(RootPort& root) : game(root)
{
    screen = "shop";
    title_words = "Yard";
    tall = false; // a bottom sheet: its clear scrim shows the parts yard above it
}

void YardSheet::build_content(VBoxContainer& column)
{
    // The column owns the widgets; the members are plain pointers for refresh() to write through.
    salvage_label = column.add_child(look->label("", MenuTheme::BODY_PX, look->accent));
    salvage_label->set_name("Salvage");

    rows_box = column.add_child(std::make_unique<VBoxContainer>("Rows"));
    rows_box->set_separation(MenuTheme::GAP_PX);
    rows_box->set_h_size_flags(SIZE_FILL);

    const auto caption = [&](const char* name)
    {
        Label* label = column.add_child(look->caption(""));
        label->set_name(name);
        label->set_autowrap(true);
        label->set_h_size_flags(SIZE_FILL);
        return label;
    };
    hint_label = caption("Hint");
    next_label = caption("Next");
    challenge_label = caption("Challenges");

    buy = column.add_child(look->primary(""));
    buy->set_name("Buy");
    buy->set_custom_minimum_size({0.0F, GameSheets::PRIMARY_PX});
    keep(buy->pressed.connect([this] { buy_step(); }));
    refresh();
}

void YardSheet::refresh()
{
    // `buy` is the last widget that build_content() assigns, so once it is set the labels and the
    // row box are set too.
    if (!_built || buy == nullptr)
    {
        return;
    }
    game.restock_yard();
    const SaveState& state = game.state;
    salvage_label->set_text("Salvage " + SimUtil::fmt(static_cast<double>(state.salvage)));

    std::string challenges = "Challenges";
    for (const Challenge& c : Challenges::LIST)
    {
        challenges += "\n" + Challenges::line(c, state.challenge_count(c.id));
    }
    challenge_label->set_text(challenges);

    // Taken out of the column at once so a new row never meets its old namesake; freed after the frame,
    // since the press that asked for this may still be running on one of them.
    while (rows_box->child_count() > 0)
    {
        // The local pointer keeps the row alive after it leaves the box. The empty lambda below
        // then holds it until the deferred call has run; without a tree the row is released at the
        // end of this pass.
        std::shared_ptr<Node> old = rows_box->remove_child(rows_box->child(rows_box->child_count() - 1));
        if (SceneTree* t = tree())
        {
            t->call_deferred([old] {});
        }
    }
    std::vector<MechProgress::EntryPtr> shelf;
    // Without progress the shelf stays empty, and the sheet falls back to its empty hint and a
    // Close button.
    if (state.progress)
    {
        shelf = YardShelf::rows(*state.progress);
    }
    MechProgress::EntryPtr chosen;
    for (const MechProgress::EntryPtr& e : shelf)
    {
        if (e->id == selected)
        {
            chosen = e;
        }
    }
    // The old choice is gone from the shelf, or none was made yet, so the first row takes over.
    // With an empty shelf `selected` is cleared, which buy_step() reads as a wish to close.
    if (!chosen)
    {
        chosen = shelf.empty() ? nullptr : shelf.front();
        selected = chosen ? chosen->id : std::string();
    }
    for (const MechProgress::EntryPtr& e : shelf)
    {
        Button* row = rows_box->add_child(look->row_button(
            GameSheets::part_name(e->id), format_text("%lld/%lld", static_cast<long long>(e->level),
                                                      static_cast<long long>(e->max_level))));
        row->set_name("Part_" + e->id);
        row->add_to_group("menu_shelf_item");
        GameSheets::ring(*row, *look, e->id == selected);
        // The id is captured by value because the shelf list ends with this call, while the press
        // comes later. The row keeps its own connection, so the sheet does not gather one more for
        // every row at each refresh.
        row->keep(row->pressed.connect([this, id = e->id] { select(id); }));
    }
    describe(chosen);

    const bool hidden = state.progress && YardShelf::silhouette(*state.progress) != nullptr;
    next_label->set_visible(hidden);
    next_label->set_text(next_route_text());
}

// The cases run from strongest to weakest: no part, next rung earned, top rung reached, then a
// price. Each one sets both the hint and the button's words.
void YardSheet::describe(const MechProgress::EntryPtr& entry)
{
    const SaveState& state = game.state;
    // Disabled up front, so the early returns for "Earned" and "Maxed" leave it so; only Close and
    // an affordable rung enable it.
    buy->set_disabled(true);
    if (!entry)
    {
        hint_label->set_text(std::string(EMPTY_HINT));
        buy->set_text("Close");
        buy->set_disabled(false);
        return;
    }
    const std::string& id = entry->id;
    std::string hint = entry->hint;
    // At level 1 of 2 this shows the words of rungs 1 and 2. At the top there is no further rung,
    // so the lookup at level + 1 is skipped.
    if (entry->level < entry->max_level)
    {
        hint += "\nNow: " + Tuning::rung_words(id, entry->level) +
                "\nNext: " + Tuning::rung_words(id, entry->level + 1);
    }
    else
    {
        hint += "\nNow: " + Tuning::rung_words(id, entry->level) + " (the top)";
    }
    if (state.next_rung_is_earned(id))
    {
        const std::string_view feat = SaveState::text_of(SaveState::FEATS, id);
        // Replaces the Now and Next lines gathered above. A challenge tied to the part wins over
        // its feat text, and the general hint serves when neither exists.
        hint = feat.empty() ? std::string(EARNED_HINT) : std::string(feat);
        if (const Challenge* c = Challenges::for_part(id))
        {
            hint = "Earned, not bought:\n" + Challenges::line(*c, state.challenge_count(c->id));
        }
        hint_label->set_text(hint);
        buy->set_text("Earned");
        return;
    }
    hint_label->set_text(hint);
    // Must come before the price, which is asked only for a part that still has a rung to buy.
    if (entry->level >= entry->max_level)
    {
        buy->set_text("Maxed");
        return;
    }
    const std::int64_t price = state.upgrade_price(id);
    buy->set_text(std::string(id == "cab" ? "Brace" : "Upgrade") + " " +
                  SimUtil::fmt(static_cast<double>(price)));
    buy->set_disabled(!state.can_afford_upgrade(id));
}

std::string YardSheet::next_route_text() const
{
    if (!game.state.progress)
    {
        return {};
    }
    // The same lookup that stock() uses for the tarpaulin, so this caption and the chalkboard
    // speak of the same part.
    const MechProgress::EntryPtr next = YardShelf::silhouette(*game.state.progress);
    return next ? GameSheets::first_upper(SaveState::text_of(SaveState::ROUTES, next->id)) : std::string();
}

// An id that is not on the shelf does not stick: refresh() replaces it with the first row's.
void YardSheet::select(const std::string& id)
{
    selected = id;
    refresh();
}

void YardSheet::buy_step()
{
    // Nothing is chosen only when the shelf is empty, and the button then reads "Close".
    if (selected.empty())
    {
        back();
        return;
    }
    // A refused purchase leaves the sheet as it stands.
    if (game.buy_upgrade(selected))
    {
        refresh();
    }
}

YardLot::Project YardSheet::projection() const
{
    if (project)
    {
        return project;
    }
    Viewport* vp = viewport();
    // An empty function tells input_hook() that there is no camera to judge the tap by.
    if (vp == nullptr || vp->current_camera() == nullptr)
    {
        return {};
    }
    // The camera answers viewport pixels; taps arrive on the canvas.
    return [vp](glm::dvec3 point) -> glm::dvec2
    {
        const std::optional<glm::vec2> at = world_to_screen(*vp, glm::vec3(point));
        if (!at)
        {
            // Both coordinates become infinite, which pick() takes as a sign to skip the whole
            // rack.
            return glm::dvec2(std::numeric_limits<double>::infinity());
        }
        return glm::dvec2(vp->to_canvas(*at));
    };
}

void YardSheet::input_hook(InputEvent& event)
{
    Sheet::input_hook(event);
    // Only the press counts; the release of the same tap would otherwise pick a second time.
    if (!is_visible_in_tree() || !event.pressed)
    {
        return;
    }
    // A finger's tap comes as a touch and as a click made up from it: only one of the two counts.
    const bool touch = event.kind == InputKind::TOUCH;
    const bool click = event.kind == InputKind::MOUSE_BUTTON && !event.emulated;
    if (!touch && !click)
    {
        return;
    }
    // Made afresh for each tap and dropped afterwards, since the function holds a bare viewport
    // pointer that it must not outlive.
    const YardLot::Project through = projection();
    YardLot* lot = game.lot();
    if (!through || lot == nullptr)
    {
        return;
    }
    const std::string id = lot->pick(glm::dvec2(event.canvas_position), through);
    // A tap beside the racks keeps the present choice, and one on the chosen rack spares a full
    // rebuild.
    if (!id.empty() && id != selected)
    {
        select(id);
    }
}

} // namespace razebrook

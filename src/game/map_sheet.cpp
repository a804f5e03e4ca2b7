// The district map's rows, ring and buttons.
#include "game/map_sheet.h"

#include "engine/platform/log.h"
#include "engine/ui/label.h"
#include "game/game_sheets.h"
#include "game/root_port.h"
#include "sim/tuning.h"

#include <algorithm>

namespace razebrook
{

MapSheet::MapSheet(RootPort& root) : game(root)
{
    screen = "map";
    title_words = "Map";
}

std::string MapSheet::district_value(const SaveState& state, std::int64_t d)
{
    if (state.district_open(d))
    {
        return format_text("%lld/%lld", static_cast<long long>(state.district_stars(d)),
                           static_cast<long long>(Tuning::JOBS_PER_DISTRICT * 3));
    }
    // Only a shut district right after an open one names its price: with 0 and 1 open, 2 shows its
    // stars and 3 and 4 are sealed. The range test comes first because it guards both the look at
    // d - 1 and the index into the gates.
    if (d > 0 && d < Tuning::DISTRICTS && state.district_open(d - 1))
    {
        return format_text("%lld stars to open",
                           static_cast<long long>(Tuning::DISTRICT_GATE[static_cast<std::size_t>(d)]));
    }
    return "Sealed";
}

void MapSheet::build_content(VBoxContainer& column)
{
    const SaveState& state = game.state;
    // The row array in the header has a fixed size of five, so a change in the number of districts
    // must change both.
    static_assert(Tuning::DISTRICTS == 5, "the map draws five district rows");
    selected =
        static_cast<int>(std::clamp<std::int64_t>(Tuning::district_of(state.job), 0, Tuning::DISTRICTS - 1));
    // Steps back from the current job's district to the nearest open one: a job in district 3 with
    // 3 and 2 shut selects 1. District 0 is the floor and is taken without a test.
    while (selected > 0 && !state.district_open(selected))
    {
        --selected;
    }

    total_label = column.add_child(
        look->caption(format_text("%lld stars", static_cast<long long>(state.total_stars()))));
    total_label->set_name("Total");

    auto* list = column.add_child(std::make_unique<VBoxContainer>("Districts"));
    list->set_separation(MenuTheme::GAP_PX);
    list->set_h_size_flags(SIZE_FILL);
    for (int d = 0; d < static_cast<int>(rows.size()); ++d)
    {
        Button* row = list->add_child(
            look->row_button(GameSheets::title_case(Tuning::DISTRICT_NAMES[static_cast<std::size_t>(d)]),
                             district_value(state, d)));
        row->set_name(format_text("District%d", d));
        row->set_disabled(!state.district_open(d));
        // The row number is captured by value, since d changes with each turn of the loop.
        row->keep(row->pressed.connect([this, d] { select(d); }));
        rows[static_cast<std::size_t>(d)] = row;
    }

    ledger_button = column.add_child(look->small("Ledger"));
    ledger_button->set_name("Ledger");
    keep(ledger_button->pressed.connect([this] { ledger_pressed.emit(); }));

    play_button = column.add_child(look->primary("Play"));
    play_button->set_name("Play");
    play_button->set_custom_minimum_size({0.0F, GameSheets::PRIMARY_PX});
    // The selection is read when Play is pressed, so it is the row ringed at that moment and not
    // the one chosen while building.
    keep(play_button->pressed.connect([this] { play_pressed.emit(selected); }));
    // Runs last because the ring can only be set on rows that already exist.
    select(selected);
}

void MapSheet::select(int d)
{
    selected = d;
    // Every row is set again, so the old ring goes as the new one comes. Entries are null until
    // the content is built.
    for (std::size_t i = 0; i < rows.size(); ++i)
    {
        if (rows[i] != nullptr)
        {
            GameSheets::ring(*rows[i], *look, static_cast<int>(i) == selected);
        }
    }
}

} // namespace razebrook

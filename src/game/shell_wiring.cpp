// The shell's side of the settings sheet, the More page and the game's own sheets (yard shop, district map,
// ledger): their words and fields, and which of the root's operations their signals reach.
#include "ads_kit/ads_port.h"
#include "engine/platform/log.h"
#include "engine/tree/scene_tree.h"
#include "engine/ui/label.h"
#include "game/build_stamp.h"
#include "game/game_sheets.h"
#include "game/ledger_sheet.h"
#include "game/map_sheet.h"
#include "game/menu_look.h"
#include "game/root_port.h"
#include "game/shell.h"
#include "game/visuals.h"
#include "game/yard_sheet.h"
#include "menu_kit/more_page.h"
#include "menu_kit/settings_sheet.h"

#include <algorithm>
#include <cctype>

namespace razebrook
{

namespace
{
// Undoes the capital that the settings sheet puts on a graphics tier, so "High" goes back to the
// game as "high".
std::string lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); });
    return text;
}

// The ads node as the More page sees it: held by handle, so a page outliving the node shows no row and
// opens nothing.
struct PrivacyRow
{
    NodeHandle<Node> node;

    // The cast runs again at each call, starting from the handle, so no raw pointer to the ads is
    // stored. A null node gives a null port, which both callers test for.
    [[nodiscard]] AdsPort* ads() const { return dynamic_cast<AdsPort*>(node.get()); }
};
} // namespace

// Registers a builder under each sheet name; nothing is built until one is called. The builders
// capture this directly because they are stored in the shell itself, while the signal callbacks
// further down hold a handle.
void Shell::_add_game_factories()
{
    _factories.emplace(std::string(SETTINGS), [this] { return _make_settings(); });
    _factories.emplace(std::string(YARD), [this] { return _make_yard(); });
    _factories.emplace(std::string(MAP), [this] { return _make_map(); });
    _factories.emplace(std::string(LEDGER),
                       [this]
                       {
                           auto sheet = std::make_unique<LedgerSheet>(_game);
                           sheet->look = look;
                           return std::unique_ptr<Sheet>(std::move(sheet));
                       });
}

// [SECTION] The settings sheet

std::unique_ptr<Sheet> Shell::_make_settings()
{
    _ensure_built();
    auto sheet = std::make_unique<SettingsSheet>();
    sheet->look = look;
    // Settings live in the career's save, never in the kit's device-wide file.
    sheet->saves = false;
    const SaveState& state = _game.state;
    // These keys are the ones _on_setting_changed compares against, so a renamed key must change
    // in both places. The sound value is read from the effects volume alone, since the handler
    // gives the interface the same one.
    sheet->values = {{"music", state.music_volume},
                     {"sound", state.sfx_volume},
                     {"vibration", state.haptics},
                     {"calm_motion", state.reduced_motion}};
    // The choices and the current value go through the same first_upper, so the current tier is
    // spelled exactly like its entry in the list.
    for (const std::string_view tier : Visuals::ORDER)
    {
        sheet->graphics_choices.push_back(GameSheets::first_upper(tier));
    }
    sheet->graphics_value = GameSheets::first_upper(_game.visuals_tier);
    // The callbacks hold a handle rather than this, and test it each time they run, so a signal
    // that comes after the shell has gone does nothing.
    NodeHandle<Shell> self(this);
    // Called when the sheet wants its More page, not now, so the page's texts and ads hooks are
    // made fresh at that moment. Without a shell it returns null.
    sheet->more_sheet_factory = [self]() -> std::unique_ptr<Sheet>
    {
        Shell* shell = self.get();
        return shell != nullptr ? shell->_make_more() : nullptr;
    };
    sheet->keep(sheet->changed.connect(
        [self](const std::string& key, const nlohmann::json& value)
        {
            if (Shell* shell = self.get())
            {
                shell->_on_setting_changed(key, value);
            }
        }));
    // From the start screen or over the pause sheet, leaving the settings saves the career.
    sheet->keep(sheet->closed.connect(
        [self]
        {
            if (Shell* shell = self.get())
            {
                (void)shell->_game._save();
            }
        }));
    return sheet;
}

// Routes one changed setting to the game. The value's type is checked before anything is applied,
// because get throws on a JSON value of the wrong type: "music" with the text "loud" is logged and
// the volume stays. A key that matches none of the names passes through with no effect and no log.
void Shell::_on_setting_changed(const std::string& key, const nlohmann::json& value)
{
    // The keys fall into groups by the type they need: levels take a number, whole or fractional,
    // flags take a boolean, and graphics takes a string.
    const bool level = key == "music" || key == "sound";
    const bool flag = key == "vibration" || key == "calm_motion";
    if ((level && !value.is_number()) || (flag && !value.is_boolean()) ||
        (key == "graphics" && !value.is_string()))
    {
        Log::error(format_text("Shell: the setting '%s' came with %s; it is left as it was.", key.c_str(),
                               value.dump().c_str()));
        return;
    }
    if (key == "music")
    {
        _game.choose_bus_volume("Music", value.get<double>());
    }
    else if (key == "sound")
    {
        // The one Sound slider sets the effects and the interface together.
        _game.choose_bus_volume("SFX", value.get<double>());
        _game.choose_bus_volume("UI", value.get<double>());
    }
    else if (key == "vibration")
    {
        _game.choose_haptics(value.get<bool>());
    }
    else if (key == "calm_motion")
    {
        _game.choose_reduced_motion(value.get<bool>());
    }
    else if (key == "graphics")
    {
        (void)_game.choose_visuals(lower(value.get<std::string>()));
    }
}

// [SECTION] The More page

std::unique_ptr<Sheet> Shell::_make_more()
{
    _ensure_built();
    auto page = std::make_unique<MorePage>();
    page->look = look;
    // The privacy hooks are set only if the ads node exists when the page is made; a node that
    // arrives later isn't picked up by this page. _step_more_shot waits for the ads for that
    // reason.
    if (AdsPort* ads = _ads())
    {
        // AdsPort is cast across to Node because the handle holds nodes; PrivacyRow casts back on
        // use. Each lambda gets its own copy of the row.
        const PrivacyRow row{NodeHandle<Node>(dynamic_cast<Node*>(ads))};
        // Asked through the live node at each call, so the answer can change while the page
        // exists.
        page->privacy_required = [row]
        {
            AdsPort* a = row.ads();
            return a != nullptr && a->privacy_options_required();
        };
        page->show_privacy = [row]
        {
            if (AdsPort* a = row.ads())
            {
                a->show_privacy_options();
            }
        };
    }
    page->rows = {"save_slots", "erase", "whats_new", "credits", "privacy_policy"};
    page->row_words["erase"] = "New career";
    page->words["erase"] = "Erase and start over";
    page->erase_question = std::string(ERASE_QUESTION);
    page->version_line = BuildStamp::line();
    // Both texts are built anew for each page, and the credits ask Files for the asset list again
    // each time.
    page->whats_new_text = notes_text();
    page->credits_text = credits_text();
    page->privacy_url = std::string(PRIVACY_URL);
    NodeHandle<Shell> self(this);
    page->keep(page->row_pressed.connect(
        [self](const std::string& id)
        {
            if (Shell* shell = self.get())
            {
                shell->_on_more_row(id);
            }
        }));
    return page;
}

// Only these two ids lead to an operation of the game here; other ids are ignored.
void Shell::_on_more_row(const std::string& id)
{
    if (id == "save_slots")
    {
        _game.open_slots();
    }
    else if (id == "erase")
    {
        _game.erase_progress(); // the kit sends it only after the confirmation's yes
    }
}

// Only arms the request: a counter of 0 or more means a page is wanted, a negative one means none
// is. The page itself opens from _step_more_shot, and a second call restarts the wait.
void Shell::open_more_for_a_shot(bool games_sheet)
{
    _ensure_built();
    _shot_frames = 0;
    _shot_games = games_sheet;
}

// Counts steps until the ads are there or the wait runs out, then opens the page once. With ads
// present it opens on the first step; without them, on step number SHOT_WAIT_FRAMES, and the page
// then has no privacy hooks.
void Shell::_step_more_shot()
{
    if (_shot_frames < 0)
    {
        return;
    }
    ++_shot_frames;
    if (_ads() == nullptr && _shot_frames < SHOT_WAIT_FRAMES)
    {
        return;
    }
    // Disarmed before the page is made, so later steps return at the top and don't open a second
    // one.
    _shot_frames = -1;
    std::unique_ptr<Sheet> made = _make_more();
    // The static cast holds because _make_more builds a MorePage; it must change if that ever
    // returns another sheet. Ownership passes to the open call, and the pointer is used just
    // within this step.
    auto* page = static_cast<MorePage*>(Sheet::open(std::move(made), *this));
    _wire_taps(*page);
    if (_shot_games)
    {
        page->open_more_games();
    }
}

// [SECTION] The game's own sheets

std::unique_ptr<Sheet> Shell::_make_yard()
{
    auto sheet = std::make_unique<YardSheet>(_game);
    // A clear scrim: the parts yard the camera turns to shows through.
    sheet->look = MenuLook::make(0.0F);
    return sheet;
}

// The map only reports what was pressed: a district goes to _on_map_play, and the ledger opens by
// name through the same open call as other sheets.
std::unique_ptr<Sheet> Shell::_make_map()
{
    auto sheet = std::make_unique<MapSheet>(_game);
    sheet->look = look;
    NodeHandle<Shell> self(this);
    sheet->keep(sheet->play_pressed.connect(
        [self](int district)
        {
            if (Shell* shell = self.get())
            {
                shell->_on_map_play(district);
            }
        }));
    sheet->keep(sheet->ledger_pressed.connect(
        [self]
        {
            if (Shell* shell = self.get())
            {
                shell->open(std::string(LEDGER));
            }
        }));
    return sheet;
}

// Starts a job in the pressed district. The check for a shut one comes before any change, so a
// refused press leaves the career and the screens as they were.
void Shell::_on_map_play(int district)
{
    const std::int64_t pick = _game.state.job_for_district(district);
    if (pick < 1)
    {
        return; // a shut district: the map stays open
    }
    (void)_game.state.pick_job(pick);
    // The job is chosen before the screens go, and sync runs on the emptied stack before play is
    // pressed. Pressing play first would start with the map's screen still on the stack.
    _game.choose_job(pick);
    _game.screens.clear();
    sync();
    _game.press_play();
}

// Gives the yard's next-route text only while it is on show: an empty string comes back if the
// yard sheet isn't there, has no such label, or has it hidden.
std::string Shell::yard_next_text() const
{
    const auto* yard = dynamic_cast<const YardSheet*>(sheet_for(std::string(YARD)));
    if (yard == nullptr || yard->next_label == nullptr || !yard->next_label->is_visible())
    {
        return {};
    }
    return yard->next_route_text();
}

} // namespace razebrook

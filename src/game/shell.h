// The screen layer over the running game: the start screen and the intro (its own panels), the menu sheets
// (one per sheet name, made by factories), the play controls' visibility and the panels' fades, all made to
// match the root's screen stack by `sync()`. Every button under it reaches the root's tap sound; every
// decision is a call to the root.
#pragma once

#include "engine/tree/scene_tree.h"
#include "engine/ui/control.h"
#include "game/changelog.h"
#include "menu_kit/sheet.h"
#include "sim/save_state.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace razebrook
{

class AdsPort;
class Button;
class RootPort;
class Label;
class MenuTheme;
class TitleArt;

class Shell : public Control
{
  public:
    static constexpr std::string_view TITLE = "title";
    static constexpr std::string_view INTRO = "intro";
    static constexpr std::string_view RESULT = "result";
    static constexpr std::string_view PAUSE = "pause";
    static constexpr std::string_view SETTINGS = "settings";
    static constexpr std::string_view YARD = "yard";
    static constexpr std::string_view LEDGER = "ledger";
    static constexpr std::string_view MAP = "map";
    static constexpr std::array<std::string_view, 2> PANELS = {TITLE, INTRO};
    static constexpr std::array<std::string_view, 6> SHEETS = {RESULT, PAUSE, SETTINGS, YARD, LEDGER, MAP};
    // Top screens behind which the root keeps drawing the scene and moving the camera.
    static constexpr std::array<std::string_view, 4> LIVE = {TITLE, RESULT, INTRO, YARD};

    static constexpr double FADE_S = 0.25;
    static constexpr double TITLE_FADE_S = 0.45;
    static constexpr double RESULT_GUARD_S = 0.6;
    static constexpr float TITLE_ART_TOP = 210.0F; // px, and the three below
    static constexpr float PLAY_BOTTOM = 600.0F;
    static constexpr float STATUS_BOTTOM = 832.0F;
    static constexpr float SECONDARY_BOTTOM = 150.0F;

    // The start screen's pieces.
    static constexpr float TOP_SHADE_PX = 900.0F;
    static constexpr float TOP_SHADE_ALPHA = 0.62F;
    static constexpr float BOTTOM_SHADE_PX = 980.0F;
    static constexpr float BOTTOM_SHADE_ALPHA = 0.6F;
    static constexpr glm::vec2 PLAY_SIZE_PX{800.0F, 210.0F};
    static constexpr int PLAY_TEXT_PX = 84;
    static constexpr glm::vec2 STATUS_SIZE_PX{1000.0F, 135.0F};
    static constexpr int STATUS_TEXT_PX = 62;
    static constexpr int STATUS_OUTLINE_PX = 10;
    static constexpr float STATUS_OUTLINE_ALPHA = 0.8F;
    static constexpr glm::vec2 SECONDARY_SIZE_PX{1000.0F, 135.0F};
    static constexpr float SECONDARY_GAP_PX = 24.0F;
    static constexpr float SMALL_MIN_WIDTH_PX = 280.0F;
    static constexpr float GOLD_DOT_PX = 36.0F;
    static constexpr float GOLD_DOT_OUT_PX = 6.0F; // outside the Yard button's top-right corner
    static constexpr std::uint32_t GOLD_DOT_RGB = 0xffc233;

    // The intro's pieces.
    static constexpr int INTRO_TEXT_EXTRA_PX = 24; // over the banner size
    static constexpr int INTRO_OUTLINE_PX = 18;
    static constexpr glm::vec2 INTRO_BOX_PX{960.0F, 600.0F};
    static constexpr glm::vec2 SKIP_SIZE_PX{600.0F, 135.0F};
    static constexpr float SKIP_BOTTOM_PX = 220.0F;

    // The result card's scrim: lighter than the other sheets', the scene behind it keeps moving.
    static constexpr float RESULT_SCRIM_ALPHA = 0.35F;
    // A result with no verdict reads as a finished job.
    static constexpr std::string_view NO_VERDICT = "Job done";

    // The three stars of a won result card, drawn.
    class StarRow : public Control
    {
      public:
        static constexpr float HEIGHT = 190.0F; // px
        static constexpr float RADIUS = 82.0F;  // px
        static constexpr float GAP = 210.0F;    // px, centre to centre
        static constexpr float INNER_SHARE = 0.42F;
        static constexpr float EARNED_EDGE_PX = 4.0F;
        static constexpr float EARNED_EDGE_ALPHA = 0.6F;
        static constexpr float OPEN_EDGE_PX = 7.0F;

        explicit StarRow(int stars = 0);
        int stars = 0;

        // The centre of star `i` (0 to 2) in the control's own frame.
        [[nodiscard]] glm::vec2 centre(int i) const;
        void draw(DrawList& list) override;
        [[nodiscard]] bool draws_something() const override { return true; }
    };

    // The ten corners of a star about `c`: straight up first, then every 36 degrees clockwise on the
    // screen, radius `r` at the even corners and 0.42 `r` at the odd ones.
    [[nodiscard]] static std::vector<glm::vec2> star_points(glm::vec2 c, float r);

    // The Credits page's blocks and the asset list it reads (a markdown table: date, source, asset, licence).
    static constexpr std::string_view CREDITS_PATH = "assets/CREDITS.md";
    static constexpr std::string_view MAKER_CREDIT = "Built by Tovrin, one swing at a time.";
    static constexpr std::string_view ASSETS_HEADING = "THIRD-PARTY ASSETS";
    static constexpr std::string_view SOUND_CREDIT =
        "SOUND\nGenerated for this game by\ntools/make_audio.cpp.";
    // The ledger with nothing in it.
    static constexpr std::string_view LEDGER_EMPTY = "NOTHING BROUGHT DOWN YET";
    static constexpr std::string_view LEDGER_EMPTY_HINT = "Sign off a job and it goes in the book.";

    // The What's new page: a block per release, newest first, of its version, its title in capitals and its
    // notes, one "- " line each; blocks apart by a blank line.
    [[nodiscard]] static std::string notes_text();
    [[nodiscard]] static std::string notes_text(const std::vector<Release>& releases);
    // The Credits page: the maker, the asset list's rows (or a line saying it could not be read) and the
    // sound's generator.
    [[nodiscard]] static std::string credits_text();
    [[nodiscard]] static std::string credits_text(const std::optional<std::string>& asset_list);
    // The ledger's lines: the total first, then the buildings from before the book, then one line per entry
    // (its number and job, a line break, the client and the pay).
    [[nodiscard]] static std::vector<std::string>
    ledger_lines(const std::vector<SaveState::LedgerRow>& entries, std::int64_t cleared);

    using Factory = std::function<std::unique_ptr<Sheet>()>;

    explicit Shell(RootPort& game);

    // Makes what is shown match the root's screen stack; idempotent.
    void sync();
    // Pushes `screen` on the root's stack, then syncs.
    void open(const std::string& screen);
    // One layer back, as the back button does (saving first), then syncs.
    void close();
    // Starts a run from whatever is open: the stack cleared, the flight in, the start screen faded out.
    void start_play();
    // Any screen is open: play stops.
    [[nodiscard]] bool blocking() const;
    // The sheet open for that screen name, or nullptr.
    [[nodiscard]] Sheet* sheet_for(const std::string& name) const;
    // The "Ads" node under the tree's root once it is ready; nullptr otherwise.
    [[nodiscard]] static AdsPort* _ads(const SceneTree* tree = SceneTree::current());
    // Whether `screen` is one the root keeps the scene alive behind.
    [[nodiscard]] static bool is_live(std::string_view screen);

    // The More page's erase question and the privacy page's address. The studio has published no privacy page
    // yet, so the address stays empty and the row opens nothing rather than a guessed site.
    static constexpr std::string_view ERASE_QUESTION =
        "Start a new career from job 1? Your salvage and parts go.";
    static constexpr std::string_view PRIVACY_URL = "";
    // A developer shot of the More page waits at most this many frames for the ads node.
    static constexpr int SHOT_WAIT_FRAMES = 5;

    // The settings sheet's changes, by the kit's key, to the root's settings operations.
    void _on_setting_changed(const std::string& key, const nlohmann::json& value);
    // The More page's rows the game serves: the slot picker and, after the confirmation's yes, a new career.
    void _on_more_row(const std::string& id);
    // The map's Play: the district's job made the career's and the yard's, the stack cleared, then PLAY.
    void _on_map_play(int district);
    // For the developer states: the More page (and over it the other games) opened over the shell as soon as
    // the ads node is ready, or on the fifth frame; returns at once.
    void open_more_for_a_shot(bool games_sheet = false);
    // The open yard shop's next-find line while it shows, else "".
    [[nodiscard]] std::string yard_next_text() const;

    // The game's menu look, made at the build; the pause sheet and the others use it.
    std::shared_ptr<MenuTheme> look;

    // The panels, for the root's developer states and tests (nullptr before the build).
    [[nodiscard]] Control* panel(std::string_view name) const;
    [[nodiscard]] Control* fading() const;

  protected:
    void on_enter_tree() override;
    void on_ready() override;
    void process(double dt) override;

  private:
    void _ensure_built();
    void _build_title();
    void _build_intro();
    void _refresh_title();
    void _refresh_intro();
    void _sync_sheets(const std::string& top);
    void _report_undrawn(const std::string& name);
    void _on_sheet_closed(const std::string& name, const NodeHandle<Sheet>& sheet);
    void _fade_out_title(Control& panel);
    void _end_fade();
    // Marks every button under `root` and connects its press to the root's tap, once.
    void _wire_taps(Node& root);
    void _wire_button(Node& node);

    [[nodiscard]] std::unique_ptr<Sheet> _make_pause();
    [[nodiscard]] std::unique_ptr<Sheet> _make_result();
    // The settings, yard and map factories, and the ledger made directly.
    void _add_game_factories();
    [[nodiscard]] std::unique_ptr<Sheet> _make_settings();
    [[nodiscard]] std::unique_ptr<Sheet> _make_more();
    [[nodiscard]] std::unique_ptr<Sheet> _make_yard();
    [[nodiscard]] std::unique_ptr<Sheet> _make_map();
    void _step_more_shot();

    RootPort& _game;
    bool _built = false;
    std::map<std::string, Control*, std::less<>> _panels;
    std::map<std::string, NodeHandle<Sheet>, std::less<>> _sheets;
    std::map<std::string, Factory, std::less<>> _factories;
    std::string _shown_top;
    std::set<std::string, std::less<>> _reported;
    NodeHandle<Control> _fading;
    std::shared_ptr<Tween> _fade_out;
    std::vector<std::pair<NodeHandle<Control>, MouseFilter>> _fading_filters;
    TitleArt* _title_art = nullptr;
    Label* _words = nullptr;
    Button* _yard_button = nullptr;
    Control* _gold_dot = nullptr;
    Label* _intro_line = nullptr;
    Connection _added;
    int _shot_frames = -1; // frames waited for a More page shot; -1 when none is asked for
    bool _shot_games = false;
};

} // namespace razebrook

// The shell: its two panels, the stack's sync, the sheets it opens and closes, the start screen's fade and
// the tap wiring.
#include "game/shell.h"

#include "ads_kit/ads_port.h"
#include "engine/platform/log.h"
#include "engine/tree/scene_tree.h"
#include "engine/ui/base_button.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/color_rect.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "game/menu_look.h"
#include "game/root_port.h"
#include "game/title_art.h"
#include "game/ui_theme.h"
#include "menu_kit/menu_theme.h"

#include <algorithm>
#include <cmath>

namespace razebrook
{

namespace
{
// Meta key set on a button once its press reaches the tap, so meeting it again adds no second
// connection.
constexpr const char* TAPPED = "tapped";

// Compares by content, so a std::string taken from the stack matches the string_view names in
// PANELS, SHEETS and LIVE.
bool listed(std::string_view name, const auto& names)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Anchored to the bottom centre: `size` wide and tall, its lower edge `bottom` px above the screen's bottom.
void place_bottom_centre(Control& c, glm::vec2 size, float bottom)
{
    c.set_anchors(0.5F, 1.0F, 0.5F, 1.0F);
    // With both anchors on the bottom centre point, the offsets are pixels from it and negative y
    // goes up. Play, 800 by 210 with `bottom` 600, gets left -400, top -810, right 400 and bottom
    // -600.
    c.set_offsets(-size.x / 2.0F, -(bottom + size.y), size.x / 2.0F, -bottom);
    c.set_custom_minimum_size(size);
    // Content larger than `size` widens the control evenly to both sides and upwards, so the gap
    // below it holds.
    c.set_grow_horizontal(Control::GrowDirection::BOTH);
    c.set_grow_vertical(Control::GrowDirection::BEGIN);
}

// Panels start hidden because sync() decides which one shows. STOP keeps touches on a shown panel
// from reaching what lies under it.
std::unique_ptr<Control> full_panel(const char* name)
{
    auto panel = std::make_unique<Control>(name);
    panel->set_anchors_preset(Control::Preset::FULL_RECT);
    panel->set_mouse_filter(Control::MouseFilter::STOP);
    panel->set_visible(false);
    return panel;
}
} // namespace

// [SECTION] Construction and the build

Shell::Shell(RootPort& game) : Control("Shell"), _game(game)
{
    set_anchors_preset(Preset::FULL_RECT);
    // The shell covers the whole screen, so it must take no touches itself, or play would get none
    // with every panel hidden.
    set_mouse_filter(MouseFilter::IGNORE);
}

void Shell::on_enter_tree()
{
    // Buttons made after the build (rebuilt rows, sub-sheets opened inside a wired control) are wired as they
    // enter; the engine has no per-parent notice, so one tree-wide one is filtered to this subtree.
    NodeHandle<Shell> self(this);
    _added = tree()->node_added.connect(
        [self](Node* node)
        {
            // `_built` is already true while the build runs, so a button added then may be wired
            // here first. The mark left by _wire_button() stops the build's own _wire_taps() from
            // connecting it twice.
            Shell* shell = self.get();
            if (shell != nullptr && shell->_built && node != nullptr && shell->is_ancestor_of(node))
            {
                shell->_wire_button(*node);
            }
        });
}

void Shell::on_ready()
{
    _ensure_built();
    sync();
}

// on_ready(), sync() and start_play() all call this, and whichever comes first does the work.
void Shell::_ensure_built()
{
    if (_built)
    {
        return;
    }
    // Set before the work, so nothing the build sets off can start it again.
    _built = true;
    // Must precede both panel builds, which take their buttons from `look`.
    look = MenuLook::make();
    // A factory runs when its sheet is opened, not here, so each opening gets a fresh sheet.
    _factories.emplace(std::string(PAUSE), [this] { return _make_pause(); });
    _factories.emplace(std::string(RESULT), [this] { return _make_result(); });
    _build_title();
    _build_intro();
    _wire_taps(*this);
    // Every short text under the shell, sheets included, reads in capitals from now on.
    auto caps = std::make_unique<MenuLook::Caps>();
    caps->target = NodeHandle<Node>(this);
    // at() throws for a missing name, so this has to follow _build_title().
    _panels.at(std::string(TITLE))->add_child(std::move(caps));
}

void Shell::_build_title()
{
    Control* title = add_child(full_panel("Title"));
    _panels.emplace(std::string(TITLE), title);
    title->add_child(UiTheme::shade(true, TOP_SHADE_PX, TOP_SHADE_ALPHA))->set_name("TopShade");
    title->add_child(UiTheme::shade(false, BOTTOM_SHADE_PX, BOTTOM_SHADE_ALPHA))->set_name("BottomShade");
    auto art = std::make_unique<TitleArt>("TitleArt");
    art->set_anchors(0.0F, 0.0F, 1.0F, 0.0F);
    // Anchored to the top edge at full width: the art starts 210 px down and is TitleArt::HEIGHT
    // tall.
    art->set_offsets(0.0F, TITLE_ART_TOP, 0.0F, TITLE_ART_TOP + TitleArt::HEIGHT);
    art->set_mouse_filter(MouseFilter::IGNORE);
    art->add_to_group("menu_check_skip");
    _title_art = title->add_child(std::move(art));

    Button* play = title->add_child(look->primary("Play"));
    play->set_name("Play");
    play->add_theme_font_size_override("font_size", PLAY_TEXT_PX);
    place_bottom_centre(*play, PLAY_SIZE_PX, PLAY_BOTTOM);
    keep(play->pressed.connect([this] { _game.press_play(); }));

    auto words = UiTheme::label(UiTheme::text_semi(), STATUS_TEXT_PX, look->text, 0);
    words->set_name("Words");
    words->set_outline(STATUS_OUTLINE_PX, glm::vec4(0.0F, 0.0F, 0.0F, STATUS_OUTLINE_ALPHA));
    words->set_horizontal_alignment(Label::HAlign::CENTER);
    words->set_vertical_alignment(Label::VAlign::CENTER);
    words->set_mouse_filter(MouseFilter::IGNORE);
    words->add_to_group("menu_status");
    place_bottom_centre(*words, STATUS_SIZE_PX, STATUS_BOTTOM);
    _words = title->add_child(std::move(words));

    auto* row = title->add_child(std::make_unique<HBoxContainer>("Secondary"));
    row->set_separation(SECONDARY_GAP_PX);
    row->set_alignment(BoxContainer::Alignment::CENTER);
    row->set_mouse_filter(MouseFilter::IGNORE);
    place_bottom_centre(*row, SECONDARY_SIZE_PX, SECONDARY_BOTTOM);
    // Each pair holds a button's text, which is also its node name, and the screen its press
    // opens.
    const std::array<std::pair<const char*, std::string_view>, 3> smalls = {
        {{"Map", MAP}, {"Yard", YARD}, {"Settings", SETTINGS}}};
    for (const auto& [words_of, screen] : smalls)
    {
        Button* b = row->add_child(look->small(words_of));
        b->set_name(words_of);
        b->set_custom_minimum_size({SMALL_MIN_WIDTH_PX, MenuTheme::CONTROL_PX});
        keep(b->pressed.connect([this, name = std::string(screen)] { open(name); }));
        if (screen == YARD)
        {
            // Kept because _refresh_title() hides this button until something is found and hangs
            // the gold dot on it.
            _yard_button = b;
        }
    }
}

void Shell::_build_intro()
{
    Control* intro = add_child(full_panel("Intro"));
    _panels.emplace(std::string(INTRO), intro);
    ColorRect* scrim = intro->add_child(UiTheme::scrim());
    // The scrim still keeps every touch from the game; it hands presses to the panel, which takes them.
    scrim->set_mouse_filter(MouseFilter::PASS);

    auto line = UiTheme::label(UiTheme::display(), UiTheme::SIZE_BANNER + INTRO_TEXT_EXTRA_PX, UiTheme::WHITE,
                               INTRO_OUTLINE_PX);
    line->set_name("IntroLine");
    line->set_horizontal_alignment(Label::HAlign::CENTER);
    line->set_vertical_alignment(Label::VAlign::CENTER);
    line->set_autowrap(true);
    line->set_mouse_filter(MouseFilter::IGNORE);
    line->set_anchors(0.5F, 0.5F, 0.5F, 0.5F);
    // Centred on the screen: the 960 by 600 box runs from -480 to 480 across and from -300 to 300
    // down.
    line->set_offsets(-INTRO_BOX_PX.x / 2.0F, -INTRO_BOX_PX.y / 2.0F, INTRO_BOX_PX.x / 2.0F,
                      INTRO_BOX_PX.y / 2.0F);
    _intro_line = intro->add_child(std::move(line));

    Button* skip = intro->add_child(look->small("Skip"));
    skip->set_name("IntroSkip");
    place_bottom_centre(*skip, SKIP_SIZE_PX, SKIP_BOTTOM_PX);
    keep(skip->pressed.connect([this] { _game.skip_intro(); }));

    // A press anywhere on the panel skips the intro, just as the Skip button does.
    keep(intro->gui_event.connect(
        [this](InputEvent& e)
        {
            // Releases and other kinds of event are left unhandled.
            const bool press = (e.kind == InputKind::TOUCH || e.kind == InputKind::MOUSE_BUTTON) && e.pressed;
            if (!press)
            {
                return;
            }
            // Set before the test for emulation, so the emulated copy is used up too although it
            // skips nothing.
            e.handled = true;
            // A touch arrives twice on a phone, as itself and as an emulated mouse press: it skips once.
            if (!e.emulated)
            {
                _game.skip_intro();
            }
        }));
}

// [SECTION] The stack's sync

void Shell::sync()
{
    _ensure_built();
    const std::string top = _game.screens.top();
    if (const auto it = _panels.find(top); it != _panels.end() && it->second == _fading.get())
    {
        _end_fade(); // back on top before its fade-out ended: it fades in again instead
    }
    // During the start screen's fade-out the stack no longer names it, so the fading panel is kept
    // visible besides the top one.
    Control* fading_panel = _fading.get();
    for (const auto& [name, p] : _panels)
    {
        p->set_visible(name == top || p == fading_panel);
    }
    // Fades in only on a change of top, so repeated calls start no second tween. From the title to
    // settings and back the top changes twice, and the title fades in again over 0.25 s. Outside a
    // tree there is no tween and the panel simply shows.
    if (top != _shown_top)
    {
        const auto it = _panels.find(top);
        if (it != _panels.end() && is_inside_tree())
        {
            Control* p = it->second;
            p->set_modulate({1.0F, 1.0F, 1.0F, 0.0F});
            tree()->create_tween(p)->tween_value(
                0.0, 1.0, FADE_S, Tween::Ease::LINEAR,
                [p](double a) {
                    p->set_modulate({1.0F, 1.0F, 1.0F, static_cast<float>(a)});
                });
        }
    }
    // Recorded for sheets and the empty stack too; otherwise a return to the same panel would not
    // count as a change.
    _shown_top = top;
    if (!top.empty() && !listed(top, PANELS) && !listed(top, SHEETS))
    {
        _report_undrawn(top);
    }
    // The play controls need an empty stack and neither a closing beat nor a flight under way.
    _game.set_gameplay_ui_visible(top.empty() && !_game.in_closing_beat() && !_game.in_flight());
    // Only the panel on top is refreshed; a hidden one keeps its old content until it is on top
    // again.
    if (top == TITLE)
    {
        _refresh_title();
    }
    else if (top == INTRO)
    {
        _refresh_intro();
    }
    _sync_sheets(top);
}

void Shell::_sync_sheets(const std::string& top)
{
    // A sheet stays open while its name is anywhere on the stack, not just on top: with "settings"
    // over "pause", the pause sheet remains underneath.
    for (auto it = _sheets.begin(); it != _sheets.end();)
    {
        if (_game.screens.has(it->first))
        {
            ++it;
            continue;
        }
        Sheet* gone = it->second.get();
        // Erased before close(), so the sheet's closed signal finds no entry in _on_sheet_closed()
        // and pops nothing. The pointer is read first because erasing destroys the handle.
        it = _sheets.erase(it);
        if (gone != nullptr)
        {
            gone->close();
        }
    }
    if (_sheets.empty())
    {
        // The kit's own sub-sheets (settings over the pause sheet, the More page and its pages) left behind
        // by a stack change.
        std::vector<NodeHandle<Sheet>> strays;
        // Collected first and closed afterwards, because closing may change the child list being
        // walked. The handles are asked again below in case one close frees another sheet.
        for (std::size_t i = 0; i < child_count(); ++i)
        {
            auto* s = dynamic_cast<Sheet*>(child(i));
            if (s != nullptr && s->is_in_group("menu_sheet") && s->is_visible() && !s->is_closing())
            {
                strays.emplace_back(s);
            }
        }
        for (const NodeHandle<Sheet>& s : strays)
        {
            if (Sheet* stray = s.get())
            {
                stray->close();
            }
        }
    }
    // Sheets are tracked by name, so "pause" standing twice on the stack has one sheet. When the
    // player closes it, one name is popped and sync() opens a fresh sheet for the other.
    if (!listed(top, SHEETS) || _sheets.count(top) > 0)
    {
        return;
    }
    const auto factory = _factories.find(top);
    if (factory == _factories.end())
    {
        _report_undrawn(top); // a sheet name whose sheet the game does not make yet
        return;
    }
    std::unique_ptr<Sheet> made = factory->second();
    // A factory may decline with an empty pointer. No entry is made, so the next sync() asks it
    // again.
    if (!made)
    {
        return;
    }
    Sheet* sheet = add_child(std::move(made));
    const NodeHandle<Sheet> handle(sheet);
    NodeHandle<Shell> self(this);
    // Connected and entered in `_sheets` before open(), so a close that comes early still finds
    // its entry. The handle travels with the name to tell this sheet from a later one of the same
    // name.
    sheet->keep(sheet->closed.connect(
        [self, name = top, handle]
        {
            if (Shell* shell = self.get())
            {
                shell->_on_sheet_closed(name, handle);
            }
        }));
    _sheets.emplace(top, handle);
    sheet->open();
    // Reaches buttons that node_added did not announce, as when the shell is outside a tree; those
    // already marked are skipped.
    _wire_taps(*sheet);
}

void Shell::_report_undrawn(const std::string& name)
{
    // insert() reports true only for a new name, so a screen that stays on the stack through many
    // syncs is logged once.
    if (_reported.insert(name).second)
    {
        Log::error(
            format_text("Shell: '%s' is on the screen stack and no panel or sheet draws it - the game is "
                        "paused behind nothing.",
                        name.c_str()));
    }
}

void Shell::_on_sheet_closed(const std::string& name, const NodeHandle<Sheet>& sheet)
{
    // The handles must match as well as the name: a late signal from an old sheet must not drop
    // the entry of its successor.
    const auto it = _sheets.find(name);
    if (it == _sheets.end() || !(it->second == sheet))
    {
        return; // the shell dismissed it itself
    }
    _sheets.erase(it);
    // Pops only when this sheet's screen is on top, so closing one lower down never removes
    // another screen's name.
    if (_game.screens.top() == name)
    {
        (void)_game.screens.pop();
        sync();
    }
}

void Shell::open(const std::string& screen)
{
    _game.screens.push(screen);
    sync();
}

void Shell::close()
{
    (void)_game.back_pressed();
    sync();
}

bool Shell::blocking() const { return !_game.screens.is_empty(); }

// Gives nullptr both for a name with no entry and for an entry whose sheet is gone.
Sheet* Shell::sheet_for(const std::string& name) const
{
    const auto it = _sheets.find(name);
    return it == _sheets.end() ? nullptr : it->second.get();
}

AdsPort* Shell::_ads(const SceneTree* tree) { return tree == nullptr ? nullptr : AdsPort::find(*tree); }

bool Shell::is_live(std::string_view screen) { return listed(screen, LIVE); }

Control* Shell::panel(std::string_view name) const
{
    const auto it = _panels.find(name);
    return it == _panels.end() ? nullptr : it->second;
}

Control* Shell::fading() const { return _fading.get(); }

// [SECTION] Play and the start screen's fade

void Shell::start_play()
{
    _ensure_built();
    // Read before clear(), which would lose the answer.
    const bool from_title = _game.screens.top() == TITLE;
    _game.screens.clear();
    // Comes before sync(), which asks in_flight() to decide whether the play controls show.
    _game.begin_flight(false);
    if (from_title && is_inside_tree())
    {
        // Has to set `_fading` before sync(); with the stack now empty, sync() would otherwise
        // hide the title at once.
        _fade_out_title(*_panels.at(std::string(TITLE)));
    }
    sync();
}

void Shell::_fade_out_title(Control& p)
{
    // Finishes any earlier fade first. Otherwise the walk below would save the IGNORE filters that
    // fade had set, and the panel's buttons would stay dead after it.
    _end_fade();
    _fading = NodeHandle<Control>(&p);
    // A tap during the fade falls through to the game.
    p.walk(
        [this](Node& n)
        {
            if (auto* c = dynamic_cast<Control*>(&n))
            {
                _fading_filters.emplace_back(NodeHandle<Control>(c), c->mouse_filter());
                c->set_mouse_filter(MouseFilter::IGNORE);
            }
            return true;
        });
    // Starts from full opacity even if the panel was still fading in.
    p.set_modulate({1.0F, 1.0F, 1.0F, 1.0F});
    Control* faded = &p;
    _fade_out = tree()->create_tween(faded);
    Tween* tween = _fade_out.get();
    tween->tween_value(1.0, 0.0, TITLE_FADE_S, Tween::Ease::LINEAR,
                       [faded](double a) {
                           faded->set_modulate({1.0F, 1.0F, 1.0F, static_cast<float>(a)});
                       });
    // The tween is the panel's: a scene freed mid-fade calls nothing.
    tween->tween_callback(
        [this]
        {
            // This order matters: once `_fading` is empty, sync() hides the panel. The other way
            // round it would still count as fading and stay visible, at full opacity, over the
            // game.
            _end_fade();
            sync();
        });
}

// Undoes all that the fade-out changed, whether it ran to its end or was cut short. With no fade
// running it does nothing.
void Shell::_end_fade()
{
    if (_fade_out)
    {
        // Killing the tween also drops its closing callback, which would otherwise end a later
        // fade or sync again.
        _fade_out->kill();
        _fade_out.reset();
    }
    for (const auto& [control, filter] : _fading_filters)
    {
        if (Control* c = control.get())
        {
            c->set_mouse_filter(filter);
        }
    }
    _fading_filters.clear();
    if (Control* p = _fading.get())
    {
        // Opacity goes back to 1 because the same panel is used again; without a fade-in, it would
        // show transparent.
        p->set_modulate({1.0F, 1.0F, 1.0F, 1.0F});
    }
    _fading.reset();
}

// [SECTION] The panels' refreshes

void Shell::_refresh_title()
{
    _title_art->motion = _game.title_motion;
    // With no yard there is no status to ask for, and the words keep their last text.
    if (_game.yard)
    {
        _words->set_text(_game.status_line());
    }
    const std::shared_ptr<MechProgress>& progress = _game.state.progress;
    // `progress` may be null, which counts as nothing found.
    const bool found = progress && progress->found_count() > 0;
    _yard_button->set_visible(found);
    const bool dot = found && _game.state.has_affordable_upgrade();
    // Made the first time it is needed, then kept and only shown or hidden.
    if (dot && _gold_dot == nullptr)
    {
        auto made = std::make_unique<Panel>("GoldDot");
        StyleBox fill = StyleBox::flat(rgb_hex(GOLD_DOT_RGB));
        fill.corner_radius = Corners::all(GOLD_DOT_PX / 2.0F);
        made->add_theme_style_override("panel", fill);
        made->set_anchors(1.0F, 0.0F, 1.0F, 0.0F);
        // Offsets from the button's top-right corner: left -30, top -6, right 6, bottom 30. That
        // is a 36 px square standing 6 px out on both sides, and the corner radius of 18 makes it
        // a circle.
        made->set_offsets(GOLD_DOT_OUT_PX - GOLD_DOT_PX, -GOLD_DOT_OUT_PX, GOLD_DOT_OUT_PX,
                          GOLD_DOT_PX - GOLD_DOT_OUT_PX);
        made->set_mouse_filter(MouseFilter::IGNORE);
        made->add_to_group("menu_check_skip");
        _gold_dot = _yard_button->add_child(std::move(made));
    }
    if (_gold_dot != nullptr)
    {
        _gold_dot->set_visible(dot);
    }
}

void Shell::_refresh_intro()
{
    _intro_line->set_text(_game.intro_line());
    _intro_line->set_modulate(
        {1.0F, 1.0F, 1.0F, static_cast<float>(std::clamp(_game.intro_alpha(), 0.0, 1.0))});
}

void Shell::process(double /*dt*/)
{
    // The line's label does not exist before the build. While the intro runs, its text and opacity
    // are read again at every call, since sync() alone would set them just once.
    if (_built && _game.in_intro())
    {
        _refresh_intro();
    }
}

// [SECTION] Tap wiring

void Shell::_wire_taps(Node& root)
{
    root.walk(
        [this](Node& n)
        {
            _wire_button(n);
            return true;
        });
}

// Takes any node and passes over those that are no button, so the tree walk and the node_added
// notice can hand it everything.
void Shell::_wire_button(Node& node)
{
    auto* button = dynamic_cast<BaseButton*>(&node);
    if (button == nullptr || button->has_meta(TAPPED))
    {
        return;
    }
    button->set_meta(TAPPED, true);
    NodeHandle<Shell> self(this);
    // The button keeps the connection and the lambda holds a handle, so a press after the shell is
    // gone does nothing.
    button->keep(button->pressed.connect(
        [self]
        {
            if (Shell* shell = self.get())
            {
                shell->_game.tap();
            }
        }));
}

} // namespace razebrook

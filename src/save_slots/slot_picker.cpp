// The slot picker's build, its cards and strips, its one outcome and the start screen's status line.
#include "save_slots/slot_picker.h"

#include "engine/platform/log.h"
#include "engine/tree/scene_tree.h"
#include "engine/tree/viewport.h"
#include "engine/ui/label.h"
#include "engine/ui/text_layout.h"
#include "save_slots/trash_glyph.h"

#include <algorithm>
#include <cctype>

namespace razebrook
{

namespace
{

std::string lower_case(std::string text)
{
    // tolower is undefined for a negative char, so each byte passes through unsigned char.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); });
    return text;
}

glm::vec4 with_alpha(float alpha) { return glm::vec4(1.0F, 1.0F, 1.0F, alpha); }

} // namespace

// A null store is replaced by the default one. `_flow` binds to `*_store`, so `_store` must be
// declared before `_flow` in the class: members are initialised in declaration order, whatever
// this list says.
SlotPicker::SlotPicker(std::shared_ptr<SlotStore> store)
    : _store(store ? std::move(store) : std::make_shared<SaveSlotsStore>()), _flow(*_store)
{
    set_name("SlotPicker");
    screen = "slots";
}

SlotPicker::~SlotPicker() = default;

// [SECTION] Build and redraw

void SlotPicker::build_content(VBoxContainer& column)
{
    _header = column.add_child(look->label("", MenuTheme::TITLE_PX, look->text));
    _header->set_name("Header");
    _header->add_to_group("menu_title");
    _header->set_clip_text(true);
    // A notice of what went wrong is longer than the mode's words: it wraps rather than being cut.
    _header->set_autowrap(true);
    _header->set_h_size_flags(SIZE_FILL);

    _cards = column.add_child(std::make_unique<VBoxContainer>("Cards"));
    _cards->set_separation(MenuTheme::GAP_PX);

    _new_button = column.add_child(look->small("New game"));
    _new_button->set_name("NewGame");
    // Like the other buttons here, this one changes the flow and then redraws; the rows hold no
    // state of their own to update.
    on_press(*_new_button,
             [this]
             {
                 _flow.press_new();
                 redraw();
             });

    // The flow is opened before anything is drawn, since the header, the rows and the focus are
    // all taken from its state.
    _flow.open();
    redraw();
}

bool SlotPicker::focus_inside() const
{
    const Viewport* vp = viewport();
    // No viewport and no focused control both count as focus being elsewhere.
    const Control* focus = vp != nullptr ? vp->focus_owner() : nullptr;
    return focus != nullptr && is_ancestor_of(focus);
}

void SlotPicker::retire(std::unique_ptr<Node> row)
{
    if (SceneTree* t = tree())
    {
        // A redraw can run inside the press of a button in this very row, so the row must outlive
        // that call. The deferred lambda does nothing but hold it, and the row is freed when the
        // lambda is dropped. A shared_ptr keeps the lambda copyable, which a captured unique_ptr
        // would not.
        t->call_deferred([held = std::shared_ptr<Node>(std::move(row))] {});
        return;
    }
    // Without a tree nothing can be deferred, so the row waits in `_retired` until a later redraw
    // clears the list or the picker is destroyed.
    _retired.push_back(std::move(row));
}

void SlotPicker::redraw()
{
    if (!_built || _cards == nullptr)
    {
        return;
    }
    // Under a pointer release the base drops focus once the frame is over; a phone shows no focus ring.
    const bool had_focus = focus_inside() && !_release_pending;
    _header->set_text(_flow.header_text());
    // In NEW mode the new game has already been asked for, so the button goes away.
    _new_button->set_visible(_flow.mode() == SlotFlow::Mode::PLAY);

    _retired.clear(); // rows of an earlier redraw, whose presses are long over
    // Out of the column before the new rows go in: a row still there would keep its name, and the new card
    // would be named "Slot12".
    while (_cards->child_count() > 0)
    {
        retire(_cards->remove_child(_cards->child(_cards->child_count() - 1)));
    }
    for (int slot = 1; slot <= SaveSlots::COUNT; ++slot)
    {
        // The strip takes the place of its slot's card: with one open on slot 2 the column holds
        // Slot1, Confirm2, Slot3.
        const bool asked = _flow.strip().is_open() && _flow.strip().slot == slot;
        _cards->add_child(asked ? make_strip(slot) : make_card(slot));
    }

    // The focused control may have been in a row just removed, so focus is placed again on the new
    // rows, after the current call is over. `ignoring()` is asked inside the deferred call because
    // its answer may have changed by then.
    if (had_focus)
    {
        if (SceneTree* t = tree())
        {
            t->call_deferred(this,
                             [this]
                             {
                                 if (!ignoring())
                                 {
                                     focus_first();
                                 }
                             });
        }
    }
}

std::unique_ptr<Control> SlotPicker::make_card(int slot)
{
    const SlotCard summary = _store->summary(slot);
    const bool is_new_mode = _flow.mode() == SlotFlow::Mode::NEW;
    // The slot in use can be empty, for example after an erase; it then gets neither the ring of
    // PLAY mode nor the accent colour.
    const bool current_filled = summary.current && !summary.empty;
    // Ringed where a tap serves best: an empty slot for a new game, the slot in use to continue.
    const bool ringed = is_new_mode ? summary.empty : current_filled;
    std::unique_ptr<Button> card = look->card(CARD_H, ringed);
    // focus_first looks the card up by this name, so the two must change together.
    card->set_name("Slot" + std::to_string(slot));
    if (summary.empty)
    {
        card->set_modulate(with_alpha(is_new_mode ? EMPTY_ALPHA_NEW : EMPTY_ALPHA_PLAY));
    }
    // The tap goes through settle because it can end the picker; in NEW mode on a filled slot it
    // only opens the strip, and settle redraws.
    on_press(*card, [this, slot] { settle(_flow.tap_card(slot)); });

    auto* row = card->add_child(std::make_unique<HBoxContainer>("Row"));
    row->set_anchors_preset(Preset::FULL_RECT);
    row->set_offsets(ROW_LEFT_PX, 0.0F, -ROW_RIGHT_PX, 0.0F);
    row->set_separation(ROW_GAP_PX);
    // The row covers the whole card, so it must let the pointer through for the card to be
    // pressed. The words column below does the same.
    row->set_mouse_filter(MouseFilter::IGNORE);

    auto* number = row->add_child(
        look->label(std::to_string(slot), NUMBER_PX, current_filled ? look->accent : look->text));
    number->set_name("Number");
    number->set_custom_minimum_size({NUMBER_MIN_W_PX, 0.0F});
    number->set_horizontal_alignment(Label::HAlign::CENTER);

    auto* words = row->add_child(std::make_unique<VBoxContainer>("Words"));
    words->set_h_size_flags(SIZE_EXPAND_FILL);
    words->set_v_size_flags(SIZE_SHRINK_CENTER);
    words->set_mouse_filter(MouseFilter::IGNORE);
    // An empty slot has no play time to show and nothing to erase, so its card ends here without a
    // caption or a bin.
    if (summary.empty)
    {
        auto* empty = words->add_child(look->label("+  Empty", MenuTheme::BODY_PX, look->muted));
        empty->set_name("Title");
        return card;
    }
    auto* title = words->add_child(
        look->label(summary.title.empty() ? "Saved game" : summary.title, MenuTheme::BODY_PX, look->text));
    title->set_name("Title");
    title->set_ellipsis(true);
    title->set_max_lines_visible(1);
    std::string line = _store->play_time_text(summary.play_s);
    // A slot with no text for its last play shows the play time alone, with no trailing comma.
    // With "2 h" and "Yesterday" the line reads "2 h, yesterday".
    if (const std::string when = _store->last_played_text(summary.last_played); !when.empty())
    {
        line += ", " + lower_case(when);
    }
    auto* caption = words->add_child(look->caption(line));
    caption->set_name("Caption");
    caption->set_ellipsis(true);
    caption->set_max_lines_visible(1);
    row->add_child(make_bin(slot));
    return card;
}

std::unique_ptr<Button> SlotPicker::make_bin(int slot)
{
    auto bin = std::make_unique<Button>("Erase" + std::to_string(slot));
    bin->set_focusable(true);
    bin->set_tooltip("Erase slot " + std::to_string(slot));
    bin->set_custom_minimum_size({MenuTheme::CONTROL_PX, MenuTheme::CONTROL_PX});
    bin->set_v_size_flags(SIZE_SHRINK_CENTER);
    // Empty boxes in these states leave just the glyph visible; the focus style is set apart so
    // that keyboard users still see a ring.
    for (const char* state : {"normal", "hover", "pressed", "disabled"})
    {
        bin->add_theme_style_override(state, StyleBox::empty());
    }
    bin->add_theme_style_override("focus", look->focus_ring());
    auto* glyph = bin->add_child(std::make_unique<TrashGlyph>("Bin"));
    glyph->set_anchors_preset(Preset::FULL_RECT);
    glyph->color = look->muted;
    // The bin stops the pointer, so a press on it never reaches its card.
    bin->set_mouse_filter(MouseFilter::STOP);
    on_press(*bin,
             [this, slot]
             {
                 // This press erases nothing: it opens the strip, and the erase waits for the
                 // Danger button.
                 _flow.tap_erase(slot);
                 redraw();
             });
    return bin;
}

std::unique_ptr<Control> SlotPicker::make_strip(int slot)
{
    // focus_first reaches the safe button by the path Confirm2/Column/Buttons/Safe (here for slot
    // 2), so renaming a node on it would lose the focus target.
    auto strip = std::make_unique<PanelContainer>("Confirm" + std::to_string(slot));
    StyleBox style = look->sheet_style(false);
    style.bg_color = look->raised;
    style.content_margin = Sides{STRIP_SIDE_PX, STRIP_TOP_PX, STRIP_SIDE_PX, STRIP_TOP_PX};
    strip->add_theme_style_override("panel", style);
    // The strip is at least as tall as the card it replaces, so the list does not shrink when a
    // question opens.
    strip->set_custom_minimum_size({0.0F, CARD_H});

    auto* column = strip->add_child(std::make_unique<VBoxContainer>("Column"));
    column->set_separation(MenuTheme::GAP_PX);
    column->set_v_size_flags(SIZE_SHRINK_CENTER);
    auto* question = column->add_child(look->label(_flow.strip_text(), MenuTheme::BODY_PX, look->text));
    question->set_name("Question");
    question->set_autowrap(true);
    // The question can contain a title of any length; it wraps up to this many lines and then ends
    // in an ellipsis.
    question->set_max_lines_visible(STRIP_LINES_MAX);
    question->set_ellipsis(true);

    auto* buttons = column->add_child(std::make_unique<HBoxContainer>("Buttons"));
    buttons->set_alignment(BoxContainer::Alignment::CENTER);
    buttons->set_separation(MenuTheme::GAP_PX);
    const bool erase = _flow.strip().kind == SlotStrip::Kind::ERASE;
    // This button takes the focus while the strip is open, so an accept key pressed by reflex
    // keeps the save.
    auto* safe = buttons->add_child(look->small(erase ? "Cancel" : "Keep it"));
    safe->set_name("Safe");
    on_press(*safe,
             [this]
             {
                 _flow.cancel();
                 redraw();
             });
    auto* danger = buttons->add_child(look->small_danger(erase ? "Erase" : "Start over"));
    danger->set_name("Danger");
    // Confirming an overwrite can end the picker, so its result goes through settle; cancelling
    // never does, so the button above only redraws.
    on_press(*danger, [this] { settle(_flow.confirm()); });
    return strip;
}

// [SECTION] Outcome, back and focus

void SlotPicker::finish(const SlotResult& result)
{
    // An outcome of NONE leaves the picker open, and after the first real outcome later ones are
    // dropped.
    if (result.action == SlotResult::Action::NONE || _done)
    {
        return;
    }
    // Set before the signal goes out, so nothing a listener or a late press does can send a second one.
    _done = true;
    NodeHandle<SlotPicker> self(this);
    // NONE has already returned, so what is left is PLAY, which sends the slot and whether it
    // starts over, or CLOSE, which sends whether the slot in use was erased.
    if (result.action == SlotResult::Action::PLAY)
    {
        chosen.emit(result.slot, result.is_new);
    }
    else
    {
        dismissed.emit(result.changed);
    }
    if (self)
    {
        close();
    }
}

void SlotPicker::back()
{
    if (!ignoring())
    {
        // The flow decides what back means: with a strip open it closes that strip and the picker
        // stays, otherwise the picker is dismissed.
        settle(_flow.back());
    }
}

void SlotPicker::settle(const SlotResult& result)
{
    finish(result);
    if (!_done)
    {
        redraw(); // the picker stays: the rows show what changed
    }
}

void SlotPicker::on_press(Button& button, std::function<void()> act)
{
    button.keep(button.pressed.connect(
        [this, act = std::move(act)]
        {
            // The test runs at each press and not when connecting, so a button still on screen
            // does nothing while the picker is ignoring input.
            if (!ignoring())
            {
                act();
            }
        }));
}

void SlotPicker::focus_first()
{
    if (_cards != nullptr)
    {
        const int slot = _flow.focus();
        const std::string id = std::to_string(slot);
        // The focused slot has either a card or a strip. With a strip open on slot 2 there is no
        // Slot2, this cast yields null, and the search goes on to the strip's safe button.
        if (auto* card = dynamic_cast<Control*>(_cards->find_child("Slot" + id)))
        {
            card->grab_focus();
            return;
        }
        if (auto* safe = _cards->get_node_as<Control>("Confirm" + id + "/Column/Buttons/Safe"))
        {
            safe->grab_focus();
            return;
        }
    }
    // With no rows yet, or neither name found, the base sheet picks the target.
    Sheet::focus_first();
}

void SlotPicker::input_hook(InputEvent& event)
{
    Sheet::input_hook(event);
    if (event.is_release() && is_top() && tree() != nullptr && !_release_pending)
    {
        // The flag stays set until the deferred call clears it, so a redraw in between does not
        // bring the focus back. Testing it first keeps a second release from queueing another
        // reset.
        _release_pending = true;
        tree()->call_deferred(this, [this] { _release_pending = false; });
    }
}

// [SECTION] The start screen's status line

std::unique_ptr<Button> SlotPicker::start_line_button(const MenuTheme& menu_look)
{
    auto button = std::make_unique<Button>("StartLine");
    button->set_focusable(true);
    button->set_custom_minimum_size({2.0F * MenuTheme::CONTROL_PX, MenuTheme::CONTROL_PX});
    button->set_h_size_flags(SIZE_SHRINK_CENTER);
    for (const char* state : {"normal", "hover", "pressed", "disabled"})
    {
        button->add_theme_style_override(state, StyleBox::empty());
    }
    button->add_theme_style_override("focus", menu_look.focus_ring());
    button->add_to_group("menu_status");
    auto* words = button->add_child(menu_look.label("", MenuTheme::BODY_PX, menu_look.text));
    words->set_name("Words");
    words->set_anchors_preset(Preset::FULL_RECT);
    words->set_horizontal_alignment(Label::HAlign::CENTER);
    // The Words label must be added and named before this call, which finds it by name and sets
    // the text, width and visibility the button starts with.
    refresh_start_line(*button);
    return button;
}

void SlotPicker::refresh_start_line(Button& button)
{
    auto* words = button.get_node_as<Label>("Words");
    if (words == nullptr)
    {
        Log::error("SlotPicker: a start line button without its Words label cannot show the slot in use.");
        return;
    }
    const std::string line = SaveSlots::start_line();
    words->set_text(line);
    const std::shared_ptr<const Font> font = words->theme_font();
    // The width is measured from the text with the label's own font, at the same size the label
    // was made with; changing one size without the other would cut the line or leave a gap.
    const float width = text_width(font.get(), line, MenuTheme::BODY_PX) + START_LINE_PAD_PX;
    // Twice the control size is the floor, so a short line still leaves a wide target to tap.
    button.set_custom_minimum_size({std::max(2.0F * MenuTheme::CONTROL_PX, width), MenuTheme::CONTROL_PX});
    // With no line to show, the button is hidden rather than left as a blank area that takes
    // presses.
    button.set_visible(!line.empty());
}

} // namespace razebrook

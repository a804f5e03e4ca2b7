// The settings sheet's rows and what a change does.
#include "menu_kit/settings_sheet.h"

#include "engine/ui/check_button.h"
#include "engine/ui/slider.h"
#include "menu_kit/menu_settings.h"
#include "menu_kit/menu_settings_reader.h"

#include <algorithm>
#include <cmath>

namespace razebrook
{

// Builds a column of setting rows and turns each move of a control into one stored and announced
// change. The build fills `values` if it is empty, adds the rows that are not hidden and wires
// their controls to change(), where sliders, switches and choices meet. Rows take their start from
// `values` and `graphics_value` just once, so both must be set before the build.
SettingsSheet::SettingsSheet()
{
    set_name("SettingsSheet");
    screen = "settings";
    // Taken from `words` here at construction, while the row captions are read at the build:
    // replacing `words` later changes the rows but not this title.
    title_words = word_of(words, "title");
}

bool SettingsSheet::hidden(const std::string& key) const
{
    return std::find(hide_rows.begin(), hide_rows.end(), key) != hide_rows.end();
}

void SettingsSheet::build_content(VBoxContainer& column)
{
    // Values set by the game, even a single key, stand as they are and the file is not read; a key
    // they lack shows its row's fallback.
    if (!values.is_object() || values.empty())
    {
        values = MenuSettings::load_values();
    }
    for (const char* key : {"music", "sound"})
    {
        if (!hidden(key))
        {
            add_slider(column, key);
        }
    }
    for (const char* key : {"vibration", "calm_motion"})
    {
        if (!hidden(key))
        {
            add_switch(column, key, word_of(words, key), MenuSettingsReader::flag(values, key, false));
        }
    }
    if (!graphics_choices.empty() && !hidden("graphics"))
    {
        add_choice(column, "graphics", word_of(words, "graphics"), graphics_choices, graphics_value);
    }
    if (extra_row)
    {
        const ExtraRow& row = *extra_row;
        if (!values.contains(row.key))
        {
            // The start value joins `values`, so the next save writes it too, even if this row is
            // never touched.
            values[row.key] = row.value;
        }
        const nlohmann::ordered_json& start = values[row.key];
        if (row.kind == "choice")
        {
            // A stored value that is not text becomes an empty string, which add_choice takes as
            // the first choice.
            add_choice(column, row.key, row.label, row.choices,
                       start.is_string() ? start.get<std::string>() : std::string());
        }
        else
        {
            add_switch(column, row.key, row.label, start.is_boolean() && start.get<bool>());
        }
    }
    Button* more = column.add_child(look->row_button(word_of(words, "more"), ">"));
    more->set_name("More");
    keep(more->pressed.connect([this] { open_more(); }));
}

HBoxContainer* SettingsSheet::add_line(VBoxContainer& column, const std::string& key,
                                       const std::string& label_words)
{
    auto* line = column.add_child(std::make_unique<HBoxContainer>(capitalized_name(key) + "Line"));
    line->set_separation(MenuTheme::GAP_PX);
    line->set_custom_minimum_size({0.0F, MenuTheme::CONTROL_PX});
    auto* name = line->add_child(look->label(label_words, MenuTheme::BODY_PX, look->text));
    name->set_name("Name");
    name->set_h_size_flags(SIZE_EXPAND_FILL);
    name->add_to_group("menu_row_label");
    return line;
}

void SettingsSheet::add_slider(VBoxContainer& column, const std::string& key)
{
    HBoxContainer* line = add_line(column, key, word_of(words, key));
    auto* slider = line->add_child(std::make_unique<HSlider>(capitalized_words(key)));
    slider->set_range(0.0, 1.0, LEVEL_STEP);
    slider->set_focusable(true);
    slider->set_h_size_flags(SIZE_EXPAND_FILL);
    slider->set_stretch_ratio(SLIDER_SHARE);
    look->style_slider(*slider);
    const double fallback =
        key == "sound" ? MenuSettingsRecord::SOUND_DEFAULT : MenuSettingsRecord::MUSIC_DEFAULT;
    // Set without a signal: showing the stored level is not a change and must not save or emit.
    slider->set_value_no_signal(MenuSettingsReader::level(values, key.c_str(), fallback));
    keep(slider->value_changed.connect(
        [this, key](double level)
        {
            // Whole steps, so the file shows 0.35 and not the sum of seven 0.05s.
            const double steps = 1.0 / LEVEL_STEP;
            // With steps at 20, a level a hair off 0.35 rounds to 7 and goes out as 7 / 20.
            change(key, std::round(level * steps) / steps);
        }));
}

void SettingsSheet::add_switch(VBoxContainer& column, const std::string& key, const std::string& label_words,
                               bool on)
{
    HBoxContainer* line = add_line(column, key, label_words);
    auto* toggle = line->add_child(std::make_unique<CheckButton>(capitalized_words(key)));
    look->style_switch(*toggle);
    toggle->set_h_size_flags(SIZE_SHRINK_END);
    toggle->set_pressed_no_signal(on);
    keep(toggle->toggled.connect([this, key](bool now) { change(key, now); }));
}

void SettingsSheet::add_choice(VBoxContainer& column, const std::string& key, const std::string& label_words,
                               const std::vector<std::string>& choices, const std::string& start)
{
    HBoxContainer* line = add_line(column, key, label_words);
    auto choice = std::make_unique<Choice>();
    choice->key = key;
    choice->choices = choices;
    std::string shown = start;
    // An empty start shows the first choice at index 0, so the first press moves on to the second.
    // A start that is not among the choices is still shown, but with index -1, so the first press
    // lands on the first choice. Neither case emits anything by itself.
    if (start.empty())
    {
        choice->index = 0;
        shown = choices.empty() ? std::string() : choices.front();
    }
    else
    {
        const auto at = std::find(choices.begin(), choices.end(), start);
        choice->index = at == choices.end() ? -1 : static_cast<int>(at - choices.begin());
    }
    choice->button = line->add_child(look->small(shown));
    choice->button->set_name(capitalized_words(key));
    choice->button->set_custom_minimum_size({CHOICE_W_PX, MenuTheme::CONTROL_PX});
    choice->button->set_h_size_flags(SIZE_SHRINK_END);
    // The Choice lives on the heap, so this pointer stays good when `_choices` grows and moves its
    // unique_ptrs.
    Choice* held = choice.get();
    keep(choice->button->pressed.connect([this, held] { step_choice(*held); }));
    _choices.push_back(std::move(choice));
}

void SettingsSheet::step_choice(Choice& choice)
{
    if (choice.choices.empty())
    {
        return; // a game row with nothing to choose: nothing to step to
    }
    const int count = static_cast<int>(choice.choices.size());
    // Wraps at the end: of three choices, index 2 goes to (2 + 1) % 3 = 0.
    choice.index = choice.index < 0 ? 0 : (choice.index + 1) % count;
    const std::string& now = choice.choices[static_cast<std::size_t>(choice.index)];
    choice.button->set_text(now);
    change(choice.key, now);
}

void SettingsSheet::change(const std::string& key, const nlohmann::json& value)
{
    // The graphics choice stays out of `values`, so it is neither saved nor applied here; the game
    // learns of it by `changed`.
    if (key == "graphics")
    {
        graphics_value = value.is_string() ? value.get<std::string>() : std::string();
    }
    else
    {
        // Stored before the save and the audio call, since both are handed the whole of `values`.
        values[key] = value;
        if (saves)
        {
            (void)MenuSettings::save_values(values);
        }
        // Runs with `saves` off too, so a slider is heard at once either way.
        if (key == "music" || key == "sound")
        {
            MenuSettings::apply_audio(values);
        }
    }
    // Emitted last, so a listener finds the new value already in place.
    changed.emit(key, value);
}

void SettingsSheet::open_more() { open_from(more_pressed, more_sheet_factory); }

} // namespace razebrook

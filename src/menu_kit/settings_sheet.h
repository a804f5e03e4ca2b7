// The kit's settings menu: Music and Sound sliders, Vibration and Calm motion switches, a Graphics choice,
// one optional row of the game's own and a More row. Every change goes out by `changed`; with `saves` set
// the values are also kept in the menu settings file, and the kit sets the bus levels itself.
#pragma once

#include "menu_kit/menu_words.h"
#include "menu_kit/sheet.h"

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace razebrook
{

class SettingsSheet : public Sheet
{
  public:
    static constexpr double LEVEL_STEP = 0.05;
    static constexpr float SLIDER_SHARE = 1.4F; // of the line's width, against the label's 1
    static constexpr float CHOICE_W_PX = 324.0F;

    // The game's own row.
    struct ExtraRow
    {
        std::string key = "extra";
        std::string label;
        std::string kind = "toggle"; // or "choice"
        // Its starting value when `values` has none for the key: a bool, or a choice's text.
        nlohmann::ordered_json value = false;
        std::vector<std::string> choices; // a choice row's
    };

    SettingsSheet();

    // The current values by key; when still empty at the build, read from the menu settings file.
    nlohmann::ordered_json values = nlohmann::ordered_json::object();
    std::vector<std::string> graphics_choices; // no Graphics row when empty
    std::string graphics_value;                // never in `values` or the file
    std::optional<ExtraRow> extra_row;
    // Any of "music", "sound", "vibration", "calm_motion", "graphics".
    std::vector<std::string> hide_rows;
    Factory more_sheet_factory;
    bool saves = true;
    Words words = {{"title", "Settings"},
                   {"music", "Music"},
                   {"sound", "Sound"},
                   {"vibration", "Vibration"},
                   {"calm_motion", "Calm motion"},
                   {"graphics", "Graphics"},
                   {"more", "More"}};

    // After every change: the key and the new value (a level in steps of 0.05, a bool, a choice's text).
    Signal<std::string, nlohmann::json> changed;
    Signal<> more_pressed;

  protected:
    void build_content(VBoxContainer& column) override;

  private:
    // A choice row steps from the index it holds, never from the text shown, which the game re-cases.
    struct Choice
    {
        std::string key;
        std::vector<std::string> choices;
        int index = -1; // -1 while the start text is none of the choices
        Button* button = nullptr;
    };

    [[nodiscard]] bool hidden(const std::string& key) const;
    HBoxContainer* add_line(VBoxContainer& column, const std::string& key, const std::string& label_words);
    void add_slider(VBoxContainer& column, const std::string& key);
    void add_switch(VBoxContainer& column, const std::string& key, const std::string& label_words, bool on);
    void add_choice(VBoxContainer& column, const std::string& key, const std::string& label_words,
                    const std::vector<std::string>& choices, const std::string& start);
    void step_choice(Choice& choice);
    void change(const std::string& key, const nlohmann::json& value);
    void open_more();

    std::vector<std::unique_ptr<Choice>> _choices;
};

} // namespace razebrook

// The game sheets' helpers.
#include "game/game_sheets.h"

#include "engine/ui/button.h"
#include "menu_kit/menu_theme.h"
#include "sim/save_state.h"

#include <array>
#include <cctype>

namespace razebrook
{

// Styles buttons and turns raw identifiers and part names into display words. ring edits each flat
// state's box and puts it back as an override, setting the width outright so repeated calls do not
// thicken it. part_name finishes through first_upper; title_case works alone, one character at a
// time.
void GameSheets::ring(Button& button, const MenuTheme& look, bool on)
{
    for (const char* state : {"normal", "hover", "pressed"})
    {
        StyleBox box = button.theme_style(state);
        if (!box.is_flat())
        {
            continue;
        }
        const float width = on ? RING_PX : 0.0F;
        box.border_width = Sides{width, width, width, width};
        if (on)
        {
            box.border_color = look.accent;
        }
        button.add_theme_style_override(state, box);
    }
}

std::string GameSheets::title_case(std::string_view words)
{
    std::string out;
    out.reserve(words.size() + 4);
    bool start = true;
    bool last_lower = false;
    for (const char c : words)
    {
        // The character functions need an unsigned char value; a negative char would be undefined
        // behaviour.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '_' || c == ' ')
        {
            out.push_back(' ');
            start = true;
            last_lower = false;
            continue;
        }
        if (last_lower && std::isupper(byte) != 0)
        {
            out.push_back(' ');
            start = true;
        }
        if (std::isalpha(byte) != 0)
        {
            // start stays set across digits, so "longCable_2b" becomes "Long Cable 2B".
            out.push_back(static_cast<char>(start ? std::toupper(byte) : std::tolower(byte)));
            start = false;
        }
        else
        {
            out.push_back(c);
        }
        // Reads the input character, not the one written: in "OLD" the L is output small but still
        // counts as a capital, so no space is put before D.
        last_lower = std::islower(byte) != 0;
    }
    return out;
}

std::string GameSheets::first_upper(std::string_view text)
{
    std::string out(text);
    if (!out.empty())
    {
        out[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(out[0])));
    }
    return out;
}

std::string GameSheets::part_name(std::string_view id)
{
    std::string_view name = SaveState::text_of(SaveState::NAMES, id);
    if (name.empty())
    {
        // The fallback id goes through the same steps below, so an unknown "long_cable" shows as
        // "Long_cable" with its underscore.
        name = id;
    }
    for (const std::string_view article : {std::string_view("a "), std::string_view("an ")})
    {
        if (name.substr(0, article.size()) == article)
        {
            name.remove_prefix(article.size());
        }
    }
    return first_upper(name);
}

} // namespace razebrook

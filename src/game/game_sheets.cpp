// The game sheets' helpers.
#include "game/game_sheets.h"

#include "sim/save_state.h"

#include <cctype>

namespace razebrook
{

std::string GameSheets::part_name(std::string_view id)
{
    std::string_view name = SaveState::text_of(SaveState::NAMES, id);
    if (name.empty())
    {
        name = id;
    }
    for (const std::string_view article : {std::string_view("a "), std::string_view("an ")})
    {
        if (name.substr(0, article.size()) == article)
        {
            name.remove_prefix(article.size());
        }
    }
    std::string out(name);
    if (!out.empty())
    {
        out[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(out[0])));
    }
    return out;
}

} // namespace razebrook

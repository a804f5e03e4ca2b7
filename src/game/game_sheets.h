// The game's own sheets' shared helpers: the words the shop, the map and the ledger (and the challenge
// banner) show for a crane part or a district, and the accent ring of a chosen row.
#pragma once

#include <string>
#include <string_view>

namespace razebrook
{

class Button;
class MenuTheme;

class GameSheets
{
  public:
    GameSheets() = delete;

    // The least height of the yard's Buy and the map's Play buttons.
    static constexpr float PRIMARY_PX = 300.0F;
    // The chosen row's ring.
    static constexpr float RING_PX = 6.0F;

    // Rings the button's normal, hover and pressed looks in the look's accent, or takes the ring off; a look
    // that is no flat box is left alone.
    static void ring(Button& button, const MenuTheme& look, bool on);
    // Every word capitalised: "OLD MILL ROW" reads "Old Mill Row"; underscores read as spaces, and a capital
    // after a small letter starts a new word.
    [[nodiscard]] static std::string title_case(std::string_view words);
    // The text with its first letter upper-cased ("on sale after your second job" reads "On sale ...").
    [[nodiscard]] static std::string first_upper(std::string_view text);
    // The part's name without its article and with a capital first letter ("a longer cable" reads "Longer
    // cable"); the id itself when it names no part.
    [[nodiscard]] static std::string part_name(std::string_view id);
};

} // namespace razebrook

// The game's own sheets' shared helpers: the words the shop, the map and the ledger (and the challenge
// banner) show for a crane part.
#pragma once

#include <string>
#include <string_view>

namespace razebrook
{

class GameSheets
{
  public:
    GameSheets() = delete;

    // The part's name without its article and with a capital first letter ("a longer cable" reads "Longer
    // cable"); the id itself when it names no part.
    [[nodiscard]] static std::string part_name(std::string_view id);
};

} // namespace razebrook

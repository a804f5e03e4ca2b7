// The maker's other games, as the other-games sheet lists them.
#pragma once

#include <string>
#include <vector>

namespace razebrook
{

struct GameEntry
{
    std::string slug;     // a short id that names the card
    std::string name;     // the game's store name
    std::string line;     // a one-line pitch
    std::string package;  // the game's store package id
    std::string icon;     // the icon's path, a PNG in the kit's own folder
    std::string icon_sha; // the first 12 hex digits of the icon file's digest (not read by the kit)

    bool operator==(const GameEntry&) const = default;
};

class MoreGames
{
  public:
    // Empty until the maker has another game to show: the More page then has no More games row.
    static inline const std::vector<GameEntry> GAMES{};
};

} // namespace razebrook

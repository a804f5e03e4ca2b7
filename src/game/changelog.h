// The game's version and its releases with their notes in the player's words, newest first: the What's new
// page reads them, and the store's version code follows the length of the list.
#pragma once

#include <string_view>
#include <vector>

namespace razebrook
{

struct Release
{
    std::string_view version; // major.minor.patch
    std::string_view date;    // YYYY-MM-DD
    std::string_view title;   // sentence case
    std::vector<std::string_view> notes;

    bool operator==(const Release&) const = default;
};

class Changelog
{
  public:
    // The version being built (the project's, from CMakeLists.txt).
    static const std::string_view VERSION;
    // Releases made to the store before the list began.
    static constexpr int RELEASES_BEFORE_PLAY = 13;
    static const std::vector<Release> RELEASES;

    // The store's version code: the releases before the list and those in it. The phone build's export
    // presets carry it; the store refuses an upload whose code does not rise.
    [[nodiscard]] static int version_code();
};

} // namespace razebrook

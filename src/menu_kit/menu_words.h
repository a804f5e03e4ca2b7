// The dictionaries of words the kit's sheets are configured with, and the node names made from ids.
#pragma once

#include <map>
#include <string>
#include <string_view>

namespace razebrook
{

// A sheet's words by key, written in sentence case; a maker replaces single entries before the build.
using Words = std::map<std::string, std::string>;

// The entry for `key`, or "" when the maker took it out.
[[nodiscard]] std::string word_of(const Words& words, const std::string& key);

// An id in capitalised words: "calm_motion" gives "Calm Motion", "boxes" gives "Boxes"; `fallback` when
// the id is empty or only separators, since a node needs a name.
[[nodiscard]] std::string capitalized_words(std::string_view id, std::string_view fallback = "Row");

// The same without the spaces: "save_slots" gives "SaveSlots".
[[nodiscard]] std::string capitalized_name(std::string_view id, std::string_view fallback = "Row");

} // namespace razebrook

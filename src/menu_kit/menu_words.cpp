// Word lookups and the names made from ids.
#include "menu_kit/menu_words.h"

#include <cctype>

namespace razebrook
{

// Plain string helpers that keep no state: a lookup that never adds a missing key, and two name
// makers, the second stripping the first's result.
std::string word_of(const Words& words, const std::string& key)
{
    const auto it = words.find(key);
    return it == words.end() ? std::string() : it->second;
}

std::string capitalized_words(std::string_view id, std::string_view fallback)
{
    std::string out;
    bool word_start = true;
    for (const char c : id)
    {
        if (c == '_' || c == ' ' || c == '-')
        {
            word_start = true;
            continue;
        }
        // The space waits for the next word's first letter, so "_save--slots_" gives "Save Slots",
        // with no stray spaces.
        if (word_start && !out.empty())
        {
            out += ' ';
        }
        // std::toupper and std::tolower are undefined for a negative char.
        const auto u = static_cast<unsigned char>(c);
        out += static_cast<char>(word_start ? std::toupper(u) : std::tolower(u));
        word_start = false;
    }
    return out.empty() ? std::string(fallback) : out;
}

std::string capitalized_name(std::string_view id, std::string_view fallback)
{
    std::string out;
    for (const char c : capitalized_words(id, fallback))
    {
        if (c != ' ')
        {
            out += c;
        }
    }
    return out;
}

} // namespace razebrook

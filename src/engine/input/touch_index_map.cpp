// Finger ids from the system become small, reused indices.
#include "engine/input/touch_index_map.h"

#include <set>

namespace razebrook
{

// Tracks the fingers that are down, keyed by system id, each with its index and last position. A
// press adds an entry, moves update it, and a release erases it and so frees the index. Pressing a
// finger already down keeps its index and only updates its position.
int TouchIndexMap::press(std::int64_t finger, glm::vec2 at)
{
    if (auto it = _fingers.find(finger); it != _fingers.end())
    {
        it->second.at = at;
        return it->second.index;
    }
    std::set<int> used;
    for (const auto& [id, f] : _fingers)
    {
        used.insert(f.index);
    }
    // With 0 and 2 in use, the next finger gets 1.
    int index = 0;
    while (used.count(index) != 0)
    {
        ++index;
    }
    _fingers[finger] = Finger{index, at};
    return index;
}

std::optional<TouchIndexMap::Move> TouchIndexMap::move(std::int64_t finger, glm::vec2 at)
{
    auto it = _fingers.find(finger);
    if (it == _fingers.end())
    {
        return std::nullopt;
    }
    // Taken before the stored position is overwritten, or the movement would be zero.
    const glm::vec2 relative = at - it->second.at;
    it->second.at = at;
    return Move{it->second.index, relative};
}

std::optional<int> TouchIndexMap::release(std::int64_t finger)
{
    auto it = _fingers.find(finger);
    if (it == _fingers.end())
    {
        return std::nullopt;
    }
    const int index = it->second.index;
    _fingers.erase(it);
    return index;
}

} // namespace razebrook

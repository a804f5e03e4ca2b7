// Gives each finger on the glass a small index (the smallest free one, 0 for the first finger down) and
// remembers where it was, so drags carry their movement.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <map>
#include <optional>

namespace razebrook
{

class TouchIndexMap
{
  public:
    // A finger came down: its new index.
    int press(std::int64_t finger, glm::vec2 at);
    // A finger moved: its index and the movement since last time; nullopt for a finger never pressed.
    struct Move
    {
        int index = 0;
        glm::vec2 relative{0.0F};
    };
    std::optional<Move> move(std::int64_t finger, glm::vec2 at);
    // A finger lifted: the index it had; nullopt for a finger never pressed.
    std::optional<int> release(std::int64_t finger);
    [[nodiscard]] std::size_t down_count() const { return _fingers.size(); }
    void clear() { _fingers.clear(); }

  private:
    struct Finger
    {
        int index = 0;
        glm::vec2 at{0.0F};
    };
    std::map<std::int64_t, Finger> _fingers;
};

} // namespace razebrook

// A device reading in a debug build switches exactly one rendering feature off, to find what each costs on
// the weakest phone the game supports.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <utility>

namespace razebrook
{

class Camera3D;
class DirectionalLight3D;
class Environment;
class Node;
class Viewport;

class FloorProbe
{
  public:
    FloorProbe() = delete;

    static constexpr std::array<std::pair<std::string_view, std::string_view>, 9> COSTS = {{
        {"floor_base", "nothing switched off"},
        {"floor_scale50", "render scale 0.5 instead of 0.7"},
        {"floor_scale100", "render scale 1.0 instead of 0.7"},
        {"floor_nosky", "flat colour sky, flat ambient, no sky reflections"},
        {"floor_nofog", "no depth fog"},
        {"floor_nosun", "the sun light off (ambient only)"},
        {"floor_notonemap", "linear tonemap"},
        {"floor_nohud", "every canvas layer hidden"},
        {"floor_nothing3d", "the 3D camera sees nothing (cull mask 0)"},
    }};

    // The choice file's "reading_state" in a debug build under a reading; empty otherwise.
    [[nodiscard]] static std::string reading_state();
    // The text of a floor state; empty for any other name.
    [[nodiscard]] static std::string_view cost_of(std::string_view state);
    // Puts the reading's floor state in force and prints "FLOOR <state>: <text>"; nothing for any other
    // state.
    static void apply(Node* root, Viewport* viewport, Environment* env, DirectionalLight3D* sun,
                      Camera3D* camera);

  private:
    // The same for a given state; false for one that is no floor state.
    static bool apply_state(std::string_view state, Node* root, Viewport* viewport, Environment* env,
                            DirectionalLight3D* sun, Camera3D* camera);
};

} // namespace razebrook

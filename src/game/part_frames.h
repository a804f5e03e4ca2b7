// Five developer states that each show one machine part at a rung, and the device reading that names one of
// them: the part showcase that a capture tool photographs.
#pragma once

#include "dev/dev_seam.h"

#include <array>
#include <cstdint>
#include <glm/glm.hpp>
#include <optional>
#include <string_view>

namespace razebrook
{

class Main;

class PartFrames
{
  public:
    static constexpr std::string_view TIP = "part_tip";
    static constexpr std::string_view LAMP = "part_lamp";
    static constexpr std::string_view COUNTERWEIGHT = "part_counterweight";
    static constexpr std::string_view HOPPER = "part_hopper";
    static constexpr std::string_view BRACE = "part_brace";
    static constexpr double SETTLE_S = 0.5; // s the state runs after its yard is set up

    // The part a state fits and at which rung.
    struct Rung
    {
        std::string_view state;
        std::string_view part;
        std::int64_t rung = 0;
        std::string_view description;
    };
    static constexpr std::array<Rung, 5> RUNGS = {{
        {TIP, "jib", 1, "the job screen with the luffing jib owned and its TIP button up"},
        {LAMP, "lamp", 2, "the survey lamp at rung 2 glowing the columns that carry others"},
        {COUNTERWEIGHT, "counterweight", 2, "the counterweight at rung 2, seen from behind the crane"},
        {HOPPER, "net", 2, "the salvage net and hopper at rung 2 beside the tracks"},
        {BRACE, "cab", 2, "the braced cab at rung 2, seen from the crane's left"},
    }};

    // A state's own lens, world metres.
    struct Lens
    {
        std::string_view state;
        glm::dvec3 eye{0.0};
        glm::dvec3 focus{0.0};
    };
    static constexpr std::array<Lens, 3> LENSES = {{
        {COUNTERWEIGHT, {5.5, 3.4, 12.5}, {0.0, 2.2, 3.0}},
        {HOPPER, {6.5, 3.2, 11.0}, {1.1, 1.4, 3.0}},
        {BRACE, {-1.5, 2.8, 8.5}, {0.0, 1.6, 3.0}},
    }};

    // The five states in their order, each with its line for people.
    [[nodiscard]] static DevStates describe();
    [[nodiscard]] static bool knows(std::string_view name);
    // Freezes the root, fits the state's part at its rung on a fresh yard, sets its lens and runs half a
    // second; false for a name that is no part state.
    static bool seek(Main& m, std::string_view name);
    // At the end of the root's start-up: a device reading that names a part state stops the collapse loop
    // and seeks that state.
    static void boot(Main& m);

  private:
    [[nodiscard]] static std::optional<Lens> _lens_of(std::string_view name);
};

} // namespace razebrook

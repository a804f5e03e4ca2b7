// The parts yard behind the yard screen: a gravel slab behind the crane, a steel rack for each part on sale
// now, a tarpaulin over the next part still to be found and a chalkboard saying how it goes on sale. A tap
// picks the rack under it.
#pragma once

#include "engine/scene_3d/node_3d.h"
#include "game/operator_camera.h"

#include <array>
#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace razebrook
{

class Label3D;
class MechProgress;

class YardLot : public Node3D
{
  public:
    static constexpr glm::dvec3 SLAB_CENTRE{-3.0, 0.0, 4.5};
    static constexpr glm::dvec2 SLAB_SIZE{14.0, 11.0};
    static constexpr double SLAB_THICK_M = 0.06;
    static constexpr std::array<glm::dvec3, 3> RACK_AT = {
        {{-3.94, 0.0, 7.85}, {-3.52, 0.0, 5.78}, {-2.71, 0.0, 3.84}}};
    static constexpr glm::dvec3 TARP_AT{1.64, 0.0, 4.5};
    static constexpr glm::dvec3 BOARD_AT{-7.0, 0.0, 1.8};
    static constexpr double BOARD_SCALE = 1.6;
    static constexpr double TARP_SCALE = 0.7;
    static constexpr glm::dvec3 EYE{7.0, 3.4, 9.0};
    static constexpr glm::dvec3 FOCUS{-3.05, -4.3, 4.53};
    static constexpr glm::dvec3 STEEL{0.3, 0.31, 0.33};
    static constexpr glm::dvec3 TARP{0.34, 0.42, 0.36};
    static constexpr glm::dvec3 BOARD{0.13, 0.17, 0.15};
    static constexpr glm::dvec3 CHALK{0.92, 0.91, 0.84};
    static constexpr glm::dvec3 AMBER{1.0, 0.75, 0.19};
    static constexpr glm::dvec3 GRAVEL{0.5, 0.48, 0.44};
    static constexpr double GRAVEL_ROUGHNESS = 0.95;
    static constexpr double BLOCK_ROUGHNESS = 0.8;
    static constexpr std::array<std::pair<std::string_view, glm::dvec3>, 9> PART_COLOURS = {{
        {"cable", {0.75, 0.75, 0.78}},
        {"ball", {0.18, 0.18, 0.2}},
        {"counterweight", {0.4, 0.4, 0.42}},
        {"winch", {0.85, 0.35, 0.15}},
        {"pear", {0.55, 0.28, 0.22}},
        {"jib", {0.95, 0.72, 0.18}},
        {"lamp", {1.0, 0.92, 0.55}},
        {"net", {0.45, 0.6, 0.4}},
        {"cab", {0.62, 0.62, 0.66}},
    }};
    static constexpr std::string_view ALL_FOUND = "Every part is found.";
    static constexpr std::string_view RACK_PREFIX = "Rack_";
    // The rack's crates, in its own frame: size and centre.
    static constexpr glm::dvec3 CRATE_SIZE{1.3, 0.5, 0.4};
    static constexpr glm::dvec3 CRATE_AT{0.0, 0.84, 0.0};
    static constexpr glm::dvec3 SMALL_CRATE_SIZE{0.7, 0.4, 0.4};
    static constexpr glm::dvec3 SMALL_CRATE_AT{-0.2, 1.44, 0.0};
    static constexpr double SMALL_CRATE_DARKER = 0.25;

    using Project = std::function<glm::dvec2(glm::dvec3)>;

    YardLot();

    // The yard screen's lens.
    [[nodiscard]] static CameraPose pose();
    // Rebuilds the racks, the tarpaulin and the board from the catalogue.
    void stock(const MechProgress& p);
    // The part id of the rack whose screen box holds the point (the nearest box centre among several); empty
    // when none does. A rack with a corner that does not project to a finite point is skipped.
    [[nodiscard]] std::string pick(glm::dvec2 screen, const Project& project) const;

    [[nodiscard]] Node3D* stock_group() const { return _stock; }

    [[nodiscard]] static glm::dvec3 part_colour(std::string_view id);
    // Turn about the vertical that makes a piece at `at` face the eye with its +z side.
    [[nodiscard]] static double facing(glm::dvec3 at);
    [[nodiscard]] static glm::dvec3 darkened(glm::dvec3 c, double k) { return c * (1.0 - k); }
    [[nodiscard]] static glm::dvec3 lightened(glm::dvec3 c, double k)
    {
        return c + (glm::dvec3(1.0) - c) * k;
    }
    // "BRACED CAB\n1 / 2".
    [[nodiscard]] static std::string plate_text(std::string_view id, std::int64_t level,
                                                std::int64_t max_level);
    // "NEXT\n" and the route in capitals; "NEXT\n?" for none; the all-found line alone.
    [[nodiscard]] static std::string board_text(std::string_view route);

  private:
    Node3D* _stock = nullptr;
};

} // namespace razebrook

// The building's breakable parts beyond the ground-floor targets: end panels, walls, the partition, the
// upper fronts and windows, and the hidden frame. A part's index in the laid-out list is its identity.
#pragma once

#include "sim/building_spec.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace razebrook
{

// One part: an axis-aligned box x +- w/2, y +- d/2, z0 to z1, in metres.
struct PartRecord
{
    std::int64_t kind = 0; // one of the part kinds of BuildingParts
    std::string mat;       // "brick", "glass", "plaster" or "concrete"
    // 0 for the ground floor, k for upper storey k; for a beam, the storey whose floor (or roof) it edges.
    std::int64_t storey = 0;
    double x = 0.0;
    double y = 0.0;
    double w = 0.0; // extent along x
    double d = 0.0; // extent along y
    double z0 = 0.0;
    double z1 = 0.0;
    double strength = 0.0; // J a blow must exceed to break it whole
    double carries = 0.0;  // support share it adds to the centre of support
    bool soft = true;      // the ball meets it as blockwork
    bool hidden = false;   // the frame, which the view never draws on its own
    double hp = 0.0;       // J still needed to break it; set by Building
    bool broken = false;   // set by Building
    bool operator==(const PartRecord&) const = default;
};

// Window proportions of a facade look, metres.
struct WindowLook
{
    double pier = 0.0; // brick pier on each side of a window
    double sill = 0.0; // window bottom above the storey's floor
    double head = 0.0; // brick band from the window's top to the top of the clear height
    bool operator==(const WindowLook&) const = default;
};

class BuildingParts
{
  public:
    BuildingParts() = delete;

    enum : std::int64_t
    {
        PANEL = 0,
        WINDOW = 1,
        SIDE = 2,
        BACK = 3,
        PARTITION = 4,
        FRAME_COLUMN = 5,
        BEAM = 6,
    };

    static constexpr double WALL = 0.25;      // side walls, back walls and the upper front
    static constexpr double SLAB = 0.25;      // a floor slab; clear height is storey less this
    static constexpr double FACE_THICK = 0.2; // ground-floor end panels and infill bays
    static constexpr double GLASS_SET = 0.14; // pane centre behind the plate's front edge
    static constexpr double GLASS_THICK = 0.05;
    static constexpr double PARTITION_THICK = 0.12;
    static constexpr double PARTITION_PAST = 1.2; // partition behind the back of the deepest column
    static constexpr double BEAM_DEPTH = 0.15;    // plan thickness of an edge beam
    static constexpr double PANEL_STRENGTH = 300.0;
    static constexpr double WINDOW_STRENGTH = 100.0;
    static constexpr double SIDE_STRENGTH = 400.0;
    static constexpr double BACK_STRENGTH = 400.0;
    static constexpr double PARTITION_STRENGTH = 200.0;
    static constexpr double BEAM_STRENGTH = 12000.0;
    static constexpr double WALL_CARRIES = 0.015; // carried by each ground-floor side and back wall

    // By look: shop, office, house.
    static constexpr std::array<WindowLook, 3> WINDOW_LOOK = {
        {{0.35, 0.9, 0.55}, {0.14, 0.7, 0.28}, {0.8, 1.0, 0.75}}};

    // The parts of a spec's building in their fixed order; a look outside 0..2 takes the nearest row.
    static std::vector<PartRecord> layout(const BuildingSpec& spec);
};

} // namespace razebrook

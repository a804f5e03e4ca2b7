// The building spec: the one record of a job's building that the building model, the yard and the views
// all start from, with its plan rectangles and its column and infill entries.
#pragma once

#include "sim/mechanics/vec.h"

#include <cstdint>
#include <string>
#include <vector>

namespace razebrook
{

// An axis-aligned rectangle on the ground plane: least corner and size (width along x, depth along y), m.
struct PlanRect
{
    Vec2 position;
    Vec2 size;

    // The far corner: the least corner plus the size.
    [[nodiscard]] Vec2 end() const { return {position.x + size.x, position.y + size.y}; }
    bool operator==(const PlanRect&) const = default;
};

// Which houses stand next door.
struct Neighbours
{
    bool left = false;
    bool right = false;
    bool operator==(const Neighbours&) const = default;
};

// One ground-floor column of the spec.
struct ColumnEntry
{
    std::int64_t kind = 0; // COL_STANDARD, COL_CORE or COL_WEAK of Tuning
    std::int64_t col = 0;  // 0 at the left
    std::int64_t row = 0;  // 0 at the front
    double x = 0.0;        // m, centre in plan
    double y = 0.0;        // m
    double r = 0.0;        // m, radius
    double strength = 0.0; // J, the blow energy that breaks it
    double carries = 0.0;  // share of the building's load, in standard columns
    bool operator==(const ColumnEntry&) const = default;
};

// One ground-floor infill bay between neighbouring front-row columns.
struct InfillEntry
{
    std::int64_t kind = 0; // INFILL_GLASS or INFILL_BLOCK of Tuning
    std::int64_t bay = 0;  // 0 at the left
    double x = 0.0;        // m, the bay's centre
    double y = 0.0;        // m, the facade line
    double w = 0.0;        // m, the bay's width
    double strength = 0.0; // J
    bool operator==(const InfillEntry&) const = default;
};

struct BuildingSpec
{
    std::int64_t job = 1;
    std::int64_t look = 0; // LOOK_SHOP when a reader finds none
    std::int64_t floors = 0;
    double storey = 0.0; // m, height of one storey
    double height = 0.0; // m, roof line above the ground
    std::int64_t cols = 0;
    std::int64_t rows = 0;
    double row_gap = 0.0;             // m, front row to back row
    std::vector<ColumnEntry> columns; // row by row from the front, each row left to right
    std::vector<InfillEntry> infill;  // one per bay of the front row, left to right
    PlanRect plate;                   // the floor plate while the building stands
    double holds_at = 0.0;            // support share at or below which the building falls
    double band = 0.0;                // lean share at or below which a fall is a pancake
    double spread = 0.0;              // m a pancake spreads beyond the plate on every side
    PlanRect lot;                     // a fall wholly inside it is clean
    Neighbours neighbours;            // which houses stand next door
    std::string rival;                // "left", "right" or empty: the house lot a rival works
    std::int64_t rival_finish = 0;    // the swing by which the rival finishes
    PlanRect crane;                   // a fall that overlaps it buries the crane
    bool operator==(const BuildingSpec&) const = default;
};

} // namespace razebrook

// One job's condemned building: its columns, infill bays and parts with the strength each has left, the
// support and lean that lost columns give, the cascade of unsupported parts, and its fall and landing.
#pragma once

#include "sim/building_parts.h"
#include "sim/building_spec.h"
#include "sim/mechanics/signal.h"
#include "sim/mechanics/vec.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace razebrook
{

// A ground column of the building: the spec's entry with what the building adds.
struct ColumnRecord : ColumnEntry
{
    double hp = 0.0; // J still needed to break it
    bool broken = false;
    bool operator==(const ColumnRecord&) const = default;
};

// A ground-floor infill bay of the building: the spec's entry with what the building adds.
struct InfillRecord : InfillEntry
{
    double hp = 0.0;
    bool broken = false;
    bool operator==(const InfillRecord&) const = default;
};

// How and where the building falls; carried by fell and landed.
struct FallRecord
{
    std::int64_t kind = 0; // PANCAKE or TOPPLE of Building
    Vec2 dir;              // zero for a pancake; a topple's unit axis of fall
    // The ground the rubble covers, corner by corner.
    std::array<Vec2, 4> footprint{};
    double seconds = 0.0; // from the start of the fall to its landing
    bool in_lot = false;  // every corner lies within the lot
    // The houses next door the footprint overlaps: "left" before "right".
    std::vector<std::string> neighbours;
    bool buried = false; // the footprint overlaps the crane

    // A clean fall: in the lot, no house next door hit and the crane not buried.
    [[nodiscard]] bool clean() const { return in_lot && neighbours.empty() && !buried; }
    bool operator==(const FallRecord&) const = default;
};

class Building
{
  public:
    enum : std::int64_t
    {
        PANCAKE = 0,
        TOPPLE = 1,
    };

    // In a part's list of supports, COLUMN_REF + k stands for ground column k.
    static constexpr std::int64_t COLUMN_REF = 1000000;
    // Open sample lines a column needs before the ball can single it out.
    static constexpr std::int64_t MIN_CLEAR_LINES = 5;
    // J: a blow beyond the strength of any column, bay or part, which breaks whatever it meets.
    static constexpr double STRIKE_ALL_J = 1e9;
    // Sample lines the reach test casts across a column's face.
    static constexpr std::size_t CLEAR_SAMPLES = 21;

    explicit Building(BuildingSpec spec_value);
    // A new building of the job's spec.
    static Building for_job(std::int64_t job);

    Building(const Building&) = delete;
    Building& operator=(const Building&) = delete;
    Building(Building&&) noexcept = default;
    Building& operator=(Building&&) noexcept = default;
    ~Building() = default;

    // [SECTION] Blows
    // A blow of the given joules; true only when this blow broke the column, bay or part.
    bool strike_column(std::int64_t i, double joules);
    bool strike_infill(std::int64_t i, double joules);
    bool strike_part(std::int64_t i, double joules);
    // Marks broken every part broken in the other building, by index; no signal, spill, chain or cascade.
    void copy_part_breaks(const Building& other);
    // Marks the listed columns broken as if long gone, to set up a fresh building: no blow, signal, spill,
    // cascade or fall check. An index that names no column is logged and skipped.
    void mark_columns_broken(std::span<const std::int64_t> indices);

    // [SECTION] Support and lean
    // Unbroken columns, bays and parts together.
    [[nodiscard]] std::int64_t pieces_standing() const;
    // Unbroken columns.
    [[nodiscard]] std::int64_t standing() const;
    // Standing support over the support as built, 0 to 1.
    [[nodiscard]] double support_share() const;
    // Plan vector in metres toward the side that lost support.
    [[nodiscard]] Vec2 lean() const;
    // Length of the lean in half-spans of the column grid.
    [[nodiscard]] double lean_share() const;
    // The drawn lean in degrees, as a plan vector; at most 4.5 degrees long.
    [[nodiscard]] Vec2 tilt() const;

    // [SECTION] Fall and landing
    // The fall record: the building's own once fallen, else the fall it would make now.
    [[nodiscard]] FallRecord shadow() const;
    // Steps the fall's clock by dt seconds; emits landed once.
    void advance(double dt);

    // [SECTION] Reach
    // Whether the ball can reach column i past the others.
    [[nodiscard]] bool in_reach(std::int64_t i) const;
    // Slew bearing in radians at which to swing for column i; NaN when there is none.
    [[nodiscard]] double clear_bearing(std::int64_t i) const;

    // [SECTION] Steps of the fall decision and the reach test, open to the bots and the tests
    [[nodiscard]] Vec2 _lean_in_grid() const;
    [[nodiscard]] Vec2 _half_span() const;
    [[nodiscard]] double _support() const;
    [[nodiscard]] Vec2 _support_centre() const;
    [[nodiscard]] bool _stands_under_middle() const;
    [[nodiscard]] bool _core_gone() const;
    void _check_fall();
    void _score(FallRecord& record) const;
    // Separating-axis test of a convex polygon against a plan rectangle; touching is no overlap.
    static bool _overlaps(std::span<const Vec2> poly, const PlanRect& rect);
    // The first standing column the ball meets along the unit plan direction u; -1 when none.
    [[nodiscard]] std::int64_t _first_on_line(Vec2 u) const;

    // [SECTION] State
    // Columns and parts keep the places, sizes and radii the spec gave them: the rest table and the reach
    // lines are laid out from the spec once and shared with every building of it.
    BuildingSpec spec;
    std::vector<ColumnRecord> columns;
    std::vector<InfillRecord> infill;
    std::vector<PartRecord> parts;
    bool fallen = false;
    bool is_landed = false;
    FallRecord fall; // as built until the fall
    double fall_time = 0.0;
    std::int64_t chain = 0; // parts felled by the cascade since the latest break by a blow
    std::int64_t best_chain = 0;
    std::int64_t rival_pieces = 0;

    // [SECTION] Signals, in this order
    Signal<std::int64_t> column_broke;
    Signal<std::int64_t> infill_broke;
    Signal<std::int64_t> part_broke;
    Signal<std::int64_t, std::int64_t> cascaded; // part index, chain
    Signal<const FallRecord&> fell;
    Signal<const FallRecord&> landed;

  private:
    void _spill(std::int64_t n);
    void _cascade();
    // What follows from the spec alone, built once per spec and shared, read-only, by every building of it.
    struct Layout;
    [[nodiscard]] static std::shared_ptr<const Layout> _layout_of(const BuildingSpec& spec);
    [[nodiscard]] bool _held(const std::vector<std::int64_t>& supports) const;

    std::shared_ptr<const Layout> _layout;
    Vec2 _balance;
    double _full_support = 0.0;
    double _wall_y = 0.0;
};

} // namespace razebrook

// Rules, solver and dealer of a colour-sort puzzle: tubes hold stacks of coloured units, a move pours the
// top run of one colour onto another tube, and the puzzle is solved when every tube is empty or full of one
// colour. Deals come from a seeded stream, so a seed always deals the same puzzle.
#pragma once

#include "sim/mechanics/mech_rng.h"
#include "sim/mechanics/mech_value.h"

#include <cstdint>
#include <vector>

namespace razebrook
{

class MechSort
{
  public:
    // The colour reported for an empty tube's top and for a tube index out of range.
    static constexpr std::int64_t EMPTY = -1;
    static constexpr std::int64_t MIN_CAPACITY = 2;
    static constexpr std::int64_t DEFAULT_BUDGET = 20000;
    static constexpr std::int64_t DEFAULT_ATTEMPTS = 40;
    // Most units, and most tubes, that a deal makes; a larger request would allocate without bound.
    static constexpr std::int64_t MAX_DEAL_UNITS = std::int64_t{1} << 20;

    // Colours bottom first, top last; colours are whole numbers from 0.
    using Tube = std::vector<std::int64_t>;

    struct Move
    {
        std::int64_t from = -1;
        std::int64_t to = -1;
        bool operator==(const Move&) const = default;
    };

    // The saved form, {"capacity", "tubes", "moves"}.
    struct Dict
    {
        std::int64_t capacity = 4;
        std::vector<Tube> tubes;
        std::int64_t moves = 0;
        bool operator==(const Dict&) const = default;
        [[nodiscard]] MechValue to_value() const;
    };

    // Developer read-out.
    struct State
    {
        std::int64_t tubes = 0;
        std::int64_t capacity = 4;
        std::int64_t moves = 0;
        bool solved = false;
        bool stuck = false;
        std::int64_t legal_moves = 0;
        bool operator==(const State&) const = default;
    };

    // A capacity below 2 is raised to 2. The board starts with no tubes.
    explicit MechSort(std::int64_t tube_capacity = 4);

    [[nodiscard]] std::int64_t capacity() const { return _capacity; }

    // [SECTION] Rules
    // The top colour, or EMPTY.
    [[nodiscard]] std::int64_t top_color(std::int64_t tube) const;
    // Units of the top colour lying together at the top; 0 for an empty tube or an index out of range.
    [[nodiscard]] std::int64_t top_run(std::int64_t tube) const;
    // Capacity less the units held (never below 0); 0 for an index out of range.
    [[nodiscard]] std::int64_t free_space(std::int64_t tube) const;
    // Two valid, different tubes; from not empty, to with room; to empty or showing the same colour; and no
    // pour of a whole single-coloured tube into an empty one.
    [[nodiscard]] bool can_move(std::int64_t from, std::int64_t to) const;
    // Pours min(top run of from, free space of to) units and counts a move; 0 and no change when not allowed.
    std::int64_t move(std::int64_t from, std::int64_t to);
    // Every tube empty or holding capacity units of one colour.
    [[nodiscard]] bool is_solved() const;
    // Every allowed pair, from ascending and, within it, to ascending.
    [[nodiscard]] std::vector<Move> legal_moves() const;
    [[nodiscard]] bool is_stuck() const;

    // [SECTION] Solving: the board and the move count are left as they were.
    // The first solution a depth-first search finds within budget examined positions; empty when none is
    // found, and when the board is already solved.
    [[nodiscard]] std::vector<Move> solve(std::int64_t budget = DEFAULT_BUDGET) const;
    [[nodiscard]] bool solvable(std::int64_t budget = DEFAULT_BUDGET) const;
    // The first move of solve, or (-1, -1).
    [[nodiscard]] Move hint(std::int64_t budget = DEFAULT_BUDGET) const;
    // The length of solve's list.
    [[nodiscard]] std::int64_t rough_difficulty(std::int64_t budget = DEFAULT_BUDGET) const;
    // solve's path with the number of positions the search examined (a developer figure).
    struct Search
    {
        std::vector<Move> path;
        std::int64_t examined = 0;
    };
    [[nodiscard]] Search search(std::int64_t budget = DEFAULT_BUDGET) const;

    // [SECTION] Dealing
    // Deals a solvable, unsolved puzzle of colors full tubes and empty_tubes empty ones. False and no change
    // (and no draw) for counts below 1 or a deal above MAX_DEAL_UNITS units or tubes; false and no tubes
    // when no attempt deals one.
    bool generate(std::int64_t colors, std::int64_t empty_tubes, MechRng& rng,
                  std::int64_t attempts = DEFAULT_ATTEMPTS, std::int64_t budget = DEFAULT_BUDGET);

    [[nodiscard]] State state() const;

    // [SECTION] Dictionary form
    [[nodiscard]] Dict to_dict() const { return Dict{_capacity, tubes, moves}; }
    // False and no change when "capacity" or "tubes" is missing, the capacity is no whole number or below 2,
    // "tubes" or a tube is no list, a tube holds more units than the capacity, a unit is no whole number or
    // is negative, or "moves" is there and is no whole number or is negative. Colours, counts and
    // solvability are not tested.
    bool apply(const MechValue& data);

    std::vector<Tube> tubes;
    std::int64_t moves = 0;

  private:
    // A tube's top as the move rules read it.
    struct Top
    {
        std::int64_t color = EMPTY;
        std::int64_t run = 0;
        std::int64_t size = 0;
        std::int64_t room = 0;
    };

    [[nodiscard]] bool valid(std::int64_t tube) const;
    // Appends legal_moves() to out; tops is scratch, kept by a search so it does not allocate per position.
    void list_moves(std::vector<Move>& out, std::vector<Top>& tops) const;
    // The search behind solve; mutates the board in place and undoes every pour.
    [[nodiscard]] Search _search(std::int64_t budget);

    std::int64_t _capacity = 4;
};

} // namespace razebrook

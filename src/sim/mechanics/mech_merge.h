// A sliding merge board: tiles of tiers lie on a square grid, a slide pushes them all one way and two equal
// tiles that meet become one of the next tier. New tiles come from a seeded stream, so a seed replays a game.
#pragma once

#include "sim/mechanics/mech_rng.h"
#include "sim/mechanics/mech_value.h"
#include "sim/mechanics/signal.h"

#include <cstdint>
#include <vector>

namespace razebrook
{

class MechMerge
{
  public:
    // A cell, or a direction; y grows downward.
    struct Cell
    {
        std::int64_t x = 0;
        std::int64_t y = 0;
        bool operator==(const Cell&) const = default;
    };

    static constexpr Cell UP{0, -1};
    static constexpr Cell DOWN{0, 1};
    static constexpr Cell LEFT{-1, 0};
    static constexpr Cell RIGHT{1, 0};
    // The chance that a new tile is tier 2 (face 4) instead of tier 1 (face 2).
    static constexpr double SPAWN_HIGH_CHANCE = 0.1;
    static constexpr std::int64_t MIN_SIZE = 2;
    // Largest board: 16.7 million cells, so a size cannot ask for memory without bound.
    static constexpr std::int64_t MAX_SIZE = 4096;
    // Highest tier: its face, 2^63, is held at the largest 64-bit number, and two of them do not merge.
    static constexpr std::int64_t MAX_TIER = 63;

    // The saved form, {"size", "cells", "score", "best_tier", "moves"}.
    struct Dict
    {
        std::int64_t size = 4;
        std::vector<std::int32_t> cells;
        std::int64_t score = 0;
        std::int64_t best_tier = 0;
        std::int64_t moves = 0;
        bool operator==(const Dict&) const = default;
        [[nodiscard]] MechValue to_value() const;
    };

    // Developer read-out.
    struct State
    {
        std::int64_t score = 0;
        std::int64_t moves = 0;
        std::int64_t best_tier = 0;
        std::int64_t best_value = 0;
        std::int64_t empty = 0;
        bool over = false;
        bool operator==(const State&) const = default;
    };

    // An empty board; the size is held to MIN_SIZE..MAX_SIZE.
    explicit MechMerge(std::int64_t board_size = 4);

    [[nodiscard]] std::int64_t size() const { return _size; }
    // Every cell's tier, row by row (index y * size + x); 0 is empty.
    [[nodiscard]] const std::vector<std::int32_t>& cells() const { return _cells; }
    [[nodiscard]] std::int64_t score() const { return _score; }
    // The highest tier ever placed on the board.
    [[nodiscard]] std::int64_t best_tier() const { return _best_tier; }
    // Slides that moved something.
    [[nodiscard]] std::int64_t moves() const { return _moves; }

    // Empties every cell and sets score, best tier and moves to 0.
    void clear();
    // Clears the board and spawns starting_tiles tiles (fewer when the board fills).
    void start(MechRng& rng, std::int64_t starting_tiles = 2);
    // The tier at a cell, or -1 outside the board.
    [[nodiscard]] std::int64_t at(std::int64_t x, std::int64_t y) const;
    // Sets a cell and raises the best tier; a cell outside the board or a tier outside 0..MAX_TIER is
    // ignored.
    void set_at(std::int64_t x, std::int64_t y, std::int64_t tier);
    // 0 for a tier of 0 or less, else 2^tier, held at the largest 64-bit number from tier 63 up.
    static std::int64_t face_value(std::int64_t tier);
    // Empty cells row by row, top row first, left to right.
    [[nodiscard]] std::vector<Cell> empty_cells() const;
    // Places one new tile (one draw for the cell when two or more are empty, one for the tier); false and no
    // draw on a full board.
    bool spawn(MechRng& rng);
    // Points gained (0 or more) when something moved, or -1 when nothing did (also for a direction that is
    // none of the four). Never spawns.
    std::int64_t slide(Cell direction);
    // A cell is empty or two neighbours hold the same tier below MAX_TIER.
    [[nodiscard]] bool has_move() const;
    [[nodiscard]] bool is_over() const { return !has_move(); }
    [[nodiscard]] State state() const;

    [[nodiscard]] Dict to_dict() const { return Dict{_size, _cells, _score, _best_tier, _moves}; }
    // False and no change when a key is missing or no whole number, the size is outside MIN_SIZE..MAX_SIZE,
    // "cells" is not a list of exactly size * size entries, an entry is no whole number in 0..MAX_TIER,
    // score or moves is negative, or the best tier is outside 0..MAX_TIER. Score and best tier are taken as
    // saved, not worked out from the cells.
    bool apply(const MechValue& data);

    // (new tier, cell) for each merge, as it happens during a slide.
    Signal<std::int64_t, Cell> merged;
    // (tier, cell) for each new tile.
    Signal<std::int64_t, Cell> spawned;

  private:
    [[nodiscard]] bool on_board(std::int64_t x, std::int64_t y) const;
    [[nodiscard]] std::size_t index(std::int64_t x, std::int64_t y) const;
    void raise_best(std::int64_t tier);

    std::int64_t _size = 4;
    std::vector<std::int32_t> _cells;
    std::int64_t _score = 0;
    std::int64_t _best_tier = 0;
    std::int64_t _moves = 0;
};

} // namespace razebrook

// Light spread over a grid of open and solid cells from one source, by shortest 8-neighbour paths: a cell's
// light falls off with its detour, squeezes past one solid corner at a cost and seeps a little way into
// solid but never back out. Cell (i, j) covers [i, i + 1) x [j, j + 1); grids are row by row.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace razebrook
{

class MechLightField
{
  public:
    static constexpr double DIAG = 1.4142135623730951;
    static constexpr double ATT_DEFAULT = 0.55;
    static constexpr double PINCH_DEFAULT = 0.35;
    static constexpr double SOLID_STEP_DEFAULT = 2.0;
    // The heap holds 32-bit cell indices and has room for 8 entries per cell and 8 more; a grid whose heap
    // would pass this many entries is stored as 0 x 0.
    static constexpr std::int64_t HEAP_ROOM_MAX = 2147483647;

    // Developer read-out; the costs to the nearest 0.0001, the total to the nearest 0.001.
    struct State
    {
        std::int64_t cols = 0;
        std::int64_t rows = 0;
        double att = ATT_DEFAULT;
        double pinch = PINCH_DEFAULT;
        double solid_step = SOLID_STEP_DEFAULT;
        std::int64_t lit_cells = 0; // cells above 0.01
        double total_light = 0.0;
        bool operator==(const State&) const = default;
    };

    // The working arrays, for tests that check a solve reuses them.
    struct Scratch
    {
        const std::vector<float>* distances = nullptr;
        const std::vector<std::uint8_t>* seen = nullptr;
        const std::vector<std::int32_t>* heap = nullptr;
    };

    explicit MechLightField(std::int64_t grid_cols = 0, std::int64_t grid_rows = 0);

    // Sizes every array for the grid (negative sizes as 0, a grid too big for the heap as 0 x 0), empties
    // the heap and sets the field to 0.
    void resize(std::int64_t grid_cols, std::int64_t grid_rows);
    [[nodiscard]] std::int64_t cols() const { return _cols; }
    [[nodiscard]] std::int64_t rows() const { return _rows; }

    // Sets the costs from a designer's terms: light kept per cell of detour (cell_att, at least 0.0001, per
    // grid cell when sub grid cells make one coarse cell), the extra cost of squeezing past one solid corner,
    // and the share of light that survives one coarse cell of solid. False and no change when an argument
    // is not finite.
    bool set_feel(double cell_att, double corner_pinch, double per_cell_seep, std::int64_t sub = 1);
    [[nodiscard]] double att() const { return _att; }
    [[nodiscard]] double pinch() const { return _pinch; }
    [[nodiscard]] double solid_step() const { return _solid_step; }

    // Length of the shortest 8-neighbour path across (dx, dy) cells with nothing in the way.
    static double octile(double dx, double dy);

    // Lights the grid from cell (si, sj) over solid (non-zero is solid, cols * rows entries) and returns the
    // field, 0..1 per cell. A grid with no cells or a short solid list keeps the previous field; a source
    // outside the grid gives all 0.
    const std::vector<float>& solve(std::span<const std::uint8_t> solid, std::int64_t si, std::int64_t sj);
    [[nodiscard]] const std::vector<float>& field() const { return _field; }
    // A cell's light, or 0 outside the grid.
    [[nodiscard]] double value_at(std::int64_t i, std::int64_t j) const;
    // Moves the field's rows by n without solving: row j takes row j + n, and the rows left behind go dark.
    void shift(std::int64_t n);

    [[nodiscard]] State state() const;
    // Entries the heap has room for.
    [[nodiscard]] std::size_t heap_room() const { return _heap.size(); }
    [[nodiscard]] Scratch scratch() const { return Scratch{&_distances, &_seen, &_heap}; }

  private:
    void push(std::int32_t cell);
    std::int32_t pop();

    std::int64_t _cols = 0;
    std::int64_t _rows = 0;
    double _att = ATT_DEFAULT;
    double _pinch = PINCH_DEFAULT;
    double _solid_step = SOLID_STEP_DEFAULT;
    std::vector<float> _distances;
    std::vector<std::uint8_t> _seen;
    std::vector<float> _field;
    std::vector<std::int32_t> _heap;
    std::size_t _heap_size = 0;
};

} // namespace razebrook

// The grid light field: a Dijkstra search over 8-neighbour steps with an array heap, in 32-bit storage.
#include "sim/mechanics/mech_lightfield.h"

#include "sim/mechanics/mech_read.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace razebrook
{
namespace
{

struct Step
{
    std::int64_t dx = 0;
    std::int64_t dy = 0;
};

// The order the neighbours are tried in; ties between equal paths go to the earlier step.
constexpr Step STEPS[8] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {1, -1}, {-1, 1}, {-1, -1}};

constexpr double LIT_ABOVE = 0.01;
// Keeps the attenuation above 0, since set_feel divides by it.
constexpr double MIN_CELL_ATT = 0.0001;
// The seep goes through a logarithm: 0 would make the cost of solid infinite, and 1 would make it
// nothing.
constexpr double SEEP_MIN = 0.000001;
constexpr double SEEP_MAX = 0.999999;

} // namespace

MechLightField::MechLightField(std::int64_t grid_cols, std::int64_t grid_rows)
{
    resize(grid_cols, grid_rows);
}

void MechLightField::resize(std::int64_t grid_cols, std::int64_t grid_rows)
{
    std::int64_t c = std::max<std::int64_t>(grid_cols, 0);
    std::int64_t r = std::max<std::int64_t>(grid_rows, 0);
    // Cells counted in 64 bits without overflow: the heap's 8 * cells + 8 entries must fit 32-bit indices.
    constexpr std::int64_t MAX_CELLS = (HEAP_ROOM_MAX - 8) / 8;
    if (c > 0 && r > MAX_CELLS / c)
    {
        // A grid too large to index becomes an empty one, on which solve returns an empty field
        // and value_at gives 0.
        c = 0;
        r = 0;
    }
    _cols = c;
    _rows = r;
    const auto cells = static_cast<std::size_t>(c * r);
    _distances.assign(cells, std::numeric_limits<float>::infinity());
    _seen.assign(cells, 0);
    _field.assign(cells, 0.0F);
    // Sized once for the worst case, so solve never allocates.
    _heap.assign(cells == 0 ? 0 : 8 * cells + 8, 0);
    _heap_size = 0;
}

bool MechLightField::set_feel(double cell_att, double corner_pinch, double per_cell_seep, std::int64_t sub)
{
    // std::max(NaN, x) keeps the NaN, which would poison every distance of the next solve.
    if (!std::isfinite(cell_att) || !std::isfinite(corner_pinch) || !std::isfinite(per_cell_seep))
    {
        return false;
    }
    const double a = std::max(cell_att, MIN_CELL_ATT);
    const auto samples = static_cast<double>(std::max<std::int64_t>(sub, 1));
    // With sub grid steps to a cell, each step carries its share of the attenuation: 0.2 with sub
    // 4 is 0.05 a step, so a detour of 4 steps dims as much as one whole cell.
    _att = a / samples;
    _pinch = std::max(corner_pinch, 0.0);
    // Turns the seep into an extra path length that solve's exponential turns back into a factor.
    // Per step that factor is seep^(1 / sub): a seep of 0.5 with sub 2 gives about 0.707, and two
    // steps give 0.5. It divides by the whole-cell a, not by _att, for this to hold.
    _solid_step = -std::log(std::clamp(per_cell_seep, SEEP_MIN, SEEP_MAX)) / a;
    return true;
}

double MechLightField::octile(double dx, double dy)
{
    const double ax = std::abs(dx);
    const double ay = std::abs(dy);
    // Length of the shortest 8-neighbour path on an open grid: for dx 5 and dy 2 it is 2 diagonal
    // and 3 straight steps, 5 + (DIAG - 1) * 2.
    return std::max(ax, ay) + (DIAG - 1.0) * std::min(ax, ay);
}

void MechLightField::push(std::int32_t cell)
{
    // Each settled cell pushes at most eight entries, so the room never runs out; the test keeps memory safe.
    if (_heap_size >= _heap.size())
    {
        return;
    }
    // The heap stores only cell indices and reads their keys from _distances, so a cell's distance
    // must be written before it is pushed.
    const float key = _distances[static_cast<std::size_t>(cell)];
    std::size_t k = _heap_size++;
    while (k > 0)
    {
        const std::size_t parent = (k - 1) / 2;
        const std::int32_t up = _heap[parent];
        if (!(_distances[static_cast<std::size_t>(up)] > key))
        {
            break;
        }
        _heap[k] = up;
        k = parent;
    }
    _heap[k] = cell;
}

// The heap must not be empty: the size is unsigned and would wrap below 0. solve checks it before
// each call.
std::int32_t MechLightField::pop()
{
    const std::int32_t root = _heap[0];
    --_heap_size;
    if (_heap_size == 0)
    {
        return root;
    }
    const std::int32_t last = _heap[_heap_size];
    const float key = _distances[static_cast<std::size_t>(last)];
    std::size_t k = 0;
    while (true)
    {
        const std::size_t left = 2 * k + 1;
        if (left >= _heap_size)
        {
            break;
        }
        std::size_t child = left;
        const std::size_t right = left + 1;
        if (right < _heap_size && _distances[static_cast<std::size_t>(_heap[right])] <
                                      _distances[static_cast<std::size_t>(_heap[left])])
        {
            child = right;
        }
        if (!(_distances[static_cast<std::size_t>(_heap[child])] < key))
        {
            break;
        }
        // The smaller child moves up into the gap, and the former last entry is written once,
        // where the gap comes to rest.
        _heap[k] = _heap[child];
        k = child;
    }
    _heap[k] = last;
    return root;
}

// Expects solid row by row, _cols entries to a row. A span that is too short leaves the previous
// field as it was, whereas a source outside the grid clears it. The returned reference is to the
// member, so the next solve, shift or resize changes what the caller sees.
const std::vector<float>& MechLightField::solve(std::span<const std::uint8_t> solid, std::int64_t si,
                                                std::int64_t sj)
{
    const std::int64_t cells = _cols * _rows;
    if (cells == 0 || std::ssize(solid) < cells)
    {
        return _field;
    }
    std::fill(_field.begin(), _field.end(), 0.0F);
    if (si < 0 || sj < 0 || si >= _cols || sj >= _rows)
    {
        return _field;
    }
    std::fill(_distances.begin(), _distances.end(), std::numeric_limits<float>::infinity());
    std::fill(_seen.begin(), _seen.end(), std::uint8_t{0});
    _heap_size = 0;
    const auto at = [&](std::int64_t i, std::int64_t j) { return static_cast<std::size_t>(j * _cols + i); };
    const auto source = static_cast<std::int32_t>(at(si, sj));
    _distances[static_cast<std::size_t>(source)] = 0.0F;
    push(source);
    while (_heap_size > 0)
    {
        const auto p = static_cast<std::size_t>(pop());
        // A cell is pushed again each time its distance improves, so the heap can hold several
        // copies; those popped after the first are dropped here.
        if (_seen[p] != 0)
        {
            continue;
        }
        _seen[p] = 1;
        const auto i = static_cast<std::int64_t>(p) % _cols;
        const auto j = static_cast<std::int64_t>(p) / _cols;
        const auto dist = static_cast<double>(_distances[p]);
        // Brightness falls with the detour round obstacles, not with distance: a cell reached by
        // an unobstructed path keeps a detour near 0 and a light near 1, however far away.
        // Distances are stored as 32-bit floats and can round to just under the octile length, so
        // the difference is held at 0 or more, or the light could pass 1.
        const double detour =
            std::max(0.0, dist - octile(static_cast<double>(i - si), static_cast<double>(j - sj)));
        _field[p] = static_cast<float>(std::exp(-_att * detour));
        const bool rock = solid[p] != 0;
        for (const Step& s : STEPS)
        {
            const std::int64_t ni = i + s.dx;
            const std::int64_t nj = j + s.dy;
            if (ni < 0 || nj < 0 || ni >= _cols || nj >= _rows)
            {
                continue;
            }
            const std::size_t q = at(ni, nj);
            // Light that has entered solid never comes out of it.
            if (_seen[q] != 0 || (rock && solid[q] == 0))
            {
                continue;
            }
            double cost = 1.0;
            if (s.dx != 0 && s.dy != 0)
            {
                cost = DIAG;
                // Diagonals out of open cells check the two cells they pass between: two solid
                // ones block the step, one adds the pinch. Both lookups are inside the grid
                // because ni and nj have already been checked.
                if (!rock)
                {
                    const bool side_x = solid[at(i + s.dx, j)] != 0;
                    const bool side_y = solid[at(i, j + s.dy)] != 0;
                    if (side_x && side_y)
                    {
                        continue;
                    }
                    if (side_x || side_y)
                    {
                        cost += _pinch;
                    }
                }
            }
            // The surcharge applies to steps that leave a solid cell, not to the one that enters
            // it, so the face of a wall is lit like open ground and dimming starts one cell
            // deeper.
            if (rock)
            {
                cost += _solid_step;
            }
            const double reach = dist + cost;
            if (reach < static_cast<double>(_distances[q]))
            {
                _distances[q] = static_cast<float>(reach);
                push(static_cast<std::int32_t>(q));
            }
        }
    }
    return _field;
}

double MechLightField::value_at(std::int64_t i, std::int64_t j) const
{
    if (i < 0 || j < 0 || i >= _cols || j >= _rows)
    {
        return 0.0;
    }
    return static_cast<double>(_field[static_cast<std::size_t>(j * _cols + i)]);
}

// Positive n moves rows towards row 0 and negative n away from it, with the uncovered rows dark:
// with 5 rows and n 2, row 2 becomes row 0 and rows 3 and 4 are cleared. Only the light moves;
// solve rebuilds the distances from scratch.
void MechLightField::shift(std::int64_t n)
{
    if (n == 0 || _rows == 0)
    {
        return;
    }
    // Compared without negating, so even the most negative n is safe.
    if (n >= _rows || n <= -_rows)
    {
        std::fill(_field.begin(), _field.end(), 0.0F);
        return;
    }
    const auto moved = static_cast<std::ptrdiff_t>((n > 0 ? n : -n) * _cols);
    if (n > 0)
    {
        std::copy(_field.begin() + moved, _field.end(), _field.begin());
        std::fill(_field.end() - moved, _field.end(), 0.0F);
    }
    else
    {
        // Source and destination overlap, so moving towards the end must copy from the back, or
        // rows would be overwritten before they are read.
        std::copy_backward(_field.begin(), _field.end() - moved, _field.end());
        std::fill(_field.begin(), _field.begin() + moved, 0.0F);
    }
}

MechLightField::State MechLightField::state() const
{
    State s;
    s.cols = _cols;
    s.rows = _rows;
    s.att = snap(_att, 0.0001);
    s.pinch = snap(_pinch, 0.0001);
    s.solid_step = snap(_solid_step, 0.0001);
    double total = 0.0;
    // Walks the whole grid on each call. Solid cells that light has entered count too, and the
    // total is rounded only after summing, so rounding errors do not add up.
    for (const float cell : _field)
    {
        const auto v = static_cast<double>(cell);
        s.lit_cells += v > LIT_ABOVE ? 1 : 0;
        total += v;
    }
    s.total_light = snap(total, 0.001);
    return s;
}

} // namespace razebrook

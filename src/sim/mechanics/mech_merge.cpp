// The sliding merge board: leading-edge slides, one merge per tile per slide, seeded spawns.
#include "sim/mechanics/mech_merge.h"

#include "sim/mechanics/mech_read.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace razebrook
{
namespace
{

// Keeps a square board of tiers in one row-by-row array and plays slides on it. A slide settles
// each line from the edge the tiles move toward, merges equal neighbours and adds their points,
// but leaves the next tile to the caller, who asks spawn() for it. Random draws come from a stream
// the caller passes in, so the order of calls and draws decides the game. Score and move sums stop
// at MAX64 instead of overflowing, and a restore replaces the board only after its data has been
// checked.
constexpr std::int64_t MAX64 = std::numeric_limits<std::int64_t>::max();

// a + b for a, b >= 0, held at the largest 64-bit number.
std::int64_t add_held(std::int64_t a, std::int64_t b) { return a > MAX64 - b ? MAX64 : a + b; }

} // namespace

MechValue MechMerge::Dict::to_value() const
{
    MechValue list = MechValue::list({});
    for (const std::int32_t tier : cells)
    {
        list.push(static_cast<std::int64_t>(tier));
    }
    return MechValue::dict({{"size", size},
                            {"cells", std::move(list)},
                            {"score", score},
                            {"best_tier", best_tier},
                            {"moves", moves}});
}

// Members are initialised in declaration order, so _size must stay declared before _cells, whose
// length is worked out from the clamped value. A board_size of 0 gives a 2 x 2 board with 4 empty
// cells.
MechMerge::MechMerge(std::int64_t board_size)
    : _size(std::clamp(board_size, MIN_SIZE, MAX_SIZE)), _cells(static_cast<std::size_t>(_size * _size), 0)
{
}

bool MechMerge::on_board(std::int64_t x, std::int64_t y) const
{
    return x >= 0 && y >= 0 && x < _size && y < _size;
}

std::size_t MechMerge::index(std::int64_t x, std::int64_t y) const
{
    // Does no range check, so callers must know that the cell is on the board. On a board of size
    // 4, (3, 1) maps to 7.
    return static_cast<std::size_t>(y * _size + x);
}

// The best tier only rises here; overwriting or emptying a cell with set_at() does not lower it.
void MechMerge::raise_best(std::int64_t tier) { _best_tier = std::max(_best_tier, tier); }

void MechMerge::clear()
{
    std::fill(_cells.begin(), _cells.end(), 0);
    _score = 0;
    _best_tier = 0;
    _moves = 0;
}

void MechMerge::start(MechRng& rng, std::int64_t starting_tiles)
{
    clear();
    // A full board draws nothing more, so stopping at the first refused spawn changes no result.
    for (std::int64_t i = 0; i < starting_tiles && spawn(rng); ++i)
    {
    }
}

std::int64_t MechMerge::at(std::int64_t x, std::int64_t y) const
{
    return on_board(x, y) ? _cells[index(x, y)] : -1;
}

void MechMerge::set_at(std::int64_t x, std::int64_t y, std::int64_t tier)
{
    if (!on_board(x, y) || tier < 0 || tier > MAX_TIER)
    {
        return;
    }
    _cells[index(x, y)] = static_cast<std::int32_t>(tier);
    raise_best(tier);
}

std::int64_t MechMerge::face_value(std::int64_t tier)
{
    if (tier <= 0)
    {
        return 0;
    }
    // Shifting 1 by 63 would land on the sign bit, so tier 63 takes the largest number instead.
    // Tier 62 is the last with an exact face.
    return tier >= MAX_TIER ? MAX64 : std::int64_t{1} << tier;
}

std::vector<MechMerge::Cell> MechMerge::empty_cells() const
{
    std::vector<Cell> out;
    for (std::int64_t y = 0; y < _size; ++y)
    {
        for (std::int64_t x = 0; x < _size; ++x)
        {
            if (_cells[index(x, y)] == 0)
            {
                out.push_back({x, y});
            }
        }
    }
    return out;
}

bool MechMerge::spawn(MechRng& rng)
{
    const std::vector<Cell> free = empty_cells();
    if (free.empty())
    {
        return false;
    }
    // The draw picks a position in the order of empty_cells(), and the cell is drawn before the
    // tier; changing either order would change the games that seeds replay. With tiles at (0, 0)
    // and (1, 1) on a 2 x 2 board, the free cells are (1, 0) and (0, 1), and a draw of 1 picks (0,
    // 1).
    const Cell cell = free[static_cast<std::size_t>(rng.range_i(0, std::ssize(free) - 1))];
    const std::int64_t tier = rng.chance(SPAWN_HIGH_CHANCE) ? 2 : 1;
    _cells[index(cell.x, cell.y)] = static_cast<std::int32_t>(tier);
    raise_best(tier);
    spawned.emit(tier, cell);
    return true;
}

std::int64_t MechMerge::slide(Cell direction)
{
    if (direction != UP && direction != DOWN && direction != LEFT && direction != RIGHT)
    {
        return -1;
    }
    const std::int64_t last = _size - 1;
    // The k-th cell of a line, counted from the edge the tiles move toward.
    const auto cell_of = [&](std::int64_t line, std::int64_t k) -> Cell
    {
        if (direction == LEFT)
        {
            return {k, line};
        }
        if (direction == RIGHT)
        {
            return {last - k, line};
        }
        if (direction == UP)
        {
            return {line, k};
        }
        return {line, last - k};
    };
    // Marks tiles made during this slide so that they do not merge again. Sliding 1 1 2 0 left
    // makes a 2 at the edge, and the old 2 stops beside it: 2 2 0 0 for 4 points. Without the mark
    // they would go on to form a 3.
    std::vector<bool> made_by_merge(_cells.size(), false);
    bool moved = false;
    std::int64_t points = 0;
    for (std::int64_t line = 0; line < _size; ++line)
    {
        // The tile at k = 0 is already at the edge. Going outward from there means the tiles ahead
        // have settled before a tile moves, and the pair nearest the edge merges first: 1 1 1 0
        // slid left becomes 2 1 0 0.
        for (std::int64_t k = 1; k < _size; ++k)
        {
            const Cell from = cell_of(line, k);
            const std::int64_t tier = _cells[index(from.x, from.y)];
            if (tier == 0)
            {
                continue;
            }
            Cell to = from;
            while (on_board(to.x + direction.x, to.y + direction.y) &&
                   _cells[index(to.x + direction.x, to.y + direction.y)] == 0)
            {
                to = {to.x + direction.x, to.y + direction.y};
            }
            const Cell next{to.x + direction.x, to.y + direction.y};
            // Tier 63 is the last: its next tier's face would not fit 64 bits.
            const bool merge = on_board(next.x, next.y) && _cells[index(next.x, next.y)] == tier &&
                               !made_by_merge[index(next.x, next.y)] && tier < MAX_TIER;
            if (merge)
            {
                to = next;
            }
            // A merge has already moved the target past the start, so this skips only tiles that
            // stay where they are.
            if (to == from)
            {
                continue;
            }
            moved = true;
            _cells[index(from.x, from.y)] = 0;
            if (merge)
            {
                _cells[index(to.x, to.y)] = static_cast<std::int32_t>(tier + 1);
                made_by_merge[index(to.x, to.y)] = true;
                points = add_held(points, face_value(tier + 1));
                raise_best(tier + 1);
                // Listeners run in mid-slide: tiles further back and later lines have not moved
                // yet, and _score and _moves still hold their values from before the slide.
                merged.emit(tier + 1, to);
            }
            else
            {
                _cells[index(to.x, to.y)] = static_cast<std::int32_t>(tier);
            }
        }
    }
    if (!moved)
    {
        return -1;
    }
    _score = add_held(_score, points);
    _moves = add_held(_moves, 1);
    return points;
}

bool MechMerge::has_move() const
{
    for (std::int64_t y = 0; y < _size; ++y)
    {
        for (std::int64_t x = 0; x < _size; ++x)
        {
            const std::int32_t tier = _cells[index(x, y)];
            if (tier == 0)
            {
                return true;
            }
            // A top-tier tile cannot merge, as in slide(), but the scan must go on because other
            // cells may still have a move.
            if (tier >= MAX_TIER)
            {
                continue;
            }
            // Looking right and down is enough, since a pair is found from its left or upper cell.
            // A full 2 x 2 board of 1 2 over 2 1 has no move; 1 2 over 1 3 has one in its left
            // column.
            if ((x + 1 < _size && _cells[index(x + 1, y)] == tier) ||
                (y + 1 < _size && _cells[index(x, y + 1)] == tier))
            {
                return true;
            }
        }
    }
    return false;
}

MechMerge::State MechMerge::state() const
{
    const auto empty = std::count(_cells.begin(), _cells.end(), 0);
    return State{_score,   _moves, _best_tier, face_value(_best_tier), static_cast<std::int64_t>(empty),
                 is_over()};
}

bool MechMerge::apply(const MechValue& data)
{
    const std::optional<std::int64_t> size = read_strict_whole(data.find("size"));
    const std::optional<std::int64_t> score = read_strict_whole(data.find("score"));
    const std::optional<std::int64_t> best = read_strict_whole(data.find("best_tier"));
    const std::optional<std::int64_t> moves = read_strict_whole(data.find("moves"));
    const MechValue* list = data.find("cells");
    if (!size || !score || !best || !moves || list == nullptr || !list->is_list())
    {
        return false;
    }
    if (*size < MIN_SIZE || *size > MAX_SIZE || *score < 0 || *moves < 0 || *best < 0 || *best > MAX_TIER)
    {
        return false;
    }
    // The size is at most MAX_SIZE, so its square is formed in 64 bits without overflow.
    if (std::ssize(list->as_list()) != *size * *size)
    {
        return false;
    }
    // Tiers gather in a local list, so a bad entry near the end still leaves the present board
    // whole.
    std::vector<std::int32_t> cells;
    cells.reserve(list->as_list().size());
    for (const MechValue& entry : list->as_list())
    {
        const std::optional<std::int64_t> tier = read_strict_whole(entry);
        if (!tier || *tier < 0 || *tier > MAX_TIER)
        {
            return false;
        }
        cells.push_back(static_cast<std::int32_t>(*tier));
    }
    _size = *size;
    // The size and the cells must change together, because index() relies on _cells holding _size
    // * _size entries.
    _cells = std::move(cells);
    _score = *score;
    _best_tier = *best;
    _moves = *moves;
    return true;
}

} // namespace razebrook

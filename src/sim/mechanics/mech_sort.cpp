// The colour-sort puzzle: rules, an explicit-stack solver and the seeded dealer.
#include "sim/mechanics/mech_sort.h"

#include "sim/mechanics/mech_read.h"

#include <algorithm>
#include <limits>
#include <string>
#include <unordered_set>
#include <utility>

namespace razebrook
{
namespace
{

// The position key treats the board as a multiset of tubes, so boards that differ only in the order of their
// tubes are one position. Any canonical form of that multiset sees the same positions as equal; this one
// sorts the tubes and writes each as its length and colours in 7-bit groups, with no text to format.
void put_whole(std::string& key, std::uint64_t v)
{
    while (v >= 0x80)
    {
        key.push_back(static_cast<char>((v & 0x7F) | 0x80));
        v >>= 7;
    }
    key.push_back(static_cast<char>(v));
}

void position_key(const std::vector<MechSort::Tube>& tubes, std::vector<std::size_t>& order, std::string& key)
{
    order.resize(tubes.size());
    for (std::size_t t = 0; t < order.size(); ++t)
    {
        order[t] = t;
    }
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return tubes[a] < tubes[b]; });
    key.clear();
    for (const std::size_t t : order)
    {
        put_whole(key, tubes[t].size());
        for (const std::int64_t colour : tubes[t])
        {
            put_whole(key, static_cast<std::uint64_t>(colour));
        }
    }
}

} // namespace

MechValue MechSort::Dict::to_value() const
{
    MechValue rows = MechValue::list({});
    for (const Tube& tube : tubes)
    {
        MechValue units = MechValue::list({});
        for (const std::int64_t unit : tube)
        {
            units.push(unit);
        }
        rows.push(std::move(units));
    }
    return MechValue::dict({{"capacity", capacity}, {"tubes", std::move(rows)}, {"moves", moves}});
}

MechSort::MechSort(std::int64_t tube_capacity) : _capacity(std::max(tube_capacity, MIN_CAPACITY)) {}

// [SECTION] Rules

bool MechSort::valid(std::int64_t tube) const { return tube >= 0 && tube < std::ssize(tubes); }

std::int64_t MechSort::top_color(std::int64_t tube) const
{
    if (!valid(tube) || tubes[static_cast<std::size_t>(tube)].empty())
    {
        return EMPTY;
    }
    return tubes[static_cast<std::size_t>(tube)].back();
}

std::int64_t MechSort::top_run(std::int64_t tube) const
{
    if (!valid(tube))
    {
        return 0;
    }
    const Tube& t = tubes[static_cast<std::size_t>(tube)];
    std::int64_t run = 0;
    for (auto it = t.rbegin(); it != t.rend() && *it == t.back(); ++it)
    {
        ++run;
    }
    return run;
}

std::int64_t MechSort::free_space(std::int64_t tube) const
{
    if (!valid(tube))
    {
        return 0;
    }
    return std::max<std::int64_t>(_capacity - std::ssize(tubes[static_cast<std::size_t>(tube)]), 0);
}

bool MechSort::can_move(std::int64_t from, std::int64_t to) const
{
    if (from == to || !valid(from) || !valid(to))
    {
        return false;
    }
    const Tube& source = tubes[static_cast<std::size_t>(from)];
    const Tube& target = tubes[static_cast<std::size_t>(to)];
    if (source.empty() || free_space(to) <= 0)
    {
        return false;
    }
    if (target.empty())
    {
        // Pouring a whole single-coloured tube into an empty one only swaps tubes.
        return top_run(from) < std::ssize(source);
    }
    return target.back() == source.back();
}

std::int64_t MechSort::move(std::int64_t from, std::int64_t to)
{
    if (!can_move(from, to))
    {
        return 0;
    }
    const std::int64_t poured = std::min(top_run(from), free_space(to));
    Tube& source = tubes[static_cast<std::size_t>(from)];
    Tube& target = tubes[static_cast<std::size_t>(to)];
    target.insert(target.end(), source.end() - poured, source.end());
    source.resize(source.size() - static_cast<std::size_t>(poured));
    // A restored count at the 64-bit top stays there.
    moves = moves < std::numeric_limits<std::int64_t>::max() ? moves + 1 : moves;
    return poured;
}

bool MechSort::is_solved() const
{
    for (const Tube& t : tubes)
    {
        if (t.empty())
        {
            continue;
        }
        if (std::ssize(t) != _capacity ||
            std::any_of(t.begin(), t.end(), [&](std::int64_t c) { return c != t[0]; }))
        {
            return false;
        }
    }
    return true;
}

std::vector<MechSort::Move> MechSort::legal_moves() const
{
    std::vector<Move> out;
    std::vector<Top> tops;
    list_moves(out, tops);
    return out;
}

void MechSort::list_moves(std::vector<Move>& out, std::vector<Top>& tops) const
{
    // can_move for every pair, with each tube's top, run and room worked out once.
    const std::size_t count = tubes.size();
    tops.resize(count);
    for (std::size_t t = 0; t < count; ++t)
    {
        const auto i = static_cast<std::int64_t>(t);
        tops[t] = Top{top_color(i), top_run(i), std::ssize(tubes[t]), free_space(i)};
    }
    for (std::size_t from = 0; from < count; ++from)
    {
        const Top& source = tops[from];
        if (source.size == 0)
        {
            continue;
        }
        for (std::size_t to = 0; to < count; ++to)
        {
            const Top& target = tops[to];
            if (to == from || target.room <= 0)
            {
                continue;
            }
            if (target.size == 0 ? source.run < source.size : target.color == source.color)
            {
                out.push_back({static_cast<std::int64_t>(from), static_cast<std::int64_t>(to)});
            }
        }
    }
}

bool MechSort::is_stuck() const { return !is_solved() && legal_moves().empty(); }

// [SECTION] Solving

std::vector<MechSort::Move> MechSort::solve(std::int64_t budget) const { return search(budget).path; }

MechSort::Search MechSort::search(std::int64_t budget) const
{
    // The search works on a copy, so the board and its move count stay exactly as they were.
    MechSort work(_capacity);
    work.tubes = tubes;
    return work._search(budget);
}

MechSort::Search MechSort::_search(std::int64_t budget)
{
    // A depth-first search as the recursive one would run it, with its frames on an explicit stack: a
    // recursion would go as deep as the budget and overflow the thread's stack.
    struct Frame
    {
        std::size_t first = 0; // this position's moves in the shared list
        std::size_t next = 0;  // the next of them to try
        std::size_t end = 0;
        std::int64_t poured = 0; // units of the move under way, to pour back
    };
    enum class Visit
    {
        SOLVED,
        FAILED,
        OPENED
    };
    std::int64_t examined = 0;
    std::unordered_set<std::string> seen;
    std::vector<Top> tops;
    std::vector<std::size_t> order;
    std::string key;
    std::vector<Move> pending; // every open frame's legal moves, frame after frame
    std::vector<Frame> stack;
    std::vector<Move> path;

    const auto visit = [&]() -> Visit
    {
        if (is_solved())
        {
            return Visit::SOLVED;
        }
        if (examined >= budget)
        {
            return Visit::FAILED;
        }
        // Counted before the visited test, so positions met again use up the budget too.
        ++examined;
        position_key(tubes, order, key);
        if (!seen.insert(key).second)
        {
            return Visit::FAILED;
        }
        Frame frame;
        frame.first = pending.size();
        list_moves(pending, tops);
        frame.next = frame.first;
        frame.end = pending.size();
        stack.push_back(frame);
        return Visit::OPENED;
    };
    const auto pour_back = [&](const Move& m, std::int64_t poured)
    {
        Tube& source = tubes[static_cast<std::size_t>(m.from)];
        Tube& target = tubes[static_cast<std::size_t>(m.to)];
        source.insert(source.end(), target.end() - poured, target.end());
        target.resize(target.size() - static_cast<std::size_t>(poured));
        moves -= 1;
    };

    switch (visit())
    {
    case Visit::SOLVED:
    case Visit::FAILED:
        return {{}, examined};
    case Visit::OPENED:
        break;
    }
    while (!stack.empty())
    {
        Frame& frame = stack.back();
        if (frame.next == frame.end)
        {
            // Every move of this position failed: close it and undo the move that led here.
            pending.resize(frame.first);
            stack.pop_back();
            if (stack.empty())
            {
                break;
            }
            pour_back(path.back(), stack.back().poured);
            path.pop_back();
            continue;
        }
        const Move m = pending[frame.next++];
        const std::int64_t poured = move(m.from, m.to);
        if (poured == 0)
        {
            continue;
        }
        frame.poured = poured;
        path.push_back(m);
        switch (visit())
        {
        case Visit::SOLVED:
            return {std::move(path), examined};
        case Visit::FAILED:
            pour_back(m, poured);
            path.pop_back();
            break;
        case Visit::OPENED:
            break;
        }
    }
    return {{}, examined};
}

bool MechSort::solvable(std::int64_t budget) const { return is_solved() || !solve(budget).empty(); }

MechSort::Move MechSort::hint(std::int64_t budget) const
{
    const std::vector<Move> path = solve(budget);
    return path.empty() ? Move{} : path.front();
}

std::int64_t MechSort::rough_difficulty(std::int64_t budget) const { return std::ssize(solve(budget)); }

// [SECTION] Dealing

bool MechSort::generate(std::int64_t colors, std::int64_t empty_tubes, MechRng& rng, std::int64_t attempts,
                        std::int64_t budget)
{
    if (colors < 1 || empty_tubes < 1)
    {
        return false;
    }
    // colors * capacity, tested without forming a product that could overflow.
    if (colors > MAX_DEAL_UNITS / _capacity || empty_tubes > MAX_DEAL_UNITS - colors)
    {
        return false;
    }
    const std::int64_t units = colors * _capacity;
    Tube pool(static_cast<std::size_t>(units));
    for (std::int64_t attempt = 0; attempt < attempts; ++attempt)
    {
        for (std::int64_t i = 0; i < units; ++i)
        {
            pool[static_cast<std::size_t>(i)] = i / _capacity;
        }
        rng.shuffle(pool);
        tubes.assign(static_cast<std::size_t>(colors + empty_tubes), Tube{});
        for (std::int64_t c = 0; c < colors; ++c)
        {
            const auto begin = pool.begin() + static_cast<std::ptrdiff_t>(c * _capacity);
            tubes[static_cast<std::size_t>(c)].assign(begin, begin + static_cast<std::ptrdiff_t>(_capacity));
        }
        moves = 0;
        if (is_solved())
        {
            continue;
        }
        if (solvable(budget))
        {
            return true;
        }
    }
    tubes.clear();
    return false;
}

MechSort::State MechSort::state() const
{
    return State{std::ssize(tubes), _capacity, moves, is_solved(), is_stuck(), std::ssize(legal_moves())};
}

// [SECTION] Dictionary form

bool MechSort::apply(const MechValue& data)
{
    const std::optional<std::int64_t> capacity = read_strict_whole(data.find("capacity"));
    const MechValue* rows = data.find("tubes");
    if (!capacity || *capacity < MIN_CAPACITY || rows == nullptr || !rows->is_list())
    {
        return false;
    }
    std::int64_t new_moves = 0;
    if (const MechValue* m = data.find("moves"))
    {
        const std::optional<std::int64_t> read = read_strict_whole(*m);
        if (!read || *read < 0)
        {
            return false;
        }
        new_moves = *read;
    }
    std::vector<Tube> new_tubes;
    new_tubes.reserve(rows->as_list().size());
    for (const MechValue& row : rows->as_list())
    {
        if (!row.is_list() || std::ssize(row.as_list()) > *capacity)
        {
            return false;
        }
        Tube& tube = new_tubes.emplace_back();
        tube.reserve(row.as_list().size());
        for (const MechValue& unit : row.as_list())
        {
            // A negative unit would read as EMPTY and make a tube holding it report itself empty.
            const std::optional<std::int64_t> colour = read_strict_whole(unit);
            if (!colour || *colour < 0)
            {
                return false;
            }
            tube.push_back(*colour);
        }
    }
    _capacity = *capacity;
    tubes = std::move(new_tubes);
    moves = new_moves;
    return true;
}

} // namespace razebrook

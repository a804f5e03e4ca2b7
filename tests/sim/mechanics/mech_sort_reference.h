// A recursive tube-sort search written straight from the rules' description, as a yardstick for the
// library's explicit-stack solver: the same path and the same examined count, or the solver has drifted.
// It recurses once per examined position, so callers give it a large stack.
#pragma once

#include "sim/mechanics/mech_sort.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

namespace razebrook::sort_reference
{

struct Result
{
    std::vector<MechSort::Move> path;
    std::int64_t examined = 0;
};

// With sorted_key false, tubes are keyed in board order: the search then meets tube-order twins twice.
// The buffers are the caller's, so that a timing against the library measures the search, not allocation.
inline void key_of(const std::vector<MechSort::Tube>& tubes, bool sorted_key, std::vector<std::string>& parts,
                   std::string& key)
{
    parts.resize(tubes.size());
    char digits[24];
    for (std::size_t t = 0; t < tubes.size(); ++t)
    {
        parts[t].clear();
        for (std::size_t i = 0; i < tubes[t].size(); ++i)
        {
            if (i > 0)
            {
                parts[t] += ',';
            }
            parts[t].append(digits, std::to_chars(digits, digits + sizeof digits, tubes[t][i]).ptr);
        }
    }
    if (sorted_key)
    {
        std::sort(parts.begin(), parts.end());
    }
    key.clear();
    for (std::size_t t = 0; t < parts.size(); ++t)
    {
        if (t > 0)
        {
            key += '|';
        }
        key += parts[t];
    }
}

struct Search
{
    Search(MechSort& b, std::int64_t n, bool sorted) : board(b), budget(n), sorted_key(sorted) {}

    MechSort& board;
    std::int64_t budget;
    bool sorted_key;
    std::int64_t examined = 0;
    std::unordered_set<std::string> seen;
    std::vector<MechSort::Move> path;
    std::vector<std::string> parts;
    std::string key;

    bool visit()
    {
        if (board.is_solved())
        {
            return true;
        }
        if (examined >= budget)
        {
            return false;
        }
        ++examined;
        key_of(board.tubes, sorted_key, parts, key);
        if (!seen.insert(key).second)
        {
            return false;
        }
        for (const MechSort::Move& m : board.legal_moves())
        {
            const std::int64_t poured = board.move(m.from, m.to);
            if (poured == 0)
            {
                continue;
            }
            path.push_back(m);
            if (visit())
            {
                return true;
            }
            path.pop_back();
            auto& source = board.tubes[static_cast<std::size_t>(m.from)];
            auto& target = board.tubes[static_cast<std::size_t>(m.to)];
            source.insert(source.end(), target.end() - poured, target.end());
            target.resize(target.size() - static_cast<std::size_t>(poured));
            board.moves -= 1;
        }
        return false;
    }
};

inline Result solve(const MechSort& start, std::int64_t budget, bool sorted_key = true)
{
    MechSort board = start;
    Search search(board, budget, sorted_key);
    const bool found = search.visit();
    return Result{found ? search.path : std::vector<MechSort::Move>{}, search.examined};
}

} // namespace razebrook::sort_reference

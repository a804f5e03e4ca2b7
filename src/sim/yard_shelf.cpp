// The yard shelf: rows, queue, silhouette and collection, all in catalogue order.
#include "sim/yard_shelf.h"

#include <algorithm>
#include <iterator>

namespace razebrook
{

// Sorts catalogue entries into shelf lists by their state and level, reading them afresh on each
// call. _open gathers the unlocked entries below their top level; rows takes the first CAP of them
// and queued the rest, so five open entries split into three and two. The level test in collection
// is the reverse of the one in _open, so an unlocked entry lands in just one of the two.
std::vector<YardShelf::EntryPtr> YardShelf::rows(const MechProgress& p)
{
    std::vector<EntryPtr> open = _open(p);
    // The min matters because resize would otherwise pad a short list with null pointers.
    open.resize(std::min(open.size(), CAP));
    return open;
}

std::vector<YardShelf::EntryPtr> YardShelf::queued(const MechProgress& p)
{
    std::vector<EntryPtr> open = _open(p);
    // Without this return, a short list would send the start iterator below past the end.
    if (open.size() <= CAP)
    {
        return {};
    }
    return std::vector<EntryPtr>(std::next(open.begin(), static_cast<std::ptrdiff_t>(CAP)), open.end());
}

YardShelf::EntryPtr YardShelf::silhouette(const MechProgress& p)
{
    for (const EntryPtr& e : p.entries())
    {
        if (e->state == MechProgress::STATE_HIDDEN)
        {
            return e;
        }
    }
    return nullptr;
}

std::vector<YardShelf::EntryPtr> YardShelf::collection(const MechProgress& p)
{
    std::vector<EntryPtr> out;
    for (const EntryPtr& e : p.entries())
    {
        if (e->state == MechProgress::STATE_UNLOCKED && e->level >= e->max_level)
        {
            out.push_back(e);
        }
    }
    return out;
}

std::vector<YardShelf::EntryPtr> YardShelf::_open(const MechProgress& p)
{
    std::vector<EntryPtr> out;
    for (const EntryPtr& e : p.entries())
    {
        if (e->state == MechProgress::STATE_UNLOCKED && e->level < e->max_level)
        {
            out.push_back(e);
        }
    }
    return out;
}

} // namespace razebrook

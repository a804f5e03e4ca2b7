// Which crane parts the yard offers: at most three buyable rows, a queue behind them, the silhouette of
// the next part still hidden, and the collection of parts at their top. Reads the catalogue, keeps nothing.
#pragma once

#include "sim/mechanics/mech_progress.h"

#include <cstddef>
#include <vector>

namespace razebrook
{

class YardShelf
{
  public:
    YardShelf() = delete;

    using EntryPtr = MechProgress::EntryPtr;

    // The most buyable rows the shelf shows.
    static constexpr std::size_t CAP = 3;

    // The first CAP open entries, in catalogue order: the buyable rows.
    static std::vector<EntryPtr> rows(const MechProgress& p);
    // The open entries after the first CAP, waiting for a free row.
    static std::vector<EntryPtr> queued(const MechProgress& p);
    // The first entry still hidden; null when every entry is found.
    static EntryPtr silhouette(const MechProgress& p);
    // Unlocked entries at or above their top level.
    static std::vector<EntryPtr> collection(const MechProgress& p);
    // Unlocked entries below their top level, in catalogue order.
    static std::vector<EntryPtr> _open(const MechProgress& p);
};

} // namespace razebrook

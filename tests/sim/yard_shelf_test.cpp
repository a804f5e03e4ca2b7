// The yard shelf: buyable rows, the queue, the silhouette and the collection, in catalogue order.
#include "sim/tuning.h"
#include "sim/yard_shelf.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace razebrook
{
namespace
{

// Checks how the shelf sorts parts into rows on sale, a queue behind them, one silhouette of the
// next part to find, and a collection of finished parts. Each test builds a MechProgress, moves
// some parts on by finding, unlocking or upgrading them, and compares the ids that YardShelf
// returns. The lists are derived from the progress passed in, so the same object can be changed
// and asked again. ids_of turns entries into plain ids, keeping their order, because order is part
// of what is checked.
std::vector<std::string> ids_of(const std::vector<MechProgress::EntryPtr>& entries)
{
    std::vector<std::string> out;
    for (const auto& e : entries)
    {
        out.push_back(e->id);
    }
    return out;
}

// These ids are added in this order, which makes it the catalogue order the shelf must follow.
const std::vector<std::string> SEVEN = {"p1", "p2", "p3", "p4", "p5", "p6", "p7"};

MechProgress seven_parts_with_first_found(std::size_t n)
{
    MechProgress p;
    for (const std::string& id : SEVEN)
    {
        // With a top level of 2, one upgrade after unlocking finishes a part.
        p.add_simple(id, 2);
    }
    for (std::size_t i = 0; i < n; ++i)
    {
        // An ASSERT would not compile here, because it returns without a value and this function
        // returns one.
        EXPECT_TRUE(p.discover_and_unlock(SEVEN[i]));
    }
    return p;
}

TEST(YardShelf, RowsQueueAndSilhouetteForEachNumberFound)
{
    for (std::size_t n = 0; n <= 7; ++n)
    {
        SCOPED_TRACE(n);
        const MechProgress p = seven_parts_with_first_found(n);
        const std::vector<std::string> open(SEVEN.begin(), SEVEN.begin() + static_cast<std::ptrdiff_t>(n));
        // Three rows at most, and the rest wait. With five found, the rows are p1 to p3, the queue
        // is p4 and p5, and the silhouette is p6.
        const auto shown = static_cast<std::ptrdiff_t>(std::min<std::size_t>(n, 3));
        EXPECT_EQ(ids_of(YardShelf::rows(p)), std::vector<std::string>(open.begin(), open.begin() + shown));
        EXPECT_EQ(ids_of(YardShelf::queued(p)), std::vector<std::string>(open.begin() + shown, open.end()));
        EXPECT_EQ(ids_of(YardShelf::_open(p)), open);
        const auto sil = YardShelf::silhouette(p);
        // With all seven found nothing is left to hint at, and SEVEN[7] would be past the end.
        if (n == 7)
        {
            EXPECT_EQ(sil, nullptr);
        }
        else
        {
            ASSERT_NE(sil, nullptr);
            EXPECT_EQ(sil->id, SEVEN[n]);
        }
        EXPECT_TRUE(YardShelf::collection(p).empty());
    }
}

TEST(YardShelf, APartAtItsTopLeavesTheRowsForTheCollection)
{
    MechProgress p = seven_parts_with_first_found(4);
    EXPECT_EQ(ids_of(YardShelf::queued(p)), (std::vector<std::string>{"p4"}));
    ASSERT_TRUE(p.upgrade("p1"));
    // p1 is finished and frees its row, so p4 moves up from the queue.
    EXPECT_EQ(ids_of(YardShelf::rows(p)), (std::vector<std::string>{"p2", "p3", "p4"}));
    EXPECT_TRUE(YardShelf::queued(p).empty());
    EXPECT_EQ(ids_of(YardShelf::collection(p)), (std::vector<std::string>{"p1"}));
}

TEST(YardShelf, CatalogueOrderNotOrderOfFindingDecidesTheRows)
{
    MechProgress p = seven_parts_with_first_found(0);
    for (const char* id : {"p5", "p3", "p4", "p1"})
    {
        ASSERT_TRUE(p.discover_and_unlock(id));
    }
    EXPECT_EQ(ids_of(YardShelf::rows(p)), (std::vector<std::string>{"p1", "p3", "p4"}));
    EXPECT_EQ(ids_of(YardShelf::queued(p)), (std::vector<std::string>{"p5"}));
    // The silhouette is the first part not yet found, even when later ones already are.
    EXPECT_EQ(YardShelf::silhouette(p)->id, "p2");
}

TEST(YardShelf, FoundButLockedPartsAreInNoList)
{
    MechProgress p = seven_parts_with_first_found(0);
    ASSERT_TRUE(p.discover("p1"));
    p.get_entry("p2")->state = MechProgress::STATE_FOUND;
    // Level 2 is the top, but without being unlocked the part must still stay out of the
    // collection. Since p1 and p2 both count as found, the silhouette passes on to p3.
    p.get_entry("p2")->level = 2;
    EXPECT_TRUE(YardShelf::rows(p).empty());
    EXPECT_TRUE(YardShelf::queued(p).empty());
    EXPECT_TRUE(YardShelf::collection(p).empty());
    EXPECT_EQ(YardShelf::silhouette(p)->id, "p3");
}

TEST(YardShelf, NewCareerCatalogueShowsOnlyTheCablesSilhouette)
{
    MechProgress p;
    for (const std::string_view id : Tuning::PART_IDS)
    {
        p.add_simple(std::string(id), Tuning::part_max_level(id));
    }
    EXPECT_TRUE(YardShelf::rows(p).empty());
    EXPECT_TRUE(YardShelf::queued(p).empty());
    EXPECT_TRUE(YardShelf::collection(p).empty());
    ASSERT_NE(YardShelf::silhouette(p), nullptr);
    // Nothing has been found, so the first id in PART_IDS is the one hinted at.
    EXPECT_EQ(YardShelf::silhouette(p)->id, "cable");
}

} // namespace
} // namespace razebrook

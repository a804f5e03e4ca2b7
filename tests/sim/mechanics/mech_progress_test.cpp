// The catalogue: states, levels, experience, and its validated, all-or-nothing loading.
#include "sim/mechanics/mech_progress.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

namespace razebrook
{
namespace
{

using Entry = MechProgress::Entry;
// The loading tests write these states as the plain numbers 0, 1 and 2, so renumbering them would
// break those tests and change what saved data means.
constexpr std::int64_t HIDDEN = MechProgress::STATE_HIDDEN;
constexpr std::int64_t FOUND = MechProgress::STATE_FOUND;
constexpr std::int64_t UNLOCKED = MechProgress::STATE_UNLOCKED;

// The order matters: tests check rows by index and expect listings to follow it.
const std::vector<std::string> NINE = {"cable", "ball", "counterweight", "winch", "pear",
                                       "jib",   "lamp", "net",           "cab"};

// Nine entries, each with a top level of 3, all hidden at level 0 when a test starts.
class MechProgressNine : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        for (const std::string& id : NINE)
        {
            p.add_simple(id, 3, "hint of " + id);
        }
    }
    MechProgress p;
};

// Builds one saved row. The fields are MechValue, not typed numbers, so that a test can put a
// text, a list or nothing where a number belongs.
MechValue row(MechValue id, MechValue state, MechValue level)
{
    return MechValue::dict({{"id", std::move(id)}, {"state", std::move(state)}, {"level", std::move(level)}});
}

// Builds a saved catalogue with the three keys that apply() insists on. Tests for a missing key
// must write the dictionary out themselves.
MechValue data(MechValue level, MechValue xp, MechValue entries)
{
    return MechValue::dict(
        {{"level", std::move(level)}, {"xp", std::move(xp)}, {"entries", std::move(entries)}});
}

TEST_F(MechProgressNine, NewCatalogueHasNothingFoundOrOnSale)
{
    EXPECT_TRUE(p.shop_rows().empty());
    EXPECT_TRUE(p.collection_rows().empty());
    EXPECT_EQ(p.found_count(), 0);
    // With nothing found the fraction is exactly 0 of 9.
    EXPECT_EQ(p.collection_fraction(), 0.0);
    for (const std::string& id : NINE)
    {
        EXPECT_EQ(p.state_of(id), HIDDEN) << id;
        EXPECT_EQ(p.level_of(id), 0) << id;
        EXPECT_FALSE(p.is_found(id)) << id;
    }
    ASSERT_EQ(p.entries().size(), 9U);
    EXPECT_EQ(p.entries()[2]->id, "counterweight");
    EXPECT_EQ(p.entries()[2]->hint, "hint of counterweight");
}

// An unknown id reads as a hidden entry at level 0, and each call that would change it returns
// false. Only get_entry() tells unknown from hidden, by returning null.
TEST(MechProgress, UnknownIdsAreNeverAnError)
{
    MechProgress p;
    p.add_simple("cable");
    EXPECT_EQ(p.get_entry("boom"), nullptr);
    EXPECT_EQ(p.state_of("boom"), HIDDEN);
    EXPECT_EQ(p.level_of("boom"), 0);
    EXPECT_FALSE(p.is_found("boom"));
    EXPECT_FALSE(p.discover("boom"));
    EXPECT_FALSE(p.unlock("boom"));
    EXPECT_FALSE(p.discover_and_unlock("boom"));
    EXPECT_FALSE(p.upgrade("boom"));
    // Adding null is refused and leaves no empty row behind, as the size of 1 shows.
    EXPECT_EQ(p.add(nullptr), nullptr);
    EXPECT_EQ(p.entries().size(), 1U);
}

TEST(MechProgress, EntryMaximumIsNeverBelowOne)
{
    MechProgress p;
    EXPECT_EQ(p.add_simple("a", 0)->max_level, 1);
    EXPECT_EQ(p.add_simple("b", -5)->max_level, 1);
    EXPECT_EQ(p.add_simple("c")->max_level, 1);
    EXPECT_EQ(p.add_simple("d", 4)->max_level, 4);
    EXPECT_EQ(p.get_entry("c")->hint, "");
    // The Entry constructor itself raises the maximum to 1, so an entry built without add_simple()
    // keeps the rule too.
    EXPECT_EQ(Entry("e", 0).max_level, 1);
}

// A repeated id does not replace the first row. Both stay in entries(), but a lookup by id reaches
// only the second, so the first can be changed only through a pointer to it.
TEST(MechProgress, RepeatedIdAppendsARowAndLookupFindsTheLater)
{
    MechProgress p;
    auto first = p.add_simple("cable", 2);
    auto second = p.add_simple("cable", 5);
    EXPECT_EQ(p.entries().size(), 2U);
    EXPECT_EQ(p.get_entry("cable"), second);
    EXPECT_NE(first, second);
}

TEST_F(MechProgressNine, DiscoverRaisesTheLevelToOneOnlyOnce)
{
    std::vector<std::string> found;
    Connection c = p.discovered.connect([&](std::string id) { found.push_back(id); });
    EXPECT_TRUE(p.discover("ball"));
    EXPECT_EQ(p.state_of("ball"), FOUND);
    EXPECT_EQ(p.level_of("ball"), 1);
    EXPECT_FALSE(p.discover("ball"));
    // One emission for two calls: a refused discover() is silent.
    EXPECT_EQ(found, (std::vector<std::string>{"ball"}));

    // A level already above 1 is kept.
    p.get_entry("jib")->level = 2;
    // Discovery raises the level to at least 1, so an entry at 0 goes to 1 and one at 2 stays at
    // 2.
    EXPECT_TRUE(p.discover("jib"));
    EXPECT_EQ(p.level_of("jib"), 2);
}

// The only way in is from FOUND. A hidden entry and one already unlocked are both refused, and
// neither refusal emits.
TEST_F(MechProgressNine, UnlockNeedsAFoundEntryAndLeavesTheLevel)
{
    std::vector<std::string> opened;
    Connection c = p.unlocked.connect([&](std::string id) { opened.push_back(id); });
    EXPECT_FALSE(p.unlock("net"));
    ASSERT_TRUE(p.discover("net"));
    EXPECT_TRUE(p.unlock("net"));
    EXPECT_EQ(p.state_of("net"), UNLOCKED);
    EXPECT_EQ(p.level_of("net"), 1);
    EXPECT_FALSE(p.unlock("net"));
    EXPECT_EQ(opened, (std::vector<std::string>{"net"}));
}

// A shortcut from HIDDEN straight to UNLOCKED, with the level raised to 1 as in a plain discovery.
TEST_F(MechProgressNine, DiscoverAndUnlockTouchesOnlyHiddenEntries)
{
    EXPECT_TRUE(p.discover_and_unlock("cab"));
    EXPECT_EQ(p.state_of("cab"), UNLOCKED);
    EXPECT_EQ(p.level_of("cab"), 1);

    ASSERT_TRUE(p.discover("lamp"));
    // An entry already found is refused here, not moved on. It has to go through unlock().
    EXPECT_FALSE(p.discover_and_unlock("lamp"));
    EXPECT_EQ(p.state_of("lamp"), FOUND);
    EXPECT_FALSE(p.discover_and_unlock("cab"));
}

// The top is 3 and discovery gives level 1, so exactly two upgrades succeed: 1 to 2, then 2 to 3.
// The third returns false and the level stays.
TEST_F(MechProgressNine, UpgradeRaisesUnlockedEntriesOneLevelUpToTheirTop)
{
    ASSERT_TRUE(p.discover("winch"));
    EXPECT_FALSE(p.upgrade("winch")); // found, not on sale
    EXPECT_EQ(p.level_of("winch"), 1);
    ASSERT_TRUE(p.unlock("winch"));
    EXPECT_TRUE(p.upgrade("winch"));
    EXPECT_EQ(p.level_of("winch"), 2);
    EXPECT_TRUE(p.upgrade("winch"));
    EXPECT_EQ(p.level_of("winch"), 3);
    EXPECT_FALSE(p.upgrade("winch"));
    EXPECT_EQ(p.level_of("winch"), 3);
    EXPECT_FALSE(p.upgrade("pear")); // hidden
}

TEST_F(MechProgressNine, ListingsFollowCatalogueOrderNotOrderOfFinding)
{
    // The finding order is cab, ball, cable, the reverse of the catalogue's, so a list kept in
    // order of finding would fail the checks below.
    ASSERT_TRUE(p.discover_and_unlock("cab"));
    ASSERT_TRUE(p.discover("ball"));
    ASSERT_TRUE(p.discover_and_unlock("cable"));
    p.get_entry("cable")->level = 3; // maxed rows stay on sale
    // Only unlocked entries are on sale. The ball is found but not unlocked, so it is in the
    // collection and not in the shop.
    const auto shop = p.shop_rows();
    ASSERT_EQ(shop.size(), 2U);
    EXPECT_EQ(shop[0]->id, "cable");
    EXPECT_EQ(shop[1]->id, "cab");
    const auto found = p.collection_rows();
    ASSERT_EQ(found.size(), 3U);
    EXPECT_EQ(found[0]->id, "cable");
    EXPECT_EQ(found[1]->id, "ball");
    EXPECT_EQ(found[2]->id, "cab");
    EXPECT_EQ(p.found_count(), 3);
    EXPECT_DOUBLE_EQ(p.collection_fraction(), 3.0 / 9.0);
    EXPECT_TRUE(p.is_found("ball"));

    const MechProgress::Summary s = p.state();
    EXPECT_EQ(s.found, 3);
    EXPECT_EQ(s.total, 9);
    // The summary rounds 3 / 9 to 0.333, while collection_fraction() above gives the full value.
    EXPECT_DOUBLE_EQ(s.collection, 0.333);
    EXPECT_EQ(s.shop_rows, 2);
    EXPECT_EQ(s.level, 1);
    EXPECT_DOUBLE_EQ(s.to_next, 8.0);
}

TEST(MechProgress, EmptyCatalogueHasNoCollectionFraction)
{
    MechProgress p;
    // The share of an empty catalogue would be 0 / 0, which is NaN. It must read 0 instead.
    EXPECT_EQ(p.collection_fraction(), 0.0);
    EXPECT_EQ(p.state().total, 0);
}

// The requirements met here are 8 at level 1, 32 at level 2 and 72 at level 3, that is 8 times the
// level squared. From 50, paying 8 and then 32 leaves 10 at level 3. The signal carries the level
// reached, once per level.
TEST(MechProgress, AddXpGainsLevelsInOrderAndEmitsEach)
{
    MechProgress p;
    std::vector<std::int64_t> levels;
    Connection c = p.levelled.connect([&](std::int64_t n) { levels.push_back(n); });
    EXPECT_EQ(p.xp_to_next(), 8.0);
    EXPECT_EQ(p.add_xp(50.0), 2);
    EXPECT_EQ(p.level, 3);
    EXPECT_DOUBLE_EQ(p.xp, 10.0);
    EXPECT_EQ(levels, (std::vector<std::int64_t>{2, 3}));
    EXPECT_DOUBLE_EQ(p.level_fraction(), 10.0 / 72.0);
    EXPECT_DOUBLE_EQ(p.xp_to_next(), 72.0);
    // 10 + 61.99 = 71.99 stays just short of 72. The last 0.01 reaches it, and reaching the
    // requirement is enough.
    EXPECT_EQ(p.add_xp(61.99), 0);
    EXPECT_EQ(p.add_xp(0.01), 1);
    EXPECT_EQ(p.level, 4);
}

TEST(MechProgress, AddXpOfNothingChangesNothing)
{
    struct Case
    {
        const char* name;
        double amount;
    };
    // Infinity has to be refused along with NaN: once added, either would leave the stored
    // experience not finite for good.
    const Case CASES[] = {{"zero", 0.0},
                          {"negative", -5.0},
                          {"nan", std::numeric_limits<double>::quiet_NaN()},
                          {"infinity", std::numeric_limits<double>::infinity()}};
    for (const Case& c : CASES)
    {
        SCOPED_TRACE(c.name);
        MechProgress p;
        int emits = 0;
        Connection conn = p.levelled.connect([&](std::int64_t) { ++emits; });
        EXPECT_EQ(p.add_xp(c.amount), 0);
        EXPECT_EQ(p.level, 1);
        EXPECT_EQ(p.xp, 0.0);
        EXPECT_EQ(emits, 0);
    }
}

// A requirement of 0 or less is always met, and paying it never uses up the experience, so the
// gain must stop at once. The amount is still stored, and the fraction reads 0 instead of dividing
// by 0.
TEST(MechProgress, AddXpEndsWhenTheRequirementIsNotPositive)
{
    for (double base : {0.0, -8.0})
    {
        SCOPED_TRACE(base);
        MechProgress p;
        p.xp_base = base;
        EXPECT_EQ(p.add_xp(5.0), 0);
        EXPECT_EQ(p.level, 1);
        EXPECT_DOUBLE_EQ(p.xp, 5.0);
        EXPECT_EQ(p.level_fraction(), 0.0);
    }
}

TEST(MechProgress, AddXpGainsAtMostAThousandLevelsPerCall)
{
    MechProgress p;
    // Any level to the power 0 is 1, which keeps the requirement flat.
    p.xp_power = 0.0; // a requirement of 8 at every level
    // 1e300 - 8 is still 1e300 in a double, so paying for levels never lowers the sum. Only the
    // limit per call ends the loop.
    EXPECT_EQ(p.add_xp(1e300), MechProgress::MAX_LEVELS_PER_ADD);
    EXPECT_EQ(p.level, 1 + MechProgress::MAX_LEVELS_PER_ADD);
    EXPECT_TRUE(std::isfinite(p.xp));
    // The experience left over is far above the requirement of 8, yet the fraction is held at 1.
    EXPECT_EQ(p.level_fraction(), 1.0);
}

// At the largest 64-bit level one more would be signed overflow, which is undefined in C++. The
// call must gain nothing, even though the flat requirement of 8 is met many times over.
TEST(MechProgress, AddXpAtASaturatedLevelCannotOverflow)
{
    MechProgress p;
    ASSERT_TRUE(p.apply(data(1e300, 1e300, MechValue::list({}))));
    EXPECT_EQ(p.level, std::numeric_limits<std::int64_t>::max());
    p.xp_power = 0.0;
    EXPECT_EQ(p.add_xp(1e300), 0);
    EXPECT_EQ(p.level, std::numeric_limits<std::int64_t>::max());
    // 1e300 + 1e300 = 2e300 still fits a double, so the sum stays finite.
    EXPECT_TRUE(std::isfinite(p.xp));
}

TEST_F(MechProgressNine, ApplyClampsStatesAndLevelsIntoRange)
{
    struct Case
    {
        const char* name;
        MechValue state;
        MechValue level;
        std::int64_t want_state;
        std::int64_t want_level;
    };
    // Each value is first turned into a whole number, then held to its range: states to 0..2,
    // levels to 0..3, the entry's own top. So 2.7 becomes 2, the text 1e400 takes the top state,
    // and -1e400 takes level 0. Odd values in a row are mended and do not refuse the data.
    const Case CASES[] = {
        {"beyond both tops", 99, 999, UNLOCKED, 3},
        {"below both", -4, -7, HIDDEN, 0},
        {"reals truncate", 1.9, 2.7, FOUND, 2},
        {"numeric texts", "2", "1", UNLOCKED, 1},
        {"other texts read 0", "open", "high", HIDDEN, 0},
        {"truth values", true, true, FOUND, 1},
        {"empty takes the default", MechValue(), MechValue(), HIDDEN, 0},
        {"lists take the default", MechValue::list({1}), MechValue::list({2}), HIDDEN, 0},
        {"huge reals saturate", 1e300, 1e300, UNLOCKED, 3},
        {"nan reads 0", std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::quiet_NaN(),
         HIDDEN, 0},
        {"huge texts saturate", "1e400", "-1e400", UNLOCKED, 0},
    };
    for (const Case& c : CASES)
    {
        SCOPED_TRACE(c.name);
        // Start elsewhere so a default really is written.
        p.get_entry("ball")->state = FOUND;
        p.get_entry("ball")->level = 2;
        ASSERT_TRUE(p.apply(data(1, 0.0, MechValue::list({row("ball", c.state, c.level)}))));
        EXPECT_EQ(p.state_of("ball"), c.want_state);
        EXPECT_EQ(p.level_of("ball"), c.want_level);
    }
}

TEST_F(MechProgressNine, ApplyRefusesMalformedDataAndChangesNothing)
{
    // This valid row stands ahead of the bad ones in the last two cases. A loader that wrote rows
    // while reading them would already have changed cable when it met the fault.
    const MechValue good_row = row("cable", 2, 2);
    struct Case
    {
        const char* name;
        MechValue data;
    };
    // Unlike the fields of a row, a wrong level or xp refuses the whole data. The text "many"
    // reads as 0, which is below the lowest level of 1. The last two cases carry a valid level 5
    // and xp 3, which must not be written either.
    const Case CASES[] = {
        {"not a dictionary", MechValue::list({})},
        {"no level", MechValue::dict({{"xp", 0.0}, {"entries", MechValue::list({good_row})}})},
        {"no xp", MechValue::dict({{"level", 1}, {"entries", MechValue::list({good_row})}})},
        {"no entries", MechValue::dict({{"level", 1}, {"xp", 0.0}})},
        {"entries not a list", data(1, 0.0, MechValue::dict({{"id", "cable"}}))},
        {"level 0", data(0, 0.0, MechValue::list({good_row}))},
        {"level a list", data(MechValue::list({}), 0.0, MechValue::list({good_row}))},
        {"level empty", data(MechValue(), 0.0, MechValue::list({good_row}))},
        {"level other text", data("many", 0.0, MechValue::list({good_row}))},
        {"negative xp", data(1, -0.5, MechValue::list({good_row}))},
        {"infinite xp", data(1, std::numeric_limits<double>::infinity(), MechValue::list({good_row}))},
        {"nan xp", data(1, std::numeric_limits<double>::quiet_NaN(), MechValue::list({good_row}))},
        {"overflowing xp text", data(1, "1e400", MechValue::list({good_row}))},
        {"xp a dictionary", data(1, MechValue::dict({}), MechValue::list({good_row}))},
        {"a row that is a number", data(5, 3.0, MechValue::list({good_row, 7}))},
        {"a row without id", data(5, 3.0, MechValue::list({good_row, MechValue::dict({{"state", 2}})}))},
    };
    for (const Case& c : CASES)
    {
        SCOPED_TRACE(c.name);
        // These differ from the defaults and from the case data, so both a reset and a partial
        // load would show.
        p.level = 4;
        p.xp = 1.5;
        EXPECT_FALSE(p.apply(c.data));
        EXPECT_EQ(p.level, 4);
        EXPECT_EQ(p.xp, 1.5);
        EXPECT_EQ(p.state_of("cable"), HIDDEN);
        EXPECT_EQ(p.level_of("cable"), 0);
    }
}

TEST_F(MechProgressNine, ApplyReadsLevelAndXpByTheNumberRule)
{
    struct Case
    {
        const char* name;
        MechValue level;
        MechValue xp;
        std::int64_t want_level;
        double want_xp;
    };
    // A text that is no number reads 0. That is a valid xp, so "lots" loads, though the same
    // reading refuses a level. The text of twenty nines is beyond the 64-bit range, about 9.22e18,
    // and takes the largest level.
    const Case CASES[] = {
        {"plain", 3, 2.5, 3, 2.5},
        {"real level truncates", 2.9, 0, 2, 0.0},
        {"texts", "7", "1.25", 7, 1.25},
        {"true is 1", true, false, 1, 0.0},
        {"other text xp is 0", 1, "lots", 1, 0.0},
        {"huge level saturates", 1e300, 0.0, std::numeric_limits<std::int64_t>::max(), 0.0},
        {"long text level", "99999999999999999999", 0.0, std::numeric_limits<std::int64_t>::max(), 0.0},
    };
    for (const Case& c : CASES)
    {
        SCOPED_TRACE(c.name);
        // An empty list of entries is valid: level and xp load and the entries stay as they were.
        ASSERT_TRUE(p.apply(data(c.level, c.xp, MechValue::list({}))));
        EXPECT_EQ(p.level, c.want_level);
        EXPECT_EQ(p.xp, c.want_xp);
    }
}

TEST_F(MechProgressNine, ApplySkipsUnknownIdsAndLetsTheLaterRowWin)
{
    // No row names jib, so its state shows whether loading resets entries the data leaves out.
    p.get_entry("jib")->state = FOUND;
    p.get_entry("jib")->level = 1;
    // Cable appears twice, first unlocked at level 1, then found at level 3. The later row wins
    // whole, even though its state is the lower one. Neither the unknown id nor the numeric id 42
    // refuses the data.
    const MechValue d = data(1, 0.0,
                             MechValue::list({row("boom", 2, 2), row("cable", 2, 1), row("cable", 1, 3),
                                              MechValue::dict({{"id", "ball"}}), row(42, 2, 2)}));
    int emits = 0;
    Connection a = p.discovered.connect([&](std::string) { ++emits; });
    Connection b = p.unlocked.connect([&](std::string) { ++emits; });
    ASSERT_TRUE(p.apply(d));
    // Loading is silent: states change without the signals for discovery or unlocking, so
    // listeners must read the catalogue after a load.
    EXPECT_EQ(emits, 0);
    EXPECT_EQ(p.get_entry("boom"), nullptr);
    EXPECT_EQ(p.state_of("cable"), FOUND);
    EXPECT_EQ(p.level_of("cable"), 3);
    // A row with only an id resets to the defaults; entries no row names keep theirs.
    EXPECT_EQ(p.state_of("ball"), HIDDEN);
    EXPECT_EQ(p.level_of("ball"), 0);
    EXPECT_EQ(p.state_of("jib"), FOUND);
    EXPECT_EQ(p.level_of("jib"), 1);
    EXPECT_EQ(p.entries().size(), 9U);
}

// A hidden entry may hold a level above 0. Loading does not force it to 0, and a later discover()
// would keep the 2.
TEST_F(MechProgressNine, ApplyLeavesAHiddenEntryItsLevel)
{
    ASSERT_TRUE(p.apply(data(1, 0.0, MechValue::list({row("lamp", 0, 2)}))));
    EXPECT_EQ(p.state_of("lamp"), HIDDEN);
    EXPECT_EQ(p.level_of("lamp"), 2);
}

TEST_F(MechProgressNine, RoundTripGivesBackEveryStateAndLevelAndIsAFixedPoint)
{
    ASSERT_TRUE(p.discover_and_unlock("cable"));
    ASSERT_TRUE(p.upgrade("cable"));
    ASSERT_TRUE(p.discover("lamp"));
    ASSERT_TRUE(p.discover_and_unlock("cab"));
    p.get_entry("cab")->level = 3;
    // As worked out for add_xp(), 50 ends at level 3 with 10 left.
    p.add_xp(50.0);

    const MechProgress::Dict first = p.to_dict();
    ASSERT_EQ(first.entries.size(), 9U);
    // A saved row holds id, state and level, not the maximum or the hint. The catalogue must
    // therefore be filled with its entries before apply(), which adds none.
    EXPECT_EQ(first.entries[0], (Entry::Dict{"cable", UNLOCKED, 2}));
    EXPECT_EQ(first.entries[1], (Entry::Dict{"ball", HIDDEN, 0}));
    EXPECT_EQ(first.level, 3);
    EXPECT_DOUBLE_EQ(first.xp, 10.0);

    MechProgress fresh;
    for (const std::string& id : NINE)
    {
        fresh.add_simple(id, 3);
    }
    ASSERT_TRUE(fresh.apply(first.to_value()));
    EXPECT_EQ(fresh.to_dict(), first);

    // A second trip through the saved form must change nothing more, so repeated saving and
    // loading cannot drift.
    MechProgress again;
    for (const std::string& id : NINE)
    {
        again.add_simple(id, 3);
    }
    ASSERT_TRUE(again.apply(fresh.to_dict().to_value()));
    EXPECT_EQ(again.to_dict(), fresh.to_dict());
}

TEST_F(MechProgressNine, HeldEntriesOutliveTheCatalogue)
{
    MechProgress::EntryPtr held = p.get_entry("net");
    // The assignment drops the old catalogue and its hold on the entries. Ownership is shared, so
    // the pointer taken before keeps net alive.
    p = MechProgress();
    ASSERT_NE(held, nullptr);
    held->level = 2; // still a live object, just no longer catalogued
    EXPECT_EQ(held->id, "net");
    EXPECT_EQ(p.get_entry("net"), nullptr);
}

// The summary keeps two decimals for xp and to_next and three for the collection: 1.23456 gives
// 1.23, and 2 / 3 gives 0.67 as a requirement but 0.667 as a share. Two entries are found, none
// unlocked, so the shop is empty.
TEST(MechProgress, StateRoundsItsReadOuts)
{
    MechProgress p;
    p.add_simple("a");
    p.add_simple("b");
    p.add_simple("c");
    ASSERT_TRUE(p.discover("a"));
    ASSERT_TRUE(p.discover("b"));
    p.xp = 1.23456;
    p.xp_base = 2.0 / 3.0;
    const MechProgress::Summary s = p.state();
    EXPECT_DOUBLE_EQ(s.xp, 1.23);
    EXPECT_DOUBLE_EQ(s.to_next, 0.67);
    EXPECT_DOUBLE_EQ(s.collection, 0.667);
    EXPECT_EQ(s.shop_rows, 0);
}

} // namespace
} // namespace razebrook

// Site cards, shapes, conditions, sign-off and the daily level.
#include "sim/site.h"
#include "sim/tuning.h"
#include "sim/util.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <utility>

namespace razebrook
{
namespace
{

// Checks that a level number alone decides a site: its card, shape, condition and quota come out
// the same on repeated calls. The tests sweep ranges of levels and compare the results with the
// tables in Site and the formulas in Tuning, so a change to either shows up here. Sign-off, the
// measures behind each condition and the daily level's calendar are covered by small tables of
// cases at their limits. The helper looks a word up in one of those tables.
template <typename Table> bool holds(const Table& table, const std::string& word)
{
    return std::find(table.begin(), table.end(), word) != table.end();
}

TEST(Site, CardsAreStableAndFilledOverFortyLevels)
{
    std::set<std::pair<std::string, std::string>> places;
    for (std::int64_t level = 1; level <= 40; ++level)
    {
        SCOPED_TRACE(level);
        const SiteCard card = Site::describe(level);
        EXPECT_EQ(card, Site::describe(level));
        EXPECT_EQ(card.level, level);
        EXPECT_GT(card.name.size(), 3U);
        EXPECT_GT(card.client.size(), 3U);
        EXPECT_TRUE(holds(Site::BLOCKS, card.block));
        EXPECT_TRUE(holds(Site::CLIENTS, card.client));
        // A leftover placeholder would mean the year was not written into the line.
        EXPECT_EQ(card.line.find("%d"), std::string::npos);
        ASSERT_EQ(card.line.rfind("Built ", 0), 0U);
        // "Built " takes six characters, so the year sits at positions 6 to 9 and the full stop
        // and space at 10. stoi would throw if there were no number there.
        const int year = std::stoi(card.line.substr(6, 4));
        EXPECT_GE(year, 1958);
        EXPECT_LE(year, 1997);
        EXPECT_EQ(card.line.substr(10, 2), ". ");
        const SiteShape shape = Site::shape_for(level);
        EXPECT_EQ(card.quota, Tuning::quota_for(level, shape));
        EXPECT_EQ(card.condition, Site::condition_for(level, shape));
        places.emplace(card.name, card.block);
    }
    EXPECT_GT(places.size(), 20U);
}

TEST(Site, EveryLapUsesEveryRowOnce)
{
    // Streets come in laps of 18 levels, clients in laps of 7.
    for (std::int64_t lap = 0; lap < 3; ++lap)
    {
        std::set<std::string> streets;
        // Lap 0 covers levels 1 to 18, lap 1 levels 19 to 36. Finding 18 different streets in 18
        // levels means that none repeats within a lap.
        for (std::int64_t level = lap * 18 + 1; level <= lap * 18 + 18; ++level)
        {
            const std::string name = Site::describe(level).name;
            for (std::string_view street : Site::STREETS)
            {
                // The rest of the name must be a known kind as well. A match on the start alone
                // could credit a street whose name merely begins another one.
                if (name.rfind(std::string(street) + " ", 0) == 0 &&
                    holds(Site::KINDS, name.substr(street.size() + 1)))
                {
                    streets.insert(std::string(street));
                }
            }
        }
        EXPECT_EQ(streets.size(), 18U) << "lap " << lap;
        std::set<std::string> clients;
        for (std::int64_t level = lap * 7 + 1; level <= lap * 7 + 7; ++level)
        {
            clients.insert(Site::describe(level).client);
        }
        EXPECT_EQ(clients.size(), 7U) << "lap " << lap;
    }
}

TEST(Site, FirstLevelAndBelowUseTheDefaultShape)
{
    for (std::int64_t level : {1, 0, -7})
    {
        EXPECT_EQ(Site::shape_for(level), Tuning::default_shape()) << level;
    }
}

TEST(Site, ShapesComeFromTheTablesAndKeepTheRampOnTheDeck)
{
    int with_well = 0;
    int plain_default_grid = 0;
    for (std::int64_t level = 2; level <= 200; ++level)
    {
        SCOPED_TRACE(level);
        const SiteShape s = Site::shape_for(level);
        EXPECT_EQ(s, Site::shape_for(level));
        EXPECT_TRUE(std::any_of(Site::SHAPE_GRIDS.begin(), Site::SHAPE_GRIDS.end(),
                                [&](const Site::Grid& g) { return g.x == s.grid_x && g.z == s.grid_z; }));
        EXPECT_NE(std::find(Site::SHAPE_BAYS.begin(), Site::SHAPE_BAYS.end(), s.bay), Site::SHAPE_BAYS.end());
        EXPECT_NE(std::find(Site::SHAPE_CEILINGS.begin(), Site::SHAPE_CEILINGS.end(), s.ceiling),
                  Site::SHAPE_CEILINGS.end());
        // The 4 by 3 grid with 8.6 bays keeps its fixed deck of 38 by 33 and does not go through
        // deck_extent, unlike the other shapes.
        if (s.grid_x == 4 && s.grid_z == 3 && s.bay == 8.6)
        {
            ++plain_default_grid;
            EXPECT_EQ(s.deck_w, 38.0);
            EXPECT_EQ(s.deck_d, 33.0);
        }
        else
        {
            EXPECT_EQ(s.deck_w, Tuning::deck_extent(s.grid_x, s.bay));
            EXPECT_EQ(s.deck_d, Tuning::deck_extent(s.grid_z, s.bay));
        }
        // Room is how far the ramp's centre may move from the middle with 1.5 to spare at the
        // deck's edge, and it cannot fall below 0 on a narrow deck. The ramp uses at most 0.6 of
        // it; the tiny allowance absorbs rounding.
        const double room = std::max(0.0, s.deck_w / 2.0 - Tuning::RAMP_W / 2.0 - 1.5);
        EXPECT_LE(std::abs(s.ramp_x), room * 0.6 + 1e-12);
        bool fraction_found = false;
        for (double f : Site::SHAPE_RAMP_FRACTIONS)
        {
            // Exact equality works only while the test multiplies in the same way as the code it
            // checks.
            fraction_found = fraction_found || s.ramp_x == f * room;
        }
        EXPECT_TRUE(fraction_found);
        if (s.light_well != -1)
        {
            ++with_well;
            // The well is an index into the columns, so it has to stay below grid_x * grid_z, and
            // that column must be absent. The value -1 means no well.
            EXPECT_GE(s.light_well, 0);
            EXPECT_LT(s.light_well, s.grid_x * s.grid_z);
            EXPECT_EQ(Tuning::column_kinds(level, s)[static_cast<std::size_t>(s.light_well)],
                      Tuning::COL_NONE);
        }
    }
    // About 38% of sites have a light well.
    EXPECT_GT(with_well, 40);
    EXPECT_LT(with_well, 120);
    EXPECT_GT(plain_default_grid, 0);
}

TEST(Site, ConditionsStartAtLevelSevenAndComeSometimes)
{
    for (std::int64_t level = -3; level < 7; ++level)
    {
        EXPECT_EQ(Site::condition_for(level), std::nullopt) << level;
    }
    std::set<std::string> ids;
    int with = 0;
    for (std::int64_t level = 7; level <= 200; ++level)
    {
        const auto c = Site::condition_for(level);
        if (c)
        {
            ++with;
            ids.insert(c->id);
            // The condition drawn for a level has to match the one built from its id, so that
            // looking it up later gives the same mark and text.
            EXPECT_EQ(*c, Site::condition_of(c->id, level, Site::shape_for(level)));
        }
    }
    EXPECT_EQ(ids, (std::set<std::string>{"piers", "spare", "haul", "steady"}));
    EXPECT_GT(with, 70); // 55% of 194
    EXPECT_LT(with, 140);
}

TEST(Site, ConditionRecordsByIdWithTheirMarksAndTexts)
{
    const SiteShape def = Tuning::default_shape();
    // A deck of 80 by 60 allows a longer escape, enough to push the spare mark up to its limit of
    // 10.
    SiteShape wide;
    wide.grid_x = 5;
    wide.deck_w = 80.0;
    wide.deck_d = 60.0;
    struct Case
    {
        const char* name;
        const char* id;
        std::int64_t level;
        SiteShape shape;
        double mark;
        const char* text;
    };
    const Case CASES[] = {
        {"piers", "piers", 9, def, 0.0, "LEAVE THE MAIN PIERS STANDING"},
        {"steady", "steady", 9, def, 0.0, "LET NOTHING FALL ON ITS OWN"},
        // 13.0 x 0.7 = 9.1 -> 9.0, written whole.
        {"spare whole", "spare", 1, def, 9.0, "OUT WITH 9 SECONDS SPARE"},
        // 12.22 x 0.7 = 8.554 -> 8.5, written with one decimal.
        {"spare with a half", "spare", 2, def, 8.5, "OUT WITH 8.5 SECONDS SPARE"},
        // 7.0 x 0.7 = 4.9 -> 5.0
        {"spare at the floor", "spare", 30, def, 5.0, "OUT WITH 5 SECONDS SPARE"},
        {"spare capped at ten", "spare", 1, wide, 10.0, "OUT WITH 10 SECONDS SPARE"},
        // quota 260 x 2 = 520 -> 500
        {"haul", "haul", 1, def, 500.0, "A HAUL OVER 500"},
        // quota 400 x 2 = 800
        {"haul at the top share", "haul", 20, def, 800.0, "A HAUL OVER 800"},
        {"not a condition", "boom", 9, def, 0.0, ""},
    };
    // Marks are rounded to a tidy step, half seconds for spare and fifties for haul. An unknown id
    // still yields a record with the bonus of 200, but with mark 0 and no text.
    for (const Case& c : CASES)
    {
        SCOPED_TRACE(c.name);
        const SiteCondition cond = Site::condition_of(c.id, c.level, c.shape);
        EXPECT_EQ(cond.id, c.id);
        EXPECT_EQ(cond.bonus, 200);
        EXPECT_DOUBLE_EQ(cond.mark, c.mark);
        EXPECT_EQ(cond.text, c.text);
    }
    // A haul mark past a thousand is written compactly.
    SiteShape big;
    big.grid_x = 8;
    big.grid_z = 6;
    const SiteCondition haul = Site::condition_of("haul", 12, big);
    EXPECT_GE(haul.mark, 1000.0);
    EXPECT_EQ(std::fmod(haul.mark, 50.0), 0.0);
    EXPECT_EQ(haul.text, "A HAUL OVER " + SimUtil::fmt(haul.mark));
    EXPECT_NE(haul.text.find('K'), std::string::npos);
}

TEST(Site, ConditionWithoutAShapeUsesTheLevelsOwn)
{
    for (std::int64_t level = 2; level <= 30; ++level)
    {
        SCOPED_TRACE(level);
        for (const char* id : {"spare", "haul"})
        {
            EXPECT_EQ(Site::condition_of(id, level), Site::condition_of(id, level, Site::shape_for(level)));
        }
        EXPECT_EQ(Site::condition_for(level), Site::condition_for(level, Site::shape_for(level)));
    }
}

TEST(Site, ConditionMetByItsOwnMeasure)
{
    // The cases refer to these conditions and do not copy them, so they must be declared before
    // the table and outlive it.
    const SiteCondition piers = Site::condition_of("piers", 9);
    const SiteCondition spare{"spare", "", 200, 8.5};
    const SiteCondition haul{"haul", "", 200, 500.0};
    const SiteCondition steady = Site::condition_of("steady", 9);
    const SiteCondition other{"boom", "", 200, 0.0};
    struct Case
    {
        const char* name;
        const SiteCondition& cond;
        std::int64_t cores_down;
        double escape_left;
        double haul;
        double strain_lost;
        bool met;
    };
    // Each condition reads one measure and ignores the rest. The other columns are filled to
    // mislead: with a pier down, a haul of 9999 does not help. Spare and haul are met at exactly
    // their mark, so 8.5 passes and 8.49 fails.
    const Case CASES[] = {
        {"piers standing", piers, 0, 0.0, 0.0, 3.0, true},
        {"a pier down", piers, 1, 20.0, 9999.0, 0.0, false},
        {"spare exactly", spare, 3, 8.5, 0.0, 1.0, true},
        {"spare short", spare, 0, 8.49, 0.0, 0.0, false},
        {"haul exactly", haul, 2, 0.0, 500.0, 1.0, true},
        {"haul short", haul, 0, 20.0, 499.0, 0.0, false},
        {"steady", steady, 4, 0.0, 0.0, 0.0, true},
        {"something fell", steady, 0, 20.0, 9999.0, 1.0, false},
        {"no such condition", other, 0, 20.0, 9999.0, 0.0, false},
    };
    for (const Case& c : CASES)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Site::condition_met(c.cond, c.cores_down, c.escape_left, c.haul, c.strain_lost), c.met);
    }
}

TEST(Site, SignedOffNeedsTheEscapeAndTheQuota)
{
    const std::int64_t q = Site::describe(2).quota;
    // Exactly the quota is enough and one less is not, but no haul counts unless the player
    // escaped.
    const auto banked = static_cast<double>(q);
    EXPECT_TRUE(Site::signed_off(2, banked, true));
    EXPECT_FALSE(Site::signed_off(2, banked, false));
    EXPECT_FALSE(Site::signed_off(2, banked - 1.0, true));
    EXPECT_TRUE(Site::signed_off(2, banked + 500.0, true));
    // With a shape given, its quota counts.
    EXPECT_TRUE(Site::signed_off(1, 260.0, true, Tuning::default_shape()));
    EXPECT_FALSE(Site::signed_off(1, 259.0, true, Tuning::default_shape()));
}

TEST(Site, DayTurnsOverAtMidnightUtc)
{
    EXPECT_EQ(Site::day_of(20000LL * 86400), 20000);
    EXPECT_EQ(Site::day_of(20000LL * 86400 - 1), 19999);
    EXPECT_EQ(Site::day_of(0), 0);
    // Times before the epoch are treated as second 0, so they fall on day 0 with a full 86400
    // seconds left.
    EXPECT_EQ(Site::day_of(-5000), 0);
    EXPECT_EQ(Site::seconds_left_in_day(0), 86400);
    EXPECT_EQ(Site::seconds_left_in_day(86399), 1);
    EXPECT_EQ(Site::seconds_left_in_day(-1), 86400);
}

TEST(Site, DailyLevelIsSharedByTheDateAndStaysInRange)
{
    const std::int64_t day = 20000;
    // The first and last second of one day must give the same level, or players would get
    // different sites on the same date.
    EXPECT_EQ(Site::daily_level(Site::day_of(day * 86400)),
              Site::daily_level(Site::day_of(day * 86400 + 86399)));
    std::set<std::int64_t> seen;
    for (std::int64_t d = 0; d < 400; ++d)
    {
        const std::int64_t level = Site::daily_level(d);
        EXPECT_GE(level, 3) << d;
        EXPECT_LE(level, 14) << d;
        seen.insert(level);
    }
    // Levels 3 to 14 are twelve values, and all of them turn up within 400 days.
    EXPECT_EQ(seen.size(), 12U);
    // Guards against a choice that varies over the years but sticks to one level for a whole
    // month.
    for (std::int64_t start : {0, 19990, 20400})
    {
        std::set<std::int64_t> month;
        for (std::int64_t d = start; d < start + 30; ++d)
        {
            month.insert(Site::daily_level(d));
        }
        EXPECT_GT(month.size(), 1U) << start;
    }
}

TEST(Site, HoursLeftCountsAPartMinuteWhole)
{
    const std::int64_t midnight = 20000LL * 86400;
    // Minutes are rounded up, so the text does not reach zero while time remains. One second past
    // midnight leaves 86399 seconds, which still reads 24H 00M. At 86339 there are 61 seconds
    // left, so it reads two minutes. The negative time counts as second 0.
    const std::pair<std::int64_t, const char*> CASES[] = {
        {midnight, "24H 00M"},
        {midnight + 1, "24H 00M"},
        {midnight + 60, "23H 59M"},
        {midnight + 61, "23H 59M"},
        {midnight + 7 * 3600, "17H 00M"},
        {midnight + 7 * 3600 + 30, "17H 00M"},
        {midnight + 86399, "0H 01M"},
        {midnight + 86340, "0H 01M"},
        {midnight + 86339, "0H 02M"},
        {-40, "24H 00M"},
    };
    for (const auto& [t, text] : CASES)
    {
        SCOPED_TRACE(t);
        EXPECT_EQ(Site::hours_left_text(t), text);
    }
}

} // namespace
} // namespace razebrook

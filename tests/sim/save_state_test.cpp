// The career's rules: sign-off and districts, finds and feats from events, prices and buying, challenge
// tallies, bookkeeping, the daily best and erasing.
#include "sim/challenges.h"
#include "sim/save_state.h"
#include "sim/tuning.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace razebrook
{
namespace
{

// Each test plays out a small career on a SaveState of its own, so no test depends on another. The
// helpers below build the ScoreRecords a finished job would hand in. These go through sign_off or
// tally_challenges, and the tests then read back purse, stars, ledger and catalogue. Refusals are
// mostly checked in two ways: the call returns false, and the state or purse still equals a copy
// taken before it. Parts rise by two separate routes, buying with salvage and earning through
// events or challenges, and many tests exist to keep the two apart.
ScoreRecord signed_off(std::int64_t stars, std::int64_t pay = 600, std::int64_t salvage = 90)
{
    ScoreRecord s;
    s.verdict = "DOWN";
    s.signed_off = true;
    s.stars = stars;
    s.pay = pay;
    s.salvage = salvage;
    return s;
}

// Fills just the two figures that the pillars and chain challenges read. The record is not signed
// off and carries no stars, so a tally with it changes nothing through those fields.
ScoreRecord pillars_and_cascade(std::int64_t pillars, std::int64_t cascade)
{
    ScoreRecord s;
    s.pillars = pillars;
    s.cascade = cascade;
    return s;
}

// Reads the rung straight from the catalogue, so it also works for a part that is still hidden.
std::int64_t level_of(const SaveState& s, const char* id) { return s.progress->level_of(id); }

// Keeps the order of the rows, since the tests compare the result with an ordered list and so pin
// the order in which challenges are announced.
std::vector<std::string> ids_of(const std::vector<SaveState::Row>& rows)
{
    std::vector<std::string> ids;
    for (const SaveState::Row& row : rows)
    {
        ids.push_back(row.id);
    }
    return ids;
}

// [SECTION] A new career
TEST(SaveState, NewCareerStartsOnJobOneWithNothingOnSale)
{
    const SaveState s;
    EXPECT_EQ(s.job, 1);
    EXPECT_EQ(s.salvage, 0);
    EXPECT_EQ(s.best_site, 1);
    EXPECT_EQ(s.best_rubble, 0);
    EXPECT_TRUE(s.haptics);
    EXPECT_GT(s.volume, 0.0);
    EXPECT_FALSE(s.intro_seen);
    EXPECT_TRUE(s.progress->shop_rows().empty());
    ASSERT_EQ(s.progress->entries().size(), 9u);
    // The catalogue has to follow the order of PART_IDS, because the loop matches the two by
    // index. Each hint must be the one from the HINTS table and must not be empty.
    for (std::size_t i = 0; i < Tuning::PART_IDS.size(); ++i)
    {
        const MechProgress::EntryPtr& entry = s.progress->entries()[i];
        SCOPED_TRACE(entry->id);
        EXPECT_EQ(entry->id, Tuning::PART_IDS[i]);
        EXPECT_EQ(entry->state, MechProgress::STATE_HIDDEN);
        EXPECT_EQ(entry->level, 0);
        EXPECT_EQ(entry->max_level, Tuning::part_max_level(entry->id));
        EXPECT_EQ(entry->hint, SaveState::text_of(SaveState::HINTS, entry->id));
        EXPECT_FALSE(entry->hint.empty());
    }
    // The loadout lists hidden parts too, at rung 0, so a reader can look up any of the nine ids
    // without first asking whether the part was found.
    const SaveState::Loadout owned = s.loadout();
    ASSERT_EQ(owned.size(), 9u);
    for (std::string_view id : Tuning::PART_IDS)
    {
        EXPECT_EQ(owned.at(std::string(id)), 0);
    }
}

// SaveState holds its catalogue through a shared pointer, so a memberwise copy would share it and
// a purchase in one career would show up in the other. Copying and assigning must both clone it,
// while equality compares the contents: a equals b although the pointers differ.
TEST(SaveState, CopiesHaveACatalogueOfTheirOwn)
{
    SaveState a;
    a.salvage = 500;
    a.discover_upgrade("cable");
    SaveState b = a;
    EXPECT_EQ(a, b);
    EXPECT_NE(a.progress, b.progress);
    // Buying in b must leave a at rung 0. That is also what makes the before copies in the other
    // tests trustworthy, since a shared catalogue would change along with the state under test.
    ASSERT_TRUE(b.buy_upgrade("cable"));
    EXPECT_EQ(level_of(a, "cable"), 0);
    EXPECT_EQ(level_of(b, "cable"), 1);
    EXPECT_FALSE(a == b);
    a = b;
    EXPECT_EQ(a, b);
    EXPECT_NE(a.progress, b.progress);
}

// [SECTION] Sign-off and districts
TEST(SaveState, SignOffBanksTheJobAndMovesTheCareerOn)
{
    SaveState s;
    ASSERT_TRUE(s.sign_off(1, signed_off(3, 600, 90)));
    ASSERT_TRUE(s.sign_off(2, signed_off(1, 300, 40)));
    // The record's signed_off flag stays false, so sign_off must refuse it and leave stars, purse,
    // ledger and current job as they were.
    ScoreRecord buried;
    buried.verdict = "BURIED";
    const SaveState before = s;
    EXPECT_FALSE(s.sign_off(3, buried));
    EXPECT_EQ(s, before);
    // Two signed jobs bank 90 + 40 = 130 salvage and one ledger row each. The pay of 600 and 300
    // sets best_rubble to the larger, not to the sum.
    EXPECT_EQ(s.job, 3);
    EXPECT_EQ(s.sites_cleared, 2);
    EXPECT_EQ(s.salvage, 130);
    ASSERT_EQ(s.ledger.size(), 2u);
    EXPECT_EQ(s.ledger[0], (SaveState::LedgerRow{1, 600}));
    EXPECT_EQ(s.ledger[1], (SaveState::LedgerRow{2, 300}));
    EXPECT_EQ(s.best_rubble, 600);
    EXPECT_EQ(s.best_site, 2);

    // Replaying job 1 with fewer stars succeeds but keeps the better result of 3. The career goes
    // back to job 3 because jobs 1 and 2 already have stars.
    ASSERT_TRUE(s.sign_off(1, signed_off(2)));
    EXPECT_EQ(s.stars_on(1), 3);
    EXPECT_EQ(s.job, 3);
}

TEST(SaveState, SignOffRefusesAJobBelowOneAndCapsAWildJob)
{
    SaveState s;
    const SaveState before = s;
    EXPECT_FALSE(s.sign_off(0, signed_off(3)));
    EXPECT_FALSE(s.sign_off(-5, signed_off(3)));
    EXPECT_EQ(s, before);

    // The job number is cut to JOB_MAX before it sizes job_stars. Without the cap this one call
    // would ask for a list of a million million entries.
    ASSERT_TRUE(s.sign_off(1'000'000'000'000, signed_off(3)));
    EXPECT_EQ(s.job_stars.size(), static_cast<std::size_t>(SaveState::JOB_MAX));
    EXPECT_EQ(s.stars_on(SaveState::JOB_MAX), 3);
    EXPECT_EQ(s.best_site, SaveState::JOB_MAX);
    // Whatever job follows the capped one, the career must stand on one that is open, or the
    // player could not go on.
    EXPECT_TRUE(s.job_open(s.job));

    // The three stars just banked do not open the districts, so the same wild number is refused
    // here. Once they are open, it is capped instead.
    EXPECT_FALSE(s.pick_job(1'000'000'000'000));

    // With every district open a wild pick lands on the last job the career can reach.
    SaveState open;
    // Twenty jobs at three stars give 60, enough to open every district.
    open.job_stars.assign(20, 3);
    ASSERT_TRUE(open.pick_job(1'000'000'000'000));
    EXPECT_EQ(open.job, SaveState::JOB_MAX);
}

// A district holds seven jobs, so job 8 is the first of district 1. With no stars it is closed:
// job_for_district gives -1, and pick_job refuses and leaves the current job alone. Six stars open
// district 1 but not district 2.
TEST(SaveState, DistrictsOpenByStars)
{
    SaveState s;
    EXPECT_TRUE(s.district_open(0));
    EXPECT_FALSE(s.district_open(1));
    EXPECT_EQ(s.job_for_district(1), -1);
    EXPECT_FALSE(s.pick_job(8));
    EXPECT_EQ(s.job, 1);

    ASSERT_TRUE(s.sign_off(1, signed_off(3)));
    ASSERT_TRUE(s.sign_off(2, signed_off(3)));
    EXPECT_EQ(s.total_stars(), 6);
    EXPECT_TRUE(s.district_open(1));
    EXPECT_FALSE(s.district_open(2));
    EXPECT_EQ(s.job_for_district(1), 8);
    ASSERT_TRUE(s.pick_job(8));
    EXPECT_EQ(s.job, 8);
    // Jobs 1 and 2 already have three stars, so the district offers job 3, the first that can
    // still gain some.
    EXPECT_EQ(s.job_for_district(0), 3);
    for (std::int64_t n = 3; n <= 7; ++n)
    {
        ASSERT_TRUE(s.sign_off(n, signed_off(1)));
    }
    EXPECT_EQ(s.job, 8);
    // Two jobs at three stars and five at one make 3 + 3 + 5 = 11. District 1 still has none,
    // since standing on job 8 earns nothing.
    EXPECT_EQ(s.district_stars(0), 11);
    EXPECT_EQ(s.district_stars(1), 0);
}

TEST(SaveState, DistrictQueriesOutsideTheMapAreClosedAndEmpty)
{
    SaveState s;
    // Districts run from 0 to 4. The values just outside and the two extremes of the type must be
    // turned away before any arithmetic turns a district into a job number, where the extremes
    // would overflow.
    for (std::int64_t d : {std::int64_t{-1}, std::int64_t{5}, std::numeric_limits<std::int64_t>::max(),
                           std::numeric_limits<std::int64_t>::min()})
    {
        SCOPED_TRACE(d);
        EXPECT_FALSE(s.district_open(d));
        EXPECT_EQ(s.district_stars(d), 0);
        EXPECT_EQ(s.job_for_district(d), -1);
    }
    EXPECT_FALSE(s.job_open(0));
    EXPECT_FALSE(s.job_open(std::numeric_limits<std::int64_t>::min()));
    EXPECT_EQ(s.stars_on(0), 0);
    EXPECT_EQ(s.stars_on(-3), 0);
    EXPECT_FALSE(s.pick_job(std::numeric_limits<std::int64_t>::max()));
}

TEST(SaveState, SeventhJobOfEachDistrictIsItsLastWhenAllHaveThreeStars)
{
    SaveState s;
    for (std::int64_t n = 1; n <= 7; ++n)
    {
        ASSERT_TRUE(s.sign_off(n, signed_off(3)));
    }
    // With nothing left to improve, the district still offers a real job, its seventh, and not -1.
    // The career itself has moved on to job 8.
    EXPECT_EQ(s.job_for_district(0), 7);
    EXPECT_EQ(s.job, 8);
}

// The walk starts at the job after at_job and passes jobs that have a star, up to the first open
// job without one. If that walk meets a closed district, it falls back to the first open job with
// fewer than three stars. In the closed district case only 2 stars are held, so job 8 is shut and
// job 1, at one star, is the answer.
TEST(SaveState, NextJobAfterWalksPastStarredJobsAndFallsBackToTheFirstOpenJobShortOfThreeStars)
{
    struct Case
    {
        const char* name;
        std::vector<std::int64_t> stars;
        std::int64_t at_job;
        std::int64_t expected;
    };
    const Case cases[] = {
        {"new career", {}, 1, 2},
        {"past starred jobs", {1, 0, 2, 1}, 1, 2},
        {"skips to the first unstarred", {3, 1, 1, 1}, 1, 5},
        {"closed district: first open job short of three", {1, 0, 0, 0, 0, 0, 1}, 7, 1},
        {"the last campaign job goes on to the endless contracts", std::vector<std::int64_t>(35, 3), 35, 36},
        {"an endless contract goes on", std::vector<std::int64_t>(40, 3), 40, 41},
        {"jobs numbered from 0 start at 1", {}, 0, 1},
        {"a job past the cap stays on the cap", std::vector<std::int64_t>(35, 3), 1'000'000, 100'000},
        {"a job below 0 still ends on a real job", {3, 3, 3, 3, 3, 3, 3}, -10, 8},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        SaveState s;
        // The stars are set directly, so a case can hold a pattern that signing jobs off in order
        // would not produce.
        s.job_stars = c.stars;
        EXPECT_EQ(s.next_job_after(c.at_job), c.expected);
    }
}

// [SECTION] Finds, feats and toasts
TEST(SaveState, DiscoverPutsAPartOnSaleOnceAtRungZeroAndTheJibAtRungOne)
{
    for (std::string_view id : Tuning::PART_IDS)
    {
        SCOPED_TRACE(id);
        SaveState s;
        s.salvage = 77;
        ASSERT_TRUE(s.discover_upgrade(id));
        EXPECT_EQ(s.progress->level_of(std::string(id)), id == "jib" ? 1 : 0);
        EXPECT_EQ(s.progress->state_of(std::string(id)), MechProgress::STATE_UNLOCKED);
        EXPECT_EQ(s.salvage, 77);
        ASSERT_EQ(s.progress->shop_rows().size(), 1u);
        EXPECT_EQ(s.progress->shop_rows()[0]->id, id);
        EXPECT_GT(s.upgrade_price(id), 0);
        const SaveState before = s;
        EXPECT_FALSE(s.discover_upgrade(id));
        EXPECT_EQ(s, before);
    }
    SaveState s;
    EXPECT_FALSE(s.discover_upgrade("boom"));
    EXPECT_FALSE(s.discover_upgrade(""));
}

TEST(SaveState, CablePricesFollowTheLadderUntilItsEarnedTop)
{
    SaveState s;
    s.salvage = 1000;
    // The top cannot be earned while the part is hidden, even with a full purse.
    EXPECT_FALSE(s.earn_top_rung("cable"));
    ASSERT_TRUE(s.discover_upgrade("cable"));
    EXPECT_EQ(s.upgrade_price("cable"), 144);
    ASSERT_TRUE(s.buy_upgrade("cable"));
    EXPECT_EQ(s.upgrade_price("cable"), 154);
    ASSERT_TRUE(s.buy_upgrade("cable"));
    // A price of -1 means that nothing is for sale. At rung 2 the next rung exists but has to be
    // earned, so buying fails with 702 left in the purse. After the feat, at rung 3, the price is
    // -1 again, this time because the ladder has ended; next_rung_is_earned tells the two apart.
    EXPECT_EQ(s.upgrade_price("cable"), -1);
    EXPECT_TRUE(s.next_rung_is_earned("cable"));
    EXPECT_FALSE(s.can_afford_upgrade("cable"));
    EXPECT_FALSE(s.buy_upgrade("cable"));
    EXPECT_EQ(s.salvage, 1000 - 144 - 154);
    ASSERT_TRUE(s.earn_top_rung("cable"));
    EXPECT_EQ(level_of(s, "cable"), 3);
    EXPECT_FALSE(s.earn_top_rung("cable"));
    EXPECT_FALSE(s.next_rung_is_earned("cable"));
    EXPECT_EQ(s.upgrade_price("cable"), -1);
}

// A found part without a feat or challenge refuses earn_top_rung, and so does an id that is not in
// the catalogue. Neither may throw, since the ids can come from outside.
TEST(SaveState, PartsWithoutAnEarnedTopCannotEarnIt)
{
    SaveState s;
    for (const char* id : {"pear", "jib", "cab"})
    {
        SCOPED_TRACE(id);
        ASSERT_TRUE(s.discover_upgrade(id));
        EXPECT_FALSE(s.earn_top_rung(id));
    }
    EXPECT_FALSE(s.earn_top_rung("boom"));
    EXPECT_EQ(s.upgrade_price("boom"), -1);
    EXPECT_FALSE(s.next_rung_is_earned("boom"));
}

TEST(SaveState, ClaimingEventsFindsPartsAndEarnsTops)
{
    SaveState s;
    // An ordinary find puts the part on sale but returns no row. Rows are for things that were
    // earned, which is why the jib gets one below and the cable does not.
    EXPECT_TRUE(s.claim_events({"job_2"}).empty());
    EXPECT_EQ(s.progress->state_of("cable"), MechProgress::STATE_UNLOCKED);
    EXPECT_EQ(level_of(s, "cable"), 0);

    const std::vector<SaveState::Row> jib = s.claim_events({"rail_stars"});
    ASSERT_EQ(jib.size(), 1u);
    EXPECT_EQ(jib[0], (SaveState::Row{"jib", SaveState::found_toast("jib")}));
    EXPECT_EQ(level_of(s, "jib"), 1);
    EXPECT_TRUE(s.claim_events({"job_2"}).empty());

    // The feat lifts the cable from rung 0 straight to its top at 3, without the two rungs in
    // between being bought.
    const std::vector<SaveState::Row> top = s.claim_events({"back_first"});
    ASSERT_EQ(top.size(), 1u);
    EXPECT_EQ(top[0], (SaveState::Row{"cable", "EARNED: THE TOP OF LONGER CABLE"}));
    EXPECT_EQ(level_of(s, "cable"), 3);

    // A feat for a part that is still hidden gives nothing and does not find the part. An unknown
    // event is skipped, so neither leaves a trace.
    SaveState fresh;
    const SaveState before = fresh;
    EXPECT_TRUE(fresh.claim_events({"back_first", "no_such_event"}).empty());
    EXPECT_EQ(fresh, before);
}

// One event can do two things. The net is found silently at rung 0, while the ball, found
// beforehand, goes to rung 3 and gives the only row.
TEST(SaveState, OnePancakeFindsTheNetAndEarnsTheBallsTop)
{
    SaveState s;
    ASSERT_TRUE(s.discover_upgrade("ball"));
    const std::vector<SaveState::Row> rows = s.claim_events({"pancake"});
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0], (SaveState::Row{"ball", "EARNED: THE TOP OF HEAVIER BALL"}));
    EXPECT_EQ(s.progress->state_of("net"), MechProgress::STATE_UNLOCKED);
    EXPECT_EQ(level_of(s, "net"), 0);
    EXPECT_EQ(level_of(s, "ball"), 3);
}

// A condition's gift is looked up with gift_for and then handed to discover_upgrade. Passing the
// condition's id to claim_events yields no row, so it must not be reported there in the hope of a
// toast.
TEST(SaveState, ConditionGiftsArriveAtRungZero)
{
    std::vector<std::string> gifted;
    for (const IdToPart& gift : Tuning::GIFT_FOR_CONDITION)
    {
        SCOPED_TRACE(gift.id);
        SaveState s;
        const std::string part = SaveState::gift_for(gift.id);
        EXPECT_EQ(part, gift.part);
        gifted.push_back(part);
        ASSERT_TRUE(s.discover_upgrade(part));
        EXPECT_EQ(level_of(s, part.c_str()), 0);
        EXPECT_TRUE(s.claim_events({std::string(gift.id)}).empty());
        const nlohmann::json before = s.to_dict();
        EXPECT_FALSE(s.discover_upgrade(part));
        EXPECT_EQ(s.to_dict(), before);
    }
    // unique only drops neighbours that are equal, so the list is sorted first. If it returns the
    // end, no two conditions give the same part.
    std::sort(gifted.begin(), gifted.end());
    EXPECT_EQ(std::unique(gifted.begin(), gifted.end()), gifted.end());
    EXPECT_EQ(SaveState::gift_for("job_2"), "");
    EXPECT_EQ(SaveState::gift_for(""), "");
}

TEST(SaveState, ToastTexts)
{
    for (std::string_view id : Tuning::PART_IDS)
    {
        SCOPED_TRACE(id);
        const std::string toast = SaveState::found_toast(id);
        std::string name(SaveState::text_of(SaveState::NAMES, id));
        for (char& c : name)
        {
            // toupper takes an int that must fit an unsigned char, so a plain char with a negative
            // value would be undefined behaviour without the inner cast.
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
        EXPECT_NE(toast.find(SaveState::text_of(SaveState::HINTS, id)), std::string::npos);
        EXPECT_NE(toast.find(name), std::string::npos);
        EXPECT_TRUE(toast.starts_with(id == "jib" ? "EARNED: " : "ON THE SHELF: "));
    }
    // The hints are picked by index here, so reordering the HINTS table breaks these lines even
    // when the lookup by id still works.
    EXPECT_EQ(SaveState::found_toast("jib"),
              "EARNED: A LUFFING JIB\n" + std::string(SaveState::HINTS[5].text));
    EXPECT_EQ(SaveState::found_toast("cab"),
              "ON THE SHELF: A BRACED CAB\n" + std::string(SaveState::HINTS[8].text));
    EXPECT_EQ(SaveState::found_toast("boom"), "");

    struct Case
    {
        const char* id;
        const char* toast;
    };
    const Case earned[] = {
        {"cable", "EARNED: THE TOP OF LONGER CABLE"},
        {"ball", "EARNED: THE TOP OF HEAVIER BALL"},
        {"counterweight", "EARNED: THE TOP OF COUNTERWEIGHT"},
        {"winch", "EARNED: THE TOP OF WINCH MOTOR"},
        {"lamp", "EARNED: THE TOP OF SURVEY LAMP"},
        {"net", "EARNED: THE TOP OF SALVAGE NET"},
        {"pear", ""},
        {"jib", ""},
        {"cab", ""},
        {"boom", ""},
    };
    // The empty string marks a part with no earned top and also an unknown id, so a caller can
    // test for empty before showing anything.
    for (const Case& c : earned)
    {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(SaveState::earned_toast(c.id), c.toast);
    }
}

TEST(SaveState, TextTablesCoverTheirParts)
{
    for (std::string_view id : Tuning::PART_IDS)
    {
        SCOPED_TRACE(id);
        EXPECT_FALSE(SaveState::text_of(SaveState::NAMES, id).empty());
        EXPECT_FALSE(SaveState::text_of(SaveState::ROUTES, id).empty());
        EXPECT_FALSE(SaveState::text_of(SaveState::HINTS, id).empty());
    }
    for (const PartRung& feat : Tuning::FEAT_RUNG)
    {
        EXPECT_FALSE(SaveState::text_of(SaveState::FEATS, feat.part).empty()) << feat.part;
    }
    EXPECT_TRUE(SaveState::text_of(SaveState::FEATS, "pear").empty());
}

// [SECTION] Prices and buying
TEST(SaveState, ChallengePartsBoughtToRungOneHaveNoPriceForTheirTop)
{
    for (const char* id : {"counterweight", "winch", "lamp", "net"})
    {
        SCOPED_TRACE(id);
        SaveState s;
        // The largest possible purse rules out lack of money: the refusals below can come only
        // from the rung having to be earned.
        s.salvage = std::numeric_limits<std::int64_t>::max();
        ASSERT_TRUE(s.discover_upgrade(id));
        ASSERT_TRUE(s.buy_upgrade(id));
        EXPECT_EQ(level_of(s, id), 1);
        EXPECT_EQ(s.upgrade_price(id), -1);
        EXPECT_FALSE(s.can_afford_upgrade(id));
        EXPECT_FALSE(s.buy_upgrade(id));
        EXPECT_EQ(level_of(s, id), 1);
    }
}

TEST(SaveState, PurchaseAtTheAskingPriceEmptiesThePurseAndSurvivesSaving)
{
    SaveState s;
    ASSERT_TRUE(s.discover_upgrade("cab"));
    // The purse holds exactly the asking price of 144, so this checks that the comparison lets
    // equal amounts through and leaves 0.
    s.salvage = 144;
    EXPECT_TRUE(s.has_affordable_upgrade());
    ASSERT_TRUE(s.buy_upgrade("cab"));
    EXPECT_EQ(s.salvage, 0);
    EXPECT_FALSE(s.has_affordable_upgrade());
    EXPECT_FALSE(s.buy_upgrade("cab"));
    EXPECT_EQ(level_of(s, "cab"), 1);
    // Both sides of the purchase have to survive a save, the emptied purse and the new rung;
    // losing one of them would refund the part or take it away.
    const SaveState back = SaveState::from_dict(s.to_dict()).state;
    EXPECT_EQ(back.salvage, 0);
    EXPECT_EQ(level_of(back, "cab"), 1);
}

TEST(SaveState, PurchasesOfTheCableStopBelowItsEarnedTop)
{
    SaveState s;
    s.salvage = 100'000;
    ASSERT_TRUE(s.discover_upgrade("cable"));
    int bought = 0;
    // Five tries with plenty of money give just two purchases, rungs 1 and 2. The refused tries
    // must not charge anything.
    for (int i = 0; i < 5; ++i)
    {
        bought += s.buy_upgrade("cable") ? 1 : 0;
    }
    EXPECT_EQ(bought, 2);
    EXPECT_EQ(level_of(s, "cable"), 2);
    ASSERT_TRUE(s.earn_top_rung("cable"));
    EXPECT_EQ(s.upgrade_price("cable"), -1);
    EXPECT_FALSE(s.can_afford_upgrade("cable"));
    const std::int64_t purse = s.salvage;
    EXPECT_FALSE(s.buy_upgrade("cable"));
    EXPECT_EQ(s.salvage, purse);
}

TEST(SaveState, HiddenPartsArePricedButNeverBoughtOrCounted)
{
    SaveState s;
    s.salvage = 1000;
    // upgrade_price and can_afford_upgrade look at rung and purse and ignore whether the part was
    // found. has_affordable_upgrade and buy_upgrade do check that, so a caller must not take
    // can_afford_upgrade alone as leave to buy.
    EXPECT_EQ(s.upgrade_price("ball"), 144);
    EXPECT_TRUE(s.can_afford_upgrade("ball"));
    EXPECT_FALSE(s.has_affordable_upgrade());
    EXPECT_FALSE(s.buy_upgrade("ball"));
    EXPECT_EQ(s.salvage, 1000);
}

TEST(SaveState, WalkingTheWholeCatalogueEarnsSevenRungsAndBuysThirteen)
{
    SaveState s;
    s.salvage = 1'000'000;
    constexpr std::int64_t JOB_SALVAGE = 90;
    int earned = 0;
    int bought = 0;
    // Compares the loadout before and after a change, so rungs are counted however they were
    // granted. Purchases are made outside it and counted in bought.
    const auto count_earned = [&](auto&& change)
    {
        const SaveState::Loadout before = s.loadout();
        change();
        for (const auto& [id, level] : s.loadout())
        {
            earned += level - before.at(id);
        }
    };
    // Every find, the jib's earned first rung among them.
    count_earned(
        [&]
        {
            s.claim_events({"job_2", "one_strike", "tracks_lift", "buried", "rail_stars", "within_count",
                            "over_mark", "clean_lot"});
            // The net is found directly because its event, pancake, would also earn the ball's
            // top. Here that would come before the ball's lower rungs were bought and would upset
            // the counts.
            s.discover_upgrade("net");
        });
    // Buying has to come before the feats and challenges. An earned top skips the rungs below it,
    // so the cable would jump from 0 to 3 and leave nothing to buy.
    for (std::string_view id : Tuning::PART_IDS)
    {
        while (s.upgrade_price(id) >= 0)
        {
            const std::int64_t price = s.upgrade_price(id);
            // Prices are held against what a job brings in: no rung costs more than four jobs'
            // salvage, 360, and a first rung costs less than two, 180.
            EXPECT_LE(price, 4 * JOB_SALVAGE) << id;
            if (s.progress->level_of(std::string(id)) == 0)
            {
                EXPECT_LT(price, 2 * JOB_SALVAGE) << id;
            }
            ASSERT_TRUE(s.buy_upgrade(id)) << id;
            ++bought;
        }
    }
    count_earned([&] { s.claim_events({"back_first", "pancake"}); });
    count_earned(
        [&]
        {
            ScoreRecord s_all = pillars_and_cascade(25, 5);
            s.job_stars = {3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3};
            s.tally_challenges(s_all);
        });
    // The seven are the jib's first rung, the tops of cable and ball, and the four challenge
    // parts. With 13 bought that makes the 20 rungs of the whole catalogue.
    EXPECT_EQ(earned, 7);
    EXPECT_EQ(bought, 13);
    int rungs = 0;
    for (std::string_view id : Tuning::PART_IDS)
    {
        EXPECT_EQ(s.progress->level_of(std::string(id)), Tuning::part_max_level(id)) << id;
        rungs += static_cast<int>(Tuning::part_max_level(id));
    }
    EXPECT_EQ(rungs, 20);
}

// [SECTION] Challenges
TEST(SaveState, ChallengeTalliesCountUpToTheirGoalsAndPayOnce)
{
    SaveState s;
    // Pillars add up over jobs, 10 + 10 = 20, while the chain keeps its best single job, so 3 then
    // 2 stays 3. A tally writes an entry for each of the four challenges, including those without
    // progress.
    EXPECT_TRUE(s.tally_challenges(pillars_and_cascade(10, 3)).empty());
    EXPECT_TRUE(s.tally_challenges(pillars_and_cascade(10, 2)).empty());
    EXPECT_EQ(s.challenge_count("pillars"), 20);
    EXPECT_EQ(s.challenge_count("chain"), 3);
    EXPECT_EQ(s.challenge_counts.size(), 4u);

    const std::vector<SaveState::Row> rows = s.tally_challenges(pillars_and_cascade(10, 5));
    EXPECT_EQ(ids_of(rows), (std::vector<std::string>{"pillars", "chain"}));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].text, "CHALLENGE COMPLETE: BREAK 25 PILLARS");
    EXPECT_EQ(rows[1].text, "CHALLENGE COMPLETE: ONE BREAK DROPS A CHAIN OF 5 PARTS ABOVE IT");
    // The sum would be 30 but the count stops at the goal of 25. Both parts were still hidden, and
    // completing the challenge finds them and sets them to rung 2 in one step. The next tally pays
    // nothing.
    EXPECT_EQ(s.challenge_count("pillars"), 25);
    EXPECT_TRUE(s.challenge_done("pillars"));
    EXPECT_TRUE(s.challenge_done("chain"));
    EXPECT_EQ(level_of(s, "counterweight"), 2);
    EXPECT_EQ(level_of(s, "net"), 2);
    EXPECT_EQ(s.progress->state_of("net"), MechProgress::STATE_UNLOCKED);
    EXPECT_TRUE(s.tally_challenges(pillars_and_cascade(10, 5)).empty());
    EXPECT_EQ(s.challenge_count("pillars"), 25);
}

TEST(SaveState, StarChallengesCountTheCareersStars)
{
    SaveState s;
    for (std::int64_t n = 1; n <= 5; ++n)
    {
        ASSERT_TRUE(s.sign_off(n, signed_off(3)));
    }
    EXPECT_EQ(ids_of(s.tally_challenges(ScoreRecord{})), (std::vector<std::string>{"stars"}));
    EXPECT_EQ(level_of(s, "winch"), 2);

    SaveState t;
    // These add up to 18 stars, more than the 15 that completed the stars challenge above, yet
    // that challenge does not appear. It therefore cannot be tallying the plain total. Hardest
    // reaches 2 through jobs 7 and 14, the last jobs of two districts.
    t.job_stars = {1, 1, 1, 1, 1, 1, 3, 1, 1, 1, 1, 1, 1, 3};
    EXPECT_EQ(ids_of(t.tally_challenges(ScoreRecord{})), (std::vector<std::string>{"hardest"}));
    EXPECT_EQ(t.challenge_count("hardest"), 2);
    EXPECT_EQ(level_of(t, "lamp"), 2);
}

TEST(SaveState, ChallengeCountsNeverGoDownAndUnknownIdsNeedOne)
{
    SaveState s;
    // Counts are set by hand as a save might hold them. A weaker job leaves the chain at 4, and a
    // negative count is lifted to 0.
    s.challenge_counts["chain"] = 4;
    s.challenge_counts["pillars"] = -3;
    s.tally_challenges(pillars_and_cascade(0, 1));
    EXPECT_EQ(s.challenge_count("chain"), 4);
    EXPECT_EQ(s.challenge_count("pillars"), 0);
    EXPECT_EQ(s.challenge_count("nothing"), 0);
    EXPECT_FALSE(s.challenge_done("nothing"));
    // An id with no challenge has a goal of 1, so a missing count is not taken as done.
    s.challenge_counts["nothing"] = 1;
    EXPECT_TRUE(s.challenge_done("nothing"));
    s.tally_challenges(pillars_and_cascade(std::numeric_limits<std::int64_t>::max(), 0));
    EXPECT_EQ(s.challenge_count("pillars"), 25);
}

// [SECTION] Bookkeeping and the daily best
TEST(SaveState, RecordKeepsBestsAndTheBookCapped)
{
    SaveState s;
    s.record(900, 3, true);
    s.record(900, 3, true);
    EXPECT_EQ(s.sites_cleared, 2);
    // Without the third argument the job counts as not cleared: the bests may rise, but no ledger
    // row is added and sites_cleared stays at 2.
    s.record(99999, 9);
    EXPECT_EQ(s.best_rubble, 99999);
    EXPECT_EQ(s.best_site, 9);
    EXPECT_EQ(s.ledger.size(), 2u);
    EXPECT_EQ(s.sites_cleared, 2);
    s.record(120, 1);
    EXPECT_EQ(s.best_rubble, 99999);
    EXPECT_EQ(s.best_site, 9);

    SaveState t;
    for (std::int64_t i = 1; i <= 505; ++i)
    {
        t.record(i, 1, true);
    }
    // The book drops its oldest rows first. After 505 records the hauls 6 to 505 remain, 500 rows,
    // while sites_cleared still counts all 505.
    EXPECT_EQ(t.ledger.size(), SaveState::LEDGER_MAX);
    EXPECT_EQ(t.sites_cleared, 505);
    EXPECT_EQ(t.ledger.front().haul, 6);
    EXPECT_EQ(t.ledger.back().haul, 505);
}

TEST(SaveState, SettlingAJobBanksItsSalvageAtTheNetsRung)
{
    SaveState s;
    EXPECT_EQ(s.settle_job(600, false), 0);
    EXPECT_EQ(s.salvage, 0);
    // Salvage is 15% of the haul, 600 giving 90, and is paid only when the job is signed off. One
    // job is short of the ball's 144; two make 180 and cover it.
    EXPECT_EQ(s.settle_job(600, true), 90);
    EXPECT_EQ(s.salvage, 90);
    ASSERT_TRUE(s.discover_upgrade("ball"));
    EXPECT_FALSE(s.can_afford_upgrade("ball"));
    EXPECT_EQ(s.settle_job(600, true), 90);
    EXPECT_TRUE(s.can_afford_upgrade("ball"));

    SaveState netted;
    ASSERT_TRUE(netted.discover_upgrade("net"));
    // Sets the rung directly to reach the net's top without its challenge. The share grows to
    // 19.5%, so 1000 gives 195.
    netted.progress->get_entry("net")->level = 2;
    EXPECT_EQ(netted.settle_job(1000, true), 195);
}

TEST(SaveState, DailyBestBelongsToItsDay)
{
    SaveState s;
    EXPECT_EQ(s.daily_best_on(5), 0);
    EXPECT_TRUE(s.record_daily(5, 900));
    EXPECT_FALSE(s.record_daily(5, 700));
    EXPECT_EQ(s.daily_best_on(5), 900);
    EXPECT_EQ(s.daily_best_on(6), 0);
    // Only one day is kept. A lower score wins on a new day because the old best no longer counts,
    // and day 5 then reads 0.
    EXPECT_TRUE(s.record_daily(6, 100));
    EXPECT_EQ(s.daily_best_on(6), 100);
    EXPECT_EQ(s.daily_best_on(5), 0);
    // A score of 0 is not a best, yet the stored day still moves to 7.
    EXPECT_FALSE(s.record_daily(7, 0));
    EXPECT_EQ(s.daily_day, 7);
}

TEST(SaveState, SaturatedNumbersFromADamagedSaveDoNotWrap)
{
    SaveState s;
    s.salvage = std::numeric_limits<std::int64_t>::max();
    s.sites_cleared = std::numeric_limits<std::int64_t>::max();
    // Adding 90 to the largest 64-bit value would overflow, which is undefined for signed
    // integers. The sums must stop at the limit, and settle_job still reports the 90 the job was
    // worth.
    ASSERT_TRUE(s.sign_off(1, signed_off(3)));
    EXPECT_EQ(s.salvage, std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(s.sites_cleared, std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(s.settle_job(600, true), 90);
    EXPECT_EQ(s.salvage, std::numeric_limits<std::int64_t>::max());
}

// [SECTION] Erasing
TEST(SaveState, EraseStartsANewCareerAndKeepsSettingsAndChallengeCounts)
{
    SaveState s;
    s.volume = 0.0;
    s.haptics = false;
    s.visuals = "low";
    s.reduced_motion = true;
    s.music_volume = 0.3;
    s.intro_seen = true;
    s.record_daily(4, 50);
    ASSERT_TRUE(s.sign_off(1, signed_off(3)));
    ASSERT_TRUE(s.discover_upgrade("cable"));
    s.tally_challenges(pillars_and_cascade(25, 0));
    ASSERT_EQ(level_of(s, "counterweight"), 2);
    // Holds the catalogue across the erase, as another object might. Erasing has to put a new one
    // in place and not clear this one, or the holder would see its parts vanish.
    const std::shared_ptr<MechProgress> held = s.progress;

    s.erase_progress();
    EXPECT_EQ(s.job, 1);
    EXPECT_EQ(s.total_stars(), 0);
    EXPECT_TRUE(s.job_stars.empty());
    EXPECT_TRUE(s.ledger.empty());
    EXPECT_EQ(s.daily_best_on(4), 0);
    EXPECT_EQ(s.daily_day, -1);
    EXPECT_FALSE(s.intro_seen);
    EXPECT_EQ(s.best_rubble, 0);
    EXPECT_EQ(s.best_site, 1);
    EXPECT_EQ(s.sites_cleared, 0);
    EXPECT_EQ(s.salvage, 0);
    EXPECT_EQ(s.progress->found_count(), 0);
    EXPECT_EQ(s.volume, 0.0);
    EXPECT_FALSE(s.haptics);
    EXPECT_EQ(s.visuals, "low");
    EXPECT_TRUE(s.reduced_motion);
    EXPECT_EQ(s.music_volume, 0.3);
    // The count outlives the career, which is why the tally at the end finds the challenge already
    // done and leaves the counterweight hidden.
    EXPECT_EQ(s.challenge_count("pillars"), 25);

    // The old catalogue is a different object that its holder still reads safely.
    EXPECT_NE(held, s.progress);
    EXPECT_EQ(held->level_of("cable"), 0);
    EXPECT_EQ(held->state_of("cable"), MechProgress::STATE_UNLOCKED);

    // A challenge done before the erase does not pay its part again.
    EXPECT_TRUE(s.tally_challenges(pillars_and_cascade(25, 0)).empty());
    EXPECT_EQ(s.progress->state_of("counterweight"), MechProgress::STATE_HIDDEN);
}

} // namespace
} // namespace razebrook

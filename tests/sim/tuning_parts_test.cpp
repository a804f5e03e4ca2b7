// Tests of the crane parts' tables, words, ball look, salvage and price ladder, through the Tuning facade.
#include "sim/district_constants.h"
#include "sim/pendulum_constants.h"
#include "sim/tuning.h"
#include "sim/tuning_parts.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace razebrook
{
namespace
{

// The two ends of the rung type, used as inputs that no arithmetic around a rung can survive
// unclamped: adding one to the largest or subtracting one from the smallest would overflow.
constexpr std::int64_t HUGE_RUNG = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t MOST_NEGATIVE = std::numeric_limits<std::int64_t>::min();

// The match is exact and case-sensitive, found by a linear search of the catalogue.
bool is_part(std::string_view id)
{
    return std::find(Tuning::PART_IDS.begin(), Tuning::PART_IDS.end(), id) != Tuning::PART_IDS.end();
}

TEST(TuningParts, ListsNinePartsInCatalogueOrderWithTheirTopRungs)
{
    struct Case
    {
        std::string_view id;
        std::int64_t top;
    };
    const Case cases[] = {{"cable", 3}, {"ball", 3}, {"counterweight", 2}, {"winch", 2}, {"pear", 2},
                          {"jib", 2},   {"lamp", 2}, {"net", 2},           {"cab", 2}};
    // ASSERT rather than EXPECT, because the loop below indexes PART_IDS by the position in this
    // case list; a length mismatch has to stop the test before that read.
    ASSERT_EQ(Tuning::PART_IDS.size(), std::size(cases));
    std::int64_t rungs = 0;
    for (std::size_t i = 0; i < std::size(cases); ++i)
    {
        SCOPED_TRACE(cases[i].id);
        EXPECT_EQ(Tuning::PART_IDS[i], cases[i].id);
        EXPECT_EQ(Tuning::part_max_level(cases[i].id), cases[i].top);
        rungs += Tuning::part_max_level(cases[i].id);
    }
    // Two parts with three rungs and seven with two: 2 * 3 + 7 * 2 = 20. The last check of the
    // finds and feats test repeats this 20 as a literal, so a new rung means changing both.
    EXPECT_EQ(rungs, 20);
    // An unknown id, an empty id and a wrongly cased id all give a top rung of 0, which means no
    // rung above the starting one rather than an error.
    EXPECT_EQ(Tuning::part_max_level("boom"), 0);
    EXPECT_EQ(Tuning::part_max_level(""), 0);
    EXPECT_EQ(Tuning::part_max_level("Cable"), 0);
    EXPECT_EQ(Tuning::CABLE_MAX_LEVEL, 3);
    EXPECT_EQ(Tuning::BALL_MAX_LEVEL, 3);
    EXPECT_EQ(Tuning::COUNTERWEIGHT_MAX_LEVEL, 2);
    EXPECT_EQ(Tuning::WINCH_MAX_LEVEL, 2);
    EXPECT_EQ(Tuning::NET_MAX_LEVEL, 2);
    EXPECT_EQ(Tuning::CAB_MAX_LEVEL, 2);
}

TEST(TuningParts, ReadEachRungTableWithTheRungClamped)
{
    struct Case
    {
        const char* name;
        double (*at)(std::int64_t);
        // The index is the rung, and rung 0 is the part before any upgrade, so a part with a top
        // rung of 3 has four entries.
        std::vector<double> by_rung;
    };
    const Case cases[] = {
        {"cable_at", Tuning::cable_at, {4.0, 4.4, 4.8, 5.1}},
        {"ball_mass_at", Tuning::ball_mass_at, {1000.0, 1100.0, 1200.0, 1300.0}},
        {"counterweight_at", Tuning::counterweight_at, {13.5, 15.5, 18.0}},
        {"winch_at", Tuning::winch_at, {3.5, 3.75, 3.95}},
        {"winch_return_at", Tuning::winch_return_at, {1.0, 1.25, 1.5}},
        {"pear_soft_loss", Tuning::pear_soft_loss, {1.0, 0.75, 0.55}},
        {"pear_hard_loss", Tuning::pear_hard_loss, {1.0, 1.15, 1.3}},
        {"net_salvage_gain", Tuning::net_salvage_gain, {1.0, 1.1, 1.3}},
        {"cab_pay_share", Tuning::cab_pay_share, {0.0, 0.5, 0.75}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        for (std::size_t rung = 0; rung < c.by_rung.size(); ++rung)
        {
            // EXPECT_EQ on doubles is exact. That holds while the functions hand back the stored
            // values; a value rebuilt by arithmetic could differ in its last bits and fail here.
            EXPECT_EQ(c.at(static_cast<std::int64_t>(rung)), c.by_rung[rung]) << "rung " << rung;
        }
        // Rungs outside the table take the nearest end. For cable_at, -1 gives 4.0, and 4, the
        // first rung past the top, gives 5.1.
        EXPECT_EQ(c.at(-1), c.by_rung.front());
        EXPECT_EQ(c.at(MOST_NEGATIVE), c.by_rung.front());
        EXPECT_EQ(c.at(static_cast<std::int64_t>(c.by_rung.size())), c.by_rung.back());
        EXPECT_EQ(c.at(HUGE_RUNG), c.by_rung.back());
    }
    // This table is a plain array, not a function, so it has no clamp: whoever indexes it must
    // keep the rung within 0 to 2.
    EXPECT_EQ(Tuning::ROCK_BY_RUNG, (std::array<double, 3>{1.0, 0.8, 0.6}));
}

TEST(TuningParts, AddOneLuffingPositionPerJibRung)
{
    // Each rung keeps the earlier positions and appends one, so the list holds rung + 1 entries.
    // Position 0.0 is present even at rung 0, so the list is not empty for a negative rung either.
    EXPECT_EQ(Tuning::jib_positions(0), (std::vector<double>{0.0}));
    EXPECT_EQ(Tuning::jib_positions(1), (std::vector<double>{0.0, 0.7}));
    EXPECT_EQ(Tuning::jib_positions(2), (std::vector<double>{0.0, 0.7, 1.4}));
    EXPECT_EQ(Tuning::jib_positions(9), Tuning::jib_positions(2));
    EXPECT_EQ(Tuning::jib_positions(-2), Tuning::jib_positions(0));
    EXPECT_EQ(Tuning::jib_positions(HUGE_RUNG), Tuning::jib_positions(2));
}

// Both flags are thresholds on the rung, at 1 and at 2, so strength is not shown without paths.
// Rungs below 0 act like 0 and rungs above 2 act like 2.
TEST(TuningParts, LightLoadPathsFromRungOneAndStrengthFromRungTwo)
{
    struct Case
    {
        std::int64_t rung;
        bool paths;
        bool strength;
    };
    const Case cases[] = {{MOST_NEGATIVE, false, false},
                          {-1, false, false},
                          {0, false, false},
                          {1, true, false},
                          {2, true, true},
                          {5, true, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.rung);
        EXPECT_EQ(Tuning::lamp_shows_paths(c.rung), c.paths);
        EXPECT_EQ(Tuning::lamp_shows_strength(c.rung), c.strength);
    }
}

TEST(TuningParts, MoveEveryPartTheWayItsWordsSay)
{
    EXPECT_EQ(Tuning::cable_at(0), 4.0);
    EXPECT_EQ(Tuning::counterweight_at(0), 13.5);
    // The loop stops one short of the top because it compares r with r + 1. Past the top the clamp
    // would make both sides equal and the strict comparison would fail.
    for (std::int64_t r = 0; r < Tuning::part_max_level("cable"); ++r)
    {
        EXPECT_GT(Tuning::cable_at(r + 1), Tuning::cable_at(r));
    }
    for (std::int64_t r = 0; r < Tuning::part_max_level("ball"); ++r)
    {
        EXPECT_GT(Tuning::ball_mass_at(r + 1), Tuning::ball_mass_at(r));
    }
    // Every part read in this loop tops out at rung 2. The bound also keeps i + 1 at 2 or less,
    // the last index of the unclamped ROCK_BY_RUNG.
    for (std::int64_t r = 0; r < 2; ++r)
    {
        SCOPED_TRACE(r);
        const auto i = static_cast<std::size_t>(r);
        EXPECT_GT(Tuning::counterweight_at(r + 1), Tuning::counterweight_at(r));
        EXPECT_LT(Tuning::ROCK_BY_RUNG[i + 1], Tuning::ROCK_BY_RUNG[i]);
        EXPECT_GT(Tuning::winch_at(r + 1), Tuning::winch_at(r));
        EXPECT_GT(Tuning::winch_return_at(r + 1), Tuning::winch_return_at(r));
        // The pear is a trade: its soft loss falls with each rung, from 1.0 to 0.55, while its
        // hard loss rises from 1.0 to 1.3.
        EXPECT_LT(Tuning::pear_soft_loss(r + 1), Tuning::pear_soft_loss(r));
        EXPECT_GT(Tuning::pear_hard_loss(r + 1), Tuning::pear_hard_loss(r));
        EXPECT_EQ(Tuning::jib_positions(r + 1).size(), Tuning::jib_positions(r).size() + 1);
        EXPECT_GT(Tuning::net_salvage_gain(r + 1), Tuning::net_salvage_gain(r));
        EXPECT_GT(Tuning::cab_pay_share(r + 1), Tuning::cab_pay_share(r));
    }
}

TEST(TuningParts, LeaveAFullyUpgradedMachineTheSameGame)
{
    // HUGE_RUNG clamps to the top rung, so these limits still test the strongest part if a table
    // grows. The cable limit needs 5.1 < TIP_HEIGHT - 0.3, and the ball limit needs 1300 < 1400.
    EXPECT_LT(Tuning::cable_at(HUGE_RUNG), PendulumConstants::TIP_HEIGHT - 0.3);
    EXPECT_LT(Tuning::ball_mass_at(HUGE_RUNG), 1.4 * Tuning::ball_mass_at(0));
    EXPECT_LT(Tuning::winch_at(HUGE_RUNG), 4.0);
}

TEST(TuningParts, LayEachDistrictOutForTheCableOfItsRung)
{
    // Indexed by district from 0. The lengths follow from the rungs: rung 0 gives 4.0, rung 1
    // gives 4.4 twice, and rung 2 gives 4.8 twice.
    const std::array<double, 5> cables = {4.0, 4.4, 4.4, 4.8, 4.8};
    EXPECT_EQ(DistrictConstants::DISTRICT_CABLE, cables);
    EXPECT_EQ(Tuning::DISTRICT_RUNG, (std::array<std::int64_t, 5>{0, 1, 1, 2, 2}));
    for (std::size_t d = 0; d < cables.size(); ++d)
    {
        SCOPED_TRACE(d);
        EXPECT_EQ(Tuning::cable_at(Tuning::DISTRICT_RUNG[d]), DistrictConstants::DISTRICT_CABLE[d]);
        EXPECT_LE(Tuning::DISTRICT_RUNG[d], 2);
        // No district is laid out for the cable's top rung, so the 5.1 m reach remains an extra
        // and is not needed by any layout.
        EXPECT_LT(Tuning::DISTRICT_RUNG[d], Tuning::CABLE_MAX_LEVEL);
    }
    // The same through the job tables, job by job across the campaign.
    for (std::int64_t job = 1; job <= Tuning::DISTRICTS * Tuning::JOBS_PER_DISTRICT; ++job)
    {
        SCOPED_TRACE(job);
        // Jobs count from 1 but the district is used directly as an array index, so district_of
        // has to return 0 to 4. A negative result would turn into a huge index in this cast.
        const auto district = static_cast<std::size_t>(Tuning::district_of(job));
        EXPECT_EQ(Tuning::cable_at(Tuning::DISTRICT_RUNG[district]), Tuning::cable_for(job));
    }
}

TEST(TuningParts, NameFindsFeatsAndGiftsConsistently)
{
    const std::array<IdToPart, 9> finds = {{{"job_2", "cable"},
                                            {"one_strike", "ball"},
                                            {"tracks_lift", "counterweight"},
                                            {"buried", "cab"},
                                            {"rail_stars", "jib"},
                                            {"within_count", "winch"},
                                            {"over_mark", "pear"},
                                            {"clean_lot", "lamp"},
                                            {"pancake", "net"}}};
    EXPECT_EQ(Tuning::EVENT_FINDS, finds);
    std::set<std::string_view> found;
    for (const IdToPart& f : Tuning::EVENT_FINDS)
    {
        EXPECT_TRUE(is_part(f.part)) << f.id;
        found.insert(f.part);
    }
    // The set drops repeats. Nine entries, all valid part ids and nine of them distinct, mean each
    // part has exactly one find.
    EXPECT_EQ(found.size(), Tuning::PART_IDS.size());

    const std::array<IdToPart, 4> gifts = {
        {{"within_count", "winch"}, {"over_mark", "pear"}, {"clean_lot", "lamp"}, {"pancake", "net"}}};
    // These four pairs also appear in EVENT_FINDS with the same ids and parts, so a change to one
    // of them belongs in both tables.
    EXPECT_EQ(Tuning::GIFT_FOR_CONDITION, gifts);
    std::set<std::string_view> gifted;
    for (const IdToPart& g : Tuning::GIFT_FOR_CONDITION)
    {
        gifted.insert(g.part);
    }
    EXPECT_EQ(gifted.size(), 4u);

    const std::array<PartRung, 6> feats = {
        {{"cable", 3}, {"ball", 3}, {"counterweight", 2}, {"winch", 2}, {"lamp", 2}, {"net", 2}}};
    EXPECT_EQ(Tuning::FEAT_RUNG, feats);
    for (const PartRung& f : Tuning::FEAT_RUNG)
    {
        // A feat rung is the top rung of its part, so raising a part's top level means moving its
        // feat as well.
        EXPECT_EQ(f.rung, Tuning::part_max_level(f.part)) << f.part;
    }
    EXPECT_EQ(Tuning::EVENT_FEATS, (std::array<IdToPart, 2>{{{"back_first", "cable"}, {"pancake", "ball"}}}));
    for (const IdToPart& e : Tuning::EVENT_FEATS)
    {
        // An event feat that names a part without an entry in FEAT_RUNG would have no rung to
        // give. Note that "pancake" maps to the ball here but to the net among the finds and
        // gifts.
        const bool has_feat = std::any_of(Tuning::FEAT_RUNG.begin(), Tuning::FEAT_RUNG.end(),
                                          [&](const PartRung& f) { return f.part == e.part; });
        EXPECT_TRUE(has_feat) << e.id;
    }
    // The six feat rungs and the jib's rung on its find are earned; the other thirteen are bought.
    EXPECT_EQ(20 - static_cast<std::int64_t>(Tuning::FEAT_RUNG.size()) - 1, 13);
}

TEST(TuningParts, FacadeCarriesTheUnitsOwnTables)
{
    // Addresses are compared, not contents: the facade must refer to the same objects, and an
    // equal copy would fail.
    EXPECT_EQ(&Tuning::PART_IDS, &tuning_parts::PART_IDS);
    EXPECT_EQ(&Tuning::EVENT_FINDS, &tuning_parts::EVENT_FINDS);
    EXPECT_EQ(&Tuning::DISTRICT_RUNG, &tuning_parts::DISTRICT_RUNG);
    EXPECT_EQ(Tuning::rung_words("jib", 1), tuning_parts::rung_words("jib", 1));
}

TEST(TuningPartsWords, DescribeEachRungForTheShop)
{
    struct Case
    {
        std::string_view id;
        std::vector<std::string> words;
    };
    // Words follow the rung tables, so the two change together. The winch times fit 1.8 s divided
    // by winch_return_at: 1.8 / 1.25 = 1.44, shown as 1.4, and 1.8 / 1.5 = 1.2. The jib shows its
    // highest position, and the percentages are the table factors times 100.
    const Case cases[] = {
        {"cable", {"reach 4.0 m", "reach 4.4 m", "reach 4.8 m", "reach 5.1 m"}},
        {"ball", {"ball 1000 kg", "ball 1100 kg", "ball 1200 kg", "ball 1300 kg"}},
        {"counterweight", {"tracks lift at 13.5", "tracks lift at 15.5", "tracks lift at 18.0"}},
        {"winch", {"ball home in 1.8 s", "ball home in 1.4 s", "ball home in 1.2 s"}},
        {"pear", {"blockwork takes 100%", "blockwork takes 75%", "blockwork takes 55%"}},
        {"jib", {"tip up to 0.0 m", "tip up to 0.7 m", "tip up to 1.4 m"}},
        {"lamp", {"lamp off", "shows load paths", "shows paths and strength"}},
        {"net", {"salvage 100%", "salvage 110%", "salvage 130%"}},
        {"cab", {"pays 0% if buried", "pays 50% if buried", "pays 75% if buried"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.id);
        for (std::size_t rung = 0; rung < c.words.size(); ++rung)
        {
            EXPECT_EQ(Tuning::rung_words(c.id, static_cast<std::int64_t>(rung)), c.words[rung])
                << "rung " << rung;
        }
        EXPECT_EQ(Tuning::rung_words(c.id, -4), c.words.front());
        EXPECT_EQ(Tuning::rung_words(c.id, HUGE_RUNG), c.words.back());
    }
    EXPECT_EQ(Tuning::rung_words("cable", 9), "reach 5.1 m");
    // An unknown part yields an empty string, while a known part with a rung out of range still
    // yields the words of its nearest end.
    EXPECT_EQ(Tuning::rung_words("boom", 1), "");
    EXPECT_EQ(Tuning::rung_words("", 0), "");
}

TEST(TuningBallLook, GrowsAndDarkensFromRungOneToTheTop)
{
    struct Case
    {
        std::int64_t level;
        double radius;
        Rgb tint;
    };
    // Rungs 0 and 1 look alike; the change starts at rung 2. That rung lies halfway between the
    // end tints: for red, (0.24 + 0.07) / 2 = 0.155.
    const Case cases[] = {
        {MOST_NEGATIVE, 1.0, {0.24, 0.23, 0.22}},
        {0, 1.0, {0.24, 0.23, 0.22}},
        {1, 1.0, {0.24, 0.23, 0.22}},
        {2, 1.25, {0.155, 0.15, 0.15}},
        {3, 1.5, {0.07, 0.07, 0.08}},
        {HUGE_RUNG, 1.5, {0.07, 0.07, 0.08}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.level);
        EXPECT_EQ(Tuning::ball_draw_radius_for(c.level), c.radius);
        const Rgb tint = Tuning::ball_tint_for(c.level);
        // The tolerance absorbs floating-point rounding in a blended tint. The radii above can be
        // compared exactly, since 1.0, 1.25 and 1.5 have exact binary forms.
        EXPECT_NEAR(tint.r, c.tint.r, 1e-12);
        EXPECT_NEAR(tint.g, c.tint.g, 1e-12);
        EXPECT_NEAR(tint.b, c.tint.b, 1e-12);
    }
    EXPECT_EQ(Tuning::ball_tint_for(1), Tuning::BALL_TINT_LIGHT);
}

TEST(TuningSalvage, BanksAShareOfThePayScaledByTheNet)
{
    struct Case
    {
        std::int64_t pay;
        std::int64_t net_level;
        std::int64_t salvage;
    };
    // Salvage is 15% of the pay times the net's gain: 1000 * 0.15 * 1.3 = 195. A pay of 10 gives
    // 1.5 and banks 2, so the result is rounded, not truncated. Negative pay is not floored at
    // zero and gives negative salvage.
    const Case cases[] = {{1000, 0, 150}, {1000, 1, 165}, {1000, 2, 195}, {1000, 7, 195},  {1000, -1, 150},
                          {600, 0, 90},   {0, 2, 0},      {10, 0, 2},     {-1000, 0, -150}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "pay " << c.pay << " net " << c.net_level);
        EXPECT_EQ(Tuning::salvage_from_job(c.pay, c.net_level), c.salvage);
    }
    // Leaving out the net level gives the same salvage as net rung 0.
    EXPECT_EQ(Tuning::salvage_from_job(1000), 150);
    EXPECT_EQ(Tuning::reference_job_payout(), static_cast<double>(DistrictConstants::JOB_FEE));
    EXPECT_EQ(Tuning::reference_job_payout(), 600.0);
}

TEST(TuningPrices, ClimbOneGentleLadderForEveryPart)
{
    // The prices fit 144 * 1.07^owned, rounded once at the end: 144 * 1.07^3 = 176.4 gives 176.
    // Rounding at each step would turn 165 into 177 instead.
    const std::int64_t ladder[] = {144, 154, 165, 176, 189};
    for (std::size_t owned = 0; owned < std::size(ladder); ++owned)
    {
        SCOPED_TRACE(owned);
        EXPECT_EQ(Tuning::upgrade_price(static_cast<std::int64_t>(owned)), ladder[owned]);
        if (owned > 0)
        {
            EXPECT_GT(ladder[owned], ladder[owned - 1]);
        }
    }
    EXPECT_EQ(Tuning::upgrade_price(-3), 144);
    EXPECT_EQ(Tuning::upgrade_price(MOST_NEGATIVE), 144);
    // A price too large for the integer type stops at its maximum. Converting an out-of-range
    // double to an integer is undefined behaviour, so the limit has to apply before the
    // conversion.
    EXPECT_EQ(Tuning::upgrade_price(HUGE_RUNG), std::numeric_limits<std::int64_t>::max());

    // One reference job banks 600 * 0.15 = 90, so the first price of 144 stays under two jobs'
    // salvage, 180.
    const double job_salvage = Tuning::reference_job_payout() * Tuning::SALVAGE_FRACTION;
    EXPECT_LT(static_cast<double>(Tuning::upgrade_price(0)), 2.0 * job_salvage);
    // Bought rungs are a part's first and second; none costs more than four jobs' salvage.
    for (const std::int64_t owned : {0, 1})
    {
        EXPECT_LE(static_cast<double>(Tuning::upgrade_price(owned)), 4.0 * job_salvage);
    }
    // The cost in jobs is the price over one job's salvage: 144 / 90 = 1.6, then 154 / 90 = 1.711
    // and 165 / 90 = 1.833. The later two are compared with two-decimal figures, hence the
    // tolerance of 0.005.
    EXPECT_DOUBLE_EQ(Tuning::upgrade_cost_in_jobs(0), 1.6);
    EXPECT_NEAR(Tuning::upgrade_cost_in_jobs(1), 1.71, 0.005);
    EXPECT_NEAR(Tuning::upgrade_cost_in_jobs(2), 1.83, 0.005);
}

} // namespace
} // namespace razebrook

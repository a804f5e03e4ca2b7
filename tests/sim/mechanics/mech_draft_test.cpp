// The weighted upgrade draft: offers by weight, prerequisites and caps, exhaustion and restoring.
#include "sim/mechanics/mech.h"
#include "sim/mechanics/mech_draft.h"

#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace razebrook
{
namespace
{

using Option = MechDraft::Option;
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double INF = std::numeric_limits<double>::infinity();

// Keeps the order of the offer and any repeats, so a comparison with the result checks which
// option was picked first as well as which were picked.
std::vector<std::string> ids(const std::vector<MechDraft::OptionPtr>& options)
{
    std::vector<std::string> out;
    for (const auto& o : options)
    {
        out.push_back(o->id);
    }
    return out;
}

// Each case runs over many seeds, so an expected order has to be forced by the weights, the list
// order or the size of the pool and never by the luck of a draw.
TEST(MechDraft, OfferTable)
{
    struct Case
    {
        const char* name;
        std::function<void(MechDraft&)> build;
        // The number of options asked for. It may be above the pool, zero or negative.
        std::int64_t count;
        // The expected ids in order of picking. Empty has two meanings: with a positive count and
        // positive draws only the size of the offer is checked, otherwise the offer must really be
        // empty.
        std::vector<std::string> offered;
        // How far the offer may advance the generator: one draw per option picked, even when the
        // weights leave no choice, and none for an empty offer. Callers that share a generator
        // depend on this count.
        std::int64_t draws;
    };
    const Case CASES[] = {
        {"a count above the pool offers the whole pool",
         [](MechDraft& d)
         {
             d.add_simple("a");
             d.add_simple("b");
         },
         3,
         {},
         2},
        {"all weights 0 take list order, one draw each",
         [](MechDraft& d)
         {
             // With nothing to weigh, the pick falls to the first option left, so a and then b
             // come out for every seed while c is left over.
             d.add_simple("a", 0.0);
             d.add_simple("b", 0.0);
             d.add_simple("c", 0.0);
         },
         2,
         {"a", "b"},
         2},
        {"a count of 0 draws nothing", [](MechDraft& d) { d.add_simple("a"); }, 0, {}, 0},
        {"a negative count draws nothing", [](MechDraft& d) { d.add_simple("a"); }, -3, {}, 0},
        {"an empty draft draws nothing", [](MechDraft&) {}, 2, {}, 0},
        {"an exhausted draft draws nothing",
         [](MechDraft& d)
         {
             d.add_simple("a");
             d.add_simple("b");
             d.take("a");
             d.banish("b");
         },
         2,
         {},
         0},
        {"bias 0 makes owned options last resorts",
         [](MechDraft& d)
         {
             // The cap of 3 matters: after one take a is owned but not maxed, so it stays in the
             // pool. The bias of 0 brings its weight to 0, b with weight 1 goes first, and a is
             // still picked once it is alone.
             d.add_simple("a", 1.0, 3);
             d.add_simple("b", 1.0, 3);
             d.take("a");
             d.set_owned_bias(0.0);
         },
         2,
         {"b", "a"},
         2},
        {"a prerequisite never taken keeps the option out",
         [](MechDraft& d)
         {
             d.add_simple("base");
             // Nothing takes base here, so upper is not in the pool. Two are asked for, one is
             // offered and only one draw is spent.
             d.add(std::make_shared<Option>("upper", 1.0, 1, std::vector<std::string>{"base"}));
         },
         2,
         {"base"},
         1},
        {"a prerequisite taken lets the option in",
         [](MechDraft& d)
         {
             // A cap of 2 keeps base on offer after the take that unlocks upper. With a weight of
             // 0 upper cannot come before base, which fixes the order for every seed.
             d.add_simple("base", 1.0, 2);
             d.add(std::make_shared<Option>("upper", 0.0, 1, std::vector<std::string>{"base"}));
             d.take("base");
         },
         2,
         {"base", "upper"},
         2},
        {"a prerequisite the draft does not hold keeps the option out for good",
         [](MechDraft& d)
         {
             d.add_simple("a");
             // No option called nobody is ever added, so the prerequisite cannot be met, and ghost
             // is left out without an error.
             d.add(std::make_shared<Option>("ghost", 1.0, 1, std::vector<std::string>{"nobody"}));
         },
         2,
         {"a"},
         1},
        {"NaN and infinite weights are stored as 0",
         [](MechDraft& d)
         {
             // Stored as 0, the first two can never beat c, the one positive weight. A NaN or an
             // infinity kept as it is would spoil the sum that the pick is made from.
             d.add_simple("nan", NaN);
             d.add_simple("inf", INF);
             d.add_simple("c", 1.0);
         },
         1,
         {"c"},
         1},
        {"a non-finite owned bias is stored as 1",
         [](MechDraft& d)
         {
             // The owned b keeps its weight of 1 * 1 and beats a at 0. Had the NaN become a bias
             // of 0, both would weigh 0 and list order would give a, so the case tells the two
             // apart.
             d.add_simple("a", 0.0, 2);
             d.add_simple("b", 1.0, 2);
             d.take("b");
             d.set_owned_bias(NaN);
         },
         1,
         {"b"},
         1},
    };
    for (const Case& c : CASES)
    {
        SCOPED_TRACE(c.name);
        for (std::int64_t seed = 0; seed < 20; ++seed)
        {
            // A new draft for each seed, since the build step takes and banishes options and would
            // otherwise pile up.
            MechDraft d;
            c.build(d);
            const MechDraft::Dict before = d.to_dict();
            MechRng rng(seed);
            const std::vector<std::string> got = ids(d.offer(c.count, rng));
            // All three conditions are needed: cases with a count of 0 or an empty pool also
            // expect no ids, and they must go on to the exact comparison below.
            if (c.offered.empty() && c.count > 0 && c.draws > 0)
            {
                // Whole pool, in whatever order the weights gave.
                EXPECT_EQ(got.size(), static_cast<std::size_t>(c.draws));
            }
            else
            {
                EXPECT_EQ(got, c.offered);
            }
            EXPECT_EQ(rng.draws(), c.draws);
            // Compares the saved form from before and after, so offering alone may not raise a
            // level or banish anything. Only a later take does that.
            EXPECT_EQ(d.to_dict(), before) << "an offer changes no option";
        }
    }
}

// Works out the expected picks by hand from the weights and the same hash, which ties the offer to
// one exact sequence per seed. A change in the number or order of draws shows up here.
TEST(MechDraft, OfferPicksByEffectiveWeightOneDrawPerPick)
{
    for (std::int64_t seed = 0; seed < 50; ++seed)
    {
        MechDraft d;
        d.add_simple("a", 1.0, 3);
        d.add_simple("b", 1.0);
        d.add_simple("c", 3.0);
        // One take makes a owned, and the bias of 2 then doubles its weight from 1 to 2. The
        // others are not owned and keep 1 and 3. The cap of 3 keeps a in the pool.
        d.take("a");
        d.set_owned_bias(2.0);
        MechRng rng(seed);
        const std::vector<std::string> got = ids(d.offer(2, rng));
        // Mirror: weights {2, 1, 3}, then the two left.
        const std::vector<float> first{2.0F, 1.0F, 3.0F};
        std::vector<std::string> pool{"a", "b", "c"};
        std::vector<float> w = first;
        std::vector<std::string> want;
        for (std::int64_t n = 0; n < 2; ++n)
        {
            // Draw n of a generator made from the seed is expected to equal hash2(n, seed),
            // counting from 0. Swapping the two arguments would mirror another sequence.
            const auto i = static_cast<std::size_t>(Mech::weighted_pick(w, Mech::hash2(n, seed)));
            want.push_back(pool[i]);
            // Name and weight are erased at the same index so that the two lists stay aligned. The
            // second pick then sees only the two left, so no option is offered twice.
            pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(i));
            w.erase(w.begin() + static_cast<std::ptrdiff_t>(i));
        }
        EXPECT_EQ(got, want) << seed;
    }
}

TEST(MechDraft, TakeBanishResetAndExhaustion)
{
    MechDraft d;
    // A draft without options counts as fully exhausted, although no share can be worked out from
    // 0 options.
    EXPECT_EQ(d.exhaustion(), 1.0);
    d.add_simple("a", 1.0, 2);
    d.add_simple("b");
    d.add_simple("c");
    EXPECT_EQ(d.exhaustion(), 0.0);

    EXPECT_TRUE(d.take("a"));
    EXPECT_TRUE(d.take("a"));
    // The level has reached the cap of 2, so a further take is refused and the level stays where
    // it is.
    EXPECT_FALSE(d.take("a")) << "maxed";
    EXPECT_EQ(d.level_of("a"), 2);
    EXPECT_FALSE(d.take("nobody"));
    // An unknown id reads as level 0, the same as an option never taken, so the level alone does
    // not tell whether the option exists.
    EXPECT_EQ(d.level_of("nobody"), 0);

    EXPECT_TRUE(d.banish("b"));
    EXPECT_FALSE(d.banish("b")) << "already banished";
    EXPECT_FALSE(d.take("b")) << "banished";
    EXPECT_FALSE(d.banish("nobody"));
    EXPECT_TRUE(d.banish("a")) << "a maxed option may still be banished";
    // Both a and b are spent. Being maxed and banished at once, a still counts a single time,
    // which gives 2 of 3.
    EXPECT_DOUBLE_EQ(d.exhaustion(), 2.0 / 3.0);
    // The state holds the options in all, those still available and the exhaustion rounded to
    // three places: 2/3 becomes 0.667, while exhaustion() itself stays unrounded.
    EXPECT_EQ(d.state(), (MechDraft::State{3, 1, 0.667}));
    EXPECT_TRUE(d.banish("c"));
    EXPECT_EQ(d.exhaustion(), 1.0);
    EXPECT_TRUE(d.available().empty());

    // Levels and banishments go back to the start but the options stay listed, so all 3 are
    // available again without being added anew.
    d.reset();
    EXPECT_EQ(d.level_of("a"), 0);
    EXPECT_FALSE(d.get_option("b")->banished);
    EXPECT_FALSE(d.get_option("c")->banished);
    EXPECT_EQ(d.exhaustion(), 0.0);
    EXPECT_EQ(d.state(), (MechDraft::State{3, 3, 0.0}));
}

TEST(MechDraft, OptionsAreStoredWithinTheirLimits)
{
    // The negative weight is raised to 0 and the cap of 0 to 1, so even an option built with a bad
    // cap can be taken once.
    const Option o("x", -2.0, 0);
    EXPECT_EQ(o.weight, 0.0);
    EXPECT_EQ(o.max_level, 1);
    EXPECT_FALSE(o.is_maxed());
    EXPECT_EQ(Option("y", NaN).weight, 0.0);
    EXPECT_EQ(Option("y", -INF).weight, 0.0);
    MechDraft d;
    d.set_owned_bias(INF);
    EXPECT_EQ(d.owned_bias(), 1.0);
    d.set_owned_bias(0.5);
    EXPECT_EQ(d.owned_bias(), 0.5);
    // A null option is handed back as null and not listed, so code that walks the options meets no
    // null from here.
    EXPECT_EQ(d.add(nullptr), nullptr);
    EXPECT_TRUE(d.options().empty());
}

// Adding does not replace an earlier option of the same id. Both stay in the list, but lookup and
// take reach only the later one, so the first keeps level 0.
TEST(MechDraft, ARepeatedIdIsListedTwiceAndFoundAsTheLater)
{
    MechDraft d;
    const auto first = d.add_simple("a", 1.0, 1);
    const auto later = d.add_simple("a", 1.0, 3);
    EXPECT_EQ(d.options().size(), 2U);
    EXPECT_EQ(d.get_option("a"), later);
    EXPECT_TRUE(d.take("a"));
    EXPECT_EQ(first->level, 0);
    EXPECT_EQ(later->level, 1);
}

// The owned weight of 1e300 times a bias of 1e300 overflows a double, and 1e300 alone is already
// past the range of the floats that the pick takes. Both options must still come out.
TEST(MechDraft, HugeWeightsStillPickAnOption)
{
    MechDraft d;
    d.add_simple("a", 1e300, 2);
    d.add_simple("b", 1e300, 2);
    d.take("a");
    d.set_owned_bias(1e300);
    MechRng rng(3);
    EXPECT_EQ(d.offer(2, rng).size(), 2U);
}

// Level and banished are open values and not a number and a flag, so that the table can put text,
// fractions and other wrong kinds into a row.
MechValue row(const char* id, MechValue level, MechValue banished)
{
    return MechValue::dict({{"id", id}, {"level", std::move(level)}, {"banished", std::move(banished)}});
}

// Applying is all or nothing. Several refused cases begin with a good row that would raise a to 3,
// and a must still be at 1 afterwards, so every row has to be checked before the first is written.
TEST(MechDraft, ApplyTable)
{
    struct Case
    {
        const char* name;
        MechValue data;
        bool ok;
        // The expected id, level and banished flag of both options, including those the data never
        // mentions.
        std::vector<MechDraft::Option::Dict> after;
    };
    // What the draft looks like before applying: a taken once and b banished. Both differ from a
    // fresh option, so an accidental reset would show as well.
    const std::vector<MechDraft::Option::Dict> untouched{{"a", 1, false}, {"b", 0, true}};
    const Case CASES[] = {
        {"a level above the cap is clamped",
         MechValue::dict({{"options", MechValue::list({row("a", 9, false)})}}),
         true,
         {{"a", 3, false}, {"b", 0, true}}},
        {"a negative level is clamped to 0",
         MechValue::dict({{"options", MechValue::list({row("a", -4, true)})}}),
         true,
         {{"a", 0, true}, {"b", 0, true}}},
        {"absent level and banished read 0 and false",
         MechValue::dict({{"options", MechValue::list({MechValue::dict({{"id", "b"}})})}}),
         true,
         {{"a", 1, false}, {"b", 0, false}}},
        {"unknown ids are skipped",
         MechValue::dict({{"options", MechValue::list({row("zed", 2, true), row("b", 2, false)})}}),
         true,
         {{"a", 1, false}, {"b", 2, false}}},
        {"a whole real level is read",
         MechValue::dict({{"options", MechValue::list({row("a", 2.0, false)})}}),
         true,
         {{"a", 2, false}, {"b", 0, true}}},
        {"an empty list changes nothing", MechValue::dict({{"options", MechValue::list({})}}), true,
         untouched},
        {"a row without id refuses all",
         MechValue::dict(
             {{"options", MechValue::list({row("a", 3, false), MechValue::dict({{"level", 1}})})}}),
         false, untouched},
        {"a row that is no dictionary refuses all",
         MechValue::dict({{"options", MechValue::list({row("a", 3, false), 5})}}), false, untouched},
        {"a fractional level refuses all",
         MechValue::dict({{"options", MechValue::list({row("a", 1.5, false)})}}), false, untouched},
        {"a text level refuses all", MechValue::dict({{"options", MechValue::list({row("a", "2", false)})}}),
         false, untouched},
        {"a level past 64 bits refuses all",
         MechValue::dict({{"options", MechValue::list({row("a", 1e30, false)})}}), false, untouched},
        {"a banished that is no truth value refuses all",
         MechValue::dict({{"options", MechValue::list({row("a", 1, 1)})}}), false, untouched},
        {"options that is no list", MechValue::dict({{"options", 3}}), false, untouched},
        {"no options key", MechValue::dict({{"rows", MechValue::list({})}}), false, untouched},
        {"no dictionary", MechValue(), false, untouched},
    };
    for (const Case& c : CASES)
    {
        SCOPED_TRACE(c.name);
        MechDraft d;
        d.add_simple("a", 1.0, 3);
        d.add_simple("b", 1.0, 2);
        d.take("a");
        d.banish("b");
        EXPECT_EQ(d.apply(c.data), c.ok);
        EXPECT_EQ(d.to_dict().options, c.after);
    }
}

// The options are added again before applying, because saved rows carry only id, level and
// banished, and unknown ids are skipped. Weights and caps come from the code that builds the draft
// and not from the save.
TEST(MechDraft, ItsSavedFormRestoresAnEqualDraft)
{
    MechDraft d;
    d.add_simple("a", 1.0, 3);
    d.add_simple("b", 2.0, 2);
    d.add_simple("c");
    d.take("a");
    d.take("a");
    d.banish("c");
    MechDraft fresh;
    fresh.add_simple("a", 1.0, 3);
    fresh.add_simple("b", 2.0, 2);
    fresh.add_simple("c");
    ASSERT_TRUE(fresh.apply(d.to_dict().to_value()));
    EXPECT_EQ(fresh.to_dict(), d.to_dict());
}

} // namespace
} // namespace razebrook

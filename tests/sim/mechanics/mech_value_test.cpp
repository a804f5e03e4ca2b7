// Loose file data and the number rule the loaders read it by.
#include "sim/mechanics/mech_value.h"

#include <gtest/gtest.h>
#include <limits>

namespace razebrook
{
namespace
{

// Checks how a loosely typed value turns into a real or a whole number, and how empty values grow
// into dictionaries and lists. Both number readers return an optional: text that is no number
// still reads as 0, while empty values and containers give no number. Reals outside the 64-bit
// range stop at these two limits.
constexpr std::int64_t MAX64 = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t MIN64 = std::numeric_limits<std::int64_t>::min();

TEST(MechValue, ReadsNumbersByTheLoadRule)
{
    struct Case
    {
        const char* name;
        MechValue value;
        bool has;
        double real;
        std::int64_t whole;
    };
    const double inf = std::numeric_limits<double>::infinity();
    // Whole numbers drop the fraction, so -2.75 gives -2. Text of twenty nines reads as 1e20 but
    // stops at MAX64 as a whole number. Two to the 63 is one above MAX64, where a plain cast would
    // be undefined. The word "inf" counts as other text, yet "1e400" overflows to infinity.
    const Case CASES[] = {
        {"whole", 12, true, 12.0, 12},
        {"real truncates toward zero", -2.75, true, -2.75, -2},
        {"true", true, true, 1.0, 1},
        {"false", false, true, 0.0, 0},
        {"numeric text", "3.5", true, 3.5, 3},
        {"whole text", "-17", true, -17.0, -17},
        {"spaced text", " 4 ", true, 4.0, 4},
        {"plus sign", "+6", true, 6.0, 6},
        {"exponent text", "2e3", true, 2000.0, 2000},
        {"other text", "seven", true, 0.0, 0},
        {"empty text", "", true, 0.0, 0},
        {"words inf and nan", "inf", true, 0.0, 0},
        {"text too large", "1e400", true, inf, MAX64},
        {"negative text too large", "-1e400", true, -inf, MIN64},
        {"text too small", "1e-400", true, 0.0, 0},
        {"whole text past 64 bits", "99999999999999999999", true, 1e20, MAX64},
        {"huge real", 1e300, true, 1e300, MAX64},
        {"huge negative real", -1e300, true, -1e300, MIN64},
        {"two to the 63", 9223372036854775808.0, true, 9223372036854775808.0, MAX64},
        {"empty", MechValue(), false, 0.0, 0},
        {"list", MechValue::list({1}), false, 0.0, 0},
        {"dictionary", MechValue::dict({{"a", 1}}), false, 0.0, 0},
    };
    for (const Case& c : CASES)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.value.read_real().has_value(), c.has);
        EXPECT_EQ(c.value.read_whole().has_value(), c.has);
        // An empty optional must not be dereferenced, so the values are compared only where one is
        // expected.
        if (c.has)
        {
            EXPECT_EQ(*c.value.read_real(), c.real);
            EXPECT_EQ(*c.value.read_whole(), c.whole);
        }
    }
}

TEST(MechValue, NanSaturatesToZero)
{
    EXPECT_EQ(MechValue::saturate(std::numeric_limits<double>::quiet_NaN()), 0);
    // An empty optional would not equal 0, so this also shows that NaN still counts as a number
    // that was read.
    EXPECT_EQ(MechValue(std::numeric_limits<double>::quiet_NaN()).read_whole(), 0);
}

TEST(MechValue, DictionariesFindAndReplaceKeys)
{
    MechValue d;
    // The first set turns an empty value into a dictionary. Setting "a" again replaces its entry,
    // so the size stays 2.
    d.set("a", 1);
    d.set("b", "two");
    d.set("a", 3);
    ASSERT_TRUE(d.is_dict());
    ASSERT_EQ(d.as_dict().size(), 2U);
    EXPECT_EQ(d.find("a")->as_int(), 3);
    EXPECT_EQ(d.find("b")->as_text(), "two");
    // A missing key and a value that is no dictionary both give a null pointer, so callers must
    // check before they dereference.
    EXPECT_EQ(d.find("c"), nullptr);
    EXPECT_EQ(MechValue(5).find("a"), nullptr);

    MechValue l;
    // Pushing turns an empty value into a list, and an empty value pushed into it still counts as
    // an element.
    l.push(1);
    l.push(MechValue());
    EXPECT_TRUE(l.is_list());
    EXPECT_EQ(l.as_list().size(), 2U);
    EXPECT_EQ(l, MechValue::list({1, MechValue()}));
    MechValue text("x");
    // Text is neither empty nor a container, so set and push leave it as it was.
    text.set("a", 1);
    text.push(2);
    EXPECT_EQ(text, MechValue("x"));
}

} // namespace
} // namespace razebrook

// Tolerant parsing of save text and the reading rules that turn one JSON value into a number or a flag.
#include "sim/save_json.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <string>

namespace razebrook
{
namespace
{

using nlohmann::json;
constexpr std::int64_t TOP = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t BOTTOM = std::numeric_limits<std::int64_t>::min();
constexpr double BIG = SaveJson::SATURATED_REAL;

TEST(SaveJson, OverflowingNumberSaturatesItsOwnValueAndKeepsTheRestOfTheDocument)
{
    // An integer of 401 digits, past the range of a double although it has no exponent.
    const std::string four_hundred_digits = "1" + std::string(400, '0');
    struct Case
    {
        const char* name;
        std::string text;
        const char* key;
        double expected;
    };
    // Too large saturates to the largest finite double with its sign kept, while too small reads
    // 0. The largest double itself expects the same BIG, because it is in range and passes through
    // unchanged.
    const Case cases[] = {
        {"exponent", R"({"a": 1e400, "b": 2})", "a", BIG},
        {"negative exponent", R"({"a": -1e400, "b": 2})", "a", -BIG},
        {"upper-case exponent with sign", R"({"a": 2.5E+999, "b": 2})", "a", BIG},
        {"just past the top", R"({"a": 1.8e308, "b": 2})", "a", BIG},
        {"long integer", R"({"a": )" + four_hundred_digits + R"(, "b": 2})", "a", BIG},
        {"huge exponent digits", R"({"a": 1e99999999999999999999999, "b": 2})", "a", BIG},
        {"underflow reads 0", R"({"a": 1e-400, "b": 2})", "a", 0.0},
        {"largest double is kept", R"({"a": 1.7976931348623157e308, "b": 2})", "a", BIG},
        {"inside an array", R"({"a": [3, 1e400], "b": 2})", "b", 2.0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const json d = SaveJson::parse(c.text);
        ASSERT_TRUE(d.is_object());
        EXPECT_EQ(SaveJson::number_real(d[c.key]), c.expected);
        // Reading b after the damaged value shows that only the number itself was replaced and the
        // text behind it still parses.
        EXPECT_EQ(SaveJson::number_whole(d["b"]), 2);
    }
    const json array = SaveJson::parse(R"({"a": [3, -1e400, 4]})");
    EXPECT_EQ(SaveJson::number_real(array["a"][1]), -BIG);
    EXPECT_EQ(SaveJson::number_whole(array["a"][2]), 4);
}

TEST(SaveJson, TextsThatLookLikeNumbersAreLeftAlone)
{
    // The text under b holds escaped quotes and ends in an escaped backslash. Whatever looks for
    // numbers has to follow both escapes: taking the last quote as escaped would hide the real
    // 1e400 under c, and taking an inner one as the end would change the text.
    const json d = SaveJson::parse(R"({"a": "1e400", "b": "say \"1e400\" \\", "c": 1e400})");
    ASSERT_TRUE(d.is_object());
    EXPECT_EQ(d["a"], "1e400");
    EXPECT_EQ(d["b"], "say \"1e400\" \\");
    EXPECT_EQ(SaveJson::number_real(d["c"]), BIG);
}

TEST(SaveJson, BrokenTextIsDiscardedWithoutThrowing)
{
    // Saturating a number must not repair the text around it: the object cut off after 1e400 and
    // the array with a trailing comma are still discarded. The others break on a leading zero, a
    // byte that is not UTF-8, or a missing end.
    for (const char* text :
         {"", "{", R"({"a": 1e400)", R"({"a": 01})", "{\"a\": \"\xff\"}", "[1e400,]", "nul"})
    {
        SCOPED_TRACE(text);
        EXPECT_TRUE(SaveJson::parse(text).is_discarded());
    }
    EXPECT_EQ(SaveJson::number_real(SaveJson::parse("-1e400")), -BIG);
}

TEST(SaveJson, NestingPastTheLimitReadsAsNullAndSparesTheRest)
{
    const int limit = SaveJson::JSON_DEPTH_MAX;
    // arrays(3) gives [[[]]].
    auto arrays = [](int depth)
    {
        return std::string(static_cast<std::size_t>(depth), '[') +
               std::string(static_cast<std::size_t>(depth), ']');
    };
    // How deep the value under "a" goes before it ends in something that is no array.
    auto depth_of = [](const json& value)
    {
        int depth = 0;
        const json* at = &value;
        // An empty array ends the walk without being counted, so arrays(3) gives a depth of 2 and
        // no null.
        while (at->is_array() && !at->empty())
        {
            at = &(*at)[0];
            ++depth;
        }
        return std::pair<int, bool>{depth, at->is_null()};
    };
    struct Case
    {
        const char* name;
        std::string text;
        int depth;    // arrays under "a"
        bool cut_off; // ends in the null that replaced what was too deep
    };
    // The outer object takes one level, so limit - 1 arrays fit under a. With exactly that many,
    // the innermost is empty and uncounted, giving limit - 2. One more array is replaced by null,
    // so limit - 1 are counted and the walk ends in the null. Brackets inside a string do not
    // count as nesting.
    const Case cases[] = {
        {"100,000 deep", R"({"a": )" + arrays(100000) + R"(, "b": 2})", limit - 1, true},
        {"one past the limit", R"({"a": )" + arrays(limit) + R"(, "b": 2})", limit - 1, true},
        {"at the limit", R"({"a": )" + arrays(limit - 1) + R"(, "b": 2})", limit - 2, false},
        {"brackets in a string", R"({"a": [")" + std::string(100000, '[') + R"("], "b": 2})", 1, false},
        {"a big number past the cut",
         R"({"a": )" + std::string(600, '[') + "1e400" + std::string(600, ']') + R"(, "b": 2})", limit - 1,
         true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const json d = SaveJson::parse(c.text);
        ASSERT_TRUE(d.is_object());
        EXPECT_EQ(SaveJson::number_whole(d["b"]), 2);
        EXPECT_EQ(depth_of(d["a"]), (std::pair<int, bool>{c.depth, c.cut_off}));
    }
    // The depth limit does not excuse missing closing brackets: unclosed nesting is discarded,
    // while balanced nesting of the same depth is still an array.
    EXPECT_TRUE(SaveJson::parse(std::string(100000, '[')).is_discarded());
    EXPECT_TRUE(SaveJson::parse(arrays(100000)).is_array());
}

TEST(SaveJson, SaturatingConversionToAWholeNumber)
{
    struct Case
    {
        const char* name;
        double value;
        std::int64_t expected;
    };
    // 2^63 is one above TOP and saturates, while -2^63 is exactly BOTTOM. Doubles just below 2^63
    // are 1024 apart, so 9223372036854774784 is the largest one that converts without saturating.
    const Case cases[] = {
        {"truncates up", 2.9, 2},
        {"truncates down", -2.9, -2},
        {"NaN", std::numeric_limits<double>::quiet_NaN(), 0},
        {"1e300", 1e300, TOP},
        {"-1e300", -1e300, BOTTOM},
        {"2^63", 9223372036854775808.0, TOP},
        {"-2^63", -9223372036854775808.0, BOTTOM},
        {"infinity", std::numeric_limits<double>::infinity(), TOP},
        {"below 2^63", 9223372036854774784.0, 9223372036854774784},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SaveJson::saturate_whole(c.value), c.expected);
    }
}

TEST(SaveJson, NumberKindsOnlyForTheNumberReaders)
{
    EXPECT_EQ(SaveJson::number_whole(json(std::numeric_limits<std::uint64_t>::max())), TOP);
    EXPECT_EQ(SaveJson::number_whole(json(9223372036854775808ULL)), TOP);
    EXPECT_EQ(SaveJson::number_whole(json(-5)), -5);
    EXPECT_EQ(SaveJson::number_whole(json(3.99)), 3);
    EXPECT_EQ(SaveJson::number_whole(SaveJson::parse("9223372036854775808")), TOP);
    // These readers take numbers only. The text "3" and true are refused here, though read_whole
    // and read_real turn such values into numbers.
    for (const json& other : {json("3"), json(true), json(nullptr), json::array(), json::object()})
    {
        SCOPED_TRACE(other.dump());
        EXPECT_FALSE(SaveJson::number_whole(other));
        EXPECT_FALSE(SaveJson::number_real(other));
    }
    // Neither side fits a double exactly; both round to 2^64.
    EXPECT_EQ(SaveJson::number_real(json(18446744073709551615ULL)), 18446744073709551615.0);
}

TEST(SaveJson, ReadingRuleOverEveryValueKind)
{
    struct Case
    {
        const char* name;
        json value;
        // No value means the kind cannot be read at all, as with null, arrays and objects. Text
        // that is no number is different: it reads 0.
        std::optional<std::int64_t> whole;
        std::optional<double> real;
    };
    // Whole numbers are cut toward zero, so -7.9 gives -7. Overflowing text reads as infinity
    // rather than BIG, because the string is converted here and did not pass through the number
    // saturation of parse.
    const Case cases[] = {
        {"number", json(7), 7, 7.0},
        {"real", json(7.9), 7, 7.9},
        {"negative real", json(-7.9), -7, -7.9},
        {"numeric text", json("12"), 12, 12.0},
        {"numeric text with blanks", json(" -4.5 "), -4, -4.5},
        {"other text", json("abc"), 0, 0.0},
        {"text with trailing letters", json("12abc"), 0, 0.0},
        {"empty text", json(""), 0, 0.0},
        {"true", json(true), 1, 1.0},
        {"false", json(false), 0, 0.0},
        {"null", json(nullptr), std::nullopt, std::nullopt},
        {"array", json::array({1}), std::nullopt, std::nullopt},
        {"object", json::object({{"a", 1}}), std::nullopt, std::nullopt},
        {"1e300", json(1e300), TOP, 1e300},
        {"2^63", json(9223372036854775808ULL), TOP, 9223372036854775808.0},
        {"overflowing text", json("1e400"), TOP, std::numeric_limits<double>::infinity()},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SaveJson::read_whole(c.value), c.whole);
        EXPECT_EQ(SaveJson::read_real(c.value), c.real);
    }
}

TEST(SaveJson, TextNumberGrammar)
{
    struct Case
    {
        const char* text;
        std::optional<double> expected;
    };
    // {} means the text is not a number. Blanks around the number, a leading plus and a point with
    // digits on one side only are accepted; hexadecimal, inf, nan and an exponent without digits
    // are not.
    const Case cases[] = {
        {"5", 5.0},   {"+5", 5.0},     {"-0.25", -0.25}, {".5", 0.5},     {"5.", 5.0},
        {"007", 7.0}, {"1e3", 1000.0}, {"2E-2", 0.02},   {"1e-400", 0.0}, {"\t3\n", 3.0},
        {"0x10", {}}, {"inf", {}},     {"nan", {}},      {"", {}},        {"-", {}},
        {".", {}},    {"1e", {}},      {"1 2", {}},      {"--1", {}},     {"1.2.3", {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(SaveJson::text_number(c.text), c.expected);
    }
    EXPECT_EQ(SaveJson::text_number("-1e400"), -std::numeric_limits<double>::infinity());
}

TEST(SaveJson, BooleanAndMemberTakeOnlyTheirOwnKinds)
{
    // The result is an optional. This one holds false; the next two are empty, which is what
    // EXPECT_FALSE checks there.
    EXPECT_EQ(SaveJson::boolean(json(false)), false);
    EXPECT_FALSE(SaveJson::boolean(json(1)));
    EXPECT_FALSE(SaveJson::boolean(json("true")));
    const json d = {{"a", 1}};
    ASSERT_NE(SaveJson::member(d, "a"), nullptr);
    EXPECT_EQ(*SaveJson::member(d, "a"), 1);
    EXPECT_EQ(SaveJson::member(d, "b"), nullptr);
    // Asking an array for a key gives a null pointer, the same as a missing key.
    EXPECT_EQ(SaveJson::member(json::array({1}), "a"), nullptr);
}

TEST(SaveJson, DumpIsCompactAndNeverThrows)
{
    EXPECT_EQ(SaveJson::dump(json{{"a", 1}, {"b", json::array({0.8, "x"})}}), R"({"a":1,"b":[0.8,"x"]})");
    // A byte that is not valid UTF-8 is written as the replacement character U+FFFD, where the
    // library's default dump would throw.
    EXPECT_EQ(SaveJson::dump(json("\xff")), "\"\xEF\xBF\xBD\"");
    // JSON has no infinity, so it is written as null and its value is lost on reading back.
    EXPECT_EQ(SaveJson::dump(json(std::numeric_limits<double>::infinity())), "null");
}

} // namespace
} // namespace razebrook

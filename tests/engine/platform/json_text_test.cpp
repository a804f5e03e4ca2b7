// JSON read statuses, ordered writing with shortest round-trip numbers, and constants files.
#include "engine/platform/constants_file.h"
#include "engine/platform/files.h"
#include "engine/platform/json_text.h"
#include "engine/platform/log.h"

#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

namespace razebrook
{
namespace
{

// Runs the JSON reader, writer and constants parser over literal text and compares the statuses,
// strings and values that come back. Tables of cases are walked by a single loop, with
// SCOPED_TRACE naming the row that failed. The nesting test also goes through the file layer: it
// points the user directory at a folder of its own, writes each case there, reads it, writes the
// value out and reads that again. The constants test collects error lines through a log sink
// shared by the whole process, so the sink has to come off again.
TEST(JsonText, ReadsReturnAStatusForEachKindOfInput)
{
    struct Case
    {
        const char* name;
        const char* text;
        JsonKind kind;
        FileStatus status;
    };
    // The wanted kind is judged apart from the syntax. `[1, 2]` is good JSON but gives WRONG_KIND
    // when an object is asked for, while text that does not parse gives MALFORMED. ANY relaxes
    // only the kind: empty text is still MALFORMED under it.
    const Case cases[] = {
        {"an object", "{\"job\": 3}", JsonKind::OBJECT, FileStatus::OK},
        {"an array where arrays are fine", "[{\"f\":0}]", JsonKind::OBJECT_OR_ARRAY, FileStatus::OK},
        {"an array asked as array", "[]", JsonKind::ARRAY, FileStatus::OK},
        {"an array where an object is wanted", "[1, 2]", JsonKind::OBJECT, FileStatus::WRONG_KIND},
        {"an object where an array is wanted", "{}", JsonKind::ARRAY, FileStatus::WRONG_KIND},
        {"a bare number", "3", JsonKind::OBJECT_OR_ARRAY, FileStatus::WRONG_KIND},
        {"a bare number, anything goes", "3", JsonKind::ANY, FileStatus::OK},
        {"truncated", "{\"job\": ", JsonKind::OBJECT, FileStatus::MALFORMED},
        {"empty", "", JsonKind::ANY, FileStatus::MALFORMED},
        {"trailing garbage", "{} x", JsonKind::OBJECT, FileStatus::MALFORMED},
        {"broken utf-8 inside a string", "{\"a\": \"\xff\"}", JsonKind::OBJECT, FileStatus::MALFORMED},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const JsonRead r = JsonText::parse(c.text, c.kind);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.ok(), c.status == FileStatus::OK);
    }
    // An absent file and a path that climbs with `..` get different statuses, so a caller can fall
    // back to defaults on the first without hiding the second.
    EXPECT_EQ(JsonText::read("user://surely_not_there.json").status, FileStatus::MISSING);
    EXPECT_EQ(JsonText::read("user://../x.json").status, FileStatus::BAD_PATH);
}

TEST(JsonText, WritesKeysInTheirOwnOrder)
{
    // ordered_json keeps insertion order. The plain json type sorts its keys, which would put
    // "events" first here.
    nlohmann::ordered_json record;
    record["verdict"] = "DOWN";
    record["stars"] = 3;
    record["in_lot"] = true;
    record["fall"] = {{"seconds", 1.5}, {"dir", {0.0, -1.0}}};
    // An explicit array is needed: a key that is merely touched holds null and would be written as
    // null, not [].
    record["events"] = nlohmann::ordered_json::array();
    EXPECT_EQ(
        JsonText::dump(record),
        R"({"verdict":"DOWN","stars":3,"in_lot":true,"fall":{"seconds":1.5,"dir":[0.0,-1.0]},"events":[]})");
    EXPECT_EQ(JsonText::dump(nlohmann::ordered_json{{"a", 1}}, 2), "{\n  \"a\": 1\n}");
    // A broken string is written with a replacement character instead of failing.
    const std::string bad = JsonText::dump(nlohmann::ordered_json(std::string("x\xff")));
    // Only the opening quote is checked, which is enough to show that text came back. The
    // library's own dump throws on invalid UTF-8 unless told otherwise.
    EXPECT_EQ(bad.front(), '"');
}

TEST(JsonText, NumbersAreShortestAndReadBackBitForBit)
{
    struct Case
    {
        double value;
        const char* text;
    };
    // Whole values keep their ".0" so they read back as floating point, and negative zero keeps
    // its sign. 0.30000000000000004 needs all 17 digits, since anything shorter reads back as a
    // neighbouring double.
    const Case cases[] = {
        {0.1, "0.1"},
        {1.0, "1.0"},
        {-0.0, "-0.0"},
        {0.30000000000000004, "0.30000000000000004"},
        {1e21, "1e+21"},
        {2.5e-8, "2.5e-08"},
        {123456.75, "123456.75"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(JsonText::number_text(c.value), c.text);
    }
    // JSON has no spelling for NaN or infinity, so both become null and the output stays
    // parseable.
    EXPECT_EQ(JsonText::number_text(std::nan("")), "null");
    EXPECT_EQ(JsonText::number_text(HUGE_VAL), "null");
    // A spread of awkward values survive a write and a read exactly.
    std::uint64_t bits = 0x9E3779B97F4A7C15ULL;
    for (int i = 0; i < 2000; ++i)
    {
        // Unsigned arithmetic wraps at 64 bits by definition, and the start value is fixed, so
        // each run tries the same 2000 numbers.
        bits = bits * 6364136223846793005ULL + 1442695040888963407ULL;
        double v = 0.0;
        // The shift clears the top two bits and the OR sets the next two. That leaves the sign
        // positive and the exponent field between 0x300 and 0x3FF, so the doubles run from 2^-255
        // to just under 2, with no zero, NaN or infinity among them.
        std::uint64_t candidate = (bits >> 2) | 0x3000000000000000ULL;
        std::memcpy(&v, &candidate, sizeof v);
        const JsonRead back = JsonText::parse("[" + JsonText::number_text(v) + "]", JsonKind::ARRAY);
        ASSERT_TRUE(back.ok());
        // As v is neither zero nor NaN, == holds only when the bits are identical.
        EXPECT_EQ(back.value[0].get<double>(), v);
    }
}

TEST(JsonText, NestingPastTheLimitIsMalformedAndWhatIsReadCanBeWrittenBack)
{
    const int limit = JsonText::JSON_DEPTH_MAX;
    auto arrays = [](int depth)
    {
        return std::string(static_cast<std::size_t>(depth), '[') +
               std::string(static_cast<std::size_t>(depth), ']');
    };
    // objects(2) gives {"a":{"a":1}}. The innermost 1 is a number and adds no level, so the depth
    // equals the argument, as it does for arrays.
    auto objects = [](int depth)
    {
        std::string text;
        for (int i = 0; i < depth; ++i)
        {
            text += "{\"a\":";
        }
        text += "1";
        return text + std::string(static_cast<std::size_t>(depth), '}');
    };
    struct Case
    {
        const char* name;
        std::string text;
        FileStatus status;
    };
    // The rows at limit and limit + 1 pin the limit as inclusive. In the string row the escaped
    // quote does not end the string, so the brace after it is still text and must not count as
    // nesting.
    const Case cases[] = {
        {"arrays 100,000 deep", arrays(100000), FileStatus::MALFORMED},
        {"objects 100,000 deep", objects(100000), FileStatus::MALFORMED},
        {"unclosed, 100,000 deep", std::string(100000, '['), FileStatus::MALFORMED},
        {"arrays one past the limit", arrays(limit + 1), FileStatus::MALFORMED},
        {"objects one past the limit", objects(limit + 1), FileStatus::MALFORMED},
        {"arrays at the limit", arrays(limit), FileStatus::OK},
        {"objects at the limit", objects(limit), FileStatus::OK},
        {"brackets inside a string are text", "[\"" + std::string(100000, '[') + "\\\"{\"]", FileStatus::OK},
        {"wide is fine",
         "[" + std::string(50000, ' ') +
             []
             {
                 // Each item opens two levels inside the outer array, so the text holds 40,001
                 // opening brackets but is never more than 3 deep. A count that forgot to go down
                 // on closing would reject it.
                 std::string items;
                 for (int i = 0; i < 20000; ++i)
                 {
                     items += i == 0 ? "[[]]" : ",[[]]";
                 }
                 return items;
             }() +
             "]",
         FileStatus::OK},
    };
    // The process id keeps test processes running side by side out of each other's folder.
    const std::filesystem::path user =
        std::filesystem::path(RAZEBROOK_BUILD_DIR) / ("json_depth_" + std::to_string(::getpid()));
    std::filesystem::create_directories(user);
    ASSERT_TRUE(Files::set_user_dir(user));
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(JsonText::parse(c.text, JsonKind::ANY).status, c.status);
        ASSERT_EQ(Files::write_text("user://deep.json", c.text), FileStatus::OK);
        const JsonRead read = JsonText::read("user://deep.json", JsonKind::ANY);
        ASSERT_EQ(read.status, c.status);
        if (read.ok())
        {
            // What was read is written back and reads again as the same value.
            ASSERT_EQ(JsonText::write("user://back.json", read.value), FileStatus::OK);
            const JsonRead back = JsonText::read("user://back.json", JsonKind::ANY);
            ASSERT_TRUE(back.ok());
            EXPECT_EQ(back.value, read.value);
            // The library treats 1 and 1.0 as equal, so comparing the text as well catches a
            // number that changed its type on the way.
            EXPECT_EQ(JsonText::dump(back.value, 2), JsonText::dump(read.value, 2));
        }
    }
    // The file still holds the last row, about 150,000 bytes, which was read without trouble under
    // the default limit a moment ago.
    EXPECT_EQ(JsonText::read("user://deep.json", JsonKind::ANY, 10).status, FileStatus::TOO_LARGE);
    std::filesystem::remove_all(user);
}

TEST(ConstantsFile, ReadsNamedValuesAndFallsBackToDefaults)
{
    std::vector<std::string> errors;
    Log::set_sink(
        [&](Log::Stream s, std::string_view line)
        {
            if (s == Log::Stream::ERR)
            {
                errors.emplace_back(line);
            }
        });
    const ConstantsFile c = ConstantsFile::parse("# the build stamp\n"
                                                 "HEAD = \"a1b2c3\"\n"
                                                 "VERSION=\"1.4.2\"\n"
                                                 "BUILT_AT = \"\"\n"
                                                 "LEGACY_FILES = [\"razebrook.save\", 3, \"old.save\"]\n"
                                                 "REVIEW_AFTER = 3\n"
                                                 "SPLIT = 0.25\n"
                                                 "ENABLED = true\n"
                                                 "this line is wrong\n"
                                                 "BROKEN = [1, \n"
                                                 "  \n",
                                                 "src/build_stamp.cfg");
    // The sink refers to the local errors vector, so it must be removed before the test returns.
    // The wrong-type lookups below also run without it, so the error count covers parsing alone.
    Log::set_sink(nullptr);
    // Bad lines are logged and skipped; they do not spoil the status or the good lines around
    // them.
    EXPECT_EQ(c.status(), FileStatus::OK);
    EXPECT_EQ(c.get_string("HEAD", "?"), "a1b2c3");
    EXPECT_EQ(c.get_string("VERSION", "?"), "1.4.2");
    EXPECT_TRUE(c.has("BUILT_AT"));
    // A value that is present but empty wins over the default.
    EXPECT_EQ(c.get_string("BUILT_AT", "x"), "");
    // The 3 in the list is not a string and is dropped, while its neighbours are kept.
    EXPECT_EQ(c.get_strings("LEGACY_FILES", {}), (std::vector<std::string>{"razebrook.save", "old.save"}));
    EXPECT_EQ(c.get_int("REVIEW_AFTER", 0), 3);
    EXPECT_EQ(c.get_number("SPLIT", 0.0), 0.25);
    EXPECT_TRUE(c.get_bool("ENABLED", false));
    EXPECT_EQ(c.get_string("REVIEW_AFTER", "fallback"), "fallback"); // wrong type
    // 0.25 is not cut down to 0; a fraction asked for as an integer gives the default.
    EXPECT_EQ(c.get_int("SPLIT", 7), 7);
    EXPECT_FALSE(c.has("BROKEN"));
    // One error is for the line without an assignment and one for the unclosed list. The line of
    // spaces at the end adds none.
    ASSERT_EQ(errors.size(), 2U);
    EXPECT_NE(errors[0].find("src/build_stamp.cfg line 9"), std::string::npos);
    EXPECT_NE(errors[1].find("line 10"), std::string::npos);

    const ConstantsFile missing = ConstantsFile::load("project://surely/missing.cfg");
    EXPECT_EQ(missing.status(), FileStatus::MISSING);
    EXPECT_EQ(missing.get_string("INTERSTITIAL", "none"), "none");
    EXPECT_TRUE(missing.names().empty());
}

} // namespace
} // namespace razebrook

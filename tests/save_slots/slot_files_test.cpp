// The store's file readers as pure functions: each field falls back alone, unknown keys ride along, and what
// is written reads back as the same record.
#include "save_slots/slot_files.h"

#include <gtest/gtest.h>
#include <string>

namespace razebrook
{
namespace
{
using Json = nlohmann::ordered_json;

// A value of the wrong type costs itself and nothing else: the number 1 is no boolean, so migrated
// stays false, while last and theme in the same object are still read.
TEST(SlotFiles, IndexFieldsFallBackAloneAndCountOnlyWholeSlots)
{
    const SlotIndex index = SlotFiles::read_index(
        R"({"migrated":1,"last":3.0,"erase":[2,2,"3",4,1.5,1,-1,1e308],"next":2,"next_new":"yes",)"
        R"("next_play":true,"theme":{"deep":[1,2,-0.5]}})");
    EXPECT_FALSE(index.migrated);
    EXPECT_EQ(index.last, 3);
    // Of the eight entries 2 and 1 survive, in file order: the second 2 is a duplicate, "3" is
    // text, 4 lies past the last slot, 1.5 is not whole, and -1 and 1e308 are out of range.
    EXPECT_EQ(index.erase, (std::vector<int>{2, 1}));
    EXPECT_EQ(index.next, 2);
    EXPECT_FALSE(index.next_new);
    EXPECT_TRUE(index.next_play);
    EXPECT_EQ(index.unknown, (Json{{"theme", {{"deep", {1, 2, -0.5}}}}}));
    EXPECT_EQ(SlotFiles::read_index(SlotFiles::index_text(index)), index);

    const SlotIndex flags_alone = SlotFiles::read_index(R"({"next":0,"next_new":true,"next_play":true})");
    EXPECT_EQ(flags_alone, SlotIndex{}) << "a change with no slot to go to means nothing";
}

TEST(SlotFiles, AnythingButAJsonObjectReadsAsAnEmptyRecord)
{
    // Alone this is an array, so not a record. Inside an object it still costs the whole record,
    // since the valid last beside it is dropped too.
    const std::string deep = std::string(600, '[') + std::string(600, ']');
    const std::string cases[] = {"",
                                 "[]",
                                 "null",
                                 "3",
                                 "{\"last\":2",
                                 "\xff\xfe{}",
                                 "{\"last\":2}{",
                                 deep,
                                 "{\"last\":2,\"x\":1e999}",
                                 "{\"a\":" + deep + ",\"last\":2}"};
    for (const std::string& text : cases)
    {
        SCOPED_TRACE(text.substr(0, 20));
        EXPECT_EQ(SlotFiles::read_index(text), SlotIndex{});
        EXPECT_EQ(SlotFiles::read_summary(text), SlotSummary{});
    }
}

TEST(SlotFiles, SummaryFieldsFallBackAloneAndTheGamesFieldsStay)
{
    struct Case
    {
        const char* text;
        SlotSummary expected;
    };
    // Expected fields run title, play time, created, last played, unknown keys. The fraction of
    // 1790000000.9 is cut off, a negative number reads as 0, and 1e300 seconds is held at
    // PLAY_S_MAX instead of being dropped.
    const Case cases[] = {
        {R"({"title":"Job 3, 4 stars","play_s":185,"created":1700000000,"last_played":1790000000.9})",
         {"Job 3, 4 stars", 185.0, 1700000000, 1790000000, Json::object()}},
        {R"({"title":5,"play_s":"185","created":"1700000000","last_played":true})", {}},
        {R"({"play_s":-20,"created":-1,"last_played":1e308})", {}},
        {R"({"play_s":1e999,"last_played":253402300800})", {}},
        {R"({"play_s":1e300})", {"", SlotFiles::PLAY_S_MAX, 0, 0, Json::object()}},
        {R"({"stars":3,"title":"x"})", {"x", 0.0, 0, 0, Json{{"stars", 3}}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        const SlotSummary read = SlotFiles::read_summary(c.text);
        EXPECT_EQ(read, c.expected);
        EXPECT_EQ(SlotFiles::read_summary(SlotFiles::summary_text(read)), read);
    }
}

TEST(SlotFiles, TheBootCounterIsItsDecimalDigitsOrZero)
{
    // Space around the digits and a leading plus are accepted, but one stray character, as in
    // "7x", makes the count 0. A number too large for the counter stops at BOOT_COUNT_MAX.
    const std::pair<const char*, int> cases[] = {
        {"", 0},     {"0", 0},   {"1", 1},  {" 2\n", 2}, {"+3", 3},
        {"-4", 0},   {"7x", 0},  {"x7", 0}, {"1 2", 0},  {"99999999999999", SlotFiles::BOOT_COUNT_MAX},
        {"\xff", 0}, {"1.5", 0},
    };
    for (const auto& [text, count] : cases)
    {
        SCOPED_TRACE(text);
        EXPECT_EQ(SlotFiles::read_boot_count(text), count);
    }
    EXPECT_EQ(SlotFiles::boot_count_text(2), "2");
    EXPECT_EQ(SlotFiles::boot_count_text(-3), "0");
}

TEST(SlotFiles, TextsWithBrokenUtf8AreWrittenAsTextThatReadsBack)
{
    SlotSummary summary;
    summary.title = "Job 1\xff";
    const std::string text = SlotFiles::summary_text(summary);
    const SlotSummary back = SlotFiles::read_summary(text);
    // The lone byte 0xff is not valid UTF-8, so it comes back as the three bytes of U+FFFD. After
    // that replacement the title is valid and another round trip leaves it alone.
    EXPECT_EQ(back.title, "Job 1\xef\xbf\xbd");
    EXPECT_EQ(SlotFiles::read_summary(SlotFiles::summary_text(back)), back);
}

} // namespace
} // namespace razebrook

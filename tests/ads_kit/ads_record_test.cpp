// The record file: what each damaged or strange text reads as, unknown keys carried through a write, and a
// write that fails losing nothing but itself.
#include "ads_kit/ads_record.h"
#include "ads_kit/pacer.h"
#include "ads_test_support.h"
#include "engine/platform/files.h"

#include <gtest/gtest.h>
#include <string>

namespace razebrook
{
namespace
{
using Json = nlohmann::ordered_json;

// One input text and the record it must parse to. An expected value of {} means a record of
// defaults.
struct RecordCase
{
    const char* name;
    std::string text;
    AdsRecord expected;
};

// Builds an expected record. A null first_seen keeps the default, and an asked of -1 is what a
// missing or rejected field reads as.
AdsRecord with(double play_s, std::int64_t good, double asked, const char* first_seen = nullptr,
               Json extra = Json::object())
{
    AdsRecord r;
    r.play_s = play_s;
    r.review_good = good;
    r.review_asked_unix = asked;
    if (first_seen != nullptr)
    {
        r.first_seen = first_seen;
    }
    r.extra = std::move(extra);
    return r;
}

// Text that is not a whole JSON object gives the default record, while inside a valid object a bad
// field loses only its own value.
TEST(AdsRecord, EachFieldFallsBackAlone)
{
    // The brackets balance, so this is valid JSON and only its depth can be the reason to refuse
    // it. The good play_s beside it is lost too.
    const std::string deep = std::string(200, '[') + std::string(200, ']');
    // The number cases mark the edges: 2.5 is refused as a count but 2.0 is taken, 1e400 is beyond
    // a double and falls back, and 18446744073709551615, which is 2^64 - 1, is held to the int64
    // maximum.
    const RecordCase cases[] = {
        {"empty text", "", {}},
        {"not JSON", "play_s: 12", {}},
        {"truncated", R"({"play_s": 1300.5, "review_g)", {}},
        {"an array", "[1300.5, 2]", {}},
        {"a number", "1300.5", {}},
        {"too deep", R"({"play_s": 5, "x": )" + deep + "}", {}},
        {"whole",
         R"({"first_seen":"2026-01-02T03:04:05","play_s":1300.5,"review_good":2,"review_asked_unix":1.7e9})",
         with(1300.5, 2, 1.7e9, "2026-01-02T03:04:05")},
        {"wrong types", R"({"first_seen":7,"play_s":"1300","review_good":"2","review_asked_unix":true})", {}},
        {"nulls", R"({"first_seen":null,"play_s":null,"review_good":null,"review_asked_unix":null})", {}},
        {"negatives", R"({"play_s":-5,"review_good":-1,"review_asked_unix":-7})", {}},
        {"out of range", R"({"play_s":1e400,"review_good":1e400,"review_asked_unix":-1e400})", {}},
        {"a fraction of a moment", R"({"review_good":2.5,"play_s":12})", with(12, 0, -1)},
        {"a whole float", R"({"review_good":2.0})", with(0, 2, -1)},
        {"a huge count", R"({"review_good":18446744073709551615})",
         with(0, std::numeric_limits<std::int64_t>::max(), -1)},
        {"one bad field", R"({"play_s":"x","review_good":4,"review_asked_unix":12.5})", with(0, 4, 12.5)},
        {"unknown keys", R"({"play_s":3,"theme":{"a":[1,2]},"n":null})",
         with(3, 0, -1, nullptr, Json{{"theme", {{"a", {1, 2}}}}, {"n", nullptr}})},
    };
    for (const RecordCase& c : cases)
    {
        // Names the case in a failure message; EXPECT_EQ then lets the remaining cases run.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(parse_ads_record(c.text), c.expected);
    }
}

TEST(AdsRecord, WritesKnownKeysFirstAndCarriesTheRest)
{
    // The unknown theme comes first here but must be written last. The two absent review fields
    // are written with their defaults, and 1300.44 is not snapped to tenths on the way.
    const AdsRecord r =
        parse_ads_record(R"({"theme":"dark","play_s":1300.44,"first_seen":"2026-01-02T03:04:05"})");
    EXPECT_EQ(ads_record_text(r), R"({"first_seen":"2026-01-02T03:04:05","play_s":1300.44,"review_good":0,)"
                                  R"("review_asked_unix":-1.0,"theme":"dark"})");
    EXPECT_EQ(parse_ads_record(ads_record_text(r)), r);
}

TEST(AdsRecord, SnapsPlayToTenthsWithoutOverflowing)
{
    EXPECT_EQ(snap_to_tenth(1300.44), 1300.4);
    // Just above the half, so it must go up to 15.1.
    EXPECT_EQ(snap_to_tenth(15.05000001), 15.1);
    // Multiplying this by ten would overflow to infinity, so the value must come back unchanged.
    EXPECT_EQ(snap_to_tenth(1e308), 1e308);
}

class AdsRecordFile : public ::testing::Test
{
  protected:
    // GoogleTest builds a new fixture for each test, so no record carries over from one test to
    // the next.
    TempUserDir user;
};

TEST_F(AdsRecordFile, AMissingOrStrangeFileReadsAsTheEmptyRecord)
{
    EXPECT_EQ(AdsKitPacer::read_record(), AdsRecord{});
    // Puts a folder at the record's own path. It has to be removed again before the text file can
    // be written there.
    ASSERT_EQ(Files::make_dirs(AdsKitPacer::FILE), FileStatus::OK);
    EXPECT_EQ(AdsKitPacer::read_record(), AdsRecord{}) << "a folder in its place";
    ASSERT_EQ(Files::remove(AdsKitPacer::FILE), FileStatus::OK);
    // One byte over the limit, the smallest size that must be refused.
    ASSERT_EQ(Files::write_text(AdsKitPacer::FILE, std::string(AdsKitPacer::RECORD_MAX_BYTES + 1, ' ')),
              FileStatus::OK);
    EXPECT_EQ(AdsKitPacer::read_record(), AdsRecord{}) << "too large";
}

TEST_F(AdsRecordFile, KeepsPlayAndFirstSeenThroughARestart)
{
    // The unknown key must survive the trip through the file along with the known fields.
    AdsRecord r = with(1300.4, 1, -1, "2026-01-02T03:04:05", Json{{"theirs", 1}});
    ASSERT_TRUE(AdsKitPacer::write_record(r));
    EXPECT_EQ(AdsKitPacer::read_record(), r);
}

TEST_F(AdsRecordFile, AReadOnlyFolderLosesOnlyThatWrite)
{
    ASSERT_TRUE(AdsKitPacer::write_record(with(10, 0, -1)));
    {
        // The inner block ends the lock's lifetime before the later write, which is expected to
        // succeed.
        ReadOnlyFolder locked(user.path);
        // Where the folder stays writable, the failing write cannot be staged, so the test is
        // skipped rather than failed.
        if (!locked.held())
        {
            GTEST_SKIP() << "cannot make the folder read-only here";
        }
        EXPECT_FALSE(AdsKitPacer::write_record(with(20, 0, -1)));
    }
    // Reading 10 and not 20 or an empty record shows that the failed write left the earlier file
    // whole.
    EXPECT_EQ(AdsKitPacer::read_record(), with(10, 0, -1));
    ASSERT_TRUE(AdsKitPacer::write_record(with(30, 0, -1)));
    EXPECT_EQ(AdsKitPacer::read_record(), with(30, 0, -1));
}

} // namespace
} // namespace razebrook

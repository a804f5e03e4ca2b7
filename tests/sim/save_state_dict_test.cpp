// The save's dictionary form: every key read back over every kind of value, the version rule, the job check,
// the book rows, the challenge counts, the catalogue and its migration, and the fixture saves.
#include "sim/save_json.h"
#include "sim/save_state.h"
#include "sim/sim_log.h"
#include "sim/tuning.h"

#include <array>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace razebrook
{
namespace
{

using nlohmann::json;
// Whole numbers too large for the type saturate here, so the kinds 1e300, 1e400 and 2^63 often
// share one expected value.
constexpr std::int64_t TOP = std::numeric_limits<std::int64_t>::max();

// The kinds of value every key is read over, as JSON text.
constexpr std::array<const char*, 14> KINDS = {"7",
                                               "7.9",
                                               "0.45",
                                               "\"12\"",
                                               "\"abc\"",
                                               "true",
                                               "false",
                                               "null",
                                               "[1]",
                                               "{\"a\": 1}",
                                               "1e300",
                                               "1e400",
                                               "9223372036854775808",
                                               "-5"};
// Matches KINDS index by index and serves only the failure messages. A new kind needs an entry
// here, in each expected array and in the two tables of the version test.
constexpr std::array<const char*, 14> KIND_NAMES = {
    "number", "real",  "fraction", "numeric text", "other text", "true", "false",
    "null",   "array", "object",   "1e300",        "1e400",      "2^63", "negative"};

// Text that does not parse reaches from_dict as a discarded value, so broken text and wrong
// top-level kinds go down the same path.
SaveStateRead read_text(const std::string& text) { return SaveState::from_dict(SaveJson::parse(text)); }

// A file that cannot be opened yields an empty string, not an error, so the callers have to notice
// it through the text or the read status.
std::string fixture(const char* name)
{
    std::ifstream in(std::string(RAZEBROOK_TEST_DATA_DIR) + "/sim/save_fixtures/" + name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Captures the simulation's warnings for one test.
class WarningLog
{
  public:
    // Installs a sink that points back at this object and keeps the previous one. lines is
    // declared before _old and so is already constructed when the sink goes live; swapping the two
    // members would let a warning reach a vector that does not exist yet.
    WarningLog()
        : _old(SimLog::set_sink(
              [this](SimLog::Level level, std::string_view line)
              {
                  // Lines of other levels are dropped, not passed on to the previous sink.
                  if (level == SimLog::Level::WARNING)
                  {
                      lines.emplace_back(line);
                  }
              }))
    {
    }
    // The installed sink holds this, so it must be replaced before the object goes away. Nested
    // logs unwind correctly because each puts back the sink it found.
    ~WarningLog() { SimLog::set_sink(std::move(_old)); }
    // A copy would restore the old sink a second time, while the installed sink would still point
    // at the first object.
    WarningLog(const WarningLog&) = delete;
    WarningLog& operator=(const WarningLog&) = delete;
    std::vector<std::string> lines;

  private:
    SimLog::Sink _old;
};

// Gives the array [state, level] for one part, so both values are compared at once. [0, 0] is a
// part still hidden.
json catalogue_row(const SaveState& s, const char* id)
{
    return {s.progress->state_of(id), s.progress->level_of(id)};
}

// [SECTION] One key at a time over every kind
struct KeyCase
{
    const char* name;
    const char* document; // "@" stands for the value under test
    // Reduces the state to one JSON value, which lets a single loop compare numbers, flags, texts,
    // rows and maps alike.
    std::function<json(const SaveState&)> observe;
    std::array<json, 14> expected; // in the order of KINDS
};

// Stands for a ledger row that was dropped, as opposed to one kept with corrected values.
const json NO_ROW = json::array();

std::vector<KeyCase> key_cases()
{
    // The master volume follows the general reading rule and is then clamped to 0..1: 7 gives 1.0,
    // the text "abc" and false give 0.0, and -5 gives 0.0. Only null, the array and the object
    // leave the default 0.8.
    const std::array<json, 14> volume_expected = {1.0, 1.0, 0.45, 1.0, 0.0, 1.0, 0.0,
                                                  0.8, 0.8, 0.8,  1.0, 1.0, 1.0, 0.0};
    // The other volumes take real numbers only. Text and flags leave the default 1.0, so "abc" and
    // false give 1.0 here where the master volume gives 0.0; -5 is still a number and clamps to
    // 0.0.
    const std::array<json, 14> number_volume = {1.0, 1.0, 0.45, 1.0, 1.0, 1.0, 1.0,
                                                1.0, 1.0, 1.0,  1.0, 1.0, 1.0, 0.0};
    // No day recorded and no best result, as in a new career.
    const auto defaults = json::array({-1, 0});
    // The keys differ in what they accept. best_rubble reads true as 1 while salvage reads it as
    // 0, and job ignores even the text "12". Lower bounds differ too: -5 becomes 0 for best_rubble
    // but 1 for best_site. A huge job number falls back to 1 when its district is closed, and is
    // capped at 100000 when the stars open every district. haptics and intro_seen turn false only
    // for a real false, reduced_motion turns true only for a real true.
    return {
        {"best_rubble",
         R"({"best_rubble": @})",
         [](const SaveState& s) { return json(s.best_rubble); },
         {7, 7, 0, 12, 0, 1, 0, 0, 0, 0, TOP, TOP, TOP, 0}},
        {"best_site",
         R"({"best_site": @})",
         [](const SaveState& s) { return json(s.best_site); },
         {7, 7, 1, 12, 1, 1, 1, 1, 1, 1, TOP, TOP, TOP, 1}},
        {"sites_cleared",
         R"({"sites_cleared": @})",
         [](const SaveState& s) { return json(s.sites_cleared); },
         {7, 7, 0, 12, 0, 1, 0, 0, 0, 0, TOP, TOP, TOP, 0}},
        {"ledger",
         R"({"ledger": @})",
         [](const SaveState& s) { return json(s.ledger.size()); },
         {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"ledger row level",
         R"({"ledger": [{"level": @, "haul": 5}]})",
         [](const SaveState& s) {
             // A level that is not a number drops the whole row, even when it is the text "12",
             // and the ledger is then empty, so row 0 must not be read. Numbers below 1, such as
             // 0.45 and -5, keep the row at level 1.
             return s.ledger.empty() ? NO_ROW : json({s.ledger[0].level, s.ledger[0].haul});
         },
         {json{7, 5}, json{7, 5}, json{1, 5}, NO_ROW, NO_ROW, NO_ROW, NO_ROW, NO_ROW, NO_ROW, NO_ROW,
          json{TOP, 5}, json{TOP, 5}, json{TOP, 5}, json{1, 5}}},
        {"ledger row haul",
         R"({"ledger": [{"haul": @}]})",
         [](const SaveState& s) {
             // The document has no level, which reads as 1 and does not cost the row. A haul of
             // the wrong kind does, while a haul of -5 is kept as 0.
             return s.ledger.empty() ? NO_ROW : json({s.ledger[0].level, s.ledger[0].haul});
         },
         {json{1, 7}, json{1, 7}, json{1, 0}, NO_ROW, NO_ROW, NO_ROW, NO_ROW, NO_ROW, NO_ROW, NO_ROW,
          json{1, TOP}, json{1, TOP}, json{1, TOP}, json{1, 0}}},
        {"job",
         R"({"job": @})",
         [](const SaveState& s) { return json(s.job); },
         {7, 7, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
        {"job with every district open",
         R"({"job": @, "job_stars": [3,3,3,3,3,3,3,3,3,3,3,3,3,3,3,3,3,3,3,3]})",
         [](const SaveState& s) { return json(s.job); },
         {7, 7, 1, 1, 1, 1, 1, 1, 1, 1, 100000, 100000, 100000, 1}},
        {"job_stars",
         R"({"job_stars": @})",
         [](const SaveState& s) { return json(s.job_stars); },
         {json::array(), json::array(), json::array(), json::array(), json::array(), json::array(),
          json::array(), json::array(), json::array({1}), json::array(), json::array(), json::array(),
          json::array(), json::array()}},
        {"job_stars element",
         R"({"job_stars": [@, 2]})",
         [](const SaveState& s) { return json(s.job_stars); },
         {json{3, 2}, json{3, 2}, json{0, 2}, json{0, 2}, json{0, 2}, json{0, 2}, json{0, 2}, json{0, 2},
          json{0, 2}, json{0, 2}, json{3, 2}, json{3, 2}, json{3, 2}, json{0, 2}}},
        {"intro_seen",
         R"({"intro_seen": @})",
         [](const SaveState& s) { return json(s.intro_seen); },
         {true, true, true, true, true, true, false, true, true, true, true, true, true, true}},
        {"daily_day",
         R"({"daily_day": @})",
         [](const SaveState& s) {
             // Day and best are observed together because they are reset together. Any number is
             // accepted as a day, even -5.
             return json{s.daily_day, s.daily_best};
         },
         {json{7, 0}, json{7, 0}, json{0, 0}, defaults, defaults, defaults, defaults, defaults, defaults,
          defaults, json{TOP, 0}, json{TOP, 0}, json{TOP, 0}, json{-5, 0}}},
        {"daily_best",
         R"({"daily_best": @})",
         [](const SaveState& s) {
             // A best without a day is kept next to the day -1.
             return json{s.daily_day, s.daily_best};
         },
         {json{-1, 7}, json{-1, 7}, json{-1, 0}, defaults, defaults, defaults, defaults, defaults, defaults,
          defaults, json{-1, TOP}, json{-1, TOP}, json{-1, TOP}, json{-1, 0}}},
        {"daily pair",
         R"({"daily_day": 6, "daily_best": @})",
         [](const SaveState& s) {
             // A damaged best takes the valid day 6 with it: both fall back to [-1, 0], so a day
             // never stays behind with a result that was not its own.
             return json{s.daily_day, s.daily_best};
         },
         {json{6, 7}, json{6, 7}, json{6, 0}, defaults, defaults, defaults, defaults, defaults, defaults,
          defaults, json{6, TOP}, json{6, TOP}, json{6, TOP}, json{6, 0}}},
        {"volume", R"({"volume": @})", [](const SaveState& s) { return json(s.volume); }, volume_expected},
        {"music_volume", R"({"music_volume": @})", [](const SaveState& s) { return json(s.music_volume); },
         number_volume},
        {"sfx_volume", R"({"sfx_volume": @})", [](const SaveState& s) { return json(s.sfx_volume); },
         number_volume},
        {"ui_volume", R"({"ui_volume": @})", [](const SaveState& s) { return json(s.ui_volume); },
         number_volume},
        {"reduced_motion",
         R"({"reduced_motion": @})",
         [](const SaveState& s) { return json(s.reduced_motion); },
         {false, false, false, false, false, true, false, false, false, false, false, false, false, false}},
        {"haptics",
         R"({"haptics": @})",
         [](const SaveState& s) { return json(s.haptics); },
         {true, true, true, true, true, true, false, true, true, true, true, true, true, true}},
        {"visuals",
         R"({"visuals": @})",
         [](const SaveState& s) { return json(s.visuals); },
         {"", "", "", "12", "abc", "", "", "", "", "", "", "", "", ""}},
        {"salvage",
         R"({"salvage": @})",
         [](const SaveState& s) { return json(s.salvage); },
         {7, 7, 0, 12, 0, 0, 0, 0, 0, 0, TOP, TOP, TOP, 0}},
        {"challenge_counts",
         R"({"challenge_counts": @})",
         [](const SaveState& s) { return json(s.challenge_counts); },
         {json::object(), json::object(), json::object(), json::object(), json::object(), json::object(),
          json::object(), json::object(), json::object(),
          json{{"chain", 0}, {"hardest", 0}, {"pillars", 0}, {"stars", 0}}, json::object(), json::object(),
          json::object(), json::object()}},
        {"challenge count", R"({"challenge_counts": {"pillars": @, "bogus": 3}})",
         [](const SaveState& s) { return json(s.challenge_counts); },
         []
         {
             // The ids other than pillars. They are absent from the document and so read 0, while
             // the unknown id bogus never shows up.
             const json rest = {{"chain", 0}, {"hardest", 0}, {"stars", 0}};
             const auto with = [&](json pillars)
             {
                 json all = rest;
                 all["pillars"] = std::move(pillars);
                 return all;
             };
             // A number is kept within 0..25, so 1e300 gives 25 and -5 gives 0. Any other kind
             // leaves pillars out of the map altogether, which is why those places expect rest
             // alone rather than a count of 0.
             return std::array<json, 14>{with(7), with(7), with(0), rest,     rest,     rest,     rest,
                                         rest,    rest,    rest,    with(25), with(25), with(25), with(0)};
         }()},
        {"progress",
         R"({"progress": @})",
         [](const SaveState& s) { return json(s.progress->found_count()); },
         {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"catalogue level",
         R"({"progress": {"level": @, "xp": 0.0, "entries": [{"id": "cab", "state": 2, "level": 1}]}})",
         [](const SaveState& s) { return catalogue_row(s, "cab"); },
         {json{2, 1}, json{2, 1}, json{0, 0}, json{2, 1}, json{0, 0}, json{2, 1}, json{0, 0}, json{0, 0},
          json{0, 0}, json{0, 0}, json{2, 1}, json{2, 1}, json{2, 1}, json{0, 0}}},
        {"catalogue xp",
         R"({"progress": {"level": 1, "xp": @, "entries": [{"id": "cab", "state": 2, "level": 1}]}})",
         [](const SaveState& s) { return catalogue_row(s, "cab"); },
         {json{2, 1}, json{2, 1}, json{2, 1}, json{2, 1}, json{2, 1}, json{2, 1}, json{2, 1}, json{0, 0},
          json{0, 0}, json{0, 0}, json{2, 1}, json{2, 1}, json{2, 1}, json{0, 0}}},
        {"catalogue entry",
         R"({"progress": {"level": 1, "xp": 0.0, "entries": [{"id": "cable", "state": @, "level": @}]}})",
         [](const SaveState& s) { return catalogue_row(s, "cable"); },
         {json{2, 3}, json{2, 3}, json{0, 0}, json{2, 3}, json{0, 0}, json{1, 1}, json{0, 0}, json{0, 0},
          json{0, 0}, json{0, 0}, json{2, 3}, json{2, 3}, json{2, 3}, json{0, 0}}},
    };
}

// Replaces every @, not just the first: the catalogue entry case uses two, so its state and level
// get the same value.
std::string fill(const char* document, const char* value)
{
    std::string text(document);
    for (std::size_t at = text.find('@'); at != std::string::npos; at = text.find('@', at))
    {
        text.replace(at, 1, value);
        // Continues behind the inserted text, so a value that itself held an @ could not keep the
        // loop going for ever.
        at += std::string_view(value).size();
    }
    return text;
}

TEST(SaveStateDict, EveryKeyFallsBackAloneOverEveryKindOfValue)
{
    for (const KeyCase& c : key_cases())
    {
        for (std::size_t k = 0; k < KINDS.size(); ++k)
        {
            const std::string text = fill(c.document, KINDS[k]);
            SCOPED_TRACE(std::string(c.name) + " / " + KIND_NAMES[k] + ": " + text);
            const SaveStateRead read = read_text(text);
            // One bad value never changes the status; even 1e400 leaves a document that parses and
            // counts as read.
            EXPECT_EQ(read.status, SaveStateRead::Status::READ);
            EXPECT_EQ(c.observe(read.state), c.expected[k]);
            // Whatever the damage, the state is complete and the book and the stars stay in range.
            EXPECT_TRUE(read.state.job_open(read.state.job));
            // The catalogue has all nine parts even when progress is absent or refused; the parts
            // nobody found are simply hidden.
            EXPECT_EQ(read.state.progress->entries().size(), 9u);
        }
    }
}

TEST(SaveStateDict, VersionRuleDeclinesNewerSavesUnread)
{
    // The stored version as the reading rule gives it: above 1 declines the whole save.
    const std::array<bool, 14> declined = {true,  true,  false, true, false, false, false,
                                           false, false, false, true, true,  true,  false};
    // The version as the warning prints it, after reading: 7.9 shows as 7 and 1e300 as the largest
    // whole number. The entries of accepted kinds are empty and not used.
    const std::array<const char*, 14> shown = {"7",
                                               "7",
                                               "",
                                               "12",
                                               "",
                                               "",
                                               "",
                                               "",
                                               "",
                                               "",
                                               "9223372036854775807",
                                               "9223372036854775807",
                                               "9223372036854775807",
                                               ""};
    for (std::size_t k = 0; k < KINDS.size(); ++k)
    {
        const std::string text = fill(R"({"version": @, "best_rubble": 999, "salvage": 50})", KINDS[k]);
        SCOPED_TRACE(std::string(KIND_NAMES[k]) + ": " + text);
        // Made anew for each kind, so lines starts empty, and before the read, because the warning
        // is given while reading.
        WarningLog log;
        const SaveStateRead read = read_text(text);
        if (declined[k])
        {
            EXPECT_EQ(read.status, SaveStateRead::Status::NEWER_VERSION);
            // The document holds valid values such as 999, so equality with a new state shows that
            // nothing was taken from a declined save.
            EXPECT_EQ(read.state, SaveState());
            EXPECT_EQ(log.lines,
                      (std::vector<std::string>{"SaveState: save version " + std::string(shown[k]) +
                                                " is newer than 1, keeping defaults"}));
        }
        else
        {
            // A version that is no usable number counts as not newer: null or "abc" does not cost
            // the player the save, and true reads as 1, which is still accepted.
            EXPECT_EQ(read.status, SaveStateRead::Status::READ);
            EXPECT_EQ(read.state.best_rubble, 999);
            EXPECT_EQ(read.state.salvage, 50);
            EXPECT_TRUE(log.lines.empty());
        }
    }
}

TEST(SaveStateDict, SomethingThatIsNoDictionaryGivesANewCareer)
{
    // The last two texts do not parse at all. They end in the same status as a valid document of
    // the wrong kind.
    for (const char* text : {"[]", "3", "\"save\"", "null", "{", ""})
    {
        SCOPED_TRACE(text);
        const SaveStateRead read = read_text(text);
        EXPECT_EQ(read.status, SaveStateRead::Status::NOT_AN_OBJECT);
        EXPECT_EQ(read.state, SaveState());
    }
}

// [SECTION] The format's stated cases
TEST(SaveStateDict, NewCareerIsWrittenAsStated)
{
    const json written = SaveState().to_dict();
    const json entries = written["progress"]["entries"];
    json expected = {
        {"version", 1},
        {"best_rubble", 0},
        {"best_site", 1},
        {"sites_cleared", 0},
        {"ledger", json::array()},
        {"job", 1},
        {"job_stars", json::array()},
        {"intro_seen", false},
        {"daily_day", -1},
        {"daily_best", 0},
        {"volume", 0.8},
        {"music_volume", 1.0},
        {"sfx_volume", 1.0},
        {"ui_volume", 1.0},
        {"reduced_motion", false},
        {"haptics", true},
        {"visuals", ""},
        {"salvage", 0},
        {"challenge_counts", json::object()},
    };
    // Starts as an explicit array, and the loop fills it in the order of PART_IDS; arrays compare
    // by position, so the written entries have to follow that order.
    json rows = json::array();
    for (std::string_view id : Tuning::PART_IDS)
    {
        rows.push_back({{"id", id}, {"state", 0}, {"level", 0}});
    }
    expected["progress"] = {{"level", 1}, {"xp", 0.0}, {"entries", rows}};
    // Compares the whole document, so a key added to the save format has to be added to expected
    // and to the count below.
    EXPECT_EQ(written, expected);
    EXPECT_EQ(written.size(), 20u);
    // The library treats 0 and 0.0 as equal, so the comparison above would not notice a real
    // number written as a whole one.
    EXPECT_TRUE(written["progress"]["xp"].is_number_float());
    EXPECT_TRUE(written["volume"].is_number_float());
}

TEST(SaveStateDict, RoundTripIsAFixedPointFromTheSecondWriteOn)
{
    SaveState s;
    // Each value set here differs from that of a new state, so a key lost on the way could not
    // pass by reading back its default.
    s.best_rubble = 4242;
    s.best_site = 7;
    s.sites_cleared = 17;
    s.volume = 0.45;
    s.haptics = false;
    s.visuals = "low";
    const json first = s.to_dict();
    const SaveState back = SaveState::from_dict(first).state;
    EXPECT_EQ(back.best_rubble, 4242);
    EXPECT_EQ(back.best_site, 7);
    EXPECT_EQ(back.sites_cleared, 17);
    EXPECT_EQ(back.volume, 0.45);
    EXPECT_FALSE(back.haptics);
    EXPECT_EQ(back.visuals, "low");
    // The counts were never written, so they read back as all four ids at 0; from there on nothing changes.
    const json second = back.to_dict();
    EXPECT_EQ(second["challenge_counts"], (json{{"chain", 0}, {"hardest", 0}, {"pillars", 0}, {"stars", 0}}));
    // Puts the filled-in counts into the first document to show that they are its only difference
    // from the second.
    json first_counted = first;
    first_counted["challenge_counts"] = second["challenge_counts"];
    EXPECT_EQ(second, first_counted);
    EXPECT_EQ(SaveState::from_dict(second).state.to_dict(), second);
    // The same trip through actual text, which also covers how numbers such as 0.45 are written
    // and parsed.
    EXPECT_EQ(SaveState::from_dict(SaveJson::parse(SaveJson::dump(second))).state.to_dict(), second);
}

TEST(SaveStateDict, ToDictSharesNothingWithTheState)
{
    SaveState s;
    s.ledger.push_back({2, 300});
    s.job_stars = {3, 1};
    const json written = s.to_dict();
    s.ledger.clear();
    s.job_stars.push_back(2);
    // The catalogue is reached through a pointer, so this would show a document that still
    // referred to the live one.
    s.discover_upgrade("ball");
    s.challenge_counts["pillars"] = 4;
    EXPECT_EQ(written["ledger"].size(), 1u);
    EXPECT_EQ(written["job_stars"], (json{3, 1}));
    // Picks the entry by position, so a new order of PART_IDS changes which part is looked at
    // here.
    EXPECT_EQ(written["progress"]["entries"][1]["state"], 0);
    EXPECT_TRUE(written["challenge_counts"].empty());
}

TEST(SaveStateDict, PurseAndBoughtRungsSurviveTheRoundTrip)
{
    SaveState s;
    // Has to cover the three purchases below; a failed purchase stops the test.
    s.salvage = 5000;
    ASSERT_TRUE(s.discover_upgrade("cable"));
    ASSERT_TRUE(s.buy_upgrade("cable"));
    ASSERT_TRUE(s.buy_upgrade("cable"));
    ASSERT_TRUE(s.discover_upgrade("cab"));
    ASSERT_TRUE(s.buy_upgrade("cab"));
    // Taken after the purchases instead of worked out from prices, so the test does not depend on
    // what the rungs cost.
    const std::int64_t purse = s.salvage;
    const SaveState back = SaveState::from_dict(s.to_dict()).state;
    EXPECT_EQ(back.salvage, purse);
    // State 2 with level 2 after two purchases. The part never discovered stays at [0, 0], so
    // nothing spills over between neighbours.
    EXPECT_EQ(catalogue_row(back, "cable"), (json{2, 2}));
    EXPECT_EQ(catalogue_row(back, "ball"), (json{0, 0}));
    EXPECT_EQ(catalogue_row(back, "cab"), (json{2, 1}));
    const json second = back.to_dict();
    EXPECT_EQ(SaveState::from_dict(second).state.to_dict(), second);
}

TEST(SaveStateDict, StatedDamagedDictionariesReadKeyByKey)
{
    const SaveState empty = read_text("{}").state;
    EXPECT_EQ(empty.best_rubble, 0);
    EXPECT_EQ(empty.best_site, 1);
    EXPECT_EQ(empty.salvage, 0);
    EXPECT_TRUE(empty.progress->shop_rows().empty());

    // Each key fails in its own way: the text reads 0, -9 is raised to the lowest site 1, 4.0 is
    // clamped to 1.0, "yes" is no flag and leaves haptics on, and the number 12 is no text, so
    // visuals stays empty.
    const SaveState mixed =
        read_text(
            R"({"best_rubble": "not a number", "best_site": -9, "volume": 4.0, "haptics": "yes", "visuals": 12})")
            .state;
    EXPECT_EQ(mixed.best_rubble, 0);
    EXPECT_EQ(mixed.best_site, 1);
    EXPECT_EQ(mixed.volume, 1.0);
    EXPECT_TRUE(mixed.haptics);
    EXPECT_EQ(mixed.visuals, "");

    const SaveState newer = read_text(R"({"version": 6, "best_rubble": 999})").state;
    EXPECT_EQ(newer.best_rubble, 0);

    const SaveState lot = read_text(R"({"salvage": "a lot", "progress": "not a dictionary"})").state;
    EXPECT_EQ(lot.salvage, 0);
    EXPECT_EQ(lot.progress->found_count(), 0);

    // Numbers out of range are clamped and do not count as damage: state 99 becomes 2 and level
    // 999 becomes 3, the top for the cable.
    const SaveState clamped =
        read_text(
            R"({"salvage": 50, "progress": {"level": 1, "xp": 0.0, "entries": [{"id": "cable", "state": 99, "level": 999}]}})")
            .state;
    EXPECT_EQ(clamped.salvage, 50);
    EXPECT_EQ(catalogue_row(clamped, "cable"), (json{2, 3}));

    // The number, the text and the row with an unreadable level are dropped, and only the valid
    // last row remains.
    const SaveState book =
        read_text(R"({"ledger": [1, "x", {"level": "a"}, {"level": 4, "haul": 70}]})").state;
    EXPECT_EQ(book.ledger, (std::vector<SaveState::LedgerRow>{{4, 70}}));

    EXPECT_EQ(read_text(R"({"job": "seven"})").state.job, 1);
    // A bad element becomes 0 and is not removed, because the position says which job the stars
    // belong to: the first element is job 1.
    EXPECT_EQ(read_text(R"({"job_stars": [9, "x", -2]})").state.job_stars,
              (std::vector<std::int64_t>{3, 0, 0}));

    // A save without the key counts as having seen the intro. A new career writes false
    // explicitly, so reading it back still gives false.
    EXPECT_TRUE(read_text(R"({"version": 1, "job": 3})").state.intro_seen);
    SaveState seen;
    seen.intro_seen = true;
    EXPECT_TRUE(SaveState::from_dict(seen.to_dict()).state.intro_seen);
    EXPECT_FALSE(SaveState::from_dict(SaveState().to_dict()).state.intro_seen);

    const SaveState no_daily = read_text(R"({"best_rubble": 50})").state;
    // Day -1 is also the stored value for no day at all, and asking for it must still give 0.
    for (std::int64_t day : {-1, 0, 6, 20000})
    {
        EXPECT_EQ(no_daily.daily_best_on(day), 0) << day;
    }
    SaveState daily;
    ASSERT_TRUE(daily.record_daily(6, 100));
    EXPECT_EQ(SaveState::from_dict(daily.to_dict()).state.daily_best_on(6), 100);

    SaveState pillars;
    pillars.challenge_counts["pillars"] = 25;
    EXPECT_EQ(SaveState::from_dict(pillars.to_dict()).state.challenge_count("pillars"), 25);
}

TEST(SaveStateDict, BookKeepsItsOrderAndItsNewestFiveHundredRows)
{
    const SaveState three =
        read_text(
            R"({"ledger": [{"level": 3, "haul": 1}, {"level": 1, "haul": 2}, {"level": 2, "haul": 3}]})")
            .state;
    EXPECT_EQ(three.ledger, (std::vector<SaveState::LedgerRow>{{3, 1}, {1, 2}, {2, 3}}));

    json rows = json::array();
    for (int i = 0; i < 620; ++i)
    {
        rows.push_back({{"level", 1}, {"haul", i}});
        // Every real row is followed by one that is dropped, so the 1240 elements hold 620 rows,
        // and the junk must not use up places in the book.
        rows.push_back("junk");
    }
    const SaveState long_book = SaveState::from_dict({{"ledger", rows}}).state;
    ASSERT_EQ(long_book.ledger.size(), SaveState::LEDGER_MAX);
    // The oldest 620 - 500 = 120 rows go, so the book runs from haul 120 to haul 619 with its
    // order kept.
    EXPECT_EQ(long_book.ledger.front().haul, 120);
    EXPECT_EQ(long_book.ledger.back().haul, 619);
}

TEST(SaveStateDict, JobCheckMovesAClosedJobToAnOpenOne)
{
    struct Case
    {
        const char* name;
        const char* document;
        std::int64_t job;
    };
    // A job in a closed district moves to the first job with fewer than three stars: stars [3, 3,
    // 1] lead to job 3, and [3, 3, 3] to job 4, which has none yet. The cap comes before that
    // check: 1e12 first becomes 100000, which is open here and stays. An open job is left alone
    // even if earlier ones lack stars.
    const Case cases[] = {
        {"stated case", R"({"job": 30, "job_stars": [3]})", 2},
        {"open job stays", R"({"job": 9, "job_stars": [3, 3]})", 9},
        {"closed district goes to the first open job short of three stars",
         R"({"job": 15, "job_stars": [3, 3, 1]})", 3},
        {"closed district goes to the next open job", R"({"job": 15, "job_stars": [3, 3, 3]})", 4},
        {"an endless contract needs the last district", R"({"job": 50, "job_stars": [3, 3, 3]})", 4},
        {"a wild job is capped first",
         R"({"job": 1e12, "job_stars": [3,3,3,3,3,3,3,3,3,3,3,3,3,3,3,3,3,3,3,3]})", 100000},
        {"job 0 reads as job 1", R"({"job": 0, "job_stars": [1]})", 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const SaveState s = read_text(c.document).state;
        EXPECT_EQ(s.job, c.job);
        EXPECT_TRUE(s.job_open(s.job));
    }

    json stars = json::array();
    // Five more elements than the longest list that is kept; the surplus must be cut off and not
    // refuse the list.
    for (int i = 0; i < 100'005; ++i)
    {
        stars.push_back(1);
    }
    const SaveState many = SaveState::from_dict({{"job_stars", stars}}).state;
    EXPECT_EQ(many.job_stars.size(), static_cast<std::size_t>(SaveState::JOB_MAX));
}

TEST(SaveStateDict, DamagedCatalogueIsRefusedWholeWhileOtherKeysLoad)
{
    // The second entry has no id, and that refuses the entire catalogue, including the sound cable
    // row before it. The keys outside progress load as usual.
    const SaveState s =
        read_text(
            R"({"salvage": 60, "job_stars": [3], "volume": 0.3, "progress": {"level": 1, "xp": 0.0,
        "entries": [{"id": "cable", "state": 2, "level": 2}, {"state": 2}]}})")
            .state;
    EXPECT_EQ(s.salvage, 60);
    EXPECT_EQ(s.stars_on(1), 3);
    EXPECT_EQ(s.volume, 0.3);
    EXPECT_EQ(s.progress->found_count(), 0);
    EXPECT_EQ(catalogue_row(s, "cable"), (json{0, 0}));

    // In turn: the level is missing, the level is below 1, the xp is negative, the entries are an
    // object, and an entry is no object.
    for (const char* progress :
         {R"({"xp": 0.0, "entries": []})", R"({"level": 0, "xp": 0.0, "entries": []})",
          R"({"level": 1, "xp": -1, "entries": []})", R"({"level": 1, "xp": 0.0, "entries": {}})",
          R"({"level": 1, "xp": 0.0, "entries": [3]})"})
    {
        SCOPED_TRACE(progress);
        const SaveState refused =
            read_text(std::string(R"({"salvage": 9, "progress": )") + progress + "}").state;
        EXPECT_EQ(refused.salvage, 9);
        EXPECT_EQ(refused.progress->found_count(), 0);
    }
}

TEST(SaveStateDict, OlderSavesCarryTheBoomOverToTheCableAndTheLaterDuplicateWins)
{
    struct Case
    {
        const char* name;
        const char* entries;
        json cable;
    };
    // A boom row is read as a cable row, and among rows for the same part the last in file order
    // wins, whichever id it used. With the cable at level 1 followed by the boom at level 3, the
    // cable ends at level 3.
    const Case cases[] = {
        {"boom alone", R"([{"id": "boom", "state": 2, "level": 2}])", json{2, 2}},
        {"cable after boom wins",
         R"([{"id": "boom", "state": 2, "level": 2}, {"id": "cable", "state": 2, "level": 1}])", json{2, 1}},
        {"boom after cable wins",
         R"([{"id": "cable", "state": 2, "level": 1}, {"id": "boom", "state": 2, "level": 3}])", json{2, 3}},
        {"two booms, the later wins",
         R"([{"id": "boom", "state": 1, "level": 1}, {"id": "boom", "state": 2, "level": 2}])", json{2, 2}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const SaveState s =
            read_text(std::string(R"({"progress": {"level": 1, "xp": 0.0, "entries": )") + c.entries + "}}")
                .state;
        EXPECT_EQ(catalogue_row(s, "cable"), c.cable);
        EXPECT_EQ(s.progress->entries().size(), 9u);
        // The old id is only translated while reading; it never becomes a part of its own.
        EXPECT_EQ(s.progress->get_entry("boom"), nullptr);
    }

    // Ids that are no longer parts are dropped around the parts that still are.
    const SaveState dropped =
        read_text(R"({"progress": {"level": 1, "xp": 0.0, "entries": [{"id": "boom", "state": 2, "level": 2},
        {"id": "hook", "state": 2, "level": 1}, {"id": "cab", "state": 2, "level": 1},
        {"id": "magnet", "state": 1, "level": 1}]}})")
            .state;
    EXPECT_EQ(catalogue_row(dropped, "cable"), (json{2, 2}));
    EXPECT_EQ(catalogue_row(dropped, "cab"), (json{2, 1}));
    EXPECT_EQ(dropped.progress->entries().size(), 9u);
    EXPECT_EQ(dropped.progress->get_entry("hook"), nullptr);
    EXPECT_EQ(dropped.progress->get_entry("magnet"), nullptr);
}

TEST(SaveStateDict, DeeplyNestedDamageCostsOnlyItsField)
{
    // Far deeper than the parser's nesting limit but properly closed, so the document still
    // parses, with null in place of what lies too deep.
    const std::string deep = std::string(20000, '[') + std::string(20000, ']');
    const std::string text =
        R"({"salvage": 40, "visuals": )" + deep +
        R"(, "progress": {"level": 1, "xp": 0.0, "entries": [{"id": "cab", "state": 2, "level": )" + deep +
        R"(}]}})";
    const SaveStateRead read = read_text(text);
    ASSERT_EQ(read.status, SaveStateRead::Status::READ);
    EXPECT_EQ(read.state.salvage, 40);
    EXPECT_EQ(read.state.visuals, "");
    // The unreadable level reads 0 while the state is kept, so this damage does not refuse the
    // catalogue the way a missing id does.
    EXPECT_EQ(catalogue_row(read.state, "cab"), (json{2, 0}));
}

// [SECTION] Fixture saves
TEST(SaveStateDict, OldSaveFixtureLoadsMigrated)
{
    const std::string text = fixture("old_save.json");
    // A fixture that was not found arrives as empty text; this check names that cause before the
    // read status fails.
    ASSERT_FALSE(text.empty());
    const SaveStateRead read = read_text(text);
    ASSERT_EQ(read.status, SaveStateRead::Status::READ);
    const SaveState& s = read.state;
    ASSERT_EQ(s.progress->entries().size(), 9u);
    EXPECT_EQ(catalogue_row(s, "cable"), (json{2, 2}));
    EXPECT_EQ(catalogue_row(s, "ball"), (json{2, 1}));
    // Together with cable and ball these seven make up the nine parts.
    for (const char* hidden : {"cab", "lamp", "net", "jib", "pear", "counterweight", "winch"})
    {
        EXPECT_EQ(catalogue_row(s, hidden), (json{0, 0})) << hidden;
    }
    EXPECT_EQ(s.progress->get_entry("hook"), nullptr);
    EXPECT_EQ(s.progress->get_entry("magnet"), nullptr);
    EXPECT_EQ(s.salvage, 77);
    EXPECT_EQ(s.upgrade_price("ball"), 154);
    EXPECT_TRUE(s.next_rung_is_earned("cable"));
    // The next cable rung is earned and not sold, and -1 stands for having no price; the ball's
    // next rung does have one.
    EXPECT_EQ(s.upgrade_price("cable"), -1);
    EXPECT_TRUE(s.intro_seen);
    EXPECT_EQ(s.daily_day, -1);
    EXPECT_EQ(s.daily_best, 0);
    EXPECT_EQ(s.job, 5);
    EXPECT_EQ(s.total_stars(), 7);
    EXPECT_EQ(s.ledger.size(), 5u);
    EXPECT_EQ(s.volume, 0.6);
    EXPECT_EQ(s.music_volume, 0.5);
    EXPECT_FALSE(s.haptics);
    // Compares from the second write on, since the first read may fill in counts that the save did
    // not hold.
    const json second = SaveState::from_dict(s.to_dict()).state.to_dict();
    EXPECT_EQ(SaveState::from_dict(SaveJson::parse(SaveJson::dump(second))).state.to_dict(), second);

    // The same file cut short does not parse: a new career, reported as such.
    const SaveStateRead cut = read_text(text.substr(0, text.size() * 3 / 5));
    EXPECT_EQ(cut.status, SaveStateRead::Status::NOT_AN_OBJECT);
    EXPECT_EQ(cut.state, SaveState());
}

TEST(SaveStateDict, NewerSaveFixtureIsDeclinedWithTheWarning)
{
    // Must exist before the read, which is when the warning is given.
    WarningLog log;
    const SaveStateRead read = read_text(fixture("newer_save.json"));
    EXPECT_EQ(read.status, SaveStateRead::Status::NEWER_VERSION);
    EXPECT_EQ(read.state, SaveState());
    EXPECT_EQ(log.lines,
              (std::vector<std::string>{"SaveState: save version 2 is newer than 1, keeping defaults"}));
}

TEST(SaveStateDict, DamagedSaveFixtureLosesOnlyItsDamagedFields)
{
    const SaveStateRead read = read_text(fixture("damaged_save.json"));
    ASSERT_EQ(read.status, SaveStateRead::Status::READ);
    const SaveState& s = read.state;
    // A number past the range is kept at the limit; the other damaged keys around it go back to
    // their defaults.
    EXPECT_EQ(s.best_rubble, TOP);
    EXPECT_EQ(s.best_site, 1);
    EXPECT_EQ(s.sites_cleared, 0);
    EXPECT_EQ(s.ledger, (std::vector<SaveState::LedgerRow>{{4, 70}, {TOP, 0}}));
    EXPECT_EQ(s.job_stars, (std::vector<std::int64_t>{3, 0, 0, 3, 0}));
    // With the stars above, job 2 is the first job short of three stars.
    EXPECT_EQ(s.job, 2);
    EXPECT_TRUE(s.intro_seen);
    EXPECT_EQ(s.daily_day, -1);
    EXPECT_EQ(s.daily_best, 0);
    EXPECT_EQ(s.volume, 0.5);
    EXPECT_EQ(s.music_volume, 1.0);
    EXPECT_EQ(s.sfx_volume, 0.0);
    EXPECT_EQ(s.ui_volume, 1.0);
    EXPECT_FALSE(s.reduced_motion);
    EXPECT_TRUE(s.haptics);
    EXPECT_EQ(s.visuals, "");
    EXPECT_EQ(s.salvage, 250);
    // chain is missing, not 0: an id absent from the save reads 0, while one stored with an
    // unusable kind of value is left out. pillars stands at its cap.
    EXPECT_EQ(s.challenge_counts,
              (std::map<std::string, std::int64_t>{{"pillars", 25}, {"hardest", 0}, {"stars", 0}}));
    EXPECT_EQ(s.progress->found_count(), 0);
    // The first write still lacks chain and reading it back adds the id at 0, so the document is
    // stable only from the second write on.
    const json second = SaveState::from_dict(s.to_dict()).state.to_dict();
    EXPECT_EQ(SaveState::from_dict(second).state.to_dict(), second);
}

} // namespace
} // namespace razebrook

// Seeded random save documents, built from every kind of value, must load into a sound career whose
// dictionary form is a fixed point from the second write on.
#include "sim/challenges.h"
#include "sim/rng.h"
#include "sim/save_json.h"
#include "sim/save_state.h"
#include "sim/sim_log.h"

#include <array>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace razebrook
{
namespace
{

using nlohmann::json;

// Each entry is raw JSON text pasted in unquoted, so the strings carry their own escaped quotes.
// The set mixes types and edge numbers: 1e400 exceeds a double's range and 9223372036854775808 is
// one past the largest signed 64-bit integer.
constexpr std::array<const char*, 24> SCALARS = {"7",
                                                 "7.9",
                                                 "0.45",
                                                 "\"12\"",
                                                 "\"abc\"",
                                                 "true",
                                                 "false",
                                                 "null",
                                                 "1e300",
                                                 "1e400",
                                                 "9223372036854775808",
                                                 "-5",
                                                 "0",
                                                 "1",
                                                 "2",
                                                 "3",
                                                 "25",
                                                 "0.8",
                                                 "\"low\"",
                                                 "-1",
                                                 "100000",
                                                 "35",
                                                 "-1e400",
                                                 "\"\""};
// Rows draw from this list with replacement, so one catalogue can name the same id twice and leave
// others out.
constexpr std::array<const char*, 13> IDS = {"cable", "ball", "counterweight", "winch", "pear",
                                             "jib",   "lamp", "net",           "cab",   "boom",
                                             "hook",  "",     "CABLE"};
constexpr std::array<const char*, 21> KEYS = {
    "version",          "best_rubble", "best_site",      "sites_cleared", "ledger",  "job",
    "job_stars",        "intro_seen",  "daily_day",      "daily_best",    "volume",  "music_volume",
    "sfx_volume",       "ui_volume",   "reduced_motion", "haptics",       "visuals", "salvage",
    "challenge_counts", "progress",    "extra"};

// Writes one random save text from a seed; every text is valid JSON.
class DocumentMaker
{
  public:
    // The seed fixes the whole document, because every choice below draws from this one generator.
    // Adding, removing or reordering a draw changes the text that a given seed produces.
    explicit DocumentMaker(std::int64_t seed) : _rng(seed) {}

    std::string document()
    {
        std::string out = "{";
        bool first = true;
        for (const char* key : KEYS)
        {
            // Each key is dropped independently about three times in ten, so loading is also tried
            // with missing keys. If every key is dropped the result is {}.
            if (chance(0.3))
            {
                continue;
            }
            // The comma depends on whether a key has been written yet, not on the position in
            // KEYS, since the leading keys may have been skipped.
            out += first ? "" : ", ";
            first = false;
            out += "\"" + std::string(key) + "\": " + value_for(key);
        }
        return out + "}";
    }

  private:
    bool chance(double p) { return _rng.next() < p; }
    // Scales a draw to an index and truncates: with n = 4, a draw of 0.8 gives 3.2 and so 3. The
    // result stays below n only while the draw is below 1.
    std::size_t pick(std::size_t n) { return static_cast<std::size_t>(_rng.next() * static_cast<double>(n)); }
    std::string scalar() { return SCALARS[pick(SCALARS.size())]; }
    std::string id() { return "\"" + std::string(IDS[pick(IDS.size())]) + "\""; }

    // Any value at all: mostly scalars, sometimes a small array or object of them.
    std::string any(int depth = 0)
    {
        // One draw settles the kind: below 0.7 a scalar, below 0.85 an array, otherwise an object.
        // Containers can open at depths 0, 1 and 2 only, so nesting stops at three levels and the
        // recursion ends.
        const double roll = _rng.next();
        if (depth > 2 || roll < 0.7)
        {
            return scalar();
        }
        std::string out = roll < 0.85 ? "[" : "{";
        // This must be read before anything is appended, while the text is still just its opening
        // bracket.
        const bool array = out == "[";
        const std::size_t n = pick(4);
        for (std::size_t i = 0; i < n; ++i)
        {
            out += i ? ", " : "";
            // Object keys are numbered k0, k1 and so on, which keeps them unique within one
            // object.
            out += array ? any(depth + 1) : "\"k" + std::to_string(i) + "\": " + any(depth + 1);
        }
        return out + (array ? "]" : "}");
    }

    // The length runs from 0 to most inclusive, hence the + 1 passed to pick. The element maker is
    // called afresh for each item, so items differ.
    std::string list_of(std::size_t most, std::string (DocumentMaker::*element)())
    {
        std::string out = "[";
        const std::size_t n = pick(most + 1);
        for (std::size_t i = 0; i < n; ++i)
        {
            out += i ? ", " : "";
            out += (this->*element)();
        }
        return out + "]";
    }

    std::string book_row()
    {
        if (chance(0.2))
        {
            return any();
        }
        std::string out = "{";
        if (!chance(0.15))
        {
            out += "\"level\": " + (chance(0.7) ? std::to_string(1 + pick(40)) : scalar());
        }
        if (!chance(0.15))
        {
            // A size above 1 means something follows the brace, so a comma is needed. When the
            // level was left out the text is still one character long and the haul comes first
            // without one.
            out += std::string(out.size() > 1 ? ", " : "") +
                   "\"haul\": " + (chance(0.7) ? std::to_string(pick(900)) : scalar());
        }
        return out + "}";
    }

    // Mostly 0 to 3, the range expect_sound demands; the scalars add values outside it, such as 25
    // and -5, and non-numbers.
    std::string star() { return chance(0.7) ? std::to_string(pick(4)) : scalar(); }

    std::string catalogue_row()
    {
        if (chance(0.05))
        {
            return any();
        }
        std::string out = "{";
        if (!chance(0.05))
        {
            out += "\"id\": " + (chance(0.9) ? id() : scalar());
        }
        if (!chance(0.1))
        {
            out += std::string(out.size() > 1 ? ", " : "") +
                   "\"state\": " + (chance(0.7) ? std::to_string(pick(3)) : scalar());
        }
        if (!chance(0.1))
        {
            out += std::string(out.size() > 1 ? ", " : "") +
                   "\"level\": " + (chance(0.7) ? std::to_string(pick(4)) : scalar());
        }
        return out + "}";
    }

    // Taking a string_view makes the == tests below compare characters; with a plain const char*
    // they would compare addresses.
    std::string value_for(std::string_view key)
    {
        if (key == "version")
        {
            // About 28 in 100 documents (0.7 × 0.4) take their version from SCALARS. The declined
            // count at the end of the test depends on these.
            return chance(0.6) ? "1" : scalar();
        }
        if (key == "ledger")
        {
            // One list in ten may run up to 700 rows, which puts the LEDGER_MAX bound in
            // expect_sound under load.
            return chance(0.85) ? list_of(chance(0.1) ? 700 : 12, &DocumentMaker::book_row) : any();
        }
        if (key == "job_stars")
        {
            return chance(0.85) ? list_of(chance(0.2) ? 60 : 12, &DocumentMaker::star) : any();
        }
        if (key == "job")
        {
            // Drawn without regard to job_stars, so the two may disagree, yet expect_sound still
            // requires the loaded job to be open.
            return chance(0.5) ? std::to_string(1 + pick(60)) : scalar();
        }
        if (key == "challenge_counts")
        {
            if (!chance(0.85))
            {
                return any();
            }
            std::string out = "{";
            bool first = true;
            for (const char* challenge : {"pillars", "chain", "hardest", "stars", "bogus"})
            {
                if (chance(0.3))
                {
                    continue;
                }
                out += first ? "" : ", ";
                first = false;
                out += "\"" + std::string(challenge) +
                       "\": " + (chance(0.6) ? std::to_string(pick(30)) : scalar());
            }
            return out + "}";
        }
        if (key == "progress")
        {
            if (!chance(0.9))
            {
                return any();
            }
            std::string out = "{";
            out += "\"level\": " + std::string(chance(0.8) ? "1" : scalar());
            out += ", \"xp\": " + std::string(chance(0.8) ? "0.0" : scalar());
            if (!chance(0.05))
            {
                // The leading comma is unconditional because level and xp are always written
                // before it.
                out += ", \"entries\": " + (chance(0.9) ? list_of(12, &DocumentMaker::catalogue_row) : any());
            }
            return out + "}";
        }
        return chance(0.8) ? scalar() : any();
    }

    SimRng _rng;
};

// The invariants every loaded career keeps, whatever it was read from.
void expect_sound(const SaveState& s)
{
    EXPECT_GE(s.job, 1);
    EXPECT_LE(s.job, SaveState::JOB_MAX);
    EXPECT_TRUE(s.job_open(s.job));
    EXPECT_LE(s.job_stars.size(), static_cast<std::size_t>(SaveState::JOB_MAX));
    for (std::int64_t stars : s.job_stars)
    {
        EXPECT_GE(stars, 0);
        EXPECT_LE(stars, 3);
    }
    EXPECT_GE(s.salvage, 0);
    EXPECT_GE(s.best_rubble, 0);
    EXPECT_GE(s.best_site, 1);
    EXPECT_GE(s.sites_cleared, 0);
    EXPECT_GE(s.daily_best, 0);
    for (double v : {s.volume, s.music_volume, s.sfx_volume, s.ui_volume})
    {
        // Comparisons with NaN are false, so this pair also rejects a volume that is not a number.
        EXPECT_GE(v, 0.0);
        EXPECT_LE(v, 1.0);
    }
    for (const auto& [id, count] : s.challenge_counts)
    {
        const Challenge* challenge = Challenges::get_challenge(id);
        // This has to be an ASSERT, since the goal is read through the pointer just below. It
        // leaves expect_sound only, not the calling test.
        ASSERT_NE(challenge, nullptr) << id;
        EXPECT_GE(count, 0);
        EXPECT_LE(count, challenge->goal);
    }
    EXPECT_LE(s.ledger.size(), SaveState::LEDGER_MAX);
    for (const SaveState::LedgerRow& row : s.ledger)
    {
        EXPECT_GE(row.level, 1);
        EXPECT_GE(row.haul, 0);
    }
    // The catalogue has nine entries whatever rows the document held: missing, repeated or
    // unrecognised ids must not change the count.
    ASSERT_EQ(s.progress->entries().size(), 9u);
    for (const MechProgress::EntryPtr& entry : s.progress->entries())
    {
        EXPECT_GE(entry->state, MechProgress::STATE_HIDDEN);
        EXPECT_LE(entry->state, MechProgress::STATE_UNLOCKED);
        EXPECT_GE(entry->level, 0);
        EXPECT_LE(entry->level, entry->max_level);
    }
}

TEST(SaveStateProperty, RandomDocumentsLoadSoundAndSettleAfterTheSecondWrite)
{
    constexpr int DOCUMENTS = 1000;
    // Newer saves are declined with a warning; the warnings are not what this test looks at.
    SimLog::Sink old = SimLog::set_sink([](SimLog::Level, std::string_view) {});
    int declined = 0;
    int catalogues = 0;
    for (int seed = 1; seed <= DOCUMENTS; ++seed)
    {
        const std::string text = DocumentMaker(seed).document();
        SCOPED_TRACE("seed " + std::to_string(seed) + ": " + text);
        const json x = SaveJson::parse(text);
        ASSERT_TRUE(x.is_object());
        SaveStateRead read;
        // The variable is declared outside the macro because the assignment runs in a nested
        // scope.
        ASSERT_NO_THROW(read = SaveState::from_dict(x));
        declined += read.status == SaveStateRead::Status::NEWER_VERSION ? 1 : 0;
        catalogues += read.state.progress->found_count() > 0 ? 1 : 0;
        // Declined documents are checked too, so the state returned with NEWER_VERSION must be
        // just as sound.
        expect_sound(read.state);

        const json first = read.state.to_dict();
        const SaveState again = SaveState::from_dict(first).state;
        expect_sound(again);
        const json second = again.to_dict();
        // The first write may leave challenge ids out that read back as 0; nothing else may change.
        json first_counted = first;
        // Copying the second write's counts over the first's takes that one key out of the
        // comparison while every other key must still match exactly.
        first_counted["challenge_counts"] = second["challenge_counts"];
        EXPECT_EQ(second, first_counted);
        EXPECT_EQ(SaveState::from_dict(second).state.to_dict(), second);
        // Goes through text as well, so dumping and parsing must not alter any value, including
        // the digits of fractions.
        EXPECT_EQ(SaveState::from_dict(SaveJson::parse(SaveJson::dump(second))).state.to_dict(), second);
    }
    // The sink is shared through SimLog, so the previous one is put back for whatever logs next.
    SimLog::set_sink(std::move(old));
    // The documents reach both the declined and the catalogue paths often enough to mean something.
    EXPECT_GT(declined, DOCUMENTS / 20);
    // With 1000 documents the floor is 50, and the comparison is strict, so at least 51 must load
    // with something found.
    EXPECT_GT(catalogues, DOCUMENTS / 20);
}

} // namespace
} // namespace razebrook

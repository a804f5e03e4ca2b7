// The release list against the game's table of releases and the rules the release process relies on.
#include "game/changelog.h"

#include <gtest/gtest.h>
#include <regex>
#include <string>
#include <tuple>

namespace razebrook
{
namespace
{

// Holds the release list to a hand-written table and to rules that a new entry must also meet. The
// first test compares version, date and number of notes row by row, so adding a release means
// adding its row and correcting the totals. The second walks the list itself and needs no table.
TEST(Changelog, TheReleasesAreTheThirteenOfTheTableNewestFirst)
{
    const std::tuple<const char*, const char*, std::size_t> table[] = {
        {"0.15.1", "2026-10-12", 4}, {"0.15.0", "2026-10-11", 4}, {"0.14.1", "2026-10-11", 3},
        {"0.14.0", "2026-10-10", 5}, {"0.13.0", "2026-10-10", 4}, {"0.12.0", "2026-10-09", 8},
        {"0.11.1", "2026-10-08", 1}, {"0.11.0", "2026-10-08", 9}, {"0.10.0", "2026-10-01", 6},
        {"0.9.1", "2026-10-01", 1},  {"0.9.0", "2026-10-01", 4},  {"0.8.1", "2026-09-30", 1},
        {"0.8.0", "2026-09-30", 7},
    };
    // Stops the test on a length mismatch, since the loop below indexes both lists by the table's
    // size.
    ASSERT_EQ(Changelog::RELEASES.size(), std::size(table));
    for (std::size_t i = 0; i < std::size(table); ++i)
    {
        const auto& [version, date, notes] = table[i];
        SCOPED_TRACE(version);
        EXPECT_EQ(Changelog::RELEASES[i].version, version);
        EXPECT_EQ(Changelog::RELEASES[i].date, date);
        EXPECT_EQ(Changelog::RELEASES[i].notes.size(), notes);
    }
    EXPECT_EQ(Changelog::RELEASES_BEFORE_PLAY, 13);
    // 26 equals the 13 releases listed plus the 13 of RELEASES_BEFORE_PLAY.
    EXPECT_EQ(Changelog::version_code(), 26);
}

TEST(Changelog, EveryReleaseMeetsTheReleaseRules)
{
    // Rule 1: the newest release is the version being built.
    EXPECT_EQ(Changelog::RELEASES.front().version, Changelog::VERSION);
    const std::regex version_form(R"([0-9]+\.[0-9]+\.[0-9]+)");
    const std::regex date_form(R"(20[0-9]{2}-(0[1-9]|1[0-2])-(0[1-9]|[12][0-9]|3[01]))");
    for (const Release& release : Changelog::RELEASES)
    {
        SCOPED_TRACE(std::string(release.version));
        EXPECT_TRUE(std::regex_match(std::string(release.version), version_form));
        EXPECT_TRUE(std::regex_match(std::string(release.date), date_form));
        // Must stop the test here, because front() on an empty title is undefined; the notes are
        // guarded the same way below.
        ASSERT_FALSE(release.title.empty());
        EXPECT_TRUE(release.title.front() >= 'A' && release.title.front() <= 'Z');
        ASSERT_GE(release.notes.size(), 1U);
        EXPECT_LE(release.notes.size(), 9U);
        // Rule 2: the first note says something.
        EXPECT_GT(release.notes.front().size(), 8U);
        for (const std::string_view note : release.notes)
        {
            EXPECT_TRUE(note.ends_with('.')) << note;
        }
    }
    for (std::size_t i = 1; i < Changelog::RELEASES.size(); ++i)
    {
        // Dates compare as plain text, which gives calendar order because the form above fixes the
        // width and pads with zeros. Equal dates pass: 0.15.0 and 0.14.1 share a day.
        EXPECT_GE(Changelog::RELEASES[i - 1].date, Changelog::RELEASES[i].date) << "dates run newest first";
        EXPECT_NE(Changelog::RELEASES[i - 1].version, Changelog::RELEASES[i].version);
    }
}

} // namespace
} // namespace razebrook

// The shell's text builders: What's new from a release list, Credits from the asset list, and the ledger's
// lines.
#include "engine/platform/files.h"
#include "game/shell.h"
#include "sim/job.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace razebrook
{
namespace
{

// A block is a heading of version, two spaces and the name in capitals, then one "- " line per
// note. Blocks are joined by a blank line, with no newline after the last, and the dates are not
// shown.
TEST(ShellTexts, WhatsNewIsABlockPerReleaseNewestFirstWithMissingPartsReadAsEmpty)
{
    const std::vector<Release> releases = {
        {"1.2.0", "2026-12-01", "Rail yard", {"Two new jobs.", "A calmer camera."}},
        {"", "2026-11-01", "No version", {"Only a note."}},
        {"1.0.1", "2026-10-01", "", {}},
        {"1.0.0", "2026-09-01", "First release", {}},
    };
    // The two spaces stay when a part is empty: 1.0.1 has no name, so its line ends in them, and
    // the release with no version starts with them.
    EXPECT_EQ(Shell::notes_text(releases), "1.2.0  RAIL YARD\n- Two new jobs.\n- A calmer camera.\n\n"
                                           "  NO VERSION\n- Only a note.\n\n"
                                           "1.0.1  \n\n"
                                           "1.0.0  FIRST RELEASE");
    EXPECT_EQ(Shell::notes_text({}), "");
    const std::string ours = Shell::notes_text();
    // Calling front() on an empty list is undefined, so the test has to stop here if there are no
    // releases.
    ASSERT_FALSE(Changelog::RELEASES.empty());
    // Searching backwards from position 0 can match only at the start, so a result of 0 means
    // "begins with". The same idiom is used further down.
    EXPECT_EQ(ours.rfind(std::string(Changelog::RELEASES.front().version) + "  ", 0), 0U);
}

TEST(ShellTexts, CreditsJoinTheMakerTheAssetRowsAndTheSoundsGenerator)
{
    // Each row here tries one rule. The heading, the dashes, the row with too few cells and the
    // line that doesn't start with a bar are dropped. Outer spaces, the extra cell and the
    // carriage return vanish, while percent signs come through as plain text.
    const std::string list = "# Asset credits\n\n"
                             "| Date | Source | Asset | Licence |\n"
                             "|---|---|---|---|\n"
                             "| 2026-12-31 | The Oswald Project Authors | Oswald Bold font | OFL 1.1 |\n"
                             "| 2026-12-31 | short row | no licence\n"
                             "| 2026-12-30 |  Mill %s %n Co  |  Sign 100% | CC0 | extra cell |\r\n"
                             "not a row | a | b | c |\n";
    const std::string text = Shell::credits_text(list);
    EXPECT_EQ(text, "Built by Tovrin, one swing at a time.\n\n"
                    "THIRD-PARTY ASSETS\n\n"
                    "Oswald Bold font\nThe Oswald Project Authors, OFL 1.1.\n\n"
                    "Sign 100%\nMill %s %n Co, CC0.\n\n"
                    "SOUND\nGenerated for this game by\ntools/make_audio.cpp.");
    // With no list to show, a message takes the place of the rows and the maker and sound parts
    // stay.
    EXPECT_EQ(Shell::credits_text(std::nullopt),
              "Built by Tovrin, one swing at a time.\n\n"
              "THIRD-PARTY ASSETS\n(assets/CREDITS.md could not be read)\n\n"
              "SOUND\nGenerated for this game by\ntools/make_audio.cpp.");
}

TEST(ShellTexts, TheGamesOwnAssetListCreditsEveryFont)
{
    // Without an argument credits_text() reads the project's own asset list, so the root has to be
    // set first.
    Files::set_project_root(RAZEBROOK_SOURCE_DIR);
    const std::string text = Shell::credits_text();
    for (const char* face :
         {"Oswald Bold font", "Oswald SemiBold font", "Barlow Regular font", "Barlow SemiBold font"})
    {
        // The newline ties the match to the end of the asset's line, with the source and licence
        // following on the next.
        EXPECT_NE(text.find(std::string(face) + "\n"), std::string::npos) << face;
    }
    EXPECT_EQ(text.find("could not be read"), std::string::npos);
    EXPECT_TRUE(Files::exists("tools/make_audio.cpp")); // the generator the sound credit names
}

TEST(ShellTexts, TheLedgersLinesCountNumberAndNameEveryBuilding)
{
    using Rows = std::vector<SaveState::LedgerRow>;
    const std::string client1 = Job::describe(1).client;
    EXPECT_EQ(
        Shell::ledger_lines({}, 0),
        (std::vector<std::string>{"NOTHING BROUGHT DOWN YET", "Sign off a job and it goes in the book."}));
    // A count below zero reads like zero.
    EXPECT_EQ(Shell::ledger_lines({}, -3).front(), "NOTHING BROUGHT DOWN YET");
    EXPECT_EQ(Shell::ledger_lines(Rows{{1, 1082}}, 1),
              (std::vector<std::string>{"1 BUILDING BROUGHT DOWN",
                                        "1    JOB 1\n" + client1 + "  \u00b7  PAID 1,082"}));

    Rows forty;
    for (int i = 1; i <= 40; ++i)
    {
        forty.push_back({i, 100 * i});
    }
    const std::vector<std::string> lines = Shell::ledger_lines(forty, 40);
    ASSERT_EQ(lines.size(), 41U);
    EXPECT_EQ(lines.front(), "40 BUILDINGS BROUGHT DOWN");
    for (int i = 1; i <= 40; ++i)
    {
        // The heading is at index 0, so entry i is at index i, oldest first. The closing newline
        // keeps JOB 4 from matching JOB 40.
        EXPECT_EQ(lines[static_cast<std::size_t>(i)].rfind(
                      std::to_string(i) + "    JOB " + std::to_string(i) + "\n", 0),
                  0U);
    }

    // One entry against a count of 17 leaves 17 - 1 = 16 without a row. They get a line of their
    // own, and the entry is numbered 17, not 1.
    const std::vector<std::string> late = Shell::ledger_lines(Rows{{5, 20}}, 17);
    ASSERT_EQ(late.size(), 3U);
    EXPECT_EQ(late[0], "17 BUILDINGS BROUGHT DOWN");
    EXPECT_EQ(late[1], "16 EARLIER, BEFORE THE BOOK WAS KEPT");
    EXPECT_EQ(late[2].rfind("17    JOB 5\n", 0), 0U);
    // More entries than the count: the entries count.
    EXPECT_EQ(Shell::ledger_lines(Rows{{1, 1}, {2, 2}}, 0).front(), "2 BUILDINGS BROUGHT DOWN");
}

TEST(ShellTexts, AnEntryOfJobZeroOrAFarContractStillReads)
{
    // 2 to the 62nd is far past 32 bits, so narrowing the job or the pay anywhere on the way would
    // change the digits. The job is printed plain and the pay with commas.
    const std::int64_t far = std::int64_t{1} << 62;
    const std::vector<std::string> lines = Shell::ledger_lines({{0, 0}, {far, far}}, 2);
    ASSERT_EQ(lines.size(), 3U);
    EXPECT_EQ(lines[1].rfind("1    JOB 0\n", 0), 0U);
    EXPECT_NE(lines[1].find("PAID 0"), std::string::npos);
    EXPECT_EQ(lines[2].rfind("2    JOB 4611686018427387904\n", 0), 0U);
    EXPECT_NE(lines[2].find("PAID 4,611,686,018,427,387,904"), std::string::npos);
}

} // namespace
} // namespace razebrook

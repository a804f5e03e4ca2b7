// Every sheet of the kit, opened with its usual content and left to settle, passes the menu screen checker
// judged by its own screen id; a won card passes with one rewarded-ad chip and fails with two.
#include "menu_check_fixture.h"
#include "menu_kit/confirm_sheet.h"
#include "menu_kit/more_games_sheet.h"
#include "menu_kit/more_page.h"
#include "menu_kit/pause_sheet.h"
#include "menu_kit/result_card.h"
#include "menu_kit/settings_sheet.h"
#include "menu_kit/text_page.h"

#include <functional>

namespace razebrook
{
namespace
{

using Lines = MenuCheck::Lines;

// Judges sheets one after another on the same tree. A test builds a sheet, judge() takes
// ownership, opens it, reads the checker's answer and takes it down again, so no sheet is left
// over to count against the next.
class KitSheetChecks : public test::CheckFixture
{
  protected:
    // Opens the sheet, lets it settle and judges it with an empty screen id.
    Lines judge(std::unique_ptr<Sheet> sheet)
    {
        // With the slides made instant, a few frames are enough for the sheet to reach its resting
        // place before it is judged.
        Sheet::set_instant(true);
        sheet->look = look;
        open(std::move(sheet));
        frames(3);
        // The answer is taken while the sheet is still open, because the checker reads the live
        // tree; closing first would leave nothing to judge.
        Lines lines = check();
        // Two sheets visible at once break rule six, so the sheet is closed and a frame is run
        // before the next one can open.
        Sheet::close_all();
        frames(1);
        return lines;
    }
    // Leaves `won` at its default, where the lost card in the table sets it to false. Being
    // static, it can be called from the table's lambdas, which capture nothing.
    static std::unique_ptr<ResultCard> won_card()
    {
        auto card = std::make_unique<ResultCard>();
        card->title_words = "Job 4 clear";
        card->numbers = {{"Pay", 1200}, {"Swings", 7}};
        card->extra_words = "Yard";
        return card;
    }
    // Has to run before the card is handed to judge(), which moves it away. The look is set here
    // as well because the chips are built before judge() sets it.
    void add_chips(ResultCard& card, int chips)
    {
        card.look = look;
        for (int i = 0; i < chips; ++i)
        {
            // The group is what makes a chip count as an ad: to the look this is a small button
            // like another.
            card.body()->add_child(look->small("Watch, x2"))->add_to_group("menu_ad_chip");
        }
    }
};

// The two More cases in the table differ in the games list alone, so a failure in just one of them
// points at the more-games row.
std::unique_ptr<MorePage> more_page(bool with_games)
{
    auto page = std::make_unique<MorePage>();
    page->rows = {"save_slots", "erase", "whats_new", "credits", "privacy_policy"};
    // Version text fails rule eight outside More, so this line passes only if the page is judged
    // as More by its own id.
    page->version_line = "v0.15.1 | abc1234 | debug";
    page->build_notes = {"Try this:", "Swing low at the corner column of job 4 and watch the lean.",
                         "New in this build", "Dust settles slower after a fall.",
                         "Built 2026-12-31 09:00 UTC"};
    if (with_games)
    {
        page->games = {GameEntry{"kiln", "Kiln", "Fire the pots.", "com.example.kiln", "", ""}};
    }
    return page;
}

TEST_F(KitSheetChecks, EachKitSheetWithItsUsualContentPassesByItsOwnScreenId)
{
    struct Case
    {
        const char* name;
        // A factory rather than a finished sheet: judge() needs to move a unique_ptr, which cannot
        // be taken out of a const table. It also means each sheet is built just before it is
        // judged.
        std::function<std::unique_ptr<Sheet>()> make;
    };
    const Case cases[] = {
        {"the pause sheet with Restart",
         []
         {
             auto s = std::make_unique<PauseSheet>();
             s->has_restart = true;
             s->pauses_tree = false;
             return s;
         }},
        {"the settings sheet with a three-step graphics choice and an extra switch row",
         []
         {
             auto s = std::make_unique<SettingsSheet>();
             s->graphics_choices = {"Low", "Medium", "High"};
             s->graphics_value = "Medium";
             s->extra_row = SettingsSheet::ExtraRow{"hints", "Hints", "toggle", true, {}};
             s->saves = false;
             return s;
         }},
        {"the More page with its rows, version foot and build notes", [] { return more_page(false); }},
        {"the What's new page beginning with a version number",
         []
         {
             auto s = std::make_unique<TextPage>();
             s->title_words = "What's new";
             // 0.15.1 has the three-number form that rule eight takes for version text, so this
             // case shows that the page is allowed to carry it.
             s->text =
                 "0.15.1\nCranes lean into the wind, and the dust settles slower after a fall.\n\n0.15.0\n"
                 "Three save slots, each with its own career.";
             return s;
         }},
        {"the More page with the more-games row", [] { return more_page(true); }},
        {"the more-games sheet with eight games of long lines",
         []
         {
             auto s = std::make_unique<MoreGamesSheet>();
             // Eight rows with pitches longer than a card test the words rule: a line that is cut
             // off or runs off the screen would come back as a failure.
             for (int i = 1; i <= 8; ++i)
             {
                 const std::string n = std::to_string(i);
                 s->games.push_back(
                     GameEntry{"game" + n, "Game " + n,
                               "A long pitch line that goes on past the card's edge, game " + n,
                               "com.example.game" + n, "", ""});
             }
             return s;
         }},
        {"a won result card with two figures and an extra button", [] { return won_card(); }},
        {"a lost result card with its reason",
         []
         {
             auto s = std::make_unique<ResultCard>();
             // The reason in `why` belongs to a lost card, so the default outcome is switched off
             // first.
             s->won = false;
             s->title_words = "Out of swings";
             s->why = "The building still stands.";
             return s;
         }},
        {"the confirm sheet",
         []
         {
             auto s = std::make_unique<ConfirmSheet>();
             s->question = "Erase all progress? This cannot be undone.";
             return s;
         }},
    };
    for (const Case& c : cases)
    {
        // Compared with an empty answer, so a failure prints the offending lines themselves,
        // followed by the name of the case.
        EXPECT_EQ(judge(c.make()), Lines{}) << c.name;
    }
}

TEST_F(KitSheetChecks, AWonCardPassesWithOneAdChipAndFailsRuleTwoWithTwo)
{
    auto one = won_card();
    add_chips(*one, 1);
    // One chip is the most a card may have, so this pins the limit from the passing side.
    EXPECT_EQ(judge(std::move(one)), Lines{});
    auto two = won_card();
    add_chips(*two, 2);
    const Lines lines = judge(std::move(two));
    // Looks for the one line instead of comparing the whole answer, so other lines that a crowded
    // card might give do not matter here.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "line 2: 2 result card ad chips, at most 1"),
              lines.end());
}

} // namespace
} // namespace razebrook

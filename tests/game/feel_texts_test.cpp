// Every player text of the game feel, the HUD line, the banner and the title sign keeps to the characters
// the game's faces carry: printable ASCII, line breaks and the middle dot.
#include "engine/draw/font.h"
#include "engine/platform/files.h"
#include "game/challenge_banner.h"
#include "game/game_sheets.h"
#include "game/hud_line.h"
#include "game/main_feedback.h"
#include "game/menu_look.h"
#include "game/title_art.h"
#include "game/ui_theme.h"
#include "sim/challenges.h"
#include "sim/job.h"
#include "sim/save_state.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace razebrook
{
namespace
{

// Printable ASCII, a line break, or the middle dot; nothing else.
bool keeps_to_the_rule(std::string_view text)
{
    // The rule judges whole code points, not bytes: the middle dot arrives as the two bytes C2 B7
    // but counts once, as U+00B7. An empty text has nothing to refuse and passes.
    for (const char32_t c : utf8_decode(text))
    {
        if (!((c >= 0x20 && c <= 0x7E) || c == U'\n' || c == U'\u00B7'))
        {
            return false;
        }
    }
    return true;
}

TEST(FeelTexts, TheRuleRefusesWhatTheFacesDoNotCarry)
{
    // The space after \xb7 matters, because a hex escape swallows every hex digit that follows it.
    EXPECT_TRUE(keeps_to_the_rule("RIVAL LEFT \xc2\xb7 SWING 6"));
    EXPECT_FALSE(keeps_to_the_rule("SWING \xe2\x80\x94 6")); // an em dash
    // A tab is 0x09, under the 0x20 floor; the line break is the one control character let
    // through.
    EXPECT_FALSE(keeps_to_the_rule("\t"));
    // FF cannot occur in valid UTF-8. The refusal relies on utf8_decode handing back some
    // character for it: were the byte dropped, the loop would see nothing and the text would pass.
    EXPECT_FALSE(keeps_to_the_rule("\xff"));
}

TEST(FeelTexts, EveryTextAndFormatKeepsToTheFacesCharacters)
{
    // Formats are gathered raw, placeholders included, so the values later filled into them are
    // not checked by this list.
    std::vector<std::string> texts = {
        MainFeedback::WORD_FORMAT,
        MainFeedback::ON_THE_CRANE,
        MainFeedback::ON_BOTH_HOUSES,
        MainFeedback::ON_THE_HOUSE_FORMAT,
        MainFeedback::IN_THE_LOT,
        MainFeedback::OUT_OF_THE_LOT,
        MainFeedback::NEWS_BURIED,
        MainFeedback::NEWS_LEANS,
        MainFeedback::NEWS_THIRD_STAR_FORMAT,
        MainFeedback::NEWS_BRACED,
        MainFeedback::VERDICT_FORMAT,
        MainFeedback::WANTED_FORMAT,
        MainFeedback::RIVAL_BEATEN_FORMAT,
        MainFeedback::RIVAL_DELAYED,
        MainFeedback::RIVAL_FINISHED_FORMAT,
        MainFeedback::SUPPORT_FORMAT,
        MainFeedback::RIVAL_BOARD_FORMAT,
        HudLine::FORMAT,
        std::string(HudLine::LEAN_WORDS),
        std::string(HudLine::DOWN),
        std::string(ChallengeBanner::TITLE_WORDS),
        ChallengeBanner::REWARD_FORMAT,
        ChallengeBanner::MORE_FORMAT,
        std::string(TitleArt::FIRST_WORD),
        std::string(TitleArt::SECOND_WORD),
        std::string(Job::BURIED),
    };
    // These are capitalised before the check, so it is the upper-case letters that must be in the
    // faces.
    for (const Challenge& c : Challenges::LIST)
    {
        texts.push_back(MenuLook::Caps::upper(c.name));
        texts.push_back(MenuLook::Caps::upper(GameSheets::part_name(c.part)));
        texts.push_back(MenuLook::Caps::upper(Challenges::line(c, 1)));
    }
    // The ids are written out by hand, so a new part must be added here for its two toasts to be
    // checked.
    for (const char* id : {"cable", "ball", "counterweight", "winch", "pear", "jib", "lamp", "net", "cab"})
    {
        texts.push_back(SaveState::found_toast(id));
        texts.push_back(SaveState::earned_toast(id));
    }
    for (std::int64_t job = 1; job <= 40; ++job)
    {
        texts.push_back(Job::describe(job).line);
    }
    Files::set_project_root(RAZEBROOK_SOURCE_DIR);
    for (const std::string& t : texts)
    {
        SCOPED_TRACE(t);
        EXPECT_TRUE(keeps_to_the_rule(t));
        for (const auto& face :
             {UiTheme::display(), UiTheme::display_semi(), UiTheme::text(), UiTheme::text_semi()})
        {
            // Asserted rather than expected, since the loop below calls through the face.
            ASSERT_NE(face, nullptr);
            for (const char32_t c : utf8_decode(t))
            {
                // A line break is excused because it needs no glyph. The character is printed as a
                // number, so a missing middle dot reads 183.
                EXPECT_TRUE(c == U'\n' || face->has_char(c)) << static_cast<std::uint32_t>(c);
            }
        }
    }
}

} // namespace
} // namespace razebrook

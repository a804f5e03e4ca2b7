// The HUD line, the play controls and the found toast: the line's words in each state of a job, the two
// width rules, the toast's place under the HUD over every job, its timing and its save, and the controls
// shown and hidden together.
#include "engine/draw/font.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "game/hud_line.h"
#include "game/main_feedback.h"
#include "game/ui_theme.h"
#include "game_root.h"
#include "sim/job.h"
#include "sim/swing_yard.h"
#include "sim/tuning_jobs.h"

#include <gtest/gtest.h>
#include <sstream>

namespace razebrook
{
namespace
{

// Drives a real root and reads back what the player would see. The fixture tests call `start`,
// change the yard directly, then mostly call `_write_hud`, which carries the yard's state into the
// line, the TIP button and the toast's clock. The width tests need no root: they measure composed
// texts with the theme's font. `hud_texts` feeds both the last width test and the toast's placing,
// so the two cover the same lines. FRAME is the step for the yard and the HUD alike, so sixty
// calls stand for one second.
constexpr double FRAME = 1.0 / 60.0;

// A final newline adds no empty entry and an empty text gives no lines. "JOB 1\nDOWN" gives two
// entries, so `.at(1)` is the line under the first, and it throws if there is none.
std::vector<std::string> lines_of(const std::string& text)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
    {
        out.push_back(line);
    }
    return out;
}

// Strikes every front column until the building falls, then lets it land.
void bring_down(SwingYard& yard)
{
    // The guard stops after 400 passes, about 6.7 s of yard time, even if the building still
    // stands, so the caller asserts `fallen` itself.
    for (int guard = 0; guard < 400 && !yard.building->fallen; ++guard)
    {
        // `fallen` is tested again here so that no strike follows the one that brings the building
        // down.
        for (int i = 0; i < yard.count(SwingYard::COLUMN) && !yard.building->fallen; ++i)
        {
            const int id = yard.target_of(SwingYard::COLUMN, i);
            // A negative id names no target and is skipped.
            if (id >= 0)
            {
                yard.strike(id);
            }
        }
        yard.advance(FRAME);
    }
}

class Hud : public test::GameRoot
{
};

TEST_F(Hud, TheLineShowsTheJobsBriefBeforeTheFirstSwingThenTheSupportThenDown)
{
    start(Run::FROZEN);
    SwingYard& yard = *root->yard;
    const JobCard card = Job::describe(1);
    root->_write_hud(FRAME);
    // The whole text is compared, so this also shows that nothing follows the brief on job 1.
    EXPECT_EQ(root->hud()->text(), format_text("JOB 1    SWINGS 0, TARGET %lld\n%s",
                                               static_cast<long long>(card.mark), card.line.c_str()));
    // The count alone moves the line on from the brief; no ball has to fly.
    yard.swing->swings = 1;
    root->_write_hud(FRAME);
    EXPECT_EQ(lines_of(root->hud()->text()).at(1), MainFeedback::support_words(yard));
    // The comma keeps a count such as 10 from matching.
    EXPECT_NE(root->hud()->text().find("SWINGS 1,"), std::string::npos);
    bring_down(yard);
    ASSERT_TRUE(yard.building->fallen);
    root->_write_hud(FRAME);
    EXPECT_NE(root->hud()->text().find("JOB 1"), std::string::npos);
    EXPECT_EQ(lines_of(root->hud()->text()).at(1), "DOWN");
}

TEST_F(Hud, JobThreeExplainsTheLeanOnlyOnceTheBuildingLeans)
{
    start(Run::FROZEN);
    SwingYard& yard = *root->yard;
    yard.restart(3);
    yard.swing->swings = 1;
    root->_write_hud(FRAME);
    EXPECT_EQ(root->hud()->text().find(HudLine::LEAN_WORDS), std::string::npos);
    // One lost corner leaves the building up but out of balance, and the sixty steps give it a
    // second to lean. It must still stand afterwards, since DOWN would take the place of the lean
    // words.
    yard.strike(yard.target_of(SwingYard::COLUMN, 0)); // a front corner column
    for (int i = 0; i < 60; ++i)
    {
        yard.advance(FRAME);
    }
    ASSERT_FALSE(yard.building->fallen);
    root->_write_hud(FRAME);
    EXPECT_EQ(lines_of(root->hud()->text()).at(1), HudLine::LEAN_WORDS);

    // Another job leaning the same way keeps its support line.
    yard.restart(4);
    yard.swing->swings = 1;
    yard.strike(yard.target_of(SwingYard::COLUMN, 0));
    for (int i = 0; i < 60; ++i)
    {
        yard.advance(FRAME);
    }
    // Where this strike fells job 4, the second line is no longer about support, so it is compared
    // only while the building stands.
    if (!yard.building->fallen)
    {
        root->_write_hud(FRAME);
        // `rfind` from position 0 can match only at the very start, so a result of 0 means "begins
        // with".
        EXPECT_EQ(lines_of(root->hud()->text()).at(1).rfind("SUPPORT ", 0), 0U);
    }
}

TEST_F(Hud, AJobWithARivalEndsWithItsBoard)
{
    start(Run::FROZEN);
    std::int64_t job = 0;
    // Finds the first job with a rival. `job` stays 0 while the sides are empty and ends the loop
    // once set: if jobs 1 and 2 had none and job 3 had one, the loop would stop before 4.
    for (std::int64_t j = 1; j <= 40 && job == 0; ++j)
    {
        job = TuningJobs::rival_side_for(j).empty() ? 0 : j;
    }
    ASSERT_GT(job, 0);
    root->yard->restart(job);
    root->_write_hud(FRAME);
    const std::vector<std::string> lines = lines_of(root->hud()->text());
    ASSERT_EQ(lines.size(), 3U);
    // The board carries its own leading newline, which `lines_of` has removed, so it is put back
    // before comparing.
    EXPECT_EQ("\n" + lines[2], MainFeedback::rival_board(*root->yard));
    EXPECT_EQ(lines[2].rfind("RIVAL ", 0), 0U);
}

TEST(HudWidth, TheLeanWordsFitThePhoneAtTheHudSize)
{
    Files::set_project_root(RAZEBROOK_SOURCE_DIR);
    const auto font = UiTheme::text_semi();
    ASSERT_NE(font, nullptr);
    // 1080 px of canvas less a 46 px margin on each side leaves 988 px.
    EXPECT_LE(font->string_width(HudLine::LEAN_WORDS, UiTheme::SIZE_HUD), 1080.0F - 2.0F * 46.0F);
}

// Every HUD text a job can show: each line under the first, with its rival's board.
std::vector<std::string> hud_texts(std::int64_t job)
{
    SwingYard yard(job);
    const JobCard card = Job::describe(job);
    const std::string board = MainFeedback::rival_board(yard);
    std::vector<std::string> out;
    // The lean words go under every job, and the last entry has three digits in both percentages,
    // so the set is wider than what one game shows. Each entry is a std::string because a braced
    // list in a range-for needs a single element type.
    for (const std::string& under :
         {card.line, MainFeedback::support_words(yard), std::string("DOWN"), std::string(HudLine::LEAN_WORDS),
          std::string("SUPPORT 100%, FALLS AT 100%")})
    {
        out.push_back(HudLine::compose(job, 99, card.mark, under, board));
    }
    return out;
}

TEST(HudWidth, EveryLineOfEveryJobsHudIsNarrowerThanThePhoneAt45Px)
{
    Files::set_project_root(RAZEBROOK_SOURCE_DIR);
    const auto font = UiTheme::text_semi();
    ASSERT_NE(font, nullptr);
    float widest = 0.0F;
    std::string which;
    for (std::int64_t job = 1; job <= 40; ++job)
    {
        for (const std::string& text : hud_texts(job))
        {
            for (const std::string& line : lines_of(text))
            {
                const float w = font->string_width(line, 45);
                // Keeps the widest line with its words, so a failure names the line to shorten.
                if (w > widest)
                {
                    widest = w;
                    which = line;
                }
            }
        }
    }
    EXPECT_LT(widest, 1080.0F - 2.0F * 46.0F) << which;
}

TEST_F(Hud, TheFoundToastLiesBelowTheHudLineAndInsideTheCanvasOnEveryJob)
{
    start(Run::FROZEN);
    // The longest announcement a claim makes: the jib's find, or an earned top rung.
    std::string toast = SaveState::found_toast("jib");
    for (const char* id : {"cable", "ball", "counterweight", "winch", "pear", "jib", "lamp", "net", "cab"})
    {
        // Only a strictly longer text replaces the jib's find, so the check below fails as soon as
        // an earned toast outgrows it. Length here counts characters, not pixels.
        const std::string t = SaveState::earned_toast(id);
        toast = t.size() > toast.size() ? t : toast;
    }
    EXPECT_EQ(toast, SaveState::found_toast("jib"));
    Label* hud = root->hud();
    Label* found = root->toast();
    found->set_text(toast);
    const auto font = UiTheme::text_semi();
    for (std::int64_t job = 1; job <= 40; ++job)
    {
        for (const std::string& text : hud_texts(job))
        {
            SCOPED_TRACE(text);
            hud->set_text(text);
            // The bottom is measured with the text wrapped at the HUD's own width, so a long brief
            // that wraps counts with all its rows.
            const float hud_bottom = HudLine::text_bottom(*hud, Main::HUD_MIN_WIDTH_PX);
            // Asked for after the HUD's text is set, because the place depends on it. The toast
            // must clear both the HUD's bottom and its usual height, whichever is lower on the
            // screen.
            const glm::vec2 at = root->toast_place();
            EXPECT_GE(at.y, hud_bottom);
            EXPECT_GE(at.y, Main::TOAST_AT.y);
            EXPECT_FLOAT_EQ(at.x, 46.0F);
            const auto toast_lines = layout_lines(*font, toast, Main::TOAST_FONT_PX, HudLine::TOAST_WRAP_PX);
            for (const TextLine& l : toast_lines)
            {
                EXPECT_LE(at.x + l.width, 1080.0F);
            }
            // The wrapped rows times the row height give the toast's depth, which must end within
            // the 2340 px canvas.
            EXPECT_LE(at.y + static_cast<float>(toast_lines.size()) * found->line_height(), 2340.0F);
            // Wrapped inside its 800 px, the HUD's own lines fit the canvas too.
            for (const TextLine& l : layout_lines(*font, text, Main::HUD_FONT_PX, Main::HUD_MIN_WIDTH_PX))
            {
                EXPECT_LE(46.0F + l.width, 1080.0F);
            }
        }
    }
}

TEST_F(Hud, AFindShowsTheToastForFourSecondsAndSavesAndNothingFoundSavesNothing)
{
    start(Run::IN_PLAY);
    root->set_gameplay_ui_visible(true);
    // Later counts are compared with this one, so saves written while starting do not matter.
    const int saves = root->saves_written;
    root->_on_reported("job_2"); // the cable, found without a word
    EXPECT_FALSE(root->toast()->is_visible());
    EXPECT_EQ(root->saves_written, saves);
    // A marker text: if the unknown event wrote anything to the toast, it would be gone.
    root->toast()->set_text("as it was");
    root->_on_reported("no_such_event");
    EXPECT_EQ(root->toast()->text(), "as it was");
    EXPECT_EQ(root->saves_written, saves);

    root->_on_reported("rail_stars"); // the jib
    EXPECT_TRUE(root->toast()->is_visible());
    EXPECT_EQ(root->toast()->text(), SaveState::found_toast("jib"));
    EXPECT_EQ(root->saves_written, saves + 1);
    EXPECT_DOUBLE_EQ(root->toast_left(), HudLine::TOAST_SECONDS);
    // 235 frames are 3.92 s, just short of the four seconds, and the ten below make 245, or 4.08
    // s. Five frames to spare on each side keep rounding in the summed steps from deciding the
    // result.
    for (int i = 0; i < 235; ++i)
    {
        root->_write_hud(FRAME);
    }
    EXPECT_TRUE(root->toast()->is_visible());
    for (int i = 0; i < 10; ++i)
    {
        root->_write_hud(FRAME);
    }
    EXPECT_FALSE(root->toast()->is_visible());
    // Shown again only while it has time left.
    root->set_gameplay_ui_visible(true);
    EXPECT_FALSE(root->toast()->is_visible());
}

TEST_F(Hud, AHarnessedRootClaimsAFindButWritesNoSave)
{
    start(Run::FROZEN);
    const int saves = root->saves_written;
    root->_on_reported("rail_stars");
    EXPECT_TRUE(root->toast()->is_visible());
    EXPECT_EQ(root->saves_written, saves);
}

TEST_F(Hud, HidingThePlayControlsDropsAHeldLineWithoutAThrow)
{
    start(Run::IN_PLAY);
    SwingYard& yard = *root->yard;
    yard.touch(true);
    yard.drag({300.0, 0.0}); // play only ever slides sideways
    for (int i = 0; i < 30; ++i)
    {
        yard.advance(FRAME);
    }
    ASSERT_TRUE(yard.held());
    root->set_gameplay_ui_visible(false);
    EXPECT_FALSE(yard.thumb_down);
    EXPECT_FALSE(yard.held());
    // Two more seconds give a thrown ball time to count as a swing; zero shows that the line was
    // dropped, not released.
    for (int i = 0; i < 120; ++i)
    {
        yard.advance(FRAME);
    }
    EXPECT_EQ(yard.swing->swings, 0);
    // The casts give the list one element type, and the name in the message tells which control
    // stayed visible.
    for (Control* c :
         {static_cast<Control*>(root->hud()), root->thumb_zone(), static_cast<Control*>(root->pause_button()),
          static_cast<Control*>(root->luff_button()), static_cast<Control*>(root->toast())})
    {
        EXPECT_FALSE(c->is_visible()) << c->name();
    }
}

TEST_F(Hud, ShownAgainTheHudLineAndThumbZoneFadeInOverAThirdOfASecond)
{
    start(Run::IN_PLAY);
    // Hidden first, because the fade starts only on the change from hidden to shown. The pause
    // button takes no part in it and is at full strength at once.
    root->set_gameplay_ui_visible(false);
    root->set_gameplay_ui_visible(true);
    EXPECT_TRUE(root->hud()->is_visible());
    EXPECT_FLOAT_EQ(root->hud()->modulate().a, 0.0F);
    EXPECT_FLOAT_EQ(root->thumb_zone()->modulate().a, 0.0F);
    EXPECT_FLOAT_EQ(root->pause_button()->modulate().a, 1.0F);
    // At 60 frames a second this is 0.15 s, a little under half of the fade, so the bounds leave
    // room on both sides.
    frames(9);
    EXPECT_GT(root->hud()->modulate().a, 0.3F);
    EXPECT_LT(root->hud()->modulate().a, 0.7F);
    // Shown again mid-fade (another sync): the fade runs on.
    root->set_gameplay_ui_visible(true);
    EXPECT_LT(root->hud()->modulate().a, 0.7F);
    // Together with the nine above this makes 21 frames, or 0.35 s, just past the third of a
    // second. A fade begun again by the second call would have had only 0.2 s and could not be
    // full here.
    frames(12);
    EXPECT_FLOAT_EQ(root->hud()->modulate().a, 1.0F);
    EXPECT_FLOAT_EQ(root->thumb_zone()->modulate().a, 1.0F);
    // Shown while already shown: no fade.
    root->set_gameplay_ui_visible(true);
    EXPECT_FLOAT_EQ(root->hud()->modulate().a, 1.0F);
}

TEST_F(Hud, TheTipButtonShowsWithAJibAndIsDisabledWhileTheYardCannotLuff)
{
    start(Run::IN_PLAY);
    root->set_gameplay_ui_visible(true);
    SwingYard& yard = *root->yard;
    root->_write_hud(FRAME);
    EXPECT_FALSE(root->luff_button()->is_visible());
    // Fitting the jib changes the yard only; the button appears at the next call that shows the
    // controls.
    yard.parts["jib"] = 1;
    root->set_gameplay_ui_visible(true);
    EXPECT_TRUE(root->luff_button()->is_visible());
    root->_write_hud(FRAME);
    EXPECT_TRUE(root->luff_button()->is_visible());
    // Compared with the yard's own answer rather than a fixed value, so the check holds whether or
    // not the yard can luff at this moment.
    EXPECT_EQ(root->luff_button()->is_disabled(), !yard.can_luff());
    yard.touch(true); // the thumb down: no luffing now
    root->_write_hud(FRAME);
    EXPECT_TRUE(root->luff_button()->is_disabled());
    yard.touch(false);
    root->set_gameplay_ui_visible(false);
    // Writing the HUD must not bring the button back while the controls are hidden, even with a
    // jib fitted.
    root->_write_hud(FRAME);
    EXPECT_FALSE(root->luff_button()->is_visible());
    root->set_gameplay_ui_visible(true);
    // Set by hand, with the controls shown and the jib still fitted, so the fall alone accounts
    // for the button going.
    yard.building->fallen = true;
    root->_write_hud(FRAME);
    EXPECT_FALSE(root->luff_button()->is_visible());
}

} // namespace
} // namespace razebrook

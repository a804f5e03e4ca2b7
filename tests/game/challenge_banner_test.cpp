// The challenge banner: its place and groups, the words of an announcement, its hold and shake, reduced
// motion, and its clock standing under an open sheet.
#include "engine/platform/files.h"
#include "engine/tree/scene_tree.h"
#include "engine/ui/canvas_layer.h"
#include "engine/ui/label.h"
#include "game/challenge_banner.h"
#include "menu_kit/sheet.h"

#include <gtest/gtest.h>

namespace razebrook
{
namespace
{

// Drives a scene tree by hand at 60 frames a second and reads back what the challenge banner
// shows. The fixture builds a 1080 x 2340 screen with the banner inside a full-size control, and
// the tests then call announce() and let run() pass frames. Once time has moved, the tree must be
// laid out again before a position is read. Sheet settings are shared class-wide, so the fixture
// resets them before and after each test.
constexpr double FRAME = 1.0 / 60.0;

class Banner : public ::testing::Test
{
  protected:
    Banner()
    {
        Files::set_project_root(RAZEBROOK_SOURCE_DIR);
        Sheet::reset_class_state();
        tree.root()->set_size({1080, 2340});
        auto* layer = tree.root()->add_child(std::make_unique<CanvasLayer>("Hud", 1));
        ui = layer->add_child(std::make_unique<Control>("Ui"));
        ui->set_anchors_preset(Control::Preset::FULL_RECT);
        banner = ChallengeBanner::build(*ui);
        Control::layout_tree(*tree.root());
    }
    ~Banner() override { Sheet::reset_class_state(); }

    // Seconds are rounded to whole frames, so 0.05 gives 3 and 0.15 gives 9. Cutting the fraction
    // off could lose a frame when the division lands just under a whole number.
    void run(double seconds)
    {
        const int frames = static_cast<int>(std::lround(seconds / FRAME));
        for (int i = 0; i < frames; ++i)
        {
            tree.iterate(FRAME);
        }
    }

    SceneTree tree;
    // Both pointers are borrowed: the nodes belong to the tree and last as long as it does.
    Control* ui = nullptr;
    ChallengeBanner* banner = nullptr;
};

TEST_F(Banner, BuildMakesAHiddenFullWidthStripAboveTheThumbsZone)
{
    EXPECT_EQ(banner->name(), "ChallengeBanner");
    EXPECT_EQ(banner->parent(), ui);
    EXPECT_TRUE(banner->is_in_group("menu_toast"));
    EXPECT_FALSE(banner->is_visible());
    EXPECT_EQ(banner->mouse_filter(), Control::MouseFilter::IGNORE);
    EXPECT_EQ(banner->rect().position, glm::vec2(0.0F, 520.0F));
    EXPECT_EQ(banner->rect().size, glm::vec2(1080.0F, 330.0F));
    // The strip ends at 520 + 330 = 850, and a 16 px shake can take it to 866, still above the
    // limit of 0.45 * 2340 = 1053.
    EXPECT_LT(ChallengeBanner::TOP + ChallengeBanner::HEIGHT + ChallengeBanner::SHAKE_PX, 0.45F * 2340.0F);
    for (Label* l : {banner->title, banner->name_label, banner->reward_label})
    {
        EXPECT_EQ(l->mouse_filter(), Control::MouseFilter::IGNORE);
        EXPECT_EQ(l->horizontal_alignment(), Label::HAlign::CENTER);
        EXPECT_TRUE(l->autowrap());
        EXPECT_EQ(l->outline_size(), 14);
        EXPECT_FLOAT_EQ(l->rect().position.x, 230.0F);
        EXPECT_FLOAT_EQ(l->rect().end().x, 1040.0F);
    }
    EXPECT_FLOAT_EQ(banner->title->rect().position.y, 36.0F);
    EXPECT_FLOAT_EQ(banner->name_label->rect().position.y, 140.0F);
    EXPECT_FLOAT_EQ(banner->reward_label->rect().position.y, 250.0F);
    EXPECT_EQ(banner->title->font_size(), 78);
    EXPECT_EQ(banner->name_label->font_size(), 50);
    EXPECT_EQ(banner->reward_label->font_size(), 44);
}

TEST_F(Banner, AnnounceNamesTheFirstChallengeAndWhatItEarned)
{
    struct Case
    {
        const char* name;
        std::vector<SaveState::Row> done;
        const char* challenge;
        const char* reward;
    };
    // The first row handed in is named and the others are only counted, so stars, hardest, chain
    // names stars and adds 2 more. The last two cases put stars and hardest in opposite orders to
    // show that the order given decides.
    const Case cases[] = {
        {"pillars", {{"pillars", ""}}, "BREAK 25 PILLARS", "EARNED: COUNTERWEIGHT"},
        {"chain", {{"chain", ""}}, "ONE BREAK DROPS A CHAIN OF 5 PARTS ABOVE IT", "EARNED: SALVAGE NET"},
        {"two more",
         {{"stars", ""}, {"hardest", ""}, {"chain", ""}},
         "THREE STARS ON 5 JOBS",
         "EARNED: WINCH MOTOR  AND 2 MORE"},
        {"one more",
         {{"hardest", ""}, {"stars", ""}},
         "THREE STARS ON 2 DISTRICTS' HARDEST JOBS",
         "EARNED: SURVEY LAMP  AND 1 MORE"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        banner->announce(c.done, false);
        EXPECT_TRUE(banner->is_visible());
        EXPECT_EQ(banner->title->text(), "CHALLENGE COMPLETE");
        EXPECT_EQ(banner->name_label->text(), c.challenge);
        EXPECT_EQ(banner->reward_label->text(), c.reward);
        EXPECT_DOUBLE_EQ(banner->left, ChallengeBanner::HOLD_SECONDS);
        EXPECT_TRUE(banner->shake_on);
        // With the banner down again, the next case's visible check proves that announce() raised
        // it.
        banner->hide_now();
        EXPECT_FALSE(banner->is_visible());
    }
}

TEST_F(Banner, NothingDoneRaisesNothing)
{
    banner->announce({}, false);
    EXPECT_FALSE(banner->is_visible());
    EXPECT_EQ(banner->title->text(), "");
}

TEST_F(Banner, ItShakesAsItRisesThenHoldsStillAndHidesAfterItsHold)
{
    banner->announce({{"pillars", ""}}, false);
    run(0.05);
    Control::layout_tree(*tree.root());
    EXPECT_NE(banner->rect().position.x, 0.0F);
    run(0.5);
    Control::layout_tree(*tree.root());
    EXPECT_EQ(banner->rect().position, glm::vec2(0.0F, 520.0F));
    EXPECT_TRUE(banner->is_visible());
    // 0.55 s has passed by now, so this stops 0.1 s short of the end of the hold, and the 0.15 s
    // that follows goes 0.05 s past it.
    run(ChallengeBanner::HOLD_SECONDS - 0.55 - 0.1);
    EXPECT_TRUE(banner->is_visible());
    run(0.15);
    EXPECT_FALSE(banner->is_visible());
    // The shake's size falls from 16 px to nothing.
    EXPECT_FLOAT_EQ(ChallengeBanner::shake_at(0.0, true).y, 8.0F);
    EXPECT_EQ(ChallengeBanner::shake_at(0.45, true), glm::vec2(0.0F));
}

TEST_F(Banner, UnderReducedMotionItStandsExactlyStill)
{
    banner->announce({{"pillars", ""}}, true);
    EXPECT_FALSE(banner->shake_on);
    // Each of 30 frames is checked, because one look at the end would miss a shake that had
    // already settled.
    for (int i = 0; i < 30; ++i)
    {
        run(FRAME);
        Control::layout_tree(*tree.root());
        ASSERT_EQ(banner->rect().position, glm::vec2(0.0F, 520.0F)) << i;
    }
}

TEST_F(Banner, AnOpenSheetHidesItAndHoldsItsTime)
{
    Sheet::set_instant(true);
    banner->announce({{"pillars", ""}}, false);
    run(1.0);
    const double left = banner->left;
    Sheet* sheet = Sheet::open(std::make_unique<Sheet>(), *ui);
    run(0.1);
    EXPECT_FALSE(banner->is_visible());
    run(5.0);
    // The value was read before the sheet opened, so equality means none of the 5.1 s under it was
    // counted.
    EXPECT_DOUBLE_EQ(banner->left, left);
    sheet->close();
    run(0.1);
    EXPECT_TRUE(banner->is_visible());
    EXPECT_LT(banner->left, left);
    // The earlier reading is more than what now remains, so this runs past the end of the hold.
    run(left);
    EXPECT_FALSE(banner->is_visible());
}

} // namespace
} // namespace razebrook

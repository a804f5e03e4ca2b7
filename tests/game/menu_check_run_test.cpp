// The menu check run's reporting step on fixture screens: a failing screen prints its line under its state's
// name and the run answers 1; a passing one prints the summary and answers 0; a run that can make no game
// root says so for every screen and answers 1.
#include "engine/ui/button.h"
#include "engine/ui/ui_fixture.h"
#include "game/menu_check_run.h"
#include "temp_user_folder.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace razebrook
{
namespace
{

class MenuCheckReport : public test::UiFixture
{
  protected:
    MenuCheckReport()
    {
        MenuCheck::reset_class_state();
        // The first check's project scan reads an empty folder: not what these tests judge.
        MenuCheck::scan_root = (folder.base / "project").string();
        MenuCheck::phone_canvas(tree);
    }
    ~MenuCheckReport() override
    {
        MenuCheck::reset_class_state();
        std::fclose(out);
    }
    // A screen of one button of the given side, centred low on the canvas.
    void one_button(float side)
    {
        auto* screen = add_root(std::make_unique<Control>("Screen"));
        screen->set_anchors_preset(Control::Preset::FULL_RECT);
        auto* button = screen->add_child(std::make_unique<Button>("Tiny"));
        button->set_rect({{500.0F, 1600.0F}, {side, side}});
        layout();
    }
    std::string printed()
    {
        std::fflush(out);
        std::rewind(out);
        std::string text;
        for (int c = std::fgetc(out); c != EOF; c = std::fgetc(out))
        {
            text.push_back(static_cast<char>(c));
        }
        return text;
    }

    TempUserFolder folder{"menu_check_run_tests"};
    std::FILE* out = std::tmpfile();
    MenuCheckRun run{tree, [] { return nullptr; }, out};
};

TEST_F(MenuCheckReport, AFailingScreenPrintsItsLineUnderItsStateAndTheRunAnswersOne)
{
    one_button(90.0F);
    run.judge("fixture", "play");
    EXPECT_EQ(run.verdict(), MenuCheckRun::FOUND);
    EXPECT_EQ(printed(), "menu_check: fixture: line 3: Tiny is 90x90 px, under 48 dp (135 px)\n");
    EXPECT_EQ(run.findings(), 1);
}

TEST_F(MenuCheckReport, APassingScreenPrintsTheSummaryAndTheRunAnswersZero)
{
    one_button(MenuCheck::CONTROL_PX);
    run.judge("fixture", "play");
    run.judge("again", "play");
    EXPECT_EQ(run.verdict(), MenuCheckRun::PASSED);
    EXPECT_EQ(printed(), "menu_check: 2 screens, no findings\n");
}

TEST_F(MenuCheckReport, ARunWithNoGameRootSaysSoForEveryScreenAndAnswersOne)
{
    EXPECT_EQ(run.run(), MenuCheckRun::FOUND);
    std::string expected;
    for (const MenuCheckRun::Stop& stop : MenuCheckRun::STOPS)
    {
        expected += "menu_check: " + std::string(stop.state) + ": no game root could be made\n";
    }
    expected += "menu_check: slots: no game root could be made\n";
    EXPECT_EQ(printed(), expected);
    EXPECT_EQ(run.screens(), 0);
}

} // namespace
} // namespace razebrook

// The menu check run as a program, headless from the project folder: every screen and sheet of the game and
// the slot picker pass, and the project's sources scan clean; it takes no arguments.
#include "game/menu_check_run.h"
#include "tools/tool_run.h"

#include <gtest/gtest.h>
#include <string>

namespace razebrook
{
namespace
{

TEST(MenuCheckTool, EveryScreenOfTheGamePassesAndTheRunExitsWithZero)
{
    const test::ToolRun r = test::run("menu_check", "", std::filesystem::path(RAZEBROOK_SOURCE_DIR));
    // Each state, then the picker with its cards and with an erase strip.
    const std::size_t screens = MenuCheckRun::STOPS.size() + 2;
    EXPECT_EQ(r.out, "menu_check: " + std::to_string(screens) + " screens, no findings\n");
    EXPECT_EQ(r.code, 0);
}

TEST(MenuCheckTool, AnArgumentIsRefusedWithOne)
{
    const test::ToolRun r = test::run("menu_check", "-- state=swing",
                                      std::filesystem::path(RAZEBROOK_SOURCE_DIR), test::Stream::ERR);
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.out.find("menu_check: cannot read \"state=swing\""), std::string::npos) << r.out;
}

} // namespace
} // namespace razebrook

// The game's sheets over the whole root: the yard shop turns the camera to the stocked parts yard, and the
// settings sheet and the map reach the root's own operations.
#include "engine/ui/button.h"
#include "game/map_sheet.h"
#include "game/shell.h"
#include "game/visuals.h"
#include "game/yard_lot.h"
#include "game/yard_sheet.h"
#include "game_root.h"
#include "menu_kit/settings_sheet.h"

#include <glm/glm.hpp>

namespace razebrook
{
namespace
{

// Drives the whole game root through its shell: each test starts the root, opens a sheet by name
// and acts on it, then reads the outcome from the root, its yard or the disk.
class MainSheets : public test::GameRoot
{
  protected:
    // Gives null when the shell holds no sheet for the name or the sheet is not a T, so callers
    // assert on the pointer before they use it.
    template <typename T> T* opened(const std::string& name)
    {
        root->shell()->open(name);
        frames(30);
        return dynamic_cast<T*>(root->shell()->sheet_for(name));
    }
};

TEST_F(MainSheets, OpeningTheYardFromTheTitleTurnsTheCameraToTheStockedLotAndShowsIt)
{
    start();
    // Found before the sheet opens, so the lot has a cable to stock; the loop below looks for its
    // rack.
    ASSERT_TRUE(root->state.discover_upgrade("cable"));
    ASSERT_EQ(root->screens.top(), "title");
    EXPECT_FALSE(root->lot()->is_visible());
    auto* yard = opened<YardSheet>("yard");
    ASSERT_NE(yard, nullptr);
    frames(240); // the camera's turn settles
    EXPECT_TRUE(root->lot()->is_visible());
    const CameraPose pose = YardLot::pose();
    // The eased camera is compared within 0.05 of the lot's pose, not for equality.
    EXPECT_LT(glm::length(root->rig().eye - pose.eye), 0.05);
    EXPECT_LT(glm::length(root->rig().focus - pose.focus), 0.05);
    bool racked = false;
    for (std::size_t i = 0; i < root->lot()->stock_group()->child_count(); ++i)
    {
        racked = racked || root->lot()->stock_group()->child(i)->name() == "Rack_cable";
    }
    EXPECT_TRUE(racked);

    root->shell()->close();
    frames(30);
    EXPECT_EQ(root->screens.top(), "title");
    EXPECT_FALSE(root->lot()->is_visible());
}

TEST_F(MainSheets, TheSettingsSheetsGraphicsRowChangesTheTierInForceAndSavesIt)
{
    start();
    auto* settings = opened<SettingsSheet>("settings");
    ASSERT_NE(settings, nullptr);
    // Saves are counted from here, so those made while starting or opening the sheet do not
    // matter.
    const int before = root->saves_written;
    // The row sends its label "Low", and the root stores the tier as "low" in force, in the career
    // and in the device's choice.
    settings->changed.emit("graphics", "Low");
    EXPECT_EQ(root->visuals_tier, "low");
    EXPECT_EQ(root->state.visuals, "low");
    EXPECT_EQ(Visuals::load_choice(), "low");
    EXPECT_EQ(root->saves_written - before, 1);
    settings->changed.emit("music", 0.2);
    EXPECT_EQ(root->state.music_volume, 0.2);
    EXPECT_EQ(root->visuals_tier, "low");
    EXPECT_EQ(root->saves_written - before, 1); // the level waits for the sheet to close
    settings->back();                           // what its X does
    frames(30);
    EXPECT_EQ(root->saves_written - before, 2);
    EXPECT_EQ(CareerFile::read(Main::save_path()).state.music_volume, 0.2);
}

TEST_F(MainSheets, TheMapsRailYardPlaysJobEightOnTheRoot)
{
    start();
    root->state.job_stars = {3, 3};
    root->state.intro_seen = true;
    auto* map = opened<MapSheet>("map");
    ASSERT_NE(map, nullptr);
    map->select(1);
    // The signal carries the map's own selection, set by select(1), and the root turns it into job
    // 8.
    map->play_pressed.emit(map->selected);
    frames(2);
    EXPECT_EQ(root->state.job, 8);
    EXPECT_EQ(root->yard->job, 8);
    EXPECT_TRUE(root->screens.is_empty());
    EXPECT_TRUE(root->in_flight());
}

} // namespace
} // namespace razebrook

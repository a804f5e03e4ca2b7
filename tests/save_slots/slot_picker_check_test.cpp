// The slot picker judged by the menu screen checker by its own screen id: with its three cards, and with the
// erase strip of slot 1 open in place of its card.
#include "engine/platform/os.h"
#include "engine/ui/ui_fixture.h"
#include "menu_kit/menu_check.h"
#include "save_slots/slot_picker.h"
#include "slot_store_fixture.h"

#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace razebrook
{
namespace
{

constexpr std::int64_t NOW = 1790000000;

class SlotPickerChecks : public test::UiFixture
{
  protected:
    SlotPickerChecks()
    {
        Sheet::reset_class_state();
        MenuCheck::reset_class_state();
        tree.set_fixed_step(true);
        disk.emplace("test_slot_picker_check",
                     std::vector<test::FilledSlot>{{1, "Job 12, 31 stars", 5400.0, NOW - 60},
                                                   {3, "Job 3, 7 stars", 720.0, NOW - 86400}},
                     1);
        // The check's scan of the project is not what these tests judge: it reads an empty folder.
        MenuCheck::scan_root = (disk->base / "project").string();
        Sheet::set_instant(true);
        auto sheet = std::make_unique<SlotPicker>(std::make_shared<test::SwitchedStore>());
        sheet->look = std::make_shared<MenuTheme>();
        sheet->look->text_font = font;
        sheet->look->display_font = font;
        picker = static_cast<SlotPicker*>(Sheet::open(std::move(sheet), *layer));
        frames(3);
    }
    ~SlotPickerChecks() override
    {
        Sheet::reset_class_state();
        MenuCheck::reset_class_state();
    }
    void frames(int n)
    {
        for (int i = 0; i < n; ++i)
        {
            tree.iterate(0.0);
        }
    }
    MenuCheck::Lines check()
    {
        Control::layout_tree(*tree.root());
        return MenuCheck::check(*tree.root());
    }

    StandInClock clock{0, static_cast<double>(NOW), 0};
    std::optional<test::StoreOnDisk> disk;
    SlotPicker* picker = nullptr;
};

TEST_F(SlotPickerChecks, ThePickerPassesWithItsCardsAndWithSlotOnesEraseStripOpen)
{
    EXPECT_EQ(picker->screen, "slots");
    EXPECT_EQ(check(), MenuCheck::Lines{}) << "the three cards";
    auto* bin = picker->cards()->get_node_as<Button>("Slot1/Row/Erase1");
    ASSERT_NE(bin, nullptr);
    bin->press();
    frames(2);
    ASSERT_NE(picker->cards()->find_child("Confirm1"), nullptr);
    EXPECT_EQ(check(), MenuCheck::Lines{}) << "slot 1's erase strip";
}

} // namespace
} // namespace razebrook

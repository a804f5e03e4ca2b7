// The confirmation: each answer sends its one signal and closes, however it arrives, and only once.
#include "engine/input/input_map.h"
#include "kit_fixture.h"
#include "menu_kit/confirm_sheet.h"

#include <array>
#include <functional>

namespace razebrook
{
namespace
{

// Opens a real ConfirmSheet on the menu layer and answers it by tapping its buttons or sending a
// back request, while two counters record its signals. open_confirm connects the counters and runs
// 20 frames before handing the sheet over. One test reads the sheet's words and styles; the other
// runs a table of first and second answers and compares the counters with the expected pair. The
// counters belong to the fixture, so they have to be zeroed before each row.
class ConfirmSheets : public test::KitFixture
{
  protected:
    ConfirmSheets() { InputMap::reset_to_defaults(); }

    ConfirmSheet* open_confirm()
    {
        auto made = std::make_unique<ConfirmSheet>();
        made->question = "Erase all progress? This cannot be undone.";
        ConfirmSheet* sheet = open(std::move(made));
        sheet->keep(sheet->confirmed.connect([this] { ++confirmed; }));
        sheet->keep(sheet->cancelled.connect([this] { ++cancelled; }));
        frames(20);
        return sheet;
    }

    int confirmed = 0;
    int cancelled = 0;
};

TEST_F(ConfirmSheets, AsksWithADangerYesOverASmallNo)
{
    ConfirmSheet* sheet = open_confirm();
    std::vector<std::string> names;
    for (Button* b : buttons(*sheet))
    {
        names.push_back(b->name() + ":" + b->text());
    }
    // The close button has no text, so its entry ends at the colon. The vector also fixes the tree
    // order, Yes before No.
    EXPECT_EQ(names, (std::vector<std::string>{"Yes:Erase", "No:Keep", "Close:"}));
    EXPECT_EQ(find<Button>(*sheet, "Yes")->style("normal").bg_color, sheet->look->danger);
    EXPECT_TRUE(find<Button>(*sheet, "Yes")->is_in_group("menu_primary"));
    EXPECT_EQ(sheet->body()->get_node_as<Label>("Title"), nullptr);
    EXPECT_EQ(sheet->screen, "sheet");
    EXPECT_TRUE(find<Label>(*sheet, "Question")->autowrap());
}

TEST_F(ConfirmSheets, EachAnswerSendsItsOneSignalAndCloses)
{
    struct Case
    {
        const char* name;
        std::function<void(ConfirmSheet&)> first;
        std::function<void(ConfirmSheet&)> second; // arriving again during the slide down, or none
        std::array<int, 2> counts;                 // confirmed, cancelled
    };
    const auto yes = [this](ConfirmSheet& s) { tap_on(*find<Button>(s, "Yes")); };
    const auto no = [this](ConfirmSheet& s) { tap_on(*find<Button>(s, "No")); };
    const auto x = [this](ConfirmSheet& s) { tap_on(*s.close_button()); };
    const auto back = [this](ConfirmSheet&) { tree.notify(Notification::BACK_REQUEST); };
    const auto nothing = [](ConfirmSheet&) {};
    const Case cases[] = {
        {"yes", yes, nothing, {1, 0}},    {"no", no, nothing, {0, 1}},
        {"the X", x, nothing, {0, 1}},    {"the back request", back, nothing, {0, 1}},
        {"yes twice", yes, yes, {1, 0}},  {"no twice", no, no, {0, 1}},
        {"the X twice", x, x, {0, 1}},    {"yes then no", yes, no, {1, 0}},
        {"no then yes", no, yes, {0, 1}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        confirmed = cancelled = 0;
        clock.step_msec(1000);
        ConfirmSheet* sheet = open_confirm();
        c.first(*sheet);
        // The second answer only tests repeats if it arrives while the sheet is still closing, so
        // this is checked before it is sent.
        EXPECT_TRUE(sheet->is_closing());
        c.second(*sheet);
        frames(20);
        // The first answer decides: "yes then no" must give {1, 0}, with the late No adding
        // nothing to cancelled.
        EXPECT_EQ((std::array<int, 2>{confirmed, cancelled}), c.counts);
        EXPECT_FALSE(Sheet::any_open());
        EXPECT_TRUE(layers_shown());
    }
}

} // namespace
} // namespace razebrook

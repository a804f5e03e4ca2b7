// The slot picker on a temporary store, driven through the input pipeline on a stepped clock and a fixed
// step: its cards and what they say, picks and leaving with exactly one signal, the strips and back, the
// bin's own presses, the rows' names across redraws, rings and opacity, failures, focus and the start line.
#include "engine/input/input_map.h"
#include "engine/platform/os.h"
#include "engine/ui/label.h"
#include "engine/ui/text_layout.h"
#include "engine/ui/ui_fixture.h"
#include "save_slots/slot_picker.h"
#include "save_slots/trash_glyph.h"
#include "slot_store_fixture.h"

#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace razebrook
{
namespace
{

using test::FilledSlot;
using test::StoreOnDisk;
using test::SwitchedStore;

constexpr double NOW_S = 1790000000.0;
constexpr std::int64_t NOW = 1790000000;
constexpr std::int64_t DAY = 86400;

// Runs a real picker on the fixture's tree. Taps and keys go in through the input pipeline, the
// rows are looked up by node name, and the two signals are collected in chosen and dismissed.
class SlotPickerTest : public test::UiFixture
{
  protected:
    SlotPickerTest()
    {
        // Sheets and the input map keep state for the whole class, so what an earlier test left
        // behind has to go before this one starts.
        Sheet::reset_class_state();
        InputMap::reset_to_defaults();
        tree.set_fixed_step(true);
    }
    ~SlotPickerTest() override
    {
        // Sheet state goes first, while the temporary store still exists; the folder is released
        // after it.
        Sheet::reset_class_state();
        disk.reset();
    }

    // Writes the slots to disk, then opens a picker on them with both signals recorded. With
    // instant off it runs 20 frames, so the sheet has finished sliding in. It may be called again
    // within a test once the earlier sheet is gone.
    SlotPicker* open_picker(const std::vector<FilledSlot>& filled, int current, bool instant = true)
    {
        // The files have to be in place before the picker opens and reads the slots. Calling
        // emplace again destroys the previous store folder object first.
        disk.emplace("test_slot_picker", filled, current);
        Sheet::set_instant(instant);
        // Shared with the picker, so a test can throw the store's switches and read its counters
        // while the picker is using it.
        store = std::make_shared<SwitchedStore>();
        auto sheet = std::make_unique<SlotPicker>(store);
        // The look gets the fixture's font before the sheet opens, so the texts are laid out with
        // a known font from the first frame.
        sheet->look = std::make_shared<MenuTheme>();
        sheet->look->text_font = font;
        sheet->look->display_font = font;
        // The signals are connected before the sheet is moved into open, because the local pointer
        // is null afterwards. The sheet keeps the connections.
        sheet->keep(
            sheet->chosen.connect([this](int slot, bool is_new) { chosen.emplace_back(slot, is_new); }));
        sheet->keep(sheet->dismissed.connect([this](bool changed) { dismissed.push_back(changed); }));
        // Ownership has passed on, so this is a plain pointer to the sheet. It must not be used
        // once the sheet has closed and a frame has freed it.
        picker = static_cast<SlotPicker*>(Sheet::open(std::move(sheet), *layer));
        frames(instant ? 1 : 20);
        return picker;
    }
    // Time comes from the tree's fixed step and not from the 0.0 passed in, so a given number of
    // frames moves a slide equally far on any machine.
    void frames(int n)
    {
        for (int i = 0; i < n; ++i)
        {
            tree.iterate(0.0);
        }
    }
    [[nodiscard]] Control* row(const std::string& name) const
    {
        return dynamic_cast<Control*>(picker->cards()->find_child(name));
    }
    // Null while the slot shows its strip, because that row is then named Confirm plus the number
    // instead of Slot.
    [[nodiscard]] Button* card(int slot) const
    {
        return dynamic_cast<Button*>(row("Slot" + std::to_string(slot)));
    }
    // Null in two cases: the slot is empty and its card has no bin, or its card has given way to a
    // strip.
    [[nodiscard]] Button* bin(int slot) const
    {
        Button* c = card(slot);
        return c == nullptr ? nullptr : c->get_node_as<Button>("Row/Erase" + std::to_string(slot));
    }
    [[nodiscard]] Button* strip_button(int slot, const std::string& which) const
    {
        return picker->cards()->get_node_as<Button>("Confirm" + std::to_string(slot) + "/Column/Buttons/" +
                                                    which);
    }
    [[nodiscard]] std::string card_text(int slot, const std::string& label) const
    {
        Button* c = card(slot);
        auto* l = c == nullptr ? nullptr : c->get_node_as<Label>("Row/Words/" + label);
        // A missing label gives a marker text, so it cannot be mistaken for a label that is there
        // but blank.
        return l == nullptr ? "<none>" : l->text();
    }
    [[nodiscard]] std::vector<std::string> row_names() const
    {
        std::vector<std::string> names;
        for (std::size_t i = 0; i < picker->cards()->child_count(); ++i)
        {
            names.push_back(picker->cards()->child(i)->name());
        }
        return names;
    }
    glm::vec2 centre_of(const Control& c)
    {
        // Lays out first, because a redraw just before would otherwise leave the rectangle out of
        // date and the tap would miss.
        layout();
        return c.global_rect().position + c.size() * 0.5F;
    }
    void tap_on(const Control* c)
    {
        // A failed assertion returns from this helper but not from the test that called it. It
        // does protect the dereference on the next line.
        ASSERT_NE(c, nullptr);
        tap(centre_of(*c));
    }
    [[nodiscard]] Control* focused() const { return tree.root()->focus_owner(); }

    StandInClock clock{0, NOW_S, 0};
    std::optional<StoreOnDisk> disk;
    std::shared_ptr<SwitchedStore> store;
    SlotPicker* picker = nullptr;
    // One entry per signal sent, in order, so comparing the whole list checks the number of
    // signals as well as their values.
    std::vector<std::pair<int, bool>> chosen;
    std::vector<bool> dismissed;
};

const std::vector<FilledSlot> SLOT_ONE = {{1, "World 2, Level 5", 0.0, NOW - 60}};
// Slot 3 was last played ten days ago, far enough back for its caption to give a date instead of a
// count of days.
const std::vector<FilledSlot> ONE_AND_THREE = {{1, "A", 0.0, NOW - 60}, {3, "C", 720.0, NOW - 10 * DAY}};
const std::vector<FilledSlot> ALL_THREE = {
    {1, "A", 0.0, NOW - 60}, {2, "", 11520.0, NOW - DAY}, {3, "C", 720.0, NOW - 3 * DAY}};

// [SECTION] What the picker shows

TEST_F(SlotPickerTest, OpenedOnAFilledSlotOneItShowsThreeCardsTheHeaderAndOnlyTheKitsX)
{
    open_picker(ONE_AND_THREE, 1);
    EXPECT_EQ(picker->screen, "slots");
    EXPECT_FALSE(picker->tall);
    EXPECT_TRUE(picker->title_words.empty());
    EXPECT_EQ(picker->flow().focus(), 1);
    EXPECT_EQ(picker->header()->text(), "Save slots");
    EXPECT_TRUE(picker->header()->is_in_group("menu_title"));
    EXPECT_EQ(row_names(), (std::vector<std::string>{"Slot1", "Slot2", "Slot3"}));
    EXPECT_EQ(card_text(1, "Title"), "A");
    EXPECT_EQ(card_text(1, "Caption"), "Under a minute, today");
    EXPECT_EQ(card_text(2, "Title"), "+  Empty");
    EXPECT_EQ(card_text(2, "Caption"), "<none>");
    EXPECT_EQ(bin(2), nullptr) << "an empty card has nothing to erase";
    EXPECT_EQ(card_text(3, "Caption"), "12 m, sep 11") << "the last-played words are lower-cased";
    ASSERT_NE(bin(1), nullptr);
    EXPECT_EQ(bin(1)->tooltip(), "Erase slot 1");
    EXPECT_TRUE(picker->new_button()->is_visible());
    EXPECT_EQ(picker->new_button()->text(), "New game");
    EXPECT_EQ(picker->new_button()->name(), "NewGame");
    // Leaving is the kit's X, never a button of its own.
    EXPECT_EQ(tree.nodes_in_group("menu_close"), (std::vector<Node*>{picker->close_button()}));
    bool close_button = false;
    // Searches the whole sheet by button text, so a second way out would be found wherever it had
    // been placed.
    picker->walk(
        [&close_button](Node& n)
        {
            const auto* b = dynamic_cast<const Button*>(&n);
            close_button = close_button || (b != nullptr && (b->text() == "Close" || b->text() == "CLOSE"));
            return true;
        });
    EXPECT_FALSE(close_button);
    EXPECT_EQ(focused(), nullptr) << "opening gives focus to nothing";
}

TEST_F(SlotPickerTest, ItRestsOnTheBottomEdgeWithItsCardsInView)
{
    for (const bool instant : {true, false})
    {
        SCOPED_TRACE(instant ? "instant" : "after the slide");
        open_picker(ALL_THREE, 1, instant);
        layout();
        const Rect2 panel = picker->panel()->global_rect();
        // 2340 is the height of the canvas, so the panel's lower edge has to meet the bottom of
        // the screen.
        EXPECT_NEAR(panel.end().y, 2340.0F, 2.0F);
        EXPECT_GT(panel.position.y, MenuTheme::TOP_PX);
        for (int slot = 1; slot <= 3; ++slot)
        {
            const Rect2 r = card(slot)->global_rect();
            EXPECT_GE(r.size.y, SlotPicker::CARD_H);
            EXPECT_GE(r.position.y, panel.position.y);
            EXPECT_LE(r.end().y, 2250.0F) << "inside the safe area";
            // The canvas is 1080 wide, so 84 and 996 leave the same margin on both sides.
            EXPECT_GE(r.position.x, 84.0F);
            EXPECT_LE(r.end().x, 996.0F);
        }
        // The old sheet has to be gone, with a frame run to free it, before the next round opens
        // another.
        Sheet::close_all();
        frames(1);
    }
}

TEST_F(SlotPickerTest, AnEmptyTitleReadsSavedGameAndFileTextIsShownAsItIs)
{
    // Slot 1 pairs a last-played time of 0 with 59 seconds of play, one short of a minute. Slot 2
    // has exactly 3600 seconds, and its minutes are still written out as 0 m.
    open_picker({{1, "", 59.0, 0}, {2, "100% %s done", 3600.0, NOW - 2 * DAY}}, 1);
    EXPECT_EQ(card_text(1, "Title"), "Saved game");
    EXPECT_EQ(card_text(1, "Caption"), "Under a minute") << "no last-played time, no comma";
    EXPECT_EQ(card_text(2, "Title"), "100% %s done");
    EXPECT_EQ(card_text(2, "Caption"), "1 h 0 m, 2 days ago");
}

TEST_F(SlotPickerTest, AHugeOrManyLinedTitleFromAFileKeepsToOneLineOnItsCardAndFourInItsStrip)
{
    std::string title;
    for (int i = 0; i < 4000; ++i)
    {
        // Every tenth piece ends a line, so 4000 pieces make 400 lines of ten words. This strains
        // both wrapping and explicit line breaks.
        title += i % 10 == 9 ? "line\n" : "word ";
    }
    open_picker({{1, title, 0.0, NOW}, {2, "B"}}, 2);
    layout();
    auto* shown = card(1)->get_node_as<Label>("Row/Words/Title");
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->visible_line_count(), 1);
    // The title may not push its card beyond the standard height, however long it is.
    EXPECT_FLOAT_EQ(card(1)->size().y, SlotPicker::CARD_H);
    tap_on(bin(1));
    layout();
    auto* question = picker->cards()->get_node_as<Label>("Confirm1/Column/Question");
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->visible_line_count(), SlotPicker::STRIP_LINES_MAX);
    // The capped question may make the strip taller than a card, but it has to stay under two
    // cards so that the sheet still fits.
    EXPECT_LT(row("Confirm1")->size().y, 2.0F * SlotPicker::CARD_H);
    EXPECT_NEAR(picker->panel()->global_rect().end().y, 2340.0F, 2.0F);
    EXPECT_GT(picker->panel()->global_rect().position.y, MenuTheme::TOP_PX) << "the sheet still fits";
}

// [SECTION] Picks and leaving

TEST_F(SlotPickerTest, AFilledCardInPlayModeContinuesItAndTheSheetGoes)
{
    open_picker(SLOT_ONE, 1);
    tap_on(card(1));
    frames(1);
    EXPECT_EQ(chosen, (std::vector<std::pair<int, bool>>{{1, false}}));
    EXPECT_TRUE(dismissed.empty());
    EXPECT_FALSE(Sheet::any_open());
    // Not just closed: after the frame the sheet has also left the tree.
    EXPECT_EQ(tree.nodes_in_group("menu_sheet").size(), 0U);
    EXPECT_TRUE(disk->index().next_play);
}

TEST_F(SlotPickerTest, AnEmptyCardStartsANewGameThereWithNoQuestion)
{
    open_picker(SLOT_ONE, 1);
    tap_on(card(2));
    frames(1);
    EXPECT_EQ(chosen, (std::vector<std::pair<int, bool>>{{2, true}}));
    EXPECT_FALSE(Sheet::any_open());
    const SlotIndex index = disk->index();
    EXPECT_EQ(index.next, 2);
    // The pick is on disk as a new game and not a continue, which matches the true sent with the
    // signal.
    EXPECT_TRUE(index.next_new);
}

TEST_F(SlotPickerTest, NewGameHidesItselfRetitlesTheHeaderAndFocusesTheFirstEmptySlot)
{
    open_picker(SLOT_ONE, 1);
    // From the keyboard: focus moves with the redraw.
    picker->new_button()->grab_focus();
    // Enter presses the focused button, which then hides itself. Because the press came from the
    // keyboard, focus has to move on to card 2 rather than vanish.
    key(Key::ENTER);
    frames(1);
    EXPECT_FALSE(picker->new_button()->is_visible());
    EXPECT_EQ(picker->header()->text(), "New game: pick a slot");
    EXPECT_EQ(picker->flow().focus(), 2);
    EXPECT_EQ(focused(), card(2));
    EXPECT_TRUE(chosen.empty());
}

TEST_F(SlotPickerTest, ATapLeavesNoFocusBehindTheRedraw)
{
    open_picker(SLOT_ONE, 1);
    tap_on(picker->new_button());
    frames(1);
    // The mode shows that the tap did land, so the missing focus below is not simply the result of
    // a press that went nowhere.
    EXPECT_EQ(picker->flow().mode(), SlotFlow::Mode::NEW);
    EXPECT_EQ(focused(), nullptr) << "a phone shows no focus ring";
    key(Key::DOWN);
    // Slot 1 is filled, so the flow's focus is on slot 2. The tap kept that choice without showing
    // it.
    EXPECT_EQ(focused(), card(2)) << "the first direction press focuses the flow's slot";
}

TEST_F(SlotPickerTest, InNewGameModeAFilledCardAsksOnTheCardBeforeItStartsOver)
{
    open_picker(SLOT_ONE, 1);
    tap_on(picker->new_button());
    // No frame is run between the two taps: the press redraws the rows at once, and the tap lays
    // them out again before it aims.
    tap_on(card(1));
    frames(1);
    EXPECT_EQ(row_names(), (std::vector<std::string>{"Confirm1", "Slot2", "Slot3"}));
    auto* question = picker->cards()->get_node_as<Label>("Confirm1/Column/Question");
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->text(), "Start over in slot 1? This replaces World 2, Level 5 (Under a minute).");
    EXPECT_EQ(strip_button(1, "Safe")->text(), "Keep it");
    EXPECT_EQ(strip_button(1, "Danger")->text(), "Start over");
    layout();
    EXPECT_GE(row("Confirm1")->size().y, SlotPicker::CARD_H);

    tap_on(strip_button(1, "Safe"));
    frames(1);
    EXPECT_EQ(row_names(), (std::vector<std::string>{"Slot1", "Slot2", "Slot3"}));
    EXPECT_TRUE(chosen.empty());
    EXPECT_FALSE(disk->index().next_play) << "keeping it changes nothing";

    // Keeping the slot did not leave new-game mode, so the same card asks again instead of
    // continuing the game.
    tap_on(card(1));
    tap_on(strip_button(1, "Danger"));
    frames(1);
    EXPECT_EQ(chosen, (std::vector<std::pair<int, bool>>{{1, true}}));
    EXPECT_FALSE(Sheet::any_open());
}

TEST_F(SlotPickerTest, BackWithAStripOpenClosesItNeverConfirmsAndSendsNothing)
{
    open_picker(ONE_AND_THREE, 1);
    // Three different routes into the same step back: the platform's back request, the cancel key
    // and a tap on the kit's X.
    const struct
    {
        const char* name;
        std::function<void()> back;
    } ways[] = {
        {"back request", [this] { tree.notify(Notification::BACK_REQUEST); }},
        {"cancel key", [this] { key(Key::ESCAPE); }},
        {"the X", [this] { tap_on(picker->close_button()); }},
    };
    for (const auto& way : ways)
    {
        SCOPED_TRACE(way.name);
        clock.step_msec(1000);
        tap_on(bin(1));
        ASSERT_NE(row("Confirm1"), nullptr);
        clock.step_msec(1000);
        way.back();
        frames(1);
        EXPECT_EQ(row("Confirm1"), nullptr);
        // The card is back in its row, which the next round relies on, since all the ways run on
        // the same open picker.
        EXPECT_NE(card(1), nullptr);
        EXPECT_TRUE(picker->is_top());
        EXPECT_FALSE(store->summary(1).empty);
    }
    EXPECT_TRUE(chosen.empty());
    EXPECT_TRUE(dismissed.empty());
    // The count covers the whole loop, so none of the routes asked the store to erase anything.
    EXPECT_EQ(store->erases, 0);
}

TEST_F(SlotPickerTest, TheBinAsksOnTheCardAndAnEmptySlotHasNothingToErase)
{
    open_picker({{1, "A", 0.0, NOW}}, 1);
    tap_on(bin(1));
    frames(1);
    auto* question = picker->cards()->get_node_as<Label>("Confirm1/Column/Question");
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->text(), "Erase slot 1? A, Under a minute");
    EXPECT_EQ(strip_button(1, "Safe")->text(), "Cancel");
    EXPECT_EQ(strip_button(1, "Danger")->text(), "Erase");
    // Slot 2 has no bin to tap, so the flow is called directly. The call also closes the question
    // still open on slot 1.
    picker->flow().tap_erase(2);
    EXPECT_FALSE(picker->flow().strip().is_open());
}

TEST_F(SlotPickerTest, AConfirmedEraseEmptiesTheSlotKeepsThePickerOpenAndBackThenReportsTheChange)
{
    open_picker(ONE_AND_THREE, 1);
    tap_on(bin(1));
    tap_on(strip_button(1, "Danger"));
    frames(1);
    EXPECT_TRUE(picker->is_top());
    EXPECT_EQ(card_text(1, "Title"), "+  Empty");
    EXPECT_EQ(bin(1), nullptr);
    // An erase alone sends no signal. The caller hears of it when the picker is left.
    EXPECT_TRUE(dismissed.empty());
    tree.notify(Notification::BACK_REQUEST);
    frames(1);
    // True because slot 1 was the slot in use, so the caller's current game is gone.
    EXPECT_EQ(dismissed, std::vector<bool>{true});
    EXPECT_TRUE(chosen.empty());
    EXPECT_FALSE(Sheet::any_open());
}

TEST_F(SlotPickerTest, TheXWithNothingErasedLeavesUnchanged)
{
    open_picker(ONE_AND_THREE, 1);
    tap_on(picker->close_button());
    frames(1);
    EXPECT_EQ(dismissed, std::vector<bool>{false});
    EXPECT_FALSE(Sheet::any_open());
}

// [SECTION] Exactly one signal

TEST_F(SlotPickerTest, DoublePressesSendOneSignal)
{
    const struct
    {
        const char* name;
        // A function rather than a pointer, because the button does not exist until the picker is
        // open and any earlier presses have been made.
        std::function<Button*()> ready; // opens what the press needs, returns the button
        std::vector<std::pair<int, bool>> chosen;
        std::vector<bool> dismissed;
    } cases[] = {
        {"a card", [this] { return card(1); }, {{1, false}}, {}},
        {"start over",
         [this]
         {
             tap_on(picker->new_button());
             tap_on(card(1));
             return strip_button(1, "Danger");
         },
         {{1, true}},
         {}},
        {"the X", [this] { return picker->close_button(); }, {}, {false}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The lists belong to the fixture and would otherwise carry signals from one case into the
        // next.
        chosen.clear();
        dismissed.clear();
        // Sliding, so the sheet is still there to be pressed while it goes.
        open_picker(ONE_AND_THREE, 1, false);
        Button* button = c.ready();
        ASSERT_NE(button, nullptr);
        // Measured once, before the first tap, so that the second tap lands on the same spot even
        // though the sheet has begun to slide away.
        const glm::vec2 at = centre_of(*button);
        tap(at);
        tap(at);
        button->press(); // the same press delivered again
        // The first press marks the picker as done, and the later ones have to respect that
        // although the button still exists.
        EXPECT_TRUE(picker->is_done());
        // Long enough for the slide out to finish, so a late signal would have been recorded by
        // now.
        frames(20);
        EXPECT_EQ(chosen, c.chosen);
        EXPECT_EQ(dismissed, c.dismissed);
        EXPECT_FALSE(Sheet::any_open());
        frames(1);
    }
}

TEST_F(SlotPickerTest, ADoublePressOnEraseErasesOnceAndLeavingSendsOneSignal)
{
    open_picker(ONE_AND_THREE, 1, false);
    tap_on(bin(1));
    // Held across the redraw on purpose. The old row lives until the next frame frees it, so both
    // presses have to come before frames runs.
    Button* erase = strip_button(1, "Danger");
    ASSERT_NE(erase, nullptr);
    erase->press();
    erase->press(); // the strip is gone: the old button's second press does nothing
    frames(1);
    EXPECT_EQ(store->erases, 1);
    EXPECT_TRUE(picker->is_top());
    const glm::vec2 x = centre_of(*picker->close_button());
    tap(x);
    tap(x);
    clock.step_msec(1000);
    // A third request to leave, by another route and a second later, must not send another signal
    // either.
    tree.notify(Notification::BACK_REQUEST);
    frames(20);
    // One entry, and true, because the erased slot 1 was the one in use.
    EXPECT_EQ(dismissed, std::vector<bool>{true});
    EXPECT_TRUE(chosen.empty());
}

TEST_F(SlotPickerTest, AListenerThatClosesEverythingStillGetsOneSignalAndNoLatePressCounts)
{
    open_picker(SLOT_ONE, 1, false);
    // Connected after the recording listener. It closes the sheets while the signal is still being
    // sent, so the picker has to cope with being closed from inside its own press.
    picker->keep(picker->chosen.connect([](int, bool) { Sheet::close_all(); }));
    Button* first = card(1);
    first->press();
    first->press();
    // Another card and a step back are tried as well as a repeat. No frame has run since the first
    // press, so the buttons are still there to be pressed.
    card(2)->press();
    picker->back();
    frames(20);
    EXPECT_EQ(chosen, (std::vector<std::pair<int, bool>>{{1, false}}));
    EXPECT_TRUE(dismissed.empty());
    EXPECT_FALSE(Sheet::any_open());
}

// [SECTION] The bin and the rows

TEST_F(SlotPickerTest, ABinPressReachesTheBinAloneNeverItsCard)
{
    open_picker(ONE_AND_THREE, 1);
    int card_presses = 0;
    card(3)->keep(card(3)->pressed.connect([&card_presses] { ++card_presses; }));
    ASSERT_NE(bin(3), nullptr);
    // The bin lies inside the card, which is itself a button. The hit test has to find the bin on
    // its own area and the card where the words are.
    EXPECT_EQ(tree.root()->control_at(centre_of(*bin(3))), bin(3));
    EXPECT_EQ(tree.root()->control_at(centre_of(*card(3)->get_node_as<Control>("Row/Words"))), card(3));
    tap_on(bin(3));
    EXPECT_EQ(card_presses, 0);
    // The strip shows that the tap did arrive, so a count of zero on the card is not just a missed
    // tap.
    EXPECT_EQ(picker->flow().strip(), (SlotStrip{SlotStrip::Kind::ERASE, 3}));
    EXPECT_TRUE(chosen.empty());
    auto* glyph = picker->cards()->get_node_as<TrashGlyph>("Confirm3");
    EXPECT_EQ(glyph, nullptr);
}

TEST_F(SlotPickerTest, TheBinIsAFocusableSquareWithNoBackgroundAndAMutedGlyph)
{
    open_picker(SLOT_ONE, 1);
    layout();
    Button* b = bin(1);
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(b->is_focusable());
    // One number fills both sides of the vector, which makes the expected size a square.
    EXPECT_EQ(b->size(), glm::vec2(MenuTheme::CONTROL_PX));
    for (const char* state : {"normal", "hover", "pressed", "disabled"})
    {
        // A flat style box would paint a background. These states must not have one, leaving the
        // focus ring as the visible frame.
        EXPECT_FALSE(b->style(state).is_flat()) << state;
    }
    EXPECT_EQ(b->style("focus"), picker->look->focus_ring());
    auto* glyph = b->find_first<TrashGlyph>();
    ASSERT_NE(glyph, nullptr);
    EXPECT_EQ(glyph->color, picker->look->muted);
    // The glyph covers the whole bin, so it has to ignore the mouse or it would catch the presses
    // meant for the button.
    EXPECT_EQ(glyph->mouse_filter(), Control::MouseFilter::IGNORE);
    EXPECT_EQ(glyph->size(), b->size());
    // Centred in the card's height.
    const Rect2 c = card(1)->global_rect();
    // 67.5 is half the bin's height, so the left side is its middle, compared with the middle of
    // the card.
    EXPECT_NEAR(b->global_rect().position.y + 67.5F, c.position.y + c.size.y * 0.5F, 1.0F);
}

TEST_F(SlotPickerTest, TheRowsKeepTheirNamesThroughRedraws)
{
    open_picker(ALL_THREE, 2);
    const std::vector<std::string> cards = {"Slot1", "Slot2", "Slot3"};
    // Compares the row names in order, then looks for a bin on each slot that shows a card. The
    // slot under a strip has no card and is skipped.
    const auto check = [&](const std::vector<std::string>& rows)
    {
        EXPECT_EQ(row_names(), rows);
        for (int slot = 1; slot <= 3; ++slot)
        {
            if (card(slot) != nullptr)
            {
                EXPECT_NE(bin(slot), nullptr) << "Erase" << slot;
            }
        }
        EXPECT_EQ(picker->new_button()->name(), "NewGame");
    };
    // Three redraws, checked at once (before the frame frees the old rows) and after the frame.
    tap_on(bin(2));
    // The new row has its exact name although the old rows are not freed yet; a clash with them
    // must not alter it.
    check({"Slot1", "Confirm2", "Slot3"});
    tap_on(strip_button(2, "Safe"));
    check(cards);
    tap_on(bin(3));
    frames(1);
    check({"Slot1", "Slot2", "Confirm3"});
    picker->back();
    check(cards);
    frames(1);
    check(cards);
}

TEST_F(SlotPickerTest, RingsAndOpacityFollowTheModeTheSlotsStateAndTheSlotInUse)
{
    struct Case
    {
        SlotFlow::Mode mode;
        bool empty;
        bool current;
        bool ringed;
        float alpha;
        bool accent_number;
    };
    // Play mode rings the slot in use if it is filled; new-game mode rings the empty slots. Empty
    // cards are dimmed, less so in new-game mode where they are the ones to pick. The accent
    // number marks a filled slot in use in both modes.
    const Case cases[] = {
        {SlotFlow::Mode::PLAY, false, true, true, 1.0F, true},
        {SlotFlow::Mode::PLAY, false, false, false, 1.0F, false},
        {SlotFlow::Mode::PLAY, true, true, false, 0.6F, false},
        {SlotFlow::Mode::PLAY, true, false, false, 0.6F, false},
        {SlotFlow::Mode::NEW, false, true, false, 1.0F, true},
        {SlotFlow::Mode::NEW, false, false, false, 1.0F, false},
        {SlotFlow::Mode::NEW, true, true, true, 0.85F, false},
        {SlotFlow::Mode::NEW, true, false, true, 0.85F, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.mode == SlotFlow::Mode::NEW ? "new game, " : "play, ") +
                     (c.empty ? "empty, " : "filled, ") + (c.current ? "in use" : "not in use"));
        // Slot 1 is the one judged. An empty slot stays in use only while no other holds a game.
        std::vector<FilledSlot> filled;
        if (!c.empty)
        {
            filled.push_back({1, "A"});
        }
        // Slot 2 is filled in every combination but the empty slot in use. For an empty slot 1 not
        // in use, slot 2 alone is filled and is the current one.
        if (!c.current || !c.empty)
        {
            filled.push_back({2, "B"});
        }
        open_picker(filled, c.current ? 1 : 2);
        // Confirms that the store accepted the arrangement; otherwise the row would judge the
        // wrong state.
        ASSERT_EQ(store->current(), c.current ? 1 : 2);
        if (c.mode == SlotFlow::Mode::NEW)
        {
            picker->new_button()->press();
        }
        // Fetched after the press, since the change of mode redraws the rows and an earlier
        // pointer would refer to the old card.
        Button* judged = card(1);
        ASSERT_NE(judged, nullptr);
        const StyleBox normal = judged->style("normal");
        // Both conditions are needed: a border of another colour is no ring, nor is the accent
        // colour on a border of no width.
        EXPECT_EQ(normal.border_width.left > 0.0F && normal.border_color == picker->look->accent, c.ringed);
        EXPECT_FLOAT_EQ(judged->modulate().a, c.alpha);
        auto* number = judged->get_node_as<Label>("Row/Number");
        ASSERT_NE(number, nullptr);
        EXPECT_EQ(number->text(), "1");
        EXPECT_EQ(number->font_size(), SlotPicker::NUMBER_PX);
        EXPECT_EQ(number->font_color(), c.accent_number ? picker->look->accent : picker->look->text);
        Sheet::close_all();
        frames(1);
    }
}

// [SECTION] Failures

TEST_F(SlotPickerTest, APickTheStoreCannotKeepSendsNothingAndSaysSoInTheHeader)
{
    open_picker(SLOT_ONE, 1);
    disk->break_index();
    tap_on(card(2));
    frames(1);
    EXPECT_TRUE(chosen.empty());
    EXPECT_TRUE(dismissed.empty());
    EXPECT_TRUE(picker->is_top());
    // The picker must not count a failed pick as its one answer, or the retry further down would
    // be ignored.
    EXPECT_FALSE(picker->is_done());
    EXPECT_EQ(picker->header()->text(), "Could not save your pick. Try again.");
    layout();
    // The notice is longer than the usual headers, so its right edge is checked against the
    // header's width, with half a pixel of slack.
    EXPECT_LE(picker->header()->text_rect().end().x, picker->header()->size().x + 0.5F) << "the notice fits";
    // Once the store can write again, the same tap goes through.
    std::filesystem::remove_all(disk->base / "user" / "save_slots" / "index.json");
    tap_on(card(2));
    frames(1);
    EXPECT_EQ(chosen, (std::vector<std::pair<int, bool>>{{2, true}}));
}

TEST_F(SlotPickerTest, AnEraseTheStoreCannotWriteLeavesTheCardFilledAndSaysSo)
{
    open_picker(ONE_AND_THREE, 1);
    disk->break_index();
    tap_on(bin(1));
    tap_on(strip_button(1, "Danger"));
    frames(1);
    EXPECT_EQ(picker->header()->text(), "Could not erase slot 1.");
    EXPECT_EQ(card_text(1, "Title"), "A");
    EXPECT_NE(bin(1), nullptr);
    // The mark stays off after a failed erase, which is why closing the picker below reports no
    // change.
    EXPECT_FALSE(picker->flow().erased_current());
    tap_on(picker->close_button());
    frames(1);
    EXPECT_EQ(dismissed, std::vector<bool>{false});
}

// [SECTION] Focus

TEST_F(SlotPickerTest, FocusFirstTakesTheFlowsSlotOrTheSafeButtonOfItsStrip)
{
    open_picker(ALL_THREE, 3);
    key(Key::DOWN);
    // Nothing had focus after opening, so the first direction press goes to the flow's slot, here
    // the slot in use, and not to the first row.
    EXPECT_EQ(focused(), card(3));
    key(Key::UP);
    Control* moved = focused();
    ASSERT_NE(moved, nullptr);
    EXPECT_TRUE(picker->is_ancestor_of(moved));
    // Enter on a focused bin: the strip opens and focus goes to its safe button, never its danger one.
    bin(2)->grab_focus();
    key(Key::ENTER);
    frames(1);
    EXPECT_EQ(focused(), strip_button(2, "Safe"));
    // A second Enter lands on the safe button, so pressing the key twice in a row cannot erase a
    // game.
    key(Key::ENTER);
    frames(1);
    EXPECT_EQ(focused(), card(2));
    EXPECT_EQ(store->erases, 0);
}

// [SECTION] The start screen's line

TEST_F(SlotPickerTest, TheStartLineIsHiddenWithOneGameAndNamesTheSlotInUseWithTwo)
{
    MenuTheme look;
    look.text_font = font;
    {
        // The block ends this store before the next one is made in the same folder.
        StoreOnDisk one("test_slot_picker", {{1, "A"}}, 1);
        std::unique_ptr<Button> line = SlotPicker::start_line_button(look);
        EXPECT_FALSE(line->is_visible());
        EXPECT_TRUE(line->is_in_group("menu_status"));
        EXPECT_TRUE(line->is_focusable());
        EXPECT_EQ(line->style("focus"), look.focus_ring());
        EXPECT_FALSE(line->style("normal").is_flat());
        EXPECT_GE(line->custom_minimum_size().y, MenuTheme::CONTROL_PX);
    }
    StoreOnDisk two("test_slot_picker", {{1, "A"}, {3, "C"}}, 3);
    std::unique_ptr<Button> line = SlotPicker::start_line_button(look);
    auto* words = line->get_node_as<Label>("Words");
    ASSERT_NE(words, nullptr);
    EXPECT_TRUE(line->is_visible());
    // The button is given no store or slot, so its words come from the class-wide state that the
    // temporary folder has set up.
    EXPECT_EQ(words->text(), "Slot 3, C");
    EXPECT_EQ(words->font_size(), MenuTheme::BODY_PX);
    EXPECT_EQ(words->font_color(), look.text);
    EXPECT_EQ(words->horizontal_alignment(), Label::HAlign::CENTER);
    EXPECT_EQ(line->custom_minimum_size().x, 2.0F * MenuTheme::CONTROL_PX) << "a short line keeps the floor";

    // A longer title widens the button to the words plus 48 px.
    two.put("save_slots/3/slot.json", R"({"title":"Job 35, 105 stars and a very long way"})");
    SlotPicker::refresh_start_line(*line);
    const float want = text_width(font.get(), words->text(), MenuTheme::BODY_PX) + 48.0F;
    // Makes sure the words are wider than the floor of two controls. If they were not, the next
    // check would be comparing the floor and not the widening.
    ASSERT_GT(want, 270.0F);
    EXPECT_FLOAT_EQ(line->custom_minimum_size().x, want);
    // Down to one game: hidden again.
    ASSERT_TRUE(SaveSlots::erase(1));
    SlotPicker::refresh_start_line(*line);
    // Slot 3 still holds its game, but with a single game left there is no choice of slot to
    // report.
    EXPECT_FALSE(line->is_visible());
}

} // namespace
} // namespace razebrook

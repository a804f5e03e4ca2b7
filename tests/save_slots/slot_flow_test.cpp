// The picker's logic over the class-wide store on a temporary user folder: a table of the store's state,
// the mode and the calls, each row checked for its result, strip, focus, header and question; every pick
// is found in the store's index; failing picks and erases keep the picker open and say so.
#include "engine/platform/os.h"
#include "save_slots/slot_flow.h"
#include "slot_store_fixture.h"

#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace razebrook
{
namespace
{

using test::FilledSlot;
using test::StoreOnDisk;
using test::SwitchedStore;
using Kind = SlotStrip::Kind;

constexpr double NOW_S = 1790000000.0;

const std::vector<FilledSlot> ONE_FILLED = {{1, "World 2, Level 5"}};
// Slot 2 is left out on purpose: rows over this list need an empty slot between two filled ones,
// with slot 3 as a filled slot other than the one in use.
const std::vector<FilledSlot> TWO_FILLED = {{1, "A"}, {3, "C", 125.0}};
// Slot 2 has no title, which forces the wording without one. Its 720 seconds read as 12 m, and the
// 11520 of slot 3 as 3 h 12 m.
const std::vector<FilledSlot> ALL_FILLED = {{1, "A"}, {2, "", 720.0}, {3, "C", 11520.0}};

// One row of the table: the slots on disk and the slot in use before the picker opens, the calls
// to make, and what the flow must report once they are done.
struct FlowCase
{
    const char* name;
    std::vector<FilledSlot> filled;
    int current;
    // After `open()`; the last call's result is the row's result.
    std::function<SlotResult(SlotFlow&, SwitchedStore&, StoreOnDisk&)> calls;
    SlotResult result;
    SlotStrip strip;
    int focus;
    std::string header;
    std::string question;
    std::vector<int> empty_after = {}; // slots that read empty afterwards
};

// Stands for the default result, in which the picker stays open. Rows whose last call returns
// nothing hand this back.
SlotResult none() { return {}; }

// The rows copy the fill lists above during static initialisation, which runs in order of
// definition within a file, so those lists must stay above this table.
const FlowCase CASES[] = {
    {"open with slot 1 current and filled",
     ONE_FILLED,
     1,
     [](SlotFlow&, SwitchedStore&, StoreOnDisk&) { return none(); },
     {},
     {},
     1,
     "Save slots",
     ""},
    {"open focuses the slot in use",
     TWO_FILLED,
     3,
     [](SlotFlow&, SwitchedStore&, StoreOnDisk&) { return none(); },
     {},
     {},
     3,
     "Save slots",
     ""},
    {"new game with one slot filled focuses the first empty one",
     ONE_FILLED,
     1,
     [](SlotFlow& f, SwitchedStore&, StoreOnDisk&)
     {
         f.press_new();
         return none();
     },
     {},
     {},
     2,
     "New game: pick a slot",
     ""},
    {"new game with every slot filled focuses the slot in use",
     ALL_FILLED,
     2,
     [](SlotFlow& f, SwitchedStore&, StoreOnDisk&)
     {
         // With no empty slot to offer, the focus falls back to slot 2, the one in use.
         f.press_new();
         return none();
     },
     {},
     {},
     2,
     "New game: pick a slot",
     ""},
    {"an empty card starts a new game there at once",
     ONE_FILLED,
     1,
     [](SlotFlow& f, SwitchedStore&, StoreOnDisk&) { return f.tap_card(2); },
     SlotResult::play(2, true),
     {},
     2,
     "Save slots",
     ""},
    {"an empty card in new-game mode starts a new game there",
     ONE_FILLED,
     1,
     [](SlotFlow& f, SwitchedStore&, StoreOnDisk&)
     {
         f.press_new();
         return f.tap_card(3);
     },
     SlotResult::play(3, true),
     {},
     3,
     "New game: pick a slot",
     ""},
    {"a filled card in play mode continues it",
     TWO_FILLED,
     1,
     [](SlotFlow& f, SwitchedStore&, StoreOnDisk&) { return f.tap_card(3); },
     SlotResult::play(3, false),
     {},
     3,
     "Save slots",
     ""},
    {"a filled card in new-game mode asks before it overwrites",
     ONE_FILLED,
     1,
     [](SlotFlow& f, SwitchedStore&, StoreOnDisk&)
     {
         f.press_new();
         return f.tap_card(1);
     },
     {},
     {Kind::OVERWRITE, 1},
     1,
     "New game: pick a slot",
     "Start over in slot 1? This replaces World 2, Level 5 (Under a minute)."},
    {"the overwrite question of an untitled slot names its play time",
     ALL_FILLED,
     1,
     [](SlotFlow& f, SwitchedStore&, StoreOnDisk&)
     {
         // Without a title the question drops the brackets and names the play time alone: 720 / 60
         // gives 12 m.
         f.press_new();
         return f.tap_card(2);
     },
     {},
     {Kind::OVERWRITE, 2},
     2,
     "New game: pick a slot",
     "Start over in slot 2? This replaces 12 m of play."},
    {"a filled card's bin asks before it erases",
     TWO_FILLED,
     1,
     [](SlotFlow& f, SwitchedStore&, StoreOnDisk&)
     {
         f.tap_erase(1);
         return none();
     },
     {},
     {Kind::ERASE, 1},
     1,
     "Save slots",
     "Erase slot 1? A, Under a minute"},
    {"the erase question of another slot",
     ALL_FILLED,
     1,
     [](SlotFlow& f, SwitchedStore&, StoreOnDisk&)
     {
         // 11520 seconds are 3 hours (10800) and 720 seconds more, hence 3 h 12 m.
         f.tap_erase(3);
         return none();
     },
     {},
     {Kind::ERASE, 3},
     3,
     "Save slots",
     "Erase slot 3? C, 3 h 12 m"},
    {"an empty card's bin closes the strip and asks nothing",
     TWO_FILLED,
     1,
     [](SlotFlow& f, SwitchedStore&, StoreOnDisk&)
     {
         f.tap_erase(1);
         // Slot 2 holds nothing, so this call closes the question about slot 1 and still moves the
         // focus to slot 2.
         f.tap_erase(2);
         return none();
     },
     {},
     {},
     2,
     "Save slots",
     ""},
    {"a confirmed overwrite starts the slot over",
     ONE_FILLED,
     1,
     [](SlotFlow& f, SwitchedStore&, StoreOnDisk&)
     {
         f.press_new();
         (void)f.tap_card(1);
         return f.confirm();
     },
     SlotResult::play(1, true),
     {},
     1,
     "New game: pick a slot",
     ""},
    {"a confirmed erase of the slot in use keeps the picker open",
     TWO_FILLED,
     1,
     [](SlotFlow& f, SwitchedStore&, StoreOnDisk&)
     {
         // Slot 2 was empty from the start, so a successful erase of slot 1 leaves both 1 and 2
         // empty.
         f.tap_erase(1);
         return f.confirm();
     },
     {},
     {},
     1,
     "Save slots",
     "",
     {1, 2}},
    {"leaving after erasing the slot in use reports the change",
     TWO_FILLED,
     1,
     [](SlotFlow& f, SwitchedStore&, StoreOnDisk&)
     {
         f.tap_erase(1);
         (void)f.confirm();
         // The erase itself returned the default result; the change to the slot in use is held by
         // the flow and handed over when the picker is left.
         return f.close();
     },
     SlotResult::leave(true),
     {},
     1,
     "Save slots",
     "",
     {1, 2}},
    {"leaving after erasing another slot reports no change",
     TWO_FILLED,
     1,
     [](SlotFlow& f, SwitchedStore&, StoreOnDisk&)
     {
         // Slot 1 is in use, so erasing slot 3 does not count as a change for the caller, though
         // slot 3 does end up empty.
         f.tap_erase(3);
         (void)f.confirm();
         return f.back();
     },
     SlotResult::leave(false),
     {},
     3,
     "Save slots",
     "",
     {2, 3}},
    {"cancel closes the strip",
     TWO_FILLED,
     1,
     [](SlotFlow& f, SwitchedStore&, StoreOnDisk&)
     {
         f.tap_erase(3);
         f.cancel();
         return none();
     },
     {},
     {},
     3,
     "Save slots",
     ""},
    {"back with a strip open closes it and never confirms",
     TWO_FILLED,
     1,
     [](SlotFlow& f, SwitchedStore&, StoreOnDisk&)
     {
         f.tap_erase(1);
         // The open strip uses up this back, so the result is the default one and not a leave.
         // Slot 1 still being filled shows that nothing was confirmed.
         return f.back();
     },
     {},
     {},
     1,
     "Save slots",
     "",
     {2}},
    {"back without a strip leaves",
     TWO_FILLED,
     1,
     [](SlotFlow& f, SwitchedStore&, StoreOnDisk&) { return f.back(); },
     SlotResult::leave(false),
     {},
     1,
     "Save slots",
     ""},
    {"close with nothing changed",
     ONE_FILLED,
     1,
     [](SlotFlow& f, SwitchedStore&, StoreOnDisk&) { return f.close(); },
     SlotResult::leave(false),
     {},
     1,
     "Save slots",
     ""},
    {"close shuts an open strip",
     TWO_FILLED,
     1,
     [](SlotFlow& f, SwitchedStore&, StoreOnDisk&)
     {
         f.tap_erase(3);
         // Unlike back, close does not stop at the strip: one call shuts it and leaves.
         return f.close();
     },
     SlotResult::leave(false),
     {},
     3,
     "Save slots",
     ""},
    {"a pick the store cannot keep leaves the picker open and says so",
     ONE_FILLED,
     1,
     [](SlotFlow& f, SwitchedStore&, StoreOnDisk& disk)
     {
         // The index is broken before the tap, so the write behind the pick fails. The focus still
         // moves to slot 2, but the result stays the default and the header carries the notice.
         disk.break_index();
         return f.tap_card(2);
     },
     {},
     {},
     2,
     "Could not save your pick. Try again.",
     ""},
    {"a confirmed overwrite the store cannot keep stays open",
     ONE_FILLED,
     1,
     [](SlotFlow& f, SwitchedStore& s, StoreOnDisk&)
     {
         f.press_new();
         (void)f.tap_card(1);
         // The switch is thrown after the question is open, so the refusal meets the confirm. The
         // strip closes even though the pick was not kept.
         s.refuse_choose = true;
         return f.confirm();
     },
     {},
     {},
     1,
     "Could not save your pick. Try again.",
     ""},
    {"the failure notice gives way to the next step",
     ONE_FILLED,
     1,
     [](SlotFlow& f, SwitchedStore& s, StoreOnDisk&)
     {
         s.refuse_choose = true;
         (void)f.tap_card(2);
         // Opening the erase question replaces the failure notice, so the header is back to its
         // play-mode words.
         f.tap_erase(1);
         return none();
     },
     {},
     {Kind::ERASE, 1},
     1,
     "Save slots",
     "Erase slot 1? World 2, Level 5, Under a minute"},
    {"an erase of the slot in use that cannot be written leaves it filled",
     TWO_FILLED,
     1,
     [](SlotFlow& f, SwitchedStore&, StoreOnDisk& disk)
     {
         // Erasing the slot in use needs the index to be written, so breaking the index is enough
         // to make it fail. Slot 2 alone reads empty afterwards, as it did before.
         disk.break_index();
         f.tap_erase(1);
         return f.confirm();
     },
     {},
     {},
     1,
     "Could not erase slot 1.",
     "",
     {2}},
    {"leaving after a failed erase of the slot in use reports no change",
     TWO_FILLED,
     1,
     [](SlotFlow& f, SwitchedStore&, StoreOnDisk& disk)
     {
         disk.break_index();
         f.tap_erase(1);
         (void)f.confirm();
         // A failed erase must not be remembered as a change, so leaving reports false, and the
         // failure notice is gone from the header.
         return f.close();
     },
     SlotResult::leave(false),
     {},
     1,
     "Save slots",
     "",
     {2}},
    {"an erase of another slot the store refuses leaves it filled",
     TWO_FILLED,
     1,
     [](SlotFlow& f, SwitchedStore& s, StoreOnDisk&)
     {
         // The failure comes from the store's own switch here, with the index on disk left whole.
         s.refuse_erase = true;
         f.tap_erase(3);
         return f.confirm();
     },
     {},
     {},
     3,
     "Could not erase slot 3.",
     "",
     {2}},
};

TEST(SlotFlow, EachRowOfTheTableEndsWithItsResultStripFocusAndTexts)
{
    for (const FlowCase& c : CASES)
    {
        SCOPED_TRACE(c.name);
        // Locals are destroyed in reverse order, so the flow goes before the store it refers to,
        // and the disk and clock outlast both. Keep them declared in this order.
        StandInClock clock(0, NOW_S, 0);
        StoreOnDisk disk("test_slot_flow", c.filled, c.current);
        SwitchedStore store;
        SlotFlow flow(store);
        flow.open();
        const SlotResult result = c.calls(flow, store, disk);

        EXPECT_EQ(result, c.result);
        EXPECT_EQ(flow.strip(), c.strip);
        EXPECT_EQ(flow.focus(), c.focus);
        EXPECT_EQ(flow.header_text(), c.header);
        EXPECT_EQ(flow.strip_text(), c.question);
        if (result.action == SlotResult::Action::PLAY)
        {
            // The pick is in the index before the game hears of it.
            const SlotIndex index = disk.index();
            // All three fields are checked because a slot number without its flags would not say
            // whether to continue the game or start it over.
            EXPECT_EQ(index.next, result.slot);
            EXPECT_EQ(index.next_new, result.is_new);
            EXPECT_TRUE(index.next_play);
        }
        else if (c.header.rfind("Could not save", 0) == 0)
        {
            EXPECT_FALSE(disk.index().next_play) << "a pick that failed left a choice behind";
        }
        // Emptiness is asked of the store rather than the flow, so a row notices an erase that the
        // flow reported but the store did not carry out, and the reverse.
        std::vector<int> empty;
        for (int slot = 1; slot <= SaveSlots::COUNT; ++slot)
        {
            if (store.summary(slot).empty)
            {
                empty.push_back(slot);
            }
        }
        // An empty list means the row makes no claim about which slots are empty, not that all of
        // them must be filled.
        if (!c.empty_after.empty())
        {
            EXPECT_EQ(empty, c.empty_after);
        }
    }
}

TEST(SlotFlow, FirstEmptyIsTheLowestEmptySlotOrNone)
{
    // Zero stands for no empty slot, which works because slots count from 1. With slot 2 alone
    // filled the answer is 1, so a gap below a filled slot is found.
    const struct
    {
        std::vector<FilledSlot> filled;
        int first_empty;
    } cases[] = {{{}, 1}, {{{1, "A"}}, 2}, {{{1, "A"}, {2, "B"}}, 3}, {{{2, "B"}}, 1}, {ALL_FILLED, 0}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.first_empty);
        StoreOnDisk disk("test_slot_flow", c.filled, 1);
        SaveSlotsStore store;
        SlotFlow flow(store);
        EXPECT_EQ(flow.first_empty(), c.first_empty);
    }
}

TEST(SlotFlow, OpenForgetsTheErasedSlotTheModeAndTheStrip)
{
    StoreOnDisk disk("test_slot_flow", TWO_FILLED, 1);
    SaveSlotsStore store;
    SlotFlow flow(store);
    flow.open();
    // Builds up everything that open has to clear: the erased mark from this confirm, then
    // new-game mode, a strip on slot 3 and the focus that came with it.
    flow.tap_erase(1);
    EXPECT_EQ(flow.confirm(), SlotResult{});
    EXPECT_TRUE(flow.erased_current());
    flow.press_new();
    flow.tap_erase(3);
    flow.open();
    EXPECT_EQ(flow.mode(), SlotFlow::Mode::PLAY);
    EXPECT_FALSE(flow.strip().is_open());
    EXPECT_FALSE(flow.erased_current());
    EXPECT_EQ(flow.focus(), 1);
}

TEST(SlotFlow, ConfirmWithoutAStripAndSlotsWithoutACardChangeNothing)
{
    StoreOnDisk disk("test_slot_flow", TWO_FILLED, 1);
    SwitchedStore store;
    SlotFlow flow(store);
    flow.open();
    EXPECT_EQ(flow.confirm(), SlotResult{});
    // The store counts the erases asked of it, so this shows that the confirm did not even reach
    // the store.
    EXPECT_EQ(store.erases, 0);
    flow.tap_erase(3);
    // Both sides of the valid range 1 to 3 and a huge value. These calls are ignored outright: the
    // strip on slot 3 stays open, whereas the bin of a real but empty slot would close it.
    for (const int slot : {0, -1, 4, 1 << 30})
    {
        SCOPED_TRACE(slot);
        EXPECT_EQ(flow.tap_card(slot), SlotResult{});
        flow.tap_erase(slot);
        EXPECT_EQ(flow.strip(), (SlotStrip{Kind::ERASE, 3}));
        EXPECT_EQ(flow.focus(), 3);
    }
    EXPECT_TRUE(disk.logged("SlotFlow: tap_card was given slot 4, which has no card, so nothing changed"));
    EXPECT_FALSE(disk.index().next_play);
}

TEST(SlotFlow, TitlesFromFilesAreJoinedAsTextNeverAsAFormat)
{
    // Holds printf directives, a brace pair, a line break and a non-ASCII character. All of it
    // must appear unchanged, since a title comes from a file and may contain anything.
    const std::string title = "%s%n%d %% {}\n\xe2\x9c\x93";
    StoreOnDisk disk("test_slot_flow", {{1, title, 90.0}}, 1);
    SaveSlotsStore store;
    SlotFlow flow(store);
    flow.open();
    flow.tap_erase(1);
    // 90 seconds read as 1 m: the play time is cut to whole minutes, not rounded up.
    EXPECT_EQ(flow.strip_text(), "Erase slot 1? " + title + ", 1 m");
    flow.press_new();
    (void)flow.tap_card(1);
    EXPECT_EQ(flow.strip_text(), "Start over in slot 1? This replaces " + title + " (1 m).");
}

} // namespace
} // namespace razebrook

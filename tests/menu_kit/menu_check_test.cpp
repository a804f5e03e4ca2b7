// The menu screen checker's rules on small screens laid out on the canvas: a start screen, a HUD, a pause
// sheet, a confirm sheet and lists, each case a change to a passing screen with the exact failure lines it
// must give; the canvas test; the motion and flow rules; and the project scan appended once per process.
#include "engine/ui/scroll_container.h"
#include "menu_check_fixture.h"
#include "menu_kit/confirm_sheet.h"
#include "menu_kit/drag_scroll.h"
#include "menu_kit/pause_sheet.h"

#include <filesystem>
#include <fstream>
#include <functional>

namespace razebrook
{
namespace
{

using Lines = MenuCheck::Lines;

// A start screen that passes: a title high up, one status line, a wide primary low in the middle and two
// small buttons side by side beneath it.
struct Start
{
    // These pointers own nothing. put() moves the controls into the tree, so they are good only
    // until the root is removed from the layer.
    Control* root = nullptr;
    Label* title = nullptr;
    Label* status = nullptr;
    Button* play = nullptr;
    Button* yard = nullptr;
    Button* map = nullptr;
};

// An empty `change` leaves the screen as built. `screen` is the id given to the checker, and
// `want` is the full answer in order, so a change that trips a second rule has to list that line
// too.
struct Case
{
    const char* what;
    std::function<void(Start&)> change;
    std::string screen;
    Lines want;
};

// Tests start from a screen that passes and break one thing at a time. Since whole answers are
// compared, the helpers' rectangles must keep clear of every other rule, and moving one can upset
// cases that seem unrelated.
class MenuChecks : public test::CheckFixture
{
  protected:
    // On the 1080 x 2340 canvas the primary's center is at x 140 + 400 = 540, the exact middle,
    // and at y 1500 + 101 = 1601, below the 1404 where the lower 40% begins. At 135 px for 48 dp,
    // 8 dp is 22.5 px, and the 58 px between Play and the small buttons clears it.
    Start make_start()
    {
        Start s;
        s.root = screen_root("Start");
        s.title = put(*s.root, look->label("Gantry", MenuTheme::TITLE_PX), "Title", {{140, 300}, {800, 140}});
        s.title->add_to_group("menu_title");
        // Carries no group and still counts as the status line, so a further plain label on the
        // start screen makes a second one.
        s.status = put(*s.root, look->label("Job 4"), "Status", {{140, 1250}, {800, 80}});
        s.play = put(*s.root, look->primary("Play"), "Play", {{140, 1500}, {800, 202}});
        s.yard = put(*s.root, look->small("Yard"), "Yard", {{140, 1760}, {270, 135}});
        s.map = put(*s.root, look->small("Map"), "Map", {{670, 1760}, {270, 135}});
        return s;
    }
    // The words serve as the node's name too, so a failure would read Ledger "Ledger". The height
    // of 135 px is exactly the 48 dp minimum.
    Button* add_small(Start& s, const std::string& words, glm::vec2 at)
    {
        return put(*s.root, look->small(words), words, {at, {270, 135}});
    }
    // Each case on a fresh start screen, gone again before the next.
    void run(const std::vector<Case>& cases)
    {
        for (const Case& c : cases)
        {
            Start s = make_start();
            // Calling an empty std::function throws, and the cases that test the screen as built
            // pass nullptr.
            if (c.change)
            {
                c.change(s);
            }
            // check() lays the tree out before it judges, so a change needs no layout call of its
            // own.
            EXPECT_EQ(check(c.screen), c.want) << c.what;
            // A start screen left in place would add its primary, controls and labels to those of
            // the next case.
            layer->remove_child(s.root);
        }
    }

    // A HUD of a pause button at the top right of the safe area and three readouts.
    Control* make_hud(int readouts)
    {
        // `readouts` must be from 0 to 4, as each one takes its text from the array of four words
        // below.
        Control* h = screen_root("PlayHud");
        // The group marks this root as the HUD, and the pause button and the readouts under it are
        // its items.
        h->add_to_group("menu_hud");
        auto pause = look->small("II");
        pause->set_custom_minimum_size({MenuTheme::CONTROL_PX, MenuTheme::CONTROL_PX});
        put(*h, std::move(pause), "Pause", {{861, 104}, {135, 135}});
        const char* words[] = {"Job 4", "Swings 3", "Mark 5", "Stars 2"};
        for (int i = 0; i < readouts; ++i)
        {
            // Rows are 70 px high and start 100 px apart, at y 280, 380, 480 and 580, which leaves
            // 30 px between them so that no two texts overlap.
            put(*h, look->label(words[i]), "Readout",
                {{120, 280.0F + 100.0F * static_cast<float>(i)}, {600, 70}});
        }
        return h;
    }

    // The sheet belongs to the tree once it is open. The pointer returned is for moving and hiding
    // its controls.
    PauseSheet* open_pause(bool has_restart = true)
    {
        Sheet::set_instant(true);
        auto made = std::make_unique<PauseSheet>();
        made->look = look;
        made->has_restart = has_restart;
        made->pauses_tree = false;
        PauseSheet* pause = open(std::move(made));
        // Lets the opened sheet settle before its controls are laid out and handed to the test.
        frames(2);
        layout(); // so its controls can be moved by canvas position
        return pause;
    }

    // A list of rows in a scroll container, filled by `fill`.
    ScrollContainer* make_list(const std::string& name, const std::function<void(VBoxContainer&)>& fill)
    {
        // Returns the list and not this root, so a test that wants the whole screen gone removes
        // the list's parent.
        Control* root = screen_root("Lists");
        // The name given here is the one that appears in the rule eleven failure line.
        auto* list = put(*root, std::make_unique<ScrollContainer>(), name, {{96, 300}, {888, 1500}});
        auto* column = list->add_child(std::make_unique<VBoxContainer>("Column"));
        column->set_h_size_flags(Control::SIZE_EXPAND_FILL);
        column->set_separation(MenuTheme::GAP_PX);
        fill(*column);
        return list;
    }
    // Stands for the usual case, a list of cards where a drag is bound to start on one of them.
    ScrollContainer* make_cards()
    {
        return make_list("Shelves",
                         [this](VBoxContainer& column)
                         {
                             for (int i = 0; i < 12; ++i)
                             {
                                 column.add_child(look->card(200.0F));
                             }
                         });
    }
    // Sliders use drags themselves, which is why a list of them may state a reason in place of an
    // attach.
    ScrollContainer* make_sliders()
    {
        return make_list("Levels",
                         [this](VBoxContainer& column)
                         {
                             for (int i = 0; i < 6; ++i)
                             {
                                 auto* slider = column.add_child(std::make_unique<HSlider>("Level"));
                                 look->style_slider(*slider);
                                 slider->set_custom_minimum_size({0.0F, MenuTheme::CONTROL_PX});
                             }
                         });
    }
};

std::string drag_failure(const std::string& list)
{
    return "line 11: the list " + list +
           " does not scroll from a drag that starts on a card or button: " + MenuCheck::DRAG_FIX;
}

// [SECTION] Rules 1 to 5 on the start screen

TEST_F(MenuChecks, RuleOneWantsOnePrimaryLargeLowAndCentral)
{
    run({
        {"the start screen as built", nullptr, "start", {}},
        {"the primary moved up to y 600",
         [](Start& s) {
             // Puts the center at y 600 + 101 = 701, well above the 1404 where the lower 40%
             // begins.
             s.play->set_position({140, 600});
         },
         "start",
         {"line 1: the primary's center is above the lower 40%"}},
        {"a small button stretched to 700 x 160 beside the 800 x 202 primary",
         [](Start& s)
         {
             // Yard will reach from x 140 to 840 and would cover Map, which starts at 670, so Map
             // is hidden to keep the overlap rule out of it. Its new area is 700 x 160 = 112000,
             // over half of the primary's 161600.
             s.map->hide();
             s.yard->set_rect({{140, 1760}, {700, 160}});
         },
         "start",
         {"line 1: Yard \"Yard\" is over half the primary's area"}},
        {"the primary's centre 56 px left of the middle",
         [](Start& s) {
             // The center lands at 84 + 400 = 484, and 484 - 540 gives -56: a negative figure
             // means left of the middle.
             s.play->set_position({84, 1500});
         },
         "start",
         {"line 1: the primary's center is -56 px off the middle"}},
        {"no primary on start",
         [](Start& s) { s.play->hide(); },
         "start",
         {"line 1: start has 0 primaries, not 1"}},
        {"a primary on More", nullptr, "more", {"line 1: More has a primary"}},
        {"two primaries elsewhere",
         [this](Start& s) {
             // Go sits above the lower 40% as well, yet only the count is reported on this screen.
             put(*s.root, look->primary("Go"), "Go", {{140, 1000}, {800, 202}});
         },
         "intro",
         {"line 1: intro has 2 primaries"}},
    });
}

TEST_F(MenuChecks, RuleTwoCountsTheStartScreensControlsAndStatusLines)
{
    run({
        {"a third small button: four controls",
         [this](Start& s) {
             // Play, Yard, Map and Ledger make four, the most allowed. Ledger begins at y 1920, 25
             // px below Yard's end at 1895, just past the 22.5 px of 8 dp.
             add_small(s, "Ledger", {140, 1920});
         },
         "start",
         {}},
        {"a fifth control",
         [this](Start& s)
         {
             add_small(s, "Ledger", {140, 1920});
             add_small(s, "Shop", {670, 1920});
         },
         "start",
         {"line 2: 5 start controls, a tappable status line included, at most 4"}},
        {"a second status line",
         [this](Start& s) {
             // The title is not counted, so Status and Slot make the two.
             put(*s.root, look->label("Slot 1"), "Slot", {{140, 1150}, {800, 80}});
         },
         "start",
         {"line 2: 2 start status lines, at most 1"}},
        {"a tappable status line beside four controls",
         [this](Start& s)
         {
             // Hiding the plain status line leaves the tappable one as the only status, so the
             // limit of one holds. As a button it joins the controls instead: Play, Yard, Map,
             // Ledger and Slot make five.
             s.status->hide();
             add_small(s, "Ledger", {140, 1920});
             put(*s.root, look->small("Slot 1"), "Slot", {{340, 1250}, {400, 135}})
                 ->add_to_group("menu_status");
         },
         "start",
         {"line 2: 5 start controls, a tappable status line included, at most 4"}},
    });
}

TEST_F(MenuChecks, RuleTwoCountsTheHudItemsPauseIncluded)
{
    Control* four = make_hud(3);
    EXPECT_EQ(check(), Lines{}) << "a pause button and three readouts";
    // The first HUD has to go, or its items would still be on the screen beside those of the
    // second.
    layer->remove_child(four);
    make_hud(4);
    EXPECT_EQ(check(), Lines{"line 2: 5 HUD items, pause included, at most 4"});
}

TEST_F(MenuChecks, RuleThreeWantsControlsOf48DpInsideTheSafeArea8DpApart)
{
    run({
        {"a 90 x 90 button",
         [this](Start& s)
         {
             // 90 px is 32 dp. The button has no words, so the failure gives its name alone
             // without a quoted text.
             auto dot = std::make_unique<Button>("Dot");
             look->paint_button(*dot, look->raised, look->text, glm::vec4(0.0F));
             dot->set_custom_minimum_size({90, 90});
             put(*s.root, std::move(dot), "Dot", {{800, 1100}, {90, 90}});
         },
         "start",
         {"line 3: Dot is 90x90 px, under 48 dp (135 px)"}},
        {"a 90 x 90 button left out of the judgement or hidden",
         [this](Start& s)
         {
             // The group on the parent takes everything beneath it out of the judgement, so the
             // small Dot inside goes unreported. The second undersized button is outside that
             // parent and is passed over because it is hidden.
             Control* skipped = put(*s.root, std::make_unique<Control>(), "Decor", {{0, 0}, {1080, 2340}});
             skipped->add_to_group("menu_check_skip");
             put(*skipped, std::make_unique<Button>(), "Dot", {{800, 1100}, {90, 90}});
             put(*s.root, std::make_unique<Button>(), "Hidden", {{800, 1100}, {90, 90}})->hide();
         },
         "start",
         {}},
        {"two small buttons 10 px apart",
         [](Start& s) {
             // Yard ends at x 140 + 270 = 410, so a Map at 420 leaves 10 px where 22.5 are needed.
             s.map->set_position({420, 1760});
         },
         "start",
         {"line 3: Yard \"Yard\" and Map \"Map\" are 10 px apart, under 8 dp"}},
        {"a button down to y 2200",
         [](Start& s) {
             // The button ends at y 2200 + 135 = 2335, only 5 px from the bottom of the canvas and
             // so within the gesture strip.
             s.map->set_position({670, 2200});
         },
         "start",
         {"line 3: Map \"Map\" reaches the cutout or a gesture strip"}},
    });
}

TEST_F(MenuChecks, RuleFourWantsFewWordsThatFitTheirControlAndTheScreen)
{
    run({
        {"a button reading See the whole map",
         [](Start& s) { s.yard->set_text("See the whole map"); },
         "start",
         {"line 4: the button Yard \"See the whole map\" has over 2 words"}},
        {"a row label of five words",
         [this](Start& s)
         {
             // The group gives this label the limit of three words. The case runs as intro because
             // on start the extra label would also count as a second status line.
             put(*s.root, look->label("Turn the music up loud"), "Row", {{140, 1100}, {800, 80}})
                 ->add_to_group("menu_row_label");
         },
         "intro",
         {"line 4: the row Row \"Turn the music up loud\" has over 3 words"}},
        {"a clipped label narrower than its words",
         [](Start& s)
         {
             // Three settings work together: longer words, clipping on and a width of 300 px that
             // cannot show them all.
             s.status->set_text("Job 4 of the district road");
             s.status->set_clip_text(true);
             s.status->set_size({300, 80});
         },
         "start",
         {"line 4: Status \"Job 4 of the district road\" is cut off"}},
        {"a label that runs past the right edge",
         [](Start& s)
         {
             s.status->set_text("Job 4 of the district road");
             // From x 700 only 380 px of the canvas are left. Nothing is clipped here, so the
             // words are reported as running off the screen rather than as cut off.
             s.status->set_position({700, 1250});
         },
         "start",
         {"line 4: Status \"Job 4 of the district road\" runs off the screen"}},
        {"a label wider than its button",
         [this](Start& s) {
             // The parent is a button this time, so the rectangle counts from the button's own
             // corner. A label inside a button is not taken for a status line, or rule two would
             // add a line.
             put(*s.yard, look->label("A long line of words"), "Inside", {{0, 0}, {270, 135}});
         },
         "start",
         {"line 4: Inside \"A long line of words\" is wider than its control"}},
    });
}

TEST_F(MenuChecks, RuleFiveFindsOverlappingButtonsAndWords)
{
    run({
        {"two buttons that overlap",
         [](Start& s) {
             // Map now starts at x 300 while Yard runs to 410, so they share 110 px. An
             // overlapping pair is reported under rule five alone and not also as too close under
             // rule three.
             s.map->set_position({300, 1760});
         },
         "start",
         {"line 5: Yard \"Yard\" and Map \"Map\" overlap"}},
        {"two labels whose text boxes overlap",
         [](Start& s) {
             // Puts the status line at the title's own corner. Words are judged apart from buttons
             // and get their own wording in the line.
             s.status->set_position({140, 300});
         },
         "start",
         {"line 5: the words Title \"Gantry\" and Status \"Job 4\" overlap"}},
    });
}

// [SECTION] Rules 6 and 7 on a pause sheet

TEST_F(MenuChecks, RuleSixWantsOneSheetWithTheHudHiddenUnderIt)
{
    PauseSheet* pause = open_pause();
    EXPECT_EQ(check(), Lines{}) << "the pause sheet as built";
    // The open sheet had hidden the HUD, so it is shown again by hand to break the rule, and
    // hidden below before the next step.
    hud->show();
    EXPECT_EQ(check(), Lines{"line 6: Hud (menu_hud) shows under a sheet"});
    hud->hide();
    // A bare control in the sheet group is enough to be counted as a visible sheet. It never went
    // through open(), so the pause sheet is still the top one, as the last line of the test
    // confirms.
    auto* ghost = layer->add_child(std::make_unique<Control>("Ghost"), 0);
    ghost->add_to_group("menu_sheet");
    EXPECT_EQ(check(), Lines{"line 6: 2 sheets are visible at once"});
    EXPECT_TRUE(pause->is_top());
}

TEST_F(MenuChecks, RuleSevenWantsTheXAloneInTheTopRightCorner)
{
    PauseSheet* pause = open_pause();
    // Moves the X to the left side, so it is present but in the wrong corner.
    pause->close_button()->set_position({100, 120});
    EXPECT_EQ(check(), Lines{"line 7: Close is not in the top-right corner"});
    // A hidden X counts as no X at all, which gives a different line from a misplaced one.
    pause->close_button()->hide();
    EXPECT_EQ(check(), Lines{"line 7: the sheet has no X"});
    pause->close_button()->show();
    // Puts the X back in its corner, and the empty answer that follows shows that the next
    // failures come from Help alone.
    pause->close_button()->set_position({859, 120});
    EXPECT_EQ(check(), Lines{});
    find<Button>(*pause, "Restart")->hide(); // room for a fourth button
    // Help covers x 700 to 970 and y 110 to 245, and the X starts at 859, 120. It therefore both
    // overlaps the X and shares its corner, and the lines come in the order of the rules.
    put(*pause, look->small("Help"), "Help", {{700, 110}, {270, 135}});
    EXPECT_EQ(check(), (Lines{"line 5: Close and Help \"Help\" overlap",
                              "line 7: Help \"Help\" shares the X's corner"}));
}

// [SECTION] Rules 8 and 9

TEST_F(MenuChecks, RuleEightKeepsVersionTextOnMoreAndTheStampOffStartAndPlay)
{
    // On More the same text gives no rule eight line. What is left is the complaint about the
    // start screen's primary, which More may not have.
    run({
        {"v1.4.2 on start",
         [](Start& s) { s.status->set_text("v1.4.2"); },
         "start",
         {"line 8: version text Status \"v1.4.2\" outside More"}},
        {"version text on More",
         [](Start& s) { s.status->set_text("v1.4.2"); },
         "more",
         {"line 1: More has a primary"}},
    });
    // What counts as version text.
    const std::vector<std::pair<std::string, bool>> texts = {
        {"v1.4.2", true},  {"V0.15", true},   {"1.4.2", true},      {"Build 10.2.33 today", true},
        {"1.4", false},    {"v1", false},     {"2.5 stars", false}, {"vv1.2", false},
        {"x1.4.2", false}, {"1.4.2x", false},
    };
    // The table shows the form: with a v in either case two numbers are enough, without one it
    // takes three. The version may stand among other words but must not touch another letter, so
    // 2.5 stars, vv1.2 and 1.4.2x are plain text.
    for (const auto& [words, version] : texts)
    {
        Start s = make_start();
        s.status->set_text(words);
        const Lines want =
            version ? Lines{"line 8: version text Status \"" + words + "\" outside More"} : Lines{};
        EXPECT_EQ(check("start"), want) << words;
        layer->remove_child(s.root);
    }
    // The visible HUD is what makes this screen count as play, since the check gets no screen id.
    make_hud(3);
    // The stamp sits under a root of its own, because the HUD already has its four items and a
    // fifth would add a rule two line.
    put(*screen_root("Foot"), look->caption("abc1234 | debug"), "Stamp", {{120, 2100}, {600, 60}})
        ->add_to_group("menu_stamp");
    EXPECT_EQ(check(), Lines{"line 8: the build stamp shows on play"});
}

TEST_F(MenuChecks, RuleNineWantsTextOf16SpOr14SpSmallWithContrast)
{
    // At 2.8125 px per unit, 16 sp is 45 px and 14 sp is about 39.4 px.
    run({
        {"a 30 px label",
         [](Start& s) { s.status->set_font_size(30); },
         "start",
         {"line 9: Status \"Job 4\" is 30 px, under 16 sp"}},
        {"a 38 px caption",
         [](Start& s)
         {
             // The caption group lowers the limit to 14 sp, and 38 px is still just under it.
             s.status->add_to_group("menu_caption");
             s.status->set_font_size(38);
         },
         "start",
         {"line 9: Status \"Job 4\" is 38 px, under 14 sp"}},
        {"a 40 px caption",
         [](Start& s)
         {
             // 40 px lies between the two limits, so this label passes only because it is a
             // caption.
             s.status->add_to_group("menu_caption");
             s.status->set_font_size(40);
         },
         "start",
         {}},
    });
    // run() has removed its last start screen, so the confirm sheet is judged alone from here on.
    Sheet::set_instant(true);
    auto made = std::make_unique<ConfirmSheet>();
    made->look = look;
    made->question = "Erase all progress?";
    ConfirmSheet* confirm = open(std::move(made));
    frames(2);
    EXPECT_EQ(check(), Lines{}) << "the confirm sheet as built";
    Label* question = nullptr;
    // The question's label is found by its text, as its node name is not set here. The callback
    // returns true to go on walking and false to stop, so the walk ends at the first match.
    confirm->walk(
        [&](Node& n)
        {
            auto* l = dynamic_cast<Label*>(&n);
            question = l != nullptr && l->text() == "Erase all progress?" ? l : question;
            return question == nullptr;
        });
    // Stops the test here if the text was not found, since the next line uses the pointer.
    ASSERT_NE(question, nullptr);
    // Near the color of the sheet behind it, which brings the contrast down to 1.7 to 1, where 4.5
    // is the least allowed.
    question->set_font_color(rgb_hex(0x3a3d46));
    EXPECT_EQ(check(), Lines{"line 9: " + question->name() +
                             " \"Erase all progress?\" has contrast 1.7 to 1, under 4.5"});
}

// [SECTION] Rule 11 on the lists shown

TEST_F(MenuChecks, RuleElevenWantsDragScrollOrAStatedReasonOnListsThatTakeTouches)
{
    // Judged as intro, a screen that may go without a primary; as start, this one would fail rule
    // one too.
    ScrollContainer* cards = make_cards();
    EXPECT_EQ(check("intro"), Lines{drag_failure("Shelves")});
    // The same list is judged again after the attach, so the checker has to look at its present
    // state and not keep an earlier verdict.
    DragScroll::attach(*cards);
    EXPECT_EQ(check("intro"), Lines{});
    // The list's parent is the screen root, so this clears the whole screen before the next list
    // is built.
    layer->remove_child(cards->parent());

    ScrollContainer* sliders = make_sliders();
    EXPECT_EQ(check("intro"), Lines{drag_failure("Levels")}) << "no reason";
    // Setting the meta again replaces the value, so each step below judges one reason on the same
    // list.
    sliders->set_meta("no_drag_scroll", std::string("  "));
    EXPECT_EQ(check("intro"), Lines{drag_failure("Levels")}) << "a blank reason";
    sliders->set_meta("no_drag_scroll", std::string("a volume slider on each row"));
    EXPECT_EQ(check("intro"), Lines{}) << "a stated reason";
    // The cast turns the literal into a plain pointer, so the meta holds another type than the
    // std::string above. Both have to be read as a reason.
    sliders->set_meta("no_drag_scroll", static_cast<const char*>("a volume slider on each row"));
    EXPECT_EQ(check("intro"), Lines{}) << "a reason as a C string";
    layer->remove_child(sliders->parent());

    make_list("Notes",
              [this](VBoxContainer& column)
              {
                  for (const char* words : {"Cable", "Ball", "Counterweight"})
                  {
                      column.add_child(look->label(words));
                  }
              });
    EXPECT_EQ(check("intro"), Lines{}) << "nothing in a list of plain labels takes a touch";
}

// [SECTION] The canvas, rule 10 and the scan appended once

TEST_F(MenuChecks, OffThePhoneCanvasTheAnswerIsTheOneLineAndTheScanWaits)
{
    make_start();
    // Half the canvas in each direction. None of the rules is judged at this size, so the answer
    // is the single line that says what to call.
    tree.root()->set_size({540, 1170});
    EXPECT_EQ(check("start"), Lines{"not on the phone canvas: call MenuCheck.phone_canvas(tree) first"});
    // The scan happens once per process, so a check that stops at the canvas must not use it up.
    EXPECT_FALSE(MenuCheck::lists_read());
    MenuCheck::phone_canvas(tree);
    EXPECT_EQ(check("start"), Lines{});
    EXPECT_TRUE(MenuCheck::lists_read());
}

TEST_F(MenuChecks, TheFirstCheckOfAProcessAppendsTheProjectScanOnce)
{
    const std::filesystem::path project = user / "project";
    std::filesystem::create_directories(project / "src" / "game");
    std::ofstream(project / "src" / "game" / "shelf.cpp")
        << "auto list = std::make_unique<ScrollContainer>();\n";
    // Has to be set before the first check. The fixture's constructor has already reset the
    // checker, so this test gets a first check of its own whatever ran before it.
    MenuCheck::scan_root = project.string();
    make_start();
    const Lines first = check("start");
    // Ends the test unless there is exactly one line, which the next statement then reads.
    ASSERT_EQ(first.size(), 1U);
    EXPECT_TRUE(first[0].starts_with("line 11: " + project.string() + "/src/game/shelf.cpp makes 1 list"));
    // The folder still holds the failing list, so an empty answer proves that the scan did not run
    // again.
    EXPECT_EQ(check("start"), Lines{});
}

TEST_F(MenuChecks, MotionJudgesTheSheetsSlidesAndTheCallersOwn)
{
    // With no arguments it judges the sheets' own slides, which must keep to the range as well.
    EXPECT_EQ(MenuCheck::motion(), Lines{});
    EXPECT_EQ(MenuCheck::motion({{"fade", 0.12}}), Lines{"line 10: fade takes 120 ms, not 200 to 400"});
    // Times are given in seconds and reported in milliseconds. Both ends of the range pass, 0.2 as
    // 200 ms and 0.4 as 400 ms, so of the three only the 500 ms slide fails.
    EXPECT_EQ(MenuCheck::motion({{"sheet up", 0.5}, {"wipe", 0.4}, {"tick", 0.2}}),
              Lines{"line 10: sheet up takes 500 ms, not 200 to 400"});
}

TEST_F(MenuChecks, FlowJudgesTheMainFlowsTapsSkipsAndTime)
{
    struct Flow
    {
        const char* name;
        int taps;
        int skips;
        // A negative time means the flow was not timed, and then the time is not judged: a loss
        // with one tap and -1 passes.
        double ms;
        Lines want;
    };
    // Each flow has its own limits. Losing must lead back to play in strictly less than a second,
    // so 640 ms passes and exactly 1000 ms fails. A name the checker does not know gives a line of
    // its own instead of passing unnoticed.
    const Flow flows[] = {
        {"launch_to_play", 1, 1, -1.0, {}},
        {"launch_to_play",
         3,
         0,
         -1.0,
         {"line 10: launch to play took 3 taps and 0 skips, not 1 tap and a skip"}},
        {"launch_to_play",
         1,
         2,
         -1.0,
         {"line 10: launch to play took 1 taps and 2 skips, not 1 tap and a skip"}},
        {"result_to_next", 2, 0, -1.0, {}},
        {"result_to_next", 3, 0, -1.0, {"line 10: result to next level took 3 taps, not 2"}},
        {"result_through_shop", 3, 0, -1.0, {}},
        {"result_through_shop",
         4,
         0,
         -1.0,
         {"line 10: result to playing through the shop took 4 taps, not 3"}},
        {"loss_to_play", 1, 0, 640.0, {}},
        {"loss_to_play", 1, 0, -1.0, {}},
        {"loss_to_play",
         1,
         0,
         1200.0,
         {"line 10: loss to playing took 1 taps and 1200 ms, not 1 tap under a second"}},
        {"loss_to_play",
         1,
         0,
         1000.0,
         {"line 10: loss to playing took 1 taps and 1000 ms, not 1 tap under a second"}},
        {"menu_to_map", 1, 0, -1.0, {"line 10: no flow named menu_to_map"}},
    };
    for (const Flow& f : flows)
    {
        // Flow names repeat in the table, so the number of taps is printed too, to tell the
        // failing row from the others.
        EXPECT_EQ(MenuCheck::flow(f.name, f.taps, f.skips, f.ms), f.want) << f.name << " " << f.taps;
    }
}

} // namespace
} // namespace razebrook

// The run flow of the game root: the PLAYING and report lines, PLAY and the flight in, landing it by a tap,
// the intro, the curtain, the closing beat, the result and its ad breaks, the fades, `advance`, and a frozen
// root played by the operator bot through three jobs.
#include "ads_kit/recording_ads.h"
#include "engine/ui/button.h"
#include "engine/ui/color_rect.h"
#include "engine/ui/label.h"
#include "game/main_camera.h"
#include "game/operator_camera.h"
#include "main_run_fixture.h"

#include <cmath>
#include <gtest/gtest.h>

namespace razebrook
{
namespace
{

using test::TICK;

// Steps shared by the run tests, on top of what RunRoot gives. The tests step `root` by counted
// frames of TICK, sixty to a second, and each wait for a state has a frame limit, so a flow that
// stalls fails its test and does not hang it.
class RunFlow : public test::RunRoot
{
  protected:
    // A player's root with an "Ads" node beside it.
    Main* start_with_ads()
    {
        // The new tree replaces the one before, so `ads` and `root` are both set again here. The
        // Ads node goes in first and is already in the tree when the root is added.
        tree = std::make_unique<SceneTree>();
        ads = tree->root()->add_child(std::make_unique<RecordingAds>());
        root = tree->root()->add_child(std::make_unique<Main>(std::vector<std::string>{}));
        // With the intro marked as seen, PLAY goes straight to the flight; otherwise it would open
        // the intro and the tests would wait there.
        root->state.intro_seen = true;
        return root;
    }

    // From PLAY to the result card, the flight landed by its own clock.
    void play_to_result()
    {
        // Needs a root on the start screen with the intro already seen. A failed ASSERT leaves
        // only this helper, so the calling test runs on after it.
        root->press_play();
        // 200 frames are 3.3 s, enough for the longest flight here: 2.4 s, or 144 frames.
        ASSERT_TRUE(frames_until([this] { return !root->in_flight(); }, 200));
        strike_columns();
        ASSERT_TRUE(frames_until([this] { return root->screens.top() == Main::RESULT; }, 1200));
    }

    [[nodiscard]] bool play_controls_shown() const
    {
        // True only with all three showing, so a false answer proves just that one of them is
        // hidden. Tests that need a certain control gone ask for it by itself.
        return root->thumb_zone()->is_visible() && root->hud()->is_visible() &&
               root->pause_button()->is_visible();
    }

    // Owned by the tree, and set only by start_with_ads; after a plain start() it is not to be
    // used.
    RecordingAds* ads = nullptr;
};

// [SECTION] Lines

TEST_F(RunFlow, PlayingIsNamedOncePerYardAndTheBeatReportsEveryTenSeconds)
{
    start({"beat"});
    frames(30);
    EXPECT_EQ(count_of("PLAYING job 1, "), 1);
    EXPECT_TRUE(folder.logged(
        format_text("PLAYING job 1, %d standing", static_cast<int>(root->yard->targets.size()))));
    // With the 30 frames before, this makes 630 frames or 10.5 s: one report is due and the second
    // is not.
    frames(600);
    EXPECT_EQ(count_of("PLAYING"), 1);
    EXPECT_EQ(count_of("VISUALS tier="), 1);
    EXPECT_EQ(count_of("RENDER draws="), 1);
    // PLAYING is named per yard, so a yard stood up again earns a second line although the job has
    // not changed.
    root->_reset_yard();
    frames(2);
    EXPECT_EQ(count_of("PLAYING"), 2);
    // Now 1232 frames have run, 20.5 s, enough for a second report and too few for a third.
    frames(600);
    EXPECT_EQ(count_of("VISUALS tier="), 2);
    EXPECT_EQ(count_of("RENDER draws="), 2);
}

TEST_F(RunFlow, AFrozenRootStepsNothingByItselfAndAPlayersRootWithoutBeatReportsNothing)
{
    start({"beat"});
    // Frozen before any frame is run, so neither the yard's clock nor the PLAYING line gets a step
    // to happen in.
    root->freeze();
    const double time = root->yard->time;
    frames(30);
    EXPECT_EQ(root->yard->time, time);
    EXPECT_EQ(count_of("PLAYING"), 0);

    start();
    // 700 frames are 11.7 s, past the mark where a root started with "beat" has already reported.
    frames(700);
    EXPECT_EQ(count_of("VISUALS tier="), 0);
}

// [SECTION] PLAY and the flight in

TEST_F(RunFlow, PlayStartsTheFlightWithNoScreenAndTheYardWaitsUntilItLands)
{
    start_with_ads();
    ASSERT_EQ(root->screens.top(), Main::TITLE);
    root->press_play();
    EXPECT_TRUE(root->screens.is_empty());
    EXPECT_TRUE(root->in_flight());
    // Leaving the start screen is no ad break; only leaving a result counts as one.
    EXPECT_EQ(root->ad_breaks, 0);
    EXPECT_EQ(ads->count("at_break"), 0U);
    frames(1);
    EXPECT_FALSE(root->thumb_zone()->is_visible());
    EXPECT_FALSE(root->hud()->is_visible());
    const double time = root->yard->time;
    // 2.4 s is 144 frames. One has run and 142 run here, so the flight stands one frame short of
    // its end, and the yard's clock must not have moved.
    frames(static_cast<int>(std::round(2.4 / TICK)) - 2);
    EXPECT_TRUE(root->in_flight());
    EXPECT_EQ(root->yard->time, time);
    EXPECT_FALSE(play_controls_shown());
    // Two frames carry the count to 145, one past the end, so rounding in the summed ticks cannot
    // decide the check.
    frames(2);
    EXPECT_FALSE(root->in_flight());
    EXPECT_TRUE(play_controls_shown());
    frames(1);
    EXPECT_GT(root->yard->time, time);
}

TEST_F(RunFlow, ATapLandsTheFlightOnlyAfterItsGuardAndShowsTheThumbZoneInTheSameFrame)
{
    start_on_title();
    root->press_play();
    frames(3); // 0.05 s
    tap(window(root->bot_landing()));
    EXPECT_TRUE(root->in_flight());
    // 3 + 18 frames make 0.35 s. The first tap at 0.05 s was refused, so the guard ends somewhere
    // between the two.
    frames(18); // 0.35 s
    tap(window(root->bot_landing()));
    EXPECT_FALSE(root->in_flight());
    // No frame is run between the tap and this check, so the tap itself has to bring the thumb
    // zone up.
    EXPECT_TRUE(root->thumb_zone()->is_visible());
    // The landing tap is used up by the landing: it must not also take hold of the thumb control
    // that has just appeared under it.
    EXPECT_EQ(root->grab(), -1);
    EXPECT_FALSE(root->yard->thumb_down);
}

TEST_F(RunFlow, OneTapSentAsATouchAndItsEmulatedMouseTwinLandsTheFlightAndDoesNothingElse)
{
    // The tap is tried on the landing spot and on the pause button, the two places where a second
    // event from the same finger could find a control that the landing has just shown.
    for (const bool on_pause : {false, true})
    {
        start_on_title();
        // With emulation on, one touch also arrives as a mouse press. The first of the pair lands
        // the flight, and the other must then neither pause nor grab.
        tree->set_emulate_mouse_from_touch(true);
        root->press_play();
        // Half a second, well past the guard, so the tap is sure to land the flight.
        frames(30);
        const Rect2 pause = root->pause_button()->global_rect();
        const glm::dvec2 at = on_pause ? glm::dvec2(pause.position + pause.size * 0.5F) : root->bot_landing();
        tap(window(at));
        frames(2);
        EXPECT_FALSE(root->in_flight()) << on_pause;
        EXPECT_TRUE(root->screens.is_empty()) << on_pause;
        EXPECT_EQ(root->grab(), -1) << on_pause;
        EXPECT_FALSE(root->yard->held()) << on_pause;
        EXPECT_EQ(count_of("TOUCH thumb"), 0) << on_pause;
        // The next tap is the player's own again.
        touch(window(root->bot_landing()), true);
        // The same spot now gives a grab, which shows that the swallowing ends with the landing
        // tap and does not go on to later touches.
        EXPECT_EQ(root->grab(), 0) << on_pause;
        touch(window(root->bot_landing()), false);
        // The grab just made may have left its own line, which would spoil the zero count of the
        // second pass.
        folder.lines.clear();
    }
}

TEST_F(RunFlow, TheFlightStartsOnTheTitleLensAndLandsOnTheOperatorsForFirstAndRetryFlights)
{
    start_on_title();
    frames(5);
    // Read before PLAY, while the start screen still sets the lens, to compare with the first
    // frame of the flight.
    const CameraShot title = root->_title_pose();
    root->press_play();
    frames(1);
    const glm::dvec3 home = root->_operator_pose().eye;
    // One frame in, the lens must still be near the title's place and far from the operator's; a
    // cut straight to the end would fail both.
    EXPECT_LT(glm::distance(lens_eye(), title.eye), 1.0);
    EXPECT_GT(glm::distance(lens_eye(), home), 3.0);
    frames(static_cast<int>(std::round(2.4 / TICK)));
    EXPECT_FALSE(root->in_flight());
    EXPECT_LT(glm::distance(lens_eye(), home), 0.01);
    // A camera looks down its own negative Z axis, so the basis turns that axis into the look
    // direction. A dot product above 0.9999 means the two directions are less than one degree
    // apart.
    const glm::dvec3 look = glm::dvec3(root->camera()->transform().basis * glm::vec3(0.0F, 0.0F, -1.0F));
    const CameraPose pose = root->_operator_pose();
    EXPECT_GT(glm::dot(glm::normalize(look), glm::normalize(pose.focus - pose.eye)), 0.9999);

    // The retry flight is the shorter one: 1.6 s is 96 frames, and one more is run to be past its
    // end.
    root->begin_flight(true);
    EXPECT_DOUBLE_EQ(root->flight_left(), 1.6);
    frames(static_cast<int>(std::round(1.6 / TICK)) + 1);
    EXPECT_FALSE(root->in_flight());
    EXPECT_LT(glm::distance(lens_eye(), root->_operator_pose().eye), 0.01);
}

TEST_F(RunFlow, UnderReducedMotionPlayCutsStraightToTheOperatorsLens)
{
    start_on_title();
    root->state.reduced_motion = true;
    // The flag was written straight into the state, so the settings are applied by hand to put it
    // in force before PLAY.
    root->_apply_settings();
    frames(3);
    root->press_play();
    // Asked before any frame is run: the flight is not merely short, it has already gone when
    // press_play returns.
    EXPECT_FALSE(root->in_flight());
    frames(1);
    EXPECT_LT(glm::distance(lens_eye(), root->_operator_pose().eye), 1e-6);
    EXPECT_TRUE(root->thumb_zone()->is_visible());
}

TEST_F(RunFlow, AFlightTheToolAsksForStartsFromTheTitleLensWithNoTitlePushed)
{
    start({"policy=operator", "flight"});
    EXPECT_TRUE(root->screens.is_empty());
    EXPECT_TRUE(root->in_flight());
    frames(1);
    // No title was pushed that could have placed the lens, so the start is measured against the
    // constant eye point.
    EXPECT_LT(glm::distance(lens_eye(), MainCamera::TITLE_EYE), 1.0);
}

TEST_F(RunFlow, PressesOnTheStartScreenTheIntroAndTheResultCardReachTheRootAndThePauseSheetKeepsThem)
{
    start_with_ads();
    // Undoes what start_with_ads set, because this test needs PLAY to open the intro. The shell is
    // then synced and a frame run before any control is looked up.
    root->state.intro_seen = false;
    root->shell()->sync();
    frames(1); // lays the controls out
    const auto centre_of = [this](const std::string& name)
    {
        Control* found = nullptr;
        root->shell()->walk(
            [&](Node& n)
            {
                // `found` is written at every node, so the walk has to stop on the hit; the next
                // node would set it back to null. A node of that name that is not a Control is
                // passed over.
                found = n.name() == name ? dynamic_cast<Control*>(&n) : nullptr;
                return found == nullptr;
            });
        EXPECT_NE(found, nullptr) << name;
        // Laid out again before measuring, since a screen just opened may have controls whose
        // rectangles are not yet worked out.
        Control::layout_tree(*tree->root());
        const Rect2 r = found != nullptr ? found->global_rect() : Rect2{};
        return window(glm::dvec2(r.position + r.size * 0.5F));
    };
    const glm::vec2 middle = window(glm::dvec2(root->ui()->size()) * 0.5);
    tap(middle); // the start screen takes it: only Play plays
    EXPECT_EQ(root->screens.names(), (std::vector<std::string>{"title"}));
    tap(centre_of("Play"));
    EXPECT_EQ(root->screens.top(), Main::INTRO);
    frames(3);
    tap(middle); // inside the intro's guard
    EXPECT_TRUE(root->in_intro());
    // 3 + 15 frames are 0.3 s. The tap at 0.05 s was ignored, and the same tap now ends the intro.
    frames(15);
    tap(middle);
    EXPECT_TRUE(root->screens.is_empty());
    EXPECT_TRUE(root->in_flight());

    ASSERT_TRUE(frames_until([this] { return !root->in_flight(); }, 200));
    strike_columns();
    ASSERT_TRUE(frames_until([this] { return root->screens.top() == Main::RESULT; }, 1200));
    frames(80); // the card's slide and count
    tree->set_emulate_mouse_from_touch(true);
    // The card's button depends on how the run went, so the name is picked from the result.
    // Emulation is on, and the single ad break counted below shows that the mouse twin did not
    // leave the result a second time.
    tap(centre_of(root->result_info().lost ? "Retry" : "Next")); // the touch leaves the result once
    frames(20);
    EXPECT_TRUE(root->screens.is_empty());
    EXPECT_EQ(root->ad_breaks, 1);
    ASSERT_TRUE(frames_until([this] { return root->in_flight(); }, 30));

    root->screens.push("pause");
    root->shell()->sync();
    frames(20);
    tap(middle); // on the pause sheet's scrim: nothing goes through to play
    EXPECT_EQ(root->screens.names(), (std::vector<std::string>{"pause"}));
    // The shell itself lets presses through even now; it is the sheet's own scrim that keeps the
    // tap from play.
    EXPECT_EQ(root->shell()->mouse_filter(), Control::MouseFilter::IGNORE);
}

// [SECTION] The intro

TEST_F(RunFlow, ANewCareersPlayOpensTheIntroWhoseSkipHasAGuardAndWhichIsSeenAndSaved)
{
    start();
    ASSERT_FALSE(root->state.intro_seen);
    root->press_play();
    // The intro is pushed on top of the start screen and does not replace it; ending the intro has
    // to clear both.
    EXPECT_EQ(root->screens.names(), (std::vector<std::string>{"title", "intro"}));
    EXPECT_FALSE(root->in_flight());
    frames(6); // 0.1 s
    root->skip_intro();
    EXPECT_TRUE(root->in_intro());
    // 6 + 12 frames are 0.3 s. The skip tried at 0.1 s left the intro open, so this one is the
    // first to count.
    frames(12); // 0.3 s
    // Taken just before the skip that works, so the one save counted is the skip's own.
    const int saves = root->saves_written;
    root->skip_intro();
    EXPECT_FALSE(root->in_intro());
    EXPECT_TRUE(root->screens.is_empty());
    EXPECT_TRUE(root->in_flight());
    EXPECT_TRUE(root->state.intro_seen);
    EXPECT_EQ(root->saves_written, saves + 1);
    // Read back from the file, which proves that the flag was written and not only set in memory.
    EXPECT_TRUE(CareerFile::read(Main::save_path()).state.intro_seen);
}

TEST_F(RunFlow, LeftAloneTheIntroShowsItsThreeLinesAndEndsAfterFifteenSecondsInAFlight)
{
    start();
    root->press_play();
    std::vector<std::string> seen;
    int frame = 0;
    // The limit of 2000 frames, 33 s, ends the loop if the intro never does; the time check below
    // then fails.
    while (root->in_intro() && frame < 2000)
    {
        // A line is noted only when it differs from the last one, so a line that came back later
        // would show as a fourth entry.
        if (seen.empty() || seen.back() != root->intro_line())
        {
            seen.push_back(root->intro_line());
        }
        frames(1);
        ++frame;
    }
    EXPECT_GE(frame * TICK, 14.0);
    EXPECT_LE(frame * TICK, 16.0);
    EXPECT_EQ(seen,
              (std::vector<std::string>{"THE FAMILY FIRM'S\nLAST CRANE.", "THE CITY HAS CONDEMNED\nMILL ROW.",
                                        "ONE CONTRACT.\nTHEN THE NEXT."}));
    EXPECT_TRUE(root->in_flight());
    EXPECT_TRUE(root->state.intro_seen);

    // A career that has seen it goes straight to the flight.
    start_on_title();
    root->press_play();
    EXPECT_FALSE(root->in_intro());
    EXPECT_TRUE(root->in_flight());
}

TEST_F(RunFlow, TheIntrosLineAndAlphaFollowItsClock)
{
    struct Case
    {
        double clock;
        int line;
        double alpha;
    };
    // Each line has 5 s and fades over 0.7 s at both ends. At 4.65 there are 0.35 s left, so alpha
    // is 0.35 / 0.7 = 0.5; at 5.05 the second line is 0.05 s old, giving 1/14; at 14.9 the last
    // has 0.1 s left, giving 1/7.
    const Case cases[] = {{0.0, 0, 0.0}, {0.35, 0, 0.5},  {0.7, 0, 1.0},
                          {2.5, 0, 1.0}, {4.65, 0, 0.5},  {5.05, 1, 1.0 / 14.0},
                          {7.5, 1, 1.0}, {10.35, 2, 0.5}, {14.9, 2, 1.0 / 7.0}};
    start();
    root->press_play();
    double at = 0.0;
    for (const Case& c : cases)
    {
        // The intro's clock adds up what it is given, so each case passes only the difference from
        // the one before, and the cases must stay in rising order.
        root->advance_intro(c.clock - at);
        at = c.clock;
        ASSERT_TRUE(root->in_intro()) << c.clock;
        EXPECT_EQ(root->intro_line(), std::string(Main::INTRO_LINES[static_cast<std::size_t>(c.line)]))
            << c.clock;
        EXPECT_NEAR(root->intro_alpha(), c.alpha, 1e-9) << c.clock;
    }
}

// [SECTION] The closing beat, the result and the fades

TEST_F(RunFlow, TheCurtainBlackensOverTheLeavingFadeHoldsThreeFramesAndClearsOverTheUnfade)
{
    start_with_ads();
    play_to_result();
    EXPECT_FALSE(root->curtain()->is_visible());
    root->dismiss_result(false);
    struct Case
    {
        int frames;
        double alpha;
    };
    // Alphas after that many frames since the dismissal: 1 - left / 0.22, then black for three frames, then
    // left / 0.35.
    const Case cases[] = {{6, 1.0 - (0.22 - 6 * TICK) / 0.22}, {12, 1.0 - (0.22 - 12 * TICK) / 0.22}};
    int done = 0;
    for (const Case& c : cases)
    {
        frames(c.frames - done);
        done = c.frames;
        EXPECT_NEAR(root->curtain()->color().a, c.alpha, 1e-4) << c.frames;
        EXPECT_TRUE(root->curtain()->is_visible());
    }
    ASSERT_TRUE(frames_until([this] { return root->in_flight(); }, 30));
    // Checked before each step, so the black is seen from the frame on which the flight has begun
    // until the hold is used up.
    for (int hold = 0; hold < Main::UNFADE_HOLD_FRAMES; ++hold)
    {
        EXPECT_NEAR(root->curtain()->color().a, 1.0, 1e-6) << hold;
        frames(1);
    }
    // 0.1 s into the clearing, 0.25 of 0.35 is left, an alpha of about 0.71. The 20 frames after
    // that pass its end, and the curtain must then be hidden, not just clear.
    frames(6);
    EXPECT_NEAR(root->curtain()->color().a, (0.35 - 6 * TICK) / 0.35, 1e-4);
    frames(20);
    EXPECT_FALSE(root->curtain()->is_visible());
}

TEST_F(RunFlow, OnlyLeavingAFinishedRunsResultCountsABreakAndAGoodResultIsAGoodMoment)
{
    start_with_ads();
    play_to_result();
    EXPECT_EQ(ads->count("at_break"), 0U); // none during the closing beat or while the result shows
    // The stars are not fixed by this test, so the expected count follows the result: one for two
    // stars or more in a run not lost, otherwise none.
    EXPECT_EQ(ads->count("good_moment"),
              root->result_info().stars >= 2 && !root->result_info().lost ? 1U : 0U);
    root->dismiss_result(false);
    // A second dismissal while the first is still fading must not count another break.
    root->dismiss_result(false);
    EXPECT_EQ(root->ad_breaks, 1);
    EXPECT_EQ(ads->count("at_break"), 1U);
    // Rounds to 16 frames, just past the 14 that the leaving fade of 0.22 s needs.
    frames(static_cast<int>(std::round(0.27 / TICK)));
    EXPECT_TRUE(root->in_flight());
    EXPECT_EQ(root->ad_breaks, 1);

    // Home, or the back button, on the result: one break, then the start screen with no flight.
    for (const bool back : {false, true})
    {
        ASSERT_TRUE(frames_until([this] { return !root->in_flight(); }, 200));
        strike_columns();
        ASSERT_TRUE(frames_until([this] { return root->screens.top() == Main::RESULT; }, 1200));
        const int before = root->ad_breaks;
        if (back)
        {
            EXPECT_EQ(root->back_pressed(), "popped");
        }
        else
        {
            root->dismiss_result(true);
        }
        // The break is counted at the moment of leaving, before the fade has run.
        EXPECT_EQ(root->ad_breaks, before + 1) << back;
        frames(20);
        EXPECT_EQ(root->screens.names(), (std::vector<std::string>{"title"})) << back;
        EXPECT_FALSE(root->in_flight()) << back;
        // Starts the flight that the next pass waits on. After the last pass it leaves a flight
        // under way, and the press below comes on top of that.
        root->press_play();
    }
    const int breaks = root->ad_breaks;
    root->press_play();
    frames(5);
    EXPECT_EQ(root->ad_breaks, breaks);
}

TEST_F(RunFlow, FortyFramesIntoTheClosingBeatTheLensStandsWideAndHighWithTheControlsHidden)
{
    start_on_title();
    root->press_play();
    ASSERT_TRUE(frames_until([this] { return !root->in_flight(); }, 200));
    const glm::dvec3 eye = root->_operator_pose().eye;
    strike_columns();
    ASSERT_TRUE(frames_until([this] { return root->in_closing_beat(); }, 1200));
    // 40 frames are 0.67 s, about half of the 1.4 s beat, so the lens has had time to pull back
    // while the card is still held.
    frames(40);
    EXPECT_GT(glm::distance(lens_eye(), eye), 4.0);
    EXPECT_GT(lens_eye().y - eye.y, 2.0);
    EXPECT_FALSE(root->thumb_zone()->is_visible());
    EXPECT_FALSE(root->hud()->is_visible());
    // The result is already worked out during the beat and only its card waits, so the verdict can
    // be read here.
    EXPECT_TRUE(root->result_held());
    EXPECT_FALSE(root->result_info().verdict.empty());
}

TEST_F(RunFlow, AHarnessedClearStandsTheNextYardUpWhenTheBeatEndsWithNoCard)
{
    start();
    root->freeze();
    strike_columns();
    int frame = 0;
    while (!root->in_closing_beat() && frame < 1200)
    {
        root->advance(TICK);
        ++frame;
    }
    ASSERT_TRUE(root->in_closing_beat());
    // The beat lasts 1.4 s, 84 ticks. This runs 81 of them and the next call 4 more, so the end is
    // crossed with a margin for rounding on both sides.
    root->advance(1.4 - 3 * TICK);
    EXPECT_TRUE(root->in_closing_beat());
    root->advance(4 * TICK);
    EXPECT_FALSE(root->in_closing_beat());
    EXPECT_TRUE(root->screens.is_empty());
    EXPECT_EQ(root->_down(), 0);
    EXPECT_FALSE(root->yard->building->fallen);
    EXPECT_EQ(root->yard->job, 2);
    EXPECT_EQ(root->saves_written, 0);
}

// [SECTION] Start-up, play time and filmed runs

TEST_F(RunFlow, ASlotHandedOverByThePickerPressesPlayAtOnceUnlessAToolDrivesTheRun)
{
    for (const bool tool : {false, true})
    {
        // The choice is written by the picker before the scene reloads; the next boot applies it.
        SaveSlots::reset_class_state();
        SaveSlots::boot();
        ASSERT_TRUE(SaveSlots::choose(2, true));
        // Drops what choose() left in memory, as a reload would, so the start below can learn of
        // slot 2 only from what was written down.
        SaveSlots::reset_class_state();
        start(tool ? std::vector<std::string>{"touch"} : std::vector<std::string>{});
        EXPECT_EQ(SaveSlots::current(), 2) << tool;
        if (tool)
        {
            EXPECT_TRUE(root->screens.is_empty());
            EXPECT_FALSE(root->in_flight());
        }
        else
        {
            // A new career in the slot: PLAY opens the intro over the start screen.
            EXPECT_EQ(root->screens.names(), (std::vector<std::string>{"title", "intro"}));
        }
    }
}

TEST_F(RunFlow, OnlyFramesOfPlayCountAsPlayTimeEachAtMostAQuarterSecond)
{
    start();
    // With the start screen gone, the frames that follow count as play.
    root->screens.clear();
    root->shell()->sync();
    frames(60);         // a second of play
    frames(2, 10.0);    // two stalls count a quarter of a second each
    root->advance(5.0); // a harness's ticks count nothing
    root->screens.push("pause");
    frames(60); // nor does a paused second
    ASSERT_TRUE(root->_save());
    // One second of play plus two stalls held to 0.25 s each make 1.5; the 5 s of `advance` and
    // the paused second add nothing.
    EXPECT_NEAR(SaveSlots::summary(1).play_s, 1.5, 1e-6);
}

TEST_F(RunFlow, AFilmedRunPlaysFromTheStartScreenAndItsTourShowsTheYardSheetOnTheWayBack)
{
    struct Case
    {
        std::vector<std::string> args;
        std::vector<std::string> after; // the stack once the result has been left and the tour is over
    };
    const Case cases[] = {{{"policy=operator", "first_minute"}, {}},
                          {{"policy=operator", "tour"}, {"title"}}};
    for (const Case& c : cases)
    {
        start(c.args);
        ASSERT_EQ(root->screens.names(), (std::vector<std::string>{"title"}));
        // No one presses PLAY here: the filmed run does it after holding the start screen for its
        // set time, and one frame more is run to be past that.
        frames(static_cast<int>(std::round(Main::FILM_TITLE_S / TICK)) + 1);
        ASSERT_TRUE(root->screens.is_empty());
        ASSERT_TRUE(frames_until([this] { return !root->in_flight(); }, 200));
        strike_columns();
        ASSERT_TRUE(frames_until([this] { return root->screens.top() == Main::RESULT; }, 1200));
        frames(static_cast<int>(std::round(Main::FILM_RESULT_S / TICK)) + 2);
        EXPECT_NE(root->screens.top(), Main::RESULT);
        bool yard_shown = false;
        for (int i = 0; i < 600; ++i)
        {
            // Kept once seen, because the sheet may come and go within the 600 frames.
            yard_shown = yard_shown || root->screens.top() == Main::YARD;
            frames(1);
        }
        // The stack expected at the end also tells the cases apart: only the tour has one, and
        // only the tour shows the yard sheet.
        EXPECT_EQ(yard_shown, !c.after.empty()) << c.args.back();
        EXPECT_EQ(root->screens.names(), c.after) << c.args.back();
        EXPECT_EQ(root->saves_written, 0) << c.args.back();
    }
}

// [SECTION] advance

TEST_F(RunFlow, AdvanceRunsWholeTicksAndRefusesStepsAndSecondsItCannotCount)
{
    start();
    root->freeze();
    struct Case
    {
        double seconds;
        double step;
        double yard_seconds; // what the yard's clock moves by
        bool refused;
    };
    const double nan = std::nan("");
    const double inf = INFINITY;
    // Zero or negative seconds still run one tick when the step is good. A step that is zero,
    // negative or not finite, or seconds that are not finite, run none and log a line.
    const Case cases[] = {
        {1.0, TICK, 1.0, false},   {0.0, TICK, TICK, false}, {-3.0, TICK, TICK, false},
        {0.02, 0.01, 0.02, false}, {1.0, 0.0, 0.0, true},    {1.0, -TICK, 0.0, true},
        {1.0, nan, 0.0, true},     {nan, TICK, 0.0, true},   {inf, TICK, 0.0, true},
        {1.0, inf, 0.0, true},
    };
    for (const Case& c : cases)
    {
        folder.lines.clear();
        const double before = root->yard->time;
        root->advance(c.seconds, c.step);
        EXPECT_NEAR(root->yard->time - before, c.yard_seconds, 1e-9) << c.seconds << " " << c.step;
        EXPECT_EQ(folder.logged("no tick was run"), c.refused) << c.seconds << " " << c.step;
    }
    // Under an open screen the ticks still run, but not the blocked frame's work: the intro's clock stands.
    root->screens.push(std::string(Main::INTRO));
    const double yard_time = root->yard->time;
    root->advance(1.0);
    EXPECT_EQ(root->intro_clock(), 0.0);
    EXPECT_NEAR(root->yard->time - yard_time, 1.0, 1e-9);
    root->screens.clear();

    folder.lines.clear();
    const double before = root->yard->time;
    // A million seconds would be sixty million ticks; the cap stops at 36000, ten minutes of yard
    // time, and the log tells how many were run.
    root->advance(1e6);
    EXPECT_NEAR(root->yard->time - before, Main::ADVANCE_MOST_TICKS * TICK, 1e-6);
    EXPECT_TRUE(folder.logged("only 36000 were run"));
}

TEST_F(RunFlow, ARootOutsideAnyTreeBootsOnItsFirstAdvanceAndPlays)
{
    Main loose(std::vector<std::string>{});
    loose.advance(1.0);
    EXPECT_TRUE(loose.booted());
    EXPECT_NEAR(loose.yard->time, 1.0, 1e-9);
    loose.freeze();
    // The fixture's own helper strikes the columns of `root`, which this test never starts, so the
    // loose root is passed by name.
    strike_columns_of(loose);
    for (int frame = 0; frame < 1200 && loose.yard->job == 1; ++frame)
    {
        loose.advance(TICK);
    }
    EXPECT_EQ(loose.yard->job, 2);
}

// [SECTION] The operator plays a frozen root

TEST_F(RunFlow, TheOperatorClearsJobsOneTwoAndThreeOfAFrozenRootWithinThePlannersSwings)
{
    start();
    root->freeze();
    // The most swings allowed for jobs one, two and three, read below as job - 1.
    const int planner_swings[] = {6, 3, 6};
    for (int job = 1; job <= 3; ++job)
    {
        ASSERT_EQ(root->yard->job, job);
        // New for each job, so nothing the bot remembers of one yard steers it in the next.
        BotMemory mem;
        int frame = 0;
        while (root->yard->job == job && frame < Main::DEV_GUARD_STEPS * 6)
        {
            // The bot acts first and the tick follows, so its input is used in the same frame.
            // Turned round, each decision would come a tick late.
            root->_bot_step(YardBot::OPERATOR, mem);
            root->advance(TICK);
            ++frame;
        }
        ASSERT_EQ(root->yard->job, job + 1) << "job " << job << " after " << frame << " frames";
        // Read when the next yard already stands, so the finished job's score has to outlive the
        // change of yard. At least one swing shows that the bot did the clearing.
        EXPECT_GE(root->last_score().swings, 1) << job;
        EXPECT_LE(root->last_score().swings, planner_swings[job - 1]) << job;
    }
}

} // namespace
} // namespace razebrook

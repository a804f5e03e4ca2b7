// The ads node on the phone against the scripted backend: consent before the network on every path, loads
// and retries, an ad on screen with the game paused and muted, the play clock and the record, review
// requests and each way they fail, and the web build's column.
#include "ads_fixture.h"
#include "engine/audio/decibels.h"

#include <thread>

namespace razebrook
{
namespace
{

// Each test puts an AdsNode in a tree over a scripted backend, hands it answers for consent, loads
// or closing ads, and runs frames, because the node acts on an answer only in its own loop. The
// checks then read the backend's call log, the pacer, the review counter, the printed lines or the
// record on disk. Tests that need a history call earlier_launch before the node is placed. The
// tests also move the clock by hand, so order matters: script first, then place, answer, frames
// and checks.
struct ConsentPath
{
    const char* name;
    bool update_ok;
    bool form_available;
    // Read only if a form is available. The row "required but no form" holds REQUIRED, yet its
    // call list has no consent_status.
    ConsentStatus status;
    // What the test answers after the update, in order: "load ok", "load fails", "dismiss", "dismiss error".
    std::vector<std::string> answers;
    // The closing "initialize" is left out of these lists, because the test appends it to each
    // before comparing.
    std::vector<std::string> consent_calls; // the backend's calls up to the network's start
};

TEST_F(AdsNodeTest, GathersConsentBeforeTheNetworkStartsOnEveryPath)
{
    // Each row stops the chain of questions one step earlier or later, and every one must still
    // end in "initialize". A failed update stops after one call, while a required form that is
    // dismissed goes through five. An error on dismissal changes nothing in the list.
    const ConsentPath paths[] = {
        {"the update fails", false, true, ConsentStatus::REQUIRED, {}, {"update_consent_info"}},
        {"not required",
         true,
         true,
         ConsentStatus::NOT_REQUIRED,
         {},
         {"update_consent_info", "is_form_available", "consent_status"}},
        {"obtained already",
         true,
         true,
         ConsentStatus::OBTAINED,
         {},
         {"update_consent_info", "is_form_available", "consent_status"}},
        {"required but no form",
         true,
         false,
         ConsentStatus::REQUIRED,
         {},
         {"update_consent_info", "is_form_available"}},
        {"the form is dismissed",
         true,
         true,
         ConsentStatus::REQUIRED,
         {"load ok", "dismiss"},
         {"update_consent_info", "is_form_available", "consent_status", "load_form", "show_form"}},
        {"the form is dismissed with an error",
         true,
         true,
         ConsentStatus::REQUIRED,
         {"load ok", "dismiss error"},
         {"update_consent_info", "is_form_available", "consent_status", "load_form", "show_form"}},
        {"the form fails to load",
         true,
         true,
         ConsentStatus::REQUIRED,
         {"load fails"},
         {"update_consent_info", "is_form_available", "consent_status", "load_form"}},
    };
    for (const ConsentPath& p : paths)
    {
        SCOPED_TRACE(p.name);
        // A new backend for each row gives an empty call log, and its form and status are set
        // before the node can ask for them.
        scripted = ScriptedAds::make();
        scripted->form_available = p.form_available;
        scripted->status = p.status;
        AdsNode* node = place();
        frames(2);
        // Two frames have passed with the update unanswered, so a node that starts the network
        // without waiting fails here.
        EXPECT_EQ(scripted->count("initialize"), 0U);
        ASSERT_TRUE(scripted->answer_consent_update(p.update_ok));
        EXPECT_EQ(scripted->count("is_form_available"), 0U) << "an answer reaches the node on its loop";
        frames(1);
        for (const std::string& a : p.answers)
        {
            // Checked ahead of every answer, so that a start that comes too early is reported at
            // the step where it happened.
            EXPECT_EQ(scripted->count("initialize"), 0U) << "before " << a;
            if (a == "load ok" || a == "load fails")
            {
                ASSERT_TRUE(scripted->answer_form_load(a == "load ok"));
            }
            else
            {
                ASSERT_TRUE(scripted->answer_form_dismissed(
                    a == "dismiss error" ? std::optional<std::string>("form error") : std::nullopt));
            }
            frames(1);
        }
        std::vector<std::string> expected = p.consent_calls;
        expected.emplace_back("initialize");
        // The whole log is compared, so a repeated question, a wrong order or a second
        // "initialize" fails as well.
        EXPECT_EQ(scripted->calls(), expected);
        EXPECT_TRUE(scripted->answer_initialize());
        frames(1);
        EXPECT_EQ(scripted->waiting_loads(AdKind::INTERSTITIAL), 1U);
        EXPECT_EQ(scripted->waiting_loads(AdKind::REWARDED), 1U);
        // This has to be an ASSERT, because the next check dereferences the optional.
        ASSERT_NE(scripted->first("load interstitial"), std::nullopt);
        EXPECT_EQ(scripted->calls()[*scripted->first("load interstitial")],
                  "load interstitial " + std::string(AdsKitIds::DEMO_INTERSTITIAL));
        // The node leaves the tree before the next row places its own, and the frame lets the
        // queued free take effect.
        node->queue_free();
        frames(1);
    }
}

TEST_F(AdsNodeTest, AnswersFromAnotherThreadReachTheLoop)
{
    place();
    // The join ends the other thread before the next check, so a count of zero there means the
    // answer was held back and not merely late. A failed update is the shortest path, going
    // straight to "initialize".
    std::thread([this] { scripted->answer_consent_update(false); }).join();
    EXPECT_EQ(scripted->count("initialize"), 0U);
    frames(1);
    EXPECT_EQ(scripted->count("initialize"), 1U);
}

TEST_F(AdsNodeTest, AnAnswerForAFreedNodeIsDropped)
{
    place()->queue_free();
    frames(1);
    // A living node would follow a successful update with is_form_available, so the missing call
    // below shows that the answer reached nobody.
    scripted->answer_consent_update(true);
    frames(2);
    EXPECT_EQ(scripted->count("is_form_available"), 0U);
}

TEST_F(AdsNodeTest, WithRewardedOffNothingRewardedIsEverLoaded)
{
    place();
    // Set while consent is still open, so the rule is in force before the first loads could go
    // out.
    ads->set_rules({{"rewarded", false}});
    scripted->answer_consent_update(true);
    frames(1);
    scripted->answer_initialize();
    frames(1);
    // The failed interstitial starts a retry wait. The retry and the rules change after it are two
    // more moments at which a rewarded load could slip out.
    answer(AdKind::INTERSTITIAL, false);
    seconds_of_frames(AdsNode::RETRY_S + 1.0);
    // This names a different rule, and rewarded must stay off: new rules are laid over the earlier
    // ones and do not reset them.
    ads->set_rules({{"first_delay_s", 200}});
    frames(1);
    EXPECT_EQ(scripted->first("make_loader rewarded"), std::nullopt);
    EXPECT_EQ(scripted->waiting_loads(AdKind::REWARDED), 0U);
    EXPECT_FALSE(ads->reward_ready());
    int changes = 0;
    ads->keep(ads->reward_ready_changed.connect([&](bool) { ++changes; }));
    // The load goes out inside set_rules itself, as the next check runs without a frame between.
    ads->set_rules({{"rewarded", true}});
    EXPECT_EQ(scripted->waiting_loads(AdKind::REWARDED), 1U) << "asked for again, it loads";
    answer(AdKind::REWARDED);
    EXPECT_TRUE(ads->reward_ready());
    EXPECT_EQ(changes, 1);
}

TEST_F(AdsNodeTest, ASecondLoadIsNotAskedForWhileOneIsOut)
{
    ready();
    // ready() has left a rewarded load unanswered. Setting rules is a moment when the node may
    // load, as the test above shows, so two empty changes must still leave one load waiting and
    // not three.
    ads->set_rules(nlohmann::ordered_json::object());
    ads->set_rules(nlohmann::ordered_json::object());
    EXPECT_EQ(scripted->waiting_loads(AdKind::REWARDED), 1U);
}

TEST_F(AdsNodeTest, AFailedLoadIsTriedAgainAfterAMinuteEvenWhilePaused)
{
    ready();
    answer(AdKind::INTERSTITIAL, false);
    // The wait for the retry has to run on in a paused tree, or a game left in its pause menu
    // would get no new ad.
    tree.set_paused(true);
    // The two spans straddle the limit: 0.1 s short of RETRY_S nothing is asked, and 0.1 s past it
    // the load is out.
    seconds_of_frames(AdsNode::RETRY_S - 0.1);
    EXPECT_EQ(scripted->waiting_loads(AdKind::INTERSTITIAL), 0U);
    seconds_of_frames(0.2);
    EXPECT_EQ(scripted->waiting_loads(AdKind::INTERSTITIAL), 1U);
    // One load came from the start and one from the retry.
    EXPECT_EQ(scripted->count("load interstitial " + std::string(AdsKitIds::DEMO_INTERSTITIAL)), 2U);
}

TEST_F(AdsNodeTest, AnAdShowsWithTheGamePausedAndMutedAndPutsBothBack)
{
    earlier_launch(1300.0);
    ready();
    AudioMixer& mixer = *AudioServer::mixer();
    for (const bool paused : {false, true})
    {
        for (const bool muted : {false, true})
        {
            SCOPED_TRACE(std::string(paused ? "paused" : "running") + (muted ? ", muted" : ", sounding"));
            // There is a load to answer in every round: the first comes from ready(), the later
            // ones from the close of the round before.
            std::shared_ptr<ScriptedAd> ad = answer(AdKind::INTERSTITIAL);
            seconds_of_frames(31.0); // out of the last ad's lockout
            // This moves the clock on 200 s but adds little to the play clock, which takes at most
            // MAX_FRAME_S from a frame.
            wait(200.0);
            tree.set_paused(paused);
            mixer.set_bus_mute(0, muted);
            mixer.set_bus_volume_db(0, -6.0);
            // Both are sampled inside ad_opened, which proves that the pause and the mute are
            // already in place when listeners hear of the ad.
            bool seen_paused = false;
            bool seen_muted = false;
            int opened = 0;
            int closed = 0;
            Connection on_open = ads->ad_opened.connect(
                [&]
                {
                    ++opened;
                    seen_paused = tree.is_paused();
                    seen_muted = mixer.is_bus_mute(0);
                });
            Connection on_close = ads->ad_closed.connect([&] { ++closed; });
            ASSERT_TRUE(break_until_shown());
            EXPECT_TRUE(ad->shown());
            EXPECT_EQ(opened, 1);
            EXPECT_TRUE(seen_paused && seen_muted);
            // The backend is told the game's own mute state, not the mute that the node lays over
            // it while the ad is up.
            EXPECT_EQ(scripted->last_muted, muted);
            // The volume is handed over as a linear factor: -6 dB is 10^(-6/20), or about 0.501.
            EXPECT_NEAR(*scripted->last_volume, db_to_linear(-6.0), 1e-12);
            EXPECT_FALSE(ads->at_break()) << "while an ad is on screen";
            ad->dismiss();
            frames(1);
            EXPECT_EQ(closed, 1);
            // What comes back is the state from before the ad, so a game that was paused or muted
            // stays that way.
            EXPECT_EQ(tree.is_paused(), paused);
            EXPECT_EQ(mixer.is_bus_mute(0), muted);
            EXPECT_TRUE(ad->released());
            ad->dismiss();
            ad->fail_to_show();
            frames(1);
            EXPECT_EQ(closed, 1) << "a second report emits no second ad_closed";
            // The next round opens with 31 s of frames, which should run unpaused and with the bus
            // sounding.
            tree.set_paused(false);
            mixer.set_bus_mute(0, false);
        }
    }
}

TEST_F(AdsNodeTest, AClosingAdLoadsTheNextAndShowsNone)
{
    earlier_launch(1300.0);
    ready();
    std::shared_ptr<ScriptedAd> first = answer(AdKind::INTERSTITIAL);
    wait(200.0);
    ASSERT_TRUE(break_until_shown());
    // Taken while the ad is up. Closing must not count as a break of its own, or the next ad would
    // come too soon, so the number is compared again after the dismissal.
    const std::int64_t breaks = ads->pacer().breaks_since_ad();
    first->dismiss();
    frames(1);
    EXPECT_EQ(scripted->waiting_loads(AdKind::INTERSTITIAL), 1U);
    EXPECT_EQ(scripted->count("show interstitial"), 1U);
    EXPECT_EQ(ads->pacer().breaks_since_ad(), breaks);
    EXPECT_FALSE(ads->showing());

    // A late report of the first ad does not close the next one.
    std::shared_ptr<ScriptedAd> second = answer(AdKind::INTERSTITIAL);
    seconds_of_frames(31.0);
    wait(200.0);
    ASSERT_TRUE(break_until_shown());
    // The report comes from an ad that is already closed while another is on screen. If the node
    // took it for the current one, the game would run on, audible, beneath the second ad.
    first->fail_to_show();
    frames(1);
    EXPECT_TRUE(ads->showing());
    EXPECT_TRUE(tree.is_paused());
    second->dismiss();
    frames(1);
    EXPECT_FALSE(ads->showing());
}

TEST_F(AdsNodeTest, AnAdThatFailsToShowClosesLikeADismissedOne)
{
    earlier_launch(1300.0);
    ready();
    std::shared_ptr<ScriptedAd> ad = answer(AdKind::INTERSTITIAL);
    wait(200.0);
    int closed = 0;
    ads->keep(ads->ad_closed.connect([&] { ++closed; }));
    ASSERT_TRUE(break_until_shown());
    // No dismissal follows a failed show, so this report alone has to end the pause, emit
    // ad_closed and ask for the next load.
    ad->fail_to_show();
    frames(1);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(tree.is_paused());
    EXPECT_EQ(scripted->waiting_loads(AdKind::INTERSTITIAL), 1U);
}

TEST_F(AdsNodeTest, ARewardIsDeliveredOnlyWhenEarnedAndOnlyWhileItsOwnerExists)
{
    earlier_launch(1300.0);
    ready();
    struct Case
    {
        const char* name;
        bool earn;
        bool owner_freed;
        int delivered;
    };
    // The third row earns the reward but frees the owner before the frame that brings the news, so
    // the callback must not run.
    const Case cases[] = {
        {"earned", true, false, 1}, {"skipped", false, false, 0}, {"owner gone", true, true, 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::shared_ptr<ScriptedAd> ad = answer(AdKind::REWARDED);
        ASSERT_TRUE(ads->reward_ready());
        Node* owner = tree.root()->add_child(std::make_unique<Node>("Shop"));
        int delivered = 0;
        ASSERT_TRUE(ads->show_reward(*owner, [&] { ++delivered; }));
        EXPECT_FALSE(ads->reward_ready());
        // Showing used up the loaded ad. The refused call must drop its callback too, or the
        // "earned" row would count 2 deliveries and not 1.
        EXPECT_FALSE(ads->show_reward(*owner, [&] { ++delivered; })) << "nothing is ready now";
        if (c.earn)
        {
            ad->earn();
        }
        if (c.owner_freed)
        {
            owner->queue_free();
        }
        frames(1);
        ad->dismiss();
        frames(1);
        // Read only after the close, so the count covers both the earning and the dismissal.
        EXPECT_EQ(delivered, c.delivered);
        EXPECT_EQ(ads->pacer().breaks_since_ad(), 0) << "every rewarded close resets the pacer's gap";
        // A rewarded ad does not use up the session's count of shown ads, although its close
        // resets the gap between breaks.
        EXPECT_EQ(ads->pacer().shown_this_session(), 0);
        EXPECT_EQ(scripted->waiting_loads(AdKind::REWARDED), 1U);
        // In the "owner gone" row the node has already been freed and the pointer dangles, so it
        // must not be touched.
        if (!c.owner_freed)
        {
            owner->queue_free();
        }
    }
}

TEST_F(AdsNodeTest, WritesTheRecordAfter15SecondsOfPlayOnBackgroundAndOnClose)
{
    place();
    frames(1);
    EXPECT_EQ(on_disk().play_s, 0.0);
    seconds_of_frames(14.9);
    // At 14.9 s nothing is written yet. The next 0.2 s crosses 15 s, and the record then holds the
    // total at the crossing, not the 15.1 s reached by the check.
    EXPECT_EQ(on_disk().play_s, 0.0);
    seconds_of_frames(0.2);
    EXPECT_NEAR(on_disk().play_s, 15.0, 0.05);
    seconds_of_frames(3.0);
    tree.notify(Notification::APP_BACKGROUND);
    // The write happens inside the notification, with no frame after it, since the system may end
    // an app in the background. 15.1 s and 3.0 s make 18.1 s.
    EXPECT_NEAR(on_disk().play_s, 18.1, 0.05);
    tree.notify(Notification::APP_FOREGROUND);
    seconds_of_frames(2.0);
    tree.notify(Notification::CLOSE_REQUEST);
    EXPECT_NEAR(on_disk().play_s, 20.1, 0.05);
}

TEST_F(AdsNodeTest, AWriteThatFailsLosesOnlyItself)
{
    place();
    frames(1);
    {
        // The inner block ends the lock before the second half, as its destructor restores the
        // effective user and the folder's permissions.
        ReadOnlyFolder locked(user.path);
        if (!locked.held())
        {
            GTEST_SKIP() << "cannot make the folder read-only here";
        }
        // Long enough for the 15 s write to fall due, and fail, while the folder is locked.
        seconds_of_frames(16.0);
    }
    EXPECT_EQ(on_disk().play_s, 0.0);
    seconds_of_frames(15.0);
    // The second write falls due at 30 s. Had the failed one taken its seconds with it, the record
    // would show about 15.
    EXPECT_NEAR(on_disk().play_s, 30.0, 0.1) << "the next write carries the whole total";
}

TEST_F(AdsNodeTest, CountsNoPlayInTheBackgroundOrDuringAnAd)
{
    earlier_launch(1300.0);
    ready();
    std::shared_ptr<ScriptedAd> ad = answer(AdKind::INTERSTITIAL);
    wait(200.0);
    double before = ads->pacer().play_s();
    tree.notify(Notification::APP_BACKGROUND);
    seconds_of_frames(10.0);
    EXPECT_EQ(ads->pacer().play_s(), before);
    // Ten minutes pass while the app is away. The first frame back adds just 1/60 s, so the gap is
    // dropped entirely and not merely cut to the MAX_FRAME_S cap, which would add a quarter
    // second.
    clock.step_seconds(600.0);
    tree.notify(Notification::APP_FOREGROUND);
    frames(1);
    EXPECT_NEAR(ads->pacer().play_s(), before + 1.0 / 60.0, 1e-3) << "the time away is not counted";

    ASSERT_TRUE(break_until_shown());
    // Read again, since play has been counted after the return to the foreground.
    before = ads->pacer().play_s();
    seconds_of_frames(10.0);
    // A jump within the ad, on top of its 10 s of frames. It lands in the frame that closes the
    // ad, and that frame must add nothing.
    clock.step_seconds(30.0);
    ad->dismiss();
    frames(1);
    EXPECT_EQ(ads->pacer().play_s(), before)
        << "the ad's own time is not counted, nor the frame it closes in";
    frames(1);
    EXPECT_NEAR(ads->pacer().play_s(), before + 1.0 / 60.0, 1e-3);
    EXPECT_TRUE(ads->pacer().in_lockout());
}

TEST_F(AdsNodeTest, AFrameAddsAtMostAQuarterSecondOfPlay)
{
    place();
    frames(1);
    wait(30.0);
    // The 30 s gap counts as one capped frame. The tight tolerance also shows that the node's
    // first frame added nothing.
    EXPECT_NEAR(ads->pacer().play_s(), AdsNode::MAX_FRAME_S, 1e-9);
}

struct ReviewFailure
{
    const char* reason;
    ScriptedAds::ReviewScript script;
    bool ad_comes_up = false;
    // Frames to run before the reason is looked for. The row without an answer needs 121, which at
    // 60 a second is 2.02 s, just past the limit of 2 s.
    int wait_frames = 1;
};

TEST_F(AdsNodeTest, EachReviewFailurePrintsItsReasonAndEndsTheTriesForTheLaunch)
{
    using S = ScriptedAds::ReviewScript;
    // Rows follow the order of the review flow. Each breaks one step and leaves the others
    // working, so the printed reason can only come from that step. An unknown success, given as
    // nullopt, counts as a refusal just as false does.
    const ReviewFailure failures[] = {
        {"no review manager", S{false, true, ReviewTaskState::COMPLETE, true, true, true}},
        {"requestReviewFlow failed", S{true, false, ReviewTaskState::COMPLETE, true, true, true}},
        {"isComplete threw", S{true, true, ReviewTaskState::THREW, true, true, true}},
        {"no answer in 2 s", S{true, true, ReviewTaskState::PENDING, true, true, true}, false, 121},
        {"Play refused the review request", S{true, true, ReviewTaskState::COMPLETE, false, true, true}},
        {"Play refused the review request",
         S{true, true, ReviewTaskState::COMPLETE, std::nullopt, true, true}},
        {"no ReviewInfo", S{true, true, ReviewTaskState::COMPLETE, true, false, true}},
        {"an ad came up", S{true, true, ReviewTaskState::COMPLETE, true, true, true}, true},
        {"launchReviewFlow failed", S{true, true, ReviewTaskState::COMPLETE, true, true, false}},
    };
    for (const ReviewFailure& f : failures)
    {
        SCOPED_TRACE(f.reason);
        // The row before has left its record behind. It goes first, so that each row starts with
        // two good moments and no request.
        static_cast<void>(Files::remove(AdsKitPacer::FILE));
        earlier_launch(1300.0, 2);
        scripted = ScriptedAds::make();
        scripted->script = f.script;
        lines.clear();
        ready();
        std::shared_ptr<ScriptedAd> ad = answer(AdKind::INTERSTITIAL);
        wait(200.0);
        if (f.ad_comes_up)
        {
            // Two breaks first, so that the third brings the ad up before the store's answer is read.
            for (int i = 0; i < 2; ++i)
            {
                EXPECT_FALSE(ads->at_break());
                clock.step_seconds(10.0);
            }
        }
        // The third good moment, after two on record, starts the request. Its answer is read in a
        // later frame, which leaves room for an ad to come up first.
        ads->good_moment();
        if (f.ad_comes_up)
        {
            ASSERT_TRUE(ads->at_break());
        }
        frames(f.wait_frames);
        const std::string line = std::string("Ads: no review card this session (") + f.reason + ")";
        EXPECT_TRUE(printed(line)) << "printed: " << (lines.empty() ? "" : lines.back());
        EXPECT_FALSE(ads->review_pending());
        // A failed try is not recorded as a request, so the time stays at -1.
        EXPECT_EQ(ads->review().asked_unix(), -1.0);
        // Only the last row gets as far as launching the card, and it is the one whose launch is
        // scripted to fail.
        EXPECT_EQ(scripted->count("launch_review_flow"), f.script.launch ? 0U : 1U);
        const std::size_t requests = scripted->count("request_review_flow");
        const std::size_t managers = scripted->count("create_manager");
        // Four moments, 60 s apart so that they do not merge, would reach the three needed for a
        // new request if the launch were still open to one.
        for (int i = 0; i < 4; ++i)
        {
            wait(60.0);
            ads->good_moment();
        }
        frames(2);
        EXPECT_EQ(scripted->count("request_review_flow"), requests);
        EXPECT_EQ(scripted->count("create_manager"), managers);
        // In this row the ad is still up, and closing it puts the pause and the mute back before
        // the next row.
        if (f.ad_comes_up)
        {
            ad->dismiss();
            frames(1);
        }
        ads->queue_free();
        frames(1);
    }
}

TEST_F(AdsNodeTest, ALaunchedCardIsARequestWrittenToTheRecord)
{
    earlier_launch(1300.0, 2);
    ready();
    ads->good_moment();
    EXPECT_TRUE(ads->review_pending());
    ads->good_moment();
    // Two moments from the record and the first call make 3. The second call adds nothing.
    EXPECT_EQ(ads->review().good(), 3) << "nothing is counted while a request is pending";
    frames(1);
    EXPECT_EQ(scripted->count("launch_review_flow"), 1U);
    // A launched card is written with the clock's time and sets the count back to 0, so a new
    // request has to be earned afresh.
    EXPECT_EQ(on_disk().review_asked_unix, clock.unix_time());
    EXPECT_EQ(on_disk().review_good, 0);
    for (const std::string& line : lines)
    {
        EXPECT_NE(line.rfind("Ads: no review card", 0), 0U) << line;
    }
}

TEST_F(AdsNodeTest, GoodMomentsAfterAFailedTryAreWrittenSoTheNextLaunchAsksSooner)
{
    earlier_launch(1300.0, 2);
    scripted->script.manager = false;
    ready();
    ads->good_moment();
    ASSERT_TRUE(printed("Ads: no review card this session (no review manager)"));
    EXPECT_EQ(on_disk().review_good, 0);
    // This falls in the same instant as the moment that failed, so the two are one. Only the call
    // 60 s later brings the written count to 1.
    ads->good_moment();
    wait(60.0);
    ads->good_moment();
    EXPECT_EQ(on_disk().review_good, 1) << "two moments within 5 s of each other are one";
    wait(60.0);
    ads->good_moment();
    EXPECT_EQ(on_disk().review_good, 2);
    ads->queue_free();
    frames(1);

    scripted = ScriptedAds::make();
    ready();
    wait(60.0);
    // The record holds 2, so this first moment of the new launch makes 3 and sends the request.
    ads->good_moment();
    EXPECT_EQ(scripted->count("request_review_flow"), 1U) << "the next launch asks at its first good moment";
}

TEST_F(AdsNodeTest, AWebBuildKeepsOnlyItsRecord)
{
    earlier_launch(5000.0, 5);
    place(AdsPlatform::WEB);
    frames(2);
    // Set to REQUIRED so that the false below comes from the web build, not from a backend with
    // nothing to offer.
    scripted->privacy = PrivacyOptionsStatus::REQUIRED;
    EXPECT_FALSE(ads->active());
    for (int i = 0; i < 5; ++i)
    {
        wait(200.0);
        EXPECT_FALSE(ads->at_break());
    }
    EXPECT_EQ(ads->pacer().breaks_since_ad(), 0) << "no break is counted";
    EXPECT_FALSE(ads->reward_ready());
    Node owner("Shop");
    EXPECT_FALSE(ads->show_reward(owner, [] {}));
    ads->good_moment();
    // The count from the earlier launch is kept, and the new moment is not added to it.
    EXPECT_EQ(ads->review().good(), 5);
    EXPECT_FALSE(ads->privacy_options_required());
    ads->show_privacy_options();
    tree.notify(Notification::APP_BACKGROUND);
    EXPECT_EQ(ads->pacer().play_s(), 5000.0) << "the play clock never runs";
    EXPECT_TRUE(scripted->calls().empty());
    EXPECT_EQ(on_disk().first_seen, "2026-01-02T03:04:05");
}

TEST_F(AdsNodeTest, ThePhoneOffersThePrivacyOptionsTheConsentServiceRequires)
{
    ready();
    EXPECT_FALSE(ads->privacy_options_required());
    scripted->privacy = PrivacyOptionsStatus::REQUIRED;
    // No frame has run since the status changed, so the node asks the backend at each call and
    // keeps no copy.
    EXPECT_TRUE(ads->privacy_options_required());
    ads->show_privacy_options();
    EXPECT_EQ(scripted->count("show_privacy_options_form"), 1U);
    EXPECT_TRUE(scripted->answer_privacy_form());
    frames(1);
}

} // namespace
} // namespace razebrook

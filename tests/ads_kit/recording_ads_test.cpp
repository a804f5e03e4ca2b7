// The stand-in that the game's tests put in the "Ads" node's place, and how the game finds either.
#include "ads_kit/recording_ads.h"
#include "engine/tree/scene_tree.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace razebrook
{
namespace
{

TEST(AdsPort, FindsTheReadyNodeNamedAdsUnderTheRoot)
{
    SceneTree tree;
    EXPECT_EQ(AdsPort::find(tree), nullptr);
    auto* recording = tree.root()->add_child(std::make_unique<RecordingAds>());
    EXPECT_EQ(AdsPort::find(tree), recording);
    // This one sits a level too deep, under Main, so find must pass it over once the direct child
    // is gone.
    auto stray = std::make_unique<Node>("Main");
    stray->add_child(std::make_unique<RecordingAds>());
    recording->queue_free();
    tree.root()->add_child(std::move(stray));
    // queue_free only marks the node; the iterate carries the removal out, so the lookup has to
    // come after it.
    tree.iterate(0.0);
    EXPECT_EQ(AdsPort::find(tree), nullptr) << "only directly under the root";
}

TEST(RecordingAds, RecordsCallsAndEmitsOnlyOnDemand)
{
    SceneTree tree;
    auto* ads = tree.root()->add_child(std::make_unique<RecordingAds>());
    int opened = 0;
    int closed = 0;
    std::vector<bool> ready;
    ads->keep(ads->ad_opened.connect([&] { ++opened; }));
    ads->keep(ads->ad_closed.connect([&] { ++closed; }));
    ads->keep(ads->reward_ready_changed.connect([&](bool r) { ready.push_back(r); }));
    ads->set_rules({{"rewarded", false}});
    // Sets the answer that at_break gives. Even with true nothing opens by itself, so the opened
    // count stays 0 until the test emits the signal.
    ads->break_shows = true;
    EXPECT_TRUE(ads->at_break());
    EXPECT_EQ(opened, 0);
    ads->emit_ad_opened();
    ads->emit_ad_closed();
    ads->emit_reward_ready_changed(true);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(ready, std::vector<bool>{true});
    ads->good_moment();
    // Calls are listed by name in the order made. The emit helpers, which the test drives, leave
    // no entry.
    EXPECT_EQ(ads->calls, (std::vector<std::string>{"set_rules", "at_break", "good_moment"}));
    EXPECT_EQ(ads->rules.front(), (nlohmann::ordered_json{{"rewarded", false}}));

    Node* owner = tree.root()->add_child(std::make_unique<Node>("Shop"));
    int earned = 0;
    // Refused while reward_is_ready is false, and the callback is dropped: earned is 1, not 2,
    // after the next reward finishes.
    EXPECT_FALSE(ads->show_reward(*owner, [&] { ++earned; }));
    ads->reward_is_ready = true;
    ASSERT_TRUE(ads->show_reward(*owner, [&] { ++earned; }));
    EXPECT_TRUE(ads->finish_reward(true));
    EXPECT_EQ(earned, 1);
    ASSERT_TRUE(ads->show_reward(*owner, [&] { ++earned; }));
    owner->queue_free();
    tree.iterate(0.0);
    // Finishing still returns true for the open reward although its owner was freed, but the
    // callback is skipped. With no reward open, the last call returns false.
    EXPECT_TRUE(ads->finish_reward(true));
    EXPECT_EQ(earned, 1) << "not called once its owner is gone";
    EXPECT_FALSE(ads->finish_reward(true));
}

} // namespace
} // namespace razebrook

// What the game may ask of the "Ads" node: the seven operations and three signals it uses, so that a test
// can stand `RecordingAds` in the node's place. The game finds it with `find` and runs unchanged without it.
#pragma once

#include "sim/mechanics/signal.h"

#include <functional>
#include <nlohmann/json.hpp>
#include <string_view>

namespace razebrook
{

class Node;
class SceneTree;

class AdsPort
{
  public:
    static constexpr std::string_view NAME = "Ads";

    virtual ~AdsPort() = default;

    // The node named "Ads" directly under the tree's root, once it is ready; nullptr otherwise.
    [[nodiscard]] static AdsPort* find(const SceneTree& tree);

    // A game's overrides of the pacing rules (the keys of `AdsPacerRules`).
    virtual void set_rules(const nlohmann::ordered_json& overrides) = 0;
    // A break between runs: shows an interstitial when the rules allow and one is loaded; says whether it
    // did.
    virtual bool at_break() = 0;
    // A good moment for the player: may ask for the store's review card.
    virtual void good_moment() = 0;
    // Whether the More page must offer the privacy options.
    [[nodiscard]] virtual bool privacy_options_required() = 0;
    virtual void show_privacy_options() = 0;
    // A rewarded ad is loaded and nothing is on screen.
    [[nodiscard]] virtual bool reward_ready() = 0;
    // Shows the rewarded ad; `on_earned` runs after it closes when its reward was earned and `owner` still
    // exists. False, with nothing shown, when no reward is ready.
    virtual bool show_reward(Node& owner, std::function<void()> on_earned) = 0;

    // A full-screen ad is about to show; the tree is already paused and the master bus muted.
    Signal<> ad_opened;
    // The ad closed or failed to show; the mute and the pause are already back.
    Signal<> ad_closed;
    // A rewarded ad loaded (true) or was taken to be shown (false).
    Signal<bool> reward_ready_changed;
};

} // namespace razebrook

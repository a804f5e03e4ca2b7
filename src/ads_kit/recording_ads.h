// A stand-in for the "Ads" node in the game's tests: a node named "Ads" that records every call made of it,
// answers from fields the test sets, and emits the port's signals only when the test says so.
#pragma once

#include "ads_kit/ads_port.h"
#include "engine/tree/node.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace razebrook
{

class RecordingAds final : public Node, public AdsPort
{
  public:
    RecordingAds();

    void set_rules(const nlohmann::ordered_json& overrides) override;
    bool at_break() override;
    void good_moment() override;
    [[nodiscard]] bool privacy_options_required() override;
    void show_privacy_options() override;
    [[nodiscard]] bool reward_ready() override;
    bool show_reward(Node& owner, std::function<void()> on_earned) override;

    // Every call by its operation's name, in order ("set_rules", "at_break", "good_moment", ...).
    std::vector<std::string> calls;
    // The overrides of each set_rules call.
    std::vector<nlohmann::ordered_json> rules;
    // What the operations answer.
    bool break_shows = false;
    bool privacy_required = false;
    bool reward_is_ready = false;

    [[nodiscard]] std::size_t count(std::string_view call) const;
    // Ends the rewarded ad that show_reward began: calls its `on_earned` when `earned` and its owner still
    // exists. False when no rewarded ad was begun.
    bool finish_reward(bool earned);

    void emit_ad_opened() { ad_opened.emit(); }
    void emit_ad_closed() { ad_closed.emit(); }
    void emit_reward_ready_changed(bool ready) { reward_ready_changed.emit(ready); }

  private:
    NodeHandle<Node> _reward_owner;
    std::function<void()> _on_earned;
    bool _reward_pending = false;
};

} // namespace razebrook

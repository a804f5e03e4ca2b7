// The recording stand-in.
#include "ads_kit/recording_ads.h"

#include <algorithm>

namespace razebrook
{

// Each port call is appended to a shared log before it is answered from a public field, so a
// refused call is logged too. show_reward parks the owner and callback, and finish_reward settles
// them later. One reward is held at a time: a second show_reward overwrites the first.
RecordingAds::RecordingAds() : Node(std::string(NAME)) { set_process_mode(ProcessMode::ALWAYS); }

void RecordingAds::set_rules(const nlohmann::ordered_json& overrides)
{
    calls.emplace_back("set_rules");
    rules.push_back(overrides);
}

bool RecordingAds::at_break()
{
    calls.emplace_back("at_break");
    return break_shows;
}

void RecordingAds::good_moment() { calls.emplace_back("good_moment"); }

bool RecordingAds::privacy_options_required()
{
    calls.emplace_back("privacy_options_required");
    return privacy_required;
}

void RecordingAds::show_privacy_options() { calls.emplace_back("show_privacy_options"); }

bool RecordingAds::reward_ready()
{
    calls.emplace_back("reward_ready");
    return reward_is_ready;
}

bool RecordingAds::show_reward(Node& owner, std::function<void()> on_earned)
{
    calls.emplace_back("show_reward");
    if (!reward_is_ready)
    {
        return false;
    }
    _reward_owner = NodeHandle<Node>(&owner);
    _on_earned = std::move(on_earned);
    _reward_pending = true;
    return true;
}

std::size_t RecordingAds::count(std::string_view call) const
{
    return static_cast<std::size_t>(std::count(calls.begin(), calls.end(), call));
}

bool RecordingAds::finish_reward(bool earned)
{
    if (!_reward_pending)
    {
        return false;
    }
    // Lowered before the callback runs, so a finish_reward made from inside it finds nothing
    // pending and returns false.
    _reward_pending = false;
    std::function<void()> call = std::move(_on_earned);
    _on_earned = nullptr;
    // If the owner is gone the callback is dropped, yet the call still returns true.
    if (earned && call && _reward_owner.alive())
    {
        call();
    }
    _reward_owner.reset();
    return true;
}

} // namespace razebrook

// Which ad units this build uses: the ad network's demonstration units, or the game's live ones in a release
// build that names them in its configuration file.
#pragma once

#include <string>
#include <string_view>

namespace razebrook
{

class AdsKitIds
{
  public:
    struct Units
    {
        std::string interstitial;
        std::string rewarded;

        bool operator==(const Units&) const = default;
    };
    struct UnitChoice
    {
        std::string interstitial;
        std::string rewarded;
        bool live = false; // at least one of the game's live units is in use

        bool operator==(const UnitChoice&) const = default;
    };

    // The units the ad network publishes for testing: they show real-looking ads that never pay.
    static constexpr std::string_view DEMO_INTERSTITIAL = "ca-app-pub-3940256099942544/1033173712";
    static constexpr std::string_view DEMO_REWARDED = "ca-app-pub-3940256099942544/5224354917";
    // The game's configuration: constants INTERSTITIAL and REWARDED.
    static constexpr std::string_view GAME_IDS = "project://src/ads_ids.cfg";

    // The demonstration units; in a release build each non-empty live unit takes its kind's place.
    [[nodiscard]] static UnitChoice resolve(bool is_release, const Units& live);
    // The game's live units, each empty when the file or its constant is missing or is no text.
    [[nodiscard]] static Units game_ids();
    // `resolve` for this build's kind with the game's units.
    [[nodiscard]] static UnitChoice for_this_build();
};

} // namespace razebrook

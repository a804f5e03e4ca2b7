// Unit choice by build kind.
#include "ads_kit/ids.h"

#include "engine/platform/constants_file.h"
#include "engine/platform/os.h"

namespace razebrook
{

// Starts from the demonstration units and lets a release build replace each kind on its own. With
// only `interstitial` set, the live interstitial runs beside the demonstration rewarded unit and
// `live` is true.
AdsKitIds::UnitChoice AdsKitIds::resolve(bool is_release, const Units& live)
{
    UnitChoice choice{std::string(DEMO_INTERSTITIAL), std::string(DEMO_REWARDED), false};
    if (!is_release)
    {
        return choice;
    }
    if (!live.interstitial.empty())
    {
        choice.interstitial = live.interstitial;
        choice.live = true;
    }
    if (!live.rewarded.empty())
    {
        choice.rewarded = live.rewarded;
        choice.live = true;
    }
    return choice;
}

AdsKitIds::Units AdsKitIds::game_ids()
{
    const ConstantsFile file = ConstantsFile::load(GAME_IDS);
    return Units{file.get_string("INTERSTITIAL", ""), file.get_string("REWARDED", "")};
}

// The game's file is read in a debug build too, though `resolve` then ignores it.
AdsKitIds::UnitChoice AdsKitIds::for_this_build() { return resolve(!Os::is_debug_build(), game_ids()); }

} // namespace razebrook

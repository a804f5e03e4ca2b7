// The pacing rules and their limits. No engine here: the record's file half is in pacer_record.cpp.
#include "ads_kit/pacer.h"

#include "ads_kit/json_fields.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace razebrook
{

namespace
{
using Json = nlohmann::ordered_json;

// Decides when a full-screen ad may show, from times passed in and play added by the caller.
// `start_session` begins a launch; `on_break` counts breaks and asks `may_show`; `on_shown` and
// `on_closed` then bracket an interstitial, and closing starts the lockout. Gaps and the first
// delay run on `now_s`, while grace and lockout run on play time and stand still unless `add_play`
// is called. Overrides pass through limits such as this one, which lifts a low number to the floor
// and gives the floor for anything else.
double at_least(const Json& value, double floor)
{
    const std::optional<double> number = finite_number(value);
    return number ? std::max(*number, floor) : floor;
}

void count_one(std::int64_t& count)
{
    if (count < std::numeric_limits<std::int64_t>::max())
    {
        ++count;
    }
}
} // namespace

AdsKitPacer::AdsKitPacer(const nlohmann::ordered_json& overrides) { set_rules(overrides); }

bool AdsKitPacer::set_rules(const nlohmann::ordered_json& overrides)
{
    if (!overrides.is_object())
    {
        return false;
    }
    const Rules& d = DEFAULT_RULES;
    // Keys left out keep what an earlier call set; they do not return to the default.
    for (auto it = overrides.begin(); it != overrides.end(); ++it)
    {
        const std::string& key = it.key();
        const Json& value = it.value();
        if (key == "first_delay_s")
        {
            _rules.first_delay_s = at_least(value, d.first_delay_s);
        }
        else if (key == "grace_play_s")
        {
            _rules.grace_play_s = at_least(value, d.grace_play_s);
        }
        else if (key == "min_gap_s")
        {
            _rules.min_gap_s = at_least(value, d.min_gap_s);
        }
        else if (key == "lockout_play_s")
        {
            _rules.lockout_play_s = at_least(value, d.lockout_play_s);
        }
        else if (key == "same_break_s")
        {
            _rules.same_break_s = at_least(value, d.same_break_s);
        }
        else if (key == "min_breaks")
        {
            const std::optional<std::int64_t> whole = saturated_whole(value);
            // Cut to a whole number before the floor applies: 4.9 gives 4, while 2.9 becomes 2 and
            // is raised to 3.
            _rules.min_breaks = whole ? std::max(*whole, d.min_breaks) : d.min_breaks;
        }
        else if (key == "max_per_session")
        {
            const std::optional<std::int64_t> whole = saturated_whole(value);
            // A cap works the other way, so the smaller number wins: 10 gives 5 and 2 stays 2.
            // Zero or less allows no interstitial at all.
            _rules.max_per_session = whole ? std::min(*whole, d.max_per_session) : d.max_per_session;
        }
        else if (key == "skip_first_session")
        {
            // Only a real true switches it on: a game may ask for fewer ads, never for more.
            _rules.skip_first_session =
                value.is_boolean() ? value.get<bool>() || d.skip_first_session : d.skip_first_session;
        }
        else if (key == "rewarded")
        {
            _rules.rewarded = value.is_boolean() ? value.get<bool>() : d.rewarded;
        }
        else
        {
            _rules.extra[key] = value;
        }
    }
    return true;
}

// Leaves the rules alone, so overrides set before the launch still hold.
void AdsKitPacer::start_session(double now_s, bool first_session, double total_play_s)
{
    _session_start_s = now_s;
    _first_session = first_session;
    _play_s = std::isfinite(total_play_s) && total_play_s > 0.0 ? total_play_s : 0.0;
    _last_ad_s.reset();
    _last_break_s.reset();
    _breaks_since_ad = 0;
    _shown_this_session = 0;
    _ad_open = false;
    _closed_at_play_s.reset();
}

void AdsKitPacer::add_play(double seconds)
{
    // Infinity would be written as null and lose the whole total.
    if (!std::isfinite(seconds) || seconds <= 0.0 || !std::isfinite(_play_s + seconds))
    {
        return;
    }
    _play_s += seconds;
}

bool AdsKitPacer::on_break(double now_s)
{
    // A call in the lockout does not move `_last_break_s` either, so it cannot swallow the first
    // break after the lockout.
    if (in_lockout())
    {
        return false;
    }
    if (!_last_break_s || now_s - *_last_break_s >= _rules.same_break_s)
    {
        count_one(_breaks_since_ad);
    }
    // Moves on even when the call was not counted, so calls at 0, 4 and 8 s are one break under
    // the default 5 s: each is measured from the call before it.
    _last_break_s = now_s;
    return may_show(now_s);
}

bool AdsKitPacer::may_show(double now_s) const
{
    if (in_lockout())
    {
        return false;
    }
    if (_first_session && _rules.skip_first_session)
    {
        return false;
    }
    if (_play_s < _rules.grace_play_s)
    {
        return false;
    }
    if (now_s - _session_start_s < _rules.first_delay_s)
    {
        return false;
    }
    if (_shown_this_session >= _rules.max_per_session)
    {
        return false;
    }
    // `on_break` counts before it asks, so with a minimum of 3 the third break can already show an
    // ad.
    if (_breaks_since_ad < _rules.min_breaks)
    {
        return false;
    }
    return !_last_ad_s || now_s - *_last_ad_s >= _rules.min_gap_s;
}

bool AdsKitPacer::in_lockout() const
{
    // Measured in play, not clock time: an ad closed at 1300 s of play locks breaks out until 1330
    // s by default, however long the game sits idle.
    return _ad_open || (_closed_at_play_s && _play_s - *_closed_at_play_s < _rules.lockout_play_s);
}

void AdsKitPacer::on_shown(double now_s)
{
    // The gap runs from the moment the ad shows; `on_closed` does not restart it.
    _last_ad_s = now_s;
    _breaks_since_ad = 0;
    count_one(_shown_this_session);
    _ad_open = true;
}

void AdsKitPacer::on_closed()
{
    _ad_open = false;
    _closed_at_play_s = _play_s;
}

// Touches neither `_ad_open` nor the lockout, so `on_closed` is still needed to begin the lockout.
void AdsKitPacer::on_rewarded(double now_s)
{
    _last_ad_s = now_s;
    _breaks_since_ad = 0;
}

} // namespace razebrook

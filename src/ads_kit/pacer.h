// When a break between runs may show a full-screen ad: a floor of restraint that a game may raise but never
// lower, counted in launches, breaks and seconds of play. A plain class: every time is an argument
// (`now_s` on the monotonic clock, play in seconds), and the rules build without the engine.
#pragma once

#include "ads_kit/ads_record.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>

namespace razebrook
{

// The pacing rules: the defaults, or a game's overrides held to them (`set_rules` of `AdsKitPacer`).
struct AdsPacerRules
{
    double first_delay_s = 120.0; // no interstitial this soon after the launch's start
    double grace_play_s = 1200.0; // nor before this much play in all
    double min_gap_s = 180.0;     // least seconds since the last ad
    std::int64_t min_breaks = 3;  // least breaks since the last ad
    std::int64_t max_per_session = 5;
    bool skip_first_session = false;
    double lockout_play_s = 30.0; // seconds of play after an ad closes in which a break call is none
    double same_break_s = 5.0;    // break calls closer than this are one break
    bool rewarded = true;         // the game offers rewarded ads
    nlohmann::ordered_json extra = nlohmann::ordered_json::object(); // keys of no rule, kept as given

    bool operator==(const AdsPacerRules&) const = default;
};

class AdsKitPacer
{
  public:
    using Rules = AdsPacerRules;

    static inline const Rules DEFAULT_RULES{};
    // The rules a game can only raise. "same_break_s" is one of them: at 0 every call would be a break.
    static constexpr std::array<std::string_view, 6> FLOORS = {
        "first_delay_s", "grace_play_s", "min_gap_s", "min_breaks", "lockout_play_s", "same_break_s"};
    static constexpr std::string_view FILE = "user://ads_kit_seen.json";
    // The record is a few hundred bytes; a larger file is not ours to parse.
    static constexpr std::size_t RECORD_MAX_BYTES = std::size_t{1} << 20U;

    AdsKitPacer() = default;
    explicit AdsKitPacer(const nlohmann::ordered_json& overrides);

    // Applies a game's overrides, each limited against the defaults (not against earlier overrides); a key
    // given a value that is not of its kind (a finite number, a bool) takes the default. False, with no
    // change, when `overrides` is not an object.
    bool set_rules(const nlohmann::ordered_json& overrides);
    [[nodiscard]] const Rules& rules() const { return _rules; }

    // Begins a launch at `now_s` with no ad, break, count or lockout; play starts from `total_play_s`
    // (a negative or non-finite amount counts as 0).
    void start_session(double now_s, bool first_session, double total_play_s = 0.0);
    // Adds a positive, finite amount of play; anything else is ignored.
    void add_play(double seconds);
    [[nodiscard]] double play_s() const { return _play_s; }

    // A break between runs: counts it unless an ad locks breaks out, and answers whether an ad may show.
    bool on_break(double now_s);
    [[nodiscard]] bool may_show(double now_s) const;
    // An ad is open, or one closed less than "lockout_play_s" of play ago.
    [[nodiscard]] bool in_lockout() const;
    [[nodiscard]] bool wants_rewarded() const { return _rules.rewarded; }

    // An interstitial is about to show.
    void on_shown(double now_s);
    // An ad of either kind closed: the lockout begins.
    void on_closed();
    // A rewarded ad closed, earned or not: resets the gap and the breaks without counting toward the cap.
    void on_rewarded(double now_s);

    [[nodiscard]] std::int64_t breaks_since_ad() const { return _breaks_since_ad; }
    [[nodiscard]] std::int64_t shown_this_session() const { return _shown_this_session; }
    [[nodiscard]] bool ad_open() const { return _ad_open; }

    // The record at `path`: the empty record when it is missing, unreadable, too large or no JSON object.
    [[nodiscard]] static AdsRecord read_record(std::string_view path = FILE);
    // Overwrites the file whole with the record; false, with the old file intact, when it cannot be written.
    static bool write_record(const AdsRecord& record, std::string_view path = FILE);

  private:
    Rules _rules;
    double _play_s = 0.0;
    double _session_start_s = 0.0;
    std::optional<double> _last_ad_s;
    std::optional<double> _last_break_s;
    std::int64_t _breaks_since_ad = 0;
    std::int64_t _shown_this_session = 0;
    bool _first_session = false;
    bool _ad_open = false;
    std::optional<double> _closed_at_play_s;
};

} // namespace razebrook

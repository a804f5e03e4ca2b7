// When a good moment may ask the store for its in-app review card: never in the first launch, after enough
// play and good moments, at most one try a launch and one request a spell. A plain class: every time is an
// argument (`now_unix` in wall-clock Unix seconds, play in seconds).
#pragma once

#include "ads_kit/ads_record.h"

#include <cstdint>
#include <optional>

namespace razebrook
{

// The review rules; a game's own replace them unchanged.
struct AdsReviewRules
{
    double min_play_s = 900.0;  // no request before this much play in all
    std::int64_t min_good = 3;  // good moments since the last request or failed try
    double spell_days = 120.0;  // least days between two requests
    double same_moment_s = 5.0; // good moments closer than this are one

    bool operator==(const AdsReviewRules&) const = default;
};

class AdsKitReview
{
  public:
    using Rules = AdsReviewRules;

    static inline const Rules DEFAULT_RULES{};
    static constexpr double DAY_S = 86400.0;

    // The rules as given, with no limit.
    explicit AdsKitReview(Rules rules = DEFAULT_RULES) : _rules(rules) {}

    // Begins a launch from the record's count and last request.
    void start_session(const AdsRecord& record, bool first_session);
    // Writes the count and the last request into the record.
    void save_to(AdsRecord& record) const;

    // Counts a good moment and answers whether to ask for the review card now.
    bool on_good_moment(double now_unix, double play_s, bool ad_near);
    [[nodiscard]] bool may_ask(double now_unix, double play_s, bool ad_near) const;
    // The review card was launched.
    void on_asked(double now_unix);
    // A request failed: no further try this launch.
    void on_failed();

    [[nodiscard]] const Rules& rules() const { return _rules; }
    [[nodiscard]] std::int64_t good() const { return _good; }
    [[nodiscard]] double asked_unix() const { return _asked_unix; }
    [[nodiscard]] bool tried_this_session() const { return _tried_this_session; }

  private:
    Rules _rules;
    std::int64_t _good = 0;
    double _asked_unix = -1.0;
    bool _first_session = false;
    bool _tried_this_session = false;
    std::optional<double> _last_good_unix;
};

} // namespace razebrook

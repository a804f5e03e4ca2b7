// The review rules.
#include "ads_kit/review.h"

#include <limits>

namespace razebrook
{

// Counts good moments and decides when a review request is due. start_session loads the count and
// last request from the record, on_good_moment updates and tests them, and on_asked or on_failed
// spends the count; save_to copies both values back.
void AdsKitReview::start_session(const AdsRecord& record, bool first_session)
{
    _good = record.review_good;
    _asked_unix = record.review_asked_unix;
    _first_session = first_session;
    _tried_this_session = false;
    _last_good_unix.reset();
}

void AdsKitReview::save_to(AdsRecord& record) const
{
    record.review_good = _good;
    record.review_asked_unix = _asked_unix;
}

bool AdsKitReview::on_good_moment(double now_unix, double play_s, bool ad_near)
{
    // With the default 5 s, moments at 100, 104 and 108 count once, because uncounted moments also
    // move the last time.
    if ((!_last_good_unix || now_unix - *_last_good_unix >= _rules.same_moment_s) &&
        _good < std::numeric_limits<std::int64_t>::max())
    {
        ++_good;
    }
    _last_good_unix = now_unix;
    return may_ask(now_unix, play_s, ad_near);
}

bool AdsKitReview::may_ask(double now_unix, double play_s, bool ad_near) const
{
    if (_first_session || _tried_this_session || ad_near)
    {
        return false;
    }
    if (play_s < _rules.min_play_s || _good < _rules.min_good)
    {
        return false;
    }
    // A negative time means no request yet.
    return _asked_unix < 0.0 || now_unix - _asked_unix >= _rules.spell_days * DAY_S;
}

void AdsKitReview::on_asked(double now_unix)
{
    _asked_unix = now_unix;
    _good = 0;
    _tried_this_session = true;
}

void AdsKitReview::on_failed()
{
    _good = 0;
    _tried_this_session = true;
}

} // namespace razebrook

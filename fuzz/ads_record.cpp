// libFuzzer target for the ads kit's record and rules: any bytes read as a sound record whose text reads back
// as the same record and settles after one write, and any object handed to the pacer as overrides leaves
// rules that are never more frequent than the defaults.
#include "ads_kit/ads_record.h"

#include "ads_kit/pacer.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace
{

using razebrook::AdsKitPacer;
using razebrook::AdsRecord;

void require(bool holds, const char* what)
{
    if (!holds)
    {
        std::fprintf(stderr, "ads record broke an invariant: %s\n", what);
        std::abort();
    }
}

void require_sound(const AdsRecord& r)
{
    require(std::isfinite(r.play_s) && r.play_s >= 0.0, "play is a finite amount of at least 0");
    require(r.review_good >= 0, "the review count is not negative");
    require(std::isfinite(r.review_asked_unix) && (r.review_asked_unix >= 0.0 || r.review_asked_unix == -1.0),
            "the last request is a time or -1");
    require(r.extra.is_object(), "unknown keys are kept as an object");
    for (const char* known : {"first_seen", "play_s", "review_good", "review_asked_unix"})
    {
        require(!r.extra.contains(known), "no known key is kept twice");
    }
}

void require_restrained(const AdsKitPacer::Rules& r)
{
    const AdsKitPacer::Rules& d = AdsKitPacer::DEFAULT_RULES;
    require(r.first_delay_s >= d.first_delay_s && r.grace_play_s >= d.grace_play_s &&
                r.min_gap_s >= d.min_gap_s && r.lockout_play_s >= d.lockout_play_s &&
                r.same_break_s >= d.same_break_s,
            "no floor goes below its default");
    require(!std::isnan(r.first_delay_s) && !std::isnan(r.grace_play_s) && !std::isnan(r.min_gap_s) &&
                !std::isnan(r.lockout_play_s) && !std::isnan(r.same_break_s),
            "no rule is NaN");
    require(r.min_breaks >= d.min_breaks && r.max_per_session <= d.max_per_session,
            "the break count is not lowered nor the cap raised");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const AdsRecord record = razebrook::parse_ads_record(text);
    require_sound(record);
    const std::string written = razebrook::ads_record_text(record);
    require(!written.empty(), "a record always has text");
    const AdsRecord back = razebrook::parse_ads_record(written);
    require(back == record, "what was written reads as the same record");
    require(razebrook::ads_record_text(back) == written, "writing settles after one round");
    require(razebrook::snap_to_tenth(record.play_s) >= 0.0, "snapping keeps play at least 0");
    require(std::isfinite(razebrook::snap_to_tenth(record.play_s)), "snapping keeps play finite");

    if (const auto overrides = razebrook::parse_json_object(text, AdsRecord::DEPTH_MAX))
    {
        AdsKitPacer pacer;
        require(pacer.set_rules(*overrides), "an object is taken as overrides");
        require_restrained(pacer.rules());
        // Twice: the limits are taken against the defaults, so a second call lands on the same rules.
        const AdsKitPacer::Rules once = pacer.rules();
        require(pacer.set_rules(*overrides), "an object is taken again");
        require(pacer.rules() == once, "the same overrides give the same rules");
        pacer.start_session(0.0, false, record.play_s);
        for (int i = 0; i < 8; ++i)
        {
            pacer.on_break(10.0 * i);
        }
        require(std::isfinite(pacer.play_s()), "play stays finite");
    }
    return 0;
}

// The kit's record file, "ads_kit_seen.json": the play total, the review count and the last review request,
// read from text one field at a time and written back with every key the kit does not know. Pure: nlohmann
// and the standard library only, so a fuzz target builds it without the engine.
#pragma once

#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace razebrook
{

struct AdsRecord
{
    // Arrays and objects nested deeper than this make the whole text read as the empty record, so that
    // nothing read can run the writer out of stack.
    static constexpr int DEPTH_MAX = 64;

    std::optional<std::string> first_seen; // UTC "YYYY-MM-DDTHH:MM:SS" of the first start; none before it
    double play_s = 0.0;                   // seconds of play on this device, finite and not negative
    std::int64_t review_good = 0;          // good moments counted toward the next review request
    double review_asked_unix = -1.0;       // Unix seconds of the last review request; -1 for never
    nlohmann::ordered_json extra = nlohmann::ordered_json::object(); // every other key, in file order

    bool operator==(const AdsRecord&) const = default;
};

// The text as a JSON object; none when it does not parse, is no object, nests deeper than `depth_max` or
// does not fit in memory.
[[nodiscard]] std::optional<nlohmann::ordered_json> parse_json_object(std::string_view text, int depth_max);
// Any text as a record: text that is not a JSON object (or nests too deep) reads as the empty record; each
// known key that is missing, of the wrong type or out of its range falls back alone.
[[nodiscard]] AdsRecord parse_ads_record(std::string_view text);
// Compact JSON: the known keys first, then the others as they were read; empty only when memory ran out.
[[nodiscard]] std::string ads_record_text(const AdsRecord& record);
// Seconds snapped to the nearest 0.1; amounts too large to hold tenths are left as they are.
[[nodiscard]] double snap_to_tenth(double seconds);

} // namespace razebrook

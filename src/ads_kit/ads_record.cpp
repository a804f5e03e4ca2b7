// Reading and writing the record's text.
#include "ads_kit/ads_record.h"

#include "ads_kit/json_fields.h"

#include <cmath>
#include <new>

namespace razebrook
{

namespace
{
using Json = nlohmann::ordered_json;

// Turns the record's text into an AdsRecord and back, keeping nothing between calls. Reading runs
// a depth-limited parse, then takes the fields one at a time, so a bad value costs only its own
// field. Keys outside these four travel in `extra` and are written after the known ones.
constexpr const char* FIRST_SEEN = "first_seen";
constexpr const char* PLAY_S = "play_s";
constexpr const char* REVIEW_GOOD = "review_good";
constexpr const char* REVIEW_ASKED_UNIX = "review_asked_unix";

bool is_known(std::string_view key)
{
    return key == FIRST_SEEN || key == PLAY_S || key == REVIEW_GOOD || key == REVIEW_ASKED_UNIX;
}

// A whole number of at least 0 (2.0 counts as whole); none for fractions, negatives and other types.
std::optional<std::int64_t> count_of(const Json& value)
{
    const std::optional<double> number = finite_number(value);
    if (!number || *number < 0.0 || std::trunc(*number) != *number)
    {
        return std::nullopt;
    }
    // Converts from the JSON value rather than from the double, so an integer above 2^53 such as
    // 9007199254740993 keeps its last digit.
    return saturated_whole(value);
}

std::optional<double> not_negative(const Json& value)
{
    const std::optional<double> number = finite_number(value);
    if (!number || *number < 0.0)
    {
        return std::nullopt;
    }
    return number;
}
} // namespace

std::optional<nlohmann::ordered_json> parse_json_object(std::string_view text, int depth_max)
{
    bool too_deep = false;
    const Json::parser_callback_t limit = [&too_deep, depth_max](int depth, Json::parse_event_t event, Json&)
    {
        const bool opens =
            event == Json::parse_event_t::object_start || event == Json::parse_event_t::array_start;
        // The outermost container opens at depth 0, so with a `depth_max` of 64 the 65th nested
        // one is refused.
        if (opens && depth >= depth_max)
        {
            too_deep = true;
            return false; // skipped without being built
        }
        return true;
    };
    Json value;
    try
    {
        // The last argument turns exceptions off for syntax errors: bad text comes back as a
        // discarded value, tested below.
        value = Json::parse(text.begin(), text.end(), limit, false);
    }
    catch (const std::bad_alloc&)
    {
        return std::nullopt;
    }
    // A skipped container merely drops out of its parent and the rest still parses, so without the
    // flag a trimmed object would pass for the whole text.
    if (too_deep || value.is_discarded() || !value.is_object())
    {
        return std::nullopt;
    }
    return value;
}

AdsRecord parse_ads_record(std::string_view text)
{
    AdsRecord record;
    const std::optional<Json> read = parse_json_object(text, AdsRecord::DEPTH_MAX);
    if (!read)
    {
        return record;
    }
    const Json& value = *read;
    for (auto it = value.begin(); it != value.end(); ++it)
    {
        const std::string& key = it.key();
        const Json& field = it.value();
        if (key == FIRST_SEEN)
        {
            if (field.is_string())
            {
                record.first_seen = field.get<std::string>();
            }
        }
        else if (key == PLAY_S)
        {
            record.play_s = not_negative(field).value_or(0.0);
        }
        else if (key == REVIEW_GOOD)
        {
            record.review_good = count_of(field).value_or(0);
        }
        else if (key == REVIEW_ASKED_UNIX)
        {
            record.review_asked_unix = not_negative(field).value_or(-1.0);
        }
        else
        {
            // A known key with a bad value does not land here, so that value is not written back.
            record.extra[key] = field;
        }
    }
    return record;
}

std::string ads_record_text(const AdsRecord& record)
{
    Json out = Json::object();
    if (record.first_seen)
    {
        out[FIRST_SEEN] = *record.first_seen;
    }
    out[PLAY_S] = record.play_s;
    out[REVIEW_GOOD] = record.review_good;
    out[REVIEW_ASKED_UNIX] = record.review_asked_unix;
    if (record.extra.is_object())
    {
        for (auto it = record.extra.begin(); it != record.extra.end(); ++it)
        {
            // A known key that got into `extra` would otherwise overwrite the field set above.
            if (!is_known(it.key()))
            {
                out[it.key()] = it.value();
            }
        }
    }
    try
    {
        // Bytes that are not valid UTF-8 are replaced; the strict handler would throw and leave
        // the text empty.
        return out.dump(-1, ' ', false, Json::error_handler_t::replace);
    }
    catch (const std::exception&)
    {
        return {}; // an empty text is never written, so the file keeps what it had
    }
}

double snap_to_tenth(double seconds)
{
    // Beyond 1e15 a double has no tenths left, and multiplying by 10 could overflow to infinity.
    if (!(std::fabs(seconds) < 1e15))
    {
        // The negated comparison also catches NaN, which is returned unchanged.
        return seconds;
    }
    // 12.34 becomes 123.4, rounds to 123 and gives 12.3.
    return std::round(seconds * 10.0) / 10.0;
}

} // namespace razebrook

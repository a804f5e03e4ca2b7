// Reading and writing the store's index, summaries and boot counter without throwing.
#include "save_slots/slot_files.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <new>

namespace razebrook
{

namespace
{
using Json = nlohmann::ordered_json;

// These are the keys the typed records own; whatever is not listed ends up in `unknown`. A key the
// reader handles but this list lacks would be carried twice: a `last` of 7 reads as 0 and is not
// written, yet the 7 would return to the file through `unknown`.
constexpr const char* INDEX_KEYS[] = {"migrated", "last", "erase", "next", "next_new", "next_play"};
constexpr const char* SUMMARY_KEYS[] = {"title", "play_s", "created", "last_played"};

// A pass through the parser's tokenizer that builds nothing and stops at the first array or object nested
// deeper than the limit, so a hostile text is never built into a value.
class DepthCheck final : public nlohmann::json_sax<Json>
{
  public:
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    // The outermost object counts as level 1, so level 512 still passes and level 513 returns
    // false, which makes the parser stop there.
    bool start_object(std::size_t) override { return ++_depth <= SlotFiles::JSON_DEPTH_MAX; }
    bool key(string_t&) override { return true; }
    bool end_object() override { return --_depth >= 0; }
    bool start_array(std::size_t) override { return ++_depth <= SlotFiles::JSON_DEPTH_MAX; }
    bool end_array() override { return --_depth >= 0; }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override
    {
        // Returning false turns a syntax error into a false result of sax_parse instead of an
        // exception.
        return false;
    }

  private:
    int _depth = 0;
};

template <std::size_t N> bool is_one_of(const std::string& key, const char* const (&keys)[N])
{
    return std::find(std::begin(keys), std::end(keys), key) != std::end(keys);
}

// What the writer would make of a value: non-finite numbers become null (as they are written), and nesting
// past the limit is cut, so a value carried along reads back as itself.
Json cleaned(const Json& value, int depth)
{
    if (value.is_number_float() && !std::isfinite(value.get<double>()))
    {
        return nullptr;
    }
    if (!value.is_structured())
    {
        // JSON has no text form for these two: nlohmann writes a binary value as an object of
        // bytes and a discarded one as a bare marker that does not parse. Null keeps the output
        // readable.
        return value.is_binary() || value.is_discarded() ? Json(nullptr) : value;
    }
    // `depth` is the number of containers around the value. A container at depth 511 is itself
    // level 512 and stays; at 512 it would be level 513, which DepthCheck refuses on the next
    // read.
    if (depth >= SlotFiles::JSON_DEPTH_MAX)
    {
        return nullptr;
    }
    Json out = value.is_object() ? Json::object() : Json::array();
    for (auto it = value.begin(); it != value.end(); ++it)
    {
        if (value.is_object())
        {
            out[it.key()] = cleaned(it.value(), depth + 1);
        }
        else
        {
            out.push_back(cleaned(it.value(), depth + 1));
        }
    }
    return out;
}

template <std::size_t N> Json unknown_of(const Json& value, const char* const (&known)[N])
{
    // The value must be an object, since key() throws on an array's iterator; both readers check
    // that before they call.
    Json out = Json::object();
    for (auto it = value.begin(); it != value.end(); ++it)
    {
        if (!is_one_of(it.key(), known))
        {
            // The depth starts at 1 because the top object already surrounds this member.
            out[it.key()] = cleaned(it.value(), 1);
        }
    }
    return out;
}

bool flag(const Json& object, const char* key)
{
    const auto it = object.find(key);
    // The type test has to come before get<bool>, which throws on another type. A missing key, 1
    // and "true" all read as false.
    return it != object.end() && it->is_boolean() && it->get<bool>();
}

void append_unknown(Json& out, const Json& unknown)
{
    // `unknown` is a public field and could hold any kind of value; one that is not an object has
    // no keys to add.
    if (!unknown.is_object())
    {
        return;
    }
    for (auto it = unknown.begin(); it != unknown.end(); ++it)
    {
        // A key already written wins, so a "title" inside `unknown` cannot replace the summary's
        // own title.
        if (!out.contains(it.key()))
        {
            out[it.key()] = it.value();
        }
    }
}
} // namespace

std::optional<Json> SlotFiles::parse_object(std::string_view text)
{
    try
    {
        DepthCheck check;
        // The depth is checked in a pass of its own, because the parse below builds the whole tree
        // before anything could measure it.
        if (!Json::sax_parse(text.begin(), text.end(), &check))
        {
            return std::nullopt;
        }
        // With exceptions switched off, a failed parse returns a discarded value, which the next
        // test catches along with valid JSON of another kind, such as [1] or 3.
        Json value = Json::parse(text.begin(), text.end(), nullptr, false);
        if (value.is_discarded() || !value.is_object())
        {
            return std::nullopt;
        }
        return value;
    }
    catch (const std::bad_alloc&)
    {
        // Running out of memory gives the same answer as broken text, so read_index and
        // read_summary fall back to a default record.
        return std::nullopt;
    }
}

std::string SlotFiles::dump(const Json& value)
{
    // An indent of -1 keeps the text on one line. The default error handler would throw on bad
    // UTF-8, and a title can hold any bytes.
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::optional<int> SlotFiles::slot_of(const Json& value)
{
    if (value.is_number_integer() || value.is_number_unsigned())
    {
        if (value.is_number_unsigned())
        {
            // The range is tested at full width before narrowing to int; 4294967297 cut to 32 bits
            // first would pass as slot 1.
            const auto n = value.get<std::uint64_t>();
            return n >= SLOT_FIRST && n <= SLOT_LAST ? std::optional<int>(static_cast<int>(n)) : std::nullopt;
        }
        const auto n = value.get<std::int64_t>();
        return n >= SLOT_FIRST && n <= SLOT_LAST ? std::optional<int>(static_cast<int>(n)) : std::nullopt;
    }
    if (value.is_number_float())
    {
        const double d = value.get<double>();
        // Comparing against each slot avoids casting the double, which is undefined for a value
        // like 1e300. 2.0 gives slot 2, while 2.5 and NaN match nothing.
        for (int slot = SLOT_FIRST; slot <= SLOT_LAST; ++slot)
        {
            if (d == static_cast<double>(slot))
            {
                return slot;
            }
        }
    }
    return std::nullopt;
}

std::int64_t SlotFiles::time_of(const Json& value)
{
    if (!value.is_number())
    {
        return 0;
    }
    const double d = value.get<double>();
    // The range test must precede the cast, since a double outside the integer's range has no
    // defined conversion. 1700000000.9 becomes 1700000000, and 0.5 becomes 0.
    if (!std::isfinite(d) || d < 1.0 || d > static_cast<double>(TIME_MAX_S))
    {
        return 0;
    }
    return static_cast<std::int64_t>(d);
}

SlotIndex SlotFiles::index_from_json(const Json& value)
{
    SlotIndex index;
    if (!value.is_object())
    {
        return index;
    }
    index.migrated = flag(value, "migrated");
    if (const auto it = value.find("last"); it != value.end())
    {
        index.last = slot_of(*it).value_or(0);
    }
    if (const auto it = value.find("erase"); it != value.end() && it->is_array())
    {
        for (const Json& item : *it)
        {
            const std::optional<int> slot = slot_of(item);
            // Entries that are not slots and repeats are dropped while the order holds: [2, "x",
            // 2, 9, 1] gives 2, 1.
            if (slot && std::find(index.erase.begin(), index.erase.end(), *slot) == index.erase.end())
            {
                index.erase.push_back(*slot);
            }
        }
    }
    if (const auto it = value.find("next"); it != value.end())
    {
        index.next = slot_of(*it).value_or(0);
    }
    // Without a slot to go to, the flags of a change mean nothing.
    if (index.next > 0)
    {
        index.next_new = flag(value, "next_new");
        index.next_play = flag(value, "next_play");
    }
    index.unknown = unknown_of(value, INDEX_KEYS);
    return index;
}

Json SlotFiles::index_to_json(const SlotIndex& index)
{
    Json out = Json::object();
    out["migrated"] = index.migrated;
    // A `last` of 0 is left out rather than written; the reader turns the missing key back into 0.
    if (index.last >= SLOT_FIRST && index.last <= SLOT_LAST)
    {
        out["last"] = index.last;
    }
    Json erase = Json::array();
    for (const int slot : index.erase)
    {
        // The record can be filled by code as well as from a file, so the reader's rules are
        // applied again: 3, 3, 0, 1 is written as [3,1].
        if (slot >= SLOT_FIRST && slot <= SLOT_LAST &&
            std::find(erase.begin(), erase.end(), slot) == erase.end())
        {
            erase.push_back(slot);
        }
    }
    if (!erase.empty())
    {
        out["erase"] = erase;
    }
    if (index.next >= SLOT_FIRST && index.next <= SLOT_LAST)
    {
        out["next"] = index.next;
        out["next_new"] = index.next_new;
        out["next_play"] = index.next_play;
    }
    // This comes after the record's own keys, so that those stand first and win over a key of the
    // same name.
    append_unknown(out, index.unknown);
    return out;
}

SlotIndex SlotFiles::read_index(std::string_view text)
{
    return index_from_json(parse_object(text).value_or(Json::object()));
}

std::string SlotFiles::index_text(const SlotIndex& index) { return dump(index_to_json(index)); }

SlotSummary SlotFiles::summary_from_json(const Json& value)
{
    SlotSummary summary;
    if (!value.is_object())
    {
        return summary;
    }
    if (const auto it = value.find("title"); it != value.end() && it->is_string())
    {
        summary.title = it->get<std::string>();
    }
    if (const auto it = value.find("play_s"); it != value.end() && it->is_number())
    {
        const double play = it->get<double>();
        // Finiteness is tested first because clamp hands NaN back unchanged. -5 becomes 0 and 1e15
        // becomes 1e12.
        summary.play_s = std::isfinite(play) ? std::clamp(play, 0.0, PLAY_S_MAX) : 0.0;
    }
    if (const auto it = value.find("created"); it != value.end())
    {
        summary.created = time_of(*it);
    }
    if (const auto it = value.find("last_played"); it != value.end())
    {
        summary.last_played = time_of(*it);
    }
    summary.unknown = unknown_of(value, SUMMARY_KEYS);
    return summary;
}

Json SlotFiles::summary_to_json(const SlotSummary& summary)
{
    Json out = Json::object();
    out["title"] = summary.title;
    const double play = std::isfinite(summary.play_s) ? std::clamp(summary.play_s, 0.0, PLAY_S_MAX) : 0.0;
    out["play_s"] = play;
    if (summary.created > 0 && summary.created <= TIME_MAX_S)
    {
        out["created"] = summary.created;
    }
    if (summary.last_played > 0 && summary.last_played <= TIME_MAX_S)
    {
        out["last_played"] = summary.last_played;
    }
    append_unknown(out, summary.unknown);
    return out;
}

SlotSummary SlotFiles::read_summary(std::string_view text)
{
    return summary_from_json(parse_object(text).value_or(Json::object()));
}

std::string SlotFiles::summary_text(const SlotSummary& summary) { return dump(summary_to_json(summary)); }

int SlotFiles::read_boot_count(std::string_view text)
{
    // The cast matters: isspace is undefined for a negative char, which bytes above 127 can be.
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())) != 0)
    {
        text.remove_prefix(1);
    }
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())) != 0)
    {
        text.remove_suffix(1);
    }
    // One plus sign is accepted, so "+7" is 7, while "++7" meets a non-digit below and gives 0.
    if (!text.empty() && text.front() == '+')
    {
        text.remove_prefix(1);
    }
    if (text.empty())
    {
        return 0;
    }
    int count = 0;
    for (const char c : text)
    {
        if (std::isdigit(static_cast<unsigned char>(c)) == 0)
        {
            return 0; // not a number (a minus sign included: the count is never below 0)
        }
        // Capping at each digit keeps the sum within an int: the largest step is 1000000 * 10 + 9.
        // "2500000" reaches 250000, then 2500000, which is held to 1000000.
        count = std::min(count * 10 + (c - '0'), BOOT_COUNT_MAX);
    }
    return count;
}

std::string SlotFiles::boot_count_text(int count)
{
    return std::to_string(std::clamp(count, 0, BOOT_COUNT_MAX));
}

} // namespace razebrook

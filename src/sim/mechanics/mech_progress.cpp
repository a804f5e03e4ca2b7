// The catalogue of things to find, unlock and level, and its validated loading.
#include "sim/mechanics/mech_progress.h"

#include "sim/mechanics/mech.h"
#include "sim/mechanics/mech_idle.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>

namespace razebrook
{
namespace
{

// Keeps shared entries in a list that gives the catalogue order and in an index by id; both point
// to the same objects, so a change made through one is seen through the other. discover and unlock
// move an entry from hidden to found to unlocked, and upgrade raises the level of unlocked ones.
// The experience counter runs apart from the entries, through add_xp. apply writes onto entries
// already present and creates none, so the catalogue must be filled before a load.
double round_to(double value, double step) { return std::round(value / step) * step; }

// A row's id read as text; nothing for kinds that have no text form.
std::optional<std::string> id_text(const MechValue& v)
{
    switch (v.kind())
    {
    case MechValue::Kind::TEXT:
        return v.as_text();
    // Numeric ids are matched by their text, so a saved 7 finds the entry whose id is "7".
    case MechValue::Kind::INT:
        return std::to_string(v.as_int());
    case MechValue::Kind::REAL:
    {
        char buffer[64];
        // to_chars writes the shortest text that reads back as the same number, so 3.0 gives "3".
        // It adds no terminating zero, which is why the string is built from the two ends.
        const auto [end, ec] = std::to_chars(buffer, buffer + sizeof(buffer), v.as_real());
        return ec == std::errc() ? std::optional<std::string>(std::string(buffer, end)) : std::nullopt;
    }
    case MechValue::Kind::BOOL:
        return std::string(v.as_bool() ? "true" : "false");
    case MechValue::Kind::EMPTY:
    case MechValue::Kind::LIST:
    case MechValue::Kind::DICT:
        break;
    }
    return std::nullopt;
}

// A field of a row read as a whole number; the default when absent or of a kind with no number.
std::int64_t whole_or(const MechValue& row, const char* key, std::int64_t fallback)
{
    const MechValue* v = row.find(key);
    if (v == nullptr)
    {
        return fallback;
    }
    // A field that is present but cannot be read as a whole number falls back like an absent one.
    return v->read_whole().value_or(fallback);
}

} // namespace

// [SECTION] Entry

MechProgress::Entry::Entry(std::string id_value, std::int64_t max_level_value, std::string hint_value)
    : id(std::move(id_value)), max_level(std::max<std::int64_t>(max_level_value, 1)),
      hint(std::move(hint_value))
{
}

MechProgress::Entry::Dict MechProgress::Entry::to_dict() const { return Dict{id, state, level}; }

MechValue MechProgress::Dict::to_value() const
{
    MechValue rows = MechValue::list({});
    for (const Entry::Dict& e : entries)
    {
        // These keys must stay the ones apply looks up.
        rows.push(MechValue::dict({{"id", e.id}, {"state", e.state}, {"level", e.level}}));
    }
    return MechValue::dict({{"level", level}, {"xp", xp}, {"entries", std::move(rows)}});
}

// [SECTION] Building the catalogue

MechProgress::EntryPtr MechProgress::add(EntryPtr entry)
{
    if (!entry)
    {
        return nullptr;
    }
    _entries.push_back(entry);
    // The index holds its own copy of the id, so an id changed after this point is still found
    // under the old text. With a repeated id both rows stay in the list and count in the totals,
    // but only the later one is reached by id.
    _index[entry->id] = entry;
    return entry;
}

MechProgress::EntryPtr MechProgress::add_simple(std::string id, std::int64_t max_level, std::string hint)
{
    return add(std::make_shared<Entry>(std::move(id), max_level, std::move(hint)));
}

MechProgress::EntryPtr MechProgress::get_entry(const std::string& id) const
{
    const auto it = _index.find(id);
    return it == _index.end() ? nullptr : it->second;
}

// [SECTION] Queries

std::int64_t MechProgress::state_of(const std::string& id) const
{
    const EntryPtr e = get_entry(id);
    return e ? e->state : STATE_HIDDEN;
}

std::int64_t MechProgress::level_of(const std::string& id) const
{
    const EntryPtr e = get_entry(id);
    return e ? e->level : 0;
}

bool MechProgress::is_found(const std::string& id) const { return state_of(id) >= STATE_FOUND; }

std::vector<MechProgress::EntryPtr> MechProgress::shop_rows() const
{
    std::vector<EntryPtr> rows;
    for (const EntryPtr& e : _entries)
    {
        if (e->state == STATE_UNLOCKED)
        {
            // The rows share the catalogue's entries, so a caller that changes one changes the
            // catalogue.
            rows.push_back(e);
        }
    }
    return rows;
}

std::vector<MechProgress::EntryPtr> MechProgress::collection_rows() const
{
    std::vector<EntryPtr> rows;
    for (const EntryPtr& e : _entries)
    {
        if (e->state >= STATE_FOUND)
        {
            rows.push_back(e);
        }
    }
    return rows;
}

// Counted from collection_rows so that the number and the rows shown cannot disagree.
std::int64_t MechProgress::found_count() const { return static_cast<std::int64_t>(collection_rows().size()); }

double MechProgress::collection_fraction() const
{
    if (_entries.empty())
    {
        return 0.0;
    }
    return static_cast<double>(found_count()) / static_cast<double>(_entries.size());
}

double MechProgress::xp_to_next() const { return MechIdle::xp_for_level(level, xp_base, xp_power); }

double MechProgress::level_fraction() const
{
    const double need = xp_to_next();
    // Guards the division below; written this way it also catches a NaN requirement.
    if (!(need > 0.0))
    {
        return 0.0;
    }
    // At level 3 with the default base 8 and power 2 the requirement is 72, so an xp of 18 gives
    // 0.25.
    return Mech::clamp01(xp / need);
}

MechProgress::Summary MechProgress::state() const
{
    Summary s;
    s.level = level;
    // Rounded for reading only; to_dict saves the full xp.
    s.xp = round_to(xp, 0.01);
    s.to_next = round_to(xp_to_next(), 0.01);
    s.found = found_count();
    s.total = static_cast<std::int64_t>(_entries.size());
    s.collection = round_to(collection_fraction(), 0.001);
    s.shop_rows = static_cast<std::int64_t>(shop_rows().size());
    return s;
}

// [SECTION] Changes

bool MechProgress::discover(const std::string& id)
{
    const EntryPtr e = get_entry(id);
    if (!e || e->state != STATE_HIDDEN)
    {
        return false;
    }
    e->state = STATE_FOUND;
    // A level the owner set beforehand is kept; only one below 1 is raised.
    e->level = std::max<std::int64_t>(e->level, 1);
    // Emitted after the state and level are written, so a listener sees the entry as found.
    discovered.emit(id);
    return true;
}

bool MechProgress::unlock(const std::string& id)
{
    const EntryPtr e = get_entry(id);
    if (!e || e->state != STATE_FOUND)
    {
        return false;
    }
    e->state = STATE_UNLOCKED;
    unlocked.emit(id);
    return true;
}

bool MechProgress::discover_and_unlock(const std::string& id)
{
    // An entry that is already found stops here and stays found; use unlock for that one. For a
    // hidden entry, discovered is emitted before unlocked.
    if (!discover(id))
    {
        return false;
    }
    return unlock(id);
}

bool MechProgress::upgrade(const std::string& id)
{
    const EntryPtr e = get_entry(id);
    // The level check comes before the rise, so upgrade never carries an entry past max_level. It
    // emits no signal, unlike discover and unlock.
    if (!e || e->state != STATE_UNLOCKED || e->level >= e->max_level)
    {
        return false;
    }
    e->level += 1;
    return true;
}

std::int64_t MechProgress::add_xp(double amount)
{
    // An infinite amount would leave xp unsaveable (loading refuses a non-finite xp).
    if (!(amount > 0.0) || !std::isfinite(amount))
    {
        return 0;
    }
    // Two large finite amounts can add up to infinity, which apply would refuse on loading.
    xp = std::min(xp + amount, std::numeric_limits<double>::max());
    std::int64_t gained = 0;
    // With the default base and power, adding 50 at level 1 with no xp uses 8 for level 2 and 32
    // for level 3, then stops with 10 left against 72 and returns 2. Whatever remains when the
    // per-call limit is reached stays in xp, and a later call goes on from there.
    while (gained < MAX_LEVELS_PER_ADD && level < std::numeric_limits<std::int64_t>::max())
    {
        const double need = xp_to_next();
        // A requirement of 0 or less would never be used up.
        if (!(need > 0.0) || !(xp >= need))
        {
            break;
        }
        // The requirement belongs to the level being left, so it has to be worked out again on
        // each turn, after the level has risen.
        xp -= need;
        level += 1;
        ++gained;
        // Emitted once for each level gained, when xp and level already agree with each other.
        levelled.emit(level);
    }
    return gained;
}

// [SECTION] Dictionary form

MechProgress::Dict MechProgress::to_dict() const
{
    Dict d;
    d.level = level;
    d.xp = xp;
    d.entries.reserve(_entries.size());
    for (const EntryPtr& e : _entries)
    {
        d.entries.push_back(e->to_dict());
    }
    return d;
}

bool MechProgress::apply(const MechValue& data)
{
    // Validation first, all of it, so that refused data changes nothing.
    const MechValue* level_value = data.find("level");
    const MechValue* xp_value = data.find("xp");
    const MechValue* rows = data.find("entries");
    // Only these three keys are required; the fields inside a row other than its id have defaults.
    if (level_value == nullptr || xp_value == nullptr || rows == nullptr || !rows->is_list())
    {
        return false;
    }
    const std::optional<std::int64_t> new_level = level_value->read_whole();
    const std::optional<double> new_xp = xp_value->read_real();
    if (!new_level || *new_level < 1 || !new_xp || !std::isfinite(*new_xp) || *new_xp < 0.0)
    {
        return false;
    }
    for (const MechValue& row : rows->as_list())
    {
        // The loading loop below dereferences this lookup unchecked, so a row without an id must
        // be refused here.
        if (row.find("id") == nullptr)
        {
            return false;
        }
    }

    level = *new_level;
    xp = *new_xp;
    for (const MechValue& row : rows->as_list())
    {
        const std::optional<std::string> id = id_text(*row.find("id"));
        const EntryPtr e = id ? get_entry(*id) : nullptr;
        if (!e)
        {
            // A row whose id has no text form or is not in the catalogue is passed over and does
            // not fail the load. An entry that no row names keeps the state and level it had.
            continue;
        }
        // Written directly, so loading emits no signals. A saved state of 7 becomes unlocked, and
        // a row without one makes the entry hidden.
        e->state = std::clamp(whole_or(row, "state", STATE_HIDDEN), STATE_HIDDEN, STATE_UNLOCKED);
        // The top comes from the catalogue and not from the data: a saved level of 9 on an entry
        // whose maximum is 5 loads as 5.
        e->level = std::clamp<std::int64_t>(whole_or(row, "level", 0), 0, e->max_level);
    }
    return true;
}

} // namespace razebrook

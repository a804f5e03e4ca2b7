// The weighted upgrade draft and its validated restore.
#include "sim/mechanics/mech_draft.h"

#include "sim/mechanics/mech_read.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace razebrook
{
namespace
{

// Runs a draft over shared option objects kept twice: a list that fixes the order and an index by
// id for lookups. Offering filters the list to eligible options and draws from a shrinking copy,
// changing nothing; the caller then passes a chosen id to take or banish, which alters the level
// or flag that later offers read. Saving writes id, level and banishment only, so the options must
// be added again before apply can restore them.
double stored_weight(double weight) { return std::isfinite(weight) && weight > 0.0 ? weight : 0.0; }

} // namespace

// [SECTION] Option

MechDraft::Option::Option(std::string option_id, double option_weight, std::int64_t maximum,
                          std::vector<std::string> prerequisite_ids)
    : id(std::move(option_id)), weight(stored_weight(option_weight)),
      max_level(std::max<std::int64_t>(maximum, 1)), prerequisites(std::move(prerequisite_ids))
{
}

MechValue MechDraft::Dict::to_value() const
{
    MechValue rows = MechValue::list({});
    for (const Option::Dict& o : options)
    {
        // These keys are the ones apply looks up; renaming one here breaks restoring.
        rows.push(MechValue::dict({{"id", o.id}, {"level", o.level}, {"banished", o.banished}}));
    }
    return MechValue::dict({{"options", std::move(rows)}});
}

// [SECTION] Building the draft

MechDraft::OptionPtr MechDraft::add(OptionPtr option)
{
    if (!option)
    {
        return nullptr;
    }
    // The pointer is shared, so later changes by the caller show up in the draft. A repeated id
    // leaves both options in the list, but lookups by id reach only the later one.
    _options.push_back(option);
    // The key is a copy of the id at this moment, so an option's id must not change once it is
    // added.
    _index[option->id] = option;
    return option;
}

MechDraft::OptionPtr MechDraft::add_simple(std::string id, double weight, std::int64_t max_level)
{
    return add(std::make_shared<Option>(std::move(id), weight, max_level));
}

MechDraft::OptionPtr MechDraft::get_option(const std::string& id) const
{
    const auto it = _index.find(id);
    return it == _index.end() ? nullptr : it->second;
}

std::int64_t MechDraft::level_of(const std::string& id) const
{
    const OptionPtr o = get_option(id);
    return o ? o->level : 0;
}

// Affects the weights computed by later offers; the stored option weights stay as they are.
void MechDraft::set_owned_bias(double bias) { _owned_bias = std::isfinite(bias) ? bias : 1.0; }

// [SECTION] Drafting

std::vector<MechDraft::OptionPtr> MechDraft::available() const
{
    std::vector<OptionPtr> pool;
    for (const OptionPtr& o : _options)
    {
        if (o->banished || o->is_maxed())
        {
            continue;
        }
        const bool ready = std::all_of(o->prerequisites.begin(), o->prerequisites.end(),
                                       [this](const std::string& r)
                                       {
                                           // An id that is not held blocks the option, while a
                                           // prerequisite that was taken and then banished still
                                           // counts. An empty prerequisite list passes.
                                           const OptionPtr need = get_option(r);
                                           return need && need->level > 0;
                                       });
        if (ready)
        {
            pool.push_back(o);
        }
    }
    return pool;
}

std::vector<MechDraft::OptionPtr> MechDraft::offer(std::int64_t count, MechRng& rng) const
{
    std::vector<OptionPtr> pool = available();
    // Capping at the pool size ensures the loop never draws from an empty pool.
    const auto wanted = static_cast<std::size_t>(std::clamp<std::int64_t>(count, 0, std::ssize(pool)));
    std::vector<OptionPtr> picked;
    picked.reserve(wanted);
    std::vector<float> weights;
    while (picked.size() < wanted)
    {
        // Rebuilt for each pick, because erasing an option shifts the positions and the drawn
        // index must match the current pool.
        weights.clear();
        for (const OptionPtr& o : pool)
        {
            // A weight written straight into an option is read as stored; a product past the float range
            // is held at its top, since converting it would be undefined.
            const double base = stored_weight(o->weight);
            // With weight 2 and a bias of 1.5, an option already taken once weighs 3, an untaken
            // one 2.
            const double w = o->level > 0 ? base * _owned_bias : base;
            const double held =
                std::isnan(w) ? 0.0 : std::min(w, static_cast<double>(std::numeric_limits<float>::max()));
            weights.push_back(static_cast<float>(held));
        }
        const std::int64_t index = rng.weighted(weights);
        // A negative index falls back to the front of the pool, so the offer still reaches its
        // full count.
        const auto at = index < 0 ? std::size_t{0} : static_cast<std::size_t>(index);
        picked.push_back(pool[at]);
        // Removing the pick keeps the options of one offer distinct; erase also preserves list
        // order for the rest.
        pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(at));
    }
    return picked;
}

// Prerequisites are not tested here, only in available, so an id that was never offered can still
// be raised.
bool MechDraft::take(const std::string& id)
{
    const OptionPtr o = get_option(id);
    if (!o || o->is_maxed() || o->banished)
    {
        return false;
    }
    o->level += 1;
    return true;
}

bool MechDraft::banish(const std::string& id)
{
    const OptionPtr o = get_option(id);
    if (!o || o->banished)
    {
        return false;
    }
    // The level is kept, so level_of still reports it and options that depend on this one stay
    // available.
    o->banished = true;
    return true;
}

void MechDraft::reset()
{
    // Walks the list rather than the index, so options hidden behind a repeated id are reset as
    // well.
    for (const OptionPtr& o : _options)
    {
        o->level = 0;
        o->banished = false;
    }
}

double MechDraft::exhaustion() const
{
    if (_options.empty())
    {
        return 1.0;
    }
    // An option both maxed and banished counts once, and one merely waiting for a prerequisite
    // does not count. One maxed and one banished out of four give 0.5.
    const auto done = std::count_if(_options.begin(), _options.end(),
                                    [](const OptionPtr& o) { return o->is_maxed() || o->banished; });
    return static_cast<double>(done) / static_cast<double>(_options.size());
}

MechDraft::State MechDraft::state() const
{
    return State{std::ssize(_options), std::ssize(available()), snap(exhaustion(), 0.001)};
}

// [SECTION] Dictionary form

MechDraft::Dict MechDraft::to_dict() const
{
    Dict d;
    d.options.reserve(_options.size());
    for (const OptionPtr& o : _options)
    {
        d.options.push_back(o->to_dict());
    }
    return d;
}

bool MechDraft::apply(const MechValue& data)
{
    const MechValue* rows = data.find("options");
    if (rows == nullptr || !rows->is_list())
    {
        return false;
    }
    // Every row is tested before anything changes.
    for (const MechValue& row : rows->as_list())
    {
        if (!row.is_dict() || row.find("id") == nullptr)
        {
            return false;
        }
        const MechValue* level = row.find("level");
        const MechValue* banished = row.find("banished");
        // A missing level or banished entry is accepted; only a present one of the wrong kind
        // rejects the whole data.
        if ((level != nullptr && !read_strict_whole(*level)) ||
            (banished != nullptr && banished->kind() != MechValue::Kind::BOOL))
        {
            return false;
        }
    }
    for (const MechValue& row : rows->as_list())
    {
        const MechValue* id = row.find("id");
        // An id that is not text passes the first pass and is treated here as not held, so its row
        // is skipped.
        const OptionPtr o = id->kind() == MechValue::Kind::TEXT ? get_option(id->as_text()) : nullptr;
        if (!o)
        {
            continue;
        }
        // The cap is the option's current one: a saved level of 5 restores as 3 when max_level is
        // now 3. If several rows name the same id, the last one wins.
        o->level =
            std::clamp<std::int64_t>(read_strict_whole(row.find("level")).value_or(0), 0, o->max_level);
        const MechValue* banished = row.find("banished");
        // A row without the entry lifts an existing banishment.
        o->banished = banished != nullptr && banished->as_bool();
    }
    return true;
}

} // namespace razebrook

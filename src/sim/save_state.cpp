// The career, the yard's purse and catalogue, the settings, and their dictionary form.
#include "sim/save_state.h"

#include "sim/challenges.h"
#include "sim/mechanics/mech_value.h"
#include "sim/save_json.h"
#include "sim/sim_log.h"
#include "sim/tuning.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace razebrook
{

// [SECTION] Helpers
namespace
{

using nlohmann::json;

constexpr std::int64_t INT_TOP = std::numeric_limits<std::int64_t>::max();
// Bounds only the fallback search in next_job_after; sign_off and pick_job accept job numbers up
// to JOB_MAX.
constexpr std::int64_t CAMPAIGN_JOBS = Tuning::JOBS_PER_DISTRICT * Tuning::DISTRICTS;
// Stars are clamped to this both in sign_off and on load, so "below MAX_STARS" means a job can
// still be improved.
constexpr std::int64_t MAX_STARS = 3;

// Sums stay at the 64-bit limits: a saturated number read from a damaged save must not wrap.
std::int64_t add_saturated(std::int64_t a, std::int64_t b)
{
    std::int64_t sum = 0;
    // The builtin returns true when the exact sum does not fit, and sum then holds the wrapped
    // value, which must not be used.
    if (__builtin_add_overflow(a, b, &sum))
    {
        // Two numbers overflow only when they share a sign, so the sign of b alone picks the
        // limit: INT_TOP + 1 gives INT_TOP.
        return b > 0 ? INT_TOP : std::numeric_limits<std::int64_t>::min();
    }
    return sum;
}

// Changes only ASCII a to z, so the result does not depend on the locale and the bytes of other
// UTF-8 characters pass through untouched.
std::string upper(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
    {
        if (c >= 'a' && c <= 'z')
        {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return out;
}

bool is_part(std::string_view id)
{
    return std::find(Tuning::PART_IDS.begin(), Tuning::PART_IDS.end(), id) != Tuning::PART_IDS.end();
}

// The first matching row wins. An unknown id gives an empty view, which callers test with empty()
// before using the part.
template <std::size_t N>
std::string_view part_named(const std::array<IdToPart, N>& table, std::string_view id)
{
    for (const IdToPart& row : table)
    {
        if (row.id == id)
        {
            return row.part;
        }
    }
    return {};
}

// Whether a value comes back matters as much as the value: earn_top_rung and earned_toast only ask
// if the part has a row, while next_rung_is_earned compares the rung itself.
std::optional<std::int64_t> feat_rung(std::string_view id)
{
    for (const PartRung& row : Tuning::FEAT_RUNG)
    {
        if (row.part == id)
        {
            return row.rung;
        }
    }
    return std::nullopt;
}

// A whole number of the save that must be a number; nothing for any other kind.
std::optional<std::int64_t> number_at(const json& d, const char* key)
{
    const json* value = SaveJson::member(d, key);
    // Stricter than whole_at: a text such as "7" gives nothing here, but 7 there.
    return value ? SaveJson::number_whole(*value) : std::nullopt;
}

// A whole number of the save under the reading rule; nothing when absent or unusable.
std::optional<std::int64_t> whole_at(const json& d, const char* key)
{
    const json* value = SaveJson::member(d, key);
    return value ? SaveJson::read_whole(*value) : std::nullopt;
}

// A volume: a real clamped to 0..1, or the default when unusable.
double volume_from(std::optional<double> read, double fallback)
{
    // NaN needs its own test because every comparison with it is false, so std::clamp would hand
    // it back. Other reals are pulled into range: 1.7 becomes 1.0 and -0.2 becomes 0.0.
    if (!read || std::isnan(*read))
    {
        return fallback;
    }
    return std::clamp(*read, 0.0, 1.0);
}

// The numbers 0 and 1 are not taken as flags; they give nothing, and the caller's default applies.
std::optional<bool> flag_at(const json& d, const char* key)
{
    const json* value = SaveJson::member(d, key);
    return value ? SaveJson::boolean(*value) : std::nullopt;
}

// One JSON value as the catalogue's loose data. Arrays and objects below this level arrive empty: the
// catalogue reads none of their contents, and a deeply nested damaged value must not be copied recursively.
MechValue loose_scalar(const json& v)
{
    if (const auto* flag = v.get_ptr<const json::boolean_t*>())
    {
        return MechValue(*flag);
    }
    // True for signed and unsigned integers alike, so an unsigned value above the signed 64-bit
    // range saturates in number_whole instead of wrapping.
    if (v.is_number_integer())
    {
        return MechValue(SaveJson::number_whole(v).value_or(0));
    }
    if (const auto* real = v.get_ptr<const json::number_float_t*>())
    {
        return MechValue(*real);
    }
    if (const auto* text = v.get_ptr<const json::string_t*>())
    {
        return MechValue(*text);
    }
    if (v.is_array())
    {
        return MechValue::list({});
    }
    if (v.is_object())
    {
        return MechValue::dict({});
    }
    return MechValue();
}

// An object's members as loose data, each one level deep.
MechValue loose_object(const json& object)
{
    MechValue::Dict members;
    for (const auto& [key, value] : object.items())
    {
        members.emplace_back(key, loose_scalar(value));
    }
    return MechValue::dict(std::move(members));
}

// The saved catalogue migrated from older saves: a "boom" entry is the cable of today.
MechValue migrated_progress(const json& saved)
{
    MechValue::Dict members;
    for (const auto& [key, value] : saved.items())
    {
        // Only an array under "entries" is opened further. An "entries" of another kind is passed
        // on like any other member, which leaves the verdict to apply().
        if (key != "entries" || !value.is_array())
        {
            members.emplace_back(key, loose_scalar(value));
            continue;
        }
        MechValue::List rows;
        for (const json& row : value)
        {
            // A row that is no object is kept rather than dropped, so the validation in apply()
            // still sees that the list holds it.
            if (!row.is_object())
            {
                rows.push_back(loose_scalar(row));
                continue;
            }
            MechValue loose = loose_object(row);
            const MechValue* id = loose.find("id");
            // The kind is tested before the text is read, since a damaged id may be of any kind.
            // The id pointer leads into loose and is not used again once set() has changed that
            // entry.
            if (id && id->kind() == MechValue::Kind::TEXT && id->as_text() == "boom")
            {
                loose.set("id", MechValue("cable"));
            }
            rows.push_back(std::move(loose));
        }
        members.emplace_back(key, MechValue::list(std::move(rows)));
    }
    return MechValue::dict(std::move(members));
}

json progress_to_json(const MechProgress& progress)
{
    const MechProgress::Dict dict = progress.to_dict();
    json entries = json::array();
    for (const MechProgress::Entry::Dict& entry : dict.entries)
    {
        // Each inner pair begins with a string, which is what makes nlohmann::json build an object
        // from the braces and not an array of arrays.
        entries.push_back({{"id", entry.id}, {"state", entry.state}, {"level", entry.level}});
    }
    return {{"level", dict.level}, {"xp", dict.xp}, {"entries", std::move(entries)}};
}

} // namespace

// [SECTION] Making and copying
SaveState::SaveState() : progress(_fresh_progress()) {}

// The remaining fields start from their in-class defaults; _assign then overwrites them and
// replaces this catalogue with one filled from other.
SaveState::SaveState(const SaveState& other) : progress(_fresh_progress()) { _assign(other); }

SaveState& SaveState::operator=(const SaveState& other)
{
    // Skipping self-assignment also keeps the progress pointer unchanged, so holders of the
    // catalogue stay attached to this state.
    if (this != &other)
    {
        _assign(other);
    }
    return *this;
}

// The fields are copied by hand because a defaulted copy would share the progress pointer. A new
// field must be added here, or copies silently lose it; to_dict and the _read_ methods need it too
// if it is to be saved.
void SaveState::_assign(const SaveState& other)
{
    best_rubble = other.best_rubble;
    best_site = other.best_site;
    sites_cleared = other.sites_cleared;
    ledger = other.ledger;
    job = other.job;
    job_stars = other.job_stars;
    intro_seen = other.intro_seen;
    daily_day = other.daily_day;
    daily_best = other.daily_best;
    volume = other.volume;
    music_volume = other.music_volume;
    sfx_volume = other.sfx_volume;
    ui_volume = other.ui_volume;
    reduced_motion = other.reduced_motion;
    haptics = other.haptics;
    visuals = other.visuals;
    salvage = other.salvage;
    challenge_counts = other.challenge_counts;
    // A catalogue of its own with the same states and rungs, so neither state's changes reach the other.
    std::shared_ptr<MechProgress> copy = _fresh_progress();
    copy->level = other.progress->level;
    copy->xp = other.progress->xp;
    for (const MechProgress::EntryPtr& entry : other.progress->entries())
    {
        // Entries are matched by id, not by position, and an id the fresh catalogue lacks is
        // skipped.
        if (MechProgress::EntryPtr mine = copy->get_entry(entry->id))
        {
            mine->state = entry->state;
            mine->level = entry->level;
        }
    }
    // Assigning therefore changes which catalogue the state points to; code that kept the earlier
    // pointer goes on seeing the earlier one.
    progress = std::move(copy);
}

// A field that to_dict leaves out does not count. A challenge stored as 0 and one with no key
// compare as different, although challenge_count reads both as 0.
bool SaveState::operator==(const SaveState& other) const { return to_dict() == other.to_dict(); }

// Every catalogue a state holds starts here, with one entry for each id in PART_IDS. A part
// without a row in HINTS would be added with an empty text.
std::shared_ptr<MechProgress> SaveState::_fresh_progress()
{
    auto fresh = std::make_shared<MechProgress>();
    for (std::string_view id : Tuning::PART_IDS)
    {
        fresh->add_simple(std::string(id), Tuning::part_max_level(id), std::string(text_of(HINTS, id)));
    }
    return fresh;
}

// [SECTION] Parts and purse
SaveState::Loadout SaveState::loadout() const
{
    Loadout owned;
    for (std::string_view id : Tuning::PART_IDS)
    {
        // The result has a key for every part, whatever its state. The level is clamped before it
        // is narrowed to int, so an out-of-range 64-bit level ends at a limit instead of being cut
        // to an unrelated number.
        const std::int64_t level = progress->level_of(std::string(id));
        owned[std::string(id)] =
            static_cast<int>(std::clamp<std::int64_t>(level, 0, Tuning::part_max_level(id)));
    }
    return owned;
}

bool SaveState::discover_upgrade(std::string_view id)
{
    const std::string key(id);
    // Leaving here on a repeated find matters: going on would set the level back to 0 and wipe out
    // rungs already owned.
    if (!progress->discover_and_unlock(key))
    {
        return false;
    }
    // The find puts a part on sale with its first rung still to buy; the jib's first rung is the find itself.
    if (id != "jib")
    {
        progress->get_entry(key)->level = 0;
    }
    return true;
}

bool SaveState::earn_top_rung(std::string_view id)
{
    const MechProgress::EntryPtr entry = progress->get_entry(std::string(id));
    // The part must already be unlocked, so a feat done while it is still hidden changes nothing.
    // Otherwise it jumps straight to the top from any rung, say from 0 to 3 when max_level is 3,
    // and no salvage is spent.
    if (!entry || entry->state != MechProgress::STATE_UNLOCKED || entry->level >= entry->max_level ||
        !feat_rung(id))
    {
        return false;
    }
    entry->level = entry->max_level;
    return true;
}

std::vector<SaveState::Row> SaveState::claim_events(const std::vector<std::string>& events)
{
    std::vector<Row> rows;
    for (const std::string& event : events)
    {
        const std::string_view found = part_named(Tuning::EVENT_FINDS, event);
        // discover_upgrade has to stand before the jib test, because the short circuit would
        // otherwise skip the find of every other part. Those parts are found without a row; a
        // repeated jib event gives no second row, as its find then fails.
        if (!found.empty() && discover_upgrade(found) && found == "jib")
        {
            rows.push_back({"jib", found_toast("jib")});
        }
        const std::string_view feat = part_named(Tuning::EVENT_FEATS, event);
        // Runs after the find, so an event listed in both tables can unlock a part and then raise
        // it. A feat that fails here is not remembered for later.
        if (!feat.empty() && earn_top_rung(feat))
        {
            rows.push_back({std::string(feat), earned_toast(feat)});
        }
    }
    return rows;
}

std::string SaveState::gift_for(std::string_view condition_id)
{
    return std::string(part_named(Tuning::GIFT_FOR_CONDITION, condition_id));
}

std::string SaveState::found_toast(std::string_view id)
{
    if (!is_part(id))
    {
        return {};
    }
    // For "cable" this gives "ON THE SHELF: A LONGER CABLE", then the hint on a second line.
    const std::string_view head = id == "jib" ? "EARNED" : "ON THE SHELF";
    return std::string(head) + ": " + upper(text_of(NAMES, id)) + "\n" + std::string(text_of(HINTS, id));
}

std::string SaveState::earned_toast(std::string_view id)
{
    if (!feat_rung(id))
    {
        return {};
    }
    std::string name = upper(text_of(NAMES, id));
    // Drops the article so that the sentence reads on: "a heavier ball" becomes "HEAVIER BALL",
    // and the toast "EARNED: THE TOP OF HEAVIER BALL".
    if (name.starts_with("A "))
    {
        name.erase(0, 2);
    }
    return "EARNED: THE TOP OF " + name;
}

// [SECTION] Prices
bool SaveState::next_rung_is_earned(std::string_view id) const
{
    const MechProgress::EntryPtr entry = progress->get_entry(std::string(id));
    if (!entry || entry->level >= entry->max_level)
    {
        return false;
    }
    const std::optional<std::int64_t> earned = feat_rung(id);
    // With an earned rung of 3, a part at level 2 gives true and one at level 1 gives false, so
    // the rungs below the earned one stay purchasable.
    return earned && *earned == entry->level + 1;
}

std::int64_t SaveState::upgrade_price(std::string_view id) const
{
    const MechProgress::EntryPtr entry = is_part(id) ? progress->get_entry(std::string(id)) : nullptr;
    // The part's state is not looked at, so a hidden part can have a price too;
    // has_affordable_upgrade tests the state itself, and buy_upgrade relies on progress->upgrade
    // to refuse.
    if (!entry || entry->level >= entry->max_level || next_rung_is_earned(id))
    {
        return -1;
    }
    return Tuning::upgrade_price(entry->level);
}

bool SaveState::can_afford_upgrade(std::string_view id) const
{
    const std::int64_t price = upgrade_price(id);
    // The sign is tested first because -1 means "not for sale" and would otherwise count as a
    // price any purse can pay.
    return price >= 0 && salvage >= price;
}

bool SaveState::has_affordable_upgrade() const
{
    for (const MechProgress::EntryPtr& entry : progress->entries())
    {
        if (entry->state >= MechProgress::STATE_FOUND && can_afford_upgrade(entry->id))
        {
            return true;
        }
    }
    return false;
}

bool SaveState::buy_upgrade(std::string_view id)
{
    // Read before the upgrade, since the price follows from the current level and would afterwards
    // be that of another rung.
    const std::int64_t price = upgrade_price(id);
    if (price < 0 || price > salvage)
    {
        return false;
    }
    // The purse is charged only after the catalogue has accepted the upgrade, so a refusal costs
    // nothing.
    if (!progress->upgrade(std::string(id)))
    {
        return false;
    }
    salvage -= price;
    return true;
}

// [SECTION] Challenges
std::int64_t SaveState::challenge_count(std::string_view id) const
{
    // Uses find rather than operator[], which would insert a key and is not available on a const
    // map. A negative stored count reads as 0.
    const auto found = challenge_counts.find(std::string(id));
    return found == challenge_counts.end() ? 0 : std::max<std::int64_t>(found->second, 0);
}

bool SaveState::challenge_done(std::string_view id) const
{
    const Challenge* challenge = Challenges::get_challenge(id);
    // An id that is no challenge gets a goal of 1, so with no stored count it is not done.
    return challenge_count(id) >= (challenge ? challenge->goal : 1);
}

std::vector<SaveState::Row> SaveState::tally_challenges(const ScoreRecord& score)
{
    std::vector<Row> rows;
    for (const Challenge& challenge : Challenges::LIST)
    {
        const std::int64_t before = challenge_count(challenge.id);
        // job_stars is passed as it stands now, so the stars of this score are among them only if
        // sign_off has already run.
        std::int64_t now = Challenges::measure(challenge.id, score, job_stars);
        if (challenge.stat == "add")
        {
            now = add_saturated(now, before);
        }
        // The count never falls and stops at the goal. With a goal of 5, 4 before and 3 more to
        // add, 7 is cut to 5 and the challenge completes; next time before is already 5, so it is
        // not paid again.
        now = std::min(challenge.goal, std::max(before, now));
        challenge_counts[std::string(challenge.id)] = now;
        if (before < challenge.goal && now >= challenge.goal)
        {
            // The find must come first because earn_top_rung refuses a part that is not unlocked.
            // Both results are ignored: the completion is announced even if the part was already
            // found or at its top.
            discover_upgrade(challenge.part);
            earn_top_rung(challenge.part);
            rows.push_back({std::string(challenge.id), "CHALLENGE COMPLETE: " + upper(challenge.name)});
        }
    }
    return rows;
}

// [SECTION] Career, stars and districts
bool SaveState::sign_off(std::int64_t at_job, const ScoreRecord& score)
{
    // A job below 1 was never played; the cap keeps a wild number from growing the star list without end.
    if (!score.signed_off || at_job < 1)
    {
        return false;
    }
    at_job = std::min(at_job, JOB_MAX);
    const std::int64_t pay = score.pay;
    sites_cleared = add_saturated(sites_cleared, 1);
    _append_row(at_job, pay);
    best_rubble = std::max(best_rubble, pay);
    best_site = std::max(best_site, at_job);
    // The floor of 0 keeps a negative score.salvage from putting the purse in debt.
    salvage = std::max<std::int64_t>(add_saturated(salvage, score.salvage), 0);
    if (static_cast<std::int64_t>(job_stars.size()) < at_job)
    {
        // Jobs skipped on the way get 0 stars: with two jobs stored and at_job 5, the list grows
        // to five and jobs 3 and 4 hold 0.
        job_stars.resize(static_cast<std::size_t>(at_job), 0);
    }
    // The reference is taken after the resize, which may move the elements. Job numbers start at 1
    // and indexes at 0.
    std::int64_t& stars = job_stars[static_cast<std::size_t>(at_job - 1)];
    // A replay with fewer stars leaves the earlier result standing.
    stars = std::max(stars, std::clamp<std::int64_t>(score.stars, 0, MAX_STARS));
    // Must follow the star update, because next_job_after reads the stars to see which districts
    // are open.
    job = next_job_after(at_job);
    return true;
}

std::int64_t SaveState::stars_on(std::int64_t n) const
{
    if (n < 1 || n > static_cast<std::int64_t>(job_stars.size()))
    {
        return 0;
    }
    return job_stars[static_cast<std::size_t>(n - 1)];
}

std::int64_t SaveState::total_stars() const
{
    std::int64_t total = 0;
    for (std::int64_t stars : job_stars)
    {
        total += stars;
    }
    return total;
}

std::int64_t SaveState::district_stars(std::int64_t d) const
{
    // No district past the cap holds a job, and 7d must not overflow.
    if (d < 0 || d > JOB_MAX / Tuning::JOBS_PER_DISTRICT)
    {
        return 0;
    }
    std::int64_t total = 0;
    // With seven jobs per district, d = 1 adds up jobs 8 to 14; jobs not yet in the star list
    // count 0.
    for (std::int64_t n = Tuning::JOBS_PER_DISTRICT * d + 1; n <= Tuning::JOBS_PER_DISTRICT * (d + 1); ++n)
    {
        total += stars_on(n);
    }
    return total;
}

bool SaveState::district_open(std::int64_t d) const
{
    // The range tests come first because they guard the array index. The gate is compared with the
    // stars of the whole career, not those of the district before.
    return d >= 0 && d < Tuning::DISTRICTS &&
           total_stars() >= Tuning::DISTRICT_GATE[static_cast<std::size_t>(d)];
}

bool SaveState::job_open(std::int64_t n) const
{
    return n >= 1 && district_open(Tuning::district_of(std::min(n, JOB_MAX)));
}

std::int64_t SaveState::next_job_after(std::int64_t at_job) const
{
    // Capped before 1 is added, so the largest 64-bit number cannot overflow.
    at_job = std::min(at_job, JOB_MAX);
    std::int64_t n = std::max<std::int64_t>(at_job, 0) + 1;
    // Passes over jobs that already have a star: after job 3, with stars on 4 and 5, the candidate
    // is job 6.
    while (n <= JOB_MAX && stars_on(n) >= 1)
    {
        ++n;
    }
    if (n <= JOB_MAX && job_open(n))
    {
        return n;
    }
    // Reached when the candidate is past JOB_MAX or its district is closed. The first open
    // campaign job with stars left to win is offered instead, so that the player can gather what
    // the gate asks for.
    for (std::int64_t j = 1; j <= CAMPAIGN_JOBS; ++j)
    {
        if (job_open(j) && stars_on(j) < MAX_STARS)
        {
            return j;
        }
    }
    // The career always stands on a real job.
    return std::max<std::int64_t>(at_job, 1);
}

bool SaveState::pick_job(std::int64_t n)
{
    // A number above the cap is treated as JOB_MAX rather than refused, and that capped number is
    // what gets stored.
    n = std::min(n, JOB_MAX);
    if (!job_open(n))
    {
        return false;
    }
    job = n;
    return true;
}

std::int64_t SaveState::job_for_district(std::int64_t d) const
{
    // An open district also means d is within range, so the products below cannot overflow.
    if (!district_open(d))
    {
        return -1;
    }
    const std::int64_t first = Tuning::JOBS_PER_DISTRICT * d + 1;
    const std::int64_t last = Tuning::JOBS_PER_DISTRICT * (d + 1);
    // Picks the first job short of full stars: with 3, 3 and 1 on the first three jobs, the third.
    // When every job is full, the last one is replayed.
    for (std::int64_t n = first; n <= last; ++n)
    {
        if (stars_on(n) < MAX_STARS)
        {
            return n;
        }
    }
    return last;
}

// [SECTION] Bookkeeping and the daily best
void SaveState::_append_row(std::int64_t level, std::int64_t haul)
{
    ledger.push_back({level, haul});
    if (ledger.size() > LEDGER_MAX)
    {
        // Rows are removed from the front, so the newest LEDGER_MAX stay in order; 501 rows lose
        // the oldest one.
        ledger.erase(ledger.begin(), ledger.end() - static_cast<std::ptrdiff_t>(LEDGER_MAX));
    }
}

// The bests rise even when the job was not cleared. sign_off does its own counting and book row,
// so also calling this with cleared set for the same job would enter it twice.
void SaveState::record(std::int64_t rubble, std::int64_t level, bool cleared)
{
    best_rubble = std::max(best_rubble, rubble);
    best_site = std::max(best_site, level);
    if (cleared)
    {
        sites_cleared = add_saturated(sites_cleared, 1);
        _append_row(level, rubble);
    }
}

std::int64_t SaveState::settle_job(std::int64_t job_rubble, bool was_signed_off)
{
    if (!was_signed_off)
    {
        return 0;
    }
    // sign_off adds score.salvage to the same purse, so a job passed through both methods is
    // credited by each.
    const std::int64_t amount = Tuning::salvage_from_job(job_rubble, progress->level_of("net"));
    salvage = std::max<std::int64_t>(add_saturated(salvage, amount), 0);
    return amount;
}

bool SaveState::record_daily(std::int64_t day, std::int64_t haul)
{
    // Any other day, earlier or later, replaces the stored one. The best is reset before the
    // comparison, so a haul of 0 on a new day moves the day but returns false.
    if (day != daily_day)
    {
        daily_day = day;
        daily_best = 0;
    }
    if (haul > daily_best)
    {
        daily_best = haul;
        return true;
    }
    return false;
}

std::int64_t SaveState::daily_best_on(std::int64_t day) const { return daily_day == day ? daily_best : 0; }

// The values match the in-class defaults of these fields; a career field added later has to be
// reset here as well.
void SaveState::erase_progress()
{
    best_rubble = 0;
    best_site = 1;
    sites_cleared = 0;
    ledger.clear();
    job = 1;
    job_stars.clear();
    intro_seen = false;
    daily_day = -1;
    daily_best = 0;
    salvage = 0;
    progress = _fresh_progress();
}

// [SECTION] Dictionary form
json SaveState::to_dict() const
{
    // Created as an array, and counts below as an object, because a default json value is null and
    // an empty book would be written as null.
    json book = json::array();
    for (const LedgerRow& row : ledger)
    {
        book.push_back({{"level", row.level}, {"haul", row.haul}});
    }
    json counts = json::object();
    for (const auto& [id, count] : challenge_counts)
    {
        counts[id] = count;
    }
    return {
        {"version", VERSION},
        {"best_rubble", best_rubble},
        {"best_site", best_site},
        {"sites_cleared", sites_cleared},
        {"ledger", std::move(book)},
        {"job", job},
        {"job_stars", job_stars},
        {"intro_seen", intro_seen},
        {"daily_day", daily_day},
        {"daily_best", daily_best},
        {"volume", volume},
        {"music_volume", music_volume},
        {"sfx_volume", sfx_volume},
        {"ui_volume", ui_volume},
        {"reduced_motion", reduced_motion},
        {"haptics", haptics},
        {"visuals", visuals},
        {"salvage", salvage},
        {"challenge_counts", std::move(counts)},
        {"progress", progress_to_json(*progress)},
    };
}

SaveStateRead SaveState::from_dict(const json& d)
{
    SaveStateRead read;
    if (!d.is_object())
    {
        read.status = SaveStateRead::Status::NOT_AN_OBJECT;
        return read;
    }
    // A missing or unusable version counts as 0 and is read like an old save. Under the reading
    // rule a text counts too, so "2" is declined as newer.
    const std::int64_t version = whole_at(d, "version").value_or(0);
    if (version > VERSION)
    {
        SimLog::warning("SaveState: save version " + std::to_string(version) + " is newer than " +
                        std::to_string(VERSION) + ", keeping defaults");
        read.status = SaveStateRead::Status::NEWER_VERSION;
        return read;
    }
    // The readers append to ledger and job_stars and leave some fields alone on bad input, so they
    // depend on a state that still holds its defaults.
    read.state._read_career(d);
    read.state._read_settings(d);
    read.state._read_progress(d);
    return read;
}

void SaveState::_read_career(const json& d)
{
    best_rubble = std::max<std::int64_t>(whole_at(d, "best_rubble").value_or(0), 0);
    best_site = std::max<std::int64_t>(whole_at(d, "best_site").value_or(1), 1);
    sites_cleared = std::max<std::int64_t>(whole_at(d, "sites_cleared").value_or(0), 0);

    if (const json* book = SaveJson::member(d, "ledger"); book && book->is_array())
    {
        for (const json& row : *book)
        {
            const json* level = SaveJson::member(row, "level");
            const json* haul = SaveJson::member(row, "haul");
            // A missing key is accepted and takes its default, a key of the wrong kind drops the
            // row: {"level": 4} loads as level 4 with haul 0, while {"level": "4"} is skipped.
            if (!row.is_object() || (level && !level->is_number()) || (haul && !haul->is_number()))
            {
                continue;
            }
            ledger.push_back({std::max<std::int64_t>(level ? *SaveJson::number_whole(*level) : 0, 1),
                              std::max<std::int64_t>(haul ? *SaveJson::number_whole(*haul) : 0, 0)});
        }
        if (ledger.size() > LEDGER_MAX)
        {
            ledger.erase(ledger.begin(), ledger.end() - static_cast<std::ptrdiff_t>(LEDGER_MAX));
        }
    }

    // Only a real JSON number counts here; a text such as "7" puts the career on job 1.
    job = std::clamp<std::int64_t>(number_at(d, "job").value_or(1), 1, JOB_MAX);

    if (const json* stars = SaveJson::member(d, "job_stars"); stars && stars->is_array())
    {
        // Stars past the last job the career can reach are dropped with it.
        const std::size_t kept = std::min(stars->size(), static_cast<std::size_t>(JOB_MAX));
        job_stars.reserve(kept);
        for (const json& element : *stars)
        {
            if (job_stars.size() == kept)
            {
                break;
            }
            // An unusable element becomes 0 instead of being skipped, so the later stars stay with
            // their own jobs: [3, "x", 2] loads as 3, 0, 2.
            job_stars.push_back(
                std::clamp<std::int64_t>(SaveJson::number_whole(element).value_or(0), 0, MAX_STARS));
        }
    }

    // A save standing on a job its stars do not open loads at the next open job.
    if (!job_open(job))
    {
        // One is subtracted so that the search starts at the saved job itself. This needs the star
        // list read above, since the stars decide which jobs are open.
        job = next_job_after(job - 1);
    }
}

void SaveState::_read_settings(const json& d)
{
    // A save without this flag counts as having seen the intro, whereas a new career starts with
    // false.
    intro_seen = flag_at(d, "intro_seen").value_or(true);

    const json* day = SaveJson::member(d, "daily_day");
    const json* best = SaveJson::member(d, "daily_best");
    // The day and its best belong together: if either has the wrong kind, both keep their
    // defaults, so a best is never credited to another day.
    if ((!day || day->is_number()) && (!best || best->is_number()))
    {
        daily_day = day ? *SaveJson::number_whole(*day) : -1;
        daily_best = std::max<std::int64_t>(best ? *SaveJson::number_whole(*best) : 0, 0);
    }

    const json* master = SaveJson::member(d, "volume");
    // The master volume follows the wider reading rule, so "0.5" or true are accepted; the three
    // volumes below take JSON numbers only and fall back to 1.0.
    volume = volume_from(master ? SaveJson::read_real(*master) : std::nullopt, DEFAULT_VOLUME);
    const auto number_volume = [&](const char* key)
    {
        const json* value = SaveJson::member(d, key);
        return volume_from(value ? SaveJson::number_real(*value) : std::nullopt, 1.0);
    };
    music_volume = number_volume("music_volume");
    sfx_volume = number_volume("sfx_volume");
    ui_volume = number_volume("ui_volume");

    reduced_motion = flag_at(d, "reduced_motion").value_or(false);
    haptics = flag_at(d, "haptics").value_or(true);
    const json* tier = SaveJson::member(d, "visuals");
    const auto* tier_text = tier ? tier->get_ptr<const json::string_t*>() : nullptr;
    visuals = tier_text ? *tier_text : std::string();

    const json* purse = SaveJson::member(d, "salvage");
    salvage = 0;
    // The kinds are listed because read_whole alone would turn true into 1 salvage. A text "250"
    // gives 250 and "abc" gives 0.
    if (purse && (purse->is_number() || purse->is_string()))
    {
        salvage = std::max<std::int64_t>(SaveJson::read_whole(*purse).value_or(0), 0);
    }

    if (const json* counts = SaveJson::member(d, "challenge_counts"); counts && counts->is_object())
    {
        // Walks the known challenges rather than the saved keys, so unknown ids are dropped. A
        // count of the wrong kind leaves no key, which challenge_count reads as 0.
        for (const Challenge& challenge : Challenges::LIST)
        {
            const std::string id(challenge.id);
            const json* count = SaveJson::member(*counts, id.c_str());
            if (!count)
            {
                challenge_counts[id] = 0;
            }
            else if (count->is_number())
            {
                // The cap at the goal keeps a finished challenge finished: tally_challenges sees
                // before equal to the goal and does not pay again.
                challenge_counts[id] =
                    std::clamp<std::int64_t>(*SaveJson::number_whole(*count), 0, challenge.goal);
            }
        }
    }
}

void SaveState::_read_progress(const json& d)
{
    const json* saved = SaveJson::member(d, "progress");
    if (!saved || !saved->is_object())
    {
        // The state keeps the fresh catalogue it was constructed with.
        return;
    }
    // A catalogue that fails validation is refused whole: every part stays hidden and the other keys still
    // load.
    static_cast<void>(progress->apply(migrated_progress(*saved)));
}

} // namespace razebrook

// The save-slot store: boot, migration of the pre-slot save, choices, erases, summaries and their texts.
#include "save_slots/save_slots.h"

#include "engine/platform/atomic_file.h"
#include "engine/platform/constants_file.h"
#include "engine/platform/files.h"
#include "engine/platform/log.h"
#include "engine/platform/os.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace razebrook
{

namespace
{
using Json = nlohmann::ordered_json;

// The store's files are a few hundred bytes; anything far larger is not ours and reads as empty.
constexpr std::size_t STORE_FILE_CAP_BYTES = std::size_t{1} << 20U;
constexpr std::int64_t DAY_S = 86400;
// Time-zone offsets lie within a day of UTC; a bias beyond it is held there.
constexpr int BIAS_MAX_MINUTES = 24 * 60;
// Play minutes are held below this, so the hours always fit the text.
constexpr double MINUTES_MAX = 1e15;

// What the process knows between calls. boot fills it from the index on disk; a choice or an erase
// of the slot in use changes that index and leaves `current` alone, so the game's paths stay put
// until the next boot.
struct StoreState
{
    bool booted = false;
    // 0 only until the first boot; settle then gives a slot from 1 to COUNT.
    int current = 0;
    // Seconds from add_play that no summary on disk holds yet.
    double unsaved_play = 0.0;
    // Set by a boot that applied a choice to play, and emptied by the first take_choice.
    std::optional<SlotChoice> chosen;
};

StoreState& store()
{
    static StoreState instance;
    return instance;
}

bool is_slot(int slot) { return slot >= 1 && slot <= SaveSlots::COUNT; }

std::string store_dir() { return std::string(SaveSlots::ROOT) + std::string(SaveSlots::DIR); }
std::string index_path() { return store_dir() + "/" + std::string(SaveSlots::INDEX); }
std::string folder_of(int slot) { return store_dir() + "/" + std::to_string(slot); }
std::string summary_path(int slot) { return folder_of(slot) + "/" + std::string(SaveSlots::SUMMARY); }

// Whole seconds, held between 0 and TIME_MAX_S so the cast cannot overflow. A clock that gives no
// usable time yields 0, which the summaries also use for "not set".
std::int64_t now_s()
{
    const double now = Os::unix_time();
    if (!std::isfinite(now) || now < 0.0)
    {
        return 0;
    }
    return static_cast<std::int64_t>(std::min(std::floor(now), static_cast<double>(SlotFiles::TIME_MAX_S)));
}

bool write_file(const std::string& path, const std::string& text)
{
    // Callers build their paths under store_dir(), so there is always a slash to cut at.
    const std::size_t slash = path.rfind('/');
    const FileStatus folder = Files::make_dirs(path.substr(0, slash));
    if (folder != FileStatus::OK || Files::write_text(path, text) != FileStatus::OK)
    {
        Log::error(format_text("SaveSlots: could not write %s", path.c_str()));
        return false;
    }
    return true;
}

// A missing, unreadable or oversized index gives the default one, so callers need no failure path
// of their own.
SlotIndex read_index()
{
    const TextRead read = Files::read_text(index_path(), STORE_FILE_CAP_BYTES);
    return read.ok() ? SlotFiles::read_index(read.text) : SlotIndex{};
}

bool write_index(const SlotIndex& index) { return write_file(index_path(), SlotFiles::index_text(index)); }

SlotSummary read_summary(int slot)
{
    const TextRead read = Files::read_text(summary_path(slot), STORE_FILE_CAP_BYTES);
    return read.ok() ? SlotFiles::read_summary(read.text) : SlotSummary{};
}

bool write_summary(int slot, const SlotSummary& summary)
{
    return write_file(summary_path(slot), SlotFiles::summary_text(summary));
}

// Missing, or holding nothing but the temp files a killed write left behind.
bool folder_empty(int slot)
{
    // all_of is true for an empty list, so a folder with no entries needs no check of its own.
    const std::vector<std::string> names = Files::list_dir(folder_of(slot));
    return std::all_of(names.begin(), names.end(),
                       [](const std::string& name) { return AtomicFile::is_temp_name(name); });
}

bool listed(const std::vector<int>& slots, int slot)
{
    return std::find(slots.begin(), slots.end(), slot) != slots.end();
}

// A slot marked for erase counts as empty at once, although its files stay on disk until the next
// boot. A number that is no slot is empty too.
bool empty_with(const SlotIndex& index, int slot)
{
    return !is_slot(slot) || listed(index.erase, slot) || folder_empty(slot);
}

// Among the filled slots other than `besides`, the one saved last; the lower number on a tie; 0 for none.
int newest_with(int besides, const std::function<bool(int)>& empty)
{
    int best = 0;
    // Below any real time, so a filled slot whose summary has no last_played (0) still beats
    // finding none.
    std::int64_t best_time = -1;
    for (int slot = 1; slot <= SaveSlots::COUNT; ++slot)
    {
        if (slot == besides || empty(slot))
        {
            continue;
        }
        const std::int64_t played = read_summary(slot).last_played;
        if (played > best_time)
        {
            best = slot;
            best_time = played;
        }
    }
    return best;
}

// The slot to play: the last one while it holds a game, else the newest filled one, else the last one (or 1).
int settle(int last, const std::function<bool(int)>& empty)
{
    if (is_slot(last) && !empty(last))
    {
        return last;
    }
    const int newest = newest_with(0, empty);
    if (newest > 0)
    {
        return newest;
    }
    return is_slot(last) ? last : 1;
}

// The name is appended to both the root and slot 1's folder, so anything that could point to
// another folder, or cut the path short, is turned down.
bool is_plain_name(std::string_view name)
{
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
           name.find('\0') == std::string_view::npos;
}

// Copies the older files into slot 1 and deletes them from the root once every copy is whole; the number of
// files moved, or nothing when the migration failed and must be tried again at the next start.
std::optional<int> migrate(const std::vector<std::string>& names)
{
    // Names whose copy in slot 1 is known to match. Nothing leaves the root until the loop has
    // gone through the whole list, so an early return keeps all the originals.
    std::vector<std::string> moved;
    for (const std::string& name : names)
    {
        const bool device_wide = std::find(SaveSlots::DEVICE_WIDE.begin(), SaveSlots::DEVICE_WIDE.end(),
                                           name) != SaveSlots::DEVICE_WIDE.end();
        // A name that is turned down is skipped and does not hold up the rest of the migration.
        if (device_wide || !is_plain_name(name))
        {
            Log::error(format_text("SaveSlots: %s is device-wide or not a plain file name, so it stays put",
                                   name.c_str()));
            continue;
        }
        const std::string old_path = std::string(SaveSlots::ROOT) + name;
        const TextRead old_file = Files::read_text(old_path);
        // The list may name files that this device never had; that is no failure.
        if (old_file.status == FileStatus::MISSING)
        {
            continue;
        }
        if (!old_file.ok())
        {
            Log::error(format_text("SaveSlots: could not read %s, so the migration waits for the next start",
                                   old_path.c_str()));
            return std::nullopt;
        }
        const std::string copy_path = folder_of(1) + "/" + name;
        const TextRead there = Files::read_text(copy_path);
        if (there.ok())
        {
            // A copy from a start that was cut off counts; slot 1's own different file is never replaced.
            if (there.text == old_file.text)
            {
                moved.push_back(name);
            }
            else
            {
                Log::error(
                    format_text("SaveSlots: %s differs from slot 1's copy, so both stay", name.c_str()));
            }
            continue;
        }
        // Something may be there that cannot be compared, so writing now could replace slot 1's
        // own file.
        if (there.status != FileStatus::MISSING)
        {
            Log::error(format_text("SaveSlots: could not read %s, so the migration waits for the next start",
                                   copy_path.c_str()));
            return std::nullopt;
        }
        if (!write_file(copy_path, old_file.text))
        {
            return std::nullopt;
        }
        // The original is deleted later on the strength of this copy, so the copy is read again
        // and compared in full. A matching copy left by a failed run is recognised by the
        // comparison above at the next start.
        const TextRead back = Files::read_text(copy_path);
        if (!back.ok() || back.text != old_file.text)
        {
            Log::error(format_text("SaveSlots: the copy %s did not read back whole, so the migration waits "
                                   "for the next start",
                                   copy_path.c_str()));
            return std::nullopt;
        }
        moved.push_back(name);
    }
    for (const std::string& name : moved)
    {
        if (Files::exists(folder_of(1) + "/" + name))
        {
            (void)Files::remove(std::string(SaveSlots::ROOT) + name);
        }
    }
    // 0 is a finished migration with nothing to bring over, unlike nullopt, which makes boot leave
    // `migrated` unset.
    return static_cast<int>(moved.size());
}

// Lets the public methods be called before an explicit boot. boot has no such guard: calling it
// again applies the waiting index again and drops unsaved play.
void ensure_booted()
{
    if (!store().booted)
    {
        SaveSlots::boot();
    }
}

// True means refused, so callers return their own failure value straight away.
bool refuse_slot(int slot, const char* operation)
{
    if (is_slot(slot))
    {
        return false;
    }
    Log::error(format_text("SaveSlots: %s was given slot %d, which is no slot, so nothing changed", operation,
                           slot));
    return true;
}

// Days since 1970-01-01 to a month (1 to 12) and a day of the month.
std::pair<int, int> month_and_day(std::int64_t days)
{
    // Counts from 1 March of year 0, so a leap day is the last day of its year. Day 0 (1 January
    // 1970) becomes 719468: era 4, day 135080 of the era, year 369, day 306 of that year, mp 10,
    // which gives month 1, day 1.
    days += 719468;
    // An era is 400 years, or 146097 days. Division truncates toward zero, so a negative count is
    // moved down first to land in the era before.
    const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const std::int64_t doe = days - era * 146097;
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Months run from March as 0; each run of five from March has 153 days (31, 30, 31, 30, 31).
    // So mp 0 to 9 is March to December, and 10 and 11 are January and February.
    const std::int64_t mp = (5 * doy + 2) / 153;
    const auto day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const auto month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    return {month, day};
}

// Rounds down where plain division rounds toward zero: -3599 / 86400 is 0, but floor_div gives -1,
// the day before 1970-01-01.
std::int64_t floor_div(std::int64_t a, std::int64_t b) { return a / b - (a % b != 0 && (a < 0) != (b < 0)); }
} // namespace

// [SECTION] Start and place

void SaveSlots::boot(const std::optional<std::vector<std::string>>& legacy)
{
    StoreState& s = store();
    // Set before any disk work, so a boot whose writes fail still counts and later calls do not
    // repeat it.
    s.booted = true;
    if (Files::make_dirs(store_dir()) != FileStatus::OK)
    {
        Log::error(format_text("SaveSlots: could not write %s", store_dir().c_str()));
    }
    SlotIndex index = read_index();
    // The index as it was read. If the new one cannot be written, its erase list is still the one
    // in force.
    const SlotIndex on_disk = index;

    int moved = 0;
    if (!index.migrated)
    {
        // A failed migration leaves `migrated` false and the rest of the boot goes on; the next
        // boot tries again.
        const std::optional<int> migrated = migrate(legacy ? *legacy : legacy_files());
        if (migrated)
        {
            index.migrated = true;
            moved = *migrated;
            // With no last slot on record, the older save in slot 1 becomes the game to go on
            // with. A last slot already on record is kept.
            if (moved > 0 && index.last == 0)
            {
                index.last = 1;
                SlotSummary summary = read_summary(1);
                if (summary.created == 0)
                {
                    summary.created = now_s();
                }
                (void)write_summary(1, summary);
            }
        }
    }
    // Taken after the migration but before the waiting choice is applied, so the fallback below
    // stays in the slot played last.
    const int last_before = index.last;

    // Planned first, carried out only once the index that forgets the plan is on disk: a boot that did the
    // removals and then failed to write would repeat them at the next start, over slots played since.
    std::vector<int> removals = index.erase;
    index.erase.clear();
    std::optional<SlotChoice> choice;
    int fresh = 0;
    // 0 means nothing waits. choose sets next_play, which becomes a choice for take_choice; erase
    // leaves it false, so its `next` only moves the current slot.
    if (index.next > 0)
    {
        if (index.next_play)
        {
            choice = SlotChoice{index.next, index.next_new};
        }
        if (index.next_new)
        {
            // A new game in a slot empties it first, even when it holds an older game.
            fresh = index.next;
            if (!listed(removals, fresh))
            {
                removals.push_back(fresh);
            }
        }
        index.last = index.next;
    }
    index.next = 0;
    index.next_new = false;
    index.next_play = false;
    // Files that have just arrived from the old save are not what an erase of slot 1 meant to throw away.
    if (moved > 0)
    {
        removals.erase(std::remove(removals.begin(), removals.end(), 1), removals.end());
    }

    // The removals have not run yet, so this answers as if they had. The fresh slot counts as
    // filled, or settle would pass over it. With slot 1 erased and slot 2 filled, `erase` is [1]
    // and `next` is 2: 1 is empty, 2 is not, and slot 2 is settled on.
    const auto empty_after = [&](int slot)
    { return slot != fresh && (listed(removals, slot) || folder_empty(slot)); };
    index.last = settle(index.last, empty_after);

    s.unsaved_play = 0.0;
    s.chosen.reset();
    if (write_index(index))
    {
        for (const int slot : removals)
        {
            if (Files::remove_tree(folder_of(slot)) == FileStatus::UNWRITABLE)
            {
                Log::error(format_text("SaveSlots: could not empty %s", folder_of(slot).c_str()));
            }
        }
        if (fresh > 0)
        {
            // Gives the emptied folder a summary at once, so the slot counts as filled even if the
            // process ends before its first save.
            const std::int64_t now = now_s();
            (void)write_summary(fresh, SlotSummary{"", 0.0, now, now, Json::object()});
        }
        s.current = index.last;
        // A choice of a slot that this boot did not settle on would start play in the wrong slot.
        if (choice && choice->slot == s.current)
        {
            s.chosen = choice;
        }
    }
    else
    {
        // Nothing that waits in the index was carried out, so play goes on where it stood.
        s.current = settle(last_before, [&](int slot) { return empty_with(on_disk, slot); });
    }
    Log::info(format_text("SLOTS slot=%d", s.current));
}

// Follows the current slot, so ask for it again after a boot. The folder is made here so the
// caller can write straight away; if that fails, it is logged and the path is still returned.
std::string SaveSlots::path(std::string_view file)
{
    ensure_booted();
    const std::optional<std::string> inside = Files::normalize(file);
    if (!inside || inside->empty() || file.find('\0') != std::string_view::npos)
    {
        Log::error(format_text("SaveSlots: \"%s\" is no file name inside a slot, so it has no path",
                               std::string(file).c_str()));
        return {};
    }
    const std::string dir = folder_of(store().current);
    if (Files::make_dirs(dir) != FileStatus::OK)
    {
        Log::error(format_text("SaveSlots: could not write %s", dir.c_str()));
    }
    return dir + "/" + *inside;
}

int SaveSlots::current()
{
    ensure_booted();
    return store().current;
}

// Needs no boot and makes no folder, unlike path; it only builds the name.
std::string SaveSlots::slot_dir(int slot)
{
    if (refuse_slot(slot, "slot_dir"))
    {
        return {};
    }
    return folder_of(slot) + "/";
}

// [SECTION] The slot's summary

void SaveSlots::add_play(double seconds)
{
    ensure_booted();
    if (!std::isfinite(seconds) || seconds <= 0.0)
    {
        return;
    }
    // Held in memory until `saved` writes it; the cap keeps the sum finite.
    store().unsaved_play = std::min(store().unsaved_play + seconds, SlotFiles::PLAY_S_MAX);
}

// Lays the given fields over the stored summary, key by key, and parses the result again, so keys
// that are not given keep their stored values. The times are set after that.
bool SaveSlots::saved(const Json& fields)
{
    ensure_booted();
    const int slot = store().current;
    (void)path(SUMMARY); // makes the folder
    Json merged = SlotFiles::summary_to_json(read_summary(slot));
    if (fields.is_object())
    {
        for (auto it = fields.begin(); it != fields.end(); ++it)
        {
            merged[it.key()] = it.value();
        }
    }
    else
    {
        Log::error("SaveSlots: saved was given fields that are no dictionary, so only the times are updated");
    }
    SlotSummary summary = SlotFiles::summary_from_json(merged);
    const std::int64_t now = now_s();
    if (summary.created == 0)
    {
        summary.created = now;
    }
    // Added to the stored total: 100 s on disk and 20 s unsaved give 120 s.
    summary.play_s = std::min(summary.play_s + store().unsaved_play, SlotFiles::PLAY_S_MAX);
    summary.last_played = now;
    if (!write_summary(slot, summary))
    {
        return false; // the play stays for the next save
    }
    // Cleared only after the write succeeded; sooner would lose the play on a failure, and not at
    // all would count it twice.
    store().unsaved_play = 0.0;
    return true;
}

SlotCard SaveSlots::summary(int slot)
{
    ensure_booted();
    SlotCard card;
    card.slot = slot;
    if (refuse_slot(slot, "summary"))
    {
        return card;
    }
    // An empty slot keeps the card's defaults, so one that waits for its erase no longer shows its
    // old title and time.
    card.empty = is_empty(slot);
    card.current = slot == store().current;
    if (!card.empty)
    {
        const SlotSummary summary = read_summary(slot);
        card.title = summary.title;
        card.play_s = summary.play_s;
        card.last_played = summary.last_played;
    }
    return card;
}

// [SECTION] Choice and erase

bool SaveSlots::choose(int slot, bool is_new)
{
    ensure_booted();
    if (refuse_slot(slot, "choose"))
    {
        return false;
    }
    SlotIndex index = read_index();
    // The same choice already waits, so a repeated press succeeds without another write.
    if (index.next == slot && index.next_new == is_new && index.next_play)
    {
        return true;
    }
    index.next = slot;
    index.next_new = is_new;
    index.next_play = true;
    return write_index(index);
}

// Does not boot by itself, so it gives nothing before the first boot. Reading clears the choice,
// so a second call gives nothing either.
std::optional<SlotChoice> SaveSlots::take_choice()
{
    std::optional<SlotChoice> choice = store().chosen;
    store().chosen.reset();
    return choice;
}

bool SaveSlots::erase(int slot)
{
    ensure_booted();
    if (refuse_slot(slot, "erase"))
    {
        return false;
    }
    // No running game writes to another slot, so its folder can go now.
    if (slot != store().current)
    {
        if (Files::remove_tree(folder_of(slot)) == FileStatus::UNWRITABLE)
        {
            Log::error(format_text("SaveSlots: could not empty %s", folder_of(slot).c_str()));
            return false;
        }
        return true;
    }
    // The slot in use keeps its folder for the way-out save; the next boot empties it.
    SlotIndex index = read_index();
    // Leaves out `slot` by number, since it is not yet in the erase list on disk and would still
    // count as filled.
    const int other = newest_filled(slot);
    if (!listed(index.erase, slot))
    {
        index.erase.push_back(slot);
    }
    // Replaces any choice that was waiting. With slot 1 in use and slot 3 the newest other game,
    // the next boot moves to 3; with no other game it stays on 1, emptied.
    index.next = other > 0 ? other : slot;
    index.next_new = false;
    index.next_play = false;
    return write_index(index);
}

// [SECTION] Queries

bool SaveSlots::is_empty(int slot)
{
    ensure_booted();
    return empty_with(read_index(), slot);
}

// Slots start at 1, so the default 0 leaves none out. One read of the index serves the whole
// search.
int SaveSlots::newest_filled(int besides)
{
    ensure_booted();
    const SlotIndex index = read_index();
    return newest_with(besides, [&](int slot) { return empty_with(index, slot); });
}

bool SaveSlots::any_filled() { return newest_filled() > 0; }

int SaveSlots::filled_count()
{
    int count = 0;
    for (int slot = 1; slot <= COUNT; ++slot)
    {
        count += is_empty(slot) ? 0 : 1;
    }
    return count;
}

// [SECTION] Texts

std::string SaveSlots::play_time_text(double seconds)
{
    if (!(seconds >= 60.0)) // NaN too
    {
        return "Under a minute";
    }
    const auto minutes = static_cast<std::int64_t>(std::min(std::trunc(seconds / 60.0), MINUTES_MAX));
    if (minutes < 60)
    {
        return format_text("%lld m", static_cast<long long>(minutes));
    }
    return format_text("%lld h %lld m", static_cast<long long>(minutes / 60),
                       static_cast<long long>(minutes % 60));
}

// Counts calendar days in local time, not spans of 24 hours: ten to midnight and ten past are a
// day apart and read "Yesterday".
std::string SaveSlots::last_played_text(std::int64_t when, std::int64_t now, std::optional<int> bias_minutes)
{
    if (now < 0)
    {
        now = now_s();
    }
    if (when <= 0 || when > SlotFiles::TIME_MAX_S || now > SlotFiles::TIME_MAX_S)
    {
        return {};
    }
    const int bias =
        std::clamp(bias_minutes.value_or(Os::timezone_offset_minutes()), -BIAS_MAX_MINUTES, BIAS_MAX_MINUTES);
    // Both times are shifted before the split into days. With a bias of 60, 84600 and 90000 become
    // 88200 and 93600, both in day 1, so "Today"; unshifted they would fall in days 0 and 1.
    const std::int64_t shift = std::int64_t{bias} * 60;
    const std::int64_t day_when = floor_div(when + shift, DAY_S);
    const std::int64_t days = floor_div(now + shift, DAY_S) - day_when;
    // A time later than `now`, as after the clock was set back, also reads "Today".
    if (days <= 0)
    {
        return "Today";
    }
    if (days == 1)
    {
        return "Yesterday";
    }
    if (days < 7)
    {
        return format_text("%lld days ago", static_cast<long long>(days));
    }
    // From the seventh day on the text is a date without its year, taken from the shifted day.
    const auto [month, day] = month_and_day(day_when);
    return format_text("%s %d", std::string(MONTHS[static_cast<std::size_t>(month - 1)]).c_str(), day);
}

// A slot with no title gives the play time alone; an empty one gives "Under a minute", as its card
// holds 0 s.
std::string SaveSlots::loss_line(int slot)
{
    const SlotCard card = summary(slot);
    const std::string played = play_time_text(card.play_s);
    return card.title.empty() ? played : card.title + ", " + played;
}

// Empty while fewer than two slots are filled, since there is then no other game to tell this one
// from.
std::string SaveSlots::start_line()
{
    if (filled_count() < 2)
    {
        return {};
    }
    const int slot = current();
    const std::string title = summary(slot).title;
    return title.empty() ? format_text("Slot %d", slot) : format_text("Slot %d, %s", slot, title.c_str());
}

// The exact opposite of start_line having text, so just one of the two applies at a time.
bool SaveSlots::more_row() { return start_line().empty(); }

std::vector<std::string> SaveSlots::legacy_files()
{
    return ConstantsFile::load(SETUP).get_strings("LEGACY_FILES", {});
}

// Touches memory only; the next call that needs the store boots again from the index on disk.
void SaveSlots::reset_class_state() { store() = StoreState{}; }

} // namespace razebrook

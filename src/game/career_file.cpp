// Reading, writing and keeping aside the career's save.
#include "game/career_file.h"

#include "engine/platform/files.h"
#include "engine/platform/log.h"
#include "engine/platform/os.h"
#include "game/crash_report.h"
#include "sim/save_json.h"

#include <algorithm>
#include <cctype>
#include <set>
#include <vector>

namespace razebrook
{

namespace
{
constexpr std::size_t STAMP_CHARS = 15; // YYYYMMDDTHHMMSS

// The set is a function-local static, so it is built at the first call and then lives until the
// program ends. read() adds to it, write() looks paths up in it and reset_class_state() empties
// it.
std::set<std::string>& held()
{
    static std::set<std::string> paths;
    return paths;
}

// One spelling per file, so "user://a//b" and "user://a/b" are the same held save.
std::string key_of(std::string_view path)
{
    // A path that does not resolve is keyed by its own text, so a save with a bad path can still
    // be held and found again.
    const auto host = Files::resolve(path);
    return host ? host->lexically_normal().string() : std::string(path);
}

// "2026-12-31T08:27:52" to "20261231T082752".
std::string compact_stamp()
{
    std::string stamp;
    for (const char c : Os::utc_datetime_text())
    {
        if (c != '-' && c != ':')
        {
            stamp += c;
        }
    }
    return stamp;
}

// The length is tested first, so reading text[8] stays in bounds for a short or empty name. Only
// the shape is checked: fifteen characters, digits except for the T, with no check that the month
// or hour exists.
bool is_stamp(std::string_view text)
{
    if (text.size() != STAMP_CHARS || text[8] != 'T')
    {
        return false;
    }
    for (std::size_t i = 0; i < STAMP_CHARS; ++i)
    {
        // isdigit is undefined for a negative char, which a non-ASCII file name can hold, hence
        // the cast.
        if (i != 8 && std::isdigit(static_cast<unsigned char>(text[i])) == 0)
        {
            return false;
        }
    }
    return true;
}

struct AsideName
{
    std::string entry; // as listed, a trailing '/' for a folder
    std::string stamp;
    // A name with no number counts as 1, so it ranks as older than ".2" of the same second.
    int number = 1;
};

// A name this file gave a save kept aside for `why`: the stamp and its number; nothing otherwise.
std::optional<AsideName> aside_name(const std::string& entry, std::string_view prefix)
{
    std::string_view name = entry;
    if (name.ends_with('/'))
    {
        name.remove_suffix(1);
    }
    if (!name.starts_with(prefix))
    {
        return std::nullopt;
    }
    name.remove_prefix(prefix.size());
    if (!is_stamp(name.substr(0, STAMP_CHARS)))
    {
        return std::nullopt;
    }
    AsideName out{entry, std::string(name.substr(0, STAMP_CHARS)), 1};
    const std::string_view rest = name.substr(STAMP_CHARS);
    if (rest.empty())
    {
        return out;
    }
    // The suffix is a dot and one to three digits, which covers the largest number keep_aside()
    // can give, NAME_TRIES (100), and keeps the stoi below from overflowing or throwing.
    if (rest.size() < 2 || rest.size() > 4 || rest.front() != '.' ||
        !std::all_of(rest.begin() + 1, rest.end(),
                     [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
    {
        return std::nullopt;
    }
    out.number = std::stoi(std::string(rest.substr(1)));
    return out;
}

// Keeps the one just moved and the newest others up to the bound; a clock set back never costs the newest.
void prune(const std::string& folder, const std::string& prefix, const std::string& moved)
{
    std::vector<AsideName> others;
    for (const std::string& entry : Files::list_dir(folder.empty() ? "." : folder))
    {
        std::optional<AsideName> name = aside_name(entry, prefix);
        // The save just moved is left out of the ranking, so its own stamp cannot get it removed.
        // A moved folder is listed with a trailing slash, so both spellings are compared.
        if (name && (entry == moved || entry == moved + "/"))
        {
            continue;
        }
        if (name)
        {
            others.push_back(std::move(*name));
        }
    }
    // Newest first. Stamps have a fixed width, so comparing them as text orders them by time;
    // numbers are compared as integers, so 10 ranks above 9.
    std::sort(others.begin(), others.end(),
              [](const AsideName& a, const AsideName& b)
              { return a.stamp != b.stamp ? a.stamp > b.stamp : a.number > b.number; });
    // One place of KEEP_ASIDE_MAX belongs to the save just moved, so with a bound of 3 the two
    // newest others stay and removal starts at index 2.
    for (std::size_t i = CareerFile::KEEP_ASIDE_MAX - 1; i < others.size(); ++i)
    {
        const std::string& entry = others[i].entry;
        const std::string path = folder + (entry.ends_with('/') ? entry.substr(0, entry.size() - 1) : entry);
        if ((entry.ends_with('/') ? Files::remove_tree(path) : Files::remove(path)) == FileStatus::UNWRITABLE)
        {
            Log::error(
                format_text("CareerFile: could not remove %s, an older save kept aside", path.c_str()));
        }
    }
}
} // namespace

// Ends in one of four ways. A missing file returns at once, and a parsed one fills the state.
// Anything else goes to keep_aside(), and if that fails the path is held, which makes write()
// refuse it. Except after READ, the state is the default one.
CareerRead CareerFile::read(std::string_view path)
{
    CareerRead out;
    const TextRead text = Files::read_text(path);
    if (text.status == FileStatus::MISSING)
    {
        return out;
    }
    std::string_view why = "unreadable";
    if (text.ok())
    {
        SaveStateRead read = SaveState::from_dict(SaveJson::parse(text.text));
        if (read.status == SaveStateRead::Status::READ)
        {
            out.status = CareerStatus::READ;
            out.state = std::move(read.state);
            return out;
        }
        if (read.status == SaveStateRead::Status::NEWER_VERSION)
        {
            why = "newer";
        }
    }
    // A bad path has nothing that could be renamed, so it skips the move and is held directly.
    const KeptAside kept =
        text.status == FileStatus::BAD_PATH ? KeptAside{FileStatus::BAD_PATH, {}} : keep_aside(path, why);
    if (kept.status == FileStatus::OK)
    {
        out.status = CareerStatus::KEPT_ASIDE;
        out.kept_as = kept.path;
        return out;
    }
    held().insert(key_of(path));
    out.status = CareerStatus::HELD;
    Log::error(
        format_text("CareerFile: the save %s can neither be read nor moved aside (%s), so a fresh career "
                    "starts and the file is not written over in this run",
                    std::string(path).c_str(), file_status_name(kept.status)));
    return out;
}

// The held check comes before any file access, because a write here would destroy the only copy of
// a save that could not be moved.
FileStatus CareerFile::write(std::string_view path, const SaveState& state)
{
    if (held().contains(key_of(path)))
    {
        Log::error(format_text("CareerFile: the save %s was not written, so the file that could not be read "
                               "stays as it is",
                               std::string(path).c_str()));
        return FileStatus::UNWRITABLE;
    }
    return Files::write_text(path, SaveJson::dump(state.to_dict()));
}

// Works by renaming within the same folder, so the contents are never copied or rewritten. Any
// result but OK carries an empty path.
KeptAside CareerFile::keep_aside(std::string_view path, std::string_view why)
{
    // The reason becomes part of the file name and of the prefix prune() matches, so a word
    // outside WHYS is refused before anything moves.
    if (std::find(WHYS.begin(), WHYS.end(), why) == WHYS.end())
    {
        Log::error(format_text("CareerFile: \"%s\" is no reason to keep a save aside, so %s stays",
                               std::string(why).c_str(), std::string(path).c_str()));
        return {FileStatus::BAD_PATH, {}};
    }
    const std::size_t slash = path.rfind('/');
    const std::string folder(slash == std::string_view::npos ? std::string_view{}
                                                             : path.substr(0, slash + 1));
    const std::string name(path.substr(folder.size()));
    if (name.empty())
    {
        return {FileStatus::BAD_PATH, {}};
    }
    const std::string prefix = name + "." + std::string(why) + ".";
    const std::string first = prefix + compact_stamp();
    std::string moved;
    FileStatus status = FileStatus::EXISTS;
    // Only EXISTS leads to another try, with ".2", ".3" and so on; any other status ends the loop.
    // If all the names are taken, EXISTS itself is returned.
    for (int n = 1; n <= NAME_TRIES && status == FileStatus::EXISTS; ++n)
    {
        moved = n == 1 ? first : first + "." + std::to_string(n);
        status = Files::rename(path, folder + moved);
    }
    if (status == FileStatus::UNSYNCED)
    {
        status = FileStatus::OK; // moved; only a power cut could undo it
    }
    if (status != FileStatus::OK)
    {
        return {status, {}};
    }
    // Reached only after a successful move, so a failed one never costs an older save. The prefix
    // includes the reason, so each reason has its own bound.
    prune(folder, prefix, moved);
    const std::string kept = folder + moved;
    Log::error(format_text("CareerFile: the save %s was kept aside as %s (%s)", std::string(path).c_str(),
                           kept.c_str(), std::string(why).c_str()));
    (void)CrashReport::write(CrashReport::capture(
        format_text("save kept aside as %s (%s)", kept.c_str(), std::string(why).c_str())));
    return {FileStatus::OK, kept};
}

// After this, write() accepts the formerly held paths again.
void CareerFile::reset_class_state() { held().clear(); }

} // namespace razebrook

// Path schemes, the escape guard and whole-file reads and writes.
#include "engine/platform/files.h"

#include "engine/platform/log.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

namespace razebrook
{

// Turns the program's path strings into host paths and does whole-file work on them. The public
// calls that take a path string go through resolve(), which picks a root folder by scheme and lets
// normalize() reject climbs out of it, before the file system is touched. The two roots live in
// one shared static record, filled on first use or by the setters, so set a root before anything
// resolves against it. Outcomes come back as FileStatus values, which the two switches here turn
// into log text. Writes go through AtomicFile; deleting a tree and renaming first pass the
// is_a_root() guard.
const char* file_status_name(FileStatus status)
{
    switch (status)
    {
    case FileStatus::OK:
        return "ok";
    case FileStatus::MISSING:
        return "missing";
    case FileStatus::UNREADABLE:
        return "unreadable";
    case FileStatus::UNWRITABLE:
        return "unwritable";
    case FileStatus::BAD_PATH:
        return "bad path";
    case FileStatus::MALFORMED:
        return "malformed";
    case FileStatus::WRONG_KIND:
        return "wrong kind";
    case FileStatus::NOT_A_FILE:
        return "not a file";
    case FileStatus::TOO_LARGE:
        return "too large";
    case FileStatus::NAME_TOO_LONG:
        return "name too long";
    case FileStatus::UNSYNCED:
        return "unsynced";
    case FileStatus::EXISTS:
        return "exists";
    }
    // Reached only by a value outside the enumerators. The switch has no default label, so
    // compilers that warn about unhandled enumerators can point here when one is added.
    return "unknown";
}

const char* file_status_message(FileStatus status)
{
    switch (status)
    {
    case FileStatus::OK:
        return "The file was read or written.";
    case FileStatus::MISSING:
        return "There is nothing at that path.";
    case FileStatus::UNREADABLE:
        return "The file is there but could not be read.";
    case FileStatus::UNWRITABLE:
        return "The file could not be written; its old content, if any, is intact.";
    case FileStatus::BAD_PATH:
        return "The path leaves its folder, names no known place, holds a NUL or names a whole root folder.";
    case FileStatus::MALFORMED:
        return "The text is not JSON, or it nests deeper than the reader takes.";
    case FileStatus::WRONG_KIND:
        return "The JSON is not the kind of value asked for.";
    case FileStatus::NOT_A_FILE:
        return "A folder, device, pipe or socket stands where a regular file should be.";
    case FileStatus::TOO_LARGE:
        return "The file is larger than the reader takes; nothing was read.";
    case FileStatus::NAME_TOO_LONG:
        return "The file's name is too long for the file system; its old content, if any, is intact.";
    case FileStatus::UNSYNCED:
        return "The file was written, but its folder could not be synced: a power cut may undo the write.";
    case FileStatus::EXISTS:
        return "Something already stands at the target path; nothing was moved.";
    }
    return "Unknown file status.";
}

namespace
{
namespace fs = std::filesystem;

// An empty optional means "not chosen yet": project_root() and user_dir() fill it on first use and
// then keep answering with the same path.
struct Roots
{
    std::optional<fs::path> project;
    std::optional<fs::path> user;
    bool user_given = false; // set_user_dir chose the folder, so it is not the player's own
};

// A function-local static is built on the first call, so code that runs during static
// initialisation can already use the roots.
Roots& roots()
{
    static Roots instance;
    return instance;
}
} // namespace

void Files::set_project_root(const fs::path& root)
{
    std::error_code ec;
    fs::path absolute = fs::absolute(root, ec);
    // Made absolute so that a later change of working directory does not move the project. The
    // clean-up is purely textual: links stay as spelled and the folder need not exist.
    roots().project = ec ? root : absolute.lexically_normal();
}

fs::path Files::project_root()
{
    if (!roots().project)
    {
        std::error_code ec;
        fs::path cwd = fs::current_path(ec);
        // The working directory is kept from the first call on; "." stands in when it cannot be
        // read.
        roots().project = ec ? fs::path(".") : cwd;
    }
    return *roots().project;
}

bool Files::set_user_dir(const fs::path& dir)
{
    std::error_code ec;
    if (dir.empty() || !fs::is_directory(dir, ec))
    {
        return false;
    }
    // Resolves links and relative spellings now, so the stored folder does not depend on the
    // working directory. The roots are assigned only after this succeeds, which leaves them
    // untouched on failure.
    fs::path canonical = fs::canonical(dir, ec);
    if (ec)
    {
        return false;
    }
    roots().user = canonical;
    roots().user_given = true;
    return true;
}

bool Files::user_dir_is_default() { return !roots().user_given; }

void Files::reset_user_dir()
{
    // Only forgets the choice. The next user_dir() call reads the environment again and makes the
    // default folder if needed.
    roots().user.reset();
    roots().user_given = false;
}

fs::path Files::user_dir()
{
    if (!roots().user)
    {
        fs::path base;
        // A relative value is ignored, as the XDG base directory rules ask: "data" falls through
        // to HOME, while "/data" gives /data/razebrook.
        if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && xdg[0] == '/')
        {
            base = xdg;
        }
        else if (const char* home = std::getenv("HOME"); home != nullptr && home[0] != '\0')
        {
            base = fs::path(home) / ".local" / "share";
        }
        else
        {
            base = fs::temp_directory_path();
        }
        fs::path dir = base / APP_FOLDER;
        std::error_code ec;
        fs::create_directories(dir, ec);
        if (ec)
        {
            Log::error("The per-user folder " + dir.string() +
                       " could not be made; saves will fail until it can.");
        }
        // Remembered even when the folder could not be made, so the error above is logged once and
        // not on every lookup.
        roots().user = dir;
    }
    return *roots().user;
}

std::optional<std::string> Files::normalize(std::string_view relative)
{
    // The parts are views into the caller's text, used as a stack: a name pushes, ".." pops.
    // "a/./b/../c" goes a, then a b, then a, then a c, and joins to "a/c".
    std::vector<std::string_view> parts;
    while (!relative.empty())
    {
        const std::size_t slash = relative.find('/');
        const std::string_view part = relative.substr(0, slash);
        relative = slash == std::string_view::npos ? std::string_view{} : relative.substr(slash + 1);
        if (part.empty() || part == ".")
        {
            // Drops the empty names from doubled or leading slashes, so "a//b" equals "a/b" and a
            // leading slash cannot restart at the host's root.
            continue;
        }
        if (part == "..")
        {
            // The depth is checked at each step, not at the end: "a/../../b" pops a, then finds
            // nothing left to pop and is refused, although b follows.
            if (parts.empty())
            {
                return std::nullopt;
            }
            parts.pop_back();
            continue;
        }
        if (part.find('\0') != std::string_view::npos)
        {
            return std::nullopt;
        }
        parts.push_back(part);
    }
    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i)
    {
        if (i > 0)
        {
            out += '/';
        }
        out += parts[i];
    }
    // An empty result means the start folder itself, as for "a/..", and is distinct from nullopt,
    // which means refused.
    return out;
}

std::optional<fs::path> Files::resolve(std::string_view path)
{
    // A NUL would cut the host path short; a colon in the first name is a scheme spelled wrong.
    if (path.empty() || path.find('\0') != std::string_view::npos)
    {
        return std::nullopt;
    }
    fs::path root;
    std::string_view rest = path;
    if (path.starts_with(PROJECT_SCHEME))
    {
        root = project_root();
        rest.remove_prefix(PROJECT_SCHEME.size());
    }
    else if (path.starts_with(USER_SCHEME))
    {
        root = user_dir();
        rest.remove_prefix(USER_SCHEME.size());
    }
    else if (path.find("://") != std::string_view::npos ||
             path.substr(0, path.find('/')).find(':') != std::string_view::npos)
    {
        return std::nullopt; // a scheme we do not know, or one of ours spelled wrong
    }
    else if (path.front() == '/')
    {
        // Absolute paths have no folder to escape from, so they skip normalize(); ".." at the top
        // stays at the top, turning "/a/../../b" into "/b".
        return fs::path(path).lexically_normal();
    }
    else
    {
        root = project_root();
    }
    const std::optional<std::string> inside = normalize(rest);
    if (!inside)
    {
        return std::nullopt;
    }
    // Joining an empty name would add a trailing slash, giving a path that no longer equals the
    // root. list_project_files() compares against the root and relies on this.
    return inside->empty() ? root : root / *inside;
}

bool Files::exists(std::string_view path)
{
    const auto host = resolve(path);
    std::error_code ec;
    // The error_code overload reports failures as false instead of throwing. Links are followed,
    // so a dangling link does not exist here, though remove() still finds it.
    return host && fs::exists(*host, ec);
}

bool Files::is_dir(std::string_view path)
{
    const auto host = resolve(path);
    std::error_code ec;
    return host && fs::is_directory(*host, ec);
}

TextRead Files::read_text(std::string_view path, std::size_t max_bytes)
{
    const auto host = resolve(path);
    if (!host)
    {
        return TextRead{FileStatus::BAD_PATH, {}};
    }
    // Looked at before opening, so a pipe is never waited on and a device never touched.
    struct stat named = {};
    if (::stat(host->c_str(), &named) != 0)
    {
        // ENOTDIR arises when a parent in the path is a plain file, as in "notes.txt/x"; nothing
        // can be there, so it counts as missing.
        return TextRead{errno == ENOENT || errno == ENOTDIR ? FileStatus::MISSING : FileStatus::UNREADABLE,
                        {}};
    }
    if (!S_ISREG(named.st_mode))
    {
        return TextRead{FileStatus::NOT_A_FILE, {}};
    }
    // The path may have changed since the stat. O_NONBLOCK keeps the open from waiting on a pipe
    // without a writer, O_NOCTTY keeps a terminal from becoming the controlling one, and O_CLOEXEC
    // keeps the descriptor out of executed programs.
    const int fd = ::open(host->c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
    {
        return TextRead{errno == ENOENT ? FileStatus::MISSING : FileStatus::UNREADABLE, {}};
    }
    TextRead read{FileStatus::OK, {}};
    struct stat opened = {};
    // Asks about the open descriptor, not the name, so the answer holds for the very file that is
    // read below.
    if (::fstat(fd, &opened) != 0)
    {
        read.status = FileStatus::UNREADABLE;
    }
    else if (!S_ISREG(opened.st_mode)) // swapped between the look and the open
    {
        read.status = FileStatus::NOT_A_FILE;
    }
    else if (opened.st_size < 0 || static_cast<std::uintmax_t>(opened.st_size) > max_bytes)
    {
        read.status = FileStatus::TOO_LARGE;
    }
    else
    {
        try
        {
            // The size only saves reallocations. The loop reads until end of file, since some
            // files, such as those in /proc, report a size of 0 yet have content.
            read.text.reserve(static_cast<std::size_t>(opened.st_size));
            std::array<char, 65536> chunk{};
            for (;;)
            {
                const ssize_t n = ::read(fd, chunk.data(), chunk.size());
                if (n < 0 && errno == EINTR)
                {
                    continue;
                }
                if (n < 0)
                {
                    read.status = FileStatus::UNREADABLE;
                    break;
                }
                if (n == 0)
                {
                    break;
                }
                // The file may grow while it is read: the cap holds for what is read, not what was seen.
                if (static_cast<std::size_t>(n) > max_bytes - read.text.size())
                {
                    read.status = FileStatus::TOO_LARGE;
                    break;
                }
                read.text.append(chunk.data(), static_cast<std::size_t>(n));
            }
        }
        catch (const std::bad_alloc&)
        {
            read.status = FileStatus::TOO_LARGE;
        }
    }
    ::close(fd);
    if (!read.ok())
    {
        // Throws away what was read before the failure, so a caller never takes half a file for a
        // whole one.
        read.text = std::string();
    }
    return read;
}

FileStatus Files::write_text(std::string_view path, std::string_view text)
{
    return write_with(path, [text](AtomicFile& file) { return file.write(text); });
}

FileStatus Files::write_with(std::string_view path, const std::function<bool(AtomicFile&)>& fill)
{
    const auto host = resolve(path);
    // An empty file name means the host's root or an absolute path ending in a slash. Scheme and
    // relative paths lose their trailing slash in normalize().
    if (!host || host->filename().empty())
    {
        return FileStatus::BAD_PATH;
    }
    AtomicFile file;
    if (const FileStatus opened = file.open(*host); opened != FileStatus::OK)
    {
        return opened;
    }
    // The commit is reached only when fill reports success; otherwise the temporary content is
    // dropped and the target keeps its old bytes.
    if (!fill(file))
    {
        file.abort();
        return FileStatus::UNWRITABLE;
    }
    return file.commit();
}

FileStatus Files::make_dirs(std::string_view path)
{
    const auto host = resolve(path);
    if (!host)
    {
        return FileStatus::BAD_PATH;
    }
    std::error_code ec;
    fs::create_directories(*host, ec);
    // create_directories() returns false for a folder that already exists, so its result is
    // ignored and the folder itself is checked.
    return !ec && fs::is_directory(*host, ec) ? FileStatus::OK : FileStatus::UNWRITABLE;
}

FileStatus Files::remove(std::string_view path)
{
    const auto host = resolve(path);
    if (!host)
    {
        return FileStatus::BAD_PATH;
    }
    std::error_code ec;
    // Looks at the entry without following it, so a dangling link can be deleted too.
    if (!fs::exists(fs::symlink_status(*host, ec)))
    {
        return FileStatus::MISSING;
    }
    return fs::remove(*host, ec) && !ec ? FileStatus::OK : FileStatus::UNWRITABLE;
}

namespace
{
// The names of a path made canonical as far as it exists, leaving out empty and "." names, so that "a/",
// "a/." and a link to a spell the same folder.
std::vector<fs::path> canonical_names(const fs::path& path)
{
    std::error_code ec;
    // Resolves links in the part that exists and keeps the rest as text, so a rename target that
    // is not there yet can be compared as well.
    fs::path canonical = fs::weakly_canonical(path, ec);
    if (ec)
    {
        canonical = path.lexically_normal();
    }
    std::vector<fs::path> names;
    for (const fs::path& name : canonical.lexically_normal())
    {
        if (!name.empty() && name != ".")
        {
            names.push_back(name);
        }
    }
    return names;
}

// True when `folder` is `root` or holds it.
bool holds(const std::vector<fs::path>& folder, const std::vector<fs::path>& root)
{
    // Whole names are compared, not characters: /home/a holds /home/a/b but not /home/ab. The size
    // test comes first because std::equal would otherwise read past the end of root.
    return folder.size() <= root.size() && std::equal(folder.begin(), folder.end(), root.begin());
}

// The file system's root, the project folder, the user folder or a folder holding one of them.
bool is_a_root(const fs::path& host)
{
    const std::vector<fs::path> names = canonical_names(host);
    // The leading "/" counts as a name, so a list of one is the file system's root itself. The
    // user_dir() call may create the default user folder as a side effect.
    return names.size() <= 1 || holds(names, canonical_names(Files::project_root())) ||
           holds(names, canonical_names(Files::user_dir()));
}

void sync_folder(const fs::path& folder, bool& synced)
{
    // A bare file name has an empty parent path, which stands for the working directory. The flag
    // is only ever cleared, so several calls can share one.
    const int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0)
    {
        synced = false;
        return;
    }
    // File systems that cannot sync a folder say EINVAL; there is nothing more to do on those.
    if (::fsync(dir) != 0 && errno != EINVAL)
    {
        synced = false;
    }
    ::close(dir);
}
} // namespace

FileStatus Files::remove_tree(std::string_view path)
{
    const auto host = resolve(path);
    if (!host)
    {
        return FileStatus::BAD_PATH;
    }
    // Must come before the removal. Links are resolved for this test, so a link that leads to the
    // project folder is refused as well.
    if (is_a_root(*host))
    {
        Log::error("remove_tree refused to delete a root folder or a folder holding one, so nothing was "
                   "deleted: " +
                   host->string());
        return FileStatus::BAD_PATH;
    }
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(*host, ec)))
    {
        return FileStatus::MISSING;
    }
    fs::remove_all(*host, ec);
    return ec ? FileStatus::UNWRITABLE : FileStatus::OK;
}

FileStatus Files::rename(std::string_view from, std::string_view to)
{
    const auto source = resolve(from);
    const auto target = resolve(to);
    if (!source || !target || source->filename().empty() || target->filename().empty())
    {
        return FileStatus::BAD_PATH;
    }
    if (is_a_root(*source) || is_a_root(*target))
    {
        Log::error("rename refused to move a root folder, a folder holding one, or onto one, so nothing "
                   "moved: " +
                   source->string() + " to " + target->string());
        return FileStatus::BAD_PATH;
    }
    struct stat there = {};
    // Looks at a link itself rather than its target. The mode is kept for the hard-link fallback
    // below.
    if (::lstat(source->c_str(), &there) != 0)
    {
        return errno == ENOENT || errno == ENOTDIR ? FileStatus::MISSING : FileStatus::UNREADABLE;
    }
    // One call that refuses an existing target, so no other writer can slip in between a look and the move.
    if (::renameat2(AT_FDCWD, source->c_str(), AT_FDCWD, target->c_str(), RENAME_NOREPLACE) != 0)
    {
        if (errno == EEXIST)
        {
            return FileStatus::EXISTS;
        }
        // Some file systems lack the no-replace move; a hard link refuses an existing name just as well.
        const bool unsupported = errno == EINVAL || errno == ENOSYS;
        // EINVAL also comes from moving a folder into itself, and folders cannot be hard-linked,
        // so only regular files go on to the fallback.
        if (!unsupported || !S_ISREG(there.st_mode))
        {
            return FileStatus::UNWRITABLE; // the target's folder is missing, read-only or elsewhere
        }
        // The new name is made before the old one goes, so the content has at least one name
        // throughout.
        if (::link(source->c_str(), target->c_str()) != 0)
        {
            return errno == EEXIST ? FileStatus::EXISTS : FileStatus::UNWRITABLE;
        }
        ::unlink(source->c_str());
    }
    bool synced = true;
    sync_folder(target->parent_path(), synced);
    // A move within one folder changes one directory and needs one sync; a move between folders
    // changes both.
    if (source->parent_path() != target->parent_path())
    {
        sync_folder(source->parent_path(), synced);
    }
    return synced ? FileStatus::OK : FileStatus::UNSYNCED;
}

std::vector<std::string> Files::list_dir(std::string_view path)
{
    std::vector<std::string> names;
    const auto host = resolve(path);
    std::error_code ec;
    if (!host || !fs::is_directory(*host, ec))
    {
        return names;
    }
    for (fs::directory_iterator it(*host, ec), end; !ec && it != end; it.increment(ec))
    {
        std::string name = it->path().filename().string();
        // Links are followed, so a link to a folder also gets the slash.
        if (it->is_directory(ec))
        {
            name += '/';
        }
        names.push_back(std::move(name));
    }
    // Directory order is unspecified, hence the sort. The added slash takes part in it: "a.txt"
    // comes before "a/", because '.' sorts before '/'.
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> Files::list_project_files(std::string_view dir)
{
    std::vector<std::string> out;
    const auto host = resolve(dir);
    std::error_code ec;
    if (!host || !fs::is_directory(*host, ec))
    {
        return out;
    }
    const fs::path root = project_root();
    // Links to folders are not descended into by default. As is_directory() still calls them
    // folders, neither they nor the files behind them are listed.
    fs::recursive_directory_iterator it(*host, fs::directory_options::skip_permission_denied, ec);
    for (fs::recursive_directory_iterator end; !ec && it != end; it.increment(ec))
    {
        const std::string name = it->path().filename().string();
        const bool is_folder = it->is_directory(ec);
        // Hidden entries (.git, editor files) and the build trees are not part of the project.
        if (name.starts_with(".") || (is_folder && it.depth() == 0 && *host == root && name == "build"))
        {
            if (is_folder)
            {
                // Skipping the entry alone would still let the iterator walk into it and list its
                // contents.
                it.disable_recursion_pending();
            }
            continue;
        }
        if (!is_folder)
        {
            out.push_back(std::string(PROJECT_SCHEME) + it->path().lexically_relative(root).generic_string());
        }
    }
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace razebrook

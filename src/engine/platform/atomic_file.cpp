// Temp file, flush, fsync, rename: a crash or a failed write never leaves a half-written file behind, and two
// writers of one file each rename a whole text of their own.
#include "engine/platform/atomic_file.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <set>
#include <string>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

namespace razebrook
{

namespace
{
constexpr std::string_view TEMP_ALPHABET = "0123456789abcdefghijklmnopqrstuvwxyz";

std::string temp_name()
{
    // Random bits keep processes apart; the counter keeps the threads of one process apart even if the
    // system's random source is unavailable.
    static std::atomic<std::uint64_t> counter{0};
    std::uint64_t bits = 0;
    if (::getrandom(&bits, sizeof bits, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof bits))
    {
        bits = static_cast<std::uint64_t>(::getpid()) << 32U;
    }
    bits ^= (counter.fetch_add(1) + 1) * 0x9E3779B97F4A7C15ULL;
    std::string name(AtomicFile::TEMP_PREFIX);
    for (std::size_t i = 0; i < AtomicFile::TEMP_RANDOM_CHARS; ++i)
    {
        name += TEMP_ALPHABET[bits % TEMP_ALPHABET.size()];
        bits /= TEMP_ALPHABET.size();
    }
    name += AtomicFile::TEMP_SUFFIX;
    return name;
}

std::filesystem::path folder_of(const std::filesystem::path& target)
{
    return target.parent_path().empty() ? std::filesystem::path(".") : target.parent_path();
}

// Stale temporary files come from runs that crashed before this one, so one sweep per folder and run is
// enough.
bool first_write_into(const std::filesystem::path& folder)
{
    static std::mutex mutex;
    static std::set<std::string> swept;
    const std::lock_guard<std::mutex> lock(mutex);
    return swept.insert(folder.lexically_normal().string()).second;
}
} // namespace

AtomicFile::~AtomicFile() { abort(); }

bool AtomicFile::is_temp_name(std::string_view name)
{
    if (name.size() != TEMP_PREFIX.size() + TEMP_RANDOM_CHARS + TEMP_SUFFIX.size() ||
        !name.starts_with(TEMP_PREFIX) || !name.ends_with(TEMP_SUFFIX))
    {
        return false;
    }
    const std::string_view random = name.substr(TEMP_PREFIX.size(), TEMP_RANDOM_CHARS);
    return random.find_first_not_of(TEMP_ALPHABET) == std::string_view::npos;
}

void AtomicFile::remove_stale_temps(const std::filesystem::path& folder)
{
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr)
    {
        return;
    }
    const int dir_fd = ::dirfd(dir);
    while (const dirent* entry = ::readdir(dir))
    {
        if (!is_temp_name(entry->d_name))
        {
            continue;
        }
        // Never through a link, never a pipe or device, and never one a live writer holds locked.
        const int fd = ::openat(dir_fd, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
        {
            continue;
        }
        struct stat opened = {};
        struct stat named = {};
        if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
            ::fstatat(dir_fd, entry->d_name, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
            named.st_dev == opened.st_dev && named.st_ino == opened.st_ino)
        {
            ::unlinkat(dir_fd, entry->d_name, 0);
        }
        ::close(fd);
    }
    ::closedir(dir);
}

FileStatus AtomicFile::open(const std::filesystem::path& target)
{
    abort();
    _target = target;
    _failed = false;
    const std::string name = target.filename().string();
    if (name.empty() || name == "." || name == "..")
    {
        return FileStatus::BAD_PATH;
    }
    if (name.size() > NAME_MAX)
    {
        return FileStatus::NAME_TOO_LONG;
    }
    const std::filesystem::path folder = folder_of(target);
    if (first_write_into(folder))
    {
        remove_stale_temps(folder);
    }
    for (int attempt = 0; attempt < TEMP_ATTEMPTS; ++attempt)
    {
        _temp = folder / temp_name();
        // O_EXCL makes the file ours alone and refuses a link planted at the name.
        const int fd = ::open(_temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0)
        {
            if (errno == EEXIST)
            {
                continue;
            }
            return errno == ENAMETOOLONG ? FileStatus::NAME_TOO_LONG : FileStatus::UNWRITABLE;
        }
        // The lock tells the sweep of another run that this file is alive; a sweep that unlinked it in the
        // moment before the lock leaves it with no name, so try another. Where the file system has no locks,
        // no sweep can lock the file either, and every sweep leaves it alone.
        ::flock(fd, LOCK_EX);
        struct stat made = {};
        if (::fstat(fd, &made) != 0)
        {
            ::unlink(_temp.c_str());
            ::close(fd);
            return FileStatus::UNWRITABLE;
        }
        if (made.st_nlink == 0)
        {
            ::close(fd);
            continue;
        }
        struct stat old = {};
        const bool keep_mode = ::lstat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode);
        if ((keep_mode && ::fchmod(fd, old.st_mode & 0777) != 0) || (_file = ::fdopen(fd, "wb")) == nullptr)
        {
            ::unlink(_temp.c_str());
            ::close(fd);
            return FileStatus::UNWRITABLE;
        }
        return FileStatus::OK;
    }
    return FileStatus::UNWRITABLE;
}

bool AtomicFile::write(std::string_view bytes)
{
    if (_file == nullptr || _failed)
    {
        return false;
    }
    if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), _file) != bytes.size())
    {
        _failed = true;
    }
    return !_failed;
}

FileStatus AtomicFile::commit()
{
    if (_file == nullptr)
    {
        return FileStatus::UNWRITABLE;
    }
    // Renamed while still open and locked, so no sweep can take the file between the sync and the rename.
    const bool renamed = !_failed && std::fflush(_file) == 0 && ::fsync(::fileno(_file)) == 0 &&
                         std::rename(_temp.c_str(), _target.c_str()) == 0;
    if (!renamed)
    {
        ::unlink(_temp.c_str());
    }
    // Everything was flushed and synced before the rename: closing has nothing left to report.
    std::fclose(_file);
    _file = nullptr;
    if (!renamed)
    {
        return FileStatus::UNWRITABLE;
    }
    // Sync the folder too, so the rename itself survives a power cut. File systems that cannot sync a
    // folder say EINVAL; there is nothing more to do on those.
    const int dir = ::open(folder_of(_target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0)
    {
        return FileStatus::UNSYNCED;
    }
    const bool synced = ::fsync(dir) == 0 || errno == EINVAL;
    ::close(dir);
    return synced ? FileStatus::OK : FileStatus::UNSYNCED;
}

void AtomicFile::abort()
{
    if (_file != nullptr)
    {
        ::unlink(_temp.c_str());
        std::fclose(_file);
        _file = nullptr;
    }
}

} // namespace razebrook

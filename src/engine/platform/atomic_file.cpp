// Temp file, flush, fsync, rename: a crash or a failed write never leaves a half-written file behind.
#include "engine/platform/atomic_file.h"

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace razebrook
{

AtomicFile::~AtomicFile() { abort(); }

FileStatus AtomicFile::open(const std::filesystem::path& target)
{
    abort();
    _target = target;
    _failed = false;
    std::string name = target.filename().string();
    if (name.empty())
    {
        return FileStatus::BAD_PATH;
    }
    _temp = target;
    _temp.replace_filename("." + name + ".tmp" + std::to_string(::getpid()));
    _file = std::fopen(_temp.c_str(), "wb");
    return _file == nullptr ? FileStatus::UNWRITABLE : FileStatus::OK;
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
    bool ok = !_failed && std::fflush(_file) == 0 && ::fsync(::fileno(_file)) == 0;
    ok = (std::fclose(_file) == 0) && ok;
    _file = nullptr;
    if (ok)
    {
        ok = std::rename(_temp.c_str(), _target.c_str()) == 0;
    }
    if (!ok)
    {
        std::error_code ec;
        std::filesystem::remove(_temp, ec);
        return FileStatus::UNWRITABLE;
    }
    // Sync the folder too, so the rename itself survives a power cut.
    const int dir = ::open(_target.parent_path().empty() ? "." : _target.parent_path().c_str(), O_RDONLY);
    if (dir >= 0)
    {
        ::fsync(dir);
        ::close(dir);
    }
    return FileStatus::OK;
}

void AtomicFile::abort()
{
    if (_file != nullptr)
    {
        std::fclose(_file);
        _file = nullptr;
        std::error_code ec;
        std::filesystem::remove(_temp, ec);
    }
}

} // namespace razebrook

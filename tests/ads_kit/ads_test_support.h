// Helpers the ads kit's tests share: a fresh user folder for each test, and a folder made read-only even
// for root (which ignores folder permissions) by dropping the effective user while it is held.
#pragma once

#include "engine/platform/files.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace razebrook
{

struct TempUserDir
{
    std::filesystem::path path;

    TempUserDir()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "ads_kit_XXXXXX").string();
        const char* made = ::mkdtemp(pattern.data());
        path = made != nullptr ? std::filesystem::path(made) : std::filesystem::path{};
        ::chmod(path.c_str(), 0755);
        static_cast<void>(Files::set_user_dir(path));
        path = std::filesystem::canonical(path);
    }
    ~TempUserDir()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    TempUserDir(const TempUserDir&) = delete;
    TempUserDir& operator=(const TempUserDir&) = delete;
};

class ReadOnlyFolder
{
  public:
    static constexpr uid_t NOBODY = 65534;

    explicit ReadOnlyFolder(const std::filesystem::path& folder) : _folder(folder)
    {
        if (::chmod(folder.c_str(), 0555) != 0)
        {
            return;
        }
        _held = ::geteuid() != 0 || ::seteuid(NOBODY) == 0;
        _dropped = ::geteuid() == NOBODY;
    }
    ~ReadOnlyFolder()
    {
        if (_dropped)
        {
            static_cast<void>(::seteuid(0));
        }
        ::chmod(_folder.c_str(), 0755);
    }
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

    [[nodiscard]] bool held() const { return _held; }

  private:
    std::filesystem::path _folder;
    bool _held = false;
    bool _dropped = false;
};

} // namespace razebrook

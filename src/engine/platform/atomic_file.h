// Writes a file whole: the bytes go to a temporary file of its own in the same folder, which is flushed,
// synced and renamed over the target on commit. Dropped without commit, it leaves the old file as it was.
#pragma once

#include "engine/platform/file_status.h"

#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <string_view>

namespace razebrook
{

class AtomicFile
{
  public:
    // Temporary files are ".razebrook-" + TEMP_RANDOM_CHARS random letters and digits + ".tmp": a short name
    // of fixed length, so every target name that fits the file system gets one, and no two writers share one.
    static constexpr std::string_view TEMP_PREFIX = ".razebrook-";
    static constexpr std::string_view TEMP_SUFFIX = ".tmp";
    static constexpr std::size_t TEMP_RANDOM_CHARS = 12;
    // Fresh names tried before giving up when each one is taken.
    static constexpr int TEMP_ATTEMPTS = 16;

    AtomicFile() = default;
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // Starts writing `target` (a host path): UNWRITABLE when its temporary file cannot be made,
    // NAME_TOO_LONG when the name does not fit. The first write into a folder in a run removes the
    // temporary files that crashed runs left there.
    FileStatus open(const std::filesystem::path& target);
    // Appends bytes; false once any write failed.
    bool write(std::string_view bytes);
    // Flushes, syncs and renames over the target, keeping the old file's permissions: UNWRITABLE (old file
    // intact) when any step failed, UNSYNCED when only the folder's sync failed.
    FileStatus commit();
    // Throws the temporary file away.
    void abort();
    [[nodiscard]] bool is_open() const { return _file != nullptr; }

    // True for a name this class gives its temporary files.
    [[nodiscard]] static bool is_temp_name(std::string_view name);
    // Removes our temporary files in `folder` that no live writer holds; never follows a link.
    static void remove_stale_temps(const std::filesystem::path& folder);

  private:
    std::filesystem::path _target;
    std::filesystem::path _temp;
    std::FILE* _file = nullptr;
    bool _failed = false;
};

} // namespace razebrook

// Writes a file whole: the bytes go to a temporary file in the same folder, which is flushed, synced and
// renamed over the target on commit. Dropped without commit, it leaves the old file as it was.
#pragma once

#include "engine/platform/file_status.h"

#include <cstdio>
#include <filesystem>
#include <string_view>

namespace razebrook
{

class AtomicFile
{
  public:
    AtomicFile() = default;
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // Starts writing `target` (a host path); UNWRITABLE when its temporary file cannot be made.
    FileStatus open(const std::filesystem::path& target);
    // Appends bytes; false once any write failed.
    bool write(std::string_view bytes);
    // Flushes, syncs and renames over the target; UNWRITABLE (old file intact) when any step failed.
    FileStatus commit();
    // Throws the temporary file away.
    void abort();
    [[nodiscard]] bool is_open() const { return _file != nullptr; }

  private:
    std::filesystem::path _target;
    std::filesystem::path _temp;
    std::FILE* _file = nullptr;
    bool _failed = false;
};

} // namespace razebrook

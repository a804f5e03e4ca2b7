// Paths and whole-file operations. "project://" names the project folder (settable root), "user://" the
// per-user data folder; a plain relative path is inside the project folder, an absolute path is the host's.
// Scheme paths are normalised and refused when they climb out of their folder; a path holding a NUL or a
// scheme spelled wrong ("user:/x", "usr://x") is refused too.
#pragma once

#include "engine/platform/atomic_file.h"
#include "engine/platform/file_status.h"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace razebrook
{

struct TextRead
{
    FileStatus status = FileStatus::MISSING;
    std::string text;

    [[nodiscard]] bool ok() const { return status == FileStatus::OK; }
};

class Files
{
  public:
    static constexpr std::string_view PROJECT_SCHEME = "project://";
    static constexpr std::string_view USER_SCHEME = "user://";
    static constexpr std::string_view APP_FOLDER = "razebrook";
    // What read_text takes unless told otherwise: far above any save or asset text, far below memory.
    static constexpr std::size_t READ_CAP_DEFAULT_BYTES = std::size_t{64} << 20U;

    // The project folder (default: the working directory at first use).
    static void set_project_root(const std::filesystem::path& root);
    [[nodiscard]] static std::filesystem::path project_root();
    // The per-user folder: must be an existing directory; it is made canonical. False and no change
    // otherwise.
    [[nodiscard]] static bool set_user_dir(const std::filesystem::path& dir);
    // Default: $XDG_DATA_HOME/razebrook, else ~/.local/share/razebrook, made when first needed.
    [[nodiscard]] static std::filesystem::path user_dir();
    // True until set_user_dir chose a folder: the user folder is then the player's own.
    [[nodiscard]] static bool user_dir_is_default();
    // Back to the default folder, as at the start of a process (tests).
    static void reset_user_dir();

    // "a/./b/../c" to "a/c"; nullopt when ".." climbs above the start.
    [[nodiscard]] static std::optional<std::string> normalize(std::string_view relative);
    // The host path of a path; nullopt for an escape, an empty path, a NUL or a malformed scheme.
    [[nodiscard]] static std::optional<std::filesystem::path> resolve(std::string_view path);

    [[nodiscard]] static bool exists(std::string_view path);
    [[nodiscard]] static bool is_dir(std::string_view path);
    // A regular file's whole text: NOT_A_FILE for a folder, pipe or device (never opened, so never waited
    // on), TOO_LARGE above `max_bytes`.
    [[nodiscard]] static TextRead read_text(std::string_view path,
                                            std::size_t max_bytes = READ_CAP_DEFAULT_BYTES);
    // Writes the whole file atomically (a temp file of its own in the same folder, flush, fsync, rename,
    // folder fsync), keeping the old file's permissions; a link at the path is replaced, never written
    // through.
    static FileStatus write_text(std::string_view path, std::string_view text);
    // The same, with the bytes written by `fill`; when it returns false the old file stays as it was.
    static FileStatus write_with(std::string_view path, const std::function<bool(AtomicFile&)>& fill);
    // mkdir -p.
    static FileStatus make_dirs(std::string_view path);
    // Deletes a file or an empty folder; MISSING when nothing was there.
    static FileStatus remove(std::string_view path);
    // Deletes a folder with everything in it. BAD_PATH for the project folder, the user folder, the file
    // system's root and every folder holding one of them, however spelled (trailing '/', "/.", "..", links).
    static FileStatus remove_tree(std::string_view path);
    // Moves a file or folder to a new name in one step: MISSING when nothing is at `from`, EXISTS (and no
    // change) when anything is at `to`, BAD_PATH for an escape or a root folder, UNWRITABLE across file
    // systems. A link is moved itself, never followed. The folders are synced afterwards (UNSYNCED if not).
    static FileStatus rename(std::string_view from, std::string_view to);
    // Names in a folder, sorted; folders end with '/'.
    [[nodiscard]] static std::vector<std::string> list_dir(std::string_view path);
    // Every file under a project folder as "project://..." paths, sorted, hidden entries and build folders
    // left out.
    [[nodiscard]] static std::vector<std::string> list_project_files(std::string_view dir = PROJECT_SCHEME);
};

} // namespace razebrook

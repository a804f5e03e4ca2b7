// Outcomes of file operations; tests and callers check these, not message texts.
#pragma once

namespace razebrook
{

enum class [[nodiscard]] FileStatus{
    OK,
    MISSING,       // nothing at the path
    UNREADABLE,    // there, but it could not be read
    UNWRITABLE,    // could not be written (the old content, if any, is intact)
    BAD_PATH,      // the path escapes its folder, names no known place, holds a NUL or names a whole root
    MALFORMED,     // JSON: the text does not parse or nests deeper than the reader takes
    WRONG_KIND,    // JSON: parses, but is not the kind asked for
    NOT_A_FILE,    // a folder, device, pipe or socket stands where a regular file should be
    TOO_LARGE,     // larger than the reader's size cap (or than memory allows); nothing was read
    NAME_TOO_LONG, // the file's name does not fit the file system (the old content, if any, is intact)
    UNSYNCED,      // the new file is in place but its folder could not be synced: a power cut may undo it
    EXISTS,        // something already stands at the target, and it was left as it was
};

// A short name for logs ("not a file").
[[nodiscard]] const char* file_status_name(FileStatus status);
// One sentence saying what happened, for logs and messages.
[[nodiscard]] const char* file_status_message(FileStatus status);

} // namespace razebrook

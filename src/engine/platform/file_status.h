// Outcomes of file operations; tests and callers check these, not message texts.
#pragma once

namespace razebrook
{

enum class [[nodiscard]] FileStatus{
    OK,
    MISSING,    // nothing at the path
    UNREADABLE, // there, but it could not be read
    UNWRITABLE, // could not be written (the old content, if any, is intact)
    BAD_PATH,   // the path escapes its folder or names no known place
    MALFORMED,  // JSON: the text does not parse
    WRONG_KIND, // JSON: parses, but is not the kind asked for
};

[[nodiscard]] const char* file_status_name(FileStatus status);

} // namespace razebrook

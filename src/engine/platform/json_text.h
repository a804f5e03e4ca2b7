// JSON at the edge: reads that return a status (missing, malformed, wrong kind) and take arrays as well as
// objects, and writing that keeps key order and prints numbers in their shortest round-trip form. Reading
// refuses nesting deeper than JSON_DEPTH_MAX, so nothing read can run the recursive writer out of stack.
#pragma once

#include "engine/platform/file_status.h"
#include "engine/platform/files.h"

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace razebrook
{

enum class JsonKind
{
    OBJECT,
    ARRAY,
    OBJECT_OR_ARRAY,
    ANY,
};

struct JsonRead
{
    FileStatus status = FileStatus::MISSING;
    nlohmann::ordered_json value; // null unless the status is OK

    [[nodiscard]] bool ok() const { return status == FileStatus::OK; }
};

class JsonText
{
  public:
    // Arrays and objects nested deeper than this read as MALFORMED. Every file of ours nests under ten
    // levels; 512 keeps the writer's recursion to a few hundred kilobytes of stack even in sanitizer builds.
    static constexpr int JSON_DEPTH_MAX = 512;

    [[nodiscard]] static JsonRead parse(std::string_view text, JsonKind kind = JsonKind::OBJECT_OR_ARRAY);
    // The file's text parsed; the file statuses of Files::read_text (capped at `max_bytes`) pass through.
    [[nodiscard]] static JsonRead read(std::string_view path, JsonKind kind = JsonKind::OBJECT_OR_ARRAY,
                                       std::size_t max_bytes = Files::READ_CAP_DEFAULT_BYTES);
    // Compact text when `indent` < 0, else pretty with that many spaces; keys in the value's own order.
    [[nodiscard]] static std::string dump(const nlohmann::ordered_json& value, int indent = -1);
    [[nodiscard]] static std::string dump(const nlohmann::json& value, int indent = -1);
    // Writes the text whole and atomically.
    static FileStatus write(std::string_view path, const nlohmann::ordered_json& value, int indent = -1);
    static FileStatus write(std::string_view path, const nlohmann::json& value, int indent = -1);
    // The shortest text that reads back as the same double; "1.0" style for whole numbers, null for NaN/inf.
    [[nodiscard]] static std::string number_text(double value);
};

} // namespace razebrook

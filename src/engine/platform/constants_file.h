// A small constants-only settings file read by path: one `NAME = value` per line, the value in JSON
// (text in double quotes, numbers, true / false, lists), `#` starting a comment line. A missing file
// gives an empty map, and every getter falls back to its default.
#pragma once

#include "engine/platform/file_status.h"

#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace razebrook
{

class ConstantsFile
{
  public:
    [[nodiscard]] static ConstantsFile load(std::string_view path);
    [[nodiscard]] static ConstantsFile parse(std::string_view text, std::string_view source_name);

    [[nodiscard]] FileStatus status() const { return _status; }
    [[nodiscard]] bool has(std::string_view name) const { return _values.find(name) != _values.end(); }
    [[nodiscard]] std::string get_string(std::string_view name, std::string_view fallback) const;
    [[nodiscard]] double get_number(std::string_view name, double fallback) const;
    [[nodiscard]] std::int64_t get_int(std::string_view name, std::int64_t fallback) const;
    [[nodiscard]] bool get_bool(std::string_view name, bool fallback) const;
    // A list of texts; entries that are not texts are left out.
    [[nodiscard]] std::vector<std::string> get_strings(std::string_view name,
                                                       const std::vector<std::string>& fallback) const;
    [[nodiscard]] const nlohmann::ordered_json* get(std::string_view name) const;
    [[nodiscard]] std::vector<std::string> names() const;

  private:
    FileStatus _status = FileStatus::MISSING;
    std::map<std::string, nlohmann::ordered_json, std::less<>> _values;
};

} // namespace razebrook

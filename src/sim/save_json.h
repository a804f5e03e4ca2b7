// The save's JSON boundary: tolerant parsing of save text, compact writing, and the reading rules that turn
// one JSON value into a number, a real or a flag without ever throwing.
#pragma once

#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace razebrook
{

class SaveJson
{
  public:
    // What a number too large for a double reads as (with its sign): the largest double, out of range for
    // every field, so the field saturates or falls back alone.
    static constexpr double SATURATED_REAL = std::numeric_limits<double>::max();
    // Arrays and objects nested deeper than this read as null, so each falls back alone and no value read
    // nests deep enough to run a recursive walk out of stack (the engine's JSON reader takes the same).
    static constexpr int JSON_DEPTH_MAX = 512;

    // Parses one JSON text. A syntax error gives a discarded value (`is_discarded()`); a number that
    // overflows a double reads as +-SATURATED_REAL and a value nested too deep as null, instead of spoiling
    // the whole document. Never throws.
    static nlohmann::json parse(std::string_view text);
    // Compact JSON text of a value (no indentation). Never throws: bad UTF-8 in a text is replaced.
    static std::string dump(const nlohmann::json& value);

    // A real made whole: truncated toward zero and saturated to the 64-bit range; NaN gives 0.
    static std::int64_t saturate_whole(double value);
    // A text that holds one decimal number, blanks around it allowed ("12", "-3.5", "1e3"), as that number;
    // nothing for any other text. Too large a number gives an infinity, too small a one 0.
    static std::optional<double> text_number(std::string_view text);

    // A JSON number as a whole number (truncated, saturated); nothing for any other kind.
    static std::optional<std::int64_t> number_whole(const nlohmann::json& value);
    // A JSON number as a real; nothing for any other kind.
    static std::optional<double> number_real(const nlohmann::json& value);
    // The save's reading rule, made whole: a number as itself, a text holding a number as that number and any
    // other text as 0, true and false as 1 and 0; null, an array or an object give nothing (the default).
    static std::optional<std::int64_t> read_whole(const nlohmann::json& value);
    // The reading rule as a real.
    static std::optional<double> read_real(const nlohmann::json& value);
    // A true/false value; nothing for any other kind.
    static std::optional<bool> boolean(const nlohmann::json& value);
    // The member of an object under that key; null when the value is no object or has no such key.
    static const nlohmann::json* member(const nlohmann::json& object, const char* key);
};

} // namespace razebrook

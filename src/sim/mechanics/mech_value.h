// Loose data as it arrives from a file, for the library's loaders: empty, a truth value, a whole number,
// a real, a text, a list or a dictionary. The library sees no file format, so its owners convert into this.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace razebrook
{

class MechValue
{
  public:
    enum class Kind
    {
        EMPTY,
        BOOL,
        INT,
        REAL,
        TEXT,
        LIST,
        DICT
    };
    using List = std::vector<MechValue>;
    // Keys in the order they were set; a key set twice keeps one place with the later value.
    using Dict = std::vector<std::pair<std::string, MechValue>>;

    MechValue() = default;
    MechValue(bool value) : _kind(Kind::BOOL), _bool(value) {}
    MechValue(int value) : _kind(Kind::INT), _int(value) {}
    MechValue(std::int64_t value) : _kind(Kind::INT), _int(value) {}
    MechValue(double value) : _kind(Kind::REAL), _real(value) {}
    MechValue(const char* value) : _kind(Kind::TEXT), _text(value) {}
    MechValue(std::string value) : _kind(Kind::TEXT), _text(std::move(value)) {}
    static MechValue list(List items);
    static MechValue dict(Dict items);

    [[nodiscard]] Kind kind() const { return _kind; }
    [[nodiscard]] bool is_dict() const { return _kind == Kind::DICT; }
    [[nodiscard]] bool is_list() const { return _kind == Kind::LIST; }
    // The stored value of each kind; the kind's default when the value is of another kind.
    [[nodiscard]] bool as_bool() const { return _bool; }
    [[nodiscard]] std::int64_t as_int() const { return _int; }
    [[nodiscard]] double as_real() const { return _real; }
    [[nodiscard]] const std::string& as_text() const { return _text; }
    [[nodiscard]] const List& as_list() const { return _list; }
    [[nodiscard]] const Dict& as_dict() const { return _dict; }

    // The value under key in a dictionary; null when this is no dictionary or has no such key.
    [[nodiscard]] const MechValue* find(std::string_view key) const;
    // Sets key in a dictionary (an empty value becomes one first); does nothing to other kinds.
    void set(std::string key, MechValue value);
    // Appends to a list (an empty value becomes one first); does nothing to other kinds.
    void push(MechValue value);

    // A value read as a real: numbers as they are, true/false as 1/0, a text holding a number as that
    // number and any other text as 0; nothing for an empty value, a list or a dictionary.
    [[nodiscard]] std::optional<double> read_real() const;
    // The same read as a whole number: reals truncated toward zero and saturated (NaN reads 0).
    [[nodiscard]] std::optional<std::int64_t> read_whole() const;
    // Real to whole number, truncated toward zero, saturated at the 64-bit limits; NaN gives 0.
    static std::int64_t saturate(double value);

    bool operator==(const MechValue&) const = default;

  private:
    Kind _kind = Kind::EMPTY;
    bool _bool = false;
    std::int64_t _int = 0;
    double _real = 0.0;
    std::string _text;
    List _list;
    Dict _dict;
};

} // namespace razebrook

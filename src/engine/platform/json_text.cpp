// Status-returning JSON reads and an ordered, shortest-number JSON writer.
#include "engine/platform/json_text.h"

#include <charconv>
#include <cmath>
#include <new>

namespace razebrook
{

namespace
{
// Reads JSON text into ordered values with a status in place of an exception, and writes values
// back as text. parse first runs DepthCheck over the text, then builds the value, then tests its
// kind; read puts a size-capped file read in front of the same path. Both dump overloads share the
// write_value template, which walks the value recursively and appends to one string, and write
// hands that string to Files.
bool kind_fits(const nlohmann::ordered_json& value, JsonKind kind)
{
    switch (kind)
    {
    case JsonKind::OBJECT:
        return value.is_object();
    case JsonKind::ARRAY:
        return value.is_array();
    case JsonKind::OBJECT_OR_ARRAY:
        return value.is_object() || value.is_array();
    case JsonKind::ANY:
        return true;
    }
    // Reached only when kind holds a number that matches no enumerator; such a kind fits nothing.
    return false;
}

// A first pass through the parser's own tokenizer that builds nothing and stops at the first array or object
// nested deeper than the limit, so a hostile text is never built into a value.
class DepthCheck final : public nlohmann::json_sax<nlohmann::ordered_json>
{
  public:
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return enter(); }
    bool key(string_t&) override { return true; }
    bool end_object() override { return leave(); }
    bool start_array(std::size_t) override { return enter(); }
    bool end_array() override { return leave(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override
    {
        // Returning false ends the pass, so broken syntax and too deep nesting both come out of
        // parse as MALFORMED.
        return false;
    }

  private:
    int _depth = 0;

    // Counts before it compares: 512 open levels pass, and the 513th returns false, which makes
    // sax_parse stop there.
    bool enter() { return ++_depth <= JsonText::JSON_DEPTH_MAX; }
    bool leave()
    {
        --_depth;
        return true;
    }
};

// Borrows the library's escaping by dumping a value that holds just this string; the result
// includes the surrounding quotes.
std::string quoted(const std::string& text)
{
    // Broken UTF-8 is replaced rather than thrown over.
    return nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Appends to out so that nested calls share one buffer. Children of a value at depth are indented
// for depth + 1 and its closing bracket for depth: with indent 2, an array under a key of the
// outermost object has its key after 2 spaces, its items after 4 and its closing bracket after 2.
template <typename Json> void write_value(const Json& value, int indent, int depth, std::string& out)
{
    // Zero counts as pretty and gives line breaks without leading spaces.
    const bool pretty = indent >= 0;
    auto newline = [&](int level)
    {
        if (pretty)
        {
            out += '\n';
            out.append(static_cast<std::size_t>(indent * level), ' ');
        }
    };
    switch (value.type())
    {
    case nlohmann::json::value_t::object:
    {
        // Without this case the pretty form would put a line break between the two braces.
        if (value.empty())
        {
            out += "{}";
            return;
        }
        out += '{';
        bool first = true;
        // The container sets the order: insertion order for ordered_json, sorted keys for json.
        for (auto it = value.begin(); it != value.end(); ++it)
        {
            if (!first)
            {
                out += ',';
            }
            first = false;
            newline(depth + 1);
            out += quoted(it.key());
            out += pretty ? ": " : ":";
            write_value(it.value(), indent, depth + 1, out);
        }
        newline(depth);
        out += '}';
        return;
    }
    case nlohmann::json::value_t::array:
    {
        if (value.empty())
        {
            out += "[]";
            return;
        }
        out += '[';
        bool first = true;
        for (const auto& item : value)
        {
            if (!first)
            {
                out += ',';
            }
            first = false;
            newline(depth + 1);
            write_value(item, indent, depth + 1, out);
        }
        newline(depth);
        out += ']';
        return;
    }
    case nlohmann::json::value_t::string:
        out += quoted(value.template get_ref<const std::string&>());
        return;
    case nlohmann::json::value_t::boolean:
        out += value.template get<bool>() ? "true" : "false";
        return;
    case nlohmann::json::value_t::number_integer:
        out += std::to_string(value.template get<std::int64_t>());
        return;
    // Read as unsigned so that values above the signed 64-bit maximum do not turn negative.
    case nlohmann::json::value_t::number_unsigned:
        out += std::to_string(value.template get<std::uint64_t>());
        return;
    case nlohmann::json::value_t::number_float:
        out += JsonText::number_text(value.template get<double>());
        return;
    // Binary and discarded values have no JSON notation, so they become null and do not survive a
    // round trip.
    case nlohmann::json::value_t::null:
    case nlohmann::json::value_t::binary:
    case nlohmann::json::value_t::discarded:
        out += "null";
        return;
    }
}
} // namespace

JsonRead JsonText::parse(std::string_view text, JsonKind kind)
{
    nlohmann::ordered_json value;
    try
    {
        DepthCheck check;
        if (!nlohmann::ordered_json::sax_parse(text.begin(), text.end(), &check))
        {
            return JsonRead{FileStatus::MALFORMED, nullptr};
        }
        // The last argument turns exceptions off: a syntax error yields a discarded value, which
        // is tested below.
        value = nlohmann::ordered_json::parse(text.begin(), text.end(), nullptr, false);
    }
    catch (const std::bad_alloc&)
    {
        return JsonRead{FileStatus::TOO_LARGE, nullptr};
    }
    if (value.is_discarded())
    {
        return JsonRead{FileStatus::MALFORMED, nullptr};
    }
    // Only the outermost value is tested: the text 5 is valid JSON but gives WRONG_KIND under the
    // default kind.
    if (!kind_fits(value, kind))
    {
        return JsonRead{FileStatus::WRONG_KIND, nullptr};
    }
    return JsonRead{FileStatus::OK, std::move(value)};
}

JsonRead JsonText::read(std::string_view path, JsonKind kind, std::size_t max_bytes)
{
    TextRead text = Files::read_text(path, max_bytes);
    // Returning here keeps the file's own status; parsing the text of a failed read could report
    // MALFORMED instead.
    if (!text.ok())
    {
        return JsonRead{text.status, nullptr};
    }
    return parse(text.text, kind);
}

std::string JsonText::dump(const nlohmann::ordered_json& value, int indent)
{
    std::string out;
    write_value(value, indent, 0, out);
    return out;
}

std::string JsonText::dump(const nlohmann::json& value, int indent)
{
    std::string out;
    write_value(value, indent, 0, out);
    return out;
}

FileStatus JsonText::write(std::string_view path, const nlohmann::ordered_json& value, int indent)
{
    return Files::write_text(path, dump(value, indent));
}

FileStatus JsonText::write(std::string_view path, const nlohmann::json& value, int indent)
{
    return Files::write_text(path, dump(value, indent));
}

std::string JsonText::number_text(double value)
{
    if (!std::isfinite(value))
    {
        return "null";
    }
    // The shortest form of a double needs at most 24 characters, so to_chars cannot run out of
    // room. It writes no terminator; result.ptr marks the end.
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    std::string text(buffer, result.ptr);
    // 3.0 comes out as "3" and would be read back as an integer, so it becomes "3.0". 0.5 has a
    // point and 1e+30 an exponent, so both stay as they are.
    if (text.find_first_of(".e") == std::string::npos)
    {
        text += ".0";
    }
    return text;
}

} // namespace razebrook

// Status-returning JSON reads and an ordered, shortest-number JSON writer.
#include "engine/platform/json_text.h"

#include "engine/platform/files.h"

#include <charconv>
#include <cmath>

namespace razebrook
{

namespace
{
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
    return false;
}

std::string quoted(const std::string& text)
{
    // Broken UTF-8 is replaced rather than thrown over.
    return nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

template <typename Json> void write_value(const Json& value, int indent, int depth, std::string& out)
{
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
        if (value.empty())
        {
            out += "{}";
            return;
        }
        out += '{';
        bool first = true;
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
    case nlohmann::json::value_t::number_unsigned:
        out += std::to_string(value.template get<std::uint64_t>());
        return;
    case nlohmann::json::value_t::number_float:
        out += JsonText::number_text(value.template get<double>());
        return;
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
    nlohmann::ordered_json value = nlohmann::ordered_json::parse(text.begin(), text.end(), nullptr, false);
    if (value.is_discarded())
    {
        return JsonRead{FileStatus::MALFORMED, nullptr};
    }
    if (!kind_fits(value, kind))
    {
        return JsonRead{FileStatus::WRONG_KIND, nullptr};
    }
    return JsonRead{FileStatus::OK, std::move(value)};
}

JsonRead JsonText::read(std::string_view path, JsonKind kind)
{
    TextRead text = Files::read_text(path);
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
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    std::string text(buffer, result.ptr);
    if (text.find_first_of(".e") == std::string::npos)
    {
        text += ".0";
    }
    return text;
}

} // namespace razebrook

// Line-by-line reading of constants files; a bad line is reported and skipped, the rest still counts.
#include "engine/platform/constants_file.h"

#include "engine/platform/files.h"
#include "engine/platform/json_text.h"
#include "engine/platform/log.h"

#include <cctype>

namespace razebrook
{

namespace
{
// Turns text into a map from names to JSON values and answers typed lookups from it. load reads
// the file and hands its text to parse, which takes one line at a time: trim cuts the white space,
// is_name checks the left side and JsonText::parse reads the right side. A bad line costs only
// itself, so the status stays OK even when lines were skipped. The typed getters go through get
// and return the fallback both for an absent name and for a value of another JSON type.
std::string_view trim(std::string_view s)
{
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front())) != 0)
    {
        s.remove_prefix(1);
    }
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back())) != 0)
    {
        s.remove_suffix(1);
    }
    return s;
}

// Accepts letters, digits and '_', with no digit in front: "MAX_2" passes, "2MAX" and "MAX 2" do
// not. The casts matter because the cctype functions are undefined for negative char values.
bool is_name(std::string_view s)
{
    if (s.empty() || std::isdigit(static_cast<unsigned char>(s.front())) != 0)
    {
        return false;
    }
    for (char c : s)
    {
        if (std::isalnum(static_cast<unsigned char>(c)) == 0 && c != '_')
        {
            return false;
        }
    }
    return true;
}
} // namespace

ConstantsFile ConstantsFile::load(std::string_view path)
{
    TextRead text = Files::read_text(path);
    if (!text.ok())
    {
        // Keeps the read's own status with an empty map, so a caller can tell a failed read from
        // an empty file.
        ConstantsFile missing;
        missing._status = text.status;
        return missing;
    }
    return parse(text.text, path);
}

ConstantsFile ConstantsFile::parse(std::string_view text, std::string_view source_name)
{
    ConstantsFile out;
    out._status = FileStatus::OK;
    int line_no = 0;
    while (!text.empty())
    {
        const std::size_t nl = text.find('\n');
        // Without a line break nl is npos and substr takes the whole rest, so a last line with no
        // break is still read.
        const std::string_view raw = text.substr(0, nl);
        text = nl == std::string_view::npos ? std::string_view{} : text.substr(nl + 1);
        ++line_no;
        // Trimming also drops the '\r' of a CRLF line end. A '#' starts a comment only as the
        // first character left; behind a value it is part of the value.
        const std::string_view line = trim(raw);
        if (line.empty() || line.front() == '#')
        {
            continue;
        }
        // Only the first '=' splits, so TITLE = "a=b" keeps its second one in the value.
        const std::size_t eq = line.find('=');
        const std::string_view name = eq == std::string_view::npos ? line : trim(line.substr(0, eq));
        if (eq == std::string_view::npos || !is_name(name))
        {
            Log::error(format_text("%.*s line %d is not NAME = value; it is skipped.",
                                   static_cast<int>(source_name.size()), source_name.data(), line_no));
            continue;
        }
        JsonRead value = JsonText::parse(trim(line.substr(eq + 1)), JsonKind::ANY);
        if (!value.ok())
        {
            Log::error(
                format_text("%.*s line %d: the value of %.*s is not a text, number, true, false or list; "
                            "it is skipped.",
                            static_cast<int>(source_name.size()), source_name.data(), line_no,
                            static_cast<int>(name.size()), name.data()));
            continue;
        }
        // A name given twice keeps the later value.
        out._values[std::string(name)] = std::move(value.value);
    }
    return out;
}

// The pointer refers into this object's map, so it must not outlive the object.
const nlohmann::ordered_json* ConstantsFile::get(std::string_view name) const
{
    auto it = _values.find(name);
    return it == _values.end() ? nullptr : &it->second;
}

std::string ConstantsFile::get_string(std::string_view name, std::string_view fallback) const
{
    const auto* v = get(name);
    return v != nullptr && v->is_string() ? v->get<std::string>() : std::string(fallback);
}

double ConstantsFile::get_number(std::string_view name, double fallback) const
{
    const auto* v = get(name);
    return v != nullptr && v->is_number() ? v->get<double>() : fallback;
}

// A number written as 3.0 is a float in JSON and gives the fallback here; get_number takes both 3
// and 3.0.
std::int64_t ConstantsFile::get_int(std::string_view name, std::int64_t fallback) const
{
    const auto* v = get(name);
    return v != nullptr && v->is_number_integer() ? v->get<std::int64_t>() : fallback;
}

bool ConstantsFile::get_bool(std::string_view name, bool fallback) const
{
    const auto* v = get(name);
    return v != nullptr && v->is_boolean() ? v->get<bool>() : fallback;
}

std::vector<std::string> ConstantsFile::get_strings(std::string_view name,
                                                    const std::vector<std::string>& fallback) const
{
    const auto* v = get(name);
    if (v == nullptr || !v->is_array())
    {
        return fallback;
    }
    // A list without any text gives an empty result, not the fallback.
    std::vector<std::string> out;
    for (const auto& item : *v)
    {
        if (item.is_string())
        {
            out.push_back(item.get<std::string>());
        }
    }
    return out;
}

// The names come in the map's sorted order, not in the order of the file.
std::vector<std::string> ConstantsFile::names() const
{
    std::vector<std::string> out;
    for (const auto& [name, value] : _values)
    {
        out.push_back(name);
    }
    return out;
}

} // namespace razebrook

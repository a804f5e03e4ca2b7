// The save's JSON boundary: tolerant parsing of save text, compact writing and the per-value reading rules.
#include "sim/save_json.h"

#include "sim/sim_log.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <system_error>

namespace razebrook
{

namespace
{

// Beyond this an exponent is only ever used to tell overflow from underflow.
constexpr std::int64_t EXPONENT_LIMIT = 1'000'000'000'000'000;
// Decimal exponents of the leading digit that certainly overflow or underflow a double.
constexpr std::int64_t LEAD_OVERFLOW = 309;
constexpr std::int64_t LEAD_UNDERFLOW = -400;
constexpr std::string_view SATURATED_TEXT = "1.7976931348623157e308";

bool is_digit(char c) { return c >= '0' && c <= '9'; }

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// One decimal number cut into its pieces.
struct Scanned
{
    std::size_t length = 0; // characters taken; 0 when the text does not start with a number
    bool negative = false;
    std::string_view whole;    // digits before the point
    std::string_view fraction; // digits after the point
    std::int64_t exponent = 0; // saturated to +-EXPONENT_LIMIT
};

// Reads a number at the front of s. The JSON grammar is strict (no '+', no leading zeros, digits on both
// sides of a point); the grammar for numbers held in texts also takes "+5", "007", "5." and ".5".
Scanned scan_number(std::string_view s, bool json_grammar)
{
    Scanned r;
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '-' || (!json_grammar && s[i] == '+')))
    {
        r.negative = s[i] == '-';
        ++i;
    }
    const std::size_t whole_start = i;
    while (i < s.size() && is_digit(s[i]))
    {
        ++i;
    }
    r.whole = s.substr(whole_start, i - whole_start);
    if (json_grammar && (r.whole.empty() || (r.whole.size() > 1 && r.whole[0] == '0')))
    {
        return {};
    }
    if (i < s.size() && s[i] == '.')
    {
        const std::size_t fraction_start = ++i;
        while (i < s.size() && is_digit(s[i]))
        {
            ++i;
        }
        r.fraction = s.substr(fraction_start, i - fraction_start);
        if (json_grammar && r.fraction.empty())
        {
            return {};
        }
    }
    if (r.whole.empty() && r.fraction.empty())
    {
        return {};
    }
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E'))
    {
        std::size_t j = i + 1;
        bool exponent_negative = false;
        if (j < s.size() && (s[j] == '+' || s[j] == '-'))
        {
            exponent_negative = s[j] == '-';
            ++j;
        }
        const std::size_t digits_start = j;
        std::int64_t exponent = 0;
        while (j < s.size() && is_digit(s[j]))
        {
            exponent = std::min(exponent * 10 + (s[j] - '0'), EXPONENT_LIMIT);
            ++j;
        }
        if (j == digits_start)
        {
            if (json_grammar)
            {
                return {};
            }
        }
        else
        {
            r.exponent = exponent_negative ? -exponent : exponent;
            i = j;
        }
    }
    r.length = i;
    return r;
}

// Decimal exponent of the first significant digit; nothing when every digit is 0.
std::optional<std::int64_t> lead_exponent(const Scanned& s)
{
    for (std::size_t p = 0; p < s.whole.size(); ++p)
    {
        if (s.whole[p] != '0')
        {
            return static_cast<std::int64_t>(s.whole.size() - 1 - p) + s.exponent;
        }
    }
    for (std::size_t q = 0; q < s.fraction.size(); ++q)
    {
        if (s.fraction[q] != '0')
        {
            return s.exponent - static_cast<std::int64_t>(q + 1);
        }
    }
    return std::nullopt;
}

// The value of a scanned number: an infinity past the top of a double, 0 below its bottom.
double value_of(const Scanned& s)
{
    const double sign = s.negative ? -1.0 : 1.0;
    const std::optional<std::int64_t> lead = lead_exponent(s);
    if (!lead)
    {
        return sign * 0.0;
    }
    if (*lead >= LEAD_OVERFLOW)
    {
        return sign * std::numeric_limits<double>::infinity();
    }
    if (*lead <= LEAD_UNDERFLOW)
    {
        return sign * 0.0;
    }
    // A normal form that from_chars takes whatever grammar the number came in.
    std::string normal = s.negative ? "-" : "";
    normal += s.whole.empty() ? std::string_view("0") : s.whole;
    if (!s.fraction.empty())
    {
        normal += '.';
        normal += s.fraction;
    }
    normal += 'e';
    normal += std::to_string(s.exponent);
    double value = 0.0;
    const auto [end, error] = std::from_chars(normal.data(), normal.data() + normal.size(), value);
    if (error == std::errc::result_out_of_range)
    {
        return *lead >= 0 ? sign * std::numeric_limits<double>::infinity() : sign * 0.0;
    }
    if (error != std::errc() || end != normal.data() + normal.size())
    {
        return 0.0;
    }
    return value;
}

// Where the array or object opening at `open` ends (one past its closing bracket), strings skipped; the
// text's end when it never closes.
std::size_t end_of_container(std::string_view text, std::size_t open)
{
    int depth = 0;
    bool in_string = false;
    for (std::size_t i = open; i < text.size(); ++i)
    {
        const char c = text[i];
        if (in_string)
        {
            if (c == '\\')
            {
                ++i;
            }
            else if (c == '"')
            {
                in_string = false;
            }
        }
        else if (c == '"')
        {
            in_string = true;
        }
        else if (c == '[' || c == '{')
        {
            ++depth;
        }
        else if ((c == ']' || c == '}') && --depth == 0)
        {
            return i + 1;
        }
    }
    return text.size();
}

// The save text with every number that overflows a double replaced by the largest double of its sign and
// every array or object nested deeper than JSON_DEPTH_MAX replaced by null, so each spoils only its own
// field; nothing when no value needs it. Texts inside strings are left alone.
std::optional<std::string> mend_save_text(std::string_view text)
{
    std::string fixed;
    std::size_t copied = 0;
    bool changed = false;
    bool in_string = false;
    int depth = 0;
    std::size_t i = 0;
    while (i < text.size())
    {
        const char c = text[i];
        if (in_string)
        {
            if (c == '\\')
            {
                i += 2;
                continue;
            }
            in_string = c != '"';
            ++i;
            continue;
        }
        if (c == '"')
        {
            in_string = true;
            ++i;
            continue;
        }
        if ((c == '[' || c == '{') && depth >= SaveJson::JSON_DEPTH_MAX)
        {
            const std::size_t end = end_of_container(text, i);
            fixed.append(text.substr(copied, i - copied));
            fixed += "null";
            copied = end;
            changed = true;
            i = end;
            continue;
        }
        if (c == '[' || c == '{' || c == ']' || c == '}')
        {
            depth += c == '[' || c == '{' ? 1 : (depth > 0 ? -1 : 0);
            ++i;
            continue;
        }
        if (c != '-' && !is_digit(c))
        {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < text.size() && (is_digit(text[end]) || text[end] == '.' || text[end] == 'e' ||
                                     text[end] == 'E' || text[end] == '+' || text[end] == '-'))
        {
            ++end;
        }
        const std::string_view run = text.substr(i, end - i);
        const Scanned number = scan_number(run, true);
        if (number.length == run.size() && std::isinf(value_of(number)))
        {
            fixed.append(text.substr(copied, i - copied));
            if (number.negative)
            {
                fixed += '-';
            }
            fixed += SATURATED_TEXT;
            copied = end;
            changed = true;
        }
        i = end;
    }
    if (!changed)
    {
        return std::nullopt;
    }
    fixed.append(text.substr(copied));
    return fixed;
}

} // namespace

nlohmann::json SaveJson::parse(std::string_view text)
{
    try
    {
        const std::optional<std::string> fixed = mend_save_text(text);
        if (fixed)
        {
            return nlohmann::json::parse(*fixed, nullptr, false);
        }
        return nlohmann::json::parse(text, nullptr, false);
    }
    catch (...)
    {
        // Only running out of memory gets here; an unreadable text is what the caller already handles.
        return nlohmann::json(nlohmann::json::value_t::discarded);
    }
}

std::string SaveJson::dump(const nlohmann::json& value)
{
    try
    {
        return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    }
    catch (...)
    {
        SimLog::error("SaveJson: could not make the JSON text, so an empty text is written instead.");
        return {};
    }
}

std::int64_t SaveJson::saturate_whole(double value)
{
    constexpr double TWO_TO_63 = 9223372036854775808.0;
    if (std::isnan(value))
    {
        return 0;
    }
    if (value >= TWO_TO_63)
    {
        return std::numeric_limits<std::int64_t>::max();
    }
    if (value <= -TWO_TO_63)
    {
        return std::numeric_limits<std::int64_t>::min();
    }
    return static_cast<std::int64_t>(value);
}

std::optional<double> SaveJson::text_number(std::string_view text)
{
    std::size_t first = 0;
    std::size_t last = text.size();
    while (first < last && is_blank(text[first]))
    {
        ++first;
    }
    while (last > first && is_blank(text[last - 1]))
    {
        --last;
    }
    const std::string_view body = text.substr(first, last - first);
    const Scanned number = scan_number(body, false);
    if (number.length == 0 || number.length != body.size())
    {
        return std::nullopt;
    }
    return value_of(number);
}

std::optional<std::int64_t> SaveJson::number_whole(const nlohmann::json& value)
{
    // nlohmann counts an unsigned number as an integer too, so the unsigned kind is asked first.
    if (const auto* u = value.get_ptr<const nlohmann::json::number_unsigned_t*>())
    {
        constexpr auto TOP = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
        return static_cast<std::int64_t>(std::min<std::uint64_t>(*u, TOP));
    }
    if (const auto* i = value.get_ptr<const nlohmann::json::number_integer_t*>())
    {
        return static_cast<std::int64_t>(*i);
    }
    if (const auto* f = value.get_ptr<const nlohmann::json::number_float_t*>())
    {
        return saturate_whole(*f);
    }
    return std::nullopt;
}

std::optional<double> SaveJson::number_real(const nlohmann::json& value)
{
    // nlohmann counts an unsigned number as an integer too, so the unsigned kind is asked first.
    if (const auto* u = value.get_ptr<const nlohmann::json::number_unsigned_t*>())
    {
        return static_cast<double>(*u);
    }
    if (const auto* i = value.get_ptr<const nlohmann::json::number_integer_t*>())
    {
        return static_cast<double>(*i);
    }
    if (const auto* f = value.get_ptr<const nlohmann::json::number_float_t*>())
    {
        return *f;
    }
    return std::nullopt;
}

std::optional<std::int64_t> SaveJson::read_whole(const nlohmann::json& value)
{
    if (value.is_number())
    {
        return number_whole(value);
    }
    if (const auto* text = value.get_ptr<const nlohmann::json::string_t*>())
    {
        return saturate_whole(text_number(*text).value_or(0.0));
    }
    if (const auto* flag = value.get_ptr<const nlohmann::json::boolean_t*>())
    {
        return *flag ? 1 : 0;
    }
    return std::nullopt;
}

std::optional<double> SaveJson::read_real(const nlohmann::json& value)
{
    if (value.is_number())
    {
        return number_real(value);
    }
    if (const auto* text = value.get_ptr<const nlohmann::json::string_t*>())
    {
        return text_number(*text).value_or(0.0);
    }
    if (const auto* flag = value.get_ptr<const nlohmann::json::boolean_t*>())
    {
        return *flag ? 1.0 : 0.0;
    }
    return std::nullopt;
}

std::optional<bool> SaveJson::boolean(const nlohmann::json& value)
{
    if (const auto* flag = value.get_ptr<const nlohmann::json::boolean_t*>())
    {
        return *flag;
    }
    return std::nullopt;
}

const nlohmann::json* SaveJson::member(const nlohmann::json& object, const char* key)
{
    if (!object.is_object())
    {
        return nullptr;
    }
    const auto found = object.find(key);
    return found == object.end() ? nullptr : &*found;
}

} // namespace razebrook

// Loose file data for the library's loaders, and the one rule by which they read numbers out of it.
#include "sim/mechanics/mech_value.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace razebrook
{
namespace
{

// Holds one loose value tagged with its kind and reads numbers out of it, settling odd input by
// fixed rules instead of raising an error. Text is trimmed and must parse to its very end; a
// number outside a double's range is then sorted into infinity or zero by its order of magnitude.
// Whole numbers in text are tried as exact integers first, with the real parse, saturated, as the
// fallback. An empty value turns into a dictionary or a list on its first set or push.
constexpr double INT64_EDGE = 9223372036854775808.0; // 2^63

bool is_digit(char c) { return c >= '0' && c <= '9'; }

std::string_view trimmed(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\n' || s.front() == '\r'))
    {
        s.remove_prefix(1);
    }
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\n' || s.back() == '\r'))
    {
        s.remove_suffix(1);
    }
    // std::from_chars accepts no leading plus, so one is dropped here. "+-5" keeps its plus and
    // therefore fails to parse instead of reading as -5.
    if (s.size() > 1 && s.front() == '+' && s[1] != '-')
    {
        s.remove_prefix(1);
    }
    return s;
}

// Whether a decimal text that a double cannot hold is too large (true) or too small (false) for it.
bool text_overflows(std::string_view s)
{
    std::size_t i = 0;
    if (i < s.size() && s[i] == '-')
    {
        ++i;
    }
    std::int64_t whole_digits = 0;
    std::int64_t leading_zeros = 0;
    bool significant = false;
    for (; i < s.size() && is_digit(s[i]); ++i)
    {
        significant = significant || s[i] != '0';
        // Counting starts at the first non-zero digit, so 007 has one whole digit.
        whole_digits += significant ? 1 : 0;
    }
    if (i < s.size() && s[i] == '.')
    {
        for (++i; i < s.size() && is_digit(s[i]); ++i)
        {
            if (!significant && s[i] == '0')
            {
                ++leading_zeros;
            }
            significant = significant || s[i] != '0';
        }
    }
    std::int64_t exponent = 0;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E'))
    {
        ++i;
        const bool negative = i < s.size() && s[i] == '-';
        if (i < s.size() && (s[i] == '-' || s[i] == '+'))
        {
            ++i;
        }
        for (; i < s.size() && is_digit(s[i]); ++i)
        {
            // The cap keeps a long run of exponent digits from overflowing the integer.
            exponent = std::min<std::int64_t>(exponent * 10 + (s[i] - '0'), 1000000000);
        }
        exponent = negative ? -exponent : exponent;
    }
    // The position of the first non-zero digit plus the exponent: 1e400 gives 1 + 400, too large,
    // and 0.001e-400 gives -2 - 400, too small. The sign alone decides because the caller asks
    // only about texts already found to be out of range.
    const std::int64_t order = (whole_digits > 0 ? whole_digits : -leading_zeros) + exponent;
    return order > 0;
}

// A text read as a number: nothing when it holds none; infinities for numbers too large for a double.
std::optional<double> parse_real(std::string_view text)
{
    const std::string_view s = trimmed(text);
    if (s.empty())
    {
        return std::nullopt;
    }
    double value = 0.0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    // Leftover characters reject the whole text, so "12px" is no number; a failed parse ends at
    // the start and is caught here too.
    if (end != s.data() + s.size())
    {
        return std::nullopt;
    }
    // The parse reports the same error for too large and too small, hence the separate look at the
    // digits.
    if (ec == std::errc::result_out_of_range)
    {
        const bool negative = s.front() == '-';
        if (!text_overflows(s))
        {
            return negative ? -0.0 : 0.0;
        }
        const double inf = std::numeric_limits<double>::infinity();
        return negative ? -inf : inf;
    }
    // "inf" and "nan" are words, not numbers, in a save.
    if (ec != std::errc() || !std::isfinite(value))
    {
        return std::nullopt;
    }
    return value;
}

} // namespace

MechValue MechValue::list(List items)
{
    MechValue v;
    v._kind = Kind::LIST;
    v._list = std::move(items);
    return v;
}

MechValue MechValue::dict(Dict items)
{
    MechValue v;
    v._kind = Kind::DICT;
    v._dict = std::move(items);
    return v;
}

const MechValue* MechValue::find(std::string_view key) const
{
    if (_kind != Kind::DICT)
    {
        return nullptr;
    }
    // The returned pointer refers into this dictionary, so a later set that appends a key may
    // leave it dangling.
    for (const auto& [k, value] : _dict)
    {
        if (k == key)
        {
            return &value;
        }
    }
    return nullptr;
}

void MechValue::set(std::string key, MechValue value)
{
    if (_kind == Kind::EMPTY)
    {
        _kind = Kind::DICT;
    }
    if (_kind != Kind::DICT)
    {
        return;
    }
    for (auto& [k, existing] : _dict)
    {
        if (k == key)
        {
            existing = std::move(value);
            return;
        }
    }
    _dict.emplace_back(std::move(key), std::move(value));
}

void MechValue::push(MechValue value)
{
    if (_kind == Kind::EMPTY)
    {
        _kind = Kind::LIST;
    }
    if (_kind == Kind::LIST)
    {
        _list.push_back(std::move(value));
    }
}

std::int64_t MechValue::saturate(double value)
{
    if (std::isnan(value))
    {
        return 0;
    }
    // 2^63 is exact as a double while the largest 64-bit integer is not, so the limit itself must
    // saturate. Casting a real outside the range is undefined behaviour.
    if (value >= INT64_EDGE)
    {
        return std::numeric_limits<std::int64_t>::max();
    }
    if (value <= -INT64_EDGE)
    {
        return std::numeric_limits<std::int64_t>::min();
    }
    return static_cast<std::int64_t>(value);
}

std::optional<double> MechValue::read_real() const
{
    switch (_kind)
    {
    case Kind::BOOL:
        return _bool ? 1.0 : 0.0;
    case Kind::INT:
        return static_cast<double>(_int);
    case Kind::REAL:
        return _real;
    case Kind::TEXT:
        return parse_real(_text).value_or(0.0);
    case Kind::EMPTY:
    case Kind::LIST:
    case Kind::DICT:
        break;
    }
    return std::nullopt;
}

std::optional<std::int64_t> MechValue::read_whole() const
{
    switch (_kind)
    {
    case Kind::BOOL:
        return _bool ? 1 : 0;
    case Kind::INT:
        return _int;
    case Kind::REAL:
        return saturate(_real);
    case Kind::TEXT:
    {
        // Whole texts are read exactly, so a saved 64-bit number comes back as it went out.
        const std::string_view s = trimmed(_text);
        std::int64_t whole = 0;
        const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), whole);
        // "12.9" and "1e3" stop the integer parse early and go on to the real parse, giving 12 and
        // 1000.
        if (!s.empty() && end == s.data() + s.size())
        {
            if (ec == std::errc())
            {
                return whole;
            }
            // Too many digits still move the end past the last one, so such a text saturates here
            // by its sign.
            if (ec == std::errc::result_out_of_range)
            {
                return s.front() == '-' ? std::numeric_limits<std::int64_t>::min()
                                        : std::numeric_limits<std::int64_t>::max();
            }
        }
        return saturate(parse_real(_text).value_or(0.0));
    }
    case Kind::EMPTY:
    case Kind::LIST:
    case Kind::DICT:
        break;
    }
    return std::nullopt;
}

} // namespace razebrook

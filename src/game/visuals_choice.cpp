// The choice file read through the JSON library's event parser, so no document is built and nesting of any
// depth costs no stack.
#include "game/visuals_choice.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace razebrook
{

namespace
{

// Collects the choice from parser events by tracking the nesting depth and the last key seen in
// the outer object. Handlers return true to keep parsing, so a value of the wrong kind resets its
// own field and the rest of the file still counts.
class ChoiceEvents final : public nlohmann::json_sax<nlohmann::json>
{
  public:
    enum class Field
    {
        NONE,
        TIER,
        READING,
        READING_STATE,
    };

    bool null() override { return scalar(); }
    bool boolean(bool value) override
    {
        // Values deeper down are passed over: in {"tier": ["low"]} the string arrives at depth 2
        // and the tier stays empty.
        if (at_top_value())
        {
            settle();
            if (_field == Field::READING)
            {
                _reading = value;
            }
        }
        return true;
    }
    bool number_integer(number_integer_t /*value*/) override { return scalar(); }
    bool number_unsigned(number_unsigned_t /*value*/) override { return scalar(); }
    bool number_float(number_float_t /*value*/, const string_t& /*text*/) override { return scalar(); }
    bool string(string_t& value) override
    {
        if (at_top_value())
        {
            settle();
            if (_field == Field::TIER)
            {
                _tier = value;
            }
            else if (_field == Field::READING_STATE)
            {
                _state = value;
            }
        }
        return true;
    }
    bool binary(binary_t& /*value*/) override { return scalar(); }
    bool start_object(std::size_t /*elements*/) override
    {
        // The root is tested before the depth goes up. An object met later as a top-level value
        // resets its key's field, as any other wrong kind does.
        if (_depth == 0)
        {
            _object = true;
        }
        else if (at_top_value())
        {
            settle();
        }
        ++_depth;
        return true;
    }
    bool key(string_t& value) override
    {
        // Keys of nested objects must not replace _field, or an inner "tier" would be taken for
        // the outer one.
        if (_depth == 1)
        {
            _field = value == "tier"            ? Field::TIER
                     : value == "reading"       ? Field::READING
                     : value == "reading_state" ? Field::READING_STATE
                                                : Field::NONE;
        }
        return true;
    }
    bool end_object() override
    {
        --_depth;
        return true;
    }
    bool start_array(std::size_t /*elements*/) override
    {
        if (at_top_value())
        {
            settle();
        }
        ++_depth;
        return true;
    }
    bool end_array() override
    {
        --_depth;
        return true;
    }
    bool parse_error(std::size_t /*position*/, const std::string& /*last_token*/,
                     const nlohmann::detail::exception& /*ex*/) override
    {
        // Returning false ends the parse, and read then drops the fields gathered so far.
        return false;
    }

    [[nodiscard]] VisualsChoice result() const
    {
        VisualsChoice c;
        if (!_object)
        {
            return c;
        }
        c.object = true;
        // The name is checked here, after the last duplicate has won: "low" followed by "ultra"
        // gives an empty tier, not "low".
        c.tier = VisualsChoice::is_tier(_tier) ? _tier : std::string();
        c.reading = _reading;
        c.reading_state = _state;
        return c;
    }

  private:
    // With an array as root, depth 1 lies inside that array, so the depth alone would not do.
    [[nodiscard]] bool at_top_value() const { return _object && _depth == 1; }
    // A key seen again takes its last value, whatever kind the earlier one was.
    void settle()
    {
        switch (_field)
        {
        case Field::TIER:
            _tier.clear();
            break;
        case Field::READING:
            _reading = false;
            break;
        case Field::READING_STATE:
            _state.clear();
            break;
        case Field::NONE:
            break;
        }
    }
    bool scalar()
    {
        if (at_top_value())
        {
            settle();
        }
        return true;
    }

    // Counts the open objects and arrays; 0 is outside the root and 1 is directly inside it.
    int _depth = 0;
    bool _object = false;
    Field _field = Field::NONE;
    std::string _tier;
    bool _reading = false;
    std::string _state;
};

} // namespace

bool VisualsChoice::is_tier(std::string_view name)
{
    return std::find(ORDER.begin(), ORDER.end(), name) != ORDER.end();
}

VisualsChoice VisualsChoice::read(std::string_view text)
{
    ChoiceEvents events;
    bool parsed = false;
    try
    {
        // The parser is strict by default, so stray text after the closing brace fails the whole
        // file too.
        parsed = nlohmann::json::sax_parse(text, &events);
    }
    catch (const std::exception&)
    {
        parsed = false;
    }
    // A failed parse gives a fresh default, since events may already hold values from before the
    // error.
    return parsed ? events.result() : VisualsChoice{};
}

} // namespace razebrook

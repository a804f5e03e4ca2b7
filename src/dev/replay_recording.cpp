// The recording read through the JSON library's event parser, so no document is built and nesting of any
// depth costs no stack; each element's fields are settled one by one as their values arrive.
#include "dev/replay_recording.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

namespace razebrook
{

namespace
{

// int64's largest value has no exact double and rounds up to this number, so a double fits int64
// only strictly below it; -2^63 is exact and fits.
constexpr double INT64_EDGE = 9223372036854775808.0; // 2^63

enum class Field
{
    NONE,
    F,
    T,
    I,
    X,
    Y,
    P,
    RX,
    RY,
};

// An unknown key gives NONE, for which settle, whole and real change nothing, so its value is read
// past without touching the event.
Field field_of(const std::string& key)
{
    static const std::pair<const char*, Field> KEYS[] = {
        {"f", Field::F}, {"t", Field::T}, {"i", Field::I},   {"x", Field::X},
        {"y", Field::Y}, {"p", Field::P}, {"rx", Field::RX}, {"ry", Field::RY},
    };
    for (const auto& [name, field] : KEYS)
    {
        if (key == name)
        {
            return field;
        }
    }
    return Field::NONE;
}

// _depth counts the open containers: 1 inside the recording's array, 2 inside an element. For
// [{"x":3}] the array takes it to 1, the object starts a fresh event and takes it to 2, the key
// selects X, the number fills it, and closing the object pushes the event. A callback that returns
// false stops the parse.
class RecordingEvents final : public nlohmann::json_sax<nlohmann::json>
{
  public:
    bool null() override { return wrong_kind(); }
    bool boolean(bool value) override
    {
        if (!at_field())
        {
            return element_scalar();
        }
        settle();
        if (_field == Field::P)
        {
            _event.p = value;
        }
        return true;
    }
    bool number_integer(number_integer_t value) override
    {
        if (!at_field())
        {
            return element_scalar();
        }
        // Settling comes first, so a number the field cannot use leaves the default and not an
        // earlier value. Both setters are then offered the number, and the current field decides
        // which one stores it.
        settle();
        whole(value);
        real(static_cast<double>(value));
        return true;
    }
    bool number_unsigned(number_unsigned_t value) override
    {
        if (!at_field())
        {
            return element_scalar();
        }
        settle();
        // Above int64's maximum the cast would not keep the value, so f or i stays at its default;
        // a pixel field can still take it as a double.
        if (value <= static_cast<number_unsigned_t>(std::numeric_limits<std::int64_t>::max()))
        {
            whole(static_cast<std::int64_t>(value));
        }
        real(static_cast<double>(value));
        return true;
    }
    bool number_float(number_float_t value, const string_t& /*text*/) override
    {
        if (!at_field())
        {
            return element_scalar();
        }
        settle();
        // A number written with a point or exponent counts as whole when it has no fraction: 12.0
        // gives frame 12, 12.5 leaves the frame at 0. The range is tested first because casting a
        // double outside int64 is undefined.
        if (std::isfinite(value) && std::trunc(value) == value && value >= -INT64_EDGE && value < INT64_EDGE)
        {
            whole(static_cast<std::int64_t>(value));
        }
        real(value);
        return true;
    }
    bool string(string_t& value) override
    {
        if (!at_field())
        {
            return element_scalar();
        }
        settle();
        if (_field == Field::T)
        {
            _event.drag = value == "drag";
        }
        return true;
    }
    bool binary(binary_t& /*value*/) override { return wrong_kind(); }
    bool start_object(std::size_t /*elements*/) override
    {
        if (_depth == 0)
        {
            return false; // an object is no recording
        }
        if (_depth == 1)
        {
            _in_entry = true;
            _event = ReplayEvent{};
            _field = Field::NONE;
        }
        else if (at_field())
        {
            settle();
        }
        ++_depth;
        return true;
    }
    bool key(string_t& value) override
    {
        // Keys of nested objects must not move the current field: in {"x":{"y":5}} the inner y
        // arrives at depth 3 and is passed over, and x stays 0.
        if (_in_entry && _depth == 2)
        {
            _field = field_of(value);
        }
        return true;
    }
    bool end_object() override
    {
        --_depth;
        if (_depth == 1 && _in_entry)
        {
            _in_entry = false;
            _out.events.push_back(_event);
        }
        return true;
    }
    bool start_array(std::size_t /*elements*/) override
    {
        if (_depth == 0)
        {
            _out.array = true;
        }
        else if (_depth == 1)
        {
            // An array standing as an element counts once; its contents arrive deeper with
            // _in_entry false and add nothing.
            ++_out.skipped;
        }
        else if (at_field())
        {
            settle();
        }
        ++_depth;
        return true;
    }
    bool end_array() override { return --_depth >= 0; }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override
    {
        // Ends the parse, after which read drops even the events already gathered.
        return false;
    }

    [[nodiscard]] const ReplayRecording& result() const { return _out; }

  private:
    [[nodiscard]] bool at_field() const { return _in_entry && _depth == 2; }

    // A scalar where an element or a nested value stands: a skipped element at the array's own level, and
    // nothing at all deeper down (or for a text that is one scalar, which is no array).
    bool element_scalar()
    {
        if (_depth == 1)
        {
            ++_out.skipped;
        }
        return _depth > 0;
    }

    bool wrong_kind()
    {
        if (!at_field())
        {
            return element_scalar();
        }
        settle();
        return true;
    }

    // A value arrived for the current key: it first takes its default, whatever an earlier value set.
    void settle()
    {
        // With p given as false and then as a string, p ends as true: the second value resets it
        // and stores nothing.
        const ReplayEvent fresh;
        switch (_field)
        {
        case Field::F:
            _event.f = fresh.f;
            break;
        case Field::T:
            _event.drag = fresh.drag;
            break;
        case Field::I:
            _event.i = fresh.i;
            break;
        case Field::P:
            _event.p = fresh.p;
            break;
        default:
            if (double* slot = real_slot())
            {
                *slot = 0.0;
            }
            break;
        }
    }

    // The event's field of the current key when it holds pixels.
    double* real_slot()
    {
        switch (_field)
        {
        case Field::X:
            return &_event.x;
        case Field::Y:
            return &_event.y;
        case Field::RX:
            return &_event.rx;
        case Field::RY:
            return &_event.ry;
        default:
            return nullptr;
        }
    }

    void whole(std::int64_t value)
    {
        // Relies on settle having run: a finger of 12 fails the range test and leaves i at 0. A
        // frame has no range test, so a negative one is stored.
        if (_field == Field::F)
        {
            _event.f = value;
        }
        else if (_field == Field::I && value >= 0 && value <= ReplayEvent::MOST_FINGER)
        {
            _event.i = static_cast<int>(value);
        }
    }

    // Pixels are pushed as floats, so a value beyond a float's range is as unusable as a non-finite one.
    void real(double value)
    {
        // 1e300 is finite as a double but beyond a float, so the slot keeps the 0 from settle.
        double* slot = real_slot();
        if (slot != nullptr && std::isfinite(value) &&
            std::fabs(value) <= static_cast<double>(std::numeric_limits<float>::max()))
        {
            *slot = value;
        }
    }

    int _depth = 0;
    bool _in_entry = false;
    Field _field = Field::NONE;
    ReplayEvent _event;
    ReplayRecording _out;
};

} // namespace

ReplayRecording ReplayRecording::read(std::string_view text)
{
    RecordingEvents events;
    bool parsed = false;
    try
    {
        parsed = nlohmann::json::sax_parse(text, &events);
    }
    catch (const std::exception&)
    {
        parsed = false;
    }
    if (!parsed || !events.result().array)
    {
        return ReplayRecording{};
    }
    return events.result();
}

std::string ReplayRecording::write(const std::vector<ReplayEvent>& events)
{
    // Made an array up front so that an empty list is written as [] and not as null.
    nlohmann::ordered_json out = nlohmann::ordered_json::array();
    for (const ReplayEvent& e : events)
    {
        // ordered_json keeps insertion order, so the order of these assignments is the key order
        // in the file.
        nlohmann::ordered_json d;
        d["f"] = e.f;
        d["t"] = e.drag ? "drag" : "touch";
        d["i"] = e.i;
        d["x"] = e.x;
        d["y"] = e.y;
        // The other type's fields are not written, so they come back from read as defaults.
        if (e.drag)
        {
            d["rx"] = e.rx;
            d["ry"] = e.ry;
        }
        else
        {
            d["p"] = e.p;
        }
        out.push_back(std::move(d));
    }
    return out.dump();
}

} // namespace razebrook

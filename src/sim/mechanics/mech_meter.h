// A draining resource: a burn factor on its drain, optional regeneration, spending, warning and critical
// bands with hysteresis, and a forecast of the time and distance left.
#pragma once

#include "sim/mechanics/mech_value.h"
#include "sim/mechanics/signal.h"

#include <cstdint>

namespace razebrook
{

class MechMeter
{
  public:
    // Fractions at or below which the meter warns and is critical; a band is left only once the fraction
    // rises BAND_HYSTERESIS above its threshold.
    static constexpr double WARN_AT = 0.3;
    static constexpr double CRITICAL_AT = 0.12;
    static constexpr double BAND_HYSTERESIS = 0.04;
    static constexpr double MIN_CAPACITY = 0.0001;
    static constexpr std::int64_t BAND_NORMAL = 0;
    static constexpr std::int64_t BAND_WARNING = 1;
    static constexpr std::int64_t BAND_CRITICAL = 2;

    // The saved form, {"value", "capacity", "drain", "burn", "regen", "spent", "band", "empty"}.
    struct Dict
    {
        double value = 100.0;
        double capacity = 100.0;
        double drain = 1.0;
        double burn = 1.0;
        double regen = 0.0;
        double spent = 0.0;
        std::int64_t band = 0;
        bool empty = false;
        bool operator==(const Dict&) const = default;
        [[nodiscard]] MechValue to_value() const;
    };

    // Developer read-out; seconds_left to the nearest 0.01, the other reals to the nearest 0.001.
    struct State
    {
        double value = 0.0;
        double capacity = 0.0;
        double fraction = 0.0;
        double burn = 0.0;
        double spent = 0.0;
        double seconds_left = 0.0;
        std::int64_t band = 0;
        bool empty = false;
        bool operator==(const State&) const = default;
    };

    // Full, with the capacity held at MIN_CAPACITY or more and the drain (per second) at 0 or more; a
    // value that is no finite number keeps the default.
    explicit MechMeter(double start_capacity = 100.0, double start_drain = 1.0);

    // [SECTION] Settings: each refuses a value that is no finite number and keeps the old one.
    // Held at MIN_CAPACITY or more; a value above the new capacity comes down to it.
    void set_capacity(double capacity);
    // Drain per second at a burn of 1; held at 0 or more.
    void set_drain_per_second(double drain);
    // Drain factor: 0 idles, 2 burns twice as fast; held at 0 or more.
    void set_burn(double burn);
    // Refill per second; held at 0 or more.
    void set_regen_per_second(double regen);

    [[nodiscard]] double capacity() const { return _capacity; }
    [[nodiscard]] double value() const { return _value; }
    [[nodiscard]] double drain_per_second() const { return _drain; }
    [[nodiscard]] double burn() const { return _burn; }
    [[nodiscard]] double regen_per_second() const { return _regen; }
    // Total drained and spent since the last refill.
    [[nodiscard]] double spent() const { return _spent; }
    [[nodiscard]] std::int64_t band() const { return _band; }
    // Ran dry: only refill() or apply() brings it back.
    [[nodiscard]] bool is_empty() const { return _empty; }

    // [SECTION] Running
    void refill();
    // Regenerates, then drains, over dt (s, clamped by step_dt).
    void advance(double dt);
    // Raises the value by amount, capped at the capacity, and returns what was really added; 0 and no change
    // when empty or for an amount that is 0 or less or no finite number.
    double add(double amount);
    // Takes amount if the meter holds it; false and no change when empty, when amount is 0 or less or no
    // finite number, or when the value is below it.
    bool try_spend(double amount);

    // value / capacity, 0..1.
    [[nodiscard]] double fraction() const;
    // Seconds until dry at the present burn, less regeneration only when it runs while burning; -1 when the
    // meter does not fall.
    [[nodiscard]] double seconds_left() const;
    // Distance covered at speed (per second) until dry; infinity when the meter does not fall.
    [[nodiscard]] double reach_at(double speed) const;
    [[nodiscard]] bool affords(double cost, double reserve = 0.0) const;
    [[nodiscard]] bool in_warning() const { return _band >= BAND_WARNING; }
    [[nodiscard]] bool in_critical() const { return _band == BAND_CRITICAL; }

    [[nodiscard]] State state() const;

    // [SECTION] Dictionary form
    [[nodiscard]] Dict to_dict() const;
    // False and no change when a key is missing, a number is no finite number, "empty" is no truth value,
    // the capacity is 0 or less, or the value is below 0 or above the capacity. The band is truncated and
    // clamped to 0..2; drain, burn, regen and spent are raised to 0.
    bool apply(const MechValue& data);

    // Whether regeneration also runs while burning; not part of the saved form.
    bool regen_while_burning = false;

    Signal<> warned;
    Signal<> critical;
    Signal<> emptied;

  private:
    void update_bands();
    void run_dry();

    double _capacity = 100.0;
    double _value = 100.0;
    double _drain = 1.0;
    double _burn = 1.0;
    double _regen = 0.0;
    double _spent = 0.0;
    std::int64_t _band = BAND_NORMAL;
    bool _empty = false;
};

} // namespace razebrook

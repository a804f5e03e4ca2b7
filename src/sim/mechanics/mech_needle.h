// A needle that sweeps round a dial at a steady rate until the player stops it; the stop is judged by where
// the needle lies in the dial's scoring zone. Phases are fractions of a turn in [0, 1).
#pragma once

#include "sim/mechanics/mech_timing.h"
#include "sim/mechanics/mech_value.h"

namespace razebrook
{

class MechNeedle
{
  public:
    static constexpr double SWEEP_DEFAULT = 0.89; // turns per second
    static constexpr double ZONE_START_DEFAULT = 0.6;
    // The great band is the zone's first 10.5 degrees, the part the needle reaches first.
    static constexpr double GREAT_FRACTION = 10.5 / 360.0;
    // The whole zone: 48.5 degrees.
    static constexpr double GOOD_FRACTION = (10.5 + 38.0) / 360.0;

    // The saved form, {"sweep", "start", "great", "good"}.
    struct Dict
    {
        double sweep = SWEEP_DEFAULT;
        double start = ZONE_START_DEFAULT;
        double great = GREAT_FRACTION;
        double good = GOOD_FRACTION;
        bool operator==(const Dict&) const = default;
        [[nodiscard]] MechValue to_value() const;
    };

    // Developer read-out.
    struct State
    {
        double phase = 0.0;
        bool active = false;
        bool answered = false;
        double depth = -1.0;
        double great_seconds = 0.0;
        bool operator==(const State&) const = default;
    };

    // Starts a sweep from from_phase wrapped into [0, 1) (0 when not finite).
    void begin(double from_phase = 0.0);
    // Sweeps by dt seconds (through step_dt: 0..Mech::MAX_DT, NaN as 0) while active.
    void step(double dt);
    // Share of a turn before the zone begins.
    [[nodiscard]] double to_zone() const;
    // How far into the zone the needle is, in turns; -1 outside it.
    [[nodiscard]] double depth_in_zone() const;
    // Stops the needle and judges it (MechTiming's PERFECT, GOOD or MISS); MISS and no change when it is not
    // sweeping or was already stopped.
    int commit();
    // The needle has swept past the end of the zone since begin without being stopped.
    [[nodiscard]] bool missed() const;
    // Seconds the needle spends in the great band and in the whole zone; 0 at a rate of 0 or less.
    [[nodiscard]] double great_seconds() const;
    [[nodiscard]] double good_seconds() const;
    // True and set (start wrapped into [0, 1)) when 0 < great < good < 1 and start is finite; false and no
    // change otherwise.
    bool set_zone(double start, double great, double good);
    // Narrows both widths as t goes from 0 to 1 (clamped), down to 0.4 and 0.55 of the defaults; a NaN t
    // changes nothing.
    void set_difficulty(double t);

    [[nodiscard]] double phase() const { return _phase; }
    [[nodiscard]] double sweeps_per_second() const { return _sweeps_per_second; }
    [[nodiscard]] double zone_start() const { return _zone_start; }
    [[nodiscard]] double great_width() const { return _great_width; }
    [[nodiscard]] double good_width() const { return _good_width; }
    [[nodiscard]] bool active() const { return _active; }
    [[nodiscard]] bool answered() const { return _answered; }

    [[nodiscard]] State state() const;
    [[nodiscard]] Dict to_dict() const
    {
        return Dict{_sweeps_per_second, _zone_start, _great_width, _good_width};
    }
    // Takes "sweep" as saved (missing or no finite number: 0.89), then the zone through set_zone (missing
    // keys take the defaults; a refused zone gives the default zone). The sweep in progress is left alone.
    // Anything but a dictionary changes nothing.
    void apply(const MechValue& data);

  private:
    double _phase = 0.0;
    double _sweeps_per_second = SWEEP_DEFAULT;
    double _zone_start = ZONE_START_DEFAULT;
    double _great_width = GREAT_FRACTION;
    double _good_width = GOOD_FRACTION;
    bool _active = false;
    bool _answered = false;
    double _start_phase = 0.0;
    double _travelled = 0.0;
};

} // namespace razebrook

// Game-feel state of one scene: hit-stop, trauma-driven shake from smooth value noise, a short flash and
// vibration requests. Computed from the steps it is given; the owner applies the values.
#pragma once

#include "sim/mechanics/signal.h"
#include "sim/mechanics/vec.h"

#include <cstdint>

namespace razebrook
{

class MechJuice
{
  public:
    static constexpr double STOP_LIGHT = 0.05;
    static constexpr double STOP_MEDIUM = 0.1;
    static constexpr double STOP_HEAVY = 0.2;
    static constexpr double STOP_MAX = 0.3;
    static constexpr double SHAKE_EXPONENT = 2.0;
    static constexpr double TRAUMA_DECAY = 2.4; // per second
    static constexpr double TRAUMA_LIGHT = 0.2;
    static constexpr double TRAUMA_MEDIUM = 0.4;
    static constexpr double TRAUMA_HEAVY = 0.7;
    static constexpr double FLASH_HIT = 0.07;
    static constexpr double FLASH_HURT = 0.28;
    static constexpr int HAPTIC_TICK_MS = 5;
    static constexpr int HAPTIC_CLICK_MS = 12;
    static constexpr int HAPTIC_THUD_MS = 120;
    static constexpr int HAPTIC_ALARM_MS = 350;
    // Amplitude that asks for the device's own default strength.
    static constexpr double HAPTIC_DEFAULT_AMPLITUDE = -1.0;
    static constexpr double PITCH_MIN = 0.92;
    static constexpr double PITCH_MAX = 1.09;
    // Shortest flash, so the flash curve never divides by zero.
    static constexpr double FLASH_MIN_S = 0.0001;

    // Read-out for developers, each real to the nearest 0.001.
    struct State
    {
        double stop = 0.0;
        double trauma = 0.0;
        double shake = 0.0;
        double flash = 0.0;
        bool frozen = false;
        bool operator==(const State&) const = default;
    };

    explicit MechJuice(std::int64_t shake_seed = 0) : _shake_seed(shake_seed) {}

    // Steps the timers and the noise clock by dt seconds, clamped to [0, 0.05].
    void advance(double dt);
    // 0 while frozen by hit-stop, else 1: the factor for the owner's world step.
    [[nodiscard]] double time_scale() const;
    [[nodiscard]] bool is_frozen() const;

    // A blow of weight 0..1: hit-stop, trauma, flash and a vibration request, in that order.
    void hit(double weight = 0.5);
    // Seconds of hit-stop for a blow's damage: six frames plus 0.65 of a frame per unit, at most STOP_MAX.
    static double hit_stop_for_damage(double damage);
    // Keeps the longer of the running and the new hit-stop (never the sum), at most STOP_MAX.
    void add_stop(double seconds);
    void add_trauma(double amount);
    // Restarts the flash at full strength for the given seconds.
    void flash(double seconds = FLASH_HIT);
    // Emits haptic_requested at once; nothing for a duration of 0 or less.
    void request_haptic(int duration_ms, double amplitude = HAPTIC_DEFAULT_AMPLITUDE);

    [[nodiscard]] double shake() const;
    // Screen offset (x, y) of the shake, each within +-max_offset.
    [[nodiscard]] Vec2 shake_offset(double max_offset) const;
    // Roll of the shake in radians, within +-max_radians.
    [[nodiscard]] double shake_angle(double max_radians) const;
    // 1 at the start of a flash, easing out to 0 at its end.
    [[nodiscard]] double flash_intensity() const;
    // Playback pitch in [0.92, 1.09) keyed by a whole number; the same pair gives the same pitch.
    static double pitch_for(std::int64_t n, std::int64_t seed_value = 0);
    [[nodiscard]] State state() const;

    double stop_timer = 0.0;  // s of hit-stop left
    double trauma = 0.0;      // shake energy, 0..1
    double flash_timer = 0.0; // s of flash left
    double flash_duration = FLASH_HIT;

    // A vibration of duration_ms at amplitude (-1: the device's default).
    Signal<int, double> haptic_requested;

  private:
    static constexpr double _NOISE_HZ = 20.0;

    // Smooth noise in [-1, 1) on one channel (0: x, 1: y, 2: angle) at the noise clock.
    [[nodiscard]] double _noise(std::int64_t channel) const;

    double _t = 0.0; // the sum of every step taken
    std::int64_t _shake_seed = 0;
};

} // namespace razebrook

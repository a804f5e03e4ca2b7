// Paces an endless stream of enemies by time alone: waves by the minute, a boss every five minutes, spawn
// rate, health and damage growing with the minutes, whole spawns from a fractional credit, and a throttle and
// a cap by the number alive that the caller reports. Also static formulas for sizing and rewarding waves.
#pragma once

#include "sim/mechanics/mech_value.h"
#include "sim/mechanics/signal.h"

#include <cstdint>

namespace razebrook
{

class MechWaves
{
  public:
    static constexpr double WAVE_SECONDS = 60.0;
    static constexpr double BOSS_SECONDS = 300.0;
    // Growth per minute: of the spawn rate as a share of the base, of enemy health and of enemy damage.
    static constexpr double SPAWN_PER_MINUTE = 0.5;
    static constexpr double HP_PER_MINUTE = 1.0;
    static constexpr double DAMAGE_PER_MINUTE = 0.25;
    // From this many alive, spawns are cut to a quarter; no more alive than the cap.
    static constexpr std::int64_t ALIVE_THROTTLE = 300;
    static constexpr std::int64_t ALIVE_HARD_CAP = 500;
    // Per-wave health growth factors for the static formulas.
    static constexpr double TD_GROWTH_GENTLE = 1.08;
    static constexpr double TD_GROWTH_STANDARD = 1.1;
    static constexpr double TD_GROWTH_STEEP = 1.12;
    static constexpr double COUNT_GROWTH = 1.05;
    static constexpr double REWARD_RATE = 0.05;

    // The saved form, {"elapsed", "wave", "alive", "next_boss"}; the spawn credit is not part of it.
    struct Dict
    {
        double elapsed = 0.0;
        std::int64_t wave = 0;
        std::int64_t alive = 0;
        double next_boss = BOSS_SECONDS;
        bool operator==(const Dict&) const = default;
        [[nodiscard]] MechValue to_value() const;
    };

    // Developer read-out; elapsed to the nearest 0.01, spawn_rate and hp_mult to the nearest 0.001.
    struct State
    {
        double elapsed = 0.0;
        std::int64_t wave = 0;
        std::int64_t alive = 0;
        double spawn_rate = 0.0;
        double hp_mult = 0.0;
        bool throttled = false;
        bool operator==(const State&) const = default;
    };

    MechWaves() = default;

    // Steps the clock by dt (s, clamped by step_dt) and returns how many enemies may spawn now.
    std::int64_t advance(double dt);

    [[nodiscard]] double elapsed() const { return _elapsed; }
    // Waves started; 0 during the first minute.
    [[nodiscard]] std::int64_t wave() const { return _wave; }
    [[nodiscard]] std::int64_t alive() const { return _alive; }
    // The time (s) at which the next boss is due.
    [[nodiscard]] double next_boss() const { return _next_boss; }
    // Spawns per second at minute 0.
    [[nodiscard]] double base_spawn_rate() const { return _base_spawn_rate; }
    // Refuses a rate that is no finite number; a negative one is held at 0.
    void set_base_spawn_rate(double rate);

    [[nodiscard]] double minutes() const { return _elapsed / WAVE_SECONDS; }
    // Spawns per second now.
    [[nodiscard]] double spawn_rate() const;
    [[nodiscard]] double hp_multiplier() const;
    [[nodiscard]] double damage_multiplier() const;
    // Keep alive as the caller reports spawns and deaths; a negative count is ignored, alive stays in
    // 0..the largest 64-bit number.
    void note_spawned(std::int64_t count = 1);
    void note_died(std::int64_t count = 1);
    [[nodiscard]] bool is_throttled() const { return _alive >= ALIVE_THROTTLE; }
    // Clock, waves, alive and credit to 0; the next boss at BOSS_SECONDS.
    void reset();

    [[nodiscard]] State state() const;

    [[nodiscard]] Dict to_dict() const { return Dict{_elapsed, _wave, _alive, _next_boss}; }
    // False and no change when a key is missing, "elapsed" is no finite number of at least 0, "wave" or
    // "alive" is no whole number, or "next_boss" is no finite number. Wave and alive are raised to 0; a next
    // boss at or before elapsed moves on to the first multiple of BOSS_SECONDS after it. The credit is 0.
    bool apply(const MechValue& data);

    // [SECTION] Static formulas. A wave index below 1 counts as 1; "rounded" is to the nearest whole number,
    // halves away from zero, held at the 64-bit limits. None gives NaN.
    // base_hp * growth^(index - 1); 0 when base_hp or the power is 0 (or either is NaN), else possibly
    // infinite.
    [[nodiscard]] static double wave_hp(double base_hp, std::int64_t wave_index,
                                        double growth = TD_GROWTH_STANDARD);
    // The larger of 1 and base_count * growth^(index - 1), rounded.
    [[nodiscard]] static std::int64_t wave_count(std::int64_t base_count, std::int64_t wave_index,
                                                 double growth = COUNT_GROWTH);
    // total / seconds: the damage per second that clears a wave while it is in range; infinity when the
    // seconds are 0 or less or no number, 0 for a total that is no number.
    [[nodiscard]] static double required_dps(double total_wave_hp, double seconds_in_range);
    // The larger of 1 and total * max(rate, 0), rounded.
    [[nodiscard]] static std::int64_t wave_reward(double total_wave_hp, double rate = REWARD_RATE);

    // (wave index, from 1)
    Signal<std::int64_t> wave_started;
    // (boss index, from 1)
    Signal<std::int64_t> boss_due;

  private:
    // How many of count due spawns the number alive allows.
    [[nodiscard]] std::int64_t allowed(std::int64_t count) const;

    double _elapsed = 0.0;
    std::int64_t _wave = 0;
    std::int64_t _alive = 0;
    double _base_spawn_rate = 1.5;
    double _credit = 0.0;
    double _next_boss = BOSS_SECONDS;
};

} // namespace razebrook

// Shared helpers of the mechanics library: smoothing, springs, hashing, weighted picks, easings and
// number formats. Pure and stateless; the library depends on nothing outside this folder.
#pragma once

#include "sim/mechanics/vec.h"

#include <cstdint>
#include <span>
#include <string>

namespace razebrook
{

// One step of a spring: the new value and the new velocity.
struct SpringStep
{
    double value = 0.0;
    double velocity = 0.0;
    bool operator==(const SpringStep&) const = default;
};

class Mech
{
  public:
    Mech() = delete;

    static constexpr std::int64_t MASK_32 = 4294967295;
    // Maps a 32-bit hash into [0, 1) and back; 2^32 so that hash3 recovers the integer exactly.
    static constexpr double HASH_DIVISOR = 4294967296.0;
    // Longest step, in seconds, that a time-stepped mechanic takes from one call.
    static constexpr double MAX_DT = 0.05;

    // [SECTION] Smoothing and damping
    // Share of the remaining way to a target that an exponential approach at rate (1/s) covers in dt (s).
    static double smooth(double rate, double dt);
    // Exponential approach of current toward target; never passes the target for dt >= 0.
    static double damp(double current, double target, double rate, double dt);
    static Vec2 damp_v2(Vec2 current, Vec2 target, double rate, double dt);
    static Vec3 damp_v3(Vec3 current, Vec3 target, double rate, double dt);
    // Moves current toward target by at most max_delta.
    static double approach(double current, double target, double max_delta);
    // Halves value every half_life seconds; 0 for a half-life of 0 or less.
    static double decay(double value, double half_life, double dt);

    // [SECTION] Springs
    // One semi-implicit step of a damped spring; damping is the damping ratio (1 is critical).
    static SpringStep spring(double value, double velocity, double target, double stiffness, double damping,
                             double dt);
    // Stiffness whose natural frequency is 4 / seconds.
    static double spring_stiffness_for(double seconds);

    // [SECTION] Hashing
    // Low 32 bits of a * b, as a non-negative number.
    static std::int64_t imul(std::int64_t a, std::int64_t b);
    // 32-bit integer hash of the pair's low 32 bits, mapped into [0, 1).
    static double hash2(std::int64_t a, std::int64_t b);
    // Hash of a triple, chained through hash2; in [0, 1).
    static double hash3(std::int64_t a, std::int64_t b, std::int64_t c);

    // [SECTION] Picking and ranges
    // Index drawn by roll in [0, 1) from the weights (negatives count as 0); -1 when none is positive.
    static std::int64_t weighted_pick(std::span<const float> weights, double roll);
    static double clamp01(double v);
    // (v - a) / (b - a), unclamped; 0 when a and b are approximately equal.
    static double inv_lerp(double a, double b, double v);
    static double remap01(double v, double in_min, double in_max);

    // [SECTION] Easings: t is clamped to [0, 1]; each maps 0 to 0 and 1 to 1.
    static double ease_out_quad(double t);
    static double ease_out_cubic(double t);
    static double ease_in_out_cubic(double t);
    static double ease_out_back(double t);
    static double ease_out_elastic(double t);

    // [SECTION] Formats
    // Compact readout of n: "999", "1.0K", "10K", "1.0M", "10M", "1.0B".
    static std::string fmt(double n);
    // Clock readout of a duration in seconds: "m:ss", or "h:mm:ss" from an hour up.
    static std::string fmt_time(double seconds);
};

} // namespace razebrook

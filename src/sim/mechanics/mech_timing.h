// Judges the timing error of an input against a perfect and a good window, after a fixed bias for the
// player's habitual lead and a calibration offset learnt from practice taps. Offsets are in seconds; their
// sign convention is the caller's (with the default bias, a raw offset of -0.025 is exact).
#pragma once

#include "sim/mechanics/mech_value.h"

#include <cstdint>
#include <vector>

namespace razebrook
{

class MechTiming
{
  public:
    // Judgements, also given by the needle.
    static constexpr int MISS = 0;
    static constexpr int GOOD = 1;
    static constexpr int PERFECT = 2;

    static constexpr double PERFECT_DEFAULT = 0.07;
    static constexpr double GOOD_DEFAULT = 0.165;
    static constexpr double STRICT_PERFECT = 0.02;
    static constexpr double STRICT_GOOD = 0.06;
    static constexpr double NMA_BIAS = 0.025;
    static constexpr std::int64_t CALIBRATION_MIN_TAPS = 8;
    static constexpr double CALIBRATION_OUTLIER = 0.3;
    static constexpr double CALIBRATION_SPREAD_OK = 0.04;

    // The saved form, {"offset", "bias", "perfect", "good"}; the samples are not saved.
    struct Dict
    {
        double offset = 0.0;
        double bias = -NMA_BIAS;
        double perfect = PERFECT_DEFAULT;
        double good = GOOD_DEFAULT;
        bool operator==(const Dict&) const = default;
        [[nodiscard]] MechValue to_value() const;
    };

    // raw_offset + offset - bias.
    [[nodiscard]] double corrected(double raw_offset) const;
    // PERFECT, GOOD or MISS by the size of the corrected offset; an edge belongs to the better judgement.
    [[nodiscard]] int judge(double raw_offset) const;
    // 1 at no error down to 0 at the good window's edge and beyond; 0 for an offset that is not finite.
    [[nodiscard]] double accuracy(double raw_offset) const;
    // True and set when 0 < perfect < good, both finite; false and no change otherwise.
    bool set_windows(double perfect, double good);
    // Windows of 0.02 and 0.06 s.
    void set_strict();
    [[nodiscard]] double perfect_window() const { return _perfect_window; }
    [[nodiscard]] double good_window() const { return _good_window; }
    [[nodiscard]] double bias() const { return _bias; }
    [[nodiscard]] double offset() const { return _offset; }

    // [SECTION] Calibration
    // Keeps a practice tap's raw offset; false, and one more dropped, for one that is not finite or is
    // further off than CALIBRATION_OUTLIER.
    bool add_sample(double raw_offset);
    [[nodiscard]] std::int64_t sample_count() const { return static_cast<std::int64_t>(_samples.size()); }
    [[nodiscard]] std::int64_t dropped_count() const { return _dropped; }
    [[nodiscard]] bool ready_to_calibrate() const { return sample_count() >= CALIBRATION_MIN_TAPS; }
    // Sets offset to minus the samples' mean; false and no change with fewer than CALIBRATION_MIN_TAPS.
    bool calibrate();
    // Population standard deviation of the samples; 0 with fewer than 2.
    [[nodiscard]] double calibration_spread() const;
    [[nodiscard]] bool calibration_is_trustworthy() const;
    // Forgets the samples and the dropped count; the offset stays.
    void clear_samples();

    // [SECTION] Dictionary form
    [[nodiscard]] Dict to_dict() const { return Dict{_offset, _bias, _perfect_window, _good_window}; }
    // Takes "offset" and "bias" as saved (one missing or no finite number takes its default), then the
    // windows from "perfect" and "good" (a missing one takes its default); a pair set_windows refuses gives
    // both defaults. Anything but a dictionary changes nothing.
    void apply(const MechValue& data);

  private:
    double _perfect_window = PERFECT_DEFAULT;
    double _good_window = GOOD_DEFAULT;
    double _bias = -NMA_BIAS;
    double _offset = 0.0;
    std::vector<float> _samples;
    std::int64_t _dropped = 0;
};

} // namespace razebrook

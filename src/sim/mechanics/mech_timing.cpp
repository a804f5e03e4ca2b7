// Timing judgement and calibration.
#include "sim/mechanics/mech_timing.h"

#include "sim/mechanics/mech_read.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace razebrook
{

// Scores an input's timing error and learns a constant correction from practice taps. Judgement
// and accuracy both start from the same corrected offset, so a new calibration or a loaded bias
// shifts them alike. Taps are gathered raw first; once enough are held, their mean gives the
// offset and their spread shows whether they agree. The windows keep 0 < perfect < good, whichever
// way they are changed.
MechValue MechTiming::Dict::to_value() const
{
    return MechValue::dict({{"offset", offset}, {"bias", bias}, {"perfect", perfect}, {"good", good}});
}

double MechTiming::corrected(double raw_offset) const { return raw_offset + _offset - _bias; }

int MechTiming::judge(double raw_offset) const
{
    // A NaN error fails both tests and is a miss.
    const double e = std::abs(corrected(raw_offset));
    // With the default bias and windows and a zero offset, a raw 0.05 is corrected to 0.075, just
    // past 0.07, and so is GOOD.
    if (e <= _perfect_window)
    {
        return PERFECT;
    }
    return e <= _good_window ? GOOD : MISS;
}

double MechTiming::accuracy(double raw_offset) const
{
    const double e = std::abs(corrected(raw_offset));
    // std::clamp would pass a NaN through, so it has to be caught before the division.
    if (!(_good_window > 0.0) || !std::isfinite(e))
    {
        return 0.0;
    }
    return std::clamp(1.0 - e / _good_window, 0.0, 1.0);
}

bool MechTiming::set_windows(double perfect, double good)
{
    if (!std::isfinite(perfect) || !std::isfinite(good) || !(0.0 < perfect && perfect < good))
    {
        return false;
    }
    _perfect_window = perfect;
    _good_window = good;
    return true;
}

void MechTiming::set_strict()
{
    _perfect_window = STRICT_PERFECT;
    _good_window = STRICT_GOOD;
}

bool MechTiming::add_sample(double raw_offset)
{
    // The raw tap is tested, so an earlier calibration does not alter which taps are kept.
    if (!std::isfinite(raw_offset) || std::abs(raw_offset) > CALIBRATION_OUTLIER)
    {
        _dropped = _dropped < std::numeric_limits<std::int64_t>::max() ? _dropped + 1 : _dropped;
        return false;
    }
    _samples.push_back(static_cast<float>(raw_offset));
    return true;
}

bool MechTiming::calibrate()
{
    if (!ready_to_calibrate())
    {
        return false;
    }
    double total = 0.0;
    for (const float s : _samples)
    {
        total += static_cast<double>(s);
    }
    // Replaces the old offset instead of adding to it, as the samples are raw: the same taps give
    // the same result twice.
    _offset = -(total / static_cast<double>(_samples.size()));
    return true;
}

double MechTiming::calibration_spread() const
{
    if (_samples.size() < 2)
    {
        return 0.0;
    }
    const auto n = static_cast<double>(_samples.size());
    double total = 0.0;
    for (const float s : _samples)
    {
        total += static_cast<double>(s);
    }
    const double mean = total / n;
    double squares = 0.0;
    for (const float s : _samples)
    {
        const double d = static_cast<double>(s) - mean;
        squares += d * d;
    }
    return std::sqrt(squares / n);
}

bool MechTiming::calibration_is_trustworthy() const
{
    // Spread is taken around the mean, so taps all off by the same 0.1 pass and scattered ones
    // fail.
    return ready_to_calibrate() && calibration_spread() <= CALIBRATION_SPREAD_OK;
}

void MechTiming::clear_samples()
{
    _samples.clear();
    _dropped = 0;
}

void MechTiming::apply(const MechValue& data)
{
    if (!data.is_dict())
    {
        return;
    }
    // A NaN offset or bias would make every judgement a miss: it takes its default instead.
    _offset = read_finite_real(data.find("offset")).value_or(0.0);
    _bias = read_finite_real(data.find("bias")).value_or(-NMA_BIAS);
    // A missing window takes its default; one that is there but no finite number spoils the pair.
    const auto window = [&](const char* key, double fallback)
    {
        const MechValue* v = data.find(key);
        return v == nullptr ? fallback
                            : read_finite_real(v).value_or(std::numeric_limits<double>::quiet_NaN());
    };
    // A saved perfect of 0.2 without a good is tested against 0.165 and refused.
    if (!set_windows(window("perfect", PERFECT_DEFAULT), window("good", GOOD_DEFAULT)))
    {
        _perfect_window = PERFECT_DEFAULT;
        _good_window = GOOD_DEFAULT;
    }
}

} // namespace razebrook

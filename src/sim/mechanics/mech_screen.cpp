// The screen curtain: its phases, the spinner's timing and hold, the single swap and the restore.
#include "sim/mechanics/mech_screen.h"

#include "sim/mechanics/mech.h"
#include "sim/mechanics/mech_read.h"

#include <algorithm>
#include <cmath>

namespace razebrook
{
namespace
{

// Smallest divisor of a phase's time share.
constexpr double MIN_DURATION_S = 0.0001;

bool allowed_duration(double d) { return std::isfinite(d) && d > 0.0 && d <= MechScreen::DURATION_MAX; }

double share(double time_s, double duration_s)
{
    return Mech::clamp01(time_s / std::max(duration_s, MIN_DURATION_S));
}

} // namespace

MechValue MechScreen::Dict::to_value() const { return MechValue::dict({{"enter", enter}, {"exit", exit}}); }

void MechScreen::clear_change()
{
    _phase_s = 0.0;
    _covered_s = 0.0;
    _spinner_at = -1.0;
    _ready = false;
    _swap_taken = false;
}

bool MechScreen::begin(double duration)
{
    if (is_running() || !allowed_duration(duration))
    {
        return false;
    }
    _enter_s = duration;
    _exit_s = duration * EXIT_RATIO;
    clear_change();
    _phase = OUT;
    return true;
}

void MechScreen::content_ready() { _ready = true; }

void MechScreen::advance(double dt)
{
    // A NaN dt would stall the cover for good, and an infinite one would leave the covered clock at infinity,
    // where the spinner's hold can never be measured: neither is a frame.
    if (_phase == IDLE || !std::isfinite(dt) || dt <= 0.0)
    {
        return;
    }
    _phase_s += dt;
    if (_phase == OUT)
    {
        if (_phase_s >= _exit_s)
        {
            _phase = COVERED;
            _phase_s = 0.0;
        }
        return;
    }
    if (_phase == COVERED)
    {
        _covered_s += dt;
        if (affordance() == SPINNER && _spinner_at < 0.0)
        {
            _spinner_at = _covered_s;
        }
        if (_ready && can_uncover())
        {
            _phase = IN;
            _phase_s = 0.0;
        }
        return;
    }
    if (_phase_s >= _enter_s)
    {
        _phase = IDLE;
        _phase_s = 0.0;
    }
}

double MechScreen::curtain() const
{
    switch (_phase)
    {
    case OUT:
        return Mech::ease_in_out_cubic(share(_phase_s, _exit_s));
    case COVERED:
        return 1.0;
    case IN:
        return 1.0 - Mech::ease_in_out_cubic(share(_phase_s, _enter_s));
    default:
        return 0.0;
    }
}

std::int64_t MechScreen::affordance() const
{
    if (_phase != COVERED)
    {
        return NOTHING;
    }
    if (_covered_s >= PROGRESS_AT)
    {
        return PROGRESS;
    }
    return _covered_s >= SPINNER_AT || _spinner_at >= 0.0 ? SPINNER : NOTHING;
}

bool MechScreen::can_uncover() const
{
    return _spinner_at < 0.0 || _covered_s - _spinner_at >= SPINNER_MIN_VISIBLE;
}

double MechScreen::hold_remaining() const
{
    if (_spinner_at < 0.0)
    {
        return 0.0;
    }
    return std::max(SPINNER_MIN_VISIBLE - (_covered_s - _spinner_at), 0.0);
}

bool MechScreen::take_swap()
{
    if (_phase != COVERED || _swap_taken)
    {
        return false;
    }
    _swap_taken = true;
    return true;
}

double MechScreen::display_progress(double real_progress)
{
    // A share that is no number shows an empty bar rather than a broken one.
    return std::isnan(real_progress) ? 0.0 : Mech::ease_out_cubic(Mech::clamp01(real_progress));
}

bool MechScreen::needs_indicator(double expected_wait) { return expected_wait >= SPINNER_AT; }

bool MechScreen::reads_as_instant(double delay) { return delay <= INSTANT; }

MechScreen::State MechScreen::state() const
{
    return State{_phase, curtain(), affordance(), _covered_s, hold_remaining()};
}

void MechScreen::apply(const MechValue& data)
{
    const std::optional<double> enter = read_finite_real(data.find("enter"));
    _enter_s = enter && allowed_duration(*enter) ? *enter : SCREEN;
    const std::optional<double> exit = read_finite_real(data.find("exit"));
    _exit_s = exit && allowed_duration(*exit) ? *exit : _enter_s * EXIT_RATIO;
    _phase = IDLE;
    clear_change();
}

} // namespace razebrook

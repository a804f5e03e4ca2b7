// The process's vibration motor.
#include "engine/platform/vibration.h"

namespace razebrook
{

namespace
{

// Owns the process's one vibration device through a static pointer that is never null, since
// set_device replaces null with a SilentVibration; device can therefore dereference it without a
// test.
std::unique_ptr<Vibration>& current()
{
    static std::unique_ptr<Vibration> v = std::make_unique<SilentVibration>();
    return v;
}

} // namespace

Vibration& Vibration::device() { return *current(); }

void Vibration::set_device(std::unique_ptr<Vibration> vibration)
{
    current() = vibration ? std::move(vibration) : std::make_unique<SilentVibration>();
}

} // namespace razebrook

// The vibration motor: silent by default on desktop and headless runs; a recording fake takes its place.
#include "engine/platform/vibration.h"

#include <gtest/gtest.h>

namespace razebrook
{
namespace
{

TEST(Vibration, TheDesktopMotorIsSilentAndAFakeRecordsEveryCall)
{
    EXPECT_FALSE(Vibration::device().available());
    Vibration::device().vibrate(40, 0.5F); // nothing happens, nothing fails
    auto fake = std::make_unique<RecordingVibration>();
    RecordingVibration* calls = fake.get();
    Vibration::set_device(std::move(fake));
    Vibration::device().vibrate(40, 0.5F);
    Vibration::device().vibrate(120);
    EXPECT_EQ(calls->calls(), (std::vector<RecordingVibration::Call>{{40, 0.5F}, {120, -1.0F}}));
    Vibration::set_device(nullptr);
    EXPECT_FALSE(Vibration::device().available());
}

} // namespace
} // namespace razebrook

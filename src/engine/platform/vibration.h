// Handheld vibration behind an interface: the phone buzzes, desktop and headless runs do nothing, and tests
// record what the game asked for.
#pragma once

#include <memory>
#include <vector>

namespace razebrook
{

class Vibration
{
  public:
    virtual ~Vibration() = default;
    // One buzz of `duration_ms` milliseconds at `amplitude` 0..1 (the device's own strength when negative).
    virtual void vibrate(int duration_ms, float amplitude = -1.0F) = 0;
    [[nodiscard]] virtual bool available() const = 0;

    // The running device's motor: silent on desktop and headless runs until a platform (or a test) puts
    // its own in place; nullptr puts the silent one back.
    [[nodiscard]] static Vibration& device();
    static void set_device(std::unique_ptr<Vibration> vibration);
};

// Desktop and headless runs: no motor, so nothing happens.
class SilentVibration final : public Vibration
{
  public:
    void vibrate(int /*duration_ms*/, float /*amplitude*/ = -1.0F) override {}
    [[nodiscard]] bool available() const override { return false; }
};

// A fake for tests: keeps every call in order.
class RecordingVibration final : public Vibration
{
  public:
    struct Call
    {
        int duration_ms = 0;
        float amplitude = -1.0F;

        bool operator==(const Call&) const = default;
    };

    void vibrate(int duration_ms, float amplitude = -1.0F) override
    {
        _calls.push_back(Call{duration_ms, amplitude});
    }
    [[nodiscard]] bool available() const override { return true; }
    [[nodiscard]] const std::vector<Call>& calls() const { return _calls; }
    void clear() { _calls.clear(); }

  private:
    std::vector<Call> _calls;
};

} // namespace razebrook

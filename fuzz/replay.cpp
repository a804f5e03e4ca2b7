// libFuzzer target for the recording reader: any bytes must read without a crash, a sanitizer report or an
// exception; every event read has a finger of 0..9 and positions a float can hold; reading is settled (the
// same text reads the same twice) and what is read writes and reads back as the same events.
#include "dev/replay_recording.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string_view>
#include <vector>

namespace
{

[[noreturn]] void fail(const char* what)
{
    std::fprintf(stderr, "recording reader: %s\n", what);
    std::abort();
}

bool fits(double v)
{
    return std::isfinite(v) && std::fabs(v) <= static_cast<double>(std::numeric_limits<float>::max());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using razebrook::ReplayEvent;
    using razebrook::ReplayRecording;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const ReplayRecording r = ReplayRecording::read(text);
    if (!r.array && (!r.events.empty() || r.skipped != 0))
    {
        fail("kept entries of a text that is no array");
    }
    for (const ReplayEvent& e : r.events)
    {
        if (e.i < 0 || e.i > ReplayEvent::MOST_FINGER)
        {
            fail("gave a finger outside 0..9");
        }
        if (!fits(e.x) || !fits(e.y) || !fits(e.rx) || !fits(e.ry))
        {
            fail("gave a position a float cannot hold");
        }
    }
    if (!(ReplayRecording::read(text) == r))
    {
        fail("read the same text two ways");
    }
    // The file keeps a touch's press and a drag's movement only, so the other fields come back as defaults.
    std::vector<ReplayEvent> kept = r.events;
    for (ReplayEvent& e : kept)
    {
        if (e.drag)
        {
            e.p = true;
        }
        else
        {
            e.rx = 0.0;
            e.ry = 0.0;
        }
    }
    const ReplayRecording back = ReplayRecording::read(ReplayRecording::write(r.events));
    if (!back.array || back.skipped != 0 || back.events != kept)
    {
        fail("wrote events that read back otherwise");
    }
    return 0;
}

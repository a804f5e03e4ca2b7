// A recording of a run's touches: a JSON array of touch and drag events keyed to physics frames, read from
// its text by a pure function (no engine under it, so the fuzz target links it alone) and written back whole.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace razebrook
{

// One event as the file holds it. Positions and movements are viewport pixels.
struct ReplayEvent
{
    static constexpr int MOST_FINGER = 9; // fingers are 0..9; the mouse pointer's -1 is no finger

    std::int64_t f = 0; // the physics frame the event reached the driver on
    bool drag = false;  // "t": "drag", else a touch
    int i = 0;          // the finger
    double x = 0.0;
    double y = 0.0;
    bool p = true; // a touch's press (false: release)
    double rx = 0.0;
    double ry = 0.0;

    bool operator==(const ReplayEvent&) const = default;
};

struct ReplayRecording
{
    bool array = false; // the text parsed as one JSON array
    std::vector<ReplayEvent> events;
    int skipped = 0; // elements of the array that were no object

    // Each field of an element falls back to its default alone: a missing key, a value of the wrong kind, a
    // number that is not finite as a float, a frame or finger that is not whole, or a finger outside 0..9.
    // A key given twice takes its last value. Nesting of any depth costs no stack.
    [[nodiscard]] static ReplayRecording read(std::string_view text);
    // The array in one line, keys in the file's order ("f", "t", "i", "x", "y", then "p" or "rx", "ry").
    [[nodiscard]] static std::string write(const std::vector<ReplayEvent>& events);

    bool operator==(const ReplayRecording&) const = default;
};

} // namespace razebrook

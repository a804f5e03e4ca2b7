// The frame probe's bookkeeping: the five phases of one job as a player sees it, the statistics of each fed
// one frame record at a time, the step that says what the probe does next, and the report's lines. It reads
// no clock and draws nothing, so its edge cases are tested on made-up frames.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace razebrook
{

// The renderer's pipeline compilation counters, in the order of `FramePhases::KINDS`.
using CompileCounters = std::array<std::int64_t, 5>;

// What the probe saw of one drawn frame.
struct FrameRecord
{
    double frame_ms = 0.0;
    double gpu_ms = 0.0;
    bool black = false;  // the curtain is visible and more than 0.99 opaque
    bool fallen = false; // the building has fallen (or is falling)
    double fallen_s = 0.0;
    int down = 0; // targets no longer standing
    CompileCounters counters{};
};

// What the phase step needs of the game after the frame.
struct ProbeFacts
{
    bool in_flight = false;
    bool cleared = false;
    bool result_on_top = false;
};

enum class ProbeAction
{
    NONE,       // the game runs by itself
    PRESS_PLAY, // the title is over: press PLAY
    PLAY_TICK,  // one operator bot step and exactly one tick
    CLEARED,    // the yard cleared: unfreeze, note the outcome
    DISMISS,    // leave the result card for the next job
    REPORT,     // the next job's flight is over: print the report and end
    GIVE_UP,    // too many frames: print the give-up line and end
};

struct PhaseStats
{
    int frames = 0;
    double max_ms = 0.0;
    int over = 0;
    std::vector<std::string> slow;
    double gpu_max = 0.0;
    std::optional<double> gpu_fall;
    int gpu_over = 0;
    std::optional<std::string> gpu_first;
    std::map<std::string, std::int64_t> compiles;
    std::vector<std::string> first;
};

class FramePhases
{
  public:
    static constexpr std::array<std::string_view, 5> PHASES = {"title", "flight", "play", "result", "next"};
    static constexpr std::array<std::string_view, 5> KINDS = {"surface", "draw", "specialization", "mesh",
                                                              "canvas"};
    static constexpr int TITLE_FRAMES = 120;
    static constexpr int RESULT_FRAMES = 90;
    static constexpr int NEXT_FRAMES = 30;
    static constexpr double SLOW_MS = 20.0;
    static constexpr double GPU_LIMIT_MS = 13.0;
    static constexpr int GIVE_UP_FRAMES = 60 * 240;
    static constexpr std::size_t SLOW_NOTES = 8;
    static constexpr std::size_t COMPILE_NOTES = 6;
    // The first frames of a phase still pay for what the last one left; they count only for GPU and compiles.
    static constexpr int SETTLE_FRAMES = 2;

    explicit FramePhases(const CompileCounters& baseline = {}) : _last(baseline) {}

    // Measures the frame into the current phase, then steps the phases on the game's facts.
    ProbeAction frame(const FrameRecord& record, const ProbeFacts& facts);

    [[nodiscard]] std::size_t phase() const { return _phase; }
    [[nodiscard]] std::string_view phase_name() const { return PHASES[_phase]; }
    [[nodiscard]] int total_frames() const { return _total; }
    [[nodiscard]] const PhaseStats& stats(std::size_t phase) const { return _stats[phase]; }
    // The report: one line per phase, then the notes of each phase that has any.
    [[nodiscard]] std::vector<std::string> report() const;
    [[nodiscard]] static std::string compiles_json(const std::map<std::string, std::int64_t>& compiles);

  private:
    void measure(const FrameRecord& record);
    ProbeAction step(const ProbeFacts& facts);

    std::size_t _phase = 0;
    int _total = 0;
    std::array<PhaseStats, 5> _stats{};
    CompileCounters _last;
};

} // namespace razebrook

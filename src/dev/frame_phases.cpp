/*
 * Each frame is first booked into the statistics of the current phase, and only then may the
 * game's facts move the phase on, so the frame that ends a phase still belongs to it. The phases
 * run forward one at a time, and each transition depends on the phase's own frame count, on the
 * facts, or on both. The returned action tells the caller what to do next. The report is built
 * from the gathered statistics alone and can be asked for at any moment.
 */
#include "dev/frame_phases.h"

#include <algorithm>
#include <cstdio>

namespace razebrook
{
namespace
{

std::string fallen_note(const FrameRecord& record)
{
    if (!record.fallen)
    {
        return "";
    }
    char text[48];
    std::snprintf(text, sizeof text, ", fallen %.2fs", record.fallen_s);
    return text;
}

// The format must take a double, two ints and a string in that order, since it is passed to
// snprintf at run time. The result is cut at 127 characters.
std::string time_note(const char* format, double ms, int frame, const FrameRecord& record)
{
    char text[128];
    std::snprintf(text, sizeof text, format, ms, frame, record.down, fallen_note(record).c_str());
    return text;
}

std::string joined(const std::vector<std::string>& notes)
{
    std::string out;
    for (const std::string& note : notes)
    {
        out += (out.empty() ? "" : ", ") + note;
    }
    return out;
}

} // namespace

ProbeAction FramePhases::frame(const FrameRecord& record, const ProbeFacts& facts)
{
    ++_total;
    measure(record);
    const ProbeAction action = step(facts);
    // A finished run wins over the frame limit: a REPORT on frame 14401 is still a report, while
    // any other action on that frame becomes GIVE_UP.
    if (action == ProbeAction::REPORT)
    {
        return action;
    }
    return _total > GIVE_UP_FRAMES ? ProbeAction::GIVE_UP : action;
}

void FramePhases::measure(const FrameRecord& record)
{
    PhaseStats& s = _stats[_phase];
    ++s.frames;
    // s.frames has already been raised, so the first two frames of a phase are left out and the
    // third is the first that counts.
    if (s.frames > SETTLE_FRAMES)
    {
        s.max_ms = std::max(s.max_ms, record.frame_ms);
        // A slow frame behind the black curtain still raises max_ms but is neither counted nor
        // noted, so the report can show a high maximum beside a count of 0.
        if (record.frame_ms > SLOW_MS && !record.black)
        {
            ++s.over;
            if (s.slow.size() < SLOW_NOTES)
            {
                s.slow.push_back(
                    time_note("%.0fms at frame %d (%d down%s)", record.frame_ms, s.frames, record));
            }
        }
    }
    s.gpu_max = std::max(s.gpu_max, record.gpu_ms);
    if (record.fallen)
    {
        // The optional stays empty until a fallen frame arrives, which tells a phase without a
        // fall from one whose GPU time was 0.
        s.gpu_fall = std::max(s.gpu_fall.value_or(0.0), record.gpu_ms);
    }
    if (record.gpu_ms > GPU_LIMIT_MS)
    {
        ++s.gpu_over;
        if (!s.gpu_first)
        {
            s.gpu_first = time_note("%.1fms at frame %d (%d down%s)", record.gpu_ms, s.frames, record);
        }
    }
    for (std::size_t k = 0; k < KINDS.size(); ++k)
    {
        // The counters are running totals, so only the growth since the previous frame is booked:
        // 12 after 9 adds 3. A counter that stands still or drops adds nothing.
        const std::int64_t grew = record.counters[k] - _last[k];
        if (grew <= 0)
        {
            continue;
        }
        s.compiles[std::string(KINDS[k])] += grew;
        if (s.first.size() < COMPILE_NOTES)
        {
            char text[128];
            std::snprintf(text, sizeof text, "%s+%lld at frame %d (%d down)", std::string(KINDS[k]).c_str(),
                          static_cast<long long>(grew), s.frames, record.down);
            s.first.emplace_back(text);
        }
    }
    // Kept across phases, so compiles are charged to the phase in which they show up.
    _last = record.counters;
}

ProbeAction FramePhases::step(const ProbeFacts& facts)
{
    const int frames = _stats[_phase].frames;
    switch (_phase)
    {
    case 0:
        if (frames >= TITLE_FRAMES)
        {
            _phase = 1;
            return ProbeAction::PRESS_PLAY;
        }
        return ProbeAction::NONE;
    case 1:
        if (!facts.in_flight)
        {
            _phase = 2;
        }
        return ProbeAction::NONE;
    case 2:
        if (facts.cleared)
        {
            _phase = 3;
            return ProbeAction::CLEARED;
        }
        return ProbeAction::PLAY_TICK;
    case 3:
        // Both conditions must hold on the same frame, so the result card is dismissed on frame 91
        // of the phase at the earliest.
        if (facts.result_on_top && frames > RESULT_FRAMES)
        {
            _phase = 4;
            return ProbeAction::DISMISS;
        }
        return ProbeAction::NONE;
    default:
        // The minimum of more than 30 frames keeps an in_flight that is still false just after the
        // dismissal from ending the run at once.
        return !facts.in_flight && frames > NEXT_FRAMES ? ProbeAction::REPORT : ProbeAction::NONE;
    }
}

std::string FramePhases::compiles_json(const std::map<std::string, std::int64_t>& compiles)
{
    std::string out = "{";
    for (const auto& [kind, count] : compiles)
    {
        out += (out.size() > 1 ? "," : "") + ("\"" + kind + "\":" + std::to_string(count));
    }
    return out + "}";
}

std::vector<std::string> FramePhases::report() const
{
    std::vector<std::string> lines;
    char text[512];
    for (std::size_t p = 0; p < PHASES.size(); ++p)
    {
        const PhaseStats& s = _stats[p];
        const std::string name(PHASES[p]);
        std::snprintf(
            text, sizeof text,
            "frame_probe: %-6s frames=%d max_frame_ms=%.1f seen_frames_over_20ms=%d gpu_max_ms=%.2f "
            "compiles=%s %s",
            name.c_str(), s.frames, s.max_ms, s.over, s.gpu_max, compiles_json(s.compiles).c_str(),
            joined(s.first).c_str());
        lines.emplace_back(text);
    }
    for (std::size_t p = 0; p < PHASES.size(); ++p)
    {
        const PhaseStats& s = _stats[p];
        const std::string name(PHASES[p]);
        if (!s.slow.empty())
        {
            std::snprintf(text, sizeof text, "frame_probe: %-6s slow frames: ", name.c_str());
            lines.push_back(text + joined(s.slow));
        }
        if (s.gpu_fall)
        {
            std::snprintf(text, sizeof text,
                          "frame_probe: %-6s GPU max with the building falling or down %.2f ms", name.c_str(),
                          *s.gpu_fall);
            lines.emplace_back(text);
        }
        if (s.gpu_over > 0)
        {
            std::snprintf(text, sizeof text, "frame_probe: %-6s %d frames over 13 ms GPU, the first %s",
                          name.c_str(), s.gpu_over, s.gpu_first.value_or("").c_str());
            lines.emplace_back(text);
        }
    }
    return lines;
}

} // namespace razebrook

// Searches where the operator's eye can stand for the low buildings: the ball's swing must bow on screen and
// stay above the thumb, and job 3's building must fit the frame. Prints the current pose, then the kept
// candidates with the building reaching highest first. No arguments.
#include "dev/probe_text.h"
#include "game/building_view.h"
#include "game/framing_probe.h"
#include "game/operator_camera.h"
#include "sim/tuning.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <vector>

namespace
{

using namespace razebrook;

using Framing = FramingProbe::Framing;

constexpr std::array<double, 6> AZIMUTHS_DEG = {20.0, 25.0, 30.0, 35.0, 40.0, 45.0};
constexpr int LOWEST_EYE_M = 3;
constexpr int HIGHEST_EYE_M = 9;
constexpr std::array<double, 7> DISTANCES_M = {14.0, 16.0, 18.0, 20.0, 22.0, 24.0, 27.0};

// A pose's swing and the buildings of jobs 1, 3 and 7.
struct Measure
{
    glm::dvec3 eye{0.0};
    glm::dvec3 focus{0.0};
    BallReading ball;
    BoxReading job1;
    BoxReading job3;
    BoxReading job7;
};

BoxReading building(const Measure& m, std::int64_t job)
{
    return FramingProbe::box(m.eye, m.focus, BuildingView::box(Tuning::building_for(job)));
}

Measure measure(glm::dvec3 eye, glm::dvec3 focus, const BallReading& ball)
{
    Measure m{eye, focus, ball, {}, {}, {}};
    m.job1 = building(m, 1);
    m.job3 = building(m, 3);
    m.job7 = building(m, 7);
    return m;
}

std::string line(const Measure& m)
{
    return ProbeText::format(
        "eye %s focus %s | bow %.1f%% lowest %.0f x %.0f..%.0f | job1 %.0f..%.0f job3 %.0f..%.0f %s job7 "
        "%.0f..%.0f %s",
        FramingProbe::text(m.eye).c_str(), FramingProbe::text(m.focus).c_str(), m.ball.bow * 100.0,
        m.ball.lowest, m.ball.left, m.ball.right, m.job1.top, m.job1.foot, m.job3.top, m.job3.foot,
        FramingProbe::text(glm::dvec2(m.job3.left, m.job3.right)).c_str(), m.job7.top, m.job7.foot,
        FramingProbe::text(glm::dvec2(m.job7.left, m.job7.right)).c_str());
}

struct Candidate
{
    std::string label;
    Measure m;
};

std::vector<Candidate> kept_candidates()
{
    std::vector<Candidate> kept;
    for (const double az : AZIMUTHS_DEG)
    {
        for (int h = LOWEST_EYE_M; h <= HIGHEST_EYE_M; ++h)
        {
            for (const double d : DISTANCES_M)
            {
                const glm::dvec3 eye = FramingProbe::eye_at(az, h, d);
                const FocusAim aim = FramingProbe::aim(eye, Framing::CABLE_M, Framing::AIM);
                if (!aim.kept)
                {
                    continue;
                }
                const Measure m = measure(eye, aim.focus, aim.ball);
                if (FramingProbe::framing_keeps(m.ball, m.job3))
                {
                    kept.push_back(
                        {ProbeText::format("az %.0f h %.1f d %.1f", az, static_cast<double>(h), d), m});
                }
            }
        }
    }
    // Stable, so equal top rows keep the search's order and every run prints the same lines.
    std::stable_sort(kept.begin(), kept.end(),
                     [](const Candidate& a, const Candidate& b) { return a.m.job3.top < b.m.job3.top; });
    return kept;
}

} // namespace

int main(int argc, char** argv)
{
    const ProbeArgsRead read =
        ProbeText::read_args("probe_framing", ProbeText::NO_KEYS, ProbeText::args_of(argc, argv));
    if (!read.ok)
    {
        return ProbeText::refuse(read);
    }
    // The current pose first, whether or not it would pass the search's limits.
    const BallReading now = FramingProbe::ball(OperatorCamera::EYE, OperatorCamera::FOCUS, Framing::CABLE_M);
    std::printf("now: %s\n", line(measure(OperatorCamera::EYE, OperatorCamera::FOCUS, now)).c_str());
    std::fflush(stdout);
    const std::vector<Candidate> kept = kept_candidates();
    const std::size_t shown = std::min(kept.size(), static_cast<std::size_t>(Framing::SHOWN));
    for (std::size_t i = 0; i < shown; ++i)
    {
        const Candidate& c = kept[i];
        std::printf("%s%s  %s\n", c.label.c_str(), FramingProbe::fits_across(c.m.job7) ? "" : " (job 7 cut)",
                    line(c.m).c_str());
    }
    return 0;
}

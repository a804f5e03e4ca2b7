// Finds, for each job from 10 to 35, the lowest eye at the tall-building distance that frames the building
// and the ball's swing above the thumb zone. No arguments.
#include "dev/probe_text.h"
#include "game/building_view.h"
#include "game/framing_probe.h"
#include "game/operator_camera.h"
#include "sim/building_spec.h"
#include "sim/tuning.h"

#include <cstdint>
#include <cstdio>
#include <string>

namespace
{

using namespace razebrook;

using Lens = FramingProbe::Lens;

constexpr std::int64_t FIRST_JOB = 10;
constexpr std::int64_t LAST_JOB = 35;
constexpr int LOWEST_EYE_M = 2;
constexpr int HIGHEST_EYE_M = 8;

// The first eye height that passes, as its line; "NONE" when none does.
std::string job_line(std::int64_t job)
{
    const BuildingSpec spec = Tuning::building_for(job);
    const SceneBox building = BuildingView::box(spec);
    // The distance of the camera's own tall-building pose.
    const double d =
        OperatorCamera::TALL_PER_FLOOR_M * static_cast<double>(spec.floors) + OperatorCamera::TALL_BASE_M;
    const std::string head = ProbeText::format("job %2lld floors %2lld  ", static_cast<long long>(job),
                                               static_cast<long long>(spec.floors));
    for (int h = LOWEST_EYE_M; h <= HIGHEST_EYE_M; ++h)
    {
        const glm::dvec3 eye = FramingProbe::eye_at(Lens::AZIMUTH_DEG, h, d);
        const FocusAim aim = FramingProbe::aim(eye, Lens::CABLE_M, Lens::AIM);
        if (!aim.kept)
        {
            continue;
        }
        const BallReading& ball = aim.ball;
        const BoxReading box = FramingProbe::box(eye, aim.focus, building);
        if (!FramingProbe::lens_passes(ball, box))
        {
            continue;
        }
        const auto [left, right] = FramingProbe::across(ball, box);
        return head +
               ProbeText::format("dist %.0f h %.0f eye %s focus %s | top %.0f foot %.0f lowest %.0f bow "
                                 "%.2f x %.0f..%.0f",
                                 d, static_cast<double>(h), FramingProbe::text(eye).c_str(),
                                 FramingProbe::text(aim.focus).c_str(), box.top, box.foot, ball.lowest,
                                 ball.bow, left, right);
    }
    return head + "NONE";
}

} // namespace

int main(int argc, char** argv)
{
    const ProbeArgsRead read =
        ProbeText::read_args("probe_lens", ProbeText::NO_KEYS, ProbeText::args_of(argc, argv));
    if (!read.ok)
    {
        return ProbeText::refuse(read);
    }
    for (std::int64_t job = FIRST_JOB; job <= LAST_JOB; ++job)
    {
        std::printf("%s\n", job_line(job).c_str());
    }
    return 0;
}

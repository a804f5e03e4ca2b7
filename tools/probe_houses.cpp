// The boxes behind five jobs: each job's lot, plate and crane rectangles, the houses next door and the
// operator's eye for its floors, read from a frozen main scene that is never shown. No arguments.
// Rectangles print as (x, y, width, depth) on the ground plane; boxes as their least corner and size.
#include "dev/probe_text.h"
#include "game/building_view.h"
#include "game/operator_camera.h"
#include "sim/tuning.h"
#include "tool_start.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>

namespace
{

using namespace razebrook;

constexpr std::array<std::int64_t, 5> JOBS = {1, 3, 10, 20, 35};
constexpr std::int64_t FLOORS_WHEN_NONE = 3;

std::string rect(const PlanRect& r)
{
    return ProbeText::format("(%.2f, %.2f, %.2f, %.2f)", r.position.x, r.position.y, r.size.x, r.size.y);
}

std::string vec(glm::dvec3 v) { return ProbeText::format("(%.2f, %.2f, %.2f)", v.x, v.y, v.z); }

std::string boxes(const std::vector<SceneBox>& all)
{
    std::string out = "[";
    for (std::size_t i = 0; i < all.size(); ++i)
    {
        out += i == 0 ? "" : " ";
        out += vec(all[i].position) + "+" + vec(all[i].size);
    }
    return out + "]";
}

void print_houses(Main& root)
{
    root.freeze();
    for (const std::int64_t job : JOBS)
    {
        root.state.job = job;
        root.choose_job(job);
        const BuildingSpec& spec = root.yard->building->spec;
        const std::int64_t floors = spec.floors > 0 ? spec.floors : FLOORS_WHEN_NONE;
        std::printf("job %d lot %s plate %s crane %s houses %s eye %s\n", static_cast<int>(job),
                    rect(spec.lot).c_str(), rect(spec.plate).c_str(), rect(spec.crane).c_str(),
                    boxes(BuildingView::house_boxes(spec)).c_str(),
                    vec(OperatorCamera::pose_for(floors).eye).c_str());
    }
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string> args = tool_start::engine_args(argc, argv, true);
    const std::optional<ProbeArgs> read = tool_start::probe_args("probe_houses", ProbeText::NO_KEYS, args);
    if (!read)
    {
        return 1;
    }
    tool_start::game_log_to_stderr();
    return tool_start::run("probe_houses", args,
                           [](SceneTree&, Main& root)
                           {
                               print_houses(root);
                               return 0;
                           });
}

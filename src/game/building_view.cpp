// The building's pieces: the piece list of a job, the per-frame drawing of standing, worn, aimed and broken
// pieces under the drawn lean, the wall cut-away at the aim, and the boxes the camera frames.
#include "game/building_view.h"

#include "game/operator_camera.h"
#include "sim/tuning.h"

#include <algorithm>
#include <cmath>

namespace razebrook
{

// [SECTION] Boxes

SceneBox BuildingView::box(const BuildingSpec& spec)
{
    const PlanRect& p = spec.plate;
    return SceneBox{{p.position.x, 0.0, -(p.position.y + p.size.y)}, {p.size.x, spec.height, p.size.y}};
}

std::vector<SceneBox> BuildingView::house_boxes(const BuildingSpec& spec)
{
    constexpr double W = Tuning::NEIGHBOUR_WIDTH;
    constexpr double HOUSE_HEIGHT = 5.4 + 3.2; // eaves and ridge of the houses next door
    const PlanRect& lot = spec.lot;
    std::vector<SceneBox> out;
    const auto add = [&](double x) {
        out.push_back(SceneBox{{x, 0.0, -(lot.position.y + lot.size.y)}, {W, HOUSE_HEIGHT, lot.size.y}});
    };
    if (spec.neighbours.left)
    {
        add(lot.position.x - W);
    }
    if (spec.neighbours.right)
    {
        add(lot.position.x + lot.size.x);
    }
    return out;
}

SceneBox BuildingView::fall_box(const FallRecord& fall)
{
    const PlanRect r = _rect(fall.footprint);
    if (!(r.size.x > 0.0 && r.size.y > 0.0) || !std::isfinite(r.size.x * r.size.y))
    {
        return SceneBox{};
    }
    return SceneBox{{r.position.x, 0.0, -(r.position.y + r.size.y)}, {r.size.x, TOPPLE_PILE, r.size.y}};
}

PlanRect BuildingView::_rect(std::span<const Vec2> polygon)
{
    if (polygon.empty())
    {
        return PlanRect{};
    }
    Vec2 lo = polygon.front();
    Vec2 hi = polygon.front();
    for (const Vec2& p : polygon)
    {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    return PlanRect{lo, {hi.x - lo.x, hi.y - lo.y}};
}

Vec2 BuildingView::_clamp_in(Vec2 p, const PlanRect& r)
{
    const Vec2 hi = r.end();
    return {std::clamp(p.x, r.position.x, std::max(r.position.x, hi.x)),
            std::clamp(p.y, r.position.y, std::max(r.position.y, hi.y))};
}

} // namespace razebrook

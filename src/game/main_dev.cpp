// The bot thumb and the heartbeat of a developer run.
#include "game/main_dev.h"

#include "engine/platform/log.h"
#include "engine/tree/viewport.h"
#include "game/main.h"
#include "sim/mechanics/angles.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace razebrook
{

namespace
{
constexpr double UP = std::numeric_limits<double>::infinity();

std::string quoted_policies()
{
    std::string names;
    for (const std::string_view name : YardBot::ALL)
    {
        names += (names.empty() ? "'" : ", '") + std::string(name) + "'";
    }
    return "[" + names + "]";
}
} // namespace

SwingYard* MainDev::yard() const { return m.yard.get(); }

Vec2 MainDev::bot_touch_pixels(std::string_view policy, BotMemory& mem, Vec2 /*size*/)
{
    SwingYard* y = yard();
    if (y == nullptr || m.thumb_zone() == nullptr)
    {
        return {UP, UP};
    }
    if (std::find(YardBot::ALL.begin(), YardBot::ALL.end(), policy) == YardBot::ALL.end())
    {
        if (!m._bot_policy_refused && !m.bot_quiet)
        {
            Log::error(format_text("bot_touch_pixels: no policy named '%s'. This game implements %s.",
                                   std::string(policy).c_str(), quoted_policies().c_str()));
        }
        m._bot_policy_refused = true;
        return {UP, UP};
    }
    const ThumbAnswer w = YardBot::wants(policy, *y, mem);
    if (!w.down)
    {
        return {UP, UP};
    }
    // The landing and the offset are canvas pixels; the driver pushes viewport pixels.
    // Worked in doubles, so the point is rounded once, when the driver pushes it.
    const glm::dvec2 canvas = m.bot_landing() + glm::dvec2(w.offset.x, w.offset.y);
    const Viewport* vp = m.viewport();
    if (vp == nullptr)
    {
        return {canvas.x, canvas.y};
    }
    const glm::dvec2 at = canvas * static_cast<double>(vp->final_scale()) + glm::dvec2(vp->canvas_offset());
    return {at.x, at.y};
}

Heartbeat MainDev::dev_heartbeat() const
{
    const SwingYard* y = yard();
    if (y == nullptr)
    {
        return {};
    }
    const double theta = y->swing ? Angles::deg(y->swing->theta) : 0.0;
    const int swings = y->swing ? y->swing->swings : 0;
    return {
        {"t", std::round(y->time * T_SNAP) / T_SNAP},
        {"theta", std::round(theta * DEG_SNAP) / DEG_SNAP},
        {"slew", std::round(Angles::deg(y->slew) * DEG_SNAP) / DEG_SNAP},
        {"swings", std::int64_t{swings}},
        {"down", std::int64_t{m._down()}},
    };
}

} // namespace razebrook

// Where the thumb works on the portrait canvas, kept apart from the game root so the lens tools can read it
// without making the main scene.
#pragma once

namespace razebrook
{

struct ThumbZone
{
    // Share of the thumb zone's height at which a bot's or the ghost's thumb lands (plus a fixed drop); the
    // lens tools keep the building's foot and the ball's swing above this share of the screen's height.
    static constexpr double THUMB_ZONE_TOP = 0.45;
};

} // namespace razebrook

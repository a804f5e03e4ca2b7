// One target of the swing yard: a ground-floor infill bay or column the ball can be aimed at and break.
// Held by shared pointer so a reader may keep a target past a restart and still read its own state.
#pragma once

#include "sim/mechanics/vec.h"

namespace razebrook
{

struct YardTarget
{
    int kind = 0;          // INFILL or COLUMN of SwingYard
    int index = 0;         // the element's index in the building's infill or columns
    double x = 0.0;        // m, centre of the box on the ground plane
    double y = 0.0;        // m
    double facing = 0.0;   // rad, bearing of the face's outward normal; 0 = +y
    double w = 0.0;        // m, width across the face
    double h = 0.0;        // m, height of the box standing on the ground
    double d = 0.0;        // m, depth along the normal
    double hp = 0.0;       // J left
    double max_hp = 0.0;   // J at set-up
    bool down = false;     // broken by a blow, or marked when the building fell
    double down_at = -1.0; // s of yard time it went down; -1 while standing
    Vec2 push;             // m/s, for a target a blow broke: jib direction x closing speed x 0.6

    bool operator==(const YardTarget&) const = default;
};

} // namespace razebrook

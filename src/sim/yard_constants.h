// Constants of the swing yard that the building's reach test needs too; kept apart from the yard so the
// building can read them without pulling the yard in.
#pragma once

namespace razebrook
{

struct YardConstants
{
    // Share of the ball's radius added to a column's radius for the fan of sample bearings of a reach test.
    static constexpr double TOUCH = 1.0;
    // Share of the ball's radius added to a column's radius when asking whether it blocks a sample line.
    static constexpr double BLOCK = 1.4;
    // The largest slew either side of straight ahead, in degrees.
    static constexpr double SLEW_MAX_DEG = 42.0;
};

} // namespace razebrook

// The roof measures of the fall report: straight drops, sideways travel, turns of scaled pieces, and a roof
// with no pieces reading 0 rather than the centroid of nothing.
#include "game/fall_clip.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>
#include <vector>

namespace razebrook
{
namespace
{

PiecePose at(glm::dvec3 origin, glm::dmat3 basis = glm::dmat3(1.0)) { return PiecePose{basis, origin}; }

glm::dmat3 turned(double deg, glm::dvec3 axis)
{
    return glm::dmat3(glm::rotate(glm::dmat4(1.0), glm::radians(deg), axis));
}

TEST(FallClip, ARoofWithNoPiecesReadsZeroPathAndTurn)
{
    const RoofMeasure m = FallClip::measure({});
    EXPECT_EQ(m, RoofMeasure{});
    EXPECT_FALSE(std::isnan(m.path_deg));
}

TEST(FallClip, PathIsDegreesOffVerticalOfTheCentroidsTravel)
{
    struct Case
    {
        glm::dvec3 from;
        glm::dvec3 to;
        double path_deg;
    };
    const std::vector<Case> cases = {
        {{0, 10, 0}, {0, 2, 0}, 0.0},   // straight down
        {{0, 10, 0}, {6, 4, 0}, 45.0},  // as far across as down
        {{0, 10, 0}, {0, 7, -3}, 45.0}, // across along the scene's depth counts the same
        {{0, 5, 0}, {3, 5, 0}, 90.0},   // no drop at all reads as sideways, not as a division by zero
        {{0, 5, 0}, {3, 6, 0}, 90.0},   // nor does a rise
    };
    for (const Case& c : cases)
    {
        const RoofMeasure m = FallClip::measure({{at(c.from), at(c.from), at(c.to)}});
        EXPECT_NEAR(m.path_deg, c.path_deg, 0.02) << c.to.x << " " << c.to.y << " " << c.to.z;
    }
    // Two pieces that part evenly to either side keep their centroid over the drop.
    const RoofMeasure parted = FallClip::measure(
        {{at({-1, 9, 0}), at({-1, 9, 0}), at({-5, 1, 0})}, {at({1, 9, 0}), at({1, 9, 0}), at({5, 1, 0})}});
    EXPECT_NEAR(parted.path_deg, 0.0, 1e-9);
}

TEST(FallClip, TurnIsTheMostAnyRoofPieceTurnedByHalfTheFallWithScaleFoldedOut)
{
    const glm::dmat3 squash = glm::dmat3(glm::dvec3(2.0, 0, 0), glm::dvec3(0, 0.3, 0), glm::dvec3(0, 0, 1.5));
    EXPECT_NEAR(FallClip::turn_deg(squash, squash), 0.0, 1e-6);
    EXPECT_NEAR(FallClip::turn_deg(glm::dmat3(1.0), turned(30.0, {0, 0, 1}) * squash), 30.0, 1e-6);
    EXPECT_NEAR(FallClip::turn_deg(turned(10.0, {1, 0, 0}), turned(100.0, {1, 0, 0})), 90.0, 1e-6);
    EXPECT_NEAR(FallClip::turn_deg(glm::dmat3(1.0), turned(180.0, {0, 1, 0})), 180.0, 1e-4);
    // The end pose does not count: only the half-way one.
    const RoofMeasure m = FallClip::measure({
        {at({0, 9, 0}), at({0, 5, 0}, turned(12.0, {0, 1, 0})), at({0, 1, 0}, turned(80.0, {0, 1, 0}))},
        {at({1, 9, 0}), at({1, 5, 0}, turned(25.0, {1, 0, 0})), at({1, 1, 0})},
    });
    EXPECT_NEAR(m.turn_deg, 25.0, 1e-6);
}

} // namespace
} // namespace razebrook

// The lens tools' measurements of a camera pose: the ball's swing arcs and a building's box projected to the
// portrait canvas, the focus height that puts the swing's lowest point on a chosen row, and the limits each
// tool keeps a pose by.
#pragma once

#include "game/main_thumb.h"
#include "game/operator_camera.h"
#include "game/scene_box.h"
#include "sim/pendulum_constants.h"

#include <array>
#include <glm/glm.hpp>
#include <span>
#include <string>
#include <utility>

namespace razebrook
{

// The ball's swing on screen over every slew, follow yaw and pull of the lens, in canvas pixels. A pose that
// loses any point of the swing (behind the lens or on its plane) reads +infinity in every field, which fails
// every limit.
struct BallReading
{
    double lowest = 0.0; // the largest row
    double left = 0.0;   // the smallest column
    double right = 0.0;  // the largest column
    double bow = 0.0;    // the smallest bow of all arcs: the worst case
    bool operator==(const BallReading&) const = default;
};

// A box's eight corners on screen from the unturned pose; +infinity in every field when any corner has no
// pixel.
struct BoxReading
{
    double top = 0.0;  // the smallest row
    double foot = 0.0; // the largest row
    double left = 0.0;
    double right = 0.0;
    bool operator==(const BoxReading&) const = default;
};

// Where the focus height is searched and the row the swing's lowest point is aimed at.
struct AimSpec
{
    double from_m = 0.0; // the interval's bottom
    double to_m = 0.0;   // the interval's top
    double target_px = 0.0;
    double tolerance_px = 0.0; // the aim is kept only this close to the target
};

// A focus found for an eye: kept when its lowest row lies within the tolerance of the target.
struct FocusAim
{
    bool kept = false;
    glm::dvec3 focus{0.0};
    double lowest = 0.0; // px, the swing's lowest row at that focus
    BallReading ball;    // the whole swing at that focus, which the tools judge the pose by
};

class FramingProbe
{
  public:
    FramingProbe() = delete;

    static constexpr int ARC_POINTS = 21;            // swing angles from a full haul back to a full haul out
    static constexpr double SLEW_STEP_DEG = 6.0;     // the slews from one jib stop of the yard to the other
    static constexpr double YAW_SPREAD_DEG = 3.0;    // the follow yaw is measured this far either side too
    static constexpr int AIM_HALVINGS = 40;          // of the focus height's interval
    static constexpr double SHORTEST_CHORD_PX = 1.0; // an arc seen end on bows 0
    // The top of the thumb zone on the canvas.
    static constexpr double THUMB_ZONE_PX = OperatorCamera::SCREEN.y * ThumbZone::THUMB_ZONE_TOP;

    // The low buildings' search (probe_framing).
    struct Framing
    {
        static constexpr double LOWEST_PX = 985.0;
        static constexpr AimSpec AIM{-40.0, 10.0, LOWEST_PX, 2.0};
        static constexpr double CABLE_M = PendulumConstants::CABLE_LENGTH;
        static constexpr double MIN_BOW = 0.165;
        static constexpr double MIN_TOP_PX = 40.0; // job 3's top
        static constexpr double MIN_LEFT_PX = 20.0;
        static constexpr double MAX_RIGHT_PX = 1060.0;
        static constexpr int SHOWN = 25; // candidates printed
    };

    // The tall buildings' lens (probe_lens).
    struct Lens
    {
        static constexpr double LOWEST_PX = 995.0;
        static constexpr AimSpec AIM{-80.0, 60.0, LOWEST_PX, 3.0};
        static constexpr double CABLE_M = 4.8;
        static constexpr double TOP_PX = 30.0;
        static constexpr double AZIMUTH_DEG = OperatorCamera::TALL_TURN_DEG;
        static constexpr double THUMB_MARGIN_PX = 10.0; // foot and swing stay this far above the thumb zone
        static constexpr double MIN_BOW = 0.15;
        static constexpr double MIN_LEFT_PX = 20.0;
        static constexpr double MAX_RIGHT_PX = 1060.0;
    };

    // The facade's centre at the ground, which the eyes stand around and the focus stands above or below.
    [[nodiscard]] static glm::dvec3 facade_centre();
    // An eye at a bearing (degrees, toward -x) around the facade's centre, height (m) up and distance (m)
    // away in plan.
    [[nodiscard]] static glm::dvec3 eye_at(double azimuth_deg, double height, double distance);
    // The focus at a height (m) above the facade's centre.
    [[nodiscard]] static glm::dvec3 focus_at(double height);
    // The ball's scene points on a cable (m) at a slew (rad), from a full haul back to a full haul out.
    [[nodiscard]] static std::array<glm::dvec3, ARC_POINTS> arc(double slew, double cable);
    // The largest distance of a point from the chord between the first and last, over the chord's length; 0
    // for a chord under a pixel, +infinity when a point is not finite.
    [[nodiscard]] static double bow(std::span<const glm::dvec2> points);
    // The swing on a cable (m) seen from eye toward focus as the lens follows every slew.
    [[nodiscard]] static BallReading ball(glm::dvec3 eye, glm::dvec3 focus, double cable);
    // A box seen from eye toward focus, unturned.
    [[nodiscard]] static BoxReading box(glm::dvec3 eye, glm::dvec3 focus, const SceneBox& box);
    // The focus height for an eye by exactly AIM_HALVINGS halvings of the spec's interval: when the lowest
    // row lies below the target the interval's top comes down to its middle, otherwise its bottom goes up.
    [[nodiscard]] static FocusAim aim(glm::dvec3 eye, double cable, const AimSpec& spec);
    // The columns the swing and the box span together; +infinity both when either has no pixel.
    [[nodiscard]] static std::pair<double, double> across(const BallReading& ball,
                                                          const BoxReading& building);

    // Limits: each is false for a value that is not finite.
    [[nodiscard]] static bool at_least(double value, double limit);
    [[nodiscard]] static bool at_most(double value, double limit);
    [[nodiscard]] static bool above(double value, double limit);
    [[nodiscard]] static bool below(double value, double limit);
    // A box whose columns lie within the canvas's width.
    [[nodiscard]] static bool fits_across(const BoxReading& building);
    // The low buildings' search keeps an aimed pose by its swing and job 3's building.
    [[nodiscard]] static bool framing_keeps(const BallReading& ball, const BoxReading& job3);
    // The tall buildings' lens passes an aimed pose by its swing and the job's building.
    [[nodiscard]] static bool lens_passes(const BallReading& ball, const BoxReading& building);

    // "(x, y, z)" with two decimals.
    [[nodiscard]] static std::string text(glm::dvec3 v);
    // "(x, y)" in whole pixels.
    [[nodiscard]] static std::string text(glm::dvec2 v);

  private:
    // The swing's arcs as the lens follows every slew, yaw and pull, each projected through its turned lens
    // and handed to visit, which answers whether to go on; false when a point met has no pixel.
    template <typename Visit>
    static bool each_arc(glm::dvec3 eye, glm::dvec3 focus, double cable, Visit&& visit);
    // Whether any point of the swing lies below the row or has no pixel; stops at the first that does, so the
    // focus search's halvings need not measure the whole swing.
    [[nodiscard]] static bool reaches_below(glm::dvec3 eye, glm::dvec3 focus, double cable, double row);
};

} // namespace razebrook

// The game's live lens and the maker of its moving shots: a lens moved by cuts or by critically damped
// springs whose look turns at most 110 degrees a second, the flight in, the low orbit round a collapse, the
// slow wide shot of the closing beat, and the clearances from the houses next door and from rubble.
#pragma once

#include "game/operator_camera.h"
#include "game/scene_box.h"

#include <glm/glm.hpp>
#include <span>
#include <utility>

namespace razebrook
{

// An eye and the point it looks at, scene metres.
struct CameraShot
{
    glm::dvec3 eye{0.0};
    glm::dvec3 focus{0.0};
    bool operator==(const CameraShot&) const = default;
};

class CameraRig
{
  public:
    static constexpr double TURN_CAP_DEG = 110.0;          // per s
    static constexpr double LOCK_EYE = 0.02;               // m
    static constexpr double LOCK_FOCUS = 0.05;             // m
    static constexpr double DROP_OMEGA = 6.0;              // per s
    static constexpr double RISE_OMEGA = 3.2;              // per s
    static constexpr double WIDE_OMEGA = 3.4;              // per s
    static constexpr double FLIGHT_FIRST = 2.4;            // s
    static constexpr double FLIGHT_RETRY = 1.6;            // s
    static constexpr glm::dvec3 CORNER{-60.0, 40.0, 15.0}; // polar: azimuth, elevation (degrees), m
    static constexpr double FLIGHT_SPLIT_MIN = 0.35;
    static constexpr double FLIGHT_SPLIT_MAX = 0.8;
    static constexpr double ORBIT_DROP = 0.45;     // s
    static constexpr double ORBIT_SWEEP_END = 3.0; // s
    static constexpr double LOW_FROM_AZ = -30.0;   // degrees
    static constexpr double LOW_TO_AZ = -60.0;     // degrees
    static constexpr double LOW_EYE_HEIGHT = 0.9;  // m
    static constexpr double LOW_DISTANCE = 6.0;    // m
    static constexpr double LOW_PER_M = 0.6;
    static constexpr double LOW_FOCUS_SHARE = 0.55;
    static constexpr double LOW_PILE_FOCUS = 1.0; // m
    static constexpr glm::dvec3 WIDE_EYE{-7.5, 15.0, 13.5};
    static constexpr glm::dvec3 WIDE_FOCUS{0.0, 0.0, 0.5};
    static constexpr double RESULT_ORBIT_DEG_S = 3.0;
    static constexpr double GARAGE_DIAGONAL = 9.9; // m
    static constexpr double HOUSE_CLEARANCE = 1.5; // m
    static constexpr double LENS_CLEAR = 6.0;      // m

    // [SECTION] The live lens
    glm::dvec3 eye{0.0};
    glm::dvec3 focus{0.0};

    // A cut: the lens at once at eye e looking at f, at rest.
    void place(glm::dvec3 e, glm::dvec3 f);
    // One spring step of dt seconds at rate omega (per s) toward the target, the look's turn capped;
    // nothing for dt <= 0.
    void follow(glm::dvec3 to_eye, glm::dvec3 to_focus, double omega, double dt);
    // The eye within LOCK_EYE and the focus within LOCK_FOCUS of the target.
    [[nodiscard]] bool arrived(glm::dvec3 to_eye, glm::dvec3 to_focus) const;
    [[nodiscard]] glm::dvec3 eye_velocity() const { return _eye_v; }
    [[nodiscard]] glm::dvec3 focus_velocity() const { return _focus_v; }

    // [SECTION] Shots
    // The exact critically damped step of each component: the new position and velocity.
    [[nodiscard]] static std::pair<glm::dvec3, glm::dvec3> spring(glm::dvec3 x, glm::dvec3 v, glm::dvec3 to,
                                                                  double omega, double dt);
    [[nodiscard]] static glm::dvec3 pivot(const SceneBox& box) { return box.center(); }
    // The shots' scale: the box's diagonal over GARAGE_DIAGONAL, at least 1.
    [[nodiscard]] static double reach(const SceneBox& box);
    // The point at a polar position (azimuth and elevation in degrees, distance in m) about the box's pivot.
    [[nodiscard]] static glm::dvec3 about(const SceneBox& box, glm::dvec3 polar);
    [[nodiscard]] static glm::dvec3 polar_of(const SceneBox& box, glm::dvec3 p);
    // The flight's shot at progress t (0..1) from a start lens to the home pose.
    [[nodiscard]] static CameraShot flight(const SceneBox& box, glm::dvec3 from_eye, glm::dvec3 from_focus,
                                           double t, const CameraPose& home);
    // The low orbit round a collapse at an orbit age (s); side -1 keeps the eye left, +1 right, 0 in front.
    [[nodiscard]] static CameraShot collapse(const SceneBox& box, double age, bool reduced,
                                             double side = -1.0, const SceneBox& fall = SceneBox{},
                                             double seconds = 0.0);
    // The closing beat's wide shot at an age (s), turning slowly unless reduced.
    [[nodiscard]] static CameraShot wide(const SceneBox& box, double age, bool reduced);
    // The point pushed sideways (x only) clear of the houses next door.
    [[nodiscard]] static glm::dvec3 clear_of(glm::dvec3 at, std::span<const SceneBox> houses, double lot_x,
                                             bool yards_only = false);
    // The point pushed LENS_CLEAR away from every listed point nearer than that, in two passes.
    [[nodiscard]] static glm::dvec3 clear_of_rubble(glm::dvec3 at, std::span<const glm::dvec3> points);
    // The smoothstep x^2 (3 - 2x) on [0, 1].
    [[nodiscard]] static double _ease(double x);

  private:
    glm::dvec3 _eye_v{0.0};
    glm::dvec3 _focus_v{0.0};
};

} // namespace razebrook

// The root's companion that decides, frame by frame, where the game's one camera looks: the drifting title
// lens, the flight in, the operator's lens with the thumb's follow and the lean's dolly, the collapse orbit,
// the closing wide shot and the parts yard, plus the hit kick and the shake, written last.
#pragma once

#include "game/camera_rig.h"
#include "game/operator_camera.h"
#include "sim/rng.h"

#include <cstdint>
#include <glm/glm.hpp>

namespace razebrook
{

class Main;

class MainCamera
{
  public:
    static constexpr glm::dvec3 TITLE_EYE{7.5, 5.2, 4.0};
    static constexpr glm::dvec3 TITLE_FOCUS{-1.5, 1.0, -3.8};
    static constexpr double SHAKE_M = 0.12; // eye jitter per unit of shake
    // The shake's stream under a harness, so headless runs repeat exactly.
    static constexpr std::int64_t HARNESS_SHAKE_SEED = 7919;

    explicit MainCamera(Main& root);

    [[nodiscard]] CameraShot title_pose() const;
    // The operator's lens with the current turn, pull and dolly.
    [[nodiscard]] CameraPose operator_pose() const;
    void ease_dolly(double dt);
    void follow_thumb();
    // The hit kick toward a scene point.
    void push_toward(glm::dvec3 at);
    void step_camera(double dt);
    void write_camera();
    // Restarts the shake's stream at a seed.
    void seed_shake(std::int64_t seed) { _shake_rng = SimRng(seed); }

    Main& m;

  private:
    [[nodiscard]] bool _reduced() const;
    // The eye and focus last written to the camera.
    glm::dvec3 _written_eye{0.0};
    SimRng _shake_rng;
};

} // namespace razebrook

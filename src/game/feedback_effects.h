// What the game-feel companion does to the world outside the simulation: debris and dust in the yard view,
// sounds, vibration and the camera's kick. The root's effects forward to the yard view, the sound node, the
// root's vibration and its camera; tests put a recorder in their place.
#pragma once

#include "sim/building.h"

#include <cstdint>
#include <glm/glm.hpp>
#include <string_view>

namespace razebrook
{

class FeedbackEffects
{
  public:
    FeedbackEffects() = default;
    virtual ~FeedbackEffects() = default;
    FeedbackEffects(const FeedbackEffects&) = delete;
    FeedbackEffects& operator=(const FeedbackEffects&) = delete;
    FeedbackEffects(FeedbackEffects&&) = delete;
    FeedbackEffects& operator=(FeedbackEffects&&) = delete;

    // The yard view's pools (a full pool makes nothing more).
    virtual void burst(glm::dvec3 at, glm::dvec3 toward, int n, double force, glm::dvec4 colour) = 0;
    virtual void dust(glm::dvec3 at, int n, double size) = 0;
    virtual void dust_cloud(const FallRecord& fall) = 0;
    // The sound node.
    virtual void hit(double speed) = 0;
    virtual void broke(bool is_column) = 0;
    virtual void crunch(double speed, int material) = 0;
    virtual void creak(std::int64_t index) = 0;
    virtual void play(std::string_view name, double volume_db, double pitch) = 0;
    virtual void fell() = 0;
    virtual void slab_landed() = 0;
    virtual void escaped() = 0;
    // Handheld vibration, milliseconds.
    virtual void buzz(int ms) = 0;
    // The camera's kick toward a world point.
    virtual void kick(glm::dvec3 at) = 0;
};

} // namespace razebrook

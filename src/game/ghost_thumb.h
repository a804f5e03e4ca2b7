// The first job's teaching hint: a translucent thumb that shows the sideways slide on a timed loop, with its
// words, until the player has made one swing. Plain state stepped by the root's play tick; the thumb
// companion draws it.
#pragma once

#include <glm/glm.hpp>
#include <string>
#include <string_view>

namespace razebrook
{

class SwingYard;

class GhostThumb
{
  public:
    enum Cue
    {
        NONE,
        TURN,
    };

    static constexpr double TURN_DELAY = 0.4; // s after the cue turns on before the first slide
    static constexpr double FADE_IN = 0.25;   // s
    static constexpr double PRESS = 0.2;      // s
    static constexpr double DRAG = 1.0;       // s
    static constexpr double HOLD = 0.7;       // s
    static constexpr double FADE_OUT = 0.3;   // s
    static constexpr double GAP = 0.55;       // s
    static constexpr double CYCLE = FADE_IN + PRESS + DRAG + HOLD + FADE_OUT + GAP; // s, one slide
    static constexpr double SLIDE_PX = 300.0;                                       // canvas px, to the right
    static constexpr std::string_view TURN_WORDS = "SLIDE TO AIM, LET GO TO SWING";

    // What the ghost shows now; alpha 0 draws nothing.
    struct Pose
    {
        bool visible = false;
        double alpha = 0.0;
        glm::dvec2 offset{0.0}; // from its landing point, canvas px
        double pressed = 0.0;   // 0 lifted .. 1 pressed down
        std::string words;

        bool operator==(const Pose&) const = default;
    };

    Cue cue = NONE;
    double clock = 0.0; // s since the cue last changed
    int demos = 0;      // slides shown to their end
    bool turn_done = false;

    void reset();
    // One play tick: `teaching` is the root's own judgement (job 1, standing, no screen, no flight...).
    void step(double dt, const SwingYard& yard, bool teaching);
    [[nodiscard]] bool showing() const { return cue != NONE; }
    [[nodiscard]] Pose pose() const;

  private:
    void _set(Cue to);
};

} // namespace razebrook

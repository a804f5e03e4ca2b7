// The root's companion for the one thumb: the thumb zone's input turned into the yard's touch, drag and
// lift, the thumb taken away by the game, and the zone's drawing of the teaching ghost.
#pragma once

#include "engine/input/input_event.h"
#include "engine/ui/control.h"

#include <functional>
#include <glm/glm.hpp>

namespace razebrook
{

class DrawList;
class Main;

// The full-screen control the thumb plays on; what it draws is its painter's.
class ThumbZone : public Control
{
  public:
    // Share of the zone's height at which a bot's or the ghost's thumb lands (plus a fixed drop); the lens
    // tools keep the building's foot and the ball's swing above this share of the screen's height.
    static constexpr double THUMB_ZONE_TOP = 0.45;

    ThumbZone() : Control("Thumb") {}

    std::function<void(DrawList&)> painter;

    void draw(DrawList& list) override;
    [[nodiscard]] bool draws_something() const override { return static_cast<bool>(painter); }
};

class MainThumb
{
  public:
    // The ghost's strokes, canvas px, and its alphas at full strength.
    static constexpr float LINE_WIDTH_PX = 8.0F;
    static constexpr float LINE_ALPHA = 0.35F;
    static constexpr float RING_RADIUS_PX = 46.0F;
    static constexpr float RING_LIFT_PX = 18.0F; // the ring's growth when the ghost is lifted
    static constexpr float RING_WIDTH_PX = 4.0F;
    static constexpr float RING_ALPHA = 0.6F;
    static constexpr int RING_SEGMENTS = 40;
    static constexpr float DISC_RADIUS_PX = 34.0F;
    static constexpr float DISC_ALPHA = 0.5F;
    static constexpr float WORDS_ABOVE_PX = 84.0F;
    static constexpr int WORDS_OUTLINE_PX = 10;
    static constexpr float WORDS_OUTLINE_ALPHA = 0.8F;

    explicit MainThumb(Main& root) : m(root) {}

    // The thumb zone's input handler; events the platform emulated from another pointer are ignored.
    void on_thumb_input(InputEvent& event);
    // An event's point on the canvas: its position in the zone plus the zone's top-left corner.
    [[nodiscard]] static glm::dvec2 canvas_point(const InputEvent& event);
    // Takes the thumb away: with `let_go` the line is dropped with no throw, without it the ball is thrown.
    void release_thumb(bool let_go = true);
    // The zone's drawing: the ghost thumb and its words.
    void draw_thumb(DrawList& list);

    Main& m;
};

} // namespace razebrook

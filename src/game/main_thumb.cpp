// Thumb input: the first finger down holds the line, its sideways slide aims, its lift throws.
#include "game/main_thumb.h"

#include "engine/draw/draw_list.h"
#include "engine/platform/log.h"
#include "engine/ui/text_layout.h"
#include "game/ghost_thumb.h"
#include "game/main.h"
#include "game/ui_theme.h"
#include "sim/swing_yard.h"

#include <cmath>

namespace razebrook
{

void ThumbZone::draw(DrawList& list)
{
    // Calling an empty std::function throws, so a zone without a painter draws nothing.
    if (painter)
    {
        painter(list);
    }
}

glm::dvec2 MainThumb::canvas_point(const InputEvent& event) { return glm::dvec2(event.canvas_position); }

// _grab holds the index of the finger in play and is negative when there is none. A press sets it,
// only motion with the same index aims, and the matching lift ends it through release_thumb().
void MainThumb::on_thumb_input(InputEvent& event)
{
    if (event.emulated || !m.yard)
    {
        return;
    }
    const bool button = event.kind == InputKind::TOUCH ||
                        (event.kind == InputKind::MOUSE_BUTTON && event.button == MouseButton::LEFT);
    const bool motion = event.kind == InputKind::DRAG || event.kind == InputKind::MOUSE_MOTION;
    // A mouse plays as finger 0, so it shares the touch path below.
    const int finger = event.is_touch() ? event.index : 0;
    if (button)
    {
        const glm::dvec2 point = canvas_point(event);
        // In orbit the press is used up but grabs nothing, so the slide and lift that follow match
        // no grab and leave the yard alone.
        if (event.pressed && m._grab < 0 && m.in_orbit())
        {
            event.handled = true;
            return;
        }
        // While finger 0 holds, a press or lift of finger 1 fits neither branch: it is marked
        // handled and the grab stays as it is.
        if (event.pressed && m._grab < 0)
        {
            m._grab = finger;
            m._grab_at = point;
            m._grab_now = point;
            m.yard->touch(true);
            Log::info(format_text("TOUCH thumb at %.0f,%.0f", point.x, point.y));
        }
        else if (!event.pressed && finger == m._grab)
        {
            release_thumb(false);
        }
        event.handled = true;
        m._redraw_thumb();
        return;
    }
    if (!motion || finger != m._grab)
    {
        return;
    }
    m._grab_now = canvas_point(event);
    // The slide is measured from the point of the press, not from the last event: pressed at x
    // 300, a finger at 340 gives 40, and back at 310 it gives 10.
    m.yard->drag(Vec2{m._grab_now.x - m._grab_at.x, 0.0}); // play never hauls the line
    event.handled = true;
    m._redraw_thumb();
}

void MainThumb::release_thumb(bool let_go)
{
    if (!m.yard)
    {
        return;
    }
    if (m._grab < 0)
    {
        if (let_go)
        {
            // A hold that no finger of the zone made (a bot's, a tool's) is taken away the same way.
            m.yard->touch(false);
            m.yard->drop_line();
        }
        return;
    }
    // Cleared even if the finger is still down: its later slide and lift then match no grab, so a
    // thumb the game took away cannot throw.
    m._grab = -1;
    if (let_go)
    {
        m.yard->touch(false);
    }
    else
    {
        m.yard->lift();
    }
    m._redraw_thumb();
}

void MainThumb::draw_thumb(DrawList& list)
{
    const GhostThumb::Pose pose = m.ghost.pose();
    // Set before the early return, so it also turns false once the ghost has faded out.
    m._ghost_drawn = pose.alpha > 0.0;
    if (pose.alpha <= 0.0)
    {
        return;
    }
    const Control* zone = m.thumb_zone();
    const glm::dvec2 corner = zone != nullptr ? glm::dvec2(zone->global_position()) : glm::dvec2(0.0);
    const glm::dvec2 base = (m._grab < 0 ? m.bot_landing() : m._grab_at) - corner;
    const auto a = static_cast<float>(pose.alpha);
    const glm::vec2 from(base);
    const glm::vec2 now(base + pose.offset);
    if (pose.visible)
    {
        const glm::vec3 white(1.0F);
        list.line(from, now, glm::vec4(white, LINE_ALPHA * a), LINE_WIDTH_PX);
        // Pressed 1 gives a radius of 46, 0.5 gives 55 and 0 gives 64.
        const float radius = RING_RADIUS_PX + RING_LIFT_PX * (1.0F - static_cast<float>(pose.pressed));
        list.ring(now, radius, RING_WIDTH_PX, glm::vec4(white, RING_ALPHA * a), RING_SEGMENTS);
        list.circle(now, DISC_RADIUS_PX, glm::vec4(white, DISC_ALPHA * a));
    }
    const std::shared_ptr<const Font> font = UiTheme::text_semi();
    TextLayoutOptions options;
    options.size_px = UiTheme::SIZE_HUD;
    const TextLayout laid = layout_text(font.get(), pose.words, options);
    if (laid.lines.empty())
    {
        return;
    }
    const float width = zone != nullptr ? zone->size().x : static_cast<float>(OperatorCamera::SCREEN.x);
    DrawGlyphRun run;
    run.font = font;
    run.size_px = UiTheme::SIZE_HUD;
    run.outline_px = WORDS_OUTLINE_PX;
    // Only the first line is drawn, centred: 300 px of words in a 1080 px zone start at 390. The
    // height hangs on the landing point, not on the sliding ring, so the words stay put.
    run.origin =
        glm::vec2(std::round((width - laid.lines.front().width) / 2.0F), std::round(from.y - WORDS_ABOVE_PX));
    run.color = glm::vec4(glm::vec3(UiTheme::WHITE), a);
    run.outline_color = glm::vec4(0.0F, 0.0F, 0.0F, WORDS_OUTLINE_ALPHA * a);
    run.glyphs = laid.lines.front().glyphs;
    list.add(std::move(run));
}

} // namespace razebrook

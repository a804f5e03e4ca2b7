// Switch sizing and painting.
#include "engine/ui/check_button.h"

#include "engine/draw/texture.h"

#include <algorithm>
#include <cmath>

namespace razebrook
{

// Paints a toggle button with a switch at the right end of its content area. switch_icon_name
// picks the image for the current state, and both switch_size and draw go by it, so the room
// reserved matches what is painted. draw repeats the style box and focus steps of Button and
// passes draw_content only the room left of the switch.
CheckButton::CheckButton(std::string name, std::string text) : Button(std::move(name), std::move(text))
{
    set_toggle_mode(true);
}

std::string CheckButton::switch_icon_name() const
{
    std::string name = is_pressed() ? "checked" : "unchecked";
    if (is_disabled())
    {
        name += "_disabled";
    }
    return name;
}

glm::vec2 CheckButton::switch_size() const
{
    // The size follows the icon of the current state, so icons of unequal size make the minimum
    // change with the toggle.
    if (const auto icon = theme_icon(switch_icon_name()))
    {
        return glm::vec2(static_cast<float>(icon->image().width()),
                         static_cast<float>(icon->image().height()));
    }
    return glm::vec2(theme_constant("switch_width"), theme_constant("switch_height"));
}

glm::vec2 CheckButton::minimum_size() const
{
    glm::vec2 least = Button::minimum_size();
    const glm::vec2 sw = switch_size();
    least.x += sw.x + (text().empty() ? 0.0F : theme_constant("h_separation"));
    // Button's minimum already holds the style's margins, so the switch needs them added before
    // comparing: a switch 24 high with margins of 8 needs 32.
    least.y = std::max(least.y, sw.y + theme_style("normal").minimum_size().y);
    return least;
}

void CheckButton::draw(DrawList& list)
{
    const StyleBox box = current_style();
    box.draw(list, glm::vec2(0.0F), size());
    const Sides& m = box.content_margin;
    const glm::vec2 sw = switch_size();
    const Rect2 inner{{m.left, m.top}, glm::max(size() - box.minimum_size(), glm::vec2(0.0F))};
    if (!text().empty())
    {
        const float sep = theme_constant("h_separation");
        // With 100 inside, a switch of 40 and a gap of 4, the text gets 56.
        draw_content(list, Rect2{inner.position, {std::max(inner.size.x - sw.x - sep, 0.0F), inner.size.y}});
    }
    const glm::vec2 at(std::round(inner.end().x - sw.x),
                       std::round(inner.position.y + (inner.size.y - sw.y) * 0.5F));
    if (const auto icon = theme_icon(switch_icon_name()))
    {
        // The images carry their own look: drawn untinted in every state.
        DrawTexture tex;
        tex.texture = icon;
        tex.position = at;
        tex.size = sw;
        list.add(std::move(tex));
    }
    else
    {
        const float r = sw.y * 0.5F;
        const float fade = is_disabled() ? 0.45F : 1.0F;
        glm::vec4 track = theme_color(is_pressed() ? "switch_on" : "switch_off");
        track.a *= fade;
        DrawRect t;
        t.position = at;
        t.size = sw;
        t.fill = track;
        t.radius = Corners::all(r);
        list.add(t);
        glm::vec4 knob = theme_color("knob");
        knob.a *= fade;
        // The knob's centre sits one radius in from either end: a 40 by 20 track at x 60 puts it
        // at 90 when on and 70 when off.
        const float cx = is_pressed() ? at.x + sw.x - r : at.x + r;
        list.circle({cx, at.y + r}, std::max(r - 3.0F, 1.0F), knob, 32, true);
    }
    if (has_focus())
    {
        theme_style("focus").draw(list, glm::vec2(0.0F), size());
    }
}

} // namespace razebrook

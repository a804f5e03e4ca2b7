// A rectangle filled with one colour (a scrim, a backdrop).
#pragma once

#include "engine/draw/draw_list.h"
#include "engine/ui/control.h"

namespace razebrook
{

// Fills the control's whole rectangle with one colour, from its own origin; size and colour are
// read at draw time, so a change shows with the next draw, and the default is opaque white.
class ColorRect : public Control
{
  public:
    explicit ColorRect(std::string name = "ColorRect", glm::vec4 color = glm::vec4(1.0F))
        : Control(std::move(name)), _color(color)
    {
    }

    void set_color(glm::vec4 color) { _color = color; }
    [[nodiscard]] glm::vec4 color() const { return _color; }
    [[nodiscard]] std::string theme_type() const override { return "ColorRect"; }
    void draw(DrawList& list) override { list.rect(glm::vec2(0.0F), size(), _color); }
    [[nodiscard]] bool draws_something() const override { return true; }

  private:
    glm::vec4 _color;
};

} // namespace razebrook

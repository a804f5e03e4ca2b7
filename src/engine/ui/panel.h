// A plain panel: a control that paints its "panel" style box and leaves its children to their anchors.
#pragma once

#include "engine/ui/control.h"

namespace razebrook
{

class Panel : public Control
{
  public:
    explicit Panel(std::string name = "Panel") : Control(std::move(name)) {}

    [[nodiscard]] std::string theme_type() const override { return "Panel"; }
    [[nodiscard]] StyleBox panel_style() const { return theme_style("panel"); }
    void draw(DrawList& list) override { panel_style().draw(list, glm::vec2(0.0F), size()); }
    [[nodiscard]] bool draws_something() const override { return true; }
};

} // namespace razebrook

// A container that draws its "panel" style box and places its children inside the style's content margins.
#pragma once

#include "engine/ui/container.h"

namespace razebrook
{

class PanelContainer : public Container
{
  public:
    explicit PanelContainer(std::string name = "PanelContainer") : Container(std::move(name))
    {
        set_mouse_filter(MouseFilter::STOP);
    }

    [[nodiscard]] std::string theme_type() const override { return "PanelContainer"; }
    [[nodiscard]] StyleBox panel_style() const { return theme_style("panel"); }
    [[nodiscard]] glm::vec2 minimum_size() const override;
    void draw(DrawList& list) override;
    [[nodiscard]] bool draws_something() const override { return true; }

  protected:
    void layout_children() override;
};

} // namespace razebrook

// Base of the layout containers: a control that places its children itself, ignoring their anchors.
#pragma once

#include "engine/ui/control.h"

#include <vector>

namespace razebrook
{

class Container : public Control
{
  public:
    Container() : Control("Container") { set_mouse_filter(MouseFilter::PASS); }
    explicit Container(std::string name) : Control(std::move(name)) { set_mouse_filter(MouseFilter::PASS); }

    [[nodiscard]] bool is_container() const override { return true; }
    [[nodiscard]] std::string theme_type() const override { return "Container"; }

  protected:
    // The children a container lays out: visible controls.
    [[nodiscard]] std::vector<Control*> layout_children_list() const;
};

} // namespace razebrook

// A container that insets its children by four margins (theme constants "margin_left" and the others).
#pragma once

#include "engine/ui/container.h"

namespace razebrook
{

class MarginContainer : public Container
{
  public:
    explicit MarginContainer(std::string name = "MarginContainer") : Container(std::move(name)) {}

    void set_margins(float left, float top, float right, float bottom);
    [[nodiscard]] Sides margins() const;

    [[nodiscard]] std::string theme_type() const override { return "MarginContainer"; }
    [[nodiscard]] glm::vec2 minimum_size() const override;

  protected:
    void layout_children() override;
};

} // namespace razebrook

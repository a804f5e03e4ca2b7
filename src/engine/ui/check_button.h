// A switch: a toggle button whose state shows as an image at its right end, chosen per state from the
// theme's icons ("checked", "unchecked", "checked_disabled", "unchecked_disabled"); with no icons a track
// and knob are drawn in the theme's switch colours.
#pragma once

#include "engine/ui/button.h"

namespace razebrook
{

class CheckButton : public Button
{
  public:
    explicit CheckButton(std::string name = "CheckButton", std::string text = "");

    [[nodiscard]] std::string theme_type() const override { return "CheckButton"; }
    // The icon name for the current state.
    [[nodiscard]] std::string switch_icon_name() const;
    [[nodiscard]] glm::vec2 switch_size() const;
    [[nodiscard]] glm::vec2 minimum_size() const override;
    void draw(DrawList& list) override;
};

} // namespace razebrook

// The bin drawn on a slot card's erase button: a lid, its handle and an open body, centred in the box.
#pragma once

#include "engine/ui/control.h"

#include <string>

namespace razebrook
{

class TrashGlyph : public Control
{
  public:
    static constexpr float SIZE_SHARE = 0.34F;  // w: this share of the box's shorter side
    static constexpr float WIDTH_SHARE = 0.1F;  // line width: this share of w,
    static constexpr float MIN_WIDTH_PX = 4.0F; // but at least this

    explicit TrashGlyph(std::string name = "TrashGlyph");

    glm::vec4 color{1.0F};

    // w, in px: the glyph's unit.
    [[nodiscard]] float unit_px() const;
    [[nodiscard]] float width_px() const;
    void draw(DrawList& list) override;
    [[nodiscard]] bool draws_something() const override { return true; }
};

} // namespace razebrook

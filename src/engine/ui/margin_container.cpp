// Margin layout: every child fills the inset rectangle.
#include "engine/ui/margin_container.h"

#include <algorithm>

namespace razebrook
{

// Insets children by four margins kept as theme constant overrides. margins() reads them back
// through the theme, and both the minimum size and the layout go through it, so the two agree on
// the inset.
void MarginContainer::set_margins(float left, float top, float right, float bottom)
{
    add_theme_constant_override("margin_left", left);
    add_theme_constant_override("margin_top", top);
    add_theme_constant_override("margin_right", right);
    add_theme_constant_override("margin_bottom", bottom);
}

Sides MarginContainer::margins() const
{
    return Sides{theme_constant("margin_left"), theme_constant("margin_top"), theme_constant("margin_right"),
                 theme_constant("margin_bottom")};
}

glm::vec2 MarginContainer::minimum_size() const
{
    const Sides m = margins();
    glm::vec2 least(0.0F);
    for (const Control* c : layout_children_list())
    {
        // Children overlap rather than stack, so the largest on each axis counts: 100x20 and 40x50
        // need 100x50 before margins.
        least = glm::max(least, c->combined_minimum_size());
    }
    return least + glm::vec2(m.left + m.right, m.top + m.bottom);
}

void MarginContainer::layout_children()
{
    const Sides m = margins();
    // Margins wider than the container give a zero size, not a negative one.
    const Rect2 inner{{m.left, m.top},
                      glm::max(size() - glm::vec2(m.left + m.right, m.top + m.bottom), glm::vec2(0.0F))};
    for (Control* c : layout_children_list())
    {
        fit_child_in_rect(*c, inner);
    }
}

} // namespace razebrook
